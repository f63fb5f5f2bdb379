// SPDX-License-Identifier: MIT
#include "threadPlatform.h"

#include <pthread.h>

#include <cstring>

namespace duv {

// A wider pthread_t would make the memcpy below overrun bytes, so the build stops here.
static_assert(sizeof(pthread_t) <= sizeof(ThreadIdentity::bytes));

ThreadIdentity currentThreadIdentity() {
    // Zeroed first, so that bytes past the handle's size are not left indeterminate.
    ThreadIdentity identity{};
    const pthread_t self = pthread_self();
    std::memcpy(identity.bytes, &self, sizeof self);
    return identity;
}

}  // namespace duv
