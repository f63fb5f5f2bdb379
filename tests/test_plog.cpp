// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "DUV_ReturnCode.h"
#include "alloc_fail.h"
#include "capture.h"
#include "system.h"
#include "plog.h"
#include "tempdir.h"

using duv_test::RecordingLogger;
using duv_test::StderrCapture;
using Lines = std::vector<std::string>;

namespace {

// Every test starts and ends with no logger installed.
class Log : public ::testing::Test {
protected:
    // The installed logger is process-wide, so one left over would catch this test's output. A
    // fatal failure here keeps the test body from running.
    void SetUp() override { ASSERT_EQ(installed(), 0); }
    void TearDown() override {
        // Tests that leave rec installed rely on this call, while those that shut down themselves
        // skip it.
        if (installed()) PLogShutdown();
    }
    // Outlives the test body, since TearDown may still shut it down.
    RecordingLogger rec;

    static int installed() {
        // Neither 0 nor 1, so a query that reports success without storing a value cannot pass for
        // "none installed".
        int on = -1;
        EXPECT_EQ(PLogIsInitialized(&on), DUV_SUCCESS);
        return on;
    }
};

TEST_F(Log, WithoutLoggerErrorsGoToStderrAndMessagesNowhere) {
    StderrCapture err;
    EXPECT_EQ(PLogError("DUV_INVALID_ARGUMENT"), DUV_SUCCESS);
    // PLogMessage has no fallback. Its text is missing from the captured stderr below, which holds
    // the two PLogError lines alone.
    EXPECT_EQ(PLogMessage("DUV_INVALID_ARGUMENT"), DUV_INVALID_STATE);
    EXPECT_EQ(PLogError("%d items", 5), DUV_SUCCESS);
    EXPECT_EQ(err.text(), "DUV_INVALID_ARGUMENT\n5 items\n");
}

TEST_F(Log, OnlyAFormatThatBeginsWithBufferOverflowIsDropped) {
    // Pass 0 has no logger and checks stderr, then installs rec as its last step. Pass 1 repeats
    // the same six calls through rec, so rec holds the lines of that pass alone.
    for (int pass = 0; pass < 2; ++pass) {
        StderrCapture err;
        EXPECT_EQ(PLogError("DUV_BUFFER_OVERFLOW"), DUV_SUCCESS);
        EXPECT_EQ(PLogError("DUV_BUFFER_OVERFLOW in %s:%d", "f.c", 3), DUV_SUCCESS);
        // The match is a plain prefix test on the format before any formatting, so a longer word
        // is dropped too, while the same text passed as an argument to "%s" is kept.
        EXPECT_EQ(PLogError("DUV_BUFFER_OVERFLOWING"), DUV_SUCCESS);
        PLogError("%s", "DUV_BUFFER_OVERFLOW");
        PLogError("x DUV_BUFFER_OVERFLOW");
        PLogError("DUV_BUFFER_OVERFLO");
        const Lines expected = {"DUV_BUFFER_OVERFLOW", "x DUV_BUFFER_OVERFLOW", "DUV_BUFFER_OVERFLO"};
        if (pass == 0) {
            EXPECT_EQ(err.lines(), expected);
            ASSERT_EQ(PLogInit(&rec.logger, 0), DUV_SUCCESS);
        } else {
            EXPECT_EQ(err.text(), "");
            EXPECT_EQ(rec.lines(), expected);
            EXPECT_EQ(rec.flushCalls, 3) << "a dropped line is not flushed either";
        }
    }
}

TEST_F(Log, DefaultFileLoggerReturnsTheCharacterCount) {
    StderrCapture err;
    ASSERT_EQ(PLogInit(nullptr, 0), DUV_SUCCESS);
    // The count includes the added newline: 20 characters plus 1 here, and 7 plus 1 for "5 items".
    // Without a logger the same call returns DUV_SUCCESS instead.
    EXPECT_EQ(PLogError("DUV_INVALID_ARGUMENT"), 21);
    EXPECT_EQ(PLogError("%d items", 5), 8);
    EXPECT_EQ(PLogMessage("%s", "m"), 2);
    EXPECT_EQ(PLogShutdown(), DUV_SUCCESS);
    EXPECT_EQ(err.lines(), (Lines{"DUV_INVALID_ARGUMENT", "5 items", "m"}));
    // The process's stream stays open after the logger is gone.
    EXPECT_GE(std::fprintf(stderr, "after\n"), 0);
    EXPECT_EQ(err.lines().back(), "after");
}

// A nonzero result from the logger's printf goes back to the caller as it is, and the flush result
// counts only when printf returned 0. The flush is still called after a failed write: with -4 from
// printf the caller gets -4, yet one flush is recorded.
TEST_F(Log, ResultFollowsTheCallersSlots) {
    struct Case {
        int printfResult;
        bool withFlush;
        DUV_ReturnCode flushResult;
        int32_t expected;
        int expectedFlushes;
    };
    const Case cases[] = {
        {0, true, DUV_FLUSH_ERROR, DUV_FLUSH_ERROR, 1},
        {0, true, DUV_SUCCESS, DUV_SUCCESS, 1},
        {0, false, DUV_SUCCESS, DUV_SUCCESS, 0},
        {9, true, DUV_FLUSH_ERROR, 9, 1},
        {-4, true, DUV_SUCCESS, -4, 1},
        {9, false, DUV_SUCCESS, 9, 0},
    };
    for (const Case& c : cases) {
        // Hides the fixture's rec and dies with the iteration, so the shutdown below has to come
        // before the end of the loop body.
        RecordingLogger rec(c.withFlush);
        rec.printfResult = c.printfResult;
        rec.flushResult = c.flushResult;
        ASSERT_EQ(PLogInit(&rec.logger, 0), DUV_SUCCESS);
        StderrCapture err;
        EXPECT_EQ(PLogError("line %d", 1), c.expected) << c.printfResult;
        EXPECT_EQ(PLogMessage("line %d", 2), c.expected) << c.printfResult;
        EXPECT_EQ(rec.flushCalls, 2 * c.expectedFlushes);
        EXPECT_EQ(rec.lines(), (Lines{"line 1", "line 2"}));
        EXPECT_EQ(err.text(), "") << "a failed logger does not fall back to stderr";
        ASSERT_EQ(PLogShutdown(), DUV_SUCCESS);
        EXPECT_EQ(rec.destroyCalls, 1);
        // Shutdown adds one flush of its own when the slot is filled: 2 * 1 + 1 = 3 with a flush
        // function, 0 without.
        EXPECT_EQ(rec.flushCalls, 2 * c.expectedFlushes + (c.withFlush ? 1 : 0));
    }
}

TEST_F(Log, TheMessageIsNeverUsedAsAFormat) {
    ASSERT_EQ(PLogInit(&rec.logger, 0), DUV_SUCCESS);
    PLogError("%s", "100%");
    // A second round of formatting would make %s and %d read arguments that were not passed and %n
    // write through one.
    PLogError("%s", "%s%n%d");
    EXPECT_EQ(rec.lines(), (Lines{"100%", "%s%n%d"}));
}

TEST_F(Log, LongMessagesFitTheBufferWithTheirNewline) {
    ASSERT_EQ(PLogInit(&rec.logger, 0), DUV_SUCCESS);
    // The longest text kept whole: 1998 characters and the newline make 1999, or 2000 bytes with
    // the terminating NUL.
    const std::string exact(1998, 'x');
    EXPECT_EQ(PLogError("%s", exact.c_str()), 1999);
    EXPECT_EQ(rec.text, exact + "\n");
    // 1999 is the first length that loses a character. The result is 1999 for every cut line, the
    // same as for an exact fit, so a caller cannot tell from it that text was lost.
    for (size_t length : {1999u, 2000u, 5000u}) {
        rec.text.clear();
        const std::string longer(length, 'y');
        EXPECT_EQ(PLogError("%s", longer.c_str()), 1999) << length;
        EXPECT_EQ(rec.text, std::string(1998, 'y') + "\n") << "cut to fit, newline kept";
    }
}

// A NUL in the formatted text ends the line there, and the newline still
// follows it: on the standard error stream, through the file logger and
// through a caller's logger alike.
TEST_F(Log, ANulInTheMessageEndsTheLineBeforeItsNewline) {
    {
        StderrCapture err;
        EXPECT_EQ(PLogError("a%cb", 0), DUV_SUCCESS);
        EXPECT_EQ(PLogError("next"), DUV_SUCCESS);
        EXPECT_EQ(err.text(), "a\nnext\n");
    }
    {
        duv_test::TempDir dir;
        const std::string path = dir.file("log.txt");
        ASSERT_NO_FATAL_FAILURE(duv_test::InstallFileLogger(path));
        // The count follows what is written, "a" and the newline, and not the four characters that
        // were formatted.
        EXPECT_EQ(PLogError("a%cb", 0), 2);
        EXPECT_EQ(PLogMessage("next"), 5);
        ASSERT_EQ(PLogShutdown(), DUV_SUCCESS);
        EXPECT_EQ(duv_test::ReadFile(path), "a\nnext\n");
    }
    ASSERT_EQ(PLogInit(&rec.logger, 0), DUV_SUCCESS);
    PLogError("a%cb", 0);
    // A NUL in first place leaves an empty line, which is the second of the two adjacent newlines
    // expected below.
    PLogError("%s%c", "", 0);
    PLogError("next");
    EXPECT_EQ(rec.text, "a\n\nnext\n");
}

TEST_F(Log, ANullFormatIsRefusedAndWritesNothing) {
    const char* none = nullptr;
    StderrCapture err;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat"
#pragma GCC diagnostic ignored "-Wformat-security"
    EXPECT_EQ(PLogError(none), DUV_INVALID_ARGUMENT);
    // Without a logger PLogMessage refuses valid formats as well, so one is installed to show that
    // the null itself is refused.
    ASSERT_EQ(PLogInit(&rec.logger, 0), DUV_SUCCESS);
    EXPECT_EQ(PLogMessage(none), DUV_INVALID_ARGUMENT);
#pragma GCC diagnostic pop
    EXPECT_EQ(rec.text, "");
    EXPECT_EQ(rec.flushCalls, 0);
    EXPECT_EQ(err.text(), "");
}

TEST_F(Log, InitTwiceKeepsTheFirstLoggerAndLevel) {
    RecordingLogger& first = rec;
    RecordingLogger second;
    ASSERT_EQ(PLogInit(&first.logger, 3), DUV_SUCCESS);
    // A refused logger is not taken over: nothing is written to it and its destroy is not called,
    // so it stays the caller's to clean up.
    EXPECT_EQ(PLogInit(&second.logger, 7), DUV_INVALID_STATE);
    EXPECT_EQ(PLogInit(nullptr, 7), DUV_INVALID_STATE);
    int32_t level = -1;
    EXPECT_EQ(PLogGetLevel(&level), DUV_SUCCESS);
    EXPECT_EQ(level, 3);
    PLogError("to the first");
    EXPECT_EQ(first.lines(), Lines{"to the first"});
    EXPECT_EQ(second.text, "");
    EXPECT_EQ(second.destroyCalls, 0);
}

TEST_F(Log, LevelIsStoredButNeverConsulted) {
    int32_t level = -1;
    EXPECT_EQ(PLogGetLevel(&level), DUV_INVALID_STATE);
    EXPECT_EQ(PLogSetLevel(5), DUV_INVALID_STATE);
    ASSERT_EQ(PLogInit(&rec.logger, 3), DUV_SUCCESS);
    EXPECT_EQ(PLogGetLevel(&level), DUV_SUCCESS);
    EXPECT_EQ(level, 3);
    EXPECT_EQ(PLogSetLevel(5), DUV_SUCCESS);
    EXPECT_EQ(PLogGetLevel(&level), DUV_SUCCESS);
    EXPECT_EQ(level, 5);
    // Lines get through at both ends of the range and at negative levels, so PLogSetLevel neither
    // checks its value nor filters output.
    for (int32_t l : {INT32_MIN, -1, 0, INT32_MAX}) {
        EXPECT_EQ(PLogSetLevel(l), DUV_SUCCESS);
        PLogError("at %d", l);
    }
    EXPECT_EQ(rec.lines().size(), 4u);
    EXPECT_EQ(PLogShutdown(), DUV_SUCCESS);
    // The level goes away with the logger, so reading it needs an installed one again.
    EXPECT_EQ(PLogGetLevel(&level), DUV_INVALID_STATE);
    EXPECT_EQ(level, 5) << "untouched on failure";
}

TEST_F(Log, QueriesAndTheirMissingOutValues) {
    int flag = -1;
    EXPECT_EQ(PLogIsInitialized(nullptr), DUV_INVALID_STATE);
    EXPECT_EQ(PLogIsLocked(nullptr), DUV_INVALID_STATE);
    EXPECT_EQ(PLogGetLevel(nullptr), DUV_INVALID_STATE) << "no logger is tested first";
    EXPECT_EQ(PLogIsLocked(&flag), DUV_SUCCESS);
    EXPECT_EQ(flag, 0);
    ASSERT_EQ(PLogInit(&rec.logger, 0), DUV_SUCCESS);
    // With a logger in place the missing pointer becomes the reported error, where the same call
    // gave DUV_INVALID_STATE before.
    EXPECT_EQ(PLogGetLevel(nullptr), DUV_INVALID_ARGUMENT);
    flag = -1;
    EXPECT_EQ(PLogIsInitialized(&flag), DUV_SUCCESS);
    EXPECT_EQ(flag, 1);
    flag = -1;
    EXPECT_EQ(PLogIsLocked(&flag), DUV_SUCCESS);
    EXPECT_EQ(flag, 0);
}

TEST_F(Log, ShutdownFlushesDestroysAndCanRepeatTheCycle) {
    EXPECT_EQ(PLogShutdown(), DUV_INVALID_STATE);
    for (int cycle = 0; cycle < 3; ++cycle) {
        RecordingLogger rec;
        ASSERT_EQ(PLogInit(&rec.logger, cycle), DUV_SUCCESS);
        EXPECT_EQ(PLogShutdown(), DUV_SUCCESS);
        EXPECT_EQ(rec.flushCalls, 1);
        EXPECT_EQ(rec.destroyCalls, 1);
        // The first shutdown already uninstalled the logger, so a repeated one must not reach it
        // and destroy it twice.
        EXPECT_EQ(PLogShutdown(), DUV_INVALID_STATE);
        EXPECT_EQ(rec.destroyCalls, 1);
    }
    StderrCapture err;
    PLogError("back to stderr");
    EXPECT_EQ(err.text(), "back to stderr\n");
}

TEST_F(Log, FileLoggerOnAFileFlushesEachLineAndClosesAtShutdown) {
    duv_test::TempDir dir;
    const std::string path = dir.file("log.txt");
    PFile* file = nullptr;
    ASSERT_NO_FATAL_FAILURE(duv_test::InstallFileLogger(path, &file));
    // Taken while the stream is open, because shutdown closes it and file must not be used after
    // that.
    const int fd = fileno(file);
    EXPECT_EQ(PLogError("first %s", "line"), 11);
    // Read while the logger is still installed, so the text cannot have come from the flush at
    // shutdown.
    EXPECT_EQ(duv_test::ReadFile(path), "first line\n") << "each line is flushed at once";
    EXPECT_EQ(PLogMessage("second"), 7);
    EXPECT_EQ(PLogShutdown(), DUV_SUCCESS);
    EXPECT_EQ(duv_test::ReadFile(path), "first line\nsecond\n");
    EXPECT_FALSE(duv_test::IsOpenDescriptor(fd)) << "the logger closed its stream";
}

TEST_F(Log, FileLoggerOnStdoutLeavesItOpen) {
    PLogger* logger = nullptr;
    ASSERT_EQ(PLogCreateFileLogger(stdout, &logger), DUV_SUCCESS);
    // Called directly, as this logger is never installed. Closing stdout here would take it from
    // the rest of the process.
    logger->destroy(logger);
    EXPECT_TRUE(duv_test::IsOpenDescriptor(fileno(stdout)));
}

// A pipe whose reading end is gone: every write to it fails. Where the
// system signals such a write, the signal is ignored for the object's life.
class ClosedPipe {
public:
    ClosedPipe() {
#ifdef SIGPIPE
        // The default action of SIGPIPE ends the process, which would stop the test run before the
        // failed write could be reported.
        previous_ = std::signal(SIGPIPE, SIG_IGN);
#endif
        int fds[2];
        // Leaves stream_ null, which the test using the pipe checks before it writes.
        if (!duv_test::OpenPipe(fds)) return;
        close(fds[0]);
        stream_ = fdopen(fds[1], "w");
    }
    // Restores the signal but does not close stream_, since the file logger built on it does that
    // at shutdown.
    ~ClosedPipe() {
#ifdef SIGPIPE
        std::signal(SIGPIPE, previous_);
#endif
    }
    // A copy would restore the signal handler a second time.
    ClosedPipe(const ClosedPipe&) = delete;
    ClosedPipe& operator=(const ClosedPipe&) = delete;
    // Owned by whoever closes it; NULL when no pipe could be made.
    PFile* stream() const {
        return stream_;
    }

private:
    PFile* stream_ = nullptr;
#ifdef SIGPIPE
    void (*previous_)(int) = SIG_DFL;
#endif
};

// A buffered stream takes the line and fails only at the flush (C runtimes
// that write out at each newline fail at the write): either way the line is
// lost, and counted as a failed write, never as written, while the flush's
// own code never reaches the caller.
TEST_F(Log, FileLoggerCountsALostLineAsAFailedWrite) {
    // Has to outlive the loop, so that SIGPIPE stays ignored through the last write and shutdown.
    ClosedPipe pipe;
    const struct {
        const char* name;
        PFile* stream;
    } targets[] = {{"full device", duv_test::OpenFullStream()}, {"closed pipe", pipe.stream()}};
    for (const auto& t : targets) {
        ASSERT_NE(t.stream, nullptr) << t.name;
        PLogger* logger = nullptr;
        ASSERT_EQ(PLogCreateFileLogger(t.stream, &logger), DUV_SUCCESS);
        // The parentheses keep printf from expanding should the C library define it as a macro.
        EXPECT_GT((logger->printf)(logger, "%s", "pending"), 0) << t.name << ": the buffer takes it";
        EXPECT_EQ(logger->flush(logger), DUV_FATAL_ERROR) << t.name;
        ASSERT_EQ(PLogInit(logger, 0), DUV_SUCCESS);
        EXPECT_LT(PLogError("DUV_INVALID_ARGUMENT"), 0) << t.name;
        EXPECT_LT(PLogMessage("%d items", 5), 0) << t.name;
        // Checked before the shutdown, which closes the stream.
        EXPECT_EQ(pferror(t.stream), 1) << t.name;
        EXPECT_EQ(PLogShutdown(), DUV_SUCCESS);
    }
}

TEST_F(Log, CreateFileLoggerRefusesMissingArguments) {
    // A marker that is compared but never dereferenced; it shows that a failed call leaves the out
    // value alone.
    PLogger* untouched = reinterpret_cast<PLogger*>(0x1);
    StderrCapture err;
    EXPECT_EQ(PLogCreateFileLogger(nullptr, &untouched), DUV_INVALID_ARGUMENT);
    EXPECT_EQ(untouched, reinterpret_cast<PLogger*>(0x1));
    EXPECT_EQ(PLogCreateFileLogger(stderr, nullptr), DUV_INVALID_ARGUMENT);
    EXPECT_EQ(err.text(), "") << "nothing is logged";
}

TEST_F(Log, AllocationFailuresLeaveNothingBehind) {
    duv_test::LeakCheck leaks;
    PLogger* logger = reinterpret_cast<PLogger*>(0x1);
    duv_test::FailAllocationAt(0);
    EXPECT_EQ(PLogCreateFileLogger(stderr, &logger), DUV_OUT_OF_MEMORY);
    duv_test::StopFailingAllocations();
    EXPECT_EQ(logger, reinterpret_cast<PLogger*>(0x1));

    duv_test::FailAllocationAt(0);
    // With no logger given, PLogInit has to allocate the default one. When that fails nothing may
    // stay installed, or the retry below would get DUV_INVALID_STATE.
    EXPECT_EQ(PLogInit(nullptr, 4), DUV_OUT_OF_MEMORY);
    duv_test::StopFailingAllocations();
    EXPECT_EQ(installed(), 0);
    ASSERT_EQ(PLogInit(nullptr, 4), DUV_SUCCESS) << "usable after the failure";
    EXPECT_EQ(PLogShutdown(), DUV_SUCCESS);
}

// A fixed buffer, so that the logger under test adds no allocation of its own to the count.
char staticLine[64];

int staticPrintf(PLogger*, const LCHAR* format, ...) {
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(staticLine, sizeof staticLine, format, args);
    va_end(args);
    return n;
}

TEST_F(Log, WritingALineAllocatesNothing) {
    // Static because TearDown shuts it down after the body has returned; for the same reason its
    // destroy has nothing to free.
    static PLogger quiet = {staticPrintf, nullptr, [](PLogger*) {}, nullptr};
    ASSERT_EQ(PLogInit(&quiet, 0), DUV_SUCCESS);
    // Taken after PLogInit, so only the writing of the line is measured.
    const long before = duv_test::AllocationCalls();
    EXPECT_EQ(PLogError("%s %d", "no allocation", 1), 16);
    EXPECT_EQ(duv_test::AllocationCalls(), before);
    EXPECT_STREQ(staticLine, "no allocation 1\n");
}

TEST_F(Log, UnsupportedAndIgnoredOperations) {
    ASSERT_EQ(PLogInit(&rec.logger, 0), DUV_SUCCESS);
    // The second round shows that neither call leaves state behind that changes the next answer.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(PLogCreateCircularFileLogger(), DUV_NOT_SUPPORTED);
        EXPECT_EQ(PLogSetFormat(), DUV_SUCCESS);
    }
    PLogError("plain");
    EXPECT_EQ(rec.lines(), Lines{"plain"});
}

}  // namespace
