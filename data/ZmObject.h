#pragma once
// cObject: one hotspot object of a document with its action and its key frames.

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

    // Puts `k` at the end under the key of its frame; its frame is above every key frame held.
    void appendKeyFrame(const ComPtr<_cKeyFrame>& k);
    // Room for `count` key frames ahead of a run of appendKeyFrame.
    void reserveKeyFrames(int count) { keyFrames_->reserve(count); }

    // The key a key frame of frame number `fm` is stored under: at least five digits ("00005",
    // "-00005", "123456").
    static QString keyOfFrame(std::int32_t fm);

    static const zm::DispatchTable<ZmObject>& dispatchTable();
    static QString typeName() { return QStringLiteral("cObject"); }

private:
    // Position (1-based) before which a key frame of frame `fm` goes: the first key frame with
    // a greater Frame, or one past the last.
    HRESULT insertionPoint(std::int32_t fm, std::int32_t& position) const;
    HRESULT frameAt(std::int32_t position, std::int32_t& frame) const;

    std::int32_t classDebugId_;
    QString name_;
    QString description_;
    ShapeType shape_ = shpRectangle;
    EffectType effect_ = efWhiteOutline;
    ComPtr<_cAction> action_;
    ComPtr<zm::Collection> keyFrames_;
    ComPtr<zm::ICollection> segments_;
};

}  // namespace zmdata
