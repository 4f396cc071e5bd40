#pragma once
// One owning holder for GStreamer and GLib references: a move-only pointer that gives its
// reference back with the release function of its type when it goes. `adoptRef` takes over a
// reference the caller was given (transfer full); `addRef` takes a reference of its own on an
// object it is only shown (transfer none). A floating object is sunk by the caller, as GStreamer
// asks: `adoptRef(gst_object_ref_sink(element))`.

#include <gst/gst.h>

#include <utility>

namespace zm {

// How a type is referenced and released; a type without `ref` can only be adopted.
template <typename T>
struct GstRefTraits;

template <typename T>
struct GstObjectTraits {
    static void release(T* p) { gst_object_unref(p); }
    static T* ref(T* p) { return static_cast<T*>(gst_object_ref(p)); }
};

template <typename T>
struct GObjectTraits {
    static void release(T* p) { g_object_unref(p); }
    static T* ref(T* p) { return static_cast<T*>(g_object_ref(p)); }
};

#define ZM_GST_OBJECT_REF(Type) \
    template <>                 \
    struct GstRefTraits<Type> : GstObjectTraits<Type> {}

ZM_GST_OBJECT_REF(GstObject);
ZM_GST_OBJECT_REF(GstElement);
ZM_GST_OBJECT_REF(GstBin);
ZM_GST_OBJECT_REF(GstPipeline);
ZM_GST_OBJECT_REF(GstPad);
ZM_GST_OBJECT_REF(GstBus);
ZM_GST_OBJECT_REF(GstClock);
ZM_GST_OBJECT_REF(GstElementFactory);
ZM_GST_OBJECT_REF(GstPluginFeature);

#undef ZM_GST_OBJECT_REF

#define ZM_GST_MINI_OBJECT_REF(Type, unref, refFn) \
    template <>                                    \
    struct GstRefTraits<Type> {                    \
        static void release(Type* p) { unref(p); } \
        static Type* ref(Type* p) { return refFn(p); } \
    }

ZM_GST_MINI_OBJECT_REF(GstCaps, gst_caps_unref, gst_caps_ref);
ZM_GST_MINI_OBJECT_REF(GstMessage, gst_message_unref, gst_message_ref);
ZM_GST_MINI_OBJECT_REF(GstBuffer, gst_buffer_unref, gst_buffer_ref);
ZM_GST_MINI_OBJECT_REF(GstEvent, gst_event_unref, gst_event_ref);
ZM_GST_MINI_OBJECT_REF(GstQuery, gst_query_unref, gst_query_ref);
ZM_GST_MINI_OBJECT_REF(GstSample, gst_sample_unref, gst_sample_ref);
ZM_GST_MINI_OBJECT_REF(GstTagList, gst_tag_list_unref, gst_tag_list_ref);

#undef ZM_GST_MINI_OBJECT_REF

#define ZM_GLIB_OWNED(Type, free)                  \
    template <>                                    \
    struct GstRefTraits<Type> {                    \
        static void release(Type* p) { free(p); }  \
    }

ZM_GLIB_OWNED(GstStructure, gst_structure_free);
ZM_GLIB_OWNED(GstIterator, gst_iterator_free);
ZM_GLIB_OWNED(GError, g_error_free);
ZM_GLIB_OWNED(gchar, g_free);
ZM_GLIB_OWNED(guchar, g_free);

#undef ZM_GLIB_OWNED

template <typename T, typename Traits = GstRefTraits<T>>
class GstRef {
public:
    GstRef() noexcept = default;
    GstRef(std::nullptr_t) noexcept {}

    // Takes over a reference the caller owns.
    static GstRef adopt(T* p) noexcept { return GstRef(p); }
    // Takes a reference of its own; the caller keeps its reference.
    static GstRef ref(T* p) { return GstRef(p ? Traits::ref(p) : nullptr); }

    GstRef(GstRef&& other) noexcept : p_(other.release()) {}
    GstRef& operator=(GstRef&& other) noexcept
    {
        reset(other.release());
        return *this;
    }
    GstRef(const GstRef&) = delete;
    GstRef& operator=(const GstRef&) = delete;
    ~GstRef() { reset(); }

    T* get() const noexcept { return p_; }
    T* operator->() const noexcept { return p_; }
    explicit operator bool() const noexcept { return p_ != nullptr; }

    // Hands the reference to the caller.
    [[nodiscard]] T* release() noexcept { return std::exchange(p_, nullptr); }
    // Releases the held reference and adopts `p`.
    void reset(T* p = nullptr) noexcept
    {
        if (T* old = std::exchange(p_, p)) Traits::release(old);
    }
    // Releases the held reference and lends the slot to a call that gives one (GError**, gchar**).
    T** out() noexcept
    {
        reset();
        return &p_;
    }

private:
    explicit GstRef(T* p) noexcept : p_(p) {}
    T* p_ = nullptr;
};

// Takes over a reference the caller owns (transfer full).
template <typename T>
GstRef<T> adoptRef(T* p) noexcept
{
    return GstRef<T>::adopt(p);
}

// Takes a reference of its own on an object it is only shown (transfer none).
template <typename T>
GstRef<T> addRef(T* p)
{
    return GstRef<T>::ref(p);
}

}  // namespace zm
