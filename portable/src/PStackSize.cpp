// SPDX-License-Identifier: MIT
#include "PStackSize.h"

#include <cstdint>

extern "C" {

// The library sets no stack size of its own, so there is none to report.

void PSTACK_SIZE_INIT(void) {}

int32_t PSTACK_SIZE_GET(void) {
    return 0;
}

}  // extern "C"
