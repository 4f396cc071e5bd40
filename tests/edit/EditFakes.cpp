/*
 * Small dispatch-only fakes for the editor: each class serves its members through one static
 * DispatchTable of (id, name, kind, type, parameters, handler) entries built on first use.
 * FakeObject keeps its key frames as FakeKeyFrame entries in a Collection, and objects() wraps a
 * list of objects the same way. FakeFrame owns twelve FakeButton entries and logs which index each
 * sbtnToolBar lookup asked for. patternFrame and differingPixels give images to compare pixel by
 * pixel.
 */
#include "tests/edit/EditFakes.h"

namespace edittest {

QImage patternFrame(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    // Red from x times 7, green from y times 13, blue from 3x plus 5y, each masked to 0 to 255, so
    // neighbouring pixels differ.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb((x * 7) & 255, (y * 13) & 255, (x * 3 + y * 5) & 255));
    return img;
}

int differingPixels(const QImage& a, const QImage& b)
{
    // -1 marks differing sizes, which no pixel count can be.
    if (a.size() != b.size()) return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) n += (a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF);
    return n;
}

const DispatchTable<FakeKeyFrame>& FakeKeyFrame::dispatchTable()
{
    using K = InvokeKind;
    using T = VarType;
    using F = FakeKeyFrame;
    static const DispatchTable<F> table{
        {1, "Frame", K::PropertyGet, T::Long, {}, [](F& f, Args&, Variant& r) { ++f.reads; r = Variant(f.v_.frame); return S_OK; }},
        {2, "X1", K::PropertyGet, T::Integer, {}, [](F& f, Args&, Variant& r) { r = Variant(f.v_.x1); return S_OK; }},
        {3, "Y1", K::PropertyGet, T::Integer, {}, [](F& f, Args&, Variant& r) { r = Variant(f.v_.y1); return S_OK; }},
        {4, "X2", K::PropertyGet, T::Integer, {}, [](F& f, Args&, Variant& r) { r = Variant(f.v_.x2); return S_OK; }},
        {5, "Y2", K::PropertyGet, T::Integer, {}, [](F& f, Args&, Variant& r) { r = Variant(f.v_.y2); return S_OK; }},
        {6, "Offset", K::PropertyGet, T::Integer, {}, [](F& f, Args&, Variant& r) { r = Variant(f.v_.offset); return S_OK; }},
        {7, "IsEndFrame", K::PropertyGet, T::Boolean, {}, [](F& f, Args&, Variant& r) { r = Variant(f.v_.isEndFrame); return S_OK; }},
    };
    return table;
}

FakeObject::FakeObject(QString name, std::int16_t shape, const std::vector<KeyFrameValues>& keys)
    : name_(std::move(name)), shape_(shape), keyFrames_(Collection::create())
{
    // Key frames are added in the given order, so collection index k is keys[k - 1].
    for (const KeyFrameValues& k : keys) keyFrames_->Add(Variant(make<FakeKeyFrame>(k)));
}

const DispatchTable<FakeObject>& FakeObject::dispatchTable()
{
    using K = InvokeKind;
    using T = VarType;
    using F = FakeObject;
    static const DispatchTable<F> table{
        {1, "Name", K::PropertyGet, T::String, {}, [](F& f, Args&, Variant& r) { r = Variant(f.name_); return S_OK; }},
        {2, "Shape", K::PropertyGet, T::Integer, {}, [](F& f, Args&, Variant& r) { r = Variant(f.shape_); return S_OK; }},
        {3, "KeyFrames", K::PropertyGet, T::Object, {}, [](F& f, Args&, Variant& r) { r = Variant(f.keyFrames_); return S_OK; }},
    };
    return table;
}

ComPtr<Collection> objects(const std::vector<ComPtr<FakeObject>>& list)
{
    ComPtr<Collection> c = Collection::create();
    for (const auto& o : list) c->Add(Variant(o));
    return c;
}

const DispatchTable<FakeButton>& FakeButton::dispatchTable()
{
    using K = InvokeKind;
    using T = VarType;
    using B = FakeButton;
    static const DispatchTable<B> table{
        {1, "Checked", K::PropertyGet, T::Boolean, {}, [](B& b, Args&, Variant& r) { r = Variant(b.checked); return S_OK; }},
        {1, "Checked", K::PropertyPut, T::Boolean, {}, [](B& b, Args& a, Variant&) { b.checked = a.back().asBoolean(); return S_OK; }},
    };
    return table;
}

FakeFrame::FakeFrame()
{
    // Buttons exist for indices 1 to 12 only.
    for (int i = 1; i <= 12; ++i) buttons[i] = make<FakeButton>();
}

const DispatchTable<FakeFrame>& FakeFrame::dispatchTable()
{
    using K = InvokeKind;
    using T = VarType;
    using M = FakeFrame;
    static const DispatchTable<M> table{
        {1, "sbtnToolBar", K::PropertyGet, T::Object, {ParamSpec{T::Integer, false, false, "Index"}},
         [](M& m, Args& a, Variant& r) {
             const auto it = m.buttons.find(a[0].asInteger());
             // Any other index raises VBE_SUBSCRIPT and is not logged; only found buttons enter
             // order.
             if (it == m.buttons.end()) return raise(VBE_SUBSCRIPT, typeName());
             m.order.push_back(it->first);
             r = Variant(it->second);
             return S_OK;
         }},
    };
    return table;
}

}  // namespace edittest
