// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "pendian.h"

namespace {

using Bytes = std::vector<unsigned char>;

TEST(SwapByteOrder, ReversesEachItem) {
    struct Case {
        uint32_t count;
        int32_t size;
        Bytes before, after;
    };
    const Case cases[] = {
        {3, 2, {1, 2, 3, 4, 5, 6}, {2, 1, 4, 3, 6, 5}},
        {2, 4, {1, 2, 3, 4, 5, 6, 7, 8}, {4, 3, 2, 1, 8, 7, 6, 5}},
        {1, 3, {1, 2, 3}, {3, 2, 1}},
        {1, 8, {1, 2, 3, 4, 5, 6, 7, 8}, {8, 7, 6, 5, 4, 3, 2, 1}},
        {2, 5, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {5, 4, 3, 2, 1, 10, 9, 8, 7, 6}},
        // Only the items counted are touched; the byte after them stays.
        {1, 2, {1, 2, 3}, {2, 1, 3}},
    };
    // Swapping twice checks that the call is its own inverse. With count 2 and size 5, bytes 1 to
    // 5 become 5 4 3 2 1 and bytes 6 to 10 become 10 9 8 7 6: each item is reversed within itself,
    // and an odd size leaves its middle byte where it was.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << c.count << " size " << c.size);
        Bytes data = c.before;
        swap_byte_order(data.data(), c.count, c.size);
        EXPECT_EQ(data, c.after);
        swap_byte_order(data.data(), c.count, c.size);
        EXPECT_EQ(data, c.before) << "a second swap restores the array";
    }
}

TEST(SwapByteOrder, MatchesTheHostsOwnByteSwap) {
    const uint32_t words[] = {0x01020304u, 0xA0B0C0D0u, 0xDEADBEEFu};
    uint32_t data[3];
    std::memcpy(data, words, sizeof data);
    swap_byte_order(data, 3, 4);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(data[i], __builtin_bswap32(words[i]));
}

TEST(SwapByteOrder, SizesBelowTwoAndCountZeroTouchNothing) {
    const Bytes original = {1, 2, 3, 4, 5, 6};
    // A one-byte item is its own reverse, so size 1 has nothing to do even with six items counted.
    // The negative sizes matter because -1 taken as unsigned would be 4294967295, a length far
    // beyond the six bytes here, and INT32_MIN has no positive counterpart in 32 bits.
    for (int32_t size : {1, 0, -1, -4, INT32_MIN}) {
        Bytes data = original;
        swap_byte_order(data.data(), 6, size);
        EXPECT_EQ(data, original) << "size " << size;
    }
    // With no items nothing is read, so even a missing array is fine.
    for (int32_t size : {2, 4, 1000, INT32_MAX}) swap_byte_order(nullptr, 0, size);
    Bytes data = original;
    swap_byte_order(data.data(), 0, 2);
    EXPECT_EQ(data, original);
}

}  // namespace
