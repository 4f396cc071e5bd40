#pragma once
// cObject: one hotspot object of a document with its action and its key frames.

#include "data/KeyFrameList.h"
#include "interfaces/zmData.h"

namespace zmdata {

class ZmObject : public zm::DispatchObject<ZmObject, _cObject> {
public:
    ZmObject();

    ComPtr<zm::ICollection> Segments() override { return segments_; }
    HRESULT SetSegments(zm::IUnknown* collection) override;
    ComPtr<_cAction> Action() override { return action_; }
    HRESULT SetAction(zm::IUnknown* action) override;
    ShapeType Shape() override { return shape_; }
    void SetShape(ShapeType v) override { shape_ = v; }
    EffectType Effect() override { return effect_; }
    void SetEffect(EffectType v) override { effect_ = v; }
    HRESULT AddKeyFrame(std::int32_t fm, std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, bool isEndFrame,
                        ComPtr<_cKeyFrame>& out) override;
    bool DelKeyFrame(std::int32_t fm) override;
    ComPtr<_cKeyFrame> GetKeyFrameByIndex(std::int32_t index) override;
    ComPtr<_cKeyFrame> GetKeyFrameByTime(std::int32_t fm) override;
    std::int32_t KeyframeNum() override { return keyFrames_->Count(); }
    ComPtr<zm::ICollection> KeyFrames() override { return keyFrames_; }
    QString Description() override { return description_; }
    void SetDescription(const QString& v) override { description_ = v; }
    QString Name() override { return name_; }
    void SetName(const QString& v) override { name_ = v; }
    std::int32_t ClassDebugID() override { return classDebugId_; }

    // Gives the object, which holds no key frames, these in frame order (frames all different).
    void adoptKeyFrames(std::vector<KeyFrameSlot> entries) { keyFrames_->adopt(std::move(entries)); }

    static const zm::DispatchTable<ZmObject>& dispatchTable();
    static QString typeName() { return QStringLiteral("cObject"); }

private:
    // Position (1-based) before which a key frame of frame `fm` goes: the first key frame with
    // a greater Frame, or one past the last.
    HRESULT insertionPoint(std::int32_t fm, std::int32_t& position) const;

    std::int32_t classDebugId_;
    QString name_;
    QString description_;
    ShapeType shape_ = shpRectangle;
    EffectType effect_ = efWhiteOutline;
    ComPtr<_cAction> action_;
    ComPtr<KeyFrameList> keyFrames_;
    ComPtr<zm::ICollection> segments_;
};

}  // namespace zmdata
