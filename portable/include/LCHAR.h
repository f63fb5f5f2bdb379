/* SPDX-License-Identifier: MIT */
/* Editing, comparison and conversion of NUL-terminated 8-bit strings.
 * Buffer sizes always count the terminator. See man 3 LCHAR. */
#ifndef DUV_PORTABLE_LCHAR_H
#define DUV_PORTABLE_LCHAR_H

#include <stdint.h>

#include "DUV_Export.h"
#include "DUV_ReturnCode.h"

typedef char LCHAR;

DUV_BEGIN_DECLS

/* Editing and comparison. */

/* Removes leading and trailing whitespace in place. */
DUV_API DUV_ReturnCode lstrtrim(LCHAR* string);
/* Compares without regard to case; *comparison is 0 when equal. */
DUV_API DUV_ReturnCode lstrcasecmp(const LCHAR* string1, const LCHAR* string2, int32_t* comparison);
/* ASCII letters to upper case in place. */
DUV_API DUV_ReturnCode lstrupr(LCHAR* string);
/* ASCII letters to lower case in place. */
DUV_API DUV_ReturnCode lstrlwr(LCHAR* string);
/* Every oldChar becomes newChar, in place. */
DUV_API DUV_ReturnCode lstrreplace(LCHAR* string, LCHAR oldChar, LCHAR newChar);
/* Inserts source into target before the character at offset. */
DUV_API DUV_ReturnCode lstrinsert(const LCHAR* source, LCHAR* target, uint32_t offset, uint32_t* bufferLength);

/* Writing numbers, in radix 2 to 36. */

/* value as unsigned text. */
DUV_API DUV_ReturnCode lultostr(uint32_t value, LCHAR* buffer, uint32_t* bufferLength, uint32_t radix);
/* value as signed text in radix 10, its 32-bit pattern in any other. */
DUV_API DUV_ReturnCode litostr(int32_t value, LCHAR* buffer, uint32_t* bufferLength, uint32_t radix);

/* Parsing numbers and booleans. */

/* A float, through strtod. */
DUV_API DUV_ReturnCode lstrtof(const LCHAR* string, float* value);
/* A 32-bit signed integer, read as strtol reads it. */
DUV_API DUV_ReturnCode lstrtoi(const LCHAR* string, int32_t* value, int32_t radix);
/* A 32-bit unsigned integer, read as strtoul reads it. */
DUV_API DUV_ReturnCode lstrtoui(const LCHAR* string, uint32_t* value, int32_t radix);
/* true, yes, false, no, or a decimal number, as 1 or 0. */
DUV_API DUV_ReturnCode lstrtob(const LCHAR* string, int* value);
/* The first whitespace-delimited token as a decimal integer, and where it ends. */
DUV_API DUV_ReturnCode LCHARGetInt(LCHAR* string, int32_t* value, LCHAR** tokenEnd);

DUV_END_DECLS

#endif
