/* SPDX-License-Identifier: MIT */
/* CRC-32/MPEG-2: polynomial 0x04C11DB7, most significant bit first,
 * preset 0xFFFFFFFF, no final inversion. See man 3 pcrc. */
#ifndef DUV_PORTABLE_PCRC_H
#define DUV_PORTABLE_PCRC_H

#include <stdint.h>

#include "DUV_Export.h"
#include "LCHAR.h"

DUV_BEGIN_DECLS

/* The CRC of length bytes at data. */
DUV_API uint32_t pcrcComputeData(const void* data, uint32_t length);
/* Continues crc over length more bytes. */
DUV_API uint32_t pcrcUpdateData(uint32_t crc, const void* data, uint32_t length);
/* The CRC of the characters of string, without its terminator. */
DUV_API uint32_t pcrcComputeString(const LCHAR* string);
/* The CRC of A followed by B, from the CRCs of A and of B. Since 1.1. */
DUV_API uint32_t pcrcCombine(uint32_t crcA, uint32_t crcB, uint64_t lengthB);

DUV_END_DECLS

#endif
