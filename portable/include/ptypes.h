/* SPDX-License-Identifier: MIT */
/* Classification of whole texts. */
#ifndef PTYPES_H
#define PTYPES_H

#include "DUV_Export.h"
#include "LCHAR.h"

DUV_BEGIN_DECLS

/* 1 when string is an optional minus sign followed only by ASCII digits.
 *
 * 0 for NULL, the empty string, and any other character (whitespace, a
 * plus sign, a decimal point, a second minus). A lone "-" gives 1. The
 * result is a boolean, not a DUV_ReturnCode. */
DUV_API int isNumber(const LCHAR* string);

DUV_END_DECLS

#endif
