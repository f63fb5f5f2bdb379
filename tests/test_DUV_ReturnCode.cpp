// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "DUV_ReturnCode.h"

namespace {

// Pairs a code with its spelling written out by hand, so the text from DUV_rc2str is compared with
// something independent of it.
struct Named {
    DUV_ReturnCode code;
    const char* name;
};

// The order matters: an entry's position must equal its numeric value, from DUV_SUCCESS at 0 to
// DUV_DEADLOCK at 27. A new code goes at its own position, and the count of 28 in both tests moves
// with it.
constexpr Named kCodes[] = {
    {DUV_SUCCESS, "DUV_SUCCESS"},
    {DUV_CONTINUE_PROCESSING, "DUV_CONTINUE_PROCESSING"},
    {DUV_FATAL_ERROR, "DUV_FATAL_ERROR"},
    {DUV_BUFFER_OVERFLOW, "DUV_BUFFER_OVERFLOW"},
    {DUV_OPEN_ERROR, "DUV_OPEN_ERROR"},
    {DUV_ALREADY_OPEN, "DUV_ALREADY_OPEN"},
    {DUV_CLOSE_ERROR, "DUV_CLOSE_ERROR"},
    {DUV_ALREADY_CLOSED, "DUV_ALREADY_CLOSED"},
    {DUV_READ_ERROR, "DUV_READ_ERROR"},
    {DUV_WRITE_ERROR, "DUV_WRITE_ERROR"},
    {DUV_FLUSH_ERROR, "DUV_FLUSH_ERROR"},
    {DUV_SEEK_ERROR, "DUV_SEEK_ERROR"},
    {DUV_OUT_OF_MEMORY, "DUV_OUT_OF_MEMORY"},
    {DUV_ARGUMENT_OUT_OF_BOUNDS, "DUV_ARGUMENT_OUT_OF_BOUNDS"},
    {DUV_NO_MATCH_ERROR, "DUV_NO_MATCH_ERROR"},
    {DUV_INVALID_ARGUMENT, "DUV_INVALID_ARGUMENT"},
    {DUV_NOT_SUPPORTED, "DUV_NOT_SUPPORTED"},
    {DUV_INVALID_STATE, "DUV_INVALID_STATE"},
    {DUV_THREAD_CREATION_ERROR, "DUV_THREAD_CREATION_ERROR"},
    {DUV_IDENTIFIER_COLLISION, "DUV_IDENTIFIER_COLLISION"},
    {DUV_TIMED_OUT, "DUV_TIMED_OUT"},
    {DUV_INVALID_RESULT_TYPE, "DUV_INVALID_RESULT_TYPE"},
    {DUV_NOT_IMPLEMENTED, "DUV_NOT_IMPLEMENTED"},
    {DUV_CONNECTION_RESET_BY_PEER, "DUV_CONNECTION_RESET_BY_PEER"},
    {DUV_PROCESS_CREATE_ERROR, "DUV_PROCESS_CREATE_ERROR"},
    {DUV_TTS_NO_ENGINE, "DUV_TTS_NO_ENGINE"},
    {DUV_MUTEX_CREATION_ERROR, "DUV_MUTEX_CREATION_ERROR"},
    {DUV_DEADLOCK, "DUV_DEADLOCK"},
};

TEST(ReturnCode, EveryCodeHasItsOwnNameAndValuesRunWithoutGaps) {
    std::set<std::string> seen;
    int32_t expected = 0;
    for (const Named& c : kCodes) {
        EXPECT_EQ(static_cast<int32_t>(c.code), expected++) << c.name;
        const char* text = DUV_rc2str(c.code);
        ASSERT_NE(text, nullptr);
        EXPECT_STREQ(text, c.name);
        // With start position 0, rfind can match only at the front, so 0 means the prefix is
        // there.
        EXPECT_EQ(std::string(text).rfind("DUV_", 0), 0u);
        EXPECT_TRUE(seen.insert(text).second) << "duplicate name " << text;
        // Compares addresses, not characters: a second call must return the same pointer.
        EXPECT_EQ(DUV_rc2str(c.code), text) << "the text is one constant";
    }
    EXPECT_EQ(seen.size(), 28u);
    EXPECT_EQ(sizeof(DUV_ReturnCode), 4u);
}

TEST(ReturnCode, ValuesOutsideTheTableAreInvalid) {
    // 28 is the first value past the table. The negative values catch a lookup that checks only
    // the upper bound.
    for (int32_t v : {28, 29, 1000, -1, INT32_MIN, INT32_MAX}) {
        EXPECT_STREQ(DUV_rc2str(static_cast<DUV_ReturnCode>(v)), "invalid return code") << v;
    }
}

}  // namespace
