#pragma once
// cKeyFrame: the outline of one hotspot object at one frame. A key frame of an object's list is
// a view of its entry there, made when a client asks for it: changes through it are the list's,
// and it keeps its values when the entry leaves the list. A key frame made by itself holds its
// own values.

#include "data/KeyFrameSlot.h"
#include "interfaces/zmData.h"

namespace zmdata {

class KeyFrameList;

class KeyFrame : public zm::DispatchObject<KeyFrame, _cKeyFrame> {
public:
    KeyFrame();
    ~KeyFrame() override;

    std::int16_t Offset() override { return values().offset; }
    void SetOffset(std::int16_t v) override { values().offset = v; }
    std::int32_t Position() override { return values().position; }
    void SetPosition(std::int32_t v) override { values().position = v; }
    bool IsEndFrame() override { return values().isEndFrame; }
    void SetIsEndFrame(bool v) override { values().isEndFrame = v; }
    std::int16_t Y2() override { return values().y2; }
    void SetY2(std::int16_t v) override { values().y2 = v; }
    std::int16_t X2() override { return values().x2; }
    void SetX2(std::int16_t v) override { values().x2 = v; }
    std::int16_t Y1() override { return values().y1; }
    void SetY1(std::int16_t v) override { values().y1 = v; }
    std::int16_t X1() override { return values().x1; }
    void SetX1(std::int16_t v) override { values().x1 = v; }
    std::int32_t Frame() override { return values().frame; }
    void SetFrame(std::int32_t v) override;
    std::int32_t ClassDebugID() override { return classDebugId_; }

    static const zm::DispatchTable<KeyFrame>& dispatchTable();
    static QString typeName() { return QStringLiteral("cKeyFrame"); }

private:
    friend class KeyFrameList;
    KeyFrameSlot& values();

    KeyFrameSlot own_;
    KeyFrameList* list_ = nullptr;  // holds a reference while set
    std::ptrdiff_t at_ = 0;         // the entry's place in list_
    std::int32_t classDebugId_;
};

}  // namespace zmdata
