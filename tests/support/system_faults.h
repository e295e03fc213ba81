#pragma once
// Puts a fault hook between the platform half and the system: in the half's table of system
// calls, each call told to the hook as the fault point it stands for.

#include "base/faults.h"

namespace shotdater::test {

// Installs the hook, or (nullptr) the system's own calls again.
void SetSystemFaults(FaultHook hook);

}  // namespace shotdater::test
