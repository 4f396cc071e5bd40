#pragma once
// The reader's two messages, printed on the merge tool's standard error stream.

#include <cstdio>

namespace zm::imagemap {

inline constexpr char kDurationError[] = "Error parsing DURATION line.\n";
inline constexpr char kMapError[] = "Error parsing image map file.\n";

inline void reportDurationError(std::FILE* messages) { std::fputs(kDurationError, messages); }
inline void reportMapError(std::FILE* messages) { std::fputs(kMapError, messages); }

}  // namespace zm::imagemap
