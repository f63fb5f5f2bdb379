/* SPDX-License-Identifier: MIT */
/* In-place byte-order reversal of arrays of multi-byte items.
 * See man 3 pendian. */
#ifndef DUV_PORTABLE_PENDIAN_H
#define DUV_PORTABLE_PENDIAN_H

#include <stdint.h>

#include "DUV_Export.h"

DUV_BEGIN_DECLS

/* Reverses the bytes of each of itemCount items of itemSize bytes. */
DUV_API void swap_byte_order(void* data, uint32_t itemCount, int32_t itemSize);

DUV_END_DECLS

#endif
