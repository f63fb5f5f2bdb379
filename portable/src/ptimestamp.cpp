// SPDX-License-Identifier: MIT
#include "ptimestamp.h"

#include <cstdint>

extern "C" {

// A missing stamp is tolerated rather than read through: Set leaves nothing
// to set and Diff, having no way to report it, gives 0.

void PTimeStampSet(PTimeStamp* stamp) {
    if (!stamp) return;
    stamp->seconds = 0;
    stamp->milliseconds = 0;
}

// Worked in unsigned 32 bits so that every step wraps instead of overflowing;
// read back as signed, an earlier stamp1 gives a negative difference.
int32_t PTimeStampDiff(const PTimeStamp* stamp1, const PTimeStamp* stamp2) {
    if (!stamp1 || !stamp2) return 0;
    uint32_t ms = static_cast<uint32_t>(stamp1->seconds) - static_cast<uint32_t>(stamp2->seconds);
    ms *= 1000u;
    ms += static_cast<uint32_t>(stamp1->milliseconds);
    ms -= static_cast<uint32_t>(stamp2->milliseconds);
    return static_cast<int32_t>(ms);
}

}  // extern "C"
