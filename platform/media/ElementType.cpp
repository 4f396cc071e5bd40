/*
 * Registers this program's own GStreamer element types and builds elements from them, starting
 * GStreamer on demand. make calls the type function it is given, and that function registers the
 * type the first time it runs.
 */
#include "platform/media/ElementType.h"

namespace zm {

GType ElementType::registerType(const ElementTypeInfo& info)
{
    // No base init or finalize hooks. The class and instance sizes are narrowed to the 16-bit
    // fields GTypeInfo holds.
    const GTypeInfo type{static_cast<guint16>(info.classSize), nullptr, nullptr, info.classInit, nullptr, nullptr,
                         static_cast<guint16>(info.instanceSize), 0, info.instanceInit, nullptr};
    const GType registered = g_type_register_static(info.parent, info.typeName, &type, GTypeFlags(0));
    if (info.debug) GST_DEBUG_CATEGORY_INIT(*info.debug, info.elementName, 0, info.debugDescription);
    // With no plugin and rank NONE, the element is made by name only and is never picked by
    // autoplugging.
    gst_element_register(nullptr, info.elementName, GST_RANK_NONE, registered);
    return registered;
}

bool ElementType::startGStreamer()
{
    return gst_is_initialized() || gst_init_check(nullptr, nullptr, nullptr);
}

GstElement* ElementType::make(GType (*type)())
{
    if (!startGStreamer()) return nullptr;
    // The new element carries a floating reference, since GstElement is initially unowned;
    // ElementFilter::create sinks it.
    return static_cast<GstElement*>(g_object_new(type(), nullptr));
}

}  // namespace zm
