/* SPDX-License-Identifier: MIT */
// Allocation-failure injection for tests.
//
// The test executable defines malloc, calloc, realloc and free itself (on
// Windows, the targets of the linker's --wrap of those names), so the
// library's allocations pass through here before they reach the platform's
// (or a sanitizer's) allocator. A test arms a failure for the k-th allocation
// from now; exactly that one returns NULL with errno ENOMEM.
#pragma once

#include <gtest/gtest.h>

namespace duv_test {

// The k-th allocation from now fails (k = 0: the very next one).
void FailAllocationAt(long k);
// Disarms a pending failure.
void StopFailingAllocations();
// True when the armed failure has been handed out since FailAllocationAt.
bool AllocationFailureFired();
// Allocation calls (malloc, calloc, realloc) made since the process started.
long AllocationCalls();
// Blocks handed out and not yet freed, process-wide. Compare two readings
// taken around library calls to see that nothing leaked.
long LiveBlocks();

// Runs attempt(k) once for each k = 0, 1, 2, ... with the k-th allocation
// failing, until an attempt completes without reaching its failing
// allocation. Returns the number of attempts in which a failure fired, that
// is the number of allocation points the operation passed through.
template <class Attempt>
long ForEachAllocationFailure(Attempt&& attempt, long limit = 10000) {
    for (long k = 0; k < limit; ++k) {
        FailAllocationAt(k);
        attempt(k);
        const bool fired = AllocationFailureFired();
        StopFailingAllocations();
        if (!fired) return k;
    }
    ADD_FAILURE() << "operation still allocating after " << limit << " attempts";
    return limit;
}

// Checks at the end of a scope that the blocks live at its start are the
// blocks live at its end.
class LeakCheck {
public:
    LeakCheck() : start_(LiveBlocks()) {}
    ~LeakCheck() { EXPECT_EQ(LiveBlocks(), start_) << "blocks leaked or freed twice"; }
    LeakCheck(const LeakCheck&) = delete;
    LeakCheck& operator=(const LeakCheck&) = delete;

private:
    long start_;
};

}  // namespace duv_test
