// libFuzzer entry point of the page host's EMBED reader: any bytes as a page. Every attribute
// has a name without blanks, "/" or ">", and decoding never makes text longer than the page.

#include "tests/fuzz/FuzzCheck.h"
#include "tools/zmnphost/EmbedParser.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view page(reinterpret_cast<const char*>(data), size);
    std::size_t total = 0;
    QString problem;
    for (const zm::nphost::EmbedElement& element : zm::nphost::parseEmbeds(page)) {
        for (const zm::nphost::EmbedAttribute& a : element.attributes) {
            if (a.name.empty() || a.name.find_first_of(" \t\r\n\f>/") != std::string::npos) problem = QStringLiteral("bad attribute name");
            total += a.name.size() + a.value.size();
        }
    }
    if (total > size) problem = QStringLiteral("attributes longer than the page");
    return zmtest::fuzzVerdict("embed page", problem);
}
