// The encoding job over a fake engine: block times, carry-over, stretches, the tail, a second
// job, refusals and engine failures; and the process-wide settings.

#include "export/audio/EncodingJob.h"
#include "tests/export/audio/FakeEngine.h"

#include <gtest/gtest.h>

#include <functional>

using namespace zm;
using namespace zm::netsound;
using zmtest::FakeEngine;

namespace {

// 16-bit stereo at 44100 samples per second: 176400 bytes a second.
constexpr PcmFormat kCd{1, 2, 44100, 176400, 4, 16};

// Nanoseconds taken by that many bytes of kCd, computed in 64-bit unsigned arithmetic and
// truncated; nsOf(3000) is 3000e9 / 176400 = 17006802, the time at which the 3001st byte follows
// on.
std::int64_t nsOf(std::uint64_t bytes) { return static_cast<std::int64_t>(bytes * 1'000'000'000ull / 176400); }
// Milliseconds to the nanoseconds that encode takes as its start time.
std::int64_t ms(std::int64_t v) { return v * 1'000'000; }

// Bytes counting up from `first`, so blocks show where their bytes came from.
std::vector<std::uint8_t> pcm(std::size_t n, std::size_t first = 0)
{
    std::vector<std::uint8_t> v(n);
    // The uint8 cast wraps values past 255, so pcm(590, 4410) equals bytes 4410 to 4999 of
    // pcm(5000), which lets a tail block be compared with a slice of what was sent.
    for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<std::uint8_t>((first + i) * 7);
    return v;
}

// A file name is what lets open go on to the engine: an empty NetsoundValues makes open answer
// kNoOutputFile.
NetsoundValues toFile(std::int32_t codec = 0)
{
    NetsoundValues v;
    v.file = "/tmp/out.rm";
    v.title = "My title";
    v.audioCodec = codec;
    return v;
}

// The engine is declared first, so it is installed before the job exists and destroyed after it.
struct JobFixture : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(job.setFormat(kCd));
        ASSERT_EQ(job.open(toFile()), S_OK);
    }
    // An ASSERT here ends only this helper, not the test, so later expectations still run.
    void send(std::optional<std::int64_t> startNs, const std::vector<std::uint8_t>& data)
    {
        ASSERT_EQ(job.encode(startNs, data.data(), data.size()), S_OK);
    }

    FakeEngine engine;
    EncodingJob job;
};

using Calls = std::vector<std::string>;

}  // namespace

TEST(EncodingJobTimes, BlockTimesComeFromTheBytesHandedOnIn64Bits)
{
    struct Case {
        std::uint32_t blockSize;
        std::size_t bytes;
        std::int64_t startMs;
        std::vector<std::uint32_t> times;
    };
    // Each time is the start plus the truncated milliseconds of all bytes before the block: for
    // 4096-byte blocks the third is 8192000 / 176400 = 46.4 -> 46, and the last case's second
    // block is 1000000000 / 176400 = 5668.9 -> 5668.
    const Case cases[] = {
        {4410, 4 * 4410, 0, {0, 25, 50, 75}},
        {4410, 3 * 4410, 2000, {2000, 2025, 2050}},
        // 23.2 ms blocks: each block's time is counted from the bytes before it.
        {4096, 5 * 4096, 0, {0, 23, 46, 69, 92}},
        // Blocks whose size times 8000 overflows 32 bits.
        {1'000'000, 2'000'000, 0, {0, 5668}},
    };
    for (const Case& c : cases) {
        FakeEngine engine;
        // Setting both the size OpenStream gives and the size each Encode answers keeps every
        // block at c.blockSize.
        engine.blockSize = engine.nextBlockSize = c.blockSize;
        EncodingJob job;
        job.setFormat(kCd);
        ASSERT_EQ(job.open(toFile()), S_OK);
        const auto data = pcm(c.bytes);
        ASSERT_EQ(job.encode(ms(c.startMs), data.data(), data.size()), S_OK);
        EXPECT_EQ(engine.times(), c.times) << c.blockSize;
        EXPECT_EQ(job.close(), S_OK);
    }
}

TEST(EncodingJobTimes, ManyBlocksDoNotDrift)
{
    FakeEngine engine;
    engine.blockSize = engine.nextBlockSize = 4096;
    EncodingJob job;
    job.setFormat(kCd);
    ASSERT_EQ(job.open(toFile()), S_OK);
    // 4096 * 1000 bytes divide into exactly 1000 blocks, so none stays pending and no close is
    // needed before counting.
    const auto data = pcm(4096 * 1000);
    ASSERT_EQ(job.encode(0, data.data(), data.size()), S_OK);
    ASSERT_EQ(engine.times().size(), 1000u);
    EXPECT_EQ(engine.times()[999], 999u * 4096 * 1000 / 176400);  // 23195 ms; 32-bit steps gave 22977
    job.close();
}

TEST_F(JobFixture, AShortSampleWaitsAndIsCompletedByTheNext)
{
    // 3000 bytes are less than one 4410-byte block, so nothing reaches the engine until the second
    // sample follows on and brings the total to 6000: one block of the first 4410 bytes at 0 and
    // 1590 pending.
    const auto all = pcm(6000);
    send(0, {all.begin(), all.begin() + 3000});
    EXPECT_TRUE(engine.blocks().empty());
    EXPECT_EQ(job.pending(), 3000u);
    send(nsOf(3000), {all.begin() + 3000, all.end()});
    ASSERT_EQ(engine.blocks().size(), 1u);
    EXPECT_EQ(engine.blocks()[0].time, 0u);
    EXPECT_EQ(engine.blocks()[0].bytes, std::vector<std::uint8_t>(all.begin(), all.begin() + 4410));
    EXPECT_EQ(job.pending(), 1590u);
    // runningTime counts pending bytes too: 6000 * 1000 / 176400 = 34.01 -> 34.
    EXPECT_EQ(job.runningTime(), 34u);  // 6000 bytes
}

TEST_F(JobFixture, SamplesThatFollowEachOtherAreAllEncoded)
{
    // 1024-frame samples timed by the source (23.2 ms each) never land "before the running time".
    for (std::uint64_t k = 0; k < 100; ++k) send(static_cast<std::int64_t>(k * 1024 * 1'000'000'000ull / 44100), pcm(4096, k * 4096));
    // Each 4096-byte sample is 1024 four-byte frames, so start times computed from frames agree
    // with the byte count; close hands on the tail, and all 100 * 4096 bytes arrive.
    EXPECT_EQ(job.close(), S_OK);
    EXPECT_EQ(engine.bytes(), 409600u);
    const auto times = engine.times();
    // The last block is the tail left for close, so the loop checks every block but that one at
    // 4410 bytes = 25 ms apart.
    for (std::size_t i = 0; i + 1 < times.size(); ++i) EXPECT_EQ(times[i], i * 25) << i;
}

TEST_F(JobFixture, ASampleBeforeTheRunningTimeIsNotEncodedAndALaterOneStartsThere)
{
    // After these 8820 bytes the running time is 50 ms; the samples at 0 and 5 ms lie before it
    // and are dropped whole, the 1000 bytes at 50 ms wait, and the sample at 1000 ms first sends
    // them as a short block at 50, then its own at 1000, ending at 1025.
    send(0, pcm(2 * 4410));
    send(0, pcm(4410));        // again from the start: passed over
    send(ms(5), pcm(4410));    // well before 50 ms: passed over
    send(ms(50), pcm(1000));   // follows on: waits
    send(ms(1000), pcm(4410)); // after a gap: the waiting bytes go on at their own time first
    EXPECT_EQ(engine.times(), (std::vector<std::uint32_t>{0, 25, 50, 1000}));
    std::vector<std::size_t> sizes;
    for (const auto& b : engine.blocks()) sizes.push_back(b.bytes.size());
    EXPECT_EQ(sizes, (std::vector<std::size_t>{4410, 4410, 1000, 4410}));
    EXPECT_EQ(job.runningTime(), 1025u);
}

TEST_F(JobFixture, SmallJitterContinuesTheTimeline)
{
    // A start one millisecond off the running time is taken as following on, so block times stay
    // those of the bytes.
    send(0, pcm(4410));
    send(ms(25) - ms(1), pcm(4410));  // a millisecond early (a container's rounding)
    send(ms(50) + ms(1), pcm(4410));  // and late
    EXPECT_EQ(engine.times(), (std::vector<std::uint32_t>{0, 25, 50}));
}

TEST_F(JobFixture, CloseEncodesTheTailAndClosesInOrder)
{
    // 5000 bytes give one 4410 block at 0 and leave 590 pending, which close sends at 4410 / 176.4
    // = 25 ms before closing stream, file and package.
    send(std::nullopt, pcm(5000));  // no start time: from 0
    EXPECT_EQ(job.close(), S_OK);
    ASSERT_EQ(engine.blocks().size(), 2u);
    EXPECT_EQ(engine.blocks()[1].time, 25u);
    EXPECT_EQ(engine.blocks()[1].bytes, pcm(590, 4410));
    EXPECT_EQ(engine.calls(), (Calls{"PackageInit", "Open", "OpenStream", "CloseStream", "Close", "PackageRelease"}));
    EXPECT_FALSE(job.isOpen());
    EXPECT_EQ(job.state(), EncodingJob::kClosed);
    EXPECT_EQ(job.close(), S_OK);  // nothing open: nothing more
    EXPECT_EQ(engine.calls().size(), 6u);
    EXPECT_EQ(job.encode(0, pcm(10).data(), 10), S_OK);  // passed over
    EXPECT_EQ(engine.blocks().size(), 2u);
}

TEST(EncodingJobTest, TheStreamGetsTheCodecOfTheIndexAndTheFormat)
{
    FakeEngine engine;
    EncodingJob job;
    job.setFormat(kCd);
    // The fake's table holds entry i as {0x1000 + i, 100 + i}, so index 7 shows that codec and
    // flavour come from the engine's table at the chosen index.
    ASSERT_EQ(job.open(toFile(7)), S_OK);
    const auto stream = engine.stream();
    EXPECT_EQ(stream.codec, 0x1007u);
    EXPECT_EQ(stream.flavour, 107u);
    EXPECT_EQ(stream.samplesPerSecond, 44100u);
    EXPECT_EQ(stream.bitsPerSample, 16u);
    EXPECT_EQ(stream.channels, 2u);
    EXPECT_EQ(engine.file(), "/tmp/out.rm");
    EXPECT_EQ(engine.title(), "My title");
    // A second open while open calls the engine no more, so the calls stay at the three of the
    // first open.
    EXPECT_EQ(job.open(toFile(7)), S_OK);  // already open
    EXPECT_EQ(engine.calls().size(), 3u);
    EXPECT_FALSE(job.setFormat({1, 1, 22050, 44100, 2, 16}));  // not while open
    job.close();
}

TEST(EncodingJobTest, ASecondJobStartsAtZeroWithNothingPending)
{
    FakeEngine engine;
    EncodingJob job;
    job.setFormat(kCd);
    ASSERT_EQ(job.open(toFile()), S_OK);
    // The first job leaves blocks at 3000 and 3025 ms: 4410 bytes, then the 1590-byte tail sent by
    // close.
    job.encode(ms(3000), pcm(6000).data(), 6000);
    job.close();
    // Reopening resets the running time and pending bytes, so the new job's first block is at 0
    // though the same engine holds the earlier ones.
    ASSERT_EQ(job.open(toFile()), S_OK);
    EXPECT_EQ(job.pending(), 0u);
    EXPECT_EQ(job.runningTime(), 0u);
    job.encode(0, pcm(4410).data(), 4410);
    EXPECT_EQ(engine.times(), (std::vector<std::uint32_t>{3000, 3025, 0}));
    job.close();
}

TEST(EncodingJobTest, WithoutAnOutputFileNothingIsEncodedAndRunSucceeds)
{
    FakeEngine engine;
    EncodingJob job;
    job.setFormat(kCd);
    // Without a file, open refuses; encode and close then succeed doing nothing, and the engine
    // sees no call.
    EXPECT_EQ(job.open(NetsoundValues{}), EncodingJob::kNoOutputFile);
    EXPECT_EQ(job.encode(0, pcm(9000).data(), 9000), S_OK);
    EXPECT_EQ(job.close(), S_OK);
    EXPECT_TRUE(engine.calls().empty());
    EXPECT_TRUE(engine.blocks().empty());
}

TEST(EncodingJobTest, RefusalsAndEngineFailuresFailRunAndGiveBackWhatWasTaken)
{
    struct Case {
        const char* name;
        std::function<void(FakeEngine&, NetsoundValues&)> setup;
        HRESULT result;  // 0: any failure
        Calls calls;
    };
    const Calls all{"PackageInit", "Open", "OpenStream"};
    const Case cases[] = {
        {"codec past the list", [](FakeEngine&, NetsoundValues& v) { v.audioCodec = 13; }, E_INVALIDARG, {}},
        {"negative codec", [](FakeEngine&, NetsoundValues& v) { v.audioCodec = -1; }, E_INVALIDARG, {}},
        {"codec past the engine's table",
         [](FakeEngine& e, NetsoundValues& v) {
             // Index 7 is within the job's list but past the five entries this engine reports, so
             // the refusal comes after PackageInit and the package is released.
             e.codecCount = 5;
             v.audioCodec = 7;
         },
         E_INVALIDARG,
         {"PackageInit", "PackageRelease"}},
        {"package fails", [](FakeEngine& e, NetsoundValues&) { e.packageInit = 7; }, 0, {"PackageInit"}},
        {"open fails", [](FakeEngine& e, NetsoundValues&) { e.open = 3; }, 0, {"PackageInit", "Open", "PackageRelease"}},
        {"stream fails", [](FakeEngine& e, NetsoundValues&) { e.openStream = 1; }, 0, {"PackageInit", "Open", "OpenStream", "Close", "PackageRelease"}},
        {"stream fails negatively", [](FakeEngine& e, NetsoundValues&) { e.openStream = -5; }, -5,
         {"PackageInit", "Open", "OpenStream", "Close", "PackageRelease"}},
        {"block size 0", [](FakeEngine& e, NetsoundValues&) { e.blockSize = 0; }, 0,
         {"PackageInit", "Open", "OpenStream", "CloseStream", "Close", "PackageRelease"}},
    };
    // The expected lists show what a refused open gives back: a failed PackageInit is followed by
    // nothing, a failed Open by PackageRelease, a failed OpenStream by Close and PackageRelease, a
    // zero block size by all three closing calls.
    for (const Case& c : cases) {
        FakeEngine engine;
        NetsoundValues values = toFile();
        c.setup(engine, values);
        EncodingJob job;
        job.setFormat(kCd);
        const HRESULT result = job.open(values);
        EXPECT_TRUE(failed(result)) << c.name;
        // Only a nonzero expected result is compared exactly; the -5 case shows an engine's
        // negative answer passed through unchanged.
        if (c.result) {
            EXPECT_EQ(result, c.result) << c.name;
        }
        EXPECT_EQ(engine.calls(), c.calls) << c.name;
        EXPECT_FALSE(job.isOpen()) << c.name;
        EXPECT_EQ(job.close(), S_OK) << c.name;
        EXPECT_EQ(engine.calls(), c.calls) << c.name;  // nothing left to give back
        // The next run tries again.
        FakeEngine healthy;
        // The fake declared just above is now the current engine, so this shows the same job opens
        // again after the failure.
        EXPECT_EQ(job.open(toFile()), S_OK) << c.name;
        job.close();
    }
    // failureOf turns an engine code into an HRESULT: 3 gives 0x80040003, while 0x10000 gives
    // 0x80040000.
    EXPECT_EQ(EncodingJob::failureOf(3), hr(0x80040003));
    EXPECT_EQ(EncodingJob::failureOf(0x10000), hr(0x80040000));
}

TEST_F(JobFixture, AFailedBlockFailsTheJob)
{
    // With every Encode answering 4, the first block fails as failureOf(4); the second call
    // returns the same failure without handing on a block, and close still returns it after
    // closing everything in order.
    engine.encode = 4;
    EXPECT_EQ(job.encode(0, pcm(4410).data(), 4410), hr(0x80040004));
    EXPECT_EQ(job.encode(ms(25), pcm(4410).data(), 4410), hr(0x80040004));
    EXPECT_EQ(engine.blocks().size(), 1u);
    EXPECT_EQ(job.close(), hr(0x80040004));
    EXPECT_EQ(engine.calls(), (Calls{"PackageInit", "Open", "OpenStream", "CloseStream", "Close", "PackageRelease"}));
}

TEST_F(JobFixture, AFailedCloseIsAFailure)
{
    engine.closeStream = 2;
    send(0, pcm(100));
    EXPECT_TRUE(failed(job.close()));
    EXPECT_FALSE(job.isOpen());
}

TEST_F(JobFixture, TheEngineSetsTheNextBlockSizeButNeverZero)
{
    // Each block's size is what the previous Encode answered: the 0 answers are ignored, the block
    // at 50 ms is still 4410, and its answer makes the next two 8820 bytes each, at 75 and 75 +
    // 8820 / 176.4 = 125 ms.
    engine.nextBlockSize = 0;
    send(0, pcm(2 * 4410));
    engine.nextBlockSize = 8820;
    send(ms(50), pcm(4410));  // ends the block of the old size...
    send(ms(75), pcm(2 * 8820));
    std::vector<std::size_t> sizes;
    for (const auto& b : engine.blocks()) sizes.push_back(b.bytes.size());
    EXPECT_EQ(sizes, (std::vector<std::size_t>{4410, 4410, 4410, 8820, 8820}));
    EXPECT_EQ(engine.times(), (std::vector<std::uint32_t>{0, 25, 50, 75, 125}));
}

TEST(NetsoundSettingsTest, DefaultsRoundTripAndNullPointers)
{
    // A new NetsoundSettings holds these defaults; any null pointer in get or put gives E_POINTER.
    NetsoundSettings settings;
    char file[264], title[128], author[128], copyright[128];
    std::int32_t perfect = -1, selective = -1, codec = -1;
    ASSERT_EQ(settings.get(file, title, author, copyright, &perfect, &selective, &codec), S_OK);
    EXPECT_STREQ(file, " ");
    EXPECT_STREQ(title, "Title");
    EXPECT_STREQ(author, "Author");
    EXPECT_STREQ(copyright, "Copyright");
    EXPECT_EQ(perfect, 1);
    EXPECT_EQ(selective, 0);
    EXPECT_EQ(codec, 0);

    const std::int32_t p = 0, s = 1, c = 12;
    ASSERT_EQ(settings.put("/tmp/a.rm", "T", "A", "C", &p, &s, &c), S_OK);
    ASSERT_EQ(settings.get(file, title, author, copyright, &perfect, &selective, &codec), S_OK);
    EXPECT_STREQ(file, "/tmp/a.rm");
    EXPECT_STREQ(title, "T");
    EXPECT_STREQ(author, "A");
    EXPECT_STREQ(copyright, "C");
    EXPECT_EQ(perfect, 0);
    EXPECT_EQ(selective, 1);
    EXPECT_EQ(codec, 12);

    EXPECT_EQ(settings.get(file, nullptr, author, copyright, &perfect, &selective, &codec), E_POINTER);
    EXPECT_EQ(settings.get(file, title, author, copyright, &perfect, &selective, nullptr), E_POINTER);
    EXPECT_EQ(settings.put("x", "T", "A", "C", &p, nullptr, &c), E_POINTER);
    EXPECT_EQ(settings.values().file, "/tmp/a.rm");  // a refused put stores nothing
}

TEST(NetsoundSettingsTest, TextsAreCutToTheirSizesBetweenCharacters)
{
    NetsoundSettings settings;
    const std::int32_t n = 0;
    const std::string longFile(300, 'f'), longTitle(200, 't');
    const std::string accented = std::string(126, 'a') + "\xC3\xA9";  // 128 bytes, the last character 2 bytes long
    ASSERT_EQ(settings.put(longFile.c_str(), longTitle.c_str(), accented.c_str(), "", &n, &n, &n), S_OK);
    const NetsoundValues v = settings.values();
    // file and title keep one byte less than the 264- and 128-byte buffers above; author is 128
    // bytes, but keeping 127 would split the two-byte character, so it is cut to 126.
    EXPECT_EQ(v.file, std::string(263, 'f'));
    EXPECT_EQ(v.title, std::string(127, 't'));
    EXPECT_EQ(v.author, std::string(126, 'a'));
    EXPECT_EQ(v.copyright, "");
}
