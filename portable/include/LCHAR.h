/* SPDX-License-Identifier: MIT */
/* Editing, comparison and conversion of NUL-terminated 8-bit strings.
 *
 * Buffer sizes always count the terminator.
 *
 * A string of length n needs a buffer of at least n + 1. Strings belong to
 * the caller; nothing here allocates or keeps a pointer past the call.
 *
 * Character classes: whitespace is space, tab, line feed, vertical tab,
 * form feed and carriage return, and a byte of 0x80 or above only where the
 * current locale says so. Alphabetic means the ASCII letters alone, case
 * mapping changes only them, and digits are the ASCII digits; a byte of
 * 0x80 or above is never alphabetic, a digit, or case-mapped.
 *
 * Only lstrinsert, lstrtob and LCHARGetInt write failures to the log;
 * the other failures are returned silently. */
#ifndef LCHAR_H
#define LCHAR_H

#include <stdint.h>

#include "DUV_Export.h"
#include "DUV_ReturnCode.h"

typedef char LCHAR;

DUV_BEGIN_DECLS

/* Editing and comparison. */

/* Removes leading and trailing whitespace in place; the kept characters
 * move to the start of the buffer, inner whitespace stays.
 * DUV_INVALID_ARGUMENT for a NULL string. */
DUV_API DUV_ReturnCode lstrtrim(LCHAR* string);
/* Compares without regard to case: *comparison is 0 when equal, else the
 * upper-cased byte of string1 minus that of string2 at the first
 * difference, bytes taken as signed ("ab" against "abc" gives -67, "["
 * against "a" gives 26). DUV_INVALID_ARGUMENT, *comparison unwritten, when
 * any pointer is NULL. */
DUV_API DUV_ReturnCode lstrcasecmp(const LCHAR* string1, const LCHAR* string2, int32_t* comparison);
/* ASCII letters to upper case in place. DUV_INVALID_ARGUMENT for NULL. */
DUV_API DUV_ReturnCode lstrupr(LCHAR* string);
/* ASCII letters to lower case in place. DUV_INVALID_ARGUMENT for NULL. */
DUV_API DUV_ReturnCode lstrlwr(LCHAR* string);
/* Every oldChar becomes newChar, in place. An oldChar of NUL changes
 * nothing; a newChar of NUL ends the string at the first oldChar and
 * leaves the bytes after it as they were. DUV_INVALID_ARGUMENT for NULL. */
DUV_API DUV_ReturnCode lstrreplace(LCHAR* string, LCHAR oldChar, LCHAR newChar);
/* Inserts source into target before the character at offset (offset equal
 * to target's length appends). *bufferLength is the size of target's
 * buffer, terminator included, and is left as it is on success.
 *
 * DUV_BUFFER_OVERFLOW, not logged, when the result does not fit: the
 * needed size (terminator included) is written to *bufferLength and target
 * is unchanged. DUV_INVALID_ARGUMENT, with the line "DUV_INVALID_ARGUMENT"
 * logged, for a NULL pointer, an offset past target's end, or a needed
 * size that does not fit 32 bits (it could not be written back). source
 * may lie inside target's buffer. */
DUV_API DUV_ReturnCode lstrinsert(const LCHAR* source, LCHAR* target, uint32_t offset, uint32_t* bufferLength);

/* Writing numbers. On DUV_BUFFER_OVERFLOW the text length (without the
 * terminator) comes back in bufferLength.
 *
 * Digits above 9 are the lower-case letters; radix is 2 to 36, anything
 * else gives DUV_INVALID_ARGUMENT. The buffer is written only when the text
 * and its terminator fit. Nothing is logged. */

/* value as unsigned. Writes the text's length to *bufferLength on success
 * and on overflow alike. */
DUV_API DUV_ReturnCode lultostr(uint32_t value, LCHAR* buffer, uint32_t* bufferLength, uint32_t radix);
/* In radix 10 a negative value gets a minus sign; in any other radix its
 * 32-bit pattern is written as unsigned (-1 is ffffffff in radix 16).
 * Leaves *bufferLength as it is on success. */
DUV_API DUV_ReturnCode litostr(int32_t value, LCHAR* buffer, uint32_t* bufferLength, uint32_t radix);

/* Parsing numbers and booleans.
 *
 * The parsers convert with the platform's strtod, strtol and strtoul under
 * the current locale: leading whitespace is skipped, a sign is accepted,
 * and the number must be followed by whitespace or the end of the string.
 * The value is written before that test, so a failure still leaves the
 * converted beginning (0 when nothing converted). Out-of-range values
 * saturate, or become infinities for lstrtof, without a failure.
 * DUV_INVALID_ARGUMENT for a NULL pointer, no digits, or a number followed
 * by something else; radix 0 picks 16 for a 0x or 0X prefix, 8 for a
 * leading 0 and otherwise 10, and a radix outside 0 and 2 to 36 converts
 * nothing. No other prefix is taken, whatever the C library accepts:
 * "0b101" stops after its 0, in radix 2 as in radix 0.
 *
 * Every result comes back as a code, so the parsers (lstrtob too) leave
 * errno as the caller had it, also after an out-of-range number. */
DUV_API DUV_ReturnCode lstrtof(const LCHAR* string, float* value);
DUV_API DUV_ReturnCode lstrtoi(const LCHAR* string, int32_t* value, int32_t radix);
/* A leading minus negates modulo 2^32: "-1" gives 4294967295. */
DUV_API DUV_ReturnCode lstrtoui(const LCHAR* string, uint32_t* value, int32_t radix);
/* "true" and "yes" give 1, "false" and "no" give 0, in any case and with
 * nothing around them; otherwise a decimal number gives 1 unless it is 0.
 * *value is written only on success. DUV_INVALID_ARGUMENT for anything
 * else; a NULL string is also logged, in the form "%s in %s:%d". */
DUV_API DUV_ReturnCode lstrtob(const LCHAR* string, int* value);
/* Reads the first whitespace-delimited token of string as a decimal
 * integer and, when tokenEnd is given, writes the position after it there:
 * pass that position back to read the next integer. string must be
 * modifiable (a byte is written and put back during the call) and is
 * unchanged afterwards. An empty token, a token that is not wholly an
 * integer, or a NULL value gives DUV_INVALID_ARGUMENT with the line
 * "DUV_INVALID_ARGUMENT" logged and *tokenEnd unwritten; a NULL string is
 * refused without a log line. */
DUV_API DUV_ReturnCode LCHARGetInt(LCHAR* string, int32_t* value, LCHAR** tokenEnd);

DUV_END_DECLS

#endif
