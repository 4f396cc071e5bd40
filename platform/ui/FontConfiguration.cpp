/*
 * Loads fontconfig's configuration and cache by initialising the library.
 */
#include "platform/ui/FontConfiguration.h"

#include <fontconfig/fontconfig.h>

namespace zm {

void FontConfiguration::load() { FcInit(); }

}  // namespace zm
