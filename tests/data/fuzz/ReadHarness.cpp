/*
 * Runs one content-file image through Read and checks the outcome: checkRead reads the bytes twice
 * through readInto, once into a document kept across every call and once into a new one. readInto
 * accepts only S_OK or kReadError carrying kReadErrorSource, then checkDocument walks every object
 * and checkObject every key frame for whole-document rules. When the fresh read succeeds and the
 * document can be written and read back, checkRoundTrip saves it with Format20Writer, reads that
 * image into another document, saves again and compares the two images byte for byte. seedInputs
 * builds the small images that mutation starts from.
 */
#include "tests/data/fuzz/ReadHarness.h"

#include "data/Format20Writer.h"
#include "data/ZmFile.h"
#include "data/ZmObject.h"
#include "platform/automation/ErrorInfo.h"
#include "tests/data/FileBytes.h"

#include <cmath>

namespace zmtest {

namespace {

using zm::ComPtr;
using namespace zmdata;

// An object is whole when it has an action, at most 32767 key frames, frames strictly rising from
// index 1, and a lookup by each frame returning that same key frame.
QString checkObject(_cObject& o)
{
    if (!o.Action()) return QStringLiteral("an object without an action");
    const std::int32_t n = o.KeyframeNum();
    if (n > 32767) return QStringLiteral("more than 32767 key frames");
    std::int32_t previous = 0;
    for (std::int32_t i = 1; i <= n; ++i) {
        ComPtr<_cKeyFrame> k = o.GetKeyFrameByIndex(i);
        if (!k) return QStringLiteral("a key frame that is none");
        // The comparison is strict, so two key frames on one frame count as out of order.
        if (i > 1 && k->Frame() <= previous) return QStringLiteral("key frames out of order");
        // Compares identity: a different key frame object at the same frame still fails.
        if (!zm::sameObject(o.GetKeyFrameByTime(k->Frame()), k)) return QStringLiteral("a key frame not under its key");
        previous = k->Frame();
    }
    return {};
}

QString checkDocument(ZmFile& doc)
{
    std::int16_t n = 0;
    // ObjNum gives a 16-bit count, so a failed call here is reported as a count past 32767.
    if (zm::failed(doc.ObjNum(&n))) return QStringLiteral("more than 32767 objects");
    for (std::int16_t i = 1; i <= n; ++i) {
        ComPtr<_cObject> o = doc.GetObjectByIndex(i);
        if (!o) return QStringLiteral("an object that is none");
        const QString problem = checkObject(*o);
        if (!problem.isEmpty()) return problem;
    }
    return {};
}

// The image a document saves to, or nothing when it passes a limit of the format.
std::optional<QByteArray> imageOf(ZmFile& doc, const VideoFacts& facts)
{
    QByteArray out;
    // nullopt when the writer refuses the objects or the facts.
    if (!Format20Writer(facts).write(*doc.Objects(), out)) return std::nullopt;
    return out;
}

VideoFacts factsOf(ZmFile& doc)
{
    VideoFacts f;
    f.videoURL = doc.VideoURL();
    f.designTimeVideo = doc.DesignTimeVideo();
    f.frameRate = doc.VideoFrameRate();
    f.width = doc.VideoWidth();
    f.height = doc.VideoHeight();
    f.duration = doc.VideoDuration();
    f.fileLength = doc.VideoFileLength();
    return f;
}

// Frame numbers survive milliseconds only below 1000 frames per second, and a second object
// with the empty name cannot be read back by the rules of the format.
bool roundTripExpected(ZmFile& doc)
{
    const float rate = doc.VideoFrameRate();
    // Written as a negation so a NaN rate also returns false.
    if (!(rate > 0 && rate < 1000)) return false;
    for (std::int32_t i = 1; i <= doc.Objects()->Count(); ++i)
        if (doc.GetObjectByIndex(static_cast<std::int16_t>(i))->Name().isEmpty()) return false;
    return true;
}

QString readInto(ZmFile& doc, const QByteArray& bytes, bool& ok)
{
    ok = false;
    // ok starts false, so a read that never sets it counts as not whole.
    const zm::HRESULT r = doc.readImage(bytes, &ok);
    // A coded read error is a legal result only when its pending error info names
    // kReadErrorSource; ok is forced back to false afterwards.
    if (r == kReadError) {
        const zm::ErrorInfo info = zm::takeErrorInfo(r);
        if (info.source != QLatin1String(kReadErrorSource)) return QStringLiteral("the coded error without its source");
        ok = false;
    } else if (r != zm::S_OK) {
        // Any other HRESULT is a failure, shown as eight hex digits.
        return QStringLiteral("Read failed with 0x%1").arg(std::uint32_t(r), 8, 16, QLatin1Char('0'));
    }
    // The document is checked after a coded error too: it must be whole either way.
    return checkDocument(doc);
}

QString checkRoundTrip(ZmFile& doc)
{
    // The reserved value is not a property: carry it by reading the saved image once more.
    const std::optional<QByteArray> first = imageOf(doc, factsOf(doc));
    // A document the writer refuses is not a problem; there is simply nothing to compare.
    if (!first) return {};
    ComPtr<ZmFile> again = zm::make<ZmFile>();
    bool ok = false;
    QString problem = readInto(*again, *first, ok);
    if (!problem.isEmpty()) return problem;
    // The writer produced this image, so reading it must succeed.
    if (!ok) return QStringLiteral("a saved document does not read back");
    const std::optional<QByteArray> second = imageOf(*again, factsOf(*again));
    if (!second || *second != *first) return QStringLiteral("a saved document reads back differently");
    return {};
}

}  // namespace

QString checkRead(const QByteArray& bytes)
{
    // Static, so every image is read into a document that has read all earlier ones; its problems
    // get a prefix to tell them from the fresh document's.
    static ComPtr<ZmFile> reused = zm::make<ZmFile>();
    bool ok = false;
    QString problem = readInto(*reused, bytes, ok);
    if (!problem.isEmpty()) return QStringLiteral("reused document: ") + problem;
    ComPtr<ZmFile> fresh = zm::make<ZmFile>();
    problem = readInto(*fresh, bytes, ok);
    if (!problem.isEmpty()) return problem;
    // ok here is the fresh read's, since readInto overwrote it.
    if (ok && roundTripExpected(*fresh)) return checkRoundTrip(*fresh);
    return {};
}

std::vector<QByteArray> seedInputs()
{
    std::vector<QByteArray> seeds;
    // Format 2.0: a rectangle, a parallelogram and a jump, with an unknown item in each list.
    FileBytes v20;
    v20.header20().textItem(1, "design.avi").intItem(2, 3).intItem(3, 20).intItem(4, 2).i16(9).i16(2).i16(0).endList();
    v20.textItem(1, "video.avi").longItem(2, 1000).longItem(4, 7).singleItem(3, 25).singleItem(7, 10).intItem(5, 320).intItem(6, 240).endList();
    v20.intItem(1, 1).textItem(2, "R").textItem(3, "http://r").textItem(11, "_top").textItem(4, "rect").intItem(7, 2).intItem(6, 1);
    v20.longItem(9, -1).longItem(10, -1).intItem(8, 1).longItem(12, 0).i16(13).i16(16).i32(1).i32(2).i32(3).i32(4);
    // The rectangle has two key frames, at time 0 and 1000.
    v20.i16(5).i16(2 * 14 + 2).i16(2).i32(0).i16(1).i16(2).i16(3).i16(4).i16(0).i32(1000).i16(5).i16(6).i16(7).i16(8).i16(-1).endList();
    v20.textItem(2, "P").intItem(8, 3).i16(5).i16(16 + 2).i16(1).i32(40).i16(1).i16(1).i16(9).i16(9).i16(3).i16(-1).endList();
    v20.textItem(2, "J").intItem(6, 7).longItem(14, 500).i16(77).i16(1).byte(0).endList();
    seeds.push_back(v20.bytes);
    FileBytes frames;
    frames.header20(-1).intItem(2, 1).intItem(4, 1).endList().singleItem(3, 30).endList();
    frames.textItem(2, "F").i16(5).i16(2 * 14 + 2).i16(2).i32(0).zeros(8).i16(0).i32(29).zeros(8).i16(-1).endList();
    seeds.push_back(frames.bytes);
    // Formats 1.0 and 1.2 with two records of two segments.
    FileBytes records;
    // The same two records, A then B, follow both old-format headers below.
    for (const char* name : {"A", "B"}) {
        records.i16(0).text("http://x").i16(0).text(name).i16(2);
        records.i16(2).i32(0).i16(1).i16(1).i16(5).i16(5).i32(10).i16(2).i16(2).i16(6).i16(6);
        records.i16(1).i32(20).i16(3).i16(3).i16(7).i16(7);
    }
    seeds.push_back(FileBytes().byte(0xFD).i16(0).text("old.mpg").raw(records.bytes).bytes);
    // Same records as the previous seed, behind a different header.
    seeds.push_back(FileBytes().signature(1, 2).i32(5).i32(6).i16(25).zeros(256).i16(0).text("v12.mpg").raw(records.bytes).bytes);
    return seeds;
}

}  // namespace zmtest
