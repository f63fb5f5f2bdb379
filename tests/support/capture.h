/* SPDX-License-Identifier: MIT */
// Capture of what the library writes to the log.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "PFileWrap.h"
#include "plog.h"
#include "tempdir.h"

namespace duv_test {

// Redirects the process's standard error (the descriptor and the stream)
// into a file of a fresh temporary directory for the life of the object.
class StderrCapture {
public:
    StderrCapture();
    ~StderrCapture();
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // Everything written so far, exactly as written.
    std::string text();
    // The same split at newlines; a last line without one is kept.
    std::vector<std::string> lines();

private:
    TempDir dir_;  // first: removed after the file is closed
    std::string path_;
    std::FILE* file_ = nullptr;
    int saved_ = -1;
};

// Points the process's standard error (the descriptor under the stream) at
// fd for the life of the object, or closes it when fd is -1, so that every
// write to it fails. Takes no ownership of fd.
class StderrRedirect {
public:
    explicit StderrRedirect(int fd);
    ~StderrRedirect();
    StderrRedirect(const StderrRedirect&) = delete;
    StderrRedirect& operator=(const StderrRedirect&) = delete;

private:
    int saved_ = -1;
};

// Splits text at newlines; a last line without one is kept.
std::vector<std::string> SplitLines(const std::string& text);

// Opens path for writing and installs a file logger over it at level 0; the
// facility owns the file from then on and PLogShutdown closes it. Where
// file is given it receives the stream. A step that fails fails the test:
// call it under ASSERT_NO_FATAL_FAILURE.
void InstallFileLogger(const std::string& path, PFile** file = nullptr);

// A caller-built logger that keeps every text its printf slot receives.
// The facility destroys an installed logger at PLogShutdown; this one's
// destroy slot only counts, so the object stays readable afterwards.
struct RecordingLogger {
    PLogger logger;  // first member: the facility sees a plain PLogger
    std::string text;
    std::optional<int> printfResult;  // empty: return the character count
    DUV_ReturnCode flushResult = DUV_SUCCESS;
    int flushCalls = 0;
    int destroyCalls = 0;

    RecordingLogger();
    explicit RecordingLogger(bool withFlush);
    std::vector<std::string> lines() const { return SplitLines(text); }
};

}  // namespace duv_test
