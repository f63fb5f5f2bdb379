/* SPDX-License-Identifier: MIT */
/* CRC-32/MPEG-2: polynomial 0x04C11DB7, most significant bit first,
 * preset 0xFFFFFFFF, no final inversion.
 *
 * The functions return the CRC itself and have no failures: a missing or
 * empty input gives the register as it was (0xFFFFFFFF for a new CRC).
 * The check value, over the nine bytes "123456789", is 0x0376E6E7; its
 * bitwise inverse, 0xFC891918, is the CRC-32/BZIP2 of the same bytes and
 * the hash table's default hash of that key. They keep no state: any
 * number of threads may call them at once. */
#ifndef PCRC_H
#define PCRC_H

#include <stdint.h>

#include "DUV_Export.h"
#include "LCHAR.h"

DUV_BEGIN_DECLS

/* The CRC of length bytes at data; 0xFFFFFFFF for NULL data or length 0. */
DUV_API uint32_t pcrcComputeData(const void* data, uint32_t length);
/* Continues crc over length more bytes, so that a CRC can be built piece by
 * piece: pcrcUpdateData(pcrcComputeData(a, n), b, m) is the CRC of a and b
 * joined. Returns crc itself for NULL data or length 0. */
DUV_API uint32_t pcrcUpdateData(uint32_t crc, const void* data, uint32_t length);
/* The CRC of the characters of string, without its terminator;
 * 0xFFFFFFFF for NULL or the empty string. */
DUV_API uint32_t pcrcComputeString(const LCHAR* string);
/* The CRC of A followed by B, from crcA and crcB, the CRCs of A and of B
 * each computed from the start (pcrcComputeData, or pcrcUpdateData from
 * 0xFFFFFFFF), B being lengthB bytes long; so that parts checksummed apart,
 * or on several threads, can be joined. It reads no data, and its cost grows
 * with the number of bits of lengthB. For lengthB 0 it returns crcA ^ crcB ^
 * 0xFFFFFFFF, which is crcA when crcB is the CRC of nothing. Since 1.1. */
DUV_API uint32_t pcrcCombine(uint32_t crcA, uint32_t crcB, uint64_t lengthB);

DUV_END_DECLS

#endif
