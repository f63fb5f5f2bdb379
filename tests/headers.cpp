// SPDX-License-Identifier: MIT
// The public headers, the C++ layer's among them, as a C++ program sees
// them, built in each C++ standard they promise; any warning fails the
// build.
#include <DUV_Portable.h>
#include <DUV_Portable.hpp>

int duvHeadersInCxx(PFile* file);
int duvHeadersInCxx(PFile* file) {
    return pfprintf(file, "%s %d\n", DUV_PORTABLE_VERSION_STRING, DUV_PORTABLE_VERSION);
}
