// The shared reference holder: what each way of filling, moving and emptying it leaves on the
// reference count, for an element (a GstObject) and for mini objects (caps, buffer).

#include "platform/media/GstRef.h"

#include <gtest/gtest.h>

namespace zm {
namespace {

// Reads the count from the object itself. GstElement uses the GstObject counter, while caps and
// buffers use the mini-object counter.
int countOf(GstElement* e) { return int(GST_OBJECT_REFCOUNT_VALUE(e)); }
int countOf(GstCaps* c) { return GST_MINI_OBJECT_REFCOUNT_VALUE(c); }
int countOf(GstBuffer* b) { return GST_MINI_OBJECT_REFCOUNT_VALUE(b); }

// Takes one more reference through the holder's own traits. The adopting cases can then hand over
// a reference that the test does not keep, and the holder must drop it when it goes.
template <typename T>
T* extraRef(T* p) { return GstRefTraits<T>::ref(p); }

// One table row: the steps run on two empty holders, then the count, which holders are filled and
// what they point at are checked.
template <typename T>
struct Case {
    const char* name;
    void (*steps)(GstRef<T>& a, GstRef<T>& b, T* object);
    int held;  // references the two holders hold once the steps are done
    bool aFilled;
    bool bFilled;
};

// The test keeps one reference of its own throughout, so the count is 1 + what the holders hold,
// and back to 1 once both are gone.
template <typename T>
void runTable(T* object)
{
    // The counts add up, for example in the move-assignment row: a and b take one each (count 3),
    // then moving a into b must drop b's old one, leaving 2, which is 1 plus held 1.
    const Case<T> cases[] = {
        {"empty", [](GstRef<T>&, GstRef<T>&, T*) {}, 0, false, false},
        {"adopt takes the given reference", [](GstRef<T>& a, GstRef<T>&, T* o) { a = adoptRef(extraRef(o)); }, 1, true, false},
        {"addRef takes one of its own", [](GstRef<T>& a, GstRef<T>&, T* o) { a = addRef(o); }, 1, true, false},
        {"addRef of nothing holds nothing", [](GstRef<T>& a, GstRef<T>&, T*) { a = addRef<T>(nullptr); }, 0, false, false},
        {"two holders, two references", [](GstRef<T>& a, GstRef<T>& b, T* o) { a = addRef(o); b = addRef(o); }, 2, true, true},
        {"move construction carries the reference",
         [](GstRef<T>& a, GstRef<T>& b, T* o) {
             a = addRef(o);
             // Moving out leaves a empty, so aFilled is false while the single reference ends in
             // b.
             GstRef<T> moved(std::move(a));
             b = std::move(moved);
         },
         1, false, true},
        {"move assignment releases what the target held",
         [](GstRef<T>& a, GstRef<T>& b, T* o) {
             a = addRef(o);
             b = addRef(o);
             b = std::move(a);
         },
         1, false, true},
        {"self move keeps the reference",
         [](GstRef<T>& a, GstRef<T>&, T* o) {
             a = addRef(o);
             // A second name for a makes the move assignment see one holder as both source and
             // target; the count must stay at 2.
             GstRef<T>& same = a;
             a = std::move(same);
         },
         1, true, false},
        {"reset releases", [](GstRef<T>& a, GstRef<T>&, T* o) { a = addRef(o); a.reset(); }, 0, false, false},
        {"reset adopts the new one",
         [](GstRef<T>& a, GstRef<T>&, T* o) {
             a = addRef(o);
             // The extra reference replaces the one addRef took, which reset must drop, so held
             // stays 1.
             a.reset(extraRef(o));
         },
         1, true, false},
        {"release hands the reference over",
         [](GstRef<T>& a, GstRef<T>& b, T* o) {
             a = addRef(o);
             // release empties a without touching the count, and adoptRef gives that same
             // reference to b.
             b = adoptRef(a.release());
         },
         1, false, true},
        {"assigning null releases", [](GstRef<T>& a, GstRef<T>&, T* o) { a = addRef(o); a = nullptr; }, 0, false, false},
    };
    for (const Case<T>& c : cases) {
        {
            GstRef<T> a;
            GstRef<T> b;
            c.steps(a, b, object);
            EXPECT_EQ(1 + c.held, countOf(object)) << c.name;
            EXPECT_EQ(c.aFilled, bool(a)) << c.name;
            EXPECT_EQ(c.bFilled, bool(b)) << c.name;
            EXPECT_EQ(c.aFilled ? object : nullptr, a.get()) << c.name;
            EXPECT_EQ(c.bFilled ? object : nullptr, b.get()) << c.name;
        }
        EXPECT_EQ(1, countOf(object)) << c.name << ": after both holders went";
    }
}

TEST(GstRef, ElementReferences)
{
    gst_init(nullptr, nullptr);
    GstElement* element = gst_element_factory_make("identity", nullptr);
    ASSERT_NE(nullptr, element);
    // A new element is floating; sinking it makes it the test's single reference, so the count
    // starts at 1 as runTable expects.
    gst_object_ref_sink(element);
    runTable(element);
    gst_object_unref(element);
}

TEST(GstRef, MiniObjectReferences)
{
    gst_init(nullptr, nullptr);
    // Caps and buffers start at count 1 from their constructors; that is the test's own reference.
    GstCaps* caps = gst_caps_new_empty_simple("video/x-raw");
    runTable(caps);
    gst_caps_unref(caps);
    GstBuffer* buffer = gst_buffer_new();
    runTable(buffer);
    gst_buffer_unref(buffer);
}

TEST(GstRef, OutSlotTakesWhatACallGives)
{
    gst_init(nullptr, nullptr);
    GstRef<GError> error;
    // Parsing an unknown element name fails and writes the GError through the holder's out slot.
    // Any element still returned is sunk and held, so it is released.
    GstElement* parsed = gst_parse_launch("no-such-element-here", error.out());
    const GstRef<GstElement> bad = adoptRef(parsed ? GST_ELEMENT(gst_object_ref_sink(parsed)) : nullptr);
    ASSERT_TRUE(error);
    EXPECT_NE(nullptr, error->message);

    GstRef<gchar> text = adoptRef(g_strdup("first"));
    gchar** slot = text.out();
    EXPECT_EQ(nullptr, *slot);  // the old text is freed before the slot is lent
    *slot = g_strdup("second");
    EXPECT_STREQ("second", text.get());
}

}  // namespace
}  // namespace zm
