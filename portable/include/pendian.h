/* SPDX-License-Identifier: MIT */
/* In-place byte-order reversal of arrays of multi-byte items.
 *
 * The host's byte order is neither known nor tested: the caller decides
 * when a swap is due. Nothing is allocated, logged or kept. */
#ifndef PENDIAN_H
#define PENDIAN_H

#include <stdint.h>

#include "DUV_Export.h"

DUV_BEGIN_DECLS

/* Reverses the bytes of each of itemCount items of itemSize bytes; sizes
 * below 2 leave the data as it is.
 *
 * Items lie one after the other from data; their order stays, and an odd
 * size keeps its middle byte in place (01 02 03 becomes 03 02 01). An
 * itemCount of 0 reads nothing. Swapping twice restores the data. */
DUV_API void swap_byte_order(void* data, uint32_t itemCount, int32_t itemSize);

DUV_END_DECLS

#endif
