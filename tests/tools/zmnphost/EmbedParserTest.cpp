// The page reader's EMBED elements: page order, any case, quoting, entities, broken tags, and
// values of any length held whole; then mutated pages, which the sanitized build runs too.

#include "tools/zmnphost/EmbedParser.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace zm::nphost;

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Flattens each element into its name and value pairs in page order, so a whole expected table
// compares with one ==.
std::vector<Pairs> attributesOf(std::string_view page)
{
    std::vector<Pairs> out;
    for (const EmbedElement& e : parseEmbeds(page)) {
        Pairs pairs;
        // Names are kept as written, case included.
        for (const EmbedAttribute& a : e.attributes) pairs.emplace_back(a.name, a.value);
        out.push_back(pairs);
    }
    return out;
}

}  // namespace

TEST(EmbedParserTest, ElementsAndAttributesAsWritten)
{
    // Of the last two references, 0x20AC becomes the single byte 0x80 and 26085 stays as written.
    // A trailing "/" belongs to a bare value. A lone <EMBED> yields one element with no
    // attributes. An unclosed comment hides the rest of the page.
    const struct {
        const char* what;
        std::string page;
        std::vector<Pairs> expected;
    } cases[] = {
        {"page order and repeats kept", "<p><EMBED SRC=a.zmf width=1><embed src='b.zmf' Width=2 width=3></p>",
         {{{"SRC", "a.zmf"}, {"width", "1"}}, {{"src", "b.zmf"}, {"Width", "2"}, {"width", "3"}}}},
        {"any case of the tag", "<eMbEd src=x>", {{{"src", "x"}}}},
        {"double, single and bare values", "<embed a=\"1 2\" b='3 \"4\"' c=5'6 d = \"7\">",
         {{{"a", "1 2"}, {"b", "3 \"4\""}, {"c", "5'6"}, {"d", "7"}}}},
        {"references in every kind of value", "<embed a=\"&quot;x&quot; &amp; &lt;y&gt;\" b=p&#38;q c='&apos;&#x26;' d=&AMP;>",
         {{{"a", "\"x\" & <y>"}, {"b", "p&q"}, {"c", "'&"}, {"d", "&"}}}},
        {"numeric references into the code page", "<embed src=\"caf&#233;&#x20AC;&#26085;.zmf\">", {{{"src", "caf\xe9\x80&#26085;.zmf"}}}},
        {"unknown or broken references stay", "<embed a=\"&bogus;&amp&#;&#xZ;&\">", {{{"a", "&bogus;&amp&#;&#xZ;&"}}}},
        {"a name without a value", "<embed hidden autostart=true>", {{{"hidden", ""}, {"autostart", "true"}}}},
        {"self-closing and line breaks", "<embed\r\n src=\"a\"\n\twidth=4/>", {{{"src", "a"}, {"width", "4/"}}}},
        {"a quoted \">\" does not end the tag", "<embed a=\"x>y\" b=z>", {{{"a", "x>y"}, {"b", "z"}}}},
        {"a bare value ends at \">\"", "<embed a=x>y=z>", {{{"a", "x"}}}},
        {"other tags and end tags are not elements", "<embedded src=a><object><param name=src value=b></embed><EMBED>", {{}}},
        {"comments hide elements", "<!-- <embed src=a> --><embed src=b><!-- <embed src=c>", {{{"src", "b"}}}},
        {"a tag cut off by the end of the page is dropped", "<embed src=a><embed src=\"b", {{{"src", "a"}}}},
        {"an unclosed tag without quotes is dropped", "<embed src=a width=3", {}},
        {"text that is not a tag", "a < b and c<>d <3 <embed src=e>", {{{"src", "e"}}}},
        {"a stray quote or equals sign starts a name", "<embed =a \"b\"=c>", {{{"=a", ""}, {"\"b\"", "c"}}}},
        {"bytes of the 8-bit code page pass unchanged", "<embed src=\"caf\xe9 \x81.zmf\">", {{{"src", "caf\xe9 \x81.zmf"}}}},
    };
    for (const auto& c : cases) {
        // Labels any failure with the case's description.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(attributesOf(c.page), c.expected);
    }
}

TEST(EmbedParserTest, FindTakesTheLastValueWithoutRegardToCase)
{
    // find matches names without regard to case and returns the value of the last match, or null
    // when there is none.
    const auto elements = parseEmbeds("<embed SRC=a src=b Type=t>");
    ASSERT_EQ(elements.size(), 1u);
    ASSERT_NE(elements[0].find("src"), nullptr);
    EXPECT_EQ(*elements[0].find("src"), "b");
    EXPECT_EQ(*elements[0].find("TYPE"), "t");
    EXPECT_EQ(elements[0].find("width"), nullptr);
}

TEST(EmbedParserTest, ValuesOfAnyLengthAreHeldWhole)
{
    // The lengths sit around 127/128 and go up to 1 MiB. The middle attribute's name is as long as
    // its value. A bare value starting with a reference decodes it and keeps the rest whole.
    for (std::size_t length : {std::size_t(127), std::size_t(128), std::size_t(4096), std::size_t(1) << 20}) {
        SCOPED_TRACE(length);
        const std::string value(length, 'v');
        const std::string name(length, 'n');
        const auto elements = parseEmbeds("<embed videosource=\"" + value + "\" " + name + "=" + value + " src=&amp;" + value + ">");
        ASSERT_EQ(elements.size(), 1u);
        ASSERT_EQ(elements[0].attributes.size(), 3u);
        EXPECT_EQ(elements[0].attributes[0].value, value);
        EXPECT_EQ(elements[0].attributes[1].name, name);
        EXPECT_EQ(elements[0].attributes[1].value, value);
        EXPECT_EQ(elements[0].attributes[2].value, "&" + value);
    }
}

// Pages mutated at random (bytes replaced, inserted, cut, blocks repeated): the reader never
// reads outside its input (the sanitized build checks) and keeps its invariants.
TEST(EmbedParserTest, MutatedPagesKeepTheInvariants)
{
    const std::string seed =
        "<HTML>\r\n<BODY>\r\n<!-- c --><EMBED SRC=\"/home/u/a &amp; b.zmf\" Width=352 HEIGHT=288 AutoStart=True LoopPlay=True >\r\n"
        "</EMBED><embed src='x.zmf' type=application/x-zelmarin videosource=&quot;v&quot; hidden/>\r\n</BODY>\r\n</HTML>\r\n";
    // The parser's special characters, the letters of "embed" and of entity names, and one high
    // byte.
    const std::string alphabet = "<>=\"'&;/ \t\r\nembdEMBDaqutlg!-x\xff";
    // The fixed seed gives the same 3000 pages on every run, so a failure repeats.
    std::mt19937 random(20261214);
    for (int round = 0; round < 3000; ++round) {
        std::string page = seed;
        // Between 1 and 8 edits per page. The inner loop stops early if a cut empties the page.
        const int edits = 1 + int(random() % 8);
        for (int e = 0; e < edits && !page.empty(); ++e) {
            const std::size_t at = random() % page.size();
            switch (random() % 4) {
            case 0: page[at] = alphabet[random() % alphabet.size()]; break;
            case 1: page.insert(at, 1, alphabet[random() % alphabet.size()]); break;
            // Cuts 1 to 16 bytes. erase stops at the page's end.
            case 2: page.erase(at, 1 + random() % 16); break;
            // Repeats up to 63 bytes in place. substr stops at the page's end.
            default: page.insert(at, page.substr(at, random() % 64)); break;
            }
        }
        // Each name and value byte comes from a distinct part of the page, so the sum of their
        // sizes is bounded by the page's size.
        std::size_t total = 0;
        for (const EmbedElement& element : parseEmbeds(page)) {
            for (const EmbedAttribute& a : element.attributes) {
                ASSERT_FALSE(a.name.empty());
                // A name is never empty and never holds white space, ">" or "/".
                ASSERT_EQ(a.name.find_first_of(" \t\r\n\f>/"), std::string::npos) << a.name;
                total += a.name.size() + a.value.size();
            }
        }
        ASSERT_LE(total, page.size()) << page;  // decoding only shortens
    }
}
