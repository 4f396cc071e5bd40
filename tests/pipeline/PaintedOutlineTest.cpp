// The effect painted on a frame lies on the object in that frame: the demo clip (objects moving
// several pixels a frame, written by the demo tool, decoded from MJPEG) with hotspots from the
// same motion, each frame positioned to as the viewer does, shown at the video's own size and
// scaled. Pixels are compared: the painted rows against the object's rows.

#include "tests/pipeline/EffectsGraph.h"
#include "tests/pipeline/FakeContent.h"

#include "platform/demo/DemoScene.h"
#include "platform/ui/Canvas.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zm;
using namespace zmtest;
using demo::DemoScene;

namespace {

constexpr int kNegative = 5;

struct Rows {
    int first = -1, last = -1;
};

std::ostream& operator<<(std::ostream& out, const Rows& r) { return out << "rows " << r.first << ".." << r.last; }

// Rows within columns [left, right] holding a pixel that `is` accepts.
template <class Is>
Rows rowsWhere(const QImage& image, int left, int right, Is is)
{
    Rows r;
    for (int y = 0; y < image.height(); ++y)
        for (int x = std::max(0, left); x <= std::min(image.width() - 1, right); ++x)
            if (is(x, y)) {
                if (r.first < 0) r.first = y;
                r.last = y;
                break;
            }
    return r;
}

bool red(QRgb c) { return qRed(c) > 150 && qGreen(c) < 110 && qBlue(c) < 110; }
bool negatedRed(QRgb c) { return qRed(c) < 105 && qGreen(c) > 145 && qBlue(c) > 145; }

// The ball's hotspot, key frames as the demo tool writes them; times in milliseconds (format 2.0)
// or in frames (formats 1.0 and 1.2).
FakeDoc demoContent(std::int32_t timeFormat)
{
    FakeDoc doc;
    doc.timeFormat = timeFormat;
    doc.width = DemoScene::kWidth, doc.height = DemoScene::kHeight;
    doc.frameRate = DemoScene::kRate;
    doc.duration = float(DemoScene::kFrames) / DemoScene::kRate;
    FakeObject ball;
    ball.effect = kNegative;
    ball.shape = 2;
    for (int f = 1; f <= DemoScene::kFrames; f = f == DemoScene::kFrames ? f + 1 : std::min(f + DemoScene::kKeyStep, DemoScene::kFrames)) {
        const QRect b = DemoScene::box(0, f);
        ball.keys.push_back({f, (f - 1) * 1000 / DemoScene::kRate, f == DemoScene::kFrames, std::int16_t(b.left()), std::int16_t(b.top()),
                             std::int16_t(b.right()), std::int16_t(b.bottom()), 0});
    }
    doc.objects = {ball};
    return doc;
}

QImage unpaintedFrame(IZmFilter* filter, int width, int height)
{
    std::int32_t size = 0;
    filter->GetBufferSize(&size);
    const int stride = (3 * width + 3) & ~3;
    if (size < stride * height) return {};
    std::vector<std::uint8_t> bytes(std::size_t(size), 0);
    filter->CopyFrameBuffer(bytes.data());
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = bytes.data() + y * stride + 3 * x;
            image.setPixel(x, y, qRgb(p[2], p[1], p[0]));
        }
    return image;
}

class PaintedOutlineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        QProcess demo;
        demo.start(QStringLiteral(ZM_DEMO_PROGRAM), {dir_.filePath(QStringLiteral("demo.zmf"))});
        ASSERT_TRUE(demo.waitForFinished(60000) && demo.exitCode() == 0) << demo.readAllStandardError().toStdString();
        clip_ = dir_.filePath(QStringLiteral("demo.avi"));
    }
    QTemporaryDir dir_;
    QString clip_;
};

// Positions to `frame` as the viewer does and compares, in the video's own pixels, the rows the
// effect changed with the ball's rows in the decoded frame (within the ball's middle columns),
// and, as shown on the canvas, the negated ball's rows with the ball's rows scaled.
void expectOutlineOnBall(EffectsGraph& g, Canvas& canvas, int frame)
{
    const QImage presented = g.showAt((frame - 1) / double(DemoScene::kRate));
    ASSERT_FALSE(presented.isNull());
    const QImage input = unpaintedFrame(g.filter.get(), DemoScene::kWidth, DemoScene::kHeight);
    ASSERT_FALSE(input.isNull());
    const QRect ball = DemoScene::box(0, frame);
    const int left = ball.center().x() - 8, right = ball.center().x() + 8;
    const Rows object = rowsWhere(input, left, right, [&](int x, int y) { return red(input.pixel(x, y)); });
    const Rows paintedRows = rowsWhere(input, left, right, [&](int x, int y) { return presented.pixel(x, y) != input.pixel(x, y); });
    EXPECT_LE(std::abs(paintedRows.first - object.first), 1) << "painted " << paintedRows << ", object " << object;
    EXPECT_LE(std::abs(paintedRows.last - object.last), 1) << "painted " << paintedRows << ", object " << object;
    const QImage shown = canvas.shownFrame();
    ASSERT_EQ(shown.size(), canvas.size());
    const double sx = double(shown.width()) / DemoScene::kWidth, sy = double(shown.height()) / DemoScene::kHeight;
    const Rows negated = rowsWhere(shown, int(left * sx), int(right * sx), [&](int x, int y) { return negatedRed(shown.pixel(x, y)); });
    const double margin = 1 + sy;
    EXPECT_LE(std::abs(negated.first - object.first * sy), margin) << "shown " << negated << ", object " << object;
    EXPECT_LE(std::abs(negated.last - (object.last + 1) * sy + 1), margin) << "shown " << negated << ", object " << object;
}

}  // namespace

TEST_F(PaintedOutlineTest, ThePaintedOutlineIsTheObjectsInTheFrameShown)
{
    // Frames where the ball climbs or falls 2 to 5 pixels a frame, key frames and between them.
    const int frames[] = {1, 2, 3, 4, 6, 7, 9, 24, 40, 52, 53};
    // The video at its own size, smaller and larger.
    const QSize sizes[] = {{DemoScene::kWidth, DemoScene::kHeight}, {200, 150}, {480, 360}};
    for (const std::int32_t timeFormat : {2, 1}) {
        EffectsGraph g;
        ASSERT_TRUE(g.render(clip_));
        ASSERT_EQ(g.filter->SetDataDispatch(makeFakeContent(demoContent(timeFormat)).get()), Init_Succeeded);
        auto* canvas = qobject_cast<Canvas*>(g.media->videoWidget());
        ASSERT_TRUE(canvas);
        for (const QSize& size : sizes) {
            canvas->resize(size);
            for (const int frame : frames) {
                SCOPED_TRACE(QStringLiteral("frame %1 shown at %2x%3, time format %4").arg(frame).arg(size.width()).arg(size.height()).arg(timeFormat).toStdString());
                expectOutlineOnBall(g, *canvas, frame);
            }
        }
    }
}
