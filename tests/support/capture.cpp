#include "capture.h"

#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace duv_test {

StderrCapture::StderrCapture() {
    std::fflush(stderr);
    char path[] = "/tmp/duv-stderr-XXXXXX";
    file_ = mkstemp(path);
    if (file_ < 0) std::abort();
    unlink(path);
    saved_ = dup(STDERR_FILENO);
    dup2(file_, STDERR_FILENO);
}

StderrCapture::~StderrCapture() {
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    close(file_);
}

std::string StderrCapture::text() {
    std::fflush(stderr);
    std::string out;
    char chunk[4096];
    off_t at = 0;
    for (;;) {
        const ssize_t n = pread(file_, chunk, sizeof chunk, at);
        if (n <= 0) break;
        out.append(chunk, static_cast<size_t>(n));
        at += n;
    }
    return out;
}

std::vector<std::string> StderrCapture::lines() { return SplitLines(text()); }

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

namespace {

RecordingLogger* self(PLogger* logger) { return reinterpret_cast<RecordingLogger*>(logger); }

int recordPrintf(PLogger* logger, const LCHAR* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), format, args);
    va_end(args);
    self(logger)->text.append(buf.data(), static_cast<size_t>(n));
    return self(logger)->printfResult.value_or(n);
}

DUV_ReturnCode recordFlush(PLogger* logger) {
    ++self(logger)->flushCalls;
    return self(logger)->flushResult;
}

void recordDestroy(PLogger* logger) { ++self(logger)->destroyCalls; }

}  // namespace

RecordingLogger::RecordingLogger() : RecordingLogger(true) {}

RecordingLogger::RecordingLogger(bool withFlush) {
    logger.printf = recordPrintf;
    logger.flush = withFlush ? recordFlush : nullptr;
    logger.destroy = recordDestroy;
    logger.data = nullptr;
}

}  // namespace duv_test
