// The editing window's Track command: the selected hotspot followed through the frames after the
// current one, each outline found drawn over the next frame as the run goes, and the outlines
// turned into key frames when the author wants them.

#include "maker/editor/EditingWindow.h"

#include "interfaces/Tracer.h"
#include "maker/editor/VideoDisplay.h"
#include "maker/shell/FrameWindow.h"
#include "maker/shell/MakerTexts.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/system/Prompts.h"
#include "platform/system/Pump.h"
#include "platform/ui/Canvas.h"
#include "maker/editor/TrackReach.h"

#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <vector>

namespace zm::maker {

namespace {

std::int32_t roundEven(double v)
{
    return std::int32_t(std::nearbyint(v));
}

std::int16_t round16(double v)
{
    return std::int16_t(std::clamp(std::nearbyint(v), -32768.0, 32767.0));
}

// Scales between the tracker's picture (W x H pixels) and the drawing surface's own scale
// (SW x SH: the video's pixels).
struct TrackScaling {
    double W, H, SW, SH;
};

ComPtr<tracer::I_clsLPRECT> newRect()
{
    return ClassRegistry::create<tracer::I_clsLPRECT>(QString::fromLatin1(tracer::ProgId_clsLPRECT));
}

// The outline found in `frame`: the tracker's box in the surface's scale, named as `from`.
ComPtr<zeledit::I_cHotSpot> foundOutline(Canvas& surface, zeledit::I_cHotSpot& from, tracer::I_clsLPRECT& box,
                                         const TrackScaling& s, std::int32_t frame)
{
    auto spot = ClassRegistry::create<zeledit::I_cHotSpot>(QString::fromLatin1(zeledit::ProgId_cHotSpot));
    if (!spot) return spot;
    spot->setPic(Variant(std::int32_t(surface.handle())));
    spot->setObjName(from.ObjName());
    spot->setPotentialObjName(from.PotentialObjName());
    spot->setLinkedToObject(from.LinkedToObject());
    spot->setShape(from.Shape());
    // A parallelogram's shear is not carried into tracked outlines.
    spot->setX1(round16(s.SW * box.Left() / s.W));
    spot->setY1(round16(s.SH * box.Top() / s.H));
    spot->setX2(round16(s.SW * box.Right() / s.W));
    spot->setY2(round16(s.SH * box.Bottom() / s.H));
    spot->setFrame(frame);
    return spot;
}

}  // namespace

void EditingWindow::TrackProc(std::int32_t lastFrame)
{
    // The run and its boxes are one command: a close meanwhile waits for the whole of it.
    const BusyGuard busy(busy_);
    const auto selected = editor_ ? editor_->SelectedHotspot() : ComPtr<zeledit::I_cHotSpot>();
    if (!selected) {
        msgBox(QStringLiteral("No hotspot is currently selected. Please select a hotspot then click Track button."), vbInformation, kAppTitle);
        return;
    }
    if (tracking_ || !videoLoaded_) return;
    const bool linked = selected->LinkedToObject();
    if (!linked && msgBox(QStringLiteral("Oject is not defined. Go on Tracking?"), vbYesNo | vbQuestion, kAppTitle) != vbYes) return;
    Canvas* canvas = video_->canvas();
    auto tracker = ClassRegistry::create<tracer::I_HistmTrack>(QString::fromLatin1(tracer::ProgId_HistmTrack));
    auto image = newRect();
    auto box = newRect();
    if (!canvas || canvas->frame().isNull() || !tracker || !image || !box) return;
    tracking_ = true;
    trackStop_ = false;
    btnTracer_->setText(QStringLiteral("Stop"));
    // The tracker reads the frame at the video's own size, not as the pane shows it: the search,
    // its reach and the outlines it finds are then the video's pixels at any window size (a
    // scaled picture rounds every outline to the pane's coarser pixels).
    Canvas picture;
    const auto takeFrame = [&] { picture.presentFrame(canvas->frame()); };
    picture.resize(canvas->frame().size());
    takeFrame();
    const TrackScaling s{double(picture.width()), double(picture.height()), canvas->scaleWidth(), canvas->scaleHeight()};
    image->setLeft(0);
    image->setTop(0);
    image->setRight(roundEven(s.W - 1));
    image->setBottom(roundEven(s.H - 1));
    tracker->SetImageSource(picture.handle(), image.get());
    box->setLeft(roundEven(selected->x1() * s.W / s.SW));
    box->setTop(roundEven(selected->y1() * s.H / s.SH));
    box->setRight(roundEven(selected->x2() * s.W / s.SW));
    box->setBottom(roundEven(selected->y2() * s.H / s.SH));
    tracker->SetHotSpot(box.get());
    // The search reaches ten pixels of the pane either way, whatever the video's own size.
    const auto extent = paneSearchExtent(s.W, s.H, canvas->width(), canvas->height());
    tracker->SetTrackScale(extent.x, extent.y, 1, 1);
    const QString objName = selected->ObjName();
    const auto shape = selected->Shape();
    const std::int32_t end = lastFrame > 0 ? std::min(lastFrame, gVideoFrames) : gVideoFrames;

    std::vector<ComPtr<zeledit::I_cHotSpot>> found;
    // The frame searched is the one GotoFrame drew: right after a step seek a program stream's
    // position can still read the time of the picture the decoder started from.
    std::int32_t next = GetFrame() + 1;
    std::int32_t current = next;
    // The run ends at the last frame too: a frame that no longer advances ends it.
    bool advanced = next <= end;
    if (advanced) {
        GotoFrame(current);
        advanced = current == next;
    }
    while (advanced && !trackStop_) {
        takeFrame();
        bool matched = false;
        if (failed(tracker->track(box.get(), &matched)) || !matched) break;
        const std::int32_t at = current;
        const auto outline = foundOutline(*canvas, *selected, *box, s, at);
        if (!outline) break;
        found.push_back(outline);
        if (at >= end) {
            emit trackProgress(at);
            break;
        }
        current = next = at + 1;
        GotoFrame(current);
        if (current != next) break;
        // The outline of this frame over the next one, so the author sees the run go (and can stop it).
        outline->Show();
        frame_.ShowStatus(QStringLiteral("%1 %2 %3 %4").arg(box->Left()).arg(box->Top()).arg(box->Right()).arg(box->Bottom()));
        emit trackProgress(at);
        Pump::run();
    }
    tracking_ = false;
    btnTracer_->setText(QStringLiteral("Start"));
    msgBox(QStringLiteral("Track End"), vbOKOnly, kAppTitle);
    if (!linked) return;
    if (msgBox(QStringLiteral("Add to keyframe list?"), vbYesNo | vbQuestion, kAppTitle) == vbYes) {
        if (const auto object = zmfile()->GetObjectByName(objName)) {
            for (const auto& f : found) {
                if (object->GetKeyFrameByTime(f->frame())) object->DelKeyFrame(f->frame());
                ComPtr<zmdata::_cKeyFrame> key;
                object->AddKeyFrame(f->frame(), f->x1(), f->y1(), f->x2(), f->y2(), false, key);
                object->SetShape(zmdata::ShapeType(shape));
                if (key) key->SetOffset(f->Offset());
            }
            if (!found.empty()) {
                if (const auto last = object->GetKeyFrameByTime(found.back()->frame())) last->SetIsEndFrame(true);
                setChanged();
            }
            SelectItem(objName, -1);
        }
    }
    std::int32_t now = GetFrame();
    GotoFrame(now);
}

}  // namespace zm::maker
