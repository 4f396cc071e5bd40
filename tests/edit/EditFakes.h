#pragma once
// Small stand-ins for what the editor reads by name: content objects with key frames, and the
// authoring frame's tool bar.

#include "platform/automation/Collection.h"

#include <QImage>

#include <map>

namespace edittest {

using namespace zm;

struct KeyFrameValues {
    std::int32_t frame = 0;
    std::int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0, offset = 0;
    bool isEndFrame = false;
};

class FakeKeyFrame : public DispatchObject<FakeKeyFrame, IDispatch> {
public:
    explicit FakeKeyFrame(KeyFrameValues v) : v_(v) {}
    static const DispatchTable<FakeKeyFrame>& dispatchTable();
    static QString typeName() { return QStringLiteral("cKeyFrame"); }
    KeyFrameValues v_;
    int reads = 0;
};

class FakeObject : public DispatchObject<FakeObject, IDispatch> {
public:
    FakeObject(QString name, std::int16_t shape, const std::vector<KeyFrameValues>& keys);
    static const DispatchTable<FakeObject>& dispatchTable();
    static QString typeName() { return QStringLiteral("cObject"); }
    QString name_;
    std::int16_t shape_;
    ComPtr<Collection> keyFrames_;
};

// A frame with a different colour in nearly every pixel, so a stray inversion anywhere shows.
QImage patternFrame(int w, int h);
int differingPixels(const QImage& a, const QImage& b);

// A collection of objects, in document order.
ComPtr<Collection> objects(const std::vector<ComPtr<FakeObject>>& list);

class FakeButton : public DispatchObject<FakeButton, IDispatch> {
public:
    static const DispatchTable<FakeButton>& dispatchTable();
    static QString typeName() { return QStringLiteral("Pushpad"); }
    bool checked = true;
};

class FakeFrame : public DispatchObject<FakeFrame, IDispatch> {
public:
    FakeFrame();
    static const DispatchTable<FakeFrame>& dispatchTable();
    static QString typeName() { return QStringLiteral("MDIMain"); }
    std::map<int, ComPtr<FakeButton>> buttons;
    std::vector<int> order;  // buttons in the order they were asked for
};

}  // namespace edittest
