// Files far larger than any content file usually is: Read tells a file that is no content file
// from its first bytes, and reads a legal content file of any size. The files are sparse: they
// take a small part of their size on disk.

#include "tests/data/FileBytes.h"
#include "tests/data/FileFixture.h"

#include <sys/stat.h>

namespace zmtest {
namespace {

constexpr qint64 kBeyondOneGiB = (qint64(1) << 30) + (qint64(64) << 20);

class LargeFile : public FileFixture {
protected:
    // A file of `size` bytes holding `pieces` (offset, bytes) and nothing but a hole elsewhere.
    QString sparseFile(const QString& name, qint64 size, const std::vector<std::pair<qint64, QByteArray>>& pieces)
    {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_TRUE(f.resize(size));
        for (const auto& [at, bytes] : pieces) {
            f.seek(at);
            f.write(bytes);
        }
        f.close();
        struct stat st {};
        EXPECT_EQ(::stat(QFile::encodeName(f.fileName()).constData(), &st), 0);
        sparse_ = qint64(st.st_blocks) * 512 < size / 4;
        return f.fileName();
    }

    bool sparse_ = false;
};

TEST_F(LargeFile, ALargeFileThatIsNoContentFileGivesFalseAtOnce)
{
    const QString video = sparseFile("movie.avi", 3 * kBeyondOneGiB, {{0, QByteArray("RIFF\x10\x00\x00\x00" "AVI LIST", 16)}});
    if (!sparse_) GTEST_SKIP() << "this file system keeps no sparse files";
    ComPtr<_cZmFile> doc = newDocument();
    addObject(*doc, "kept");
    doc->SetFileName(video);
    bool ok = true;
    ASSERT_EQ(doc->Read(&ok), zm::S_OK);
    EXPECT_FALSE(ok);
    EXPECT_EQ(objNum(*doc), 1);
    EXPECT_FALSE(doc->Changed());
    EXPECT_TRUE(prompts_.shown().empty());
}

TEST_F(LargeFile, ALegalContentFileIsNeverRefusedForItsSize)
{
    // Section A carries unknown items of 32767 bytes up to past 1 GiB, then the object count.
    constexpr qint64 kItem = 4 + 32767;
    std::vector<std::pair<qint64, QByteArray>> pieces;
    FileBytes head;
    head.header20().textItem(1, "design.avi");
    pieces.emplace_back(0, head.bytes);
    qint64 at = head.bytes.size();
    for (; at < kBeyondOneGiB; at += kItem) pieces.emplace_back(at, FileBytes().i16(99).i16(32767).bytes);
    FileBytes tail;
    tail.intItem(2, 1).intItem(4, 2).endList().singleItem(3, 25).endList();
    tail.textItem(2, "Far").i16(5).i16(14 + 2).i16(1).i32(400).i16(1).i16(2).i16(3).i16(4).i16(-1).endList();
    pieces.emplace_back(at, tail.bytes);
    const QString file = sparseFile("large.zmf", at + tail.bytes.size(), pieces);
    if (!sparse_) GTEST_SKIP() << "this file system keeps no sparse files";

    ComPtr<_cZmFile> doc = newDocument();
    doc->SetFileName(file);
    bool ok = false;
    ASSERT_EQ(doc->Read(&ok), zm::S_OK);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(prompts_.shown().empty());
    EXPECT_EQ(doc->DesignTimeVideo(), QStringLiteral("design.avi"));
    ASSERT_EQ(objNum(*doc), 1);
    ComPtr<_cObject> far = doc->GetObjectByIndex(1);
    EXPECT_EQ(far->Name(), QStringLiteral("Far"));
    EXPECT_EQ(framesOf(*far), (std::vector<std::int32_t>{11}));
    EXPECT_EQ(far->GetKeyFrameByIndex(1)->Y2(), 4);
}

}  // namespace
}  // namespace zmtest
