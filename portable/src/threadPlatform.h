/* SPDX-License-Identifier: MIT */
// The calling thread's identity, as its system gives it: pthread_self on
// POSIX, the thread's id on Windows. UNIX/threads.cpp and WIN32/threads.cpp
// answer for it; the build picks one.
#pragma once

namespace duv {

// Room of one size on every system, so that a record that keeps an
// identity has one layout everywhere; the bytes past the system's own are
// zero. Nothing compares identities.
struct ThreadIdentity {
    alignas(8) unsigned char bytes[8];
};

ThreadIdentity currentThreadIdentity();

}  // namespace duv
