/*
 * Presents the zmrmvideosink element as a settings object. Settings pass through RmVideoSink with
 * texts cut to fixed buffers, the position is read back in milliseconds, and a graph's Stop
 * finishes the output file.
 */
#include "tools/rmvideo/RmVideoRenderer.h"

#include "tools/rmvideo/RmVideoSink.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace zm::rmvideo {

namespace {

// A text cut to the settings' size, never inside a UTF-8 character.
QByteArray cutText(const char* text)
{
    QByteArray bytes(text);
    // Leaves room for the NUL that copyOut adds. A longer text is cut after stepping back over
    // UTF-8 continuation bytes (10xxxxxx): if end is 7 and bytes 6 and 7 are C3 A9, end becomes 6
    // and six bytes are kept.
    int end = kRmVideoTextBytes - 1;
    if (bytes.size() <= end) return bytes;
    while (end > 0 && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80) --end;
    return bytes.left(end);
}

void copyOut(const QByteArray& text, char* out, int size)
{
    // Writes at most size - 1 bytes and always a NUL, so size must be at least 1.
    const int n = std::min<int>(text.size(), size - 1);
    std::memcpy(out, text.constData(), n);
    out[n] = '\0';
}

}  // namespace

ComPtr<IUnknown> RmVideoRenderer::create()
{
    GstElement* element = RmVideoSink::create();
    // A null element gives an empty pointer, which the class table's factory hands back.
    if (!element) return {};
    return ComPtr<IRmVideoSettings>(new RmVideoRenderer(element)).query<IUnknown>();
}

RmVideoRenderer::RmVideoRenderer(GstElement* element)
{
    setElement(element, CLSID_RmVideoRenderer);
}

HRESULT RmVideoRenderer::Stop()
{
    return RmVideoSink::finish(element()) ? S_OK : E_FAIL;
}

HRESULT RmVideoRenderer::GetPosition(std::int32_t* position)
{
    if (!position) return E_POINTER;
    // Nanoseconds become milliseconds, clamped to the int32 maximum (about 24.8 days) rather than
    // wrapping.
    const std::int64_t ms = RmVideoSink::position(element()) / 1000000;
    *position = static_cast<std::int32_t>(std::min<std::int64_t>(ms, std::numeric_limits<std::int32_t>::max()));
    return S_OK;
}

HRESULT RmVideoRenderer::GetSettings(char* file, std::int32_t fileBytes, char* title, char* author, char* copyright,
                                     std::int32_t* perfectPlay, std::int32_t* recordable, float* frameRate,
                                     std::int32_t* speedVsQuality)
{
    if (!file || !title || !author || !copyright || !perfectPlay || !recordable || !frameRate || !speedVsQuality) return E_POINTER;
    const EncoderSettings s = RmVideoSink::settings(element());
    // The path is never cut: a buffer without room for it and its NUL fails with nothing written.
    // The text buffers are taken to hold kRmVideoTextBytes, which PutSettings' cut keeps them
    // within.
    if (fileBytes <= s.file.size()) return E_FAIL;
    copyOut(s.file, file, fileBytes);
    copyOut(s.title, title, kRmVideoTextBytes);
    copyOut(s.author, author, kRmVideoTextBytes);
    copyOut(s.copyright, copyright, kRmVideoTextBytes);
    *perfectPlay = s.perfectPlay;
    *recordable = s.recordable;
    *frameRate = s.frameRate;
    *speedVsQuality = s.speedVsQuality;
    return S_OK;
}

HRESULT RmVideoRenderer::PutSettings(const char* file, const char* title, const char* author, const char* copyright,
                                     const std::int32_t* perfectPlay, const std::int32_t* recordable, const float* frameRate,
                                     const std::int32_t* speedVsQuality)
{
    if (!file || !title || !author || !copyright || !perfectPlay || !recordable || !frameRate || !speedVsQuality) return E_POINTER;
    // A NaN rate fails the > 0 test, so only positive finite rates pass; the path is kept whole
    // while the texts are cut.
    if (!*file || !(*frameRate > 0.0f) || !std::isfinite(*frameRate)) return E_INVALIDARG;
    EncoderSettings s;
    s.file = QByteArray(file);
    s.title = cutText(title);
    s.author = cutText(author);
    s.copyright = cutText(copyright);
    s.perfectPlay = *perfectPlay;
    s.recordable = *recordable;
    s.frameRate = *frameRate;
    s.speedVsQuality = *speedVsQuality;
    // Refused while the element encodes, between its start and its stop.
    return RmVideoSink::setSettings(element(), s) ? S_OK : VFW_E_WRONG_STATE;
}

}  // namespace zm::rmvideo
