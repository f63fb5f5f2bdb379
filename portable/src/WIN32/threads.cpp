// SPDX-License-Identifier: MIT
#include "threadPlatform.h"

#include <windows.h>

#include <cstring>

namespace duv {

// The memcpy below relies on this bound to stay inside bytes.
static_assert(sizeof(DWORD) <= sizeof(ThreadIdentity::bytes));

ThreadIdentity currentThreadIdentity() {
    // The id fills four bytes; any after them stay zero, so repeated calls on one thread give
    // equal bytes.
    ThreadIdentity identity{};
    const DWORD self = GetCurrentThreadId();
    std::memcpy(identity.bytes, &self, sizeof self);
    return identity;
}

}  // namespace duv
