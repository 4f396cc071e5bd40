// Saving and reading a large content document (1,000 objects of 2,000 key frames each), beside
// the time a plain copy of the same bytes takes.

#include "data/ByteWriter.h"
#include "data/ZmFile.h"
#include "data/ZmObject.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace zmdata;
using zm::ComPtr;

constexpr int kObjects = 1000;
constexpr int kKeyFrames = 2000;

struct Fixture {
    QTemporaryDir dir;
    QString saved = dir.filePath(QStringLiteral("big.zmf"));
    ComPtr<ZmFile> doc = zm::make<ZmFile>();
    qint64 bytes = 0;

    Fixture()
    {
        doc->SetVideoFrameRate(29.97f);
        doc->SetVideoURL(QStringLiteral("video.avi"));
        for (int i = 0; i < kObjects; ++i) {
            ComPtr<_cObject> o;
            doc->AddObject(QStringLiteral("Object %1").arg(i), QStringLiteral("http://example.org/%1").arg(i), zm::Variant("about it"), o);
            for (int f = 1; f <= kKeyFrames; ++f) {
                ComPtr<_cKeyFrame> k;
                o->AddKeyFrame(f, std::int16_t(f % 300), std::int16_t(i % 200), std::int16_t(f % 300 + 40), std::int16_t(i % 200 + 30),
                               f % 100 == 0, k);
            }
        }
        doc->SetFileName(saved);
        doc->SaveChecked();
        bytes = QFile(saved).size();
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_Save(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state)
        if (zm::failed(f.doc->SaveChecked())) state.SkipWithError("save failed");
    state.SetBytesProcessed(state.iterations() * f.bytes);
}

void BM_Read(benchmark::State& state)
{
    Fixture& f = fixture();
    ComPtr<ZmFile> doc = zm::make<ZmFile>();
    doc->SetFileName(f.saved);
    for (auto _ : state) {
        bool ok = false;
        if (zm::failed(doc->Read(&ok)) || !ok) state.SkipWithError("read failed");
    }
    state.SetBytesProcessed(state.iterations() * f.bytes);
}

// One object of 32,760 key frames that the file lists from the last frame down.
void BM_ReadBackwardsKeyFrames(benchmark::State& state)
{
    constexpr int kItems = 14;
    constexpr int kPerItem = 2340;
    ByteWriter w;
    w.writeBytes("Zelmarin Content File.\x1a\x02");
    w.writeByte(0);
    for (std::int16_t v : {2, -1, 2, 2, 1, -1, 3, 4}) w.writeInt16(v);  // revision; A: 1 object; B: rate ...
    w.writeSingle(25);
    w.writeInt16(-1);
    for (int item = 0, n = 0; item < kItems; ++item) {
        w.writeInt16(5);
        w.writeInt16(kPerItem * 14 + 2);
        w.writeInt16(kPerItem);
        for (int e = 0; e < kPerItem; ++e, ++n) {
            w.writeInt32((kItems * kPerItem - n) * 40);
            for (int i = 0; i < 5; ++i) w.writeInt16(0);
        }
    }
    w.writeInt16(-1);
    const QByteArray image = w.take();
    for (auto _ : state) {
        ComPtr<ZmFile> doc = zm::make<ZmFile>();
        bool ok = false;
        if (zm::failed(doc->readImage(image, &ok)) || !ok || doc->GetObjectByIndex(1)->KeyframeNum() != kItems * kPerItem)
            state.SkipWithError("read failed");
    }
}

// The same bytes read and written through a temporary file and rename, as Save writes them.
void BM_RawCopy(benchmark::State& state)
{
    Fixture& f = fixture();
    const QString target = f.dir.filePath(QStringLiteral("copy.zmf"));
    for (auto _ : state) {
        QFile in(f.saved);
        in.open(QIODevice::ReadOnly);
        const QByteArray all = in.readAll();
        QSaveFile out(target);
        if (!out.open(QIODevice::WriteOnly) || out.write(all) != all.size() || !out.commit()) state.SkipWithError("copy failed");
    }
    state.SetBytesProcessed(state.iterations() * f.bytes);
}

BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Read)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ReadBackwardsKeyFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawCopy)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);  // Read lets window events run, as in a program
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
