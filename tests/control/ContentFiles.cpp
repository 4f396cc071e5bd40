/*
 * Builds test media for the control. controlClip fills a clip spec for a motion-JPEG AVI and
 * returns whatever path the clip generator's ensure gives. writeContentFile creates a content
 * document through the class registry and sets its video size, a fixed 25 frames per second and a
 * duration. For each hotspot it adds an object with a fixed box from the first to the last frame
 * and sets that object's action and link. Then it saves to `path`. It returns false at the first
 * step that fails.
 */
#include "tests/control/ContentFiles.h"

#include "interfaces/zmData.h"
#include "platform/automation/ClassRegistry.h"
#include "tools/mediagen/ClipGenerator.h"

namespace zmtest {

using namespace zm;

QString controlClip(int width, int height, int frames)
{
    mediagen::ClipSpec spec;
    spec.container = mediagen::Container::AviMjpeg;
    spec.width = width;
    spec.height = height;
    spec.frames = frames;
    return mediagen::ClipGenerator::ensure(spec);
}

bool writeContentFile(const QString& path, const QString& videoName, int width, int height, int frames,
                      const std::vector<HotspotSpec>& hotspots)
{
    auto doc = ClassRegistry::create<zmdata::_cZmFile>(QString::fromLatin1(zmdata::kZmFileProgId));
    if (!doc) return false;
    doc->SetVideoWidth(std::int16_t(width));
    doc->SetVideoHeight(std::int16_t(height));
    doc->SetVideoFrameRate(25.0f);
    // Duration is in seconds at 25 frames per second: 50 frames give 2.0.
    doc->SetVideoDuration(frames / 25.0f);
    doc->SetVideoURL(videoName);
    for (const HotspotSpec& h : hotspots) {
        ComPtr<zmdata::_cObject> object;
        if (failed(doc->AddObject(h.name, h.link, Variant(h.description), object)) || !object) return false;
        ComPtr<zmdata::_cKeyFrame> key;
        const QRect& b = h.box;
        // Two key frames with the same box, at frame 1 and the last frame, hold the hotspot still
        // over the whole clip. Only the one at the last frame is flagged true.
        for (int frame : {1, frames})
            object->AddKeyFrame(frame, std::int16_t(b.left()), std::int16_t(b.top()), std::int16_t(b.right()), std::int16_t(b.bottom()),
                                frame == frames, key);
        const auto action = object->Action();
        if (!action) return false;
        action->SetActionID(zmdata::ActionType(h.action));
        action->SetLink(h.link);
    }
    // The file name must be set before SaveChecked, which saves to it.
    doc->SetFileName(path);
    return succeeded(doc->SaveChecked());
}

}  // namespace zmtest
