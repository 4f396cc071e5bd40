#include "data/ReadPump.h"

#include "platform/system/Pump.h"

namespace zmdata {

void ReadPump::run()
{
    constexpr unsigned kCallsPerLook = 32;
    if (last_.isValid() && (++calls_ % kCallsPerLook != 0 || last_.elapsed() < intervalMs_)) return;
    zm::Pump::run();
    last_.start();
}

}  // namespace zmdata
