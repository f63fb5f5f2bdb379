// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "PStackSize.h"

namespace {

// Checks that the stack size reads zero before and after two consecutive initialisations.
TEST(StackSize, IsZeroBeforeAndAfterInit) {
    EXPECT_EQ(PSTACK_SIZE_GET(), 0);
    PSTACK_SIZE_INIT();
    PSTACK_SIZE_INIT();
    EXPECT_EQ(PSTACK_SIZE_GET(), 0);
}

}  // namespace
