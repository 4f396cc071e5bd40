/*
 * Builds a content file through the zmData document class and saves it at the given path. The
 * document is created by its ProgID and given the video's size, rate, duration and URL. Each
 * ObjectSpec then gets an object with two key frames of the same box, at firstFrame and lastFrame,
 * and an action filled in from the spec. A missing document, object or action returns false at
 * once; otherwise the save's result is the answer.
 */
#include "tests/manager/ContentWriter.h"

#include "interfaces/zmData.h"
#include "platform/automation/ClassRegistry.h"

using namespace zm;

namespace zmtest {

bool writeContent(const QString& path, const ContentSpec& contentSpec)
{
    auto doc = ClassRegistry::create<zmdata::_cZmFile>(QString::fromLatin1(zmdata::kZmFileProgId));
    if (!doc) return false;
    // Width and height are narrowed to 16 bits, and so are the box's edges below.
    doc->SetVideoWidth(std::int16_t(contentSpec.width));
    doc->SetVideoHeight(std::int16_t(contentSpec.height));
    doc->SetVideoFrameRate(contentSpec.frameRate);
    doc->SetVideoDuration(contentSpec.duration);
    doc->SetVideoURL(contentSpec.videoUrl);
    for (const ObjectSpec& o : contentSpec.objects) {
        ComPtr<zmdata::_cObject> object;
        if (failed(doc->AddObject(o.name, o.link, Variant(o.description), object)) || !object) return false;
        object->SetEffect(zmdata::EffectType(o.effect));
        ComPtr<zmdata::_cKeyFrame> key;
        const QRect& b = o.box;
        object->AddKeyFrame(o.firstFrame, std::int16_t(b.left()), std::int16_t(b.top()), std::int16_t(b.right()), std::int16_t(b.bottom()), false, key);
        object->AddKeyFrame(o.lastFrame, std::int16_t(b.left()), std::int16_t(b.top()), std::int16_t(b.right()), std::int16_t(b.bottom()), true, key);
        const auto action = object->Action();
        if (!action) return false;
        action->SetActionID(zmdata::ActionType(o.action));
        action->SetLink(o.link);
        action->SetFrame(o.frame);
        action->SetSelStart(o.selStart);
        action->SetSelEnd(o.selEnd);
        action->SetDisplayTime(o.displayTime);
        action->SetJumpTo(o.jumpTo);
        action->SetWindowLeft(o.window.x());
        action->SetWindowTop(o.window.y());
        action->SetWindowWidth(o.window.width());
        action->SetWindowHeight(o.window.height());
    }
    // The file name is set on the document just before the checked save writes it.
    doc->SetFileName(path);
    return succeeded(doc->SaveChecked());
}

}  // namespace zmtest
