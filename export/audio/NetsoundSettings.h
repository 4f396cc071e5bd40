#pragma once
// The encoder settings of the audio renderer: one set for the process, shared by every renderer
// and guarded by its own lock. Texts are UTF-8, cut to their stored sizes at a character boundary.

#include "platform/automation/Types.h"

#include <cstdint>
#include <mutex>
#include <string>

namespace zm::netsound {

struct NetsoundValues {
    std::string file = " ";  // one blank: no output file, nothing is encoded
    std::string title = "Title";
    std::string author = "Author";
    std::string copyright = "Copyright";
    std::int32_t perfectPlay = 1;
    std::int32_t selectiveRecord = 0;
    std::int32_t audioCodec = 0;

    bool operator==(const NetsoundValues&) const = default;
};

class NetsoundSettings {
public:
    static constexpr std::size_t kFileBytes = 263;
    static constexpr std::size_t kTextBytes = 127;

    // The process's set.
    static NetsoundSettings& process();

    // INetsoundSettings: file takes kFileBytes + 1 bytes, the texts kTextBytes + 1; E_POINTER for a null pointer.
    HRESULT get(char* file, char* title, char* author, char* copyright, std::int32_t* perfectPlay, std::int32_t* selectiveRecord,
                std::int32_t* audioCodec) const;
    HRESULT put(const char* file, const char* title, const char* author, const char* copyright, const std::int32_t* perfectPlay,
                const std::int32_t* selectiveRecord, const std::int32_t* audioCodec);

    NetsoundValues values() const;

    // At most maxBytes of text, not ending inside a UTF-8 character.
    static std::string cut(const char* text, std::size_t maxBytes);

private:
    mutable std::mutex lock_;
    NetsoundValues values_;
};

}  // namespace zm::netsound
