// Which frames the video sink's thread scales for the window, by their sizes, and which reach a
// window thread that is behind.

#include "platform/media/FrameHandover.h"

#include "platform/media/MediaPipeline.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace zm;

TEST(FrameHandover, ScalesAFrameOnlyToAnotherSizeShown)
{
    const struct {
        QSize frame, shown, scaled;  // scaled: invalid when the frame is shown as it is
    } cases[] = {
        {{1920, 1080}, {1280, 720}, {1280, 720}},
        {{160, 120}, {300, 200}, {300, 200}},
        {{160, 120}, {160, 120}, {}},
        {{160, 120}, {}, {}},             // no size told yet
        {{160, 120}, {0, 120}, {}},       // a window without pixels
        {{}, {300, 200}, {}},             // no frame
    };
    for (const auto& c : cases)
        EXPECT_EQ(FrameHandover::scaledSize(c.frame, c.shown), c.scaled) << c.frame.width() << "x" << c.frame.height() << " at " << c.shown.width();
}

// A window thread that is behind gets only the newest frame, and the frames it skipped hold no
// buffer meanwhile: each holds one of the converter's pool, which never gives a buffer back.
TEST(FrameHandover, AWindowThreadThatIsBehindGetsTheNewestFrameAndHoldsNoOther)
{
    for (const int taken : {1, 2, 5}) {
        MediaPipeline owner;
        FrameHandover frames(owner);
        std::vector<std::int64_t> delivered;
        QObject::connect(&owner, &MediaPipeline::framePresented,
                         [&](const QImage&, qint64 time, const QImage&) { delivered.push_back(time); });
        std::atomic<int> held{0};
        std::thread sink([&] {  // the video sink's thread, while the window thread is busy
            for (int i = 0; i < taken; ++i) {
                ++held;
                static uchar pixels[4];
                const QImage image(pixels, 1, 1, 4, QImage::Format_RGB32, [](void* h) { --*static_cast<std::atomic<int>*>(h); }, &held);
                frames.take(image, QImage(), i);
            }
        });
        sink.join();
        EXPECT_EQ(held, 1) << taken;  // the newest, on its way
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(delivered, std::vector<std::int64_t>{taken - 1}) << taken;
        EXPECT_EQ(frames.presented(), 1u) << taken;
    }
}
