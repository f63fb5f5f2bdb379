/* SPDX-License-Identifier: MIT */
/* Buffered file streams: a status-returning family and thin wrappers that
 * keep the platform's argument order. Also two path operations.
 *
 * A PFile is the platform's FILE itself: a PFile may go to the platform's
 * stream calls and any FILE, stdin, stdout and stderr included, to the
 * operations here. Streams are opened with pfopen and closed exactly once,
 * with PFileClose or pfclose. Nothing here logs, allocates or keeps state.
 * The status-returning family refuses a NULL stream or required out-pointer
 * with DUV_INVALID_ARGUMENT (PFileFlush(NULL) flushes every stream, as
 * fflush does); the thin wrappers pass NULL on to the platform.
 *
 * The readers tell the end of a file from a failure by the error
 * indicator alone, and that indicator stays set until PFileClearError or
 * pclearerr: after one failure, every read that delivers nothing reports a
 * failure, at a plain end of file too. */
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

/* Closes the stream. Always DUV_SUCCESS; the handle is invalid afterwards
 * in every case. */
DUV_API DUV_ReturnCode PFileClose(PFile* file);
/* Reads one line (at most size - 1 bytes, newline included) into buffer and
 * writes buffer to *line. At the end of the file *line receives NULL and
 * the result is DUV_SUCCESS; nothing read with the error indicator set
 * gives DUV_INVALID_STATE, *line unwritten. line may be NULL. A size
 * below 1 gives DUV_INVALID_ARGUMENT with nothing read or written, since
 * no line could be read into it. */
DUV_API DUV_ReturnCode PFileFgets(PFile* file, LCHAR* buffer, int32_t size, LCHAR** line);
/* Writes the byte read (0 to 255) or -1 to *character. -1 with the error
 * indicator set gives DUV_INVALID_STATE; at the end of the file,
 * DUV_SUCCESS. */
DUV_API DUV_ReturnCode PFileFgetc(PFile* file, int32_t* character);
/* Writes 1 when the error indicator is set, else 0. Always DUV_SUCCESS. */
DUV_API DUV_ReturnCode PFileIsErrorSet(PFile* file, int* isError);
/* Writes 1 when the end-of-file indicator is set, else 0. Always
 * DUV_SUCCESS. */
DUV_API DUV_ReturnCode PFileIsEOF(PFile* file, int* isEof);
/* Clears both indicators. Always DUV_SUCCESS. */
DUV_API DUV_ReturnCode PFileClearError(PFile* file);
/* Writes the formatted text; *charsPrinted (when given) receives the count,
 * negative when the write failed. Always DUV_SUCCESS, a failed write
 * included: read charsPrinted. */
DUV_API DUV_ReturnCode PFileVfprintf(PFile* file, int32_t* charsPrinted, const LCHAR* format, va_list argList);
/* Writes the position. DUV_INVALID_STATE, *position unwritten, when the
 * stream cannot tell one (a pipe). */
DUV_API DUV_ReturnCode PFileGetPosition(PFile* file, long* position);
/* Positions the stream (origin SEEK_SET, SEEK_CUR or SEEK_END) and clears
 * the end-of-file indicator. DUV_SEEK_ERROR on failure, and then the
 * end-of-file indicator is left as it was. */
DUV_API DUV_ReturnCode PFileSeek(PFile* file, long offset, int origin);
/* DUV_FLUSH_ERROR when the stream cannot be flushed. */
DUV_API DUV_ReturnCode PFileFlush(PFile* file);
/* Writes *elementCount elements of size bytes. Fewer written gives
 * DUV_READ_ERROR (not DUV_WRITE_ERROR); *elementCount is never changed, so
 * a short write does not say how much went out. */
DUV_API DUV_ReturnCode PFileWrite(PFile* file, const void* buffer, size_t size, size_t* elementCount);
/* Reads up to *elementCount elements of size bytes and writes the number
 * read back, 0 at the end of the file; DUV_SUCCESS also for a short read.
 * Nothing read with the error indicator set gives DUV_READ_ERROR,
 * *elementCount unchanged. */
DUV_API DUV_ReturnCode PFileRead(PFile* file, void* buffer, size_t size, size_t* elementCount);

/* Thin wrappers. Each returns what its platform call returns, with only
 * these results normalised: pfclose always 0; pferror and pfeof exactly 1
 * or 0; pftell -1 for any failure; pfseek 1 for any failure; pfflush -1 for
 * any failure; pfwrite 0 for a short write. */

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
/* fseek to the start: 0, or the platform's failure result. Unlike rewind,
 * it leaves the error indicator as it is. */
DUV_API int prewind(PFile* file);
DUV_API int pfflush(PFile* file);
/* elementCount when all of it was written, else 0: never a partial count. */
DUV_API size_t pfwrite(const void* buffer, size_t size, size_t elementCount, PFile* file);
DUV_API size_t pfread(void* buffer, size_t size, size_t elementCount, PFile* file);

/* Paths. */

/* Every backslash of path becomes a slash, in place. DUV_INVALID_ARGUMENT
 * for NULL. Nothing is logged. */
DUV_API DUV_ReturnCode pf_convert_backslashes_to_forwardslashes(LCHAR* path);
/* Writes 1 when path is absolute, else 0: it begins with a slash or a
 * backslash, or with an ASCII letter, a colon and a slash or backslash
 * ("C:/dir", "c:\dir"). path is not changed; a path of 1024 characters or
 * more is decided from its beginning. DUV_INVALID_ARGUMENT, *isAbsolute
 * unwritten, for a NULL pointer. Nothing is logged. */
DUV_API DUV_ReturnCode pf_is_path_absolute(const LCHAR* path, int* isAbsolute);

DUV_END_DECLS

#endif
