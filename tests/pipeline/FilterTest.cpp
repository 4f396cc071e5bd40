// The effects filter in real pipelines on a generated clip: what is painted where, at which
// frame, hit tests against the painted frame, the content routes and the property interface.

#include "tests/pipeline/EffectsGraph.h"
#include "tests/pipeline/FakeContent.h"

#include "platform/automation/ClassRegistry.h"
#include "platform/automation/FrameRedraw.h"
#include "platform/system/PathModel.h"
#include "platform/system/ProfileStrings.h"
#include "platform/ui/WindowHandles.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QWidget>
#include <gst/gst.h>
#include <gtest/gtest.h>

using namespace zm;
using namespace zmtest;

namespace {

// The inside point lies within lowerBox's default rectangle (x 20 to 60, y 70 to 100). x 120 is to
// its right, on the plain lower half, and serves as each row's unpainted reference.
constexpr int kInsideX = 40, kInsideY = 85, kOutsideX = 120;

// An object boxed over the clip's plain lower half, shown for the whole clip.
FakeObject lowerBox(int effect, int fromMs = 0, int toMs = 3960, int x1 = 20, int x2 = 60)
{
    // Two keys with the same rectangle, at frame 1 and frame 99, so the box stays still from
    // fromMs to toMs. Key fields run frame, position, end, x1, y1, x2, y2, offset.
    FakeObject o;
    o.effect = effect;
    o.keys = {{1, fromMs, false, std::int16_t(x1), 70, std::int16_t(x2), 100, 0}, {99, toMs, false, std::int16_t(x1), 70, std::int16_t(x2), 100, 0}};
    return o;
}

FakeDoc docWith(std::vector<FakeObject> objects)
{
    FakeDoc d;
    d.objects = std::move(objects);
    return d;
}

// Models each effect number on one pixel. 2 brightens by a quarter, capped at 255 (200 becomes
// 250). 3 darkens by a quarter (100 becomes 75). 4 greys to the mean of green and red. 5 negates.
// 6, 7 and 8 keep only red, green and blue. Any other number, including the outline effect 1,
// leaves the pixel as it is.
QRgb expected(QRgb in, int effect)
{
    int b = qBlue(in), g = qGreen(in), r = qRed(in);
    auto each = [&](auto f) { b = f(b), g = f(g), r = f(r); };
    switch (effect) {
    case 2: each([](int c) { return std::min(255, c + c / 4); }); break;
    case 3: each([](int c) { return c - c / 4; }); break;
    case 4: b = g = r = (g + r) / 2; break;
    case 5: each([](int c) { return 255 - c; }); break;
    case 6: b = g = 0; break;
    case 7: b = r = 0; break;
    case 8: g = r = 0; break;
    default: break;
    }
    return qRgb(r, g, b);
}

::testing::AssertionResult near(QRgb actual, QRgb want, int tolerance = 3)
{
    // Each channel may differ by up to the tolerance, 3 by default, so small deviations in the
    // rendered frame still pass.
    const bool ok = std::abs(qRed(actual) - qRed(want)) <= tolerance && std::abs(qGreen(actual) - qGreen(want)) <= tolerance &&
                    std::abs(qBlue(actual) - qBlue(want)) <= tolerance;
    if (ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << qRed(actual) << "," << qGreen(actual) << "," << qBlue(actual) << ") want (" << qRed(want)
                                         << "," << qGreen(want) << "," << qBlue(want) << ")";
}

// Compares against the effect applied to the same row's pixel at kOutsideX, which relies on that
// row being plain across the box.
bool painted(const QImage& frame, int x, int y, int effect = 5)
{
    return near(frame.pixel(x, y), expected(frame.pixel(kOutsideX, y), effect));
}

using FilterTest = ClipTest;

}  // namespace

TEST_F(FilterTest, EachEffectIsPaintedAtItsPixels)
{
    EffectsGraph g;
    ASSERT_TRUE(g.filter);
    ASSERT_TRUE(g.render(clip_));
    for (int effect = 1; effect <= 8; ++effect) {
        // A new document is loaded for each effect on the same rendered graph, so each load
        // replaces the one before.
        ASSERT_EQ(g.filter->SetDataDispatch(makeFakeContent(docWith({lowerBox(effect)})).get()), Init_Succeeded);
        const QImage frame = g.showAt(1.0);
        ASSERT_FALSE(frame.isNull());
        ASSERT_EQ(frame.size(), QSize(160, 120));
        const QRgb background = frame.pixel(kOutsideX, kInsideY);
        // Effect 1 draws a white one-pixel outline on the box's edges and leaves the inside
        // untouched.
        if (effect == 1) {
            EXPECT_TRUE(near(frame.pixel(40, 70), qRgb(255, 255, 255)));  // top row whole
            EXPECT_TRUE(near(frame.pixel(40, 100), qRgb(255, 255, 255)));
            EXPECT_TRUE(near(frame.pixel(20, 85), qRgb(255, 255, 255)));  // sides one pixel wide
            EXPECT_TRUE(near(frame.pixel(60, 85), qRgb(255, 255, 255)));
            EXPECT_TRUE(near(frame.pixel(kInsideX, kInsideY), background));
        } else {
            EXPECT_TRUE(near(frame.pixel(kInsideX, kInsideY), expected(background, effect))) << effect;
            EXPECT_TRUE(near(frame.pixel(20, 70), expected(background, effect))) << effect;
            EXPECT_TRUE(near(frame.pixel(60, 100), expected(background, effect))) << effect;
        }
        // The pixels just past x 60 and y 100, and just before x 20, stay unchanged, which shows
        // that both rectangle bounds are inclusive.
        EXPECT_TRUE(near(frame.pixel(19, 85), background)) << effect;
        EXPECT_TRUE(near(frame.pixel(61, 85), background)) << effect;
        EXPECT_TRUE(near(frame.pixel(40, 101), background)) << effect;
    }
}

TEST_F(FilterTest, TimeIndexIsTheFramesStreamTime)
{
    // Shown from 1000 ms to 2000 ms only. Were the pipeline position added to the frame's own
    // time, the frame at 1.5 s would count as 3 s and go unpainted.
    EffectsGraph g;
    ASSERT_TRUE(g.render(clip_));
    ASSERT_EQ(g.filter->SetDataDispatch(makeFakeContent(docWith({lowerBox(5, 1000, 2000)})).get()), Init_Succeeded);
    // At 1.5 s the frame's own time, 1500 ms, falls between the keys at 1000 and 2000; both end
    // keys are painted too, as the checks at 1.0 and 2.0 show.
    EXPECT_TRUE(painted(g.showAt(1.5), kInsideX, kInsideY));
    EXPECT_FALSE(painted(g.showAt(0.5), kInsideX, kInsideY));
    EXPECT_FALSE(painted(g.showAt(2.5), kInsideX, kInsideY));
    EXPECT_TRUE(painted(g.showAt(1.0), kInsideX, kInsideY));
    EXPECT_TRUE(painted(g.showAt(2.0), kInsideX, kInsideY));
}

TEST_F(FilterTest, SegmentsAndSingleKeyFrames)
{
    EffectsGraph g;
    ASSERT_TRUE(g.render(clip_));
    FakeObject segmented = lowerBox(5);
    // Per the cases below, a key with end set is painted only on its own frame and opens no span
    // to the next key: 1.0 is painted but 1.04 is not. The keys at 2000 and 3000 span the time
    // between them. At the document's default 25 frames a second, 1.04 and 3.04 are the frames
    // right after a key.
    segmented.keys = {{26, 1000, true, 20, 70, 60, 100, 0}, {51, 2000, false, 20, 70, 60, 100, 0}, {76, 3000, false, 20, 70, 60, 100, 0}};
    FakeObject single = lowerBox(6, 0, 0, 80, 100);
    single.keys = {{51, 2000, true, 80, 70, 100, 100, 0}};
    ASSERT_EQ(g.filter->SetDataDispatch(makeFakeContent(docWith({segmented, single})).get()), Init_Succeeded);
    struct Case {
        double at;
        bool first, second;
    };
    // Each case gives the time in seconds, whether the segmented box shows at kInsideX, and
    // whether the single key frame's effect 6 shows at x 90.
    for (const Case& c : {Case{1.0, true, false}, Case{1.04, false, false}, Case{1.96, false, false}, Case{2.0, true, true}, Case{2.04, true, false},
                          Case{3.0, true, false}, Case{3.04, false, false}}) {
        const QImage frame = g.showAt(c.at);
        ASSERT_FALSE(frame.isNull()) << c.at;
        EXPECT_EQ(painted(frame, kInsideX, kInsideY), c.first) << c.at;
        EXPECT_EQ(painted(frame, 90, kInsideY, 6), c.second) << c.at;
    }
}

TEST_F(FilterTest, HitTestsAndInterpolationAfterABackwardSeek)
{
    EffectsGraph g;
    ASSERT_TRUE(g.render(clip_));
    FakeObject moving = lowerBox(5);
    // The box slides from x 0 to 20 at 0 ms to x 100 to 120 at 2000 ms. Linear interpolation at
    // 1000 ms gives x 50 to 70, which the checks below expect.
    moving.keys = {{1, 0, false, 0, 70, 20, 100, 0}, {51, 2000, false, 100, 70, 120, 100, 0}};
    ASSERT_EQ(g.filter->SetDataDispatch(makeFakeContent(docWith({moving})).get()), Init_Succeeded);
    // The frame the open prerolled before the content came: its outlines are found when the
    // content comes (at 0 s the box runs from x 0 to 20).
    std::int32_t hit = 99;
    // 1 is the hit object's number. 0 means the frame has outlines but none at the point; -1, as
    // shown later, means the frame has none.
    g.filter->HitTest(10, 85, &hit);
    EXPECT_EQ(hit, 1);
    g.filter->HitTest(30, 85, &hit);
    EXPECT_EQ(hit, 0);
    // Showing 1.8 s first means 1.0 s is then reached by seeking backward, and the box must still
    // be placed from the two keys.
    ASSERT_FALSE(g.showAt(1.8).isNull());
    const QImage frame = g.showAt(1.0);  // halfway: x from 50 to 70
    ASSERT_FALSE(frame.isNull());
    EXPECT_TRUE(painted(frame, 50, kInsideY));
    EXPECT_TRUE(painted(frame, 70, kInsideY));
    EXPECT_FALSE(painted(frame, 49, kInsideY));
    EXPECT_FALSE(painted(frame, 71, kInsideY));
    g.filter->HitTest(60, 85, &hit);
    EXPECT_EQ(hit, 1);
    g.filter->HitTest(49, 85, &hit);
    EXPECT_EQ(hit, 0);
    ASSERT_FALSE(g.showAt(3.0).isNull());  // past the track: nothing on the frame
    g.filter->HitTest(30, 85, &hit);
    EXPECT_EQ(hit, -1);
}

// Whether the frame passed on last must be decoded again to show the hotspots as they are now.
TEST_F(FilterTest, SaysWhetherTheFrameShownMustBeDecodedAgain)
{
    EffectsGraph g;
    const auto redraw = g.filterObject.query<IFrameRedraw>();
    ASSERT_TRUE(redraw);
    const auto current = [&] {
        bool c = false;
        EXPECT_EQ(redraw->get_FrameCurrent(&c), S_OK);
        return c;
    };
    EXPECT_FALSE(current());  // no frame yet
    ASSERT_TRUE(g.render(clip_));
    ASSERT_TRUE(waitFor([&] { return current(); }));  // the prerolled frame, no content: nothing to paint
    ASSERT_EQ(g.filter->SetDataDispatch(makeFakeContent(docWith({lowerBox(5)})).get()), Init_Succeeded);
    std::int32_t hit = 0;
    g.filter->HitTest(kInsideX, kInsideY, &hit);
    EXPECT_EQ(hit, 1);  // found on the frame already passed
    // Each step acts and then reads FrameCurrent. The value is true when the frame passed last
    // already matches what would be painted now. For example, it is false once content has an
    // effect to show on an unpainted frame, and true after effects are turned off.
    const struct {
        const char* step;
        std::function<void()> act;
        bool current;
    } steps[] = {
        {"content with an effect to paint", [] {}, false},
        {"effects off", [&] { g.filter->EnableAllEffects(0); }, true},
        {"a frame with effects off", [&] { ASSERT_FALSE(g.showAt(1.0).isNull()); }, true},
        {"effects on", [&] { g.filter->EnableAllEffects(1); }, false},
        {"a painted frame", [&] { ASSERT_TRUE(painted(g.showAt(1.0), kInsideX, kInsideY)); }, false},
        {"effects off after painting", [&] { g.filter->EnableAllEffects(0); }, false},
        {"the frame decoded again", [&] { ASSERT_FALSE(painted(g.showAt(1.0), kInsideX, kInsideY)); }, true},
        {"new content", [&] { g.filter->SetDataDispatch(makeFakeContent(docWith({lowerBox(5), lowerBox(6)})).get()); }, true},
        {"effects on, the object's effect none", [&] { g.filter->EnableAllEffects(1), g.filter->SetEffect(-1, 0); }, true},
        {"one object's effect back", [&] { g.filter->SetEffect(2, 6); }, false},
        {"a frame the callback had", [&] {
             // With a callback set, the frame goes to the callback instead of being painted, so it
             // does not count as current once the callback is cleared.
             g.filter->EnableAllEffects(0);
             g.filter->SetFrameCallback(+[](void*, std::uint8_t*, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {}, nullptr);
             g.showAt(1.0);
             g.filter->SetFrameCallback(nullptr, nullptr);
         }, false},
    };
    // Runs in order, because each step's expected value depends on the state the steps before it
    // left.
    for (const auto& s : steps) {
        s.act();
        EXPECT_EQ(current(), s.current) << s.step;
    }
}

TEST_F(FilterTest, ChecksAgainstTheRenderedVideo)
{
    EffectsGraph loose;  // never rendered: the filter is in no pipeline
    // The filter is in no pipeline, so the load reports no graph. The old-version document below
    // is still reported as old, which shows the version is checked before the graph.
    EXPECT_EQ(loose.filter->SetDataDispatch(makeFakeContent(docWith({lowerBox(5)})).get()), Init_NoGraphBuilder);
    FakeDoc old = docWith({lowerBox(5)});
    old.verMajor = 1;
    EXPECT_EQ(loose.filter->SetDataDispatch(makeFakeContent(old).get()), Init_OldZmfFileVersion);
    // In a pipeline but never connected: no video to report.
    GstElement* bare = gst_pipeline_new(nullptr);
    GstElement* effects = loose.filterObject.query<IElementFilter>()->element();
    // The extra reference is the one the bin takes over, so removing the element from the bin
    // leaves the graph's own reference intact.
    gst_bin_add(GST_BIN(bare), GST_ELEMENT(gst_object_ref(effects)));
    EXPECT_EQ(loose.filter->SetDataDispatch(makeFakeContent(docWith({lowerBox(5)})).get()), Init_ErrorGetBasicVideo);
    gst_bin_remove(GST_BIN(bare), effects);
    gst_object_unref(bare);

    EffectsGraph g;
    ASSERT_TRUE(g.render(clip_));
    struct Case {
        const char* what;
        std::function<void(FakeDoc&)> change;
        ErrorReturnType expected;
    };
    // The clip runs at 25 frames a second. A document recorded at 24.5 is refused, while 30 is
    // accepted. An old version with a wrong width still reports old version, so the version is
    // checked before the size.
    const std::vector<Case> cases{
        {"match", [](FakeDoc&) {}, Init_Succeeded},
        {"recorded slower", [](FakeDoc& d) { d.frameRate = 24.5f; }, Init_ErrorFrameRate},
        {"recorded faster", [](FakeDoc& d) { d.frameRate = 30.0f; }, Init_Succeeded},
        {"width", [](FakeDoc& d) { d.width = 320; }, Init_ErrorSourceSize},
        {"duration", [](FakeDoc& d) { d.duration = 4.5f; }, Init_ErrorSourceDuration},
        {"old format", [](FakeDoc& d) { d.verMajor = 1, d.width = 2; }, Init_OldZmfFileVersion},
        {"time format", [](FakeDoc& d) { d.timeFormat = 0; }, Init_TimeFormatError},
    };
    for (const Case& c : cases) {
        FakeDoc d = docWith({lowerBox(5)});
        c.change(d);
        EXPECT_EQ(g.filter->SetDataDispatch(makeFakeContent(d).get()), c.expected) << c.what;
    }
    // A failed load paints nothing.
    FakeDoc broken = docWith({lowerBox(5), FakeObject{}});
    // An object with no keys fails the load. The check below shows that content from the earlier
    // successful load in the loop is dropped rather than still painted.
    EXPECT_EQ(g.filter->SetDataDispatch(makeFakeContent(broken).get()), Init_SetDataError);
    EXPECT_FALSE(painted(g.showAt(1.0), kInsideX, kInsideY));
}

TEST_F(FilterTest, FileRoute)
{
    EffectsGraph g;
    ASSERT_TRUE(g.render(clip_));
    // A name over 300 characters long, which the log shows reaches FileName whole.
    const QString longPath = QStringLiteral("/tmp/") + QString(300, QLatin1Char('a')) + QStringLiteral(".zmf");
    {
        // Each block registers its own fake class, and the destructor unregisters it before the
        // next block registers another.
        FakeContentClass content(docWith({lowerBox(5)}));
        EXPECT_EQ(g.filter->SetDataFile(longPath), Init_Succeeded);
        // The same path again counts as loaded, so the log keeps one name and one read.
        EXPECT_EQ(g.filter->SetDataFile(longPath), Init_Succeeded);  // the same path: not read again
        ASSERT_EQ(content.log()->fileNames.size(), 1u);
        EXPECT_EQ(content.log()->fileNames[0], longPath);  // never cut
        EXPECT_EQ(content.log()->reads, 1);
        EXPECT_TRUE(painted(g.showAt(1.0), kInsideX, kInsideY));
    }
    {
        FakeDoc unreadable = docWith({lowerBox(5)});
        unreadable.readResult = false;
        FakeContentClass content(unreadable);
        EXPECT_EQ(g.filter->SetDataFile(QStringLiteral("/tmp/b.zmf")), Init_CantRead);
        // The path was stored before Read failed, so repeating it succeeds without another read.
        EXPECT_EQ(g.filter->SetDataFile(QStringLiteral("/tmp/b.zmf")), Init_Succeeded);  // recorded before reading
    }
    {
        FakeContentClass content(docWith({lowerBox(5)}), false);
        // The class is registered, but its factory returns nothing.
        EXPECT_EQ(g.filter->SetDataFile(QStringLiteral("/tmp/c.zmf")), Init_CantCreateInterface);
    }
}

TEST_F(FilterTest, KeptFrameIsTheUnpaintedInput)
{
    EffectsGraph g;
    std::int32_t size = -1;
    // Before any frame is kept, the size is 0, and a copy into a null buffer is just called.
    g.filter->GetBufferSize(&size);
    EXPECT_EQ(size, 0);
    g.filter->CopyFrameBuffer(nullptr);
    ASSERT_TRUE(g.render(clip_));
    ASSERT_EQ(g.filter->SetDataDispatch(makeFakeContent(docWith({lowerBox(5)})).get()), Init_Succeeded);
    const QImage shown = g.showAt(1.0);
    ASSERT_TRUE(painted(shown, kInsideX, kInsideY));
    g.filter->GetBufferSize(&size);
    // Each 24-bit row is rounded up to a multiple of four bytes: 160 times 3 is 480, already a
    // multiple of four, so the size is 480 times 120, or 57600.
    const int stride = (160 * 3 + 3) & ~3;
    ASSERT_EQ(size, stride * 120);
    std::vector<std::uint8_t> copy(std::size_t(size), 0);
    g.filter->CopyFrameBuffer(copy.data());
    // The kept copy's pixel matches the unpainted background, not the negative that was shown.
    const std::uint8_t* px = copy.data() + kInsideY * stride + 3 * kInsideX;  // rows top-down, B G R
    EXPECT_TRUE(near(qRgb(px[2], px[1], px[0]), shown.pixel(kOutsideX, kInsideY)));
}

namespace {
// The callback may run on the streaming thread while the checks read the log, so both sides take
// m.
struct CallbackLog {
    std::mutex m;
    std::vector<std::int32_t> indexes;
    int width = 0, height = 0, stride = 0;
};
void onFrame(void* context, std::uint8_t*, std::int32_t stride, std::int32_t width, std::int32_t height, std::int32_t index)
{
    auto* log = static_cast<CallbackLog*>(context);
    std::lock_guard lock(log->m);
    log->indexes.push_back(index);
    log->width = width, log->height = height, log->stride = stride;
}
}  // namespace

TEST_F(FilterTest, FrameCallbackReplacesPainting)
{
    EffectsGraph g;
    ASSERT_TRUE(g.render(clip_));
    ASSERT_EQ(g.filter->SetDataDispatch(makeFakeContent(docWith({lowerBox(5)})).get()), Init_Succeeded);
    CallbackLog log;
    g.filter->SetFrameCallback(&onFrame, &log);
    const QImage frame = g.showAt(1.2);
    g.filter->SetFrameCallback(nullptr, nullptr);
    // With a callback set, the callback replaces the effect painting, so nothing is painted.
    EXPECT_FALSE(painted(frame, kInsideX, kInsideY));
    std::lock_guard lock(log.m);
    ASSERT_FALSE(log.indexes.empty());
    // The index is the frame's time in milliseconds: 1.2 s gives 1200.
    EXPECT_EQ(log.indexes.back(), 1200);
    EXPECT_EQ(log.width, 160);
    EXPECT_EQ(log.height, 120);
    EXPECT_EQ(log.stride, 480);
}

TEST_F(FilterTest, PropertyInterface)
{
    // Written before the graph is built, with a unit suffix that parsing accepts as 1.25. The
    // value written after construction does not show in the start read back.
    ProfileStrings::write(QStringLiteral("quartz"), QStringLiteral("EffectStart"), QStringLiteral("1.25 s"));
    EffectsGraph g;
    ProfileStrings::write(QStringLiteral("Quartz"), QStringLiteral("EffectStart"), QStringLiteral("2.0"));
    auto effect = g.filterObject.query<IIPEffect>();
    ASSERT_TRUE(effect);
    std::int32_t id = 0;
    double start = 0, length = 0;
    QString name;
    // Any null output pointer is refused with E_POINTER.
    EXPECT_EQ(effect->get_IPEffect(&id, &start, nullptr, &name), E_POINTER);
    ASSERT_EQ(effect->get_IPEffect(&id, &start, &length, &name), S_OK);
    EXPECT_EQ(id, 1011);
    EXPECT_DOUBLE_EQ(start, 1.25);
    EXPECT_DOUBLE_EQ(length, 5.0);

    ASSERT_TRUE(g.render(clip_));
    FakeObject second = lowerBox(6, 0, 3960, 80, 100);
    ASSERT_EQ(g.filter->SetDataDispatch(makeFakeContent(docWith({lowerBox(5), second})).get()), Init_Succeeded);
    // Id 1005 paints both objects with effect 3, whatever their own effects are. Id 1011, below,
    // goes back to each object's own effect, 5 and 6.
    EXPECT_EQ(effect->put_IPEffect(1005, 1, 2, QString()), S_OK);
    QImage frame = g.showAt(1.0);
    EXPECT_TRUE(painted(frame, kInsideX, kInsideY, 3));
    EXPECT_TRUE(painted(frame, 90, kInsideY, 3));
    EXPECT_EQ(effect->put_IPEffect(1011, 1, 2, QString()), S_OK);
    frame = g.showAt(1.0);
    EXPECT_TRUE(painted(frame, kInsideX, kInsideY, 5));
    EXPECT_TRUE(painted(frame, 90, kInsideY, 6));
    // A zero length returns E_POINTER, yet the id and start are stored while the painting stays as
    // it was under 1011.
    EXPECT_EQ(effect->put_IPEffect(1008, 3, 0, QString()), E_POINTER);  // length 0: values stored, effect kept
    ASSERT_EQ(effect->get_IPEffect(&id, &start, &length, &name), S_OK);
    EXPECT_EQ(id, 1008);
    EXPECT_DOUBLE_EQ(start, 3.0);
    EXPECT_DOUBLE_EQ(length, 0.0);
    EXPECT_TRUE(painted(g.showAt(1.0), kInsideX, kInsideY, 5));

    std::vector<Guid> pages;
    ASSERT_EQ(g.filterObject.query<ISpecifyPropertyPages>()->GetPages(&pages), S_OK);
    EXPECT_EQ(pages, std::vector<Guid>{CLSID_ZmEffectsPropertyPage});
}

// 24-bit BGR and 32-bit BGRx (the pad byte left as it is); no other layout.
TEST_F(FilterTest, AcceptsOnlyBgrAndBgrx)
{
    EffectsGraph g;
    GstElement* effects = g.filterObject.query<IElementFilter>()->element();
    for (const char* format : {"RGB16", "BGRx", "RGB", "BGR", "RGBx", "BGRA"}) {
        GstElement* pipeline = gst_pipeline_new(nullptr);
        GstElement* src = gst_element_factory_make("videotestsrc", nullptr);
        GstElement* caps = gst_element_factory_make("capsfilter", nullptr);
        GstCaps* c = gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, format, nullptr);
        g_object_set(caps, "caps", c, nullptr);
        gst_caps_unref(c);
        gst_bin_add_many(GST_BIN(pipeline), src, caps, GST_ELEMENT(gst_object_ref(effects)), nullptr);
        gst_element_link(src, caps);
        // Only BGR and BGRx link; every other format is refused at link time.
        EXPECT_EQ(gst_element_link(caps, effects) != 0, std::string(format) == "BGR" || std::string(format) == "BGRx") << format;
        gst_bin_remove(GST_BIN(pipeline), effects);
        gst_object_unref(pipeline);
    }
}

TEST_F(FilterTest, TraceWritesOnlyToOurOwnWindows)
{
    QTemporaryDir dir;
    QWidget window;
    const int handle = WindowHandles::registerWidget(&window);
    auto writeSwitch = [](const QString& path, int named) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::number(named));
    };
    // Builds a new graph each time, so the switch file and setting are read afresh. If the title
    // never changes within the 1000 ms wait, it stays "untouched".
    auto traced = [&] {
        window.setWindowTitle(QStringLiteral("untouched"));
        EffectsGraph g;
        EXPECT_TRUE(g.render(clip_));
        EXPECT_EQ(g.filter->SetDataDispatch(makeFakeContent(docWith({lowerBox(5)})).get()), Init_Succeeded);
        EXPECT_FALSE(g.showAt(1.0).isNull());
        waitFor([&] { return window.windowTitle() != QStringLiteral("untouched"); }, 1000);
        return window.windowTitle();
    };
    // The default switch file, "c:\tracelog.bug", through drive C's root.
    PathModel::setDriveRoot(QLatin1Char('C'), dir.path());
    // The switch file holds the window's handle number, and "c:\" resolves to the temporary
    // directory through the drive mapping.
    writeSwitch(dir.filePath(QStringLiteral("tracelog.bug")), handle);
    EXPECT_EQ(traced(), QStringLiteral("fm:1000 "));
    // A switch file named by the setting, naming no window of ours.
    const QString other = dir.filePath(QStringLiteral("other.bug"));
    writeSwitch(other, handle + 1000);
    // tracelog.bug still names our window, so an unchanged title shows that the setting replaces
    // the default file rather than adding to it.
    QSettings(QStringLiteral("Zelmarin"), QStringLiteral("ZmFilter")).setValue(QStringLiteral("TraceSwitchFile"), other);
    EXPECT_EQ(traced(), QStringLiteral("untouched"));
    // Removes the setting and the default file so that later graphs trace nothing.
    QSettings(QStringLiteral("Zelmarin"), QStringLiteral("ZmFilter")).remove(QStringLiteral("TraceSwitchFile"));
    QFile::remove(dir.filePath(QStringLiteral("tracelog.bug")));
}
