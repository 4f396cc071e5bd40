#include "platform/media/FrameBlockAllocator.h"

#include "platform/ui/FramePool.h"

namespace zm {
namespace {

struct ZmFrameBlockAllocator {
    GstAllocator parent;
};
struct ZmFrameBlockAllocatorClass {
    GstAllocatorClass parent;
};

G_DEFINE_TYPE(ZmFrameBlockAllocator, zm_frame_block_allocator, GST_TYPE_ALLOCATOR)

// The block as wrapped memory: the pool gets it back when the memory goes. A prefix or padding
// asked for is kept inside the block.
GstMemory* allocBlock(GstAllocator*, gsize size, GstAllocationParams* params)
{
    const gsize prefix = params ? params->prefix : 0;
    const gsize whole = prefix + size + (params ? params->padding : 0);
    void* block = FramePool::block(whole);
    if (!block) return nullptr;
    const auto flags = params ? GstMemoryFlags(params->flags & ~GST_MEMORY_FLAG_ZERO_PREFIXED & ~GST_MEMORY_FLAG_ZERO_PADDED) : GstMemoryFlags(0);
    return gst_memory_new_wrapped(flags, block, whole, prefix, size, block, &FramePool::giveBack);
}

// Every memory made here is wrapped memory of the system allocator, which frees it.
void freeNothing(GstAllocator*, GstMemory*) {}

void zm_frame_block_allocator_class_init(ZmFrameBlockAllocatorClass* klass)
{
    GST_ALLOCATOR_CLASS(klass)->alloc = allocBlock;
    GST_ALLOCATOR_CLASS(klass)->free = freeNothing;
}

void zm_frame_block_allocator_init(ZmFrameBlockAllocator* allocator)
{
    GST_OBJECT_FLAG_SET(allocator, GST_ALLOCATOR_FLAG_CUSTOM_ALLOC);
}

}  // namespace

GstAllocator* FrameBlockAllocator::instance()
{
    static GstAllocator* const allocator = [] {
        auto* a = GST_ALLOCATOR(g_object_new(zm_frame_block_allocator_get_type(), nullptr));
        gst_object_ref_sink(a);
        return a;
    }();
    return allocator;
}

GstPadProbeReturn FrameBlockAllocator::answerAllocation(GstPad*, GstPadProbeInfo* info, gpointer)
{
    GstQuery* query = GST_PAD_PROBE_INFO_QUERY(info);
    if (GST_QUERY_TYPE(query) != GST_QUERY_ALLOCATION) return GST_PAD_PROBE_OK;
    gst_query_add_allocation_param(query, instance(), nullptr);
    return GST_PAD_PROBE_HANDLED;
}

}  // namespace zm
