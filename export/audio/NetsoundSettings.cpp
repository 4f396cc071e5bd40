/*
 * Keeps one settings set for the process behind a mutex. put cuts each text to its byte limit
 * before taking the lock, then replaces all seven values together. get copies the values out as
 * NUL-terminated strings under the lock, and values returns a copy.
 */
#include "export/audio/NetsoundSettings.h"

#include <cstring>

namespace zm::netsound {

namespace {

void copyOut(const std::string& text, char* out)
{
    // Copies the terminator too, so the caller's buffer needs the text's size plus 1 bytes.
    std::memcpy(out, text.c_str(), text.size() + 1);
}

}  // namespace

NetsoundSettings& NetsoundSettings::process()
{
    // A function-local static, created once on first use, even under concurrent calls.
    static NetsoundSettings settings;
    return settings;
}

std::string NetsoundSettings::cut(const char* text, std::size_t maxBytes)
{
    // strnlen reads at most maxBytes + 1 bytes; a length of maxBytes or less means the whole text
    // fits.
    std::size_t n = strnlen(text, maxBytes + 1);
    if (n <= maxBytes) return std::string(text, n);
    n = maxBytes;
    // Back off continuation bytes, then the lead byte of the character they belong to.
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    return std::string(text, n);
}

HRESULT NetsoundSettings::get(char* file, char* title, char* author, char* copyright, std::int32_t* perfectPlay,
                              std::int32_t* selectiveRecord, std::int32_t* audioCodec) const
{
    if (!file || !title || !author || !copyright || !perfectPlay || !selectiveRecord || !audioCodec) return E_POINTER;
    std::lock_guard lock(lock_);
    copyOut(values_.file, file);
    copyOut(values_.title, title);
    copyOut(values_.author, author);
    copyOut(values_.copyright, copyright);
    *perfectPlay = values_.perfectPlay;
    *selectiveRecord = values_.selectiveRecord;
    *audioCodec = values_.audioCodec;
    return S_OK;
}

HRESULT NetsoundSettings::put(const char* file, const char* title, const char* author, const char* copyright,
                              const std::int32_t* perfectPlay, const std::int32_t* selectiveRecord, const std::int32_t* audioCodec)
{
    if (!file || !title || !author || !copyright || !perfectPlay || !selectiveRecord || !audioCodec) return E_POINTER;
    // The texts are cut before locking, so the lock is held only for the move.
    NetsoundValues v{cut(file, kFileBytes), cut(title, kTextBytes),  cut(author, kTextBytes), cut(copyright, kTextBytes),
                     *perfectPlay,         *selectiveRecord,        *audioCodec};
    std::lock_guard lock(lock_);
    values_ = std::move(v);
    return S_OK;
}

NetsoundValues NetsoundSettings::values() const
{
    std::lock_guard lock(lock_);
    return values_;
}

}  // namespace zm::netsound
