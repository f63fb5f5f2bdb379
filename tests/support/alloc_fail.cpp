#include "alloc_fail.h"

#include <dlfcn.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstring>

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
std::atomic<size_t> bootUsed{0};
std::atomic<bool> resolving{false};

std::atomic<long> countdown{-1};
std::atomic<bool> fired{false};
std::atomic<long> calls{0};
std::atomic<long> live{0};

bool inBootArena(const void* p) {
    auto* b = static_cast<const unsigned char*>(p);
    return b >= bootArena && b < bootArena + sizeof bootArena;
}

void* bootAllocate(size_t n) {
    const size_t step = (n + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1);
    const size_t at = bootUsed.fetch_add(step);
    if (at + step > sizeof bootArena) return nullptr;
    return bootArena + at;  // static storage: already zero
}

void resolve() {
    if (realFree) return;
    resolving = true;
    realMalloc = reinterpret_cast<MallocFn>(dlsym(RTLD_NEXT, "malloc"));
    realCalloc = reinterpret_cast<CallocFn>(dlsym(RTLD_NEXT, "calloc"));
    realRealloc = reinterpret_cast<ReallocFn>(dlsym(RTLD_NEXT, "realloc"));
    realFree = reinterpret_cast<FreeFn>(dlsym(RTLD_NEXT, "free"));
    resolving = false;
}

bool shouldFail() {
    calls.fetch_add(1, std::memory_order_relaxed);
    if (countdown.load(std::memory_order_relaxed) < 0) return false;
    if (countdown.fetch_sub(1) != 0) return false;
    countdown = -1;
    fired = true;
    errno = ENOMEM;
    return true;
}

}  // namespace

namespace duv_test {

void FailAllocationAt(long k) {
    fired = false;
    countdown = k;
}

void StopFailingAllocations() { countdown = -1; }

bool AllocationFailureFired() { return fired; }

long AllocationCalls() { return calls; }

long LiveBlocks() { return live; }

}  // namespace duv_test

extern "C" {

void* malloc(size_t n) {
    if (resolving) return bootAllocate(n);
    resolve();
    if (shouldFail()) return nullptr;
    void* p = realMalloc(n);
    if (p) ++live;
    return p;
}

void* calloc(size_t count, size_t n) {
    if (resolving) return bootAllocate(count * n);
    resolve();
    if (shouldFail()) return nullptr;
    void* p = realCalloc(count, n);
    if (p) ++live;
    return p;
}

void* realloc(void* old, size_t n) {
    if (resolving) return bootAllocate(n);
    resolve();
    if (old && inBootArena(old)) {
        void* p = realMalloc(n);
        if (p) {
            ++live;
            const size_t room = sizeof bootArena - static_cast<size_t>(static_cast<unsigned char*>(old) - bootArena);
            std::memcpy(p, old, n < room ? n : room);
        }
        return p;
    }
    if (shouldFail()) return nullptr;
    void* p = realRealloc(old, n);
    if (!old && p) ++live;
    if (old && n == 0 && !p) --live;  // glibc frees the block
    return p;
}

void free(void* p) {
    if (!p || inBootArena(p)) return;
    resolve();
    --live;
    realFree(p);
}

}  // extern "C"
