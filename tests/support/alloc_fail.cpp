// SPDX-License-Identifier: MIT
#include "alloc_fail.h"

#if !defined(_WIN32)
#include <dlfcn.h>
#endif

#include <cerrno>
#include <cstddef>

// This file is compiled without sanitizer instrumentation: the allocator
// hooks run before a sanitizer runtime has set itself up, when an
// instrumented memory access would fault. For the same reason the counters
// use compiler builtins rather than std::atomic, whose inline members could
// be shared with instrumented code.

#if defined(_WIN32)

// Windows binds each module's calls to the C runtime's allocator when it is
// loaded, so no definition here could take them over. The test programs
// link the library's objects themselves with --wrap=malloc (and calloc,
// realloc, free): every call in the program reaches the hooks below under
// the name __wrap_malloc, and __real_malloc is the runtime's.
#define DUV_HOOK(name) __wrap_##name
extern "C" void* __real_malloc(size_t);
extern "C" void* __real_calloc(size_t, size_t);
extern "C" void* __real_realloc(void*, size_t);
extern "C" void __real_free(void*);

#else

#define DUV_HOOK(name) name
// A sanitizer runtime linked statically into the executable (clang's) has
// its allocator behind these names, and RTLD_NEXT would skip past it to
// libc's; where the names exist they are the allocator to forward to.
extern "C" void* __interceptor_malloc(size_t) __attribute__((weak));
extern "C" void* __interceptor_calloc(size_t, size_t) __attribute__((weak));
extern "C" void* __interceptor_realloc(void*, size_t) __attribute__((weak));
extern "C" void __interceptor_free(void*) __attribute__((weak));

#endif

namespace {

using MallocFn = void* (*)(size_t);
using CallocFn = void* (*)(size_t, size_t);
using ReallocFn = void* (*)(void*, size_t);
using FreeFn = void (*)(void*);

MallocFn realMalloc;
CallocFn realCalloc;
ReallocFn realRealloc;
FreeFn realFree;

// dlsym may allocate while we look the real functions up; those requests are
// served from a small static arena that is never returned.
alignas(std::max_align_t) unsigned char bootArena[16384];
size_t bootUsed;
bool resolving;

long countdown = -1;
bool fired;
long calls;
long live;

template <class T>
T load(const T& v) {
    return __atomic_load_n(&v, __ATOMIC_SEQ_CST);
}
template <class T>
void store(T& v, T x) {
    __atomic_store_n(&v, x, __ATOMIC_SEQ_CST);
}
long add(long& v, long d) {
    return __atomic_fetch_add(&v, d, __ATOMIC_SEQ_CST);
}

bool inBootArena(const void* p) {
    auto* b = static_cast<const unsigned char*>(p);
    return b >= bootArena && b < bootArena + sizeof bootArena;
}

void* bootAllocate(size_t n) {
    const size_t step = (n + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1);
    const size_t at = __atomic_fetch_add(&bootUsed, step, __ATOMIC_SEQ_CST);
    if (at + step > sizeof bootArena) return nullptr;
    return bootArena + at;  // static storage: already zero
}

void resolve() {
    if (load(realFree)) return;
#if defined(_WIN32)
    store(realMalloc, &__real_malloc);
    store(realCalloc, &__real_calloc);
    store(realRealloc, &__real_realloc);
    store(realFree, &__real_free);
#else
    if (__interceptor_malloc && __interceptor_calloc && __interceptor_realloc && __interceptor_free) {
        store(realMalloc, &__interceptor_malloc);
        store(realCalloc, &__interceptor_calloc);
        store(realRealloc, &__interceptor_realloc);
        store(realFree, &__interceptor_free);
        return;
    }
    store(resolving, true);
    store(realMalloc, reinterpret_cast<MallocFn>(dlsym(RTLD_NEXT, "malloc")));
    store(realCalloc, reinterpret_cast<CallocFn>(dlsym(RTLD_NEXT, "calloc")));
    store(realRealloc, reinterpret_cast<ReallocFn>(dlsym(RTLD_NEXT, "realloc")));
    store(realFree, reinterpret_cast<FreeFn>(dlsym(RTLD_NEXT, "free")));
    store(resolving, false);
#endif
}

bool shouldFail() {
    add(calls, 1);
    if (load(countdown) < 0) return false;
    if (add(countdown, -1) != 0) return false;
    store(countdown, -1L);
    store(fired, true);
    errno = ENOMEM;
    return true;
}

}  // namespace

namespace duv_test {

void FailAllocationAt(long k) {
    store(fired, false);
    store(countdown, k);
}

void StopFailingAllocations() {
    store(countdown, -1L);
}

bool AllocationFailureFired() {
    return load(fired);
}

long AllocationCalls() {
    return load(calls);
}

long LiveBlocks() {
    return load(live);
}

}  // namespace duv_test

extern "C" {

void* DUV_HOOK(malloc)(size_t n) {
    if (load(resolving)) return bootAllocate(n);
    resolve();
    if (shouldFail()) return nullptr;
    void* p = realMalloc(n);
    if (p) add(live, 1);
    return p;
}

void* DUV_HOOK(calloc)(size_t count, size_t n) {
    if (load(resolving)) return bootAllocate(count * n);
    resolve();
    if (shouldFail()) return nullptr;
    void* p = realCalloc(count, n);
    if (p) add(live, 1);
    return p;
}

void* DUV_HOOK(realloc)(void* old, size_t n) {
    if (load(resolving)) return bootAllocate(n);
    resolve();
    if (old && inBootArena(old)) {
        void* p = realMalloc(n);
        if (p) {
            add(live, 1);
            const size_t room = sizeof bootArena - static_cast<size_t>(static_cast<unsigned char*>(old) - bootArena);
            __builtin_memcpy(p, old, n < room ? n : room);
        }
        return p;
    }
    if (shouldFail()) return nullptr;
    void* p = realRealloc(old, n);
    if (!old && p) add(live, 1);
    if (old && n == 0 && !p) add(live, -1);  // glibc frees the block
    return p;
}

void DUV_HOOK(free)(void* p) {
    if (!p || inBootArena(p)) return;
    resolve();
    add(live, -1);
    realFree(p);
}

}  // extern "C"
