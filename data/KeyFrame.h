#pragma once
// cKeyFrame: the outline of one hotspot object at one frame.

#include "interfaces/zmData.h"

namespace zmdata {

class KeyFrame : public zm::DispatchObject<KeyFrame, _cKeyFrame> {
public:
    KeyFrame();

    std::int16_t Offset() override { return offset_; }
    void SetOffset(std::int16_t v) override { offset_ = v; }
    std::int32_t Position() override { return position_; }
    void SetPosition(std::int32_t v) override { position_ = v; }
    bool IsEndFrame() override { return isEndFrame_; }
    void SetIsEndFrame(bool v) override { isEndFrame_ = v; }
    std::int16_t Y2() override { return y2_; }
    void SetY2(std::int16_t v) override { y2_ = v; }
    std::int16_t X2() override { return x2_; }
    void SetX2(std::int16_t v) override { x2_ = v; }
    std::int16_t Y1() override { return y1_; }
    void SetY1(std::int16_t v) override { y1_ = v; }
    std::int16_t X1() override { return x1_; }
    void SetX1(std::int16_t v) override { x1_ = v; }
    std::int32_t Frame() override { return frame_; }
    void SetFrame(std::int32_t v) override { frame_ = v; }
    std::int32_t ClassDebugID() override { return classDebugId_; }

    static const zm::DispatchTable<KeyFrame>& dispatchTable();
    static QString typeName() { return QStringLiteral("cKeyFrame"); }

private:
    std::int32_t frame_ = 0;
    std::int16_t x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
    bool isEndFrame_ = false;
    std::int32_t position_ = 0;
    std::int16_t offset_ = 0;
    std::int32_t classDebugId_;
};

}  // namespace zmdata
