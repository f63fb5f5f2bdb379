// SPDX-License-Identifier: MIT
#include "pLastError.h"

extern "C" {

// There is no platform error text to fetch here, and the call must stay
// silent: it writes nothing, not even to the log.
void printGetLastErrorInternal(void) {}

}  // extern "C"
