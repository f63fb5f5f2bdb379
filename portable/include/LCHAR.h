/* Editing, comparison and conversion of NUL-terminated 8-bit strings.
 *
 * Buffer sizes always count the terminator. */
#ifndef LCHAR_H
#define LCHAR_H

#include <stdint.h>

#include "DUV_Export.h"
#include "DUV_ReturnCode.h"

typedef char LCHAR;

DUV_BEGIN_DECLS

/* Editing and comparison. */
DUV_API DUV_ReturnCode lstrtrim(LCHAR* string);
DUV_API DUV_ReturnCode lstrcasecmp(const LCHAR* string1, const LCHAR* string2, int32_t* comparison);
DUV_API DUV_ReturnCode lstrupr(LCHAR* string);
DUV_API DUV_ReturnCode lstrlwr(LCHAR* string);
DUV_API DUV_ReturnCode lstrreplace(LCHAR* string, LCHAR oldChar, LCHAR newChar);
DUV_API DUV_ReturnCode lstrinsert(const LCHAR* source, LCHAR* target, uint32_t offset, uint32_t* bufferLength);

/* Writing numbers. On DUV_BUFFER_OVERFLOW the text length (without the
 * terminator) comes back in bufferLength. */
DUV_API DUV_ReturnCode lultostr(uint32_t value, LCHAR* buffer, uint32_t* bufferLength, uint32_t radix);
DUV_API DUV_ReturnCode litostr(int32_t value, LCHAR* buffer, uint32_t* bufferLength, uint32_t radix);

/* Parsing numbers and booleans. */
DUV_API DUV_ReturnCode lstrtof(const LCHAR* string, float* value);
DUV_API DUV_ReturnCode lstrtoi(const LCHAR* string, int32_t* value, int32_t radix);
DUV_API DUV_ReturnCode lstrtoui(const LCHAR* string, uint32_t* value, int32_t radix);
DUV_API DUV_ReturnCode lstrtob(const LCHAR* string, int* value);
DUV_API DUV_ReturnCode LCHARGetInt(LCHAR* string, int32_t* value, LCHAR** tokenEnd);

DUV_END_DECLS

#endif
