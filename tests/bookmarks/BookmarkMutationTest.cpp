// Mutation test of the bookmark readers: a bounded number of damaged copies of real files (the
// player's own file, a browser export, a shortcut file). Every copy must read without a fault
// (the sanitizer build checks memory), stay within the depth cap, and give a tree that the
// writer saves and the reader reads back unchanged.

#include "bookmarks/BookmarkFileReader.h"
#include "bookmarks/BookmarkFileWriter.h"
#include "bookmarks/InternetShortcut.h"
#include "bookmarks/MarkupText.h"
#include "tests/bookmarks/BookmarkTestSupport.h"
#include "tests/bookmarks/fuzz/BookmarkHarness.h"

#include <random>

using namespace zm;
using namespace zm::favlist;
using namespace zmtest;

namespace {

constexpr int kMutantsPerSeed = 1500;
constexpr int kEveryThroughObjects = 25;  // how often a mutant also goes through the automation classes

class Mutator {
public:
    explicit Mutator(std::uint32_t seed) : rng_(seed) {}

    QByteArray mutate(QByteArray bytes)
    {
        const int steps = 1 + pick(8);
        for (int i = 0; i < steps; ++i) step(bytes);
        return bytes;
    }

private:
    int pick(int n) { return n <= 0 ? 0 : static_cast<int>(rng_() % static_cast<std::uint32_t>(n)); }

    void step(QByteArray& b)
    {
        static const QByteArray tokens[] = {
            "<DL><p>", "</DL><p>", "<DL>", "</DL", "<DT>", "<DT><H3>", "<DT><A HREF=\"", "\"", ">", "<", "&", "&#", "&#x10FFFF;", "&#xD800;",
            "&amp;", "&quot;", "&#13;", "\r", "\n", "\r\n", " ZMF_POSITION=\"", " ZMF_NAME=\"", QByteArray(1, '\0'), "\xFF", "\xC3",
            "<META charset=utf-8>\n", "[InternetShortcut]\n", "URL=", "=",
        };
        const int at = pick(static_cast<int>(b.size()) + 1);
        switch (pick(5)) {
        case 0:
            if (!b.isEmpty()) b[at % b.size()] = static_cast<char>(pick(256));
            break;
        case 1: b.insert(at, tokens[pick(static_cast<int>(std::size(tokens)))]); break;
        case 2: b.remove(at, 1 + pick(64)); break;
        case 3: b.insert(pick(static_cast<int>(b.size()) + 1), b.mid(at, 1 + pick(200))); break;
        default: b.truncate(at + pick(static_cast<int>(b.size()) - at + 1)); break;
        }
    }

    std::mt19937 rng_;
};

// The player's file of a tree with awkward fields, as the writer makes it.
QByteArray playerSeed()
{
    BookmarkNode root{"root", {}, {}};
    root.items.push_back({"A <b>bold</b> & \"quoted\" title", "http://x/?a=1&b=2", "c:\\f.zmf", -5, "Obj>1"});
    root.items.push_back({"Caf\u00e9 \u65e5\u672c", "http://y/", "", 123456, ""});
    BookmarkNode sub{"Sub \"folder\"", {}, {}};
    sub.items.push_back({"line\r\nbreak", "http://z/", "n", 0, "o"});
    sub.folders.push_back(BookmarkNode{"Inner", {{"i", "http://i/", "", 1, ""}}, {}});
    root.folders.push_back(sub);
    return BookmarkFileWriter::render(root);
}

// The same input through the automation classes: read by both stores, saved, read again.
void checkThroughObjects(const QByteArray& bytes, const QTemporaryDir& dir)
{
    const QString in = dir.filePath("mutant.htm");
    const QString out = dir.filePath("saved.htm");
    writeBytes(in, bytes);
    auto netscape = create<_cNetscapeBookmark>("cNetscapeBookmark");
    ComPtr<_cBmkFolder> imported;
    ASSERT_EQ(netscape->ReadFromBookmarkFile(in, Variant("N"), imported), S_OK);
    ComPtr<ICollection> all;
    ASSERT_EQ(imported->AllItems(all), S_OK);

    auto store = create<_cPlayBookmark>("cPlayBookmark");
    ComPtr<_cPlayBmkFolder> root;
    ASSERT_EQ(store->ReadFromBookmarkFile(in, Variant("P"), root), S_OK);
    ASSERT_EQ(root->AllItems(all), S_OK);
    const int count = all->Count();
    ComPtr<_cPlayBmkFolder> copy;
    ASSERT_EQ(root->DupFolder(copy), S_OK);
    store->SetBmkFolder(copy.get());
    ASSERT_EQ(store->Save(out), S_OK);
    ASSERT_EQ(store->ReadFromBookmarkFile(out, Variant("P"), root), S_OK);
    ASSERT_EQ(root->AllItems(all), S_OK);
    ASSERT_EQ(all->Count(), count);
}

}  // namespace

TEST(BookmarkMutation, DamagedBookmarkFilesReadSafelyAndRoundTrip)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray seeds[] = {playerSeed(), browserExport()};
    std::uint32_t seedNumber = 1;
    for (const QByteArray& seed : seeds) {
        ASSERT_EQ(checkBookmarkText(seed), QString());
        Mutator mutator(seedNumber++);
        for (int i = 0; i < kMutantsPerSeed; ++i) {
            const QByteArray mutant = mutator.mutate(seed);
            EXPECT_EQ(checkBookmarkText(mutant), QString());
            if (i % kEveryThroughObjects == 0) checkThroughObjects(mutant, dir);
            if (::testing::Test::HasFailure()) {
                ADD_FAILURE() << "mutant " << i << " of seed " << seedNumber - 1 << ": " << mutant.toPercentEncoding().toStdString();
                return;
            }
        }
    }
}

TEST(BookmarkMutation, DamagedShortcutFilesGiveAPartOfTheirText)
{
    const QByteArray seed = "[DEFAULT]\r\nBASEURL=http://base/\r\n[InternetShortcut]\r\nURL=http://example.org/a?b=c\r\nIconIndex=0\r\n";
    EXPECT_EQ(InternetShortcut::url(seed), "http://example.org/a?b=c");
    Mutator mutator(7);
    for (int i = 0; i < kMutantsPerSeed; ++i) {
        const QByteArray mutant = mutator.mutate(seed);
        ASSERT_EQ(checkShortcut(mutant), QString()) << mutant.toPercentEncoding().toStdString();
    }
}
