/* Buffered file streams: a status-returning family and thin wrappers that
 * keep the platform's argument order. Also two path operations. */
#ifndef PFILEWRAP_H
#define PFILEWRAP_H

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
DUV_API DUV_ReturnCode PFileClose(PFile* file);
DUV_API DUV_ReturnCode PFileFgets(PFile* file, LCHAR* buffer, int32_t size, LCHAR** line);
DUV_API DUV_ReturnCode PFileFgetc(PFile* file, int32_t* character);
DUV_API DUV_ReturnCode PFileIsErrorSet(PFile* file, int* isError);
DUV_API DUV_ReturnCode PFileIsEOF(PFile* file, int* isEof);
DUV_API DUV_ReturnCode PFileClearError(PFile* file);
DUV_API DUV_ReturnCode PFileVfprintf(PFile* file, int32_t* charsPrinted, const LCHAR* format, va_list argList);
DUV_API DUV_ReturnCode PFileGetPosition(PFile* file, long* position);
DUV_API DUV_ReturnCode PFileSeek(PFile* file, long offset, int origin);
DUV_API DUV_ReturnCode PFileFlush(PFile* file);
DUV_API DUV_ReturnCode PFileWrite(PFile* file, const void* buffer, size_t size, size_t* elementCount);
DUV_API DUV_ReturnCode PFileRead(PFile* file, void* buffer, size_t size, size_t* elementCount);

/* Thin wrappers. */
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
DUV_API int prewind(PFile* file);
DUV_API int pfflush(PFile* file);
DUV_API size_t pfwrite(const void* buffer, size_t size, size_t elementCount, PFile* file);
DUV_API size_t pfread(void* buffer, size_t size, size_t elementCount, PFile* file);

/* Paths. */
DUV_API DUV_ReturnCode pf_convert_backslashes_to_forwardslashes(LCHAR* path);
DUV_API DUV_ReturnCode pf_is_path_absolute(const LCHAR* path, int* isAbsolute);

DUV_END_DECLS

#endif
