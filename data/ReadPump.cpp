/*
 * Runs pending window events when none has run yet or the interval has passed.
 */
#include "data/ReadPump.h"

#include "platform/system/Pump.h"

namespace zmdata {

void ReadPump::runIfDue()
{
    if (last_.isValid() && last_.elapsed() < intervalMs_) return;
    zm::Pump::run();
    last_.start();
}

}  // namespace zmdata
