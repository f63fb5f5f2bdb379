/* SPDX-License-Identifier: MIT */
/* The process-wide line log.
 *
 * Until PLogInit installs a logger, PLogError writes to the standard error
 * stream. Every message becomes one line: the formatted text and a newline,
 * written in one formatted write and flushed at once.
 *
 * A line has no prefix, level or time stamp of its own. A message of up to
 * 1998 characters fits the 2000-byte line buffer whole; a longer one is
 * cut to fit and keeps its newline. A format that begins with
 * "DUV_BUFFER_OVERFLOW" is dropped without a trace. The stored level is
 * never consulted when writing.
 *
 * Nothing is locked: installing or shutting down the logger while other
 * threads write to the log must not happen. */
#ifndef PLOG_H
#define PLOG_H

#include <stdint.h>

#include "DUV_Export.h"
#include "DUV_ReturnCode.h"
#include "LCHAR.h"
#include "PFileWrap.h"

typedef struct PLogger PLogger;

/* A logger that callers may build themselves. The facility calls every slot
 * with the logger as its first argument and never touches a caller's data.
 * Call the first slot as (logger->printf)(logger, ...) so that a platform
 * macro named printf cannot rewrite the call.
 *
 * printf receives the whole line as the value of "%s" and returns a count;
 * when it returns 0, PLogError returns what flush returns, otherwise it
 * returns printf's own result. destroy releases the logger and everything
 * it owns; the facility calls it once, from PLogShutdown. */
struct PLogger {
    int (*printf)(PLogger* self, const LCHAR* format, ...); /* required */
    DUV_ReturnCode (*flush)(PLogger* self);                 /* may be NULL */
    void (*destroy)(PLogger* self);                         /* required */
    void* data;
};

DUV_BEGIN_DECLS

/* Installs logger, or a file logger on stderr when it is NULL.
 *
 * Stores level first, even when a later step fails. DUV_SUCCESS;
 * DUV_INVALID_STATE when a logger is installed already (nothing changes,
 * and logger is neither installed nor destroyed); with a NULL logger,
 * DUV_INVALID_ARGUMENT when there is no standard error stream and
 * DUV_OUT_OF_MEMORY when the file logger cannot be allocated. From success
 * on, the facility owns logger until PLogShutdown destroys it. */
DUV_API DUV_ReturnCode PLogInit(PLogger* logger, int32_t level);
/* Writes 1 when a logger is installed, else 0. DUV_INVALID_STATE (not
 * DUV_INVALID_ARGUMENT) for a NULL pointer. */
DUV_API DUV_ReturnCode PLogIsInitialized(int* isInitialized);
/* Always writes 0: the log is never locked. DUV_INVALID_STATE for a NULL
 * pointer. */
DUV_API DUV_ReturnCode PLogIsLocked(int* isLocked);
/* Calls the installed logger's flush slot (if any) and its destroy slot,
 * and leaves no logger installed, so that PLogError writes to stderr
 * again. The level is kept. DUV_INVALID_STATE when none is installed. */
DUV_API DUV_ReturnCode PLogShutdown(void);
/* DUV_INVALID_STATE when no logger is installed, tested first; then
 * DUV_INVALID_ARGUMENT for a NULL level. */
DUV_API DUV_ReturnCode PLogGetLevel(int32_t* level);
/* DUV_INVALID_STATE, and the level unchanged, when no logger is installed. */
DUV_API DUV_ReturnCode PLogSetLevel(int32_t level);
/* Not supported: always DUV_NOT_SUPPORTED. */
DUV_API DUV_ReturnCode PLogCreateCircularFileLogger(void);
/* Accepted and ignored: always DUV_SUCCESS. */
DUV_API DUV_ReturnCode PLogSetFormat(void);
/* A logger that owns file from now on; the caller installs it with PLogInit
 * or releases it through its destroy slot.
 *
 * Its printf writes with pvfprintf and returns the character count; its
 * flush returns DUV_FATAL_ERROR when the stream cannot be flushed; its
 * destroy flushes, closes file unless it is stderr or stdout, and frees the
 * record. DUV_INVALID_ARGUMENT for a NULL file or logger and
 * DUV_OUT_OF_MEMORY, both with *logger unwritten and file still the
 * caller's. Nothing is logged. */
DUV_API DUV_ReturnCode PLogCreateFileLogger(PFile* file, PLogger** logger);

/* A DUV_ReturnCode, or the non-zero result of the installed logger's printf
 * slot (for the file logger, the characters written).
 *
 * DUV_SUCCESS for a dropped "DUV_BUFFER_OVERFLOW..." message and whenever
 * no logger is installed (the line then goes to stderr, and a failed write
 * there is ignored). With the file logger, "DUV_INVALID_ARGUMENT" returns
 * 21: twenty characters and the newline. A NULL format writes nothing and
 * returns DUV_INVALID_ARGUMENT. */
DUV_API int32_t PLogError(const LCHAR* format, ...) DUV_PRINTF_FORMAT(1, 2);
/* As PLogError with a logger installed; with none, writes nothing and
 * returns DUV_INVALID_STATE. */
DUV_API int32_t PLogMessage(const LCHAR* format, ...) DUV_PRINTF_FORMAT(1, 2);

DUV_END_DECLS

#endif
