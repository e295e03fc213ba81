#include "support/system_faults.h"

namespace shotdater::test {

// The Win32 half asks the hook itself (SetFaultHook).
void SetSystemFaults(FaultHook) {}

}  // namespace shotdater::test
