// The player's bookmark store and its own bookmark file: layout, round trips of hostile
// fields, tolerance of damaged lines, atomic saving, and the tree's own members.

#include "bookmarks/BookmarkNode.h"
#include "tests/bookmarks/BookmarkTestSupport.h"

#include <QDir>

#include <climits>
#include <functional>
#include <optional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace zm;
using namespace zmtest;

namespace {

const QByteArray kHead =
    "<!DOCTYPE Zelmarin-Bookmark-file-1>\r\n<!-- This is an automatically generated file.\r\nIt will be read and overwritten.\r\n"
    "Do Not Edit! -->\r\n<TITLE>Bookmarks of Zelmarin Player</TITLE>\r\n<H1>Bookmarks of Zelmarin Player</H1>\r\n\r\n";

ComPtr<_cPlayBmkItem> makeItem(const QString& title, const QString& link, const QString& zmf = {}, std::int32_t pos = 0, const QString& obj = {})
{
    auto item = create<_cPlayBmkItem>("cPlayBmkItem");
    item->SetDescription(title);
    item->SetLink(link);
    item->Setzmf_Name(zmf);
    item->Setzmf_Position(pos);
    item->Setzmf_ObjName(obj);
    return item;
}

ComPtr<_cPlayBmkFolder> makeFolder(const QString& name)
{
    auto f = create<_cPlayBmkFolder>("cPlayBmkFolder");
    f->SetName(name);
    return f;
}

void addSub(_cPlayBmkFolder* parent, const ComPtr<_cPlayBmkFolder>& child)
{
    parent->SubFolders()->Add(Variant(child));
    child->SetParent(parent);
}

void expectItem(const ComPtr<_cPlayBmkItem>& item, const QString& title, const QString& link, const QString& zmf, std::int32_t pos,
                const QString& obj)
{
    ASSERT_TRUE(item);
    EXPECT_EQ(item->Description(), title);
    EXPECT_EQ(item->Link(), link);
    EXPECT_EQ(item->zmf_Name(), zmf);
    EXPECT_EQ(item->zmf_Position(), pos);
    EXPECT_EQ(item->zmf_ObjName(), obj);
}

class PlayBookmarkFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        store_ = create<_cPlayBookmark>("cPlayBookmark");
        ASSERT_TRUE(store_);
    }
    QString file(const QString& name = QStringLiteral("ZelBook.htm")) const { return dir_.filePath(name); }
    ComPtr<_cPlayBmkFolder> read(const QString& path, const Variant& name = Variant("Zelmarin Bookmarks"))
    {
        ComPtr<_cPlayBmkFolder> root;
        EXPECT_EQ(store_->ReadFromBookmarkFile(path, name, root), S_OK);
        return root;
    }
    ComPtr<_cPlayBmkFolder> readText(const QByteArray& bytes)
    {
        writeBytes(file("in.htm"), bytes);
        return read(file("in.htm"));
    }

    QTemporaryDir dir_;
    ComPtr<_cPlayBookmark> store_;
};

}  // namespace

TEST_F(PlayBookmarkFile, EmptyRootWritesHeadAndOneListAndReadsBackNamedByCaller)
{
    store_->SetBmkFolder(makeFolder("Saved name").get());
    ASSERT_EQ(store_->Save(file()), S_OK);
    EXPECT_EQ(readBytes(file()), kHead + "<DL><p>\r\n</DL><p>\r\n");
    const auto root = read(file(), Variant("Other name"));
    EXPECT_EQ(root->Name(), "Other name");
    EXPECT_EQ(root->SubFolders()->Count(), 0);
    EXPECT_EQ(root->bmkItems()->Count(), 0);
}

TEST_F(PlayBookmarkFile, BookmarksComeBeforeSubfoldersIndentedByLevel)
{
    auto root = makeFolder("root");
    auto sub = makeFolder("Sub");
    addSub(root.get(), sub);  // added first, still written after the bookmarks
    root->bmkItems()->Add(Variant(makeItem("One", "http://a/1", "c:\\a.zmf", 1500, "Car")));
    root->bmkItems()->Add(Variant(makeItem("Two", "http://a/2", "", -20, "")));
    sub->bmkItems()->Add(Variant(makeItem("Three", "http://a/3")));
    store_->SetBmkFolder(root.get());
    ASSERT_EQ(store_->Save(file()), S_OK);
    EXPECT_EQ(readBytes(file()),
              kHead
                  + "<DL><p>\r\n"
                    "    <DT><A HREF=\"http://a/1\" ZMF_NAME=\"c:\\a.zmf\" ZMF_POSITION=\"1500\" ZMF_OBJNAME=\"Car\">One</A>\r\n"
                    "    <DT><A HREF=\"http://a/2\" ZMF_NAME=\"\" ZMF_POSITION=\"-20\" ZMF_OBJNAME=\"\">Two</A>\r\n"
                    "    <DT><H3>Sub</H3>\r\n"
                    "    <DL><p>\r\n"
                    "        <DT><A HREF=\"http://a/3\" ZMF_NAME=\"\" ZMF_POSITION=\"0\" ZMF_OBJNAME=\"\">Three</A>\r\n"
                    "    </DL><p>\r\n"
                    "</DL><p>\r\n");

    const auto back = read(file());
    ASSERT_EQ(back->bmkItems()->Count(), 2);
    expectItem(at<_cPlayBmkItem>(back->bmkItems(), 1), "One", "http://a/1", "c:\\a.zmf", 1500, "Car");
    expectItem(at<_cPlayBmkItem>(back->bmkItems(), 2), "Two", "http://a/2", "", -20, "");
    ASSERT_EQ(back->SubFolders()->Count(), 1);
    const auto backSub = at<_cPlayBmkFolder>(back->SubFolders(), 1);
    EXPECT_EQ(backSub->Name(), "Sub");
    EXPECT_TRUE(sameObject(backSub->Parent(), back));
    expectItem(at<_cPlayBmkItem>(backSub->bmkItems(), 1), "Three", "http://a/3", "", 0, "");
}

// Every field of a bookmark and a folder name carry the same hostile text; the file keeps its
// structure (one line per bookmark or folder) and everything reads back unchanged.
TEST_F(PlayBookmarkFile, HostileFieldsSurviveAndNeverBecomeMarkup)
{
    const QString hostile[] = {
        QStringLiteral("<script>alert(1)</script>"),
        QStringLiteral("</A></DL><p>\r\n<DL><p><DT><A HREF=\"http://evil\">x</A>"),
        QStringLiteral("say \"hi\" > then < \" ZMF_POSITION=\"7"),
        QStringLiteral("Tom &amp; Jerry & &lt;friends&gt; &#65; &bogus;"),
        QStringLiteral("line one\nline two\rline three\r\n"),
        QStringLiteral("Caf\u00e9 \u20ac \u65e5\u672c\u8a9e \U0001F600 \u0081\u009d"),
        QStringLiteral("\uFEFFleading, inner \uFEFF and last\uFEFF"),
        QStringLiteral("\uFEFF"),
        QStringLiteral("   spaced   "),
        QString(),
        QString(100000, QLatin1Char('x')) + QStringLiteral("/end"),
    };
    for (const QString& text : hostile) {
        SCOPED_TRACE(text.left(60).toStdString());
        auto root = makeFolder("root");
        root->bmkItems()->Add(Variant(makeItem(text, text, text, INT_MIN, text)));
        auto sub = makeFolder(text);
        sub->bmkItems()->Add(Variant(makeItem(text, text, text, INT_MAX, text)));
        addSub(root.get(), sub);
        store_->SetBmkFolder(root.get());
        ASSERT_EQ(store_->Save(file()), S_OK);

        const QByteArray bytes = readBytes(file());
        EXPECT_EQ(bytes.count("\r\n"), 7 + 2 + 1 + 1 + 2 + 1);
        EXPECT_EQ(bytes.count('\r'), bytes.count("\r\n"));
        EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
        EXPECT_EQ(bytes.count("<DT>"), 3);
        EXPECT_EQ(bytes.count("<DL>"), 2);
        EXPECT_FALSE(bytes.contains("<script>"));
        EXPECT_FALSE(bytes.contains("http://evil\""));

        const auto back = read(file());
        ASSERT_EQ(back->bmkItems()->Count(), 1);
        expectItem(at<_cPlayBmkItem>(back->bmkItems(), 1), text, text, text, INT_MIN, text);
        ASSERT_EQ(back->SubFolders()->Count(), 1);
        const auto backSub = at<_cPlayBmkFolder>(back->SubFolders(), 1);
        EXPECT_EQ(backSub->Name(), text);
        expectItem(at<_cPlayBmkItem>(backSub->bmkItems(), 1), text, text, text, INT_MAX, text);
    }
}

// Only the byte-order mark that opens a UTF-8 file is dropped; U+FEFF inside a field is a character
// like any other, written raw or as a reference.
TEST_F(PlayBookmarkFile, ByteOrderMarksInsideFieldsAreKept)
{
    const QByteArray bom = "\xEF\xBB\xBF";
    const QByteArray utf8 = bom + "<DL><p>\n<DT><A HREF=\"http://x/" + bom + "\">" + bom + "T" + bom + "</A>\n</DL><p>\n";
    expectItem(at<_cPlayBmkItem>(readText(utf8)->bmkItems(), 1), QStringLiteral("\uFEFFT\uFEFF"), QStringLiteral("http://x/\uFEFF"), "",
               0, "");
    const QByteArray references = "<DL><p>\r\n<DT><A HREF=\"&#65279;l\">&#xFEFF;t</A>\r\n</DL><p>\r\n";
    expectItem(at<_cPlayBmkItem>(readText(references)->bmkItems(), 1), QStringLiteral("\uFEFFt"), QStringLiteral("\uFEFFl"), "", 0, "");
}

// A value may end in text that looks like the next attribute; it stays part of the value.
TEST_F(PlayBookmarkFile, AttributeLookalikesInsideValuesStayValues)
{
    auto root = makeFolder("root");
    root->bmkItems()->Add(Variant(makeItem("t ZMF_NAME=", "l ZMF_NAME=", "n ZMF_OBJNAME=", 9, "o ZMF_POSITION=")));
    store_->SetBmkFolder(root.get());
    ASSERT_EQ(store_->Save(file()), S_OK);
    expectItem(at<_cPlayBmkItem>(read(file())->bmkItems(), 1), "t ZMF_NAME=", "l ZMF_NAME=", "n ZMF_OBJNAME=", 9, "o ZMF_POSITION=");
}

// Damaged lines cost only themselves; lines may end in CR LF, LF or CR, mixed.
TEST_F(PlayBookmarkFile, DamagedLinesAreSkippedAndTheRestIsRead)
{
    const QByteArray text =
        "<DT><A HREF=\"http://early\">Before any list</A>\n"
        "</DL><p>\r"
        "<DL><p>\r\n"
        "<DT><A HREF=\"http://ok/1\" ZMF_POSITION=\" 12 \">Ok1</A>\n"
        "<DT><A HREF=\"http://bad/pos\" ZMF_POSITION=\"twelve\">BadPos</A>\r"
        "<DT><A HREF=\"http://bad/pos2\" ZMF_POSITION=\"99999999999\">Overflow</A>\r\n"
        "<DT><A HREF=\"http://no/closing/quote>NoQuote</A>\n"
        "<DT><A HREF=\"http://no/gt\"\n"
        "<DT><A HREF=\"http://no/lt\">No end\n"
        "<DT><H3 without a name\r"
        "<DL><p>\n"
        "<DT><A HREF=\"http://ok/2\">Ok2</A>\n"
        "</DL><p>\n"
        "</DL><p>\n"
        "</DL><p>\n"
        "<DT><A HREF=\"http://after\">After the root</A>\n";
    const auto root = readText(text);
    ASSERT_TRUE(root);
    ASSERT_EQ(root->bmkItems()->Count(), 1);
    expectItem(at<_cPlayBmkItem>(root->bmkItems(), 1), "Ok1", "http://ok/1", "", 12, "");
    ASSERT_EQ(root->SubFolders()->Count(), 1);
    const auto sub = at<_cPlayBmkFolder>(root->SubFolders(), 1);
    EXPECT_EQ(sub->Name(), "");  // the broken heading named nothing
    EXPECT_EQ(itemTitles(sub->bmkItems().get()), QStringList{"Ok2"});
}

TEST_F(PlayBookmarkFile, ListsWithoutHeadingRepeatTheLastNameAndASecondRootReplacesTheFirst)
{
    const auto root = readText(
        "<DL><p>\n<DT><A HREF=\"http://first\">First root</A>\n</DL><p>\n"
        "<DL><p>\n<DT><H3>Named</H3>\n<DL><p>\n</DL><p>\n<DL><p>\n</DL><p>\n</DL><p>\n");
    EXPECT_EQ(root->bmkItems()->Count(), 0);
    ASSERT_EQ(root->SubFolders()->Count(), 2);
    EXPECT_EQ(at<_cPlayBmkFolder>(root->SubFolders(), 1)->Name(), "Named");
    EXPECT_EQ(at<_cPlayBmkFolder>(root->SubFolders(), 2)->Name(), "Named");
}

TEST_F(PlayBookmarkFile, MissingBlankOrListlessFileGivesAnEmptyRoot)
{
    writeBytes(file("nolist.htm"), "<TITLE>x</TITLE>\n<DT><A HREF=\"http://x\">x</A>\n");
    for (const QString& name : {QString(), QStringLiteral("   "), file("missing.htm"), dir_.path(), file("nolist.htm")}) {
        SCOPED_TRACE(name.toStdString());
        const auto root = read(name, Variant(5));
        ASSERT_TRUE(root);
        EXPECT_EQ(root->Name(), "5");
        EXPECT_EQ(root->bmkItems()->Count(), 0);
        EXPECT_EQ(root->SubFolders()->Count(), 0);
    }
}

TEST_F(PlayBookmarkFile, ReadFailureAndUnusableFolderNameAreErrors)
{
    ComPtr<_cPlayBmkFolder> root;
    // A file that exists but cannot be read.
    EXPECT_EQ(store_->ReadFromBookmarkFile(QStringLiteral("/proc/self/mem"), Variant("x"), root), vbError(75));
    EXPECT_FALSE(root);
    EXPECT_EQ(store_->ReadFromBookmarkFile(file("missing.htm"), Variant::null(), root), VBE_INVALID_NULL);
    EXPECT_FALSE(root);
}

TEST_F(PlayBookmarkFile, FailedSaveReportsAndLeavesThePreviousFile)
{
    writeBytes(file(), "previous");
    ComPtr<_cPlayBookmark> fresh = create<_cPlayBookmark>("cPlayBookmark");
    EXPECT_EQ(fresh->Save(file()), VBE_OBJECT_NOT_SET);  // no tree to write

    auto loop = makeFolder("loop");
    loop->SubFolders()->Add(Variant(loop));
    store_->SetBmkFolder(loop.get());
    EXPECT_EQ(store_->Save(file()), vbError(28));
    EXPECT_EQ(readBytes(file()), "previous");
    loop->SetSubFolders(nullptr);  // break the loop the test made

    store_->SetBmkFolder(makeFolder("ok").get());
    EXPECT_EQ(store_->Save(dir_.filePath("no/such/folder/ZelBook.htm")), vbError(75));
    EXPECT_EQ(takeErrorInfo(vbError(75)).source, "Favlist");
    EXPECT_EQ(readBytes(file()), "previous");
    EXPECT_TRUE(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).contains("ZelBook.htm"));
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);  // no temporary left behind
}

namespace {

// Runs `body` in a child process that has a tiny memory file system of its own mounted on `dir`
// (a private mount namespace; a user namespace when not root). Returns the child's exit code,
// or nothing when this machine allows no such mount.
std::optional<int> inSmallFileSystem(const QString& dir, const std::function<int()>& body)
{
    const pid_t child = fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        const uid_t uid = geteuid();
        const gid_t gid = getegid();
        if (uid != 0) {
            if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) _exit(77);
            auto put = [](const char* file, const QByteArray& text) {
                QFile f(QString::fromLatin1(file));
                return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
            };
            if (!put("/proc/self/setgroups", "deny") || !put("/proc/self/uid_map", "0 " + QByteArray::number(uid) + " 1")
                || !put("/proc/self/gid_map", "0 " + QByteArray::number(gid) + " 1"))
                _exit(77);
        } else if (unshare(CLONE_NEWNS) != 0) {
            _exit(77);
        }
        if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) _exit(77);
        if (mount("tmpfs", QFile::encodeName(dir).constData(), "tmpfs", 0, "size=64k") != 0) _exit(77);
        _exit(body());
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 77) return std::nullopt;
    return WEXITSTATUS(status);
}

}  // namespace

// A save that finds the disk full says so and keeps the previous file.
TEST_F(PlayBookmarkFile, FullDiskIsReportedAsSuch)
{
    auto root = makeFolder("root");
    for (int i = 0; i < 600; ++i) root->bmkItems()->Add(Variant(makeItem(QString(200, QLatin1Char('t')), QStringLiteral("http://x"))));
    store_->SetBmkFolder(root.get());
    const QString mountPoint = dir_.filePath("small");
    ASSERT_TRUE(QDir().mkpath(mountPoint));
    const QString target = mountPoint + QStringLiteral("/ZelBook.htm");
    const auto result = inSmallFileSystem(mountPoint, [&] {
        writeBytes(target, "previous");
        const HRESULT r = store_->Save(target);
        const ErrorInfo info = takeErrorInfo(r);
        if (r != vbError(61)) return 1;
        if (!info.description.contains(QLatin1String("Disk full"))) return 2;
        if (readBytes(target) != "previous") return 3;
        if (QDir(mountPoint).entryList(QDir::Files | QDir::Hidden).size() != 1) return 4;
        return 0;
    });
    if (!result) GTEST_SKIP() << "no private mounts here";
    EXPECT_EQ(0, *result) << "1: another error, 2: another text, 3: the previous file changed, 4: a temporary left";
}

// A file nested far deeper than any real tree is built to the cap; the deeper bookmarks land in
// the deepest folder kept and the lists still pair up.
TEST_F(PlayBookmarkFile, DeepNestingIsCappedWithoutLosingBookmarks)
{
    constexpr int levels = 300;
    QByteArray text = "<DL><p>\n";
    for (int i = 0; i < levels; ++i) text += "<DT><H3>L" + QByteArray::number(i) + "</H3>\n<DL><p>\n";
    text += "<DT><A HREF=\"http://deep\">Deep</A>\n";
    for (int i = 0; i < levels; ++i) text += "</DL><p>\n";
    text += "<DT><A HREF=\"http://top\">Top</A>\n</DL><p>\n";
    const auto root = readText(text);
    EXPECT_EQ(itemTitles(root->bmkItems().get()), QStringList{"Top"});
    int depth = 0;
    ComPtr<_cPlayBmkFolder> f = root;
    while (f->SubFolders()->Count() > 0) {
        f = at<_cPlayBmkFolder>(f->SubFolders(), 1);
        ++depth;
    }
    EXPECT_EQ(depth, favlist::kMaxFolderDepth);
    EXPECT_EQ(itemTitles(f->bmkItems().get()), QStringList{"Deep"});

    ComPtr<ICollection> all;
    ASSERT_EQ(root->AllItems(all), S_OK);
    EXPECT_EQ(all->Count(), 2);
    ComPtr<_cPlayBmkFolder> copy;
    ASSERT_EQ(root->DupFolder(copy), S_OK);
    store_->SetBmkFolder(root.get());
    ASSERT_EQ(store_->Save(file()), S_OK);
    ASSERT_EQ(read(file())->AllItems(all), S_OK);
    EXPECT_EQ(all->Count(), 2);
}

TEST_F(PlayBookmarkFile, FolderWalksStopAtALoopWithAnError)
{
    auto a = makeFolder("a");
    auto b = makeFolder("b");
    addSub(a.get(), b);
    b->SubFolders()->Add(Variant(a));  // a holds b holds a
    ComPtr<ICollection> all;
    EXPECT_EQ(a->AllItems(all), vbError(28));
    EXPECT_FALSE(all);
    ComPtr<_cPlayBmkFolder> copy;
    EXPECT_EQ(a->DupFolder(copy), vbError(28));
    EXPECT_FALSE(copy);
    b->SetSubFolders(nullptr);
}

TEST_F(PlayBookmarkFile, ParentDoesNotOwnItsFolder)
{
    auto root = makeFolder("root");
    auto child = makeFolder("child");
    addSub(root.get(), child);
    EXPECT_TRUE(sameObject(child->Parent(), root));
    root->AddRef();
    EXPECT_EQ(root->Release(), 1u);  // only the test holds the root
    root.reset();
    EXPECT_FALSE(child->Parent());

    // The same for a tree the reader built.
    const auto read1 = readText("<DL><p>\n<DT><H3>S</H3>\n<DL><p>\n</DL><p>\n</DL><p>\n");
    auto sub = at<_cPlayBmkFolder>(read1->SubFolders(), 1);
    EXPECT_TRUE(sameObject(sub->Parent(), read1));
    read1->AddRef();
    EXPECT_EQ(read1->Release(), 1u);
}

TEST_F(PlayBookmarkFile, GetAFolderWalksIndexPaths)
{
    auto root = makeFolder("root");
    auto one = makeFolder("1");
    auto two = makeFolder("2");
    auto twoOne = makeFolder("2.1");
    addSub(root.get(), one);
    addSub(root.get(), two);
    addSub(two.get(), twoOne);
    EXPECT_FALSE(store_->GetAFolder(""));  // no root yet
    store_->SetBmkFolder(root.get());
    const struct {
        const char* path;
        const char* name;  // nullptr: nothing
    } cases[] = {
        {"", "root"}, {"/", "root"}, {"/2", "root"}, {"x/1/y", "1"}, {"/2/", "2"}, {"/2/1/", "2.1"}, {"/1/1/", nullptr},
        {"/3/", nullptr}, {"/0/", nullptr}, {"//", nullptr}, {"/a/", nullptr}, {"/70000/", nullptr}, {"/-1/", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto f = store_->GetAFolder(QString::fromLatin1(c.path));
        if (c.name) {
            ASSERT_TRUE(f);
            EXPECT_EQ(f->Name(), c.name);
        } else {
            EXPECT_FALSE(f);
        }
    }
}

TEST_F(PlayBookmarkFile, DupFolderCopiesDeeplyAndAllItemsListsTheSubtree)
{
    auto root = makeFolder("root");
    root->SetExpanded(true);
    auto sub = makeFolder("sub");
    sub->SetExpanded(true);
    addSub(root.get(), sub);
    auto i1 = makeItem("i1", "l1", "f1", 7, "o1");
    auto i2 = makeItem("i2", "l2");
    root->bmkItems()->Add(Variant(i1));
    sub->bmkItems()->Add(Variant(i2));

    ComPtr<ICollection> all;
    ASSERT_EQ(root->AllItems(all), S_OK);
    ASSERT_EQ(all->Count(), 2);
    EXPECT_TRUE(sameObject(at<_cPlayBmkItem>(all, 1), i1));
    EXPECT_TRUE(sameObject(at<_cPlayBmkItem>(all, 2), i2));

    ComPtr<_cPlayBmkFolder> copy;
    ASSERT_EQ(root->DupFolder(copy), S_OK);
    EXPECT_EQ(copy->Name(), "root");
    EXPECT_FALSE(copy->Expanded());
    EXPECT_FALSE(copy->Parent());
    const auto copyItem = at<_cPlayBmkItem>(copy->bmkItems(), 1);
    EXPECT_FALSE(sameObject(copyItem, i1));
    expectItem(copyItem, "i1", "l1", "f1", 7, "o1");
    const auto copySub = at<_cPlayBmkFolder>(copy->SubFolders(), 1);
    EXPECT_FALSE(copySub->Expanded());
    EXPECT_TRUE(sameObject(copySub->Parent(), copy));
    EXPECT_EQ(itemTitles(copySub->bmkItems().get()), QStringList{"i2"});
}

TEST_F(PlayBookmarkFile, GoToBookmarkReachesEverySink)
{
    QStringList seen;
    auto sink = EventSink::create([&](DispId id, Args& args) {
        EXPECT_EQ(id, DISPID_GoToBookmark);
        seen << args.at(0).asUnknown().query<_cPlayBmkItem>()->Description();
    });
    EventConnection connection(store_.get(), kPlayBookmarkEvents, sink.get());
    ASSERT_TRUE(connection.connected());
    store_->RaiseGoToBookmark(makeItem("direct", "l").get());
    Args args{Variant(makeItem("late bound", "l"))};
    ASSERT_EQ(invokeByName(store_.get(), "RaiseGoToBookmark", InvokeKind::Method, args, nullptr), S_OK);
    EXPECT_EQ(seen, QStringList({"direct", "late bound"}));
}

TEST_F(PlayBookmarkFile, LateBoundPutsTakeOnlyTheirKindOfObject)
{
    auto importFolder = create<_cBmkFolder>("cBmkFolder");
    auto folder = makeFolder("f");
    const struct {
        IDispatch* target;
        const char* member;
        Variant value;
        HRESULT expected;
    } cases[] = {
        {store_.get(), "BmkFolder", Variant(importFolder), VBE_TYPE_MISMATCH},
        {store_.get(), "BmkFolder", Variant(folder), S_OK},
        {store_.get(), "Bookmarks", Variant(folder), VBE_TYPE_MISMATCH},
        {store_.get(), "Bookmarks", Variant(Collection::create()), S_OK},
        {store_.get(), "CurrentFolder", Variant(importFolder), VBE_TYPE_MISMATCH},
        {folder.get(), "Parent", Variant(Collection::create()), VBE_TYPE_MISMATCH},
        {folder.get(), "Parent", Variant(importFolder), VBE_TYPE_MISMATCH},
        {folder.get(), "SubFolders", Variant(folder), VBE_TYPE_MISMATCH},
        {folder.get(), "bmkItems", Variant::nothing(), S_OK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        Args args{c.value};
        EXPECT_EQ(invokeByName(c.target, c.member, InvokeKind::PropertyPutRef, args, nullptr), c.expected);
    }
    Variant items;
    ASSERT_EQ(getProperty(folder.get(), QStringLiteral("bmkItems"), items), S_OK);  // recreated empty after Nothing
    EXPECT_EQ(items.asUnknown().query<ICollection>()->Count(), 0);
    Variant root;
    ASSERT_EQ(getProperty(store_.get(), QStringLiteral("BmkFolder"), root), S_OK);
    EXPECT_TRUE(sameObject(root.asUnknown(), folder));
}
