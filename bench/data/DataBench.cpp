// A large content document (1,000 objects of 2,000 key frames each, about 28 MB) saved and read,
// each beside the plain file operation on the same bytes: Save beside a raw write (through a
// temporary file and rename, as Save writes), Read beside a raw read of the whole file. The two
// sides of a pair run alternately in the same loop and each reports its min and median.
//
// The first read of a fresh process is measured on its own: the program starts itself again
// for one raw read or one Read, alternately, and each child reports its time and the peak
// memory the operation added (the high-water mark of the resident set, reset before it).

#include "data/ByteWriter.h"
#include "data/ZmFile.h"
#include "data/ZmObject.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace zmdata;
using zm::ComPtr;

constexpr int kObjects = 1000;
constexpr int kKeyFrames = 2000;
// A key frame in its most compact form: frame, four coordinates, offset, end flag.
constexpr double kCompactBytes = 4 + 4 * 2 + 2 + 1;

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

QByteArray rawRead(const QString& path)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return {};
    return in.readAll();
}

bool rawWrite(const QString& path, const QByteArray& bytes)
{
    QSaveFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
}

bool readDocument(const QString& path)
{
    ComPtr<ZmFile> doc = zm::make<ZmFile>();
    doc->SetFileName(path);
    bool ok = false;
    return zm::succeeded(doc->Read(&ok)) && ok;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double minimum(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }

// Min and median of both sides of a pair, in milliseconds, and their ratios.
void report(benchmark::State& state, const char* side, const std::vector<double>& ours, const char* raw, const std::vector<double>& base)
{
    state.counters[std::string(side) + "_min_ms"] = minimum(ours);
    state.counters[std::string(side) + "_median_ms"] = median(ours);
    state.counters[std::string(raw) + "_min_ms"] = minimum(base);
    state.counters[std::string(raw) + "_median_ms"] = median(base);
    state.counters["ratio_of_mins"] = minimum(base) > 0 ? minimum(ours) / minimum(base) : 0;
    state.counters["ratio_of_medians"] = median(base) > 0 ? median(ours) / median(base) : 0;
}

// Runs the two sides alternately, each first on every other round, and times each.
template <class Ours, class Raw>
void paired(benchmark::State& state, Ours ours, Raw raw, std::vector<double>& oursMs, std::vector<double>& rawMs)
{
    int round = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        qint64 total = 0;
        for (int side = 0; side < 2; ++side) {
            const bool doOurs = (side == 0) == (round % 2 == 0);
            t.start();
            const bool ok = doOurs ? ours() : raw();
            const qint64 ns = t.nsecsElapsed();
            if (!ok) state.SkipWithError("operation failed");
            (doOurs ? oursMs : rawMs).push_back(double(ns) / 1e6);
            total += ns;
        }
        state.SetIterationTime(double(total) / 1e9);
        ++round;
    }
}

void BM_SaveVsRawWrite(benchmark::State& state)
{
    Fixture& f = fixture();
    const QByteArray image = rawRead(f.saved);
    const QString target = f.dir.filePath(QStringLiteral("raw.zmf"));
    std::vector<double> save, write;
    paired(
        state, [&] { return zm::succeeded(f.doc->SaveChecked()); }, [&] { return rawWrite(target, image); }, save, write);
    report(state, "save", save, "raw_write", write);
}

void BM_ReadVsRawRead(benchmark::State& state)
{
    Fixture& f = fixture();
    std::vector<double> read, raw;
    paired(
        state, [&] { return readDocument(f.saved); }, [&] { return rawRead(f.saved).size() == f.bytes; }, read, raw);
    report(state, "read", read, "raw_read", raw);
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

// ---- First read in a fresh process --------------------------------------------------------

constexpr const char* kChildFlag = "--zm-first-read";

qint64 statusKb(const char* field)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::size_t n = std::strlen(field);
    while (std::getline(in, line))
        if (line.compare(0, n, field) == 0) return std::stoll(line.substr(n + 1));
    return -1;
}

// The child: one raw read or one Read of `path`; prints its time (ns) and the peak memory it
// added (bytes).
int firstReadChild(const std::string& kind, const QString& path)
{
    { std::ofstream("/proc/self/clear_refs") << "5"; }  // the peak starts again from here
    const qint64 before = statusKb("VmRSS:");
    QElapsedTimer t;
    t.start();
    const bool ok = kind == "raw" ? !rawRead(path).isEmpty() : readDocument(path);
    const qint64 ns = t.nsecsElapsed();
    const qint64 peak = statusKb("VmHWM:");
    std::printf("%lld %lld\n", static_cast<long long>(ns), static_cast<long long>((peak - before) * 1024));
    return ok ? 0 : 1;
}

bool runChild(const char* kind, const QString& path, double& ms, double& peakBytes)
{
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kChildFlag), QString::fromLatin1(kind), path});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return false;
    long long ns = 0, peak = 0;
    if (std::sscanf(p.readAllStandardOutput().constData(), "%lld %lld", &ns, &peak) != 2) return false;
    ms = double(ns) / 1e6;
    peakBytes = double(peak);
    return true;
}

void BM_FirstReadInAFreshProcess(benchmark::State& state)
{
    Fixture& f = fixture();
    std::vector<double> read, raw, readPeak, rawPeak;
    int round = 0;
    for (auto _ : state) {
        for (int side = 0; side < 2; ++side) {
            const bool doRead = (side == 0) == (round % 2 == 0);
            double ms = 0, peak = 0;
            if (!runChild(doRead ? "read" : "raw", f.saved, ms, peak)) state.SkipWithError("child failed");
            (doRead ? read : raw).push_back(ms);
            (doRead ? readPeak : rawPeak).push_back(peak);
        }
        state.SetIterationTime(median(read) / 1e3);
        ++round;
    }
    report(state, "read", read, "raw_read", raw);
    const double compact = double(kObjects) * kKeyFrames * kCompactBytes;
    state.counters["read_peak_MB_min"] = minimum(readPeak) / 1e6;
    state.counters["read_peak_MB_median"] = median(readPeak) / 1e6;
    state.counters["raw_read_peak_MB_median"] = median(rawPeak) / 1e6;
    state.counters["compact_form_MB"] = compact / 1e6;
    state.counters["peak_over_compact_median"] = median(readPeak) / compact;
}

BENCHMARK(BM_SaveVsRawWrite)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK(BM_ReadVsRawRead)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(40);
BENCHMARK(BM_FirstReadInAFreshProcess)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(BM_ReadBackwardsKeyFrames)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);  // Read lets window events run, as in a program
    if (argc == 4 && std::strcmp(argv[1], kChildFlag) == 0) return firstReadChild(argv[2], QString::fromLocal8Bit(argv[3]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
