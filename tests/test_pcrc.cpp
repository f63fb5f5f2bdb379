// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "pcrc.h"

namespace {

// Eight shifts per byte straight from the polynomial, with no table: an
// independent check of the table and of the byte loop.
uint32_t bitwiseCrc(uint32_t r, const unsigned char* p, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        r ^= static_cast<uint32_t>(p[i]) << 24;
        for (int bit = 0; bit < 8; ++bit) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
    }
    return r;
}

uint32_t computeOf(const std::string& s) {
    return pcrcComputeData(s.data(), static_cast<uint32_t>(s.size()));
}

TEST(Crc, CheckValues) {
    struct Case {
        std::string bytes;
        uint32_t crc;
    };
    const Case cases[] = {
        {"123456789", 0x0376E6E7u},
        {"abc", 0x9B73448Cu},
        {std::string(1, '\0'), 0x4E08BFB4u},
        {"", 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(computeOf(c.bytes), c.crc);
        EXPECT_EQ(pcrcUpdateData(0xFFFFFFFFu, c.bytes.data(), static_cast<uint32_t>(c.bytes.size())), c.crc);
    }
    // The default hash of the table is this value's inverse.
    EXPECT_EQ(~computeOf("123456789"), 0xFC891918u);
}

TEST(Crc, StringStopsAtItsTerminator) {
    EXPECT_EQ(pcrcComputeString("abc"), 0x9B73448Cu);
    EXPECT_EQ(pcrcComputeString("123456789"), 0x0376E6E7u);
    EXPECT_EQ(pcrcComputeString("abc\0def"), 0x9B73448Cu);
    EXPECT_EQ(pcrcComputeString("\0abc"), 0xFFFFFFFFu);
    EXPECT_EQ(pcrcComputeString(""), 0xFFFFFFFFu);
    EXPECT_EQ(pcrcComputeString(nullptr), 0xFFFFFFFFu);
}

TEST(Crc, MissingOrEmptyInputReadsNothing) {
    // A pointer that must not be dereferenced: the sanitizers would report it.
    const auto* poison = reinterpret_cast<const void*>(uintptr_t{16});
    for (uint32_t length : {0u, 1u, 1000u, 0xFFFFFFFFu}) {
        EXPECT_EQ(pcrcComputeData(nullptr, length), 0xFFFFFFFFu);
        for (uint32_t crc : {0u, 0x12345678u, 0xFFFFFFFFu}) {
            EXPECT_EQ(pcrcUpdateData(crc, nullptr, length), crc);
        }
    }
    EXPECT_EQ(pcrcComputeData(poison, 0), 0xFFFFFFFFu);
    EXPECT_EQ(pcrcUpdateData(0xCAFEF00Du, poison, 0), 0xCAFEF00Du);
}

TEST(Crc, PieceByPieceEqualsWhole) {
    const std::string digits = "123456789";
    EXPECT_EQ(pcrcUpdateData(computeOf("1234"), "56789", 5), 0x0376E6E7u);
    for (size_t split = 0; split <= digits.size(); ++split) {
        const std::string first = digits.substr(0, split), second = digits.substr(split);
        EXPECT_EQ(pcrcUpdateData(computeOf(first), second.data(), static_cast<uint32_t>(second.size())),
                  0x0376E6E7u)
            << "split at " << split;
    }
}

TEST(Crc, AgreesWithBitwiseReferenceOnRandomData) {
    std::mt19937 rng(20240611);
    std::vector<unsigned char> buffer(4099);
    for (auto& b : buffer) b = static_cast<unsigned char>(rng());
    for (int round = 0; round < 200; ++round) {
        const size_t offset = rng() % 64;
        const size_t length = rng() % (buffer.size() - offset);
        const unsigned char* p = buffer.data() + offset;
        const auto n = static_cast<uint32_t>(length);
        const uint32_t expected = bitwiseCrc(0xFFFFFFFFu, p, length);
        ASSERT_EQ(pcrcComputeData(p, n), expected) << "offset " << offset << " length " << length;

        const uint32_t seed = static_cast<uint32_t>(rng());
        ASSERT_EQ(pcrcUpdateData(seed, p, n), bitwiseCrc(seed, p, length));

        const uint32_t cut = length ? static_cast<uint32_t>(rng() % (length + 1)) : 0;
        ASSERT_EQ(pcrcUpdateData(pcrcComputeData(p, cut), p + cut, n - cut), expected);
    }
}

TEST(Crc, StringEqualsDataOverItsCharacters) {
    std::mt19937 rng(7);
    for (int round = 0; round < 100; ++round) {
        std::string s(rng() % 300, ' ');
        for (char& c : s) c = static_cast<char>(1 + rng() % 255);  // no NUL inside
        ASSERT_EQ(pcrcComputeString(s.c_str()), computeOf(s));
    }
}

}  // namespace
