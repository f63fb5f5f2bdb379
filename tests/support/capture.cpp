// SPDX-License-Identifier: MIT
#include "capture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace duv_test {

// The file is read by name and in text mode, so that a line reads "...\n"
// on systems whose standard error ends lines with "\r\n" too; the
// descriptor that standard error shares is never moved by a read.
StderrCapture::StderrCapture() : path_(dir_.file("stderr")) {
    // Text already buffered belongs to the old destination, so it must leave the stream before the
    // descriptor is switched.
    std::fflush(stderr);
    file_ = std::fopen(path_.c_str(), "wb");
    if (!file_) std::abort();
    saved_ = dup(fileno(stderr));
    dup2(fileno(file_), fileno(stderr));
}

StderrCapture::~StderrCapture() {
    std::fflush(stderr);
    // The flush has to come first, while the descriptor still leads to the file. Otherwise text
    // still buffered would come out on the restored standard error and be missing from the
    // capture.
    dup2(saved_, fileno(stderr));
    close(saved_);
    std::fclose(file_);
}

StderrRedirect::StderrRedirect(int fd) {
    std::fflush(stderr);
    saved_ = dup(fileno(stderr));
    if (fd < 0)
        close(fileno(stderr));
    else
        dup2(fd, fileno(stderr));
}

StderrRedirect::~StderrRedirect() {
    std::fflush(stderr);
    // Writes that failed during the redirection leave the stream's error indicator set, and
    // restoring the descriptor does not reset it.
    std::clearerr(stderr);
    dup2(saved_, fileno(stderr));
    close(saved_);
}

std::string StderrCapture::text() {
    std::fflush(stderr);
    std::ifstream in(path_);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> StderrCapture::lines() {
    return SplitLines(text());
}

// Empty lines in the middle are kept, but a final newline starts no extra line: "a\n\nb" gives
// "a", "" and "b", "a\n" gives only "a", and empty text gives no lines.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        const size_t nl = text.find('\n', start);
        if (nl == std::string::npos) {
            out.push_back(text.substr(start));
            break;
        }
        out.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
    return out;
}

void InstallFileLogger(const std::string& path, PFile** file) {
    PFile* opened = pfopen(path.c_str(), "wb");
    ASSERT_NE(opened, nullptr) << path;
    PLogger* logger = nullptr;
    ASSERT_EQ(PLogCreateFileLogger(opened, &logger), DUV_SUCCESS);
    ASSERT_NE(logger, nullptr);
    ASSERT_EQ(PLogInit(logger, 0), DUV_SUCCESS);
    // A failed ASSERT returns early, so the caller's pointer is written only once the logger is
    // installed.
    if (file) *file = opened;
}

namespace {

// The cast relies on logger being the first member, so it holds only for a PLogger inside a
// RecordingLogger.
RecordingLogger* self(PLogger* logger) {
    return reinterpret_cast<RecordingLogger*>(logger);
}

int recordPrintf(PLogger* logger, const LCHAR* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    // Measuring uses up an argument list, so it works on a copy and leaves args for the real
    // formatting. For "ab%d" with 7, n is 3, the buffer takes 4 with the terminator, and 3
    // characters are appended.
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), format, args);
    va_end(args);
    self(logger)->text.append(buf.data(), static_cast<size_t>(n));
    // The text is recorded even when a preset result makes the call report something else.
    return self(logger)->printfResult.value_or(n);
}

DUV_ReturnCode recordFlush(PLogger* logger) {
    ++self(logger)->flushCalls;
    return self(logger)->flushResult;
}

void recordDestroy(PLogger* logger) {
    ++self(logger)->destroyCalls;
}

}  // namespace

RecordingLogger::RecordingLogger() : RecordingLogger(true) {}

RecordingLogger::RecordingLogger(bool withFlush) {
    logger.printf = recordPrintf;
    logger.flush = withFlush ? recordFlush : nullptr;
    logger.destroy = recordDestroy;
    logger.data = nullptr;
}

}  // namespace duv_test
