/*
 * Parses the EMBED name/value pairs into EmbedAttributes. Names and words are matched
 * case-insensitively without a locale, and dimensions go through a saturating integer parser.
 */
#include "plugin/browser/EmbedAttributes.h"

#include <cstring>
#include <limits>

namespace zm::npplugin {

namespace {

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool equalsNoCase(const char* a, const char* b)
{
    // Stops at the end of the shorter string. The final test holds only when both end together, so
    // a prefix does not match.
    for (; *a && *b; ++a, ++b)
        if (lower(*a) != lower(*b)) return false;
    return *a == *b;
}

std::int32_t parseDimension(const char* text)
{
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    // Accumulate towards the sign's limit so INT32_MIN itself parses.
    const std::int64_t limit = negative ? -std::int64_t(std::numeric_limits<std::int32_t>::min())
                                        : std::int64_t(std::numeric_limits<std::int32_t>::max());
    std::int64_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        // Example: "99999999999" stops at 2147483647, and "-3000000000" stops at 2147483648 and
        // negates to INT32_MIN.
        if (value >= limit) {
            value = limit;
            break;
        }
    }
    // Parsing ends at the first non-digit, so "100px" gives 100 and "abc" gives 0.
    return static_cast<std::int32_t>(negative ? -value : value);
}

EmbedAttributes EmbedAttributes::read(int count, const char* const* names, const char* const* values)
{
    EmbedAttributes a;
    if (!names || !values) return a;
    for (int i = 0; i < count; ++i) {
        const char* name = names[i];
        const char* value = values[i];
        if (!name || !value) continue;
        // strnlen bounded one past the maximum finds an overlong value without scanning further.
        if (strnlen(value, kMaxValueLength + 1) > kMaxValueLength) continue;
        if (equalsNoCase(name, "width")) {
            a.width = parseDimension(value);
        } else if (equalsNoCase(name, "height")) {
            a.height = parseDimension(value);
        } else if (equalsNoCase(name, "videosource")) {
            a.videosource = value;
        } else {
            for (int f = 0; f < FlagCount; ++f) {
                if (!equalsNoCase(name, kFlagSpecs[f].attribute)) continue;
                // Only the word opposite to the default changes a flag, and nothing sets it back.
                // Example: "autostart=true" turns AutoStart on, and a later "autostart=false"
                // leaves it on.
                if (equalsNoCase(value, kFlagSpecs[f].byDefault ? "false" : "true")) a.flags[f] = !kFlagSpecs[f].byDefault;
                // The first matching spec ends the search.
                break;
            }
        }
    }
    return a;
}

}  // namespace zm::npplugin
