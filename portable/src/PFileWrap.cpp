// SPDX-License-Identifier: MIT
#include "PFileWrap.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "LCHAR.h"
#include "LCHARClass.h"
#include "streamPlatform.h"

// The status-returning readers tell the end of a file from a failure by the
// error indicator alone, so this is the one place that reads it for them.
static bool errorIndicatorSet(PFile* file) {
    return std::ferror(file) != 0;
}

// The status-returning family answers a missing stream or out-value with a
// code, as the rest of the library does, instead of handing NULL to the
// platform. The thin wrappers keep the platform's own behaviour.
static bool missing(const void* p) {
    return p == nullptr;
}

extern "C" {

DUV_ReturnCode PFileClose(PFile* file) {
    if (missing(file)) return DUV_INVALID_ARGUMENT;
    // The stream is released whatever fclose reports; its result is not ours to pass on.
    (void)std::fclose(file);
    return DUV_SUCCESS;
}

DUV_ReturnCode PFileFgets(PFile* file, LCHAR* buffer, int32_t size, LCHAR** line) {
    // fgets reads nothing for a size below 1 and sets no indicator; a NULL
    // line then would look like the end of the file to a reading loop.
    if (missing(file) || missing(buffer) || size < 1) return DUV_INVALID_ARGUMENT;
    LCHAR* got = std::fgets(buffer, size, file);
    if (!got && errorIndicatorSet(file)) return DUV_INVALID_STATE;
    if (line) *line = got;
    return DUV_SUCCESS;
}

DUV_ReturnCode PFileFgetc(PFile* file, int32_t* character) {
    if (missing(file) || missing(character)) return DUV_INVALID_ARGUMENT;
    *character = std::fgetc(file);
    if (*character == EOF && errorIndicatorSet(file)) return DUV_INVALID_STATE;
    return DUV_SUCCESS;
}

DUV_ReturnCode PFileIsErrorSet(PFile* file, int* isError) {
    if (missing(file) || missing(isError)) return DUV_INVALID_ARGUMENT;
    *isError = std::ferror(file) != 0;
    return DUV_SUCCESS;
}

DUV_ReturnCode PFileIsEOF(PFile* file, int* isEof) {
    if (missing(file) || missing(isEof)) return DUV_INVALID_ARGUMENT;
    *isEof = std::feof(file) != 0;
    return DUV_SUCCESS;
}

DUV_ReturnCode PFileClearError(PFile* file) {
    if (missing(file)) return DUV_INVALID_ARGUMENT;
    std::clearerr(file);
    return DUV_SUCCESS;
}

DUV_ReturnCode PFileVfprintf(PFile* file, int32_t* charsPrinted, const LCHAR* format, va_list argList) {
    if (missing(file) || missing(format)) return DUV_INVALID_ARGUMENT;
    const int n = duv::formatToStream(file, format, argList);
    if (charsPrinted) *charsPrinted = n;
    return DUV_SUCCESS;
}

DUV_ReturnCode PFileGetPosition(PFile* file, long* position) {
    if (missing(file) || missing(position)) return DUV_INVALID_ARGUMENT;
    const long at = duv::tellStream(file);
    if (at < 0) return DUV_INVALID_STATE;
    *position = at;
    return DUV_SUCCESS;
}

DUV_ReturnCode PFileSeek(PFile* file, long offset, int origin) {
    if (missing(file)) return DUV_INVALID_ARGUMENT;
    return std::fseek(file, offset, origin) != 0 ? DUV_SEEK_ERROR : DUV_SUCCESS;
}

// A NULL stream is the platform's own request to flush every stream.
DUV_ReturnCode PFileFlush(PFile* file) {
    return std::fflush(file) != 0 ? DUV_FLUSH_ERROR : DUV_SUCCESS;
}

DUV_ReturnCode PFileWrite(PFile* file, const void* buffer, size_t size, size_t* elementCount) {
    if (missing(file) || missing(elementCount)) return DUV_INVALID_ARGUMENT;
    if (missing(buffer) && size != 0 && *elementCount != 0) return DUV_INVALID_ARGUMENT;
    // A short write is reported with the read code; callers test for it.
    return std::fwrite(buffer, size, *elementCount, file) != *elementCount ? DUV_READ_ERROR : DUV_SUCCESS;
}

DUV_ReturnCode PFileRead(PFile* file, void* buffer, size_t size, size_t* elementCount) {
    if (missing(file) || missing(elementCount)) return DUV_INVALID_ARGUMENT;
    if (missing(buffer) && size != 0 && *elementCount != 0) return DUV_INVALID_ARGUMENT;
    const size_t got = std::fread(buffer, size, *elementCount, file);
    if (got == 0 && errorIndicatorSet(file)) return DUV_READ_ERROR;
    *elementCount = got;
    return DUV_SUCCESS;
}

PFile* pfopen(const LCHAR* path, const LCHAR* mode) {
    return std::fopen(path, mode);
}

int pfclose(PFile* file) {
    (void)std::fclose(file);
    return 0;
}

LCHAR* pfgets(LCHAR* buffer, int32_t size, PFile* file) {
    return std::fgets(buffer, size, file);
}

int32_t pfgetc(PFile* file) {
    return std::fgetc(file);
}

int pferror(PFile* file) {
    return std::ferror(file) != 0;
}

int pfeof(PFile* file) {
    return std::feof(file) != 0;
}

void pclearerr(PFile* file) {
    std::clearerr(file);
}

int32_t pvfprintf(PFile* file, const LCHAR* format, va_list argList) {
    return duv::formatToStream(file, format, argList);
}

int32_t pfprintf(PFile* file, const LCHAR* format, ...) {
    va_list args;
    va_start(args, format);
    const int32_t n = duv::formatToStream(file, format, args);
    va_end(args);
    return n;
}

long pftell(PFile* file) {
    const long at = duv::tellStream(file);
    return at < 0 ? -1 : at;
}

int pfseek(PFile* file, long offset, int origin) {
    return std::fseek(file, offset, origin) != 0 ? 1 : 0;
}

// Unlike rewind(), this leaves the error indicator as it is and reports.
int prewind(PFile* file) {
    return std::fseek(file, 0L, SEEK_SET);
}

int pfflush(PFile* file) {
    return std::fflush(file) != 0 ? -1 : 0;
}

size_t pfwrite(const void* buffer, size_t size, size_t elementCount, PFile* file) {
    return std::fwrite(buffer, size, elementCount, file) == elementCount ? elementCount : 0;
}

size_t pfread(void* buffer, size_t size, size_t elementCount, PFile* file) {
    return std::fread(buffer, size, elementCount, file);
}

DUV_ReturnCode pf_convert_backslashes_to_forwardslashes(LCHAR* path) {
    if (!path) return DUV_INVALID_ARGUMENT;
    return lstrreplace(path, '\\', '/') == DUV_SUCCESS ? DUV_SUCCESS : DUV_INVALID_ARGUMENT;
}

DUV_ReturnCode pf_is_path_absolute(const LCHAR* path, int* isAbsolute) {
    if (!path || !isAbsolute) return DUV_INVALID_ARGUMENT;

    // The test reads at most three characters, so a path longer than the
    // private copy is decided from its beginning, never copied past the end.
    // memchr stops at the first NUL, so a short path is not read past its end.
    LCHAR copy[1024];
    const void* nul = std::memchr(path, '\0', sizeof copy - 1);
    const size_t length = nul ? static_cast<size_t>(static_cast<const LCHAR*>(nul) - path) : sizeof copy - 1;
    std::memcpy(copy, path, length);
    copy[length] = '\0';
    if (lstrreplace(copy, '\\', '/') != DUV_SUCCESS) return DUV_INVALID_ARGUMENT;

    int absolute = 0;
    if (copy[0] == '/')
        absolute = 1;
    else if (duv::isAlphabetic(copy[0]))
        absolute = copy[1] == ':' && copy[2] == '/';
    *isAbsolute = absolute;
    return DUV_SUCCESS;
}

}  // extern "C"
