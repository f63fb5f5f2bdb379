/* The process-wide line log.
 *
 * Until PLogInit installs a logger, PLogError writes to the standard error
 * stream. Every message becomes one line: the formatted text and a newline,
 * written in one formatted write and flushed at once. */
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
 * macro named printf cannot rewrite the call. */
struct PLogger {
    int (*printf)(PLogger* self, const LCHAR* format, ...); /* required */
    DUV_ReturnCode (*flush)(PLogger* self);                 /* may be NULL */
    void (*destroy)(PLogger* self);                         /* required */
    void* data;
};

DUV_BEGIN_DECLS

/* Installs logger, or a file logger on stderr when it is NULL. */
DUV_API DUV_ReturnCode PLogInit(PLogger* logger, int32_t level);
DUV_API DUV_ReturnCode PLogIsInitialized(int* isInitialized);
DUV_API DUV_ReturnCode PLogIsLocked(int* isLocked);
DUV_API DUV_ReturnCode PLogShutdown(void);
DUV_API DUV_ReturnCode PLogGetLevel(int32_t* level);
DUV_API DUV_ReturnCode PLogSetLevel(int32_t level);
/* Not supported: always DUV_NOT_SUPPORTED. */
DUV_API DUV_ReturnCode PLogCreateCircularFileLogger(void);
/* Accepted and ignored: always DUV_SUCCESS. */
DUV_API DUV_ReturnCode PLogSetFormat(void);
/* A logger that owns file from now on; the caller installs it with PLogInit
 * or releases it through its destroy slot. */
DUV_API DUV_ReturnCode PLogCreateFileLogger(PFile* file, PLogger** logger);

/* A DUV_ReturnCode, or the non-zero result of the installed logger's printf
 * slot (for the file logger, the characters written). */
DUV_API int32_t PLogError(const LCHAR* format, ...) DUV_PRINTF_FORMAT(1, 2);
DUV_API int32_t PLogMessage(const LCHAR* format, ...) DUV_PRINTF_FORMAT(1, 2);

DUV_END_DECLS

#endif
