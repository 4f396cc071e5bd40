// Path texts as the programs show and record them: names and folders of paths, shortened captions.

#include "platform/system/PathText.h"

#include <gtest/gtest.h>

namespace zm {
namespace {

// The name is whatever follows the last slash or backslash, and the folder is everything up to and
// including that separator. With no separator, both give the whole text, so "C:name.zmf" is its
// own folder: the drive colon is not a separator.
TEST(PathText, NamesAndFoldersOfPaths)
{
    struct Case {
        const char* path;
        const char* name;
        const char* dir;
    } cases[] = {
        {"C:\\dir\\name.zmf", "name.zmf", "C:\\dir\\"},
        {"C:name.zmf", "name.zmf", "C:name.zmf"},
        {"C:\\dir\\", "", "C:\\dir\\"},
        {"C:\\a\\b.zmf", "b.zmf", "C:\\a\\"},
        {"b.zmf", "b.zmf", "b.zmf"},
        {"/home/u/x.zmf", "x.zmf", "/home/u/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileNameOfPath(c.path), c.name) << c.path;
        EXPECT_EQ(DirOfPath(c.path), c.dir) << c.path;
    }
}

TEST(PathText, ShortenedCaptions)
{
    // Exactly 40 characters is at the limit and comes back whole.
    const QString forty = QStringLiteral("&1 ") + QString(37, QLatin1Char('x'));
    EXPECT_EQ(ShortenPath(forty, 40), forty);
    // With a maximum of 40, (40 - 5) / 2 = 17.5 rounds to 18 characters kept at each end around "
    // ... ". That gives 18 + 5 + 18 = 41 characters.
    const QString longer = QStringLiteral("&1 C:\\a very long folder name\\and a file name.zmf");
    const QString shortened = ShortenPath(longer, 40);
    EXPECT_EQ(shortened.size(), 41);
    EXPECT_EQ(shortened, longer.left(18) + " ... " + longer.right(18));
    // (max - 5) / 2 rounds halves to even: 6 -> 0 (0.5), 8 -> 2 (1.5).
    EXPECT_EQ(ShortenPath("abcdefghij", 6), " ... ");
    EXPECT_EQ(ShortenPath("abcdefghij", 8), "ab ... ij");
}

}  // namespace
}  // namespace zm
