// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdio>

#include "capture.h"
#include "pLastError.h"
#include "plog.h"

namespace {

// Captures the log, standard error and standard output around one call, to show that all three
// stay empty.
TEST(LastError, WritesNothingToTheLogOrTheStandardStreams) {
    duv_test::RecordingLogger recorder;
    ASSERT_EQ(PLogInit(&recorder.logger, 0), DUV_SUCCESS);
    duv_test::StderrCapture err;
    testing::internal::CaptureStdout();
    printGetLastErrorInternal();
    // Pushes out buffered text, which the capture could otherwise miss.
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(err.text(), "");
    EXPECT_EQ(PLogShutdown(), DUV_SUCCESS);
    EXPECT_EQ(recorder.text, "");
}

}  // namespace
