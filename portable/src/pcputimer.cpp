// SPDX-License-Identifier: MIT
#include "pcputimer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <type_traits>

#include "DUV_ReturnCode.h"
#include "threadPlatform.h"

// The timer measures nothing yet; the record keeps the room a measuring one
// would need, and the thread that made it.
struct PCPUTimer_t {
    duv::ThreadIdentity creator;
    uint32_t spare;  // left as malloc gives it: nothing reads it
    uint32_t state;  // 0 from creation on
};

static_assert(std::is_standard_layout_v<PCPUTimer_t>);
static_assert(offsetof(PCPUTimer_t, creator) == 0);
static_assert(offsetof(PCPUTimer_t, spare) >= sizeof(duv::ThreadIdentity));
static_assert(offsetof(PCPUTimer_t, state) == offsetof(PCPUTimer_t, spare) + sizeof(uint32_t));

extern "C" {

DUV_ReturnCode PCPUTimerCreate(PCPUTimer* timer) {
    if (!timer) return DUV_INVALID_ARGUMENT;
    auto* record = static_cast<PCPUTimer_t*>(std::malloc(sizeof(PCPUTimer_t)));
    if (!record) return DUV_OUT_OF_MEMORY;
    record->creator = duv::currentThreadIdentity();
    record->state = 0;
    *timer = record;
    return DUV_SUCCESS;
}

DUV_ReturnCode PCPUTimerDestroy(PCPUTimer timer) {
    if (!timer) return DUV_INVALID_ARGUMENT;
    std::free(timer);
    return DUV_SUCCESS;
}

// No clock is read, so there is nothing to start, stop, report or clear; any
// handle, a missing one included, is accepted and left as it is.

DUV_ReturnCode PCPUTimerStart(PCPUTimer) {
    return DUV_SUCCESS;
}

DUV_ReturnCode PCPUTimerStop(PCPUTimer) {
    return DUV_SUCCESS;
}

DUV_ReturnCode PCPUTimerGetElapsed(PCPUTimer, uint32_t*) {
    return DUV_SUCCESS;
}

DUV_ReturnCode PCPUTimerReset(PCPUTimer) {
    return DUV_SUCCESS;
}

}  // extern "C"
