// SPDX-License-Identifier: MIT
#include "plog.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "DUV_ReturnCode.h"
#include "PFileWrap.h"
#include "plogInternal.h"

namespace {

// The installed logger and the stored level: the library's only
// process-wide state. Both are constant-initialised.
PLogger* Glogger = nullptr;
int32_t GlogLevel = 0;

// Formatted message, newline and terminator.
constexpr size_t kMessageBufferSize = 2000;
constexpr size_t kMaxMessageLength = kMessageBufferSize - 2;

constexpr char kDroppedPrefix[] = "DUV_BUFFER_OVERFLOW";

bool isDropped(const LCHAR* format) {
    return std::strncmp(format, kDroppedPrefix, sizeof kDroppedPrefix - 1) == 0;
}

int FileLoggerPrintf(PLogger* self, const LCHAR* format, ...) {
    va_list args;
    va_start(args, format);
    const int32_t written = pvfprintf(static_cast<PFile*>(self->data), format, args);
    va_end(args);
    return written;
}

DUV_ReturnCode FileLoggerFlush(PLogger* self) {
    return pfflush(static_cast<PFile*>(self->data)) != 0 ? DUV_FATAL_ERROR : DUV_SUCCESS;
}

void FileLoggerDestroy(PLogger* self) {
    auto* file = static_cast<PFile*>(self->data);
    pfflush(file);
    // The standard streams belong to the process, not to the logger.
    if (file != stderr && file != stdout) pfclose(file);
    std::free(self);
}

// A buffered stream takes the line and fails only at the flush, so for the
// file logger a failed flush means the line was lost. Its count is then
// the one a failed write gives; a caller's logger keeps its own result,
// whose meaning the library cannot know.
constexpr int32_t kLostLine = -1;

bool isFileLogger(const PLogger* logger) {
    return logger->flush == FileLoggerFlush;
}

PLogger* newFileLogger(PFile* file) {
    auto* logger = static_cast<PLogger*>(std::malloc(sizeof(PLogger)));
    if (!logger) return nullptr;
    logger->printf = FileLoggerPrintf;
    logger->flush = FileLoggerFlush;
    logger->destroy = FileLoggerDestroy;
    logger->data = file;
    return logger;
}

// Formats one line and hands it on. A message too long for the buffer is
// cut to fit; its newline is always kept.
int32_t logIt(const LCHAR* format, va_list args) {
    if (!format) return DUV_INVALID_ARGUMENT;
    if (isDropped(format)) return DUV_SUCCESS;

    // The line is the formatted text up to its first NUL (a "%c" of 0 ends
    // it early) and a newline. That is what a buffer cleared before use
    // would hold, and no byte past the newline's terminator is ever read,
    // so the buffer is not cleared: a line would pay for 2000 zeroes.
    char buffer[kMessageBufferSize];
    const int n = std::vsnprintf(buffer, kMaxMessageLength + 1, format, args);
    // A format the platform cannot render gives an empty line.
    size_t length = n < 0 ? 0 : std::min(static_cast<size_t>(n), kMaxMessageLength);
    if (const void* nul = std::memchr(buffer, '\0', length)) {
        length = static_cast<size_t>(static_cast<const char*>(nul) - buffer);
    }
    buffer[length] = '\n';
    buffer[length + 1] = '\0';

    if (!Glogger) {
        pfprintf(stderr, "%s", buffer);
        pfflush(stderr);
        return DUV_SUCCESS;
    }
    const int r = (Glogger->printf)(Glogger, "%s", buffer);
    if (r == 0) return Glogger->flush ? Glogger->flush(Glogger) : DUV_SUCCESS;
    PLogger* const logger = Glogger;
    if (!logger || !logger->flush) return r;
    const bool flushed = logger->flush(logger) == DUV_SUCCESS;
    return !flushed && r > 0 && isFileLogger(logger) ? kLostLine : r;
}

}  // namespace

namespace duv {

int32_t logFailure(const LCHAR* format, ...) {
    const int saved = errno;
    va_list args;
    va_start(args, format);
    const int32_t result = logIt(format, args);
    va_end(args);
    errno = saved;
    return result;
}

}  // namespace duv

extern "C" {

DUV_ReturnCode PLogInit(PLogger* logger, int32_t level) {
    if (Glogger) return DUV_INVALID_STATE;
    GlogLevel = level;
    if (logger) {
        Glogger = logger;
        return DUV_SUCCESS;
    }
    if (!stderr) return DUV_INVALID_ARGUMENT;
    PLogger* fileLogger = newFileLogger(stderr);
    if (!fileLogger) return DUV_OUT_OF_MEMORY;
    Glogger = fileLogger;
    return DUV_SUCCESS;
}

DUV_ReturnCode PLogIsInitialized(int* isInitialized) {
    if (!isInitialized) return DUV_INVALID_STATE;
    *isInitialized = Glogger != nullptr;
    return DUV_SUCCESS;
}

DUV_ReturnCode PLogIsLocked(int* isLocked) {
    if (!isLocked) return DUV_INVALID_STATE;
    *isLocked = 0;
    return DUV_SUCCESS;
}

DUV_ReturnCode PLogShutdown(void) {
    if (!Glogger) return DUV_INVALID_STATE;
    PLogger* logger = Glogger;
    if (logger->flush) logger->flush(logger);
    logger->destroy(logger);
    Glogger = nullptr;
    return DUV_SUCCESS;
}

DUV_ReturnCode PLogGetLevel(int32_t* level) {
    if (!Glogger) return DUV_INVALID_STATE;
    if (!level) return DUV_INVALID_ARGUMENT;
    *level = GlogLevel;
    return DUV_SUCCESS;
}

DUV_ReturnCode PLogSetLevel(int32_t level) {
    if (!Glogger) return DUV_INVALID_STATE;
    GlogLevel = level;
    return DUV_SUCCESS;
}

DUV_ReturnCode PLogCreateCircularFileLogger(void) {
    return DUV_NOT_SUPPORTED;
}

DUV_ReturnCode PLogSetFormat(void) {
    return DUV_SUCCESS;
}

DUV_ReturnCode PLogCreateFileLogger(PFile* file, PLogger** logger) {
    if (!logger || !file) return DUV_INVALID_ARGUMENT;
    PLogger* created = newFileLogger(file);
    if (!created) return DUV_OUT_OF_MEMORY;
    *logger = created;
    return DUV_SUCCESS;
}

int32_t PLogError(const LCHAR* format, ...) {
    va_list args;
    va_start(args, format);
    const int32_t result = logIt(format, args);
    va_end(args);
    return result;
}

int32_t PLogMessage(const LCHAR* format, ...) {
    if (!Glogger) return DUV_INVALID_STATE;
    va_list args;
    va_start(args, format);
    const int32_t result = logIt(format, args);
    va_end(args);
    return result;
}

}  // extern "C"
