#pragma once
// Finds the EMBED elements of an HTML page, in page order, with their attributes as written.
// Tolerant like a browser: tag and attribute names in any case, values double-quoted,
// single-quoted or bare, character references decoded, comments skipped. Values are bytes of the
// page's 8-bit code page and are held whole, whatever their length: what to do with a long value
// is the plug-in's decision, never the page reader's.

#include <string>
#include <string_view>
#include <vector>

namespace zm::nphost {

struct EmbedAttribute {
    std::string name;   // as written (case kept: the plug-in sees the page's own spelling)
    std::string value;  // references decoded; empty for an attribute written without a value
};

struct EmbedElement {
    std::vector<EmbedAttribute> attributes;  // page order, repeats kept

    // The last value of `name` (compared without regard to case), or nullptr when absent.
    const std::string* find(std::string_view name) const;
};

// Every EMBED start tag of `page` that is closed by ">"; a tag cut off by the end of the page
// is dropped, as a browser shows nothing for it.
std::vector<EmbedElement> parseEmbeds(std::string_view page);

// Decodes the character references of a value into the page's code page.
std::string decodeReferences(std::string_view text);

bool equalsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace zm::nphost
