// The converter's name rules: file URLs into paths, links for the plug-in window.

#include "plugin/converter/FileUrl.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace zm::converter;

namespace {

// One input and its expected output, both as UTF-8 literals.
struct Case {
    const char* in;
    const char* out;
};

// fileUrlToPath accepts the "file:" scheme in any letter case. It turns drive-letter URLs, with
// "|" or ":", into backslash paths, turns host or share forms into "\\\\" paths, and decodes
// percent-escapes.
TEST(FileUrlTest, FileUrlsBecomePaths)
{
    // "%zz" is not a valid escape, so it stays as written. "filmclip.zmf" and "file1.mpg" begin
    // like the scheme but have no "file:" prefix, so they pass unchanged.
    const Case cases[] = {
        // Drive letters, with "|" or ":", after three slashes or two.
        {"file:///D|/clips/x.zmf", "D:\\clips\\x.zmf"},
        {"file:///C|/pages/a.zmf", "C:\\pages\\a.zmf"},
        {"file:///C:/pages/a.zmf", "C:\\pages\\a.zmf"},
        {"FILE:///c|/Pages/A.zmf", "c:\\Pages\\A.zmf"},
        {"file://C:/pages/a.zmf", "C:\\pages\\a.zmf"},
        {"file:///C|", "C:"},
        {"file:///C|/my%20pages/a.zmf", "C:\\my pages\\a.zmf"},
        // Shares keep their two leading separators.
        {"file:////server/share/a.zmf", "\\\\server\\share\\a.zmf"},
        {"file://\\\\server\\share\\a.zmf", "\\\\server\\share\\a.zmf"},
        {"file://server/share/a%20b.zmf", "\\\\server\\share\\a b.zmf"},
        // POSIX paths: percent-escapes decoded, slashes kept.
        {"file:///home/u/a%20b.zmf", "/home/u/a b.zmf"},
        {"file://localhost/home/u/x.zmf", "/home/u/x.zmf"},
        {"file:/home/u/x.zmf", "/home/u/x.zmf"},
        {"file:///home/u/%C3%A9t%C3%A9.zmf", "/home/u/\xC3\xA9t\xC3\xA9.zmf"},
        {"file:///home/u/100%25.zmf", "/home/u/100%.zmf"},
        {"file:///home/u/ca/b.zmf", "/home/u/ca/b.zmf"},
        {"file:///C|/a%zz.zmf", "C:\\a%zz.zmf"},
        // Not file URLs: unchanged.
        {"http://example.org/clips/a.zmf", "http://example.org/clips/a.zmf"},
        {"HTTP://example.org/a\\b.zmf", "HTTP://example.org/a\\b.zmf"},
        {"/home/u/a.zmf", "/home/u/a.zmf"},
        {"C:\\pages\\a.zmf", "C:\\pages\\a.zmf"},
        {"filmclip.zmf", "filmclip.zmf"},
        {"file1.mpg", "file1.mpg"},
    };
    // Both sides are decoded from UTF-8, so the "%C3%A9" case compares decoded text. The input is
    // printed on failure.
    for (const Case& c : cases) EXPECT_EQ(fileUrlToPath(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(FileUrlTest, LinksForThePluginWindow)
{
    const Case cases[] = {
        {"http://example.org/door.html", "http://example.org/door.html"},
        {"http://example.org/a\\b.html", "http://example.org/a\\b.html"},
        {"C:\\pages\\a.htm", "file://C:/pages/a.htm"},
        {"C:/pages/a.htm", "file://C:/pages/a.htm"},
        {"\\\\server\\share\\a.htm", "file:////server/share/a.htm"},
        {"/home/u/a b.htm", "file:///home/u/a%20b.htm"},
        {"/home/u/a#1.htm", "file:///home/u/a%231.htm"},
        {"sub\\page.htm", "sub/page.htm"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(linkForPlugin(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

// Mutated URLs and paths (run again under the sanitizers): nothing is read outside the text, and a
// value that is not a file URL passes unchanged.
TEST(FileUrlTest, MutatedNamesAreReadSafely)
{
    // One seed per shape the converter tells apart: drive, share with slashes, share with
    // backslashes, POSIX, plain path, and http.
    const QString seeds[] = {QStringLiteral("file:///C|/pages/a.zmf"), QStringLiteral("file:////server/share/a.zmf"),
                             QStringLiteral("file://\\\\server\\share"), QStringLiteral("file:///home/u/a%20b.zmf"),
                             QStringLiteral("C:\\a.htm"), QStringLiteral("/home/u/a b.htm"), QStringLiteral("http://h/a")};
    // The alphabet mixes separators, escape and drive marks, the scheme's letters in both cases,
    // and non-ASCII characters, so edits can make and break prefixes and escapes.
    const QString alphabet = QStringLiteral("%/\\:|fFiIlLeE.C9aZ \u00e9\u20ac?#");
    // Fixed seed 17, so every run builds the same 3000 mutants and a failure repeats.
    QRandomGenerator random(17);
    for (int round = 0; round < 3000; ++round) {
        QString s = seeds[random.bounded(int(std::size(seeds)))];
        // bounded(1, 6) excludes 6, so each mutant gets 1 to 5 edits.
        for (int edits = random.bounded(1, 6); edits > 0; --edits) {
            // at may equal the length, so an insert can append. Remove and replace skip that
            // position.
            const int at = random.bounded(int(s.size()) + 1);
            const QChar c = alphabet[random.bounded(int(alphabet.size()))];
            switch (random.bounded(3)) {
            case 0: s.insert(at, c); break;
            case 1: if (at < s.size()) s.remove(at, 1); break;
            default: if (at < s.size()) s[at] = c; break;
            }
        }
        const QString path = fileUrlToPath(s);
        // Only strings without the scheme have a known result. Mutated file URLs just have to be
        // converted without fault.
        if (!s.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
            EXPECT_EQ(path, s);
        }
        // Results are discarded. These calls exist so the sanitizer run sees linkForPlugin read
        // both the raw mutant and the converted path.
        linkForPlugin(s);
        linkForPlugin(path);
    }
}

}  // namespace
