#pragma once
// Times as the authoring program writes them: "days:hours:minutes:seconds:milliseconds", no
// leading zeros. The editing window's time box and the image map share it.

#include <QString>

#include <cstdint>

namespace zm::maker {

// Milliseconds as "d:h:m:s:ms" (parts truncated toward zero).
QString TimeString(std::int32_t ms);

}  // namespace zm::maker
