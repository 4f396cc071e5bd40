/*
 * Drives resolveVideoSource and openLinkFrom from tables of input and expected optional result,
 * where std::nullopt means a refusal. resolveVideoSource joins a relative video name to the folder
 * of the page. On a file page it lets absolute forms through unchanged; on a web page it keeps
 * only http and https addresses and refuses local paths and other schemes. openLinkFrom splits
 * text at its last semicolon into a link and an optional frame target, and refuses empty or
 * script-like links; file links and local paths pass only when filePage is true. Both refuse
 * results longer than kMaxValueLength.
 */
#include "plugin/browser/EmbedAttributes.h"
#include "plugin/browser/PageRules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace zm::npplugin;

TEST(PageRules, VideoSourceJoins)
{
    struct Case {
        const char* page;
        const char* source;
        std::optional<std::string> expected;
    };
    const char* filePage = "file:///C|/pages/a.zmf";
    const char* webPage = "http://127.0.0.1:8080/dir/movie.zmf";
    // The folder ends at the page's last slash or backslash, so "a.zmf" is replaced by the source.
    // A scheme needs a colon right after a plain word: "file1.mpg" and "httpclip.mpg" are joined,
    // while "http:clip.mpg" passes as it is. "C:/video.mpg" is joined on a file page, unlike
    // "C:\\video.mpg". With "=" before the colon, "filex=y:" is not a scheme, so that source is
    // joined as a relative name.
    const Case cases[] = {
        {filePage, "clip.mpg", "file:///C|/pages/clip.mpg"},
        {filePage, "\\\\server\\share\\v.mpg", "\\\\server\\share\\v.mpg"},
        {filePage, "C:\\video.mpg", "C:\\video.mpg"},
        {filePage, "C:/video.mpg", "file:///C|/pages/C:/video.mpg"},
        {filePage, "http://host/v.mpg", "http://host/v.mpg"},
        {filePage, "FILE:///D|/v.mpg", "FILE:///D|/v.mpg"},
        {filePage, "/home/u/v.mpg", "/home/u/v.mpg"},
        // Names that merely begin like an address are files beside the page.
        {filePage, "file1.mpg", "file:///C|/pages/file1.mpg"},
        {filePage, "httpclip.mpg", "file:///C|/pages/httpclip.mpg"},
        {filePage, "http:clip.mpg", "http:clip.mpg"},
        {filePage, "", ""},
        {"file:///home/u/pages\\x.zmf", "v.mpg", "file:///home/u/pages\\v.mpg"},
        {webPage, "clip.mpg", "http://127.0.0.1:8080/dir/clip.mpg"},
        {webPage, "sub\\clip.mpg", "http://127.0.0.1:8080/dir/sub\\clip.mpg"},
        {webPage, "HTTPS://host/v.mpg", "HTTPS://host/v.mpg"},
        {webPage, "/etc/x", std::nullopt},
        {webPage, "file:///etc/passwd", std::nullopt},
        {webPage, "\\\\server\\share\\v.mpg", std::nullopt},
        {webPage, "//server/share/v.mpg", std::nullopt},
        {webPage, "C:\\video.mpg", std::nullopt},
        {webPage, "C:/video.mpg", std::nullopt},
        {webPage, "ftp://host/v.mpg", std::nullopt},
        {webPage, "httpx:v.mpg", std::nullopt},
        {webPage, "filex=y:///etc/passwd", "http://127.0.0.1:8080/dir/filex=y:///etc/passwd"},
        {webPage, "httpfile.mpg", "http://127.0.0.1:8080/dir/httpfile.mpg"},
        {webPage, "", ""},
    };
    // The page and source are printed on a mismatch, so a failing row can be found.
    for (const Case& c : cases) EXPECT_EQ(resolveVideoSource(c.page, c.source), c.expected) << c.page << " + " << c.source;
}

TEST(PageRules, JoinLongerThanTheLimitIsRefused)
{
    // Take L as kMaxValueLength. The page has 12 + (L - 40) + 6 = L - 22 characters. Joining
    // "clip.mpg" drops "a.zmf" and gives L - 22 - 5 + 8 = L - 19, which is within the limit. Forty
    // characters give L + 13, which is refused.
    const std::string page = "http://host/" + std::string(kMaxValueLength - 40, 'd') + "/a.zmf";
    EXPECT_EQ(resolveVideoSource(page, "clip.mpg")->size(), page.size() - 5 + 8);
    EXPECT_EQ(resolveVideoSource(page, std::string(40, 'c')), std::nullopt);
}

TEST(PageRules, OpenLinkTable)
{
    struct Case {
        const char* text;
        bool filePage;
        std::optional<OpenLink> expected;
    };
    const Case cases[] = {
        {"http://host/a.htm;", false, OpenLink{"http://host/a.htm", std::nullopt}},
        {"http://host/a.htm;_top", false, OpenLink{"http://host/a.htm", "_top"}},
        {"http://host/a;b.htm;main", false, OpenLink{"http://host/a;b.htm", "main"}},
        {"http://host/a.htm", false, OpenLink{"http://host/a.htm", std::nullopt}},
        {"https://host/;x=1;", false, OpenLink{"https://host/;x=1", std::nullopt}},
        {"ftp://host/f.txt;", false, OpenLink{"ftp://host/f.txt", std::nullopt}},
        {"page2.htm;frame", false, OpenLink{"page2.htm", "frame"}},
        {";_top", false, std::nullopt},
        {";", false, std::nullopt},
        {"", false, std::nullopt},
        {"  ;x", false, std::nullopt},
        {"javascript:alert(1);", false, std::nullopt},
        {"JavaScript:alert(1);", true, std::nullopt},
        {"data:text/html,hi;", true, std::nullopt},
        {"mailto:a@b.c;", false, std::nullopt},
        {"java\tscript:alert(1);", false, std::nullopt},
        {"http://host/a\nb;", false, std::nullopt},
        {"file://C:/pages/a.htm;", false, std::nullopt},
        {"file://C:/pages/a.htm;", true, OpenLink{"file://C:/pages/a.htm", std::nullopt}},
        {"file:////server/share/a.htm;x", true, OpenLink{"file:////server/share/a.htm", "x"}},
        {"/home/u/a.htm;", false, std::nullopt},
        {"/home/u/a.htm;", true, OpenLink{"/home/u/a.htm", std::nullopt}},
        {"C:/a.htm;", false, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(openLinkFrom(c.text, c.filePage), c.expected) << c.text << " " << c.filePage;
    // A null text pointer is refused.
    EXPECT_EQ(openLinkFrom(nullptr, true), std::nullopt);
    // The link part before the semicolon is 12 + kMaxValueLength characters, past the limit.
    const std::string tooLong = "http://host/" + std::string(kMaxValueLength, 'a') + ";";
    EXPECT_EQ(openLinkFrom(tooLong.c_str(), false), std::nullopt);
}
