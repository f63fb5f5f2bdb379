/* SPDX-License-Identifier: MIT */
/* Buffered file streams, a PFile being the platform's FILE: a
 * status-returning family and thin wrappers that keep the platform's
 * argument order. Also two path operations. See man 3 PFileWrap. */
#ifndef DUV_PORTABLE_PFILEWRAP_H
#define DUV_PORTABLE_PFILEWRAP_H

#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include "DUV_Export.h"
#include "DUV_ReturnCode.h"
#include "LCHAR.h"

typedef FILE PFile;

DUV_BEGIN_DECLS

/* Status-returning family: the stream always comes first. */

/* Closes the stream; always DUV_SUCCESS. */
DUV_API DUV_ReturnCode PFileClose(PFile* file);
/* Reads one line into buffer; *line is NULL at the end of the file. */
DUV_API DUV_ReturnCode PFileFgets(PFile* file, LCHAR* buffer, int32_t size, LCHAR** line);
/* Writes the byte read (0 to 255), or -1. */
DUV_API DUV_ReturnCode PFileFgetc(PFile* file, int32_t* character);
/* Writes 1 when the error indicator is set, else 0. */
DUV_API DUV_ReturnCode PFileIsErrorSet(PFile* file, int* isError);
/* Writes 1 when the end-of-file indicator is set, else 0. */
DUV_API DUV_ReturnCode PFileIsEOF(PFile* file, int* isEof);
/* Clears both indicators. */
DUV_API DUV_ReturnCode PFileClearError(PFile* file);
/* Writes the formatted text; *charsPrinted is negative when that failed. */
DUV_API DUV_ReturnCode PFileVfprintf(PFile* file, int32_t* charsPrinted, const LCHAR* format, va_list argList);
/* Writes the position. */
DUV_API DUV_ReturnCode PFileGetPosition(PFile* file, long* position);
/* Positions the stream and clears the end-of-file indicator. */
DUV_API DUV_ReturnCode PFileSeek(PFile* file, long offset, int origin);
/* Flushes the stream, or every stream for NULL. */
DUV_API DUV_ReturnCode PFileFlush(PFile* file);
/* Writes *elementCount elements; a short write is DUV_READ_ERROR. */
DUV_API DUV_ReturnCode PFileWrite(PFile* file, const void* buffer, size_t size, size_t* elementCount);
/* Reads up to *elementCount elements and writes back how many. */
DUV_API DUV_ReturnCode PFileRead(PFile* file, void* buffer, size_t size, size_t* elementCount);

/* Thin wrappers: each returns what its platform call returns, normalised
 * in a few places. */

/* The new stream, or NULL when the file cannot be opened (errno says why). */
DUV_API PFile* pfopen(const LCHAR* path, const LCHAR* mode);
DUV_API int pfclose(PFile* file);
DUV_API LCHAR* pfgets(LCHAR* buffer, int32_t size, PFile* file);
DUV_API int32_t pfgetc(PFile* file);
DUV_API int pferror(PFile* file);
DUV_API int pfeof(PFile* file);
DUV_API void pclearerr(PFile* file);
DUV_API int32_t pvfprintf(PFile* file, const LCHAR* format, va_list argList);
DUV_API int32_t pfprintf(PFile* file, const LCHAR* format, ...) DUV_PRINTF_FORMAT(2, 3);
DUV_API long pftell(PFile* file);
DUV_API int pfseek(PFile* file, long offset, int origin);
/* fseek to the start; unlike rewind, leaves the error indicator. */
DUV_API int prewind(PFile* file);
DUV_API int pfflush(PFile* file);
/* elementCount when all of it was written, else 0. */
DUV_API size_t pfwrite(const void* buffer, size_t size, size_t elementCount, PFile* file);
DUV_API size_t pfread(void* buffer, size_t size, size_t elementCount, PFile* file);

/* Paths. */

/* Every backslash of path becomes a slash, in place. */
DUV_API DUV_ReturnCode pf_convert_backslashes_to_forwardslashes(LCHAR* path);
/* Writes 1 when path is absolute (/dir, C:/dir, c:\dir), else 0. */
DUV_API DUV_ReturnCode pf_is_path_absolute(const LCHAR* path, int* isAbsolute);

DUV_END_DECLS

#endif
