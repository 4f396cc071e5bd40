#pragma once
// Transparent huge pages for the heap of a program that shows video. Such a program touches
// hundreds of megabytes of fresh heap in its first second (frames, their copies and scaled
// surfaces, window surfaces), and faulting that in 4 KiB pages took more of the page host's
// time than any of its own work. glibc's malloc backs its heap with huge pages when the tunable
// glibc.malloc.hugetlb=1 is set, which it reads only as a process starts, and no call sets from
// inside a running process: so the program starts itself once more with it set, and then puts
// the environment back as it was, so that programs it starts in turn get what it was given.
//
// The second start happens only where it does what it is for and starts the same program: the
// machine gives huge pages on request (madvise mode; glibc ignores the tunable otherwise), the
// user chose no hugetlb setting, the heap is glibc's (not under valgrind, a sanitizer or another
// allocator), the kernel started the program itself (not the dynamic loader run as a program)
// and its file is still the one at its path (not deleted, not replaced). A marker tells the
// second start from the first; it names the process (id and start time, which an exec keeps), so
// a marker inherited from elsewhere is never taken for it and is handed on as it came.

#include <optional>
#include <string>

namespace zm {

class HugePageHeap {
public:
    // Call first thing in main(), before any thread or library starts; may not return (the
    // program starts again with the same arguments). Also keeps glibc to eight arenas, which it
    // only does when told before its arenas first grow past that.
    static void ensure(char** argv);

    // What the first start hands its second: who it is and the variables as they were.
    struct Marker {
        std::string identity;
        std::optional<std::string> tunables;   // GLIBC_TUNABLES as given
        std::optional<std::string> inherited;  // a marker variable given from elsewhere
        bool operator==(const Marker&) const = default;
    };
    static std::string encodeMarker(const Marker& marker);
    // Nothing when the text is not a marker this writes.
    static std::optional<Marker> decodeMarker(const std::string& text);
    // "<process id>.<start time>", the same before and after an exec; empty when unknown.
    static std::string processIdentity();
};

}  // namespace zm
