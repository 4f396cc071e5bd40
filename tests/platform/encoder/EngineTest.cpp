// Our encoder engine through its calls: the codec table and its Opus settings, refusals, and
// real Ogg Opus files decoded back.

#include "platform/encoder/EncoderEngine.h"
#include "platform/encoder/OpusFlavours.h"
#include "tests/platform/encoder/OggOpusProbe.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace zm::encoder;

namespace {

// One engine with one open stream, closed on the way out.
struct OpenStream {
    OpenStream(const std::string& file, std::uint32_t flavour, std::uint32_t rate, std::uint32_t channels, std::uint32_t bits = 16)
    {
        PackageBlock package;
        // The package is set up before Open and released in the destructor, so each OpenStream
        // pairs one init with one PackageRelease.
        EXPECT_EQ(PNEngine_PackageInit(&package), kEngineOk);
        OpenBlock open;
        open.file = file.c_str();
        open.title = "A title";
        open.author = "An author";
        open.copyright = "(c) us";
        result = PNEngine_Open(&engine, &open);
        if (result != kEngineOk) return;
        block.codec = kOpusCodec;
        block.flavour = flavour;
        block.name = "The Audio Stream";
        block.samplesPerSecond = rate;
        block.bitsPerSample = bits;
        block.channels = channels;
        // On success the engine writes the block size it wants into block.blockSize, which tone()
        // uses.
        result = PNEngine_OpenStream(engine, &stream, &block);
    }
    ~OpenStream()
    {
        // engine stays null when Open failed, so only an opened engine is closed.
        if (engine) PNEngine_Close(engine);
        PNEngine_PackageRelease();
    }
    // A 440 Hz tone of `ms` milliseconds at `timeMs`, in blocks of the engine's size.
    bool tone(std::uint32_t timeMs, std::uint32_t ms)
    {
        // A 1000 ms tone at 44100 Hz is 44100 frames, or 176400 bytes in stereo. Each sample is
        // 16-bit little-endian with amplitude 8000, and every channel gets the same value.
        const std::uint32_t frames = block.samplesPerSecond * ms / 1000;
        std::vector<std::uint8_t> pcm(std::size_t(frames) * block.channels * 2);
        for (std::uint32_t i = 0; i < frames; ++i)
            for (std::uint32_t c = 0; c < block.channels; ++c) {
                const auto v = static_cast<std::int16_t>(8000 * std::sin(2 * M_PI * 440 * i / block.samplesPerSecond));
                pcm[(i * block.channels + c) * 2] = static_cast<std::uint8_t>(v & 0xFF);
                pcm[(i * block.channels + c) * 2 + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
            }
        const std::uint32_t frameBytes = block.channels * 2;
        for (std::size_t at = 0; at < pcm.size(); at += block.blockSize) {
            EncodeBlock encode;
            // Each block is stamped with timeMs plus the time of its first frame. With stereo
            // blocks of 3528 bytes at 44100 Hz, the second block starts at 3528 / 4 = 882 frames,
            // which is 20 ms.
            encode.time = timeMs + static_cast<std::uint32_t>(at / frameBytes * 1000 / block.samplesPerSecond);
            encode.data = pcm.data() + at;
            // The last block may be shorter than blockSize.
            encode.count = static_cast<std::uint32_t>(std::min<std::size_t>(block.blockSize, pcm.size() - at));
            // Fails on any engine error, or if the engine asks for a different size for the next
            // block.
            if (PNEngine_Encode(engine, stream, &encode) != kEngineOk || encode.nextBlockSize != block.blockSize) return false;
        }
        return true;
    }
    EngineResult finish()
    {
        // The stream's close result is returned, and a failed file write shows up there, as the
        // /dev/full test expects. stream is cleared afterwards.
        const EngineResult closed = PNEngine_CloseStream(engine, stream, 0);
        stream = nullptr;
        return closed;
    }

    EngineHandle engine = nullptr;
    StreamHandle stream = nullptr;
    StreamBlock block;
    EngineResult result = -1;
};

}  // namespace

// The package lists 13 codec entries, all Opus, with entry i being flavour i. OpusFlavours::at
// gives each flavour's bitrate, voice mode and channel count, and null past the last flavour.
TEST(EncoderEngineTest, PackageListsOneOpusFlavourPerCodecChoice)
{
    PackageBlock package;
    ASSERT_EQ(PNEngine_PackageInit(&package), kEngineOk);
    ASSERT_EQ(package.codecCount, 13u);
    for (std::uint32_t i = 0; i < package.codecCount; ++i) {
        EXPECT_EQ(package.codecs[i].codec, kOpusCodec);
        EXPECT_EQ(package.codecs[i].flavour, i);
    }
    EXPECT_EQ(PNEngine_PackageRelease(), kEngineOk);

    struct Want {
        std::uint32_t flavour;
        std::int32_t bitrate;
        bool voice;
        std::int32_t channels;
    };
    for (const Want& w : {Want{0, 6500, true, 1}, Want{1, 8500, true, 1}, Want{4, 16000, false, 1}, Want{5, 20000, false, 2},
                          Want{7, 40000, false, 2}, Want{8, 80000, false, 1}, Want{10, 8000, false, 1}, Want{12, 15200, true, 1}}) {
        const OpusFlavour* f = OpusFlavours::at(w.flavour);
        ASSERT_TRUE(f) << w.flavour;
        EXPECT_EQ(f->bitrate, w.bitrate) << w.flavour;
        EXPECT_EQ(f->voice, w.voice) << w.flavour;
        EXPECT_EQ(f->channels, w.channels) << w.flavour;
    }
    EXPECT_FALSE(OpusFlavours::at(13));
}

TEST(EncoderEngineTest, RefusesWhatItCannotEncode)
{
    QTemporaryDir dir;
    const std::string file = dir.filePath(QStringLiteral("a.ogg")).toStdString();
    PackageBlock wrongSize;
    // A size field other than the block's own size is refused, and so is a null block.
    wrongSize.size = 12;
    EXPECT_EQ(PNEngine_PackageInit(&wrongSize), kEngineBadArgument);
    EXPECT_EQ(PNEngine_PackageInit(nullptr), kEngineBadArgument);

    // Each result below is the first failure. A file that cannot be created, flavour 13 (one past
    // the table), 12 bits per sample and a rate of 0 are all refused before any encoding.
    EXPECT_EQ(OpenStream(dir.filePath(QStringLiteral("no/such/folder/a.ogg")).toStdString(), 0, 44100, 2).result, kEngineCannotCreate);
    EXPECT_EQ(OpenStream(file, 13, 44100, 2).result, kEngineNoCodec);
    EXPECT_EQ(OpenStream(file, 0, 44100, 2, 12).result, kEngineNoCodec);
    EXPECT_EQ(OpenStream(file, 0, 0, 2).result, kEngineNoCodec);

    OpenStream open(file, 0, 44100, 2);
    ASSERT_EQ(open.result, kEngineOk);
    // The block is 20 ms of 16-bit stereo: 44100 / 50 = 882 frames, times 4 bytes, is 3528.
    EXPECT_EQ(open.block.blockSize, 44100u / 50 * 4);
    std::vector<std::uint8_t> big(open.block.blockSize + 4);
    EncodeBlock tooBig;
    tooBig.data = big.data();
    tooBig.count = static_cast<std::uint32_t>(big.size());
    // Four bytes over the block size is refused. So is a pointer that is not an engine handle, for
    // Encode and Close alike.
    EXPECT_EQ(PNEngine_Encode(open.engine, open.stream, &tooBig), kEngineBadArgument);
    int stranger = 0;
    EXPECT_EQ(PNEngine_Encode(&stranger, open.stream, &tooBig), kEngineBadArgument);
    EXPECT_EQ(PNEngine_Close(&stranger), kEngineBadArgument);
    StreamHandle second = nullptr;
    EXPECT_EQ(PNEngine_OpenStream(open.engine, &second, &open.block), kEngineBadArgument);  // one stream per file
}

TEST(EncoderEngineTest, WritesOggOpusWithTheFlavoursChannelsAndTags)
{
    QTemporaryDir dir;
    struct Case {
        std::uint32_t flavour;
        std::uint32_t channels;  // of the input
        int encoded;             // of the file
    };
    // The file's channel count follows the flavour, not the input. Flavour 0 is mono, so stereo
    // input becomes 1 channel; flavour 5 is stereo, so mono input becomes 2.
    for (const Case& c : {Case{9, 2, 2}, Case{0, 2, 1}, Case{5, 1, 2}}) {
        const std::string file = dir.filePath(QStringLiteral("f%1.ogg").arg(c.flavour)).toStdString();
        {
            OpenStream open(file, c.flavour, 44100, c.channels);
            ASSERT_EQ(open.result, kEngineOk);
            ASSERT_TRUE(open.tone(0, 1000));
            EXPECT_EQ(open.finish(), kEngineOk);
        }
        const auto facts = zmtest::probeOggOpus(file);
        EXPECT_TRUE(facts.decoded) << c.flavour;
        EXPECT_EQ(facts.streamCaps, "audio/x-opus");
        EXPECT_EQ(facts.channels, c.encoded) << c.flavour;
        // One second of tone must decode to 1 s, within 30 ms.
        EXPECT_NEAR(facts.seconds(), 1.0, 0.03) << c.flavour;
        EXPECT_EQ(facts.title, "A title");
        EXPECT_EQ(facts.artist, "An author");
        EXPECT_EQ(facts.copyright, "(c) us");
    }
}

TEST(EncoderEngineTest, AGapBetweenBlocksStaysOnTheTimeline)
{
    QTemporaryDir dir;
    const std::string file = dir.filePath(QStringLiteral("gap.ogg")).toStdString();
    {
        // Two 500 ms tones are stamped at 0 and 1500 ms. The file lasts 2 s, so the 1000 ms
        // between them is kept on the timeline rather than closed up.
        OpenStream open(file, 7, 48000, 2);
        ASSERT_EQ(open.result, kEngineOk);
        ASSERT_TRUE(open.tone(0, 500));
        ASSERT_TRUE(open.tone(1500, 500));
        EXPECT_EQ(open.finish(), kEngineOk);
    }
    EXPECT_NEAR(zmtest::probeOggOpus(file).seconds(), 2.0, 0.03);
}

TEST(EncoderEngineTest, AFileThatCannotBeWrittenFailsTheStream)
{
    // Every write to /dev/full fails as on a full disk.
    OpenStream open("/dev/full", 9, 48000, 2);
    ASSERT_EQ(open.result, kEngineOk);
    // The tone may fail partway, or be accepted while the writes fail unseen. Either way,
    // finishing the stream must report kEngineStreamFailed.
    const bool encoded = open.tone(0, 3000);
    const EngineResult finished = open.finish();
    EXPECT_TRUE(!encoded || finished == kEngineStreamFailed);
    EXPECT_EQ(finished, kEngineStreamFailed);
}
