#pragma once
// Transparent huge pages for the heap of a program that shows video. Such a program touches
// hundreds of megabytes of fresh heap in its first second (frames, their copies and scaled
// surfaces, window surfaces), and faulting that in 4 KiB pages took more of the page host's
// time than any of its own work. glibc's malloc backs its heap with huge pages when the tunable
// glibc.malloc.hugetlb=1 is set, which it reads only as a process starts: so the program starts
// itself once more with it set, and then puts the setting back as it was, so that programs it
// starts in turn do not inherit it. Nothing happens where the machine has huge pages off, where
// the user chose a hugetlb setting, in sanitized builds (their allocator is not glibc's), or when
// the second start fails (the program then goes on as it is).

namespace zm {

class HugePageHeap {
public:
    // Call first thing in main(), before any thread or library starts; may not return (the
    // program starts again with the same arguments).
    static void ensure(char** argv);
};

}  // namespace zm
