// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>

#include "ptimestamp.h"

namespace {

TEST(TimeStamp, SetStoresZero) {
    // Both stamps start with nonzero fields, so the zeros can only come from PTimeStampSet.
    PTimeStamp a = {12, 345};
    PTimeStamp b = {-3, 999};
    PTimeStampSet(&a);
    PTimeStampSet(&b);
    EXPECT_EQ(a.seconds, 0);
    EXPECT_EQ(a.milliseconds, 0);
    EXPECT_EQ(PTimeStampDiff(&a, &b), 0);
}

// The expected diff is (seconds1 - seconds2) * 1000 + milliseconds1 - milliseconds2, wrapped to 32
// bits. INT32_MIN minus INT32_MAX seconds wraps to 1, hence 1000. Milliseconds may exceed 999 and
// are not normalized: 0 s 1500 ms minus 1 s gives 500.
struct DiffCase {
    PTimeStamp stamp1;
    PTimeStamp stamp2;
    int32_t diff;
};

// Every step wraps modulo 2^32, so the ends of the range give exact results
// where signed arithmetic would overflow.
constexpr DiffCase kDiffs[] = {
    {{5, 0}, {4, 999}, 1},
    {{1, 500}, {2, 250}, -750},
    {{0, 1500}, {1, 0}, 500},
    {{7, 65535}, {7, 0}, 65535},
    {{7, 0}, {7, 65535}, -65535},
    {{INT32_MIN, 0}, {INT32_MAX, 0}, 1000},
    {{INT32_MAX, 0}, {INT32_MIN, 0}, -1000},
    {{2147483, 647}, {0, 0}, INT32_MAX},
    {{-2147483, 0}, {0, 648}, INT32_MIN},
    {{2147484, 0}, {0, 0}, static_cast<int32_t>(2147484000u)},
};

TEST(TimeStamp, DiffIsInMillisecondsAndWraps) {
    for (const DiffCase& c : kDiffs) {
        const PTimeStamp s1 = c.stamp1;
        const PTimeStamp s2 = c.stamp2;
        EXPECT_EQ(PTimeStampDiff(&s1, &s2), c.diff)
            << c.stamp1.seconds << " s " << c.stamp1.milliseconds << " ms minus " << c.stamp2.seconds << " s "
            << c.stamp2.milliseconds << " ms";
        // The stamps are inputs only and must come back unchanged.
        EXPECT_EQ(s1.seconds, c.stamp1.seconds);
        EXPECT_EQ(s2.milliseconds, c.stamp2.milliseconds);
    }
}

// A missing stamp gives 0, the same result as two equal stamps, so callers cannot tell the two
// apart.
TEST(TimeStamp, MissingStampIsNotReadThrough) {
    const PTimeStamp a = {5, 0};
    PTimeStampSet(nullptr);
    EXPECT_EQ(PTimeStampDiff(nullptr, &a), 0);
    EXPECT_EQ(PTimeStampDiff(&a, nullptr), 0);
}

}  // namespace
