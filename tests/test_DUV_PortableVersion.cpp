// SPDX-License-Identifier: MIT
// The loaded library reports the version its headers name, and the number,
// its parts and the string say the same thing.
#include <gtest/gtest.h>

#include <string>

#include "DUV_Portable.h"

// The number must be usable where a program adapts: in #if.
#if !defined(DUV_PORTABLE_VERSION) || DUV_PORTABLE_VERSION < 10100
#error "DUV_PORTABLE_VERSION is missing or older than the release that brought it"
#endif

namespace {

TEST(Version, LibraryMatchesHeaders) {
    EXPECT_EQ(DUV_PortableVersion(), static_cast<uint32_t>(DUV_PORTABLE_VERSION));
    ASSERT_NE(DUV_PortableVersionString(), nullptr);
    EXPECT_STREQ(DUV_PortableVersionString(), DUV_PORTABLE_VERSION_STRING);
    // Every call returns the same static string.
    EXPECT_EQ(DUV_PortableVersionString(), DUV_PortableVersionString());
}

TEST(Version, NumberStringAndPartsAgree) {
    EXPECT_EQ(DUV_PORTABLE_VERSION,
              DUV_PORTABLE_VERSION_MAJOR * 10000 + DUV_PORTABLE_VERSION_MINOR * 100 + DUV_PORTABLE_VERSION_PATCH);
    const std::string parts = std::to_string(DUV_PORTABLE_VERSION_MAJOR) + "." +
                              std::to_string(DUV_PORTABLE_VERSION_MINOR) + "." +
                              std::to_string(DUV_PORTABLE_VERSION_PATCH);
    EXPECT_EQ(parts, DUV_PORTABLE_VERSION_STRING);
}

}  // namespace
