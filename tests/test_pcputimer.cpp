// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "alloc_fail.h"
#include "capture.h"
#include "pcputimer.h"

namespace {

using duv_test::LeakCheck;
using duv_test::StderrCapture;
using Lines = std::vector<std::string>;

TEST(CPUTimer, LivesFromCreateToDestroyAndMeasuresNothing) {
    LeakCheck leaks;
    PCPUTimer timer = nullptr;
    ASSERT_EQ(PCPUTimerCreate(&timer), DUV_SUCCESS);
    ASSERT_NE(timer, nullptr);

    // The second pass uses a null handle, which start, stop, reset and reading accept just like a
    // real one; only create and destroy check their argument.
    for (PCPUTimer t : {timer, PCPUTimer{}}) {
        uint32_t elapsed = 77;
        EXPECT_EQ(PCPUTimerStart(t), DUV_SUCCESS);
        EXPECT_EQ(PCPUTimerStop(t), DUV_SUCCESS);
        EXPECT_EQ(PCPUTimerGetElapsed(t, &elapsed), DUV_SUCCESS);
        EXPECT_EQ(elapsed, 77u) << "nothing is written back";
        // A null out pointer is accepted too, as no result is stored.
        EXPECT_EQ(PCPUTimerGetElapsed(t, nullptr), DUV_SUCCESS);
        EXPECT_EQ(PCPUTimerReset(t), DUV_SUCCESS);
    }
    EXPECT_EQ(PCPUTimerDestroy(timer), DUV_SUCCESS);
}

TEST(CPUTimer, MissingHandlesAreRefusedWithoutALogLine) {
    StderrCapture err;
    EXPECT_EQ(PCPUTimerCreate(nullptr), DUV_INVALID_ARGUMENT);
    EXPECT_EQ(PCPUTimerDestroy(nullptr), DUV_INVALID_ARGUMENT);
    EXPECT_EQ(err.lines(), Lines{});
}

TEST(CPUTimer, FailedAllocationLeavesTheOutPointerAlone) {
    LeakCheck leaks;
    StderrCapture err;
    int sentinel = 0;
    // The address of a real local serves as a marker: it is compared, never dereferenced as a
    // timer.
    const auto untouched = reinterpret_cast<PCPUTimer>(&sentinel);
    // With k = 0 the single allocation fails, which counts as one point. With k = 1 the call
    // finishes before reaching the armed allocation, so it succeeds and the loop ends.
    const long points = duv_test::ForEachAllocationFailure([&](long) {
        PCPUTimer timer = untouched;
        const DUV_ReturnCode rc = PCPUTimerCreate(&timer);
        if (duv_test::AllocationFailureFired()) {
            EXPECT_EQ(rc, DUV_OUT_OF_MEMORY);
            EXPECT_EQ(timer, untouched);
        } else {
            ASSERT_EQ(rc, DUV_SUCCESS);
            EXPECT_EQ(PCPUTimerDestroy(timer), DUV_SUCCESS);
        }
    });
    EXPECT_EQ(points, 1);
    // Running out of memory is reported by the return code alone, without a log line.
    EXPECT_EQ(err.lines(), Lines{});
}

}  // namespace
