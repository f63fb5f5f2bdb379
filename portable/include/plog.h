/* SPDX-License-Identifier: MIT */
/* The process-wide line log, with loggers that callers may build.
 * See man 3 plog. */
#ifndef DUV_PORTABLE_PLOG_H
#define DUV_PORTABLE_PLOG_H

#include <stdint.h>

#include "DUV_Export.h"
#include "DUV_ReturnCode.h"
#include "LCHAR.h"
#include "PFileWrap.h"

typedef struct PLogger PLogger;

/* A logger that callers may build. Call the first slot as
 * (logger->printf)(logger, ...), which a macro named printf cannot rewrite. */
struct PLogger {
    int (*printf)(PLogger* self, const LCHAR* format, ...); /* required */
    DUV_ReturnCode (*flush)(PLogger* self);                 /* may be NULL */
    void (*destroy)(PLogger* self);                         /* required */
    void* data;
};

DUV_BEGIN_DECLS

/* Installs logger, or a file logger on stderr when it is NULL. */
DUV_API DUV_ReturnCode PLogInit(PLogger* logger, int32_t level);
/* Writes 1 when a logger is installed, else 0. */
DUV_API DUV_ReturnCode PLogIsInitialized(int* isInitialized);
/* Always writes 0: the log is never locked. */
DUV_API DUV_ReturnCode PLogIsLocked(int* isLocked);
/* Flushes and destroys the installed logger; lines go to stderr again. */
DUV_API DUV_ReturnCode PLogShutdown(void);
/* Writes the stored level. */
DUV_API DUV_ReturnCode PLogGetLevel(int32_t* level);
/* Stores the level, which nothing consults when writing. */
DUV_API DUV_ReturnCode PLogSetLevel(int32_t level);
/* Not supported: always DUV_NOT_SUPPORTED. */
DUV_API DUV_ReturnCode PLogCreateCircularFileLogger(void);
/* Accepted and ignored: always DUV_SUCCESS. */
DUV_API DUV_ReturnCode PLogSetFormat(void);
/* A logger that owns file from now on, not installed. */
DUV_API DUV_ReturnCode PLogCreateFileLogger(PFile* file, PLogger** logger);
/* Writes one line, through the installed logger or to stderr. */
DUV_API int32_t PLogError(const LCHAR* format, ...) DUV_PRINTF_FORMAT(1, 2);
/* As PLogError, but only through an installed logger. */
DUV_API int32_t PLogMessage(const LCHAR* format, ...) DUV_PRINTF_FORMAT(1, 2);

DUV_END_DECLS

#endif
