/* SPDX-License-Identifier: MIT */
/* Classification of whole texts. See man 3 ptypes. */
#ifndef DUV_PORTABLE_PTYPES_H
#define DUV_PORTABLE_PTYPES_H

#include "DUV_Export.h"
#include "LCHAR.h"

DUV_BEGIN_DECLS

/* 1 when string is an optional minus sign followed only by ASCII digits. */
DUV_API int isNumber(const LCHAR* string);

DUV_END_DECLS

#endif
