#pragma once
// The puts that set up a converter for one embedded content file, in the order it receives
// them: the size or the original-size mode, the owner window, the flags that differ from their
// defaults, the video source; the file name comes last because it starts the loading.

#include "plugin/browser/EmbedAttributes.h"
#include "platform/automation/Variant.h"

#include <string>
#include <vector>

namespace zm::npplugin {

struct ConverterPut {
    DispId id;
    Variant value;
};

// Controls narrower than this (and lower than kMinControlHeight) show the video at its own size.
constexpr std::int32_t kMinControlWidth = 240;
constexpr std::int32_t kMinControlHeight = 120;

std::vector<ConverterPut> setupPuts(const EmbedAttributes& attributes, int window, const std::string& videosource);
ConverterPut fileNamePut(const std::string& url);

// 8-bit page text as the converter's string, by the system's code page.
QString pageText(const std::string& text);

}  // namespace zm::npplugin
