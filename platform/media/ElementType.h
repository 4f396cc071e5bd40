#pragma once
// GStreamer element types of our own (the effects filter, the renderers): each is registered once per
// process, under its element name, and made only once GStreamer is up.

#include <gst/gst.h>

namespace zm {

struct ElementTypeInfo {
    GType parent;
    const char* typeName;
    const char* elementName;
    guint classSize;
    GClassInitFunc classInit;
    guint instanceSize;
    GInstanceInitFunc instanceInit;
    // The element's debug category, named after the element (GST_DEBUG=zm*:5 shows ours), made
    // as the type is registered.
    GstDebugCategory** debug = nullptr;
    const char* debugDescription = nullptr;
};

class ElementType {
public:
    // Registers the type and its element name. Call it from a function-local static, so it runs once.
    static GType registerType(const ElementTypeInfo& info);
    // Starts GStreamer when it is not running yet; false when it cannot start.
    static bool startGStreamer();
    // A new element of the type that `type` gives (registered on first use); null when GStreamer
    // cannot start.
    static GstElement* make(GType (*type)());
};

}  // namespace zm
