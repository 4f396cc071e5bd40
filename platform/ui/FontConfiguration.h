#pragma once
// The system's font configuration (fontconfig's files and font cache), which Qt reads at the first
// text it lays out. Loading it ahead, on a worker thread, takes that read off the user-interface
// thread; fontconfig keeps one configuration a process, so a load that races Qt's is harmless.

namespace zm {

class FontConfiguration {
public:
    static void load();
};

}  // namespace zm
