/* CRC-32/MPEG-2: polynomial 0x04C11DB7, most significant bit first,
 * preset 0xFFFFFFFF, no final inversion. */
#ifndef PCRC_H
#define PCRC_H

#include <stdint.h>

#include "DUV_Export.h"
#include "LCHAR.h"

DUV_BEGIN_DECLS

DUV_API uint32_t pcrcComputeData(const void* data, uint32_t length);
DUV_API uint32_t pcrcUpdateData(uint32_t crc, const void* data, uint32_t length);
DUV_API uint32_t pcrcComputeString(const LCHAR* string);

DUV_END_DECLS

#endif
