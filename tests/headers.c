/* SPDX-License-Identifier: MIT */
/* The public headers as a C program sees them, built in each C standard
 * they promise; any warning of any compiler the suite builds with fails the
 * build, the format-checking attribute's spelling included. */
#include <DUV_Portable.h>

int duvHeadersInC(PFile* file);
int duvHeadersInC(PFile* file) {
    return pfprintf(file, "%s %d\n", DUV_PORTABLE_VERSION_STRING, DUV_PORTABLE_VERSION);
}
