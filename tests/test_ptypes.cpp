// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "ptypes.h"

namespace {

// A lone minus counts as a number and length is not limited, so a 1 does not promise that the text
// converts to an integer. Bytes above 127 are refused.
TEST(PTypes, IsNumberAcceptsOnlyAnOptionalMinusAndAsciiDigits) {
    struct Case {
        const char* text;
        int expected;
    } const cases[] = {
        {nullptr, 0},
        {"", 0},
        {"--1", 0},
        {"+1", 0},
        {" 1", 0},
        {"1 ", 0},
        {"1.0", 0},
        {"12a", 0},
        {"1-", 0},
        {"\xB9", 0},
        {"1\xB2", 0},
        {"-\xE9", 0},
        {"0", 1},
        {"-12", 1},
        {"-", 1},
        {"0123456789", 1},
        {"99999999999999999999", 1},
    };
    // Streaming a null char pointer is undefined, hence the substitute text.
    for (const Case& c : cases) EXPECT_EQ(isNumber(c.text), c.expected) << (c.text ? c.text : "NULL");
}

}  // namespace
