// SPDX-License-Identifier: MIT
// The version compiled into the library, so that a program can tell the
// library it loaded from the headers it was built with.
#include "DUV_Portable/version.h"

static_assert(DUV_PORTABLE_VERSION ==
              DUV_PORTABLE_VERSION_MAJOR * 10000 + DUV_PORTABLE_VERSION_MINOR * 100 + DUV_PORTABLE_VERSION_PATCH);

extern "C" {

DUV_API uint32_t DUV_PortableVersion(void) {
    return DUV_PORTABLE_VERSION;
}

DUV_API const char* DUV_PortableVersionString(void) {
    return DUV_PORTABLE_VERSION_STRING;
}

}  // extern "C"
