// The test-media generator's own parts: the frame bar code and the CDXA wrapper.

#include "tools/mediagen/CdxaWrapper.h"
#include "tools/mediagen/ClipGenerator.h"
#include "tools/mediagen/ClipSpec.h"
#include "tools/mediagen/FrameCode.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <vector>

namespace zm::mediagen {
namespace {

// Every frame number from 0 to kMaxFrame is drawn into a 160×120 picture and must read back
// exactly, so no number in the range is lost to the coding. ASSERT stops at the first miss instead
// of flooding the output.
TEST(FrameCode, EveryNumberReadsBack)
{
    for (int n = 0; n <= FrameCode::kMaxFrame; ++n) {
        const QImage picture = FrameCode::picture(160, 120, n);
        ASSERT_EQ(n, FrameCode::read(picture));
    }
    EXPECT_TRUE(FrameCode::hasBackground(FrameCode::picture(160, 120, 7)));
}

// The code must still read after a 4× nearest enlargement and after a smooth shrink to 100×75,
// which blends neighbouring pixels. Pictures with no code, such as plain grey, plain black and a
// null image, must give -1 rather than some number.
TEST(FrameCode, SurvivesScalingAndRefusesOtherPictures)
{
    const QImage picture = FrameCode::picture(160, 120, 1234);
    EXPECT_EQ(1234, FrameCode::read(picture.scaled(640, 480)));
    EXPECT_EQ(1234, FrameCode::read(picture.scaled(100, 75, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    QImage grey(160, 120, QImage::Format_RGB32);
    grey.fill(QColor(128, 128, 128));
    EXPECT_EQ(-1, FrameCode::read(grey));
    QImage black(160, 120, QImage::Format_RGB32);
    black.fill(Qt::black);
    EXPECT_EQ(-1, FrameCode::read(black));  // all bars 0 fails the check
    EXPECT_EQ(-1, FrameCode::read(QImage()));
    EXPECT_FALSE(FrameCode::hasBackground(grey));
}

// Three packets of kPackSize bytes are built, each starting with the bytes 00 00 01 and a type
// byte, the first packet's type byte differing from the rest, followed by a 4-byte tail. The 3
// packets plus the tail need 4 sectors, so the file is the 44-byte header plus 4 × kSectorSize.
TEST(CdxaWrapper, PutsEachPacketIntoASectorAfterTheRiffHeader)
{
    QByteArray stream;
    for (int i = 0; i < 3; ++i) {
        QByteArray packet(CdxaWrapper::kPackSize, char(0x11 + i));
        packet[0] = 0, packet[1] = 0, packet[2] = 1, packet[3] = char(i == 0 ? 0xBA : 0xE0);
        stream.append(packet);
    }
    stream.append(QByteArray("\0\0\1\xB9", 4));
    QString error;
    const QByteArray file = CdxaWrapper::wrap(stream, &error);
    ASSERT_FALSE(file.isEmpty()) << error.toStdString();
    EXPECT_EQ(QByteArray("RIFF"), file.left(4));
    EXPECT_EQ(QByteArray("CDXA"), file.mid(8, 4));
    const int header = 44;
    EXPECT_EQ(header + 4 * CdxaWrapper::kSectorSize, file.size());
    // The little-endian size at offset 4 counts everything after the first 8 bytes.
    EXPECT_EQ(quint32(file.size() - 8), qFromLittleEndian<quint32>(file.constData() + 4));
    for (int s = 0; s < 3; ++s) {
        const char* sector = file.constData() + header + s * CdxaWrapper::kSectorSize;
        // Each sector opens with a fixed 12-byte pattern; its payload of 2048 stream bytes starts
        // at offset 24.
        EXPECT_EQ(QByteArray("\0\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\0", 12), QByteArray(sector, 12));
        EXPECT_EQ(2, sector[15]);                                              // mode 2
        EXPECT_EQ(QByteArray(stream.constData() + s * 2048, 2048), QByteArray(sector + 24, 2048));
        EXPECT_EQ(char(0xBE), sector[24 + 2048 + 3]);                          // padding packet after it
    }
}

TEST(CdxaWrapper, RefusesAStreamThatIsNotMadeOfPackets)
{
    QString error;
    // 5000 bytes that never start with a packet prefix must give an empty result and a non-empty
    // error, not a partly wrapped file.
    EXPECT_TRUE(CdxaWrapper::wrap(QByteArray(5000, 'x'), &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

// Changing only the audio flag or only the frame rate must change the file name, so two clips
// differing in one property never share a name. Every container must also round-trip through its
// name and parseContainer.
TEST(ClipSpec, NamesTellEveryProperty)
{
    ClipSpec a;
    ClipSpec b = a;
    b.audio = true;
    ClipSpec c = a;
    c.rateNum = 30000;
    c.rateDen = 1001;
    EXPECT_NE(a.fileName(), b.fileName());
    EXPECT_NE(a.fileName(), c.fileName());
    EXPECT_TRUE(a.fileName().endsWith(".avi"));
    // The default spec's duration, in whatever unit duration() returns.
    EXPECT_EQ(4'000'000'000, a.duration());
    for (Container k : {Container::AviMjpeg, Container::AviRaw, Container::MovMjpeg, Container::MovH264, Container::Mpeg, Container::Dat,
                        Container::FfMpeg1, Container::FfMpeg2, Container::FfDat, Container::PsMux, Container::PsMuxUnparsed,
                        Container::PsMuxEs, Container::TsH264})
        EXPECT_EQ(k, ClipSpec::parseContainer(ClipSpec::containerName(k)));
}

// Generating into a file that exists writes the clip asked for, never keeps what was there.
TEST(ClipGenerator, GenerateReplacesWhatTheOutputHeld)
{
    // A stale file is written at each output path first, so the check after generate shows the old
    // bytes were replaced, not appended to or left in place.
    QTemporaryDir dir;
    ClipSpec clipSpec;
    clipSpec.frames = 3;
    std::vector<Container> kinds{Container::AviMjpeg, Container::MovMjpeg};
    // Made through an elementary stream file, which goes again.
    if (ClipGenerator::available(Container::PsMuxEs)) kinds.push_back(Container::PsMuxEs);
    for (Container k : kinds) {
        clipSpec.container = k;
        const QString path = dir.filePath(QStringLiteral("out.") + ClipSpec::containerName(k));
        QFile stale(path);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write("an older file");
        stale.close();
        QString error;
        ASSERT_TRUE(ClipGenerator::generate(clipSpec, path, &error)) << error.toStdString();
        QFile made(path);
        ASSERT_TRUE(made.open(QIODevice::ReadOnly));
        EXPECT_FALSE(made.readAll().contains("an older file")) << path.toStdString();
        EXPECT_GT(made.size(), 1000);
    }
    // One file per kind, Hidden included, means no temporary or intermediate file is left beside
    // the outputs.
    EXPECT_EQ(int(kinds.size()), QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size());  // no partial file left
}

}  // namespace
}  // namespace zm::mediagen
