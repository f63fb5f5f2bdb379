// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "crc_reference.h"
#include "pcrc.h"

namespace {

using duv_test::bitwiseCrc;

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
        EXPECT_EQ(pcrcUpdateData(computeOf(first), second.data(), static_cast<uint32_t>(second.size())), 0x0376E6E7u)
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

// Joining the CRCs of two parts gives the CRC of the whole, wherever the
// cut falls, an empty part on either side included.
TEST(CrcCombine, EqualsTheWholeComputation) {
    std::mt19937 rng(11);
    std::vector<unsigned char> bytes(200000);
    for (auto& b : bytes) b = static_cast<unsigned char>(rng());
    std::vector<size_t> lengths = {0, 1, 2, 3, 4, 15, 16, 17, 64, 255, 4096, 65537, bytes.size()};
    for (int i = 0; i < 20; ++i) lengths.push_back(rng() % bytes.size());
    for (const size_t whole : lengths) {
        std::vector<size_t> cuts = {0,
                                    whole,
                                    whole / 2,
                                    whole - std::min<size_t>(whole, 1),
                                    std::min<size_t>(whole, 1)};
        for (int i = 0; i < 4; ++i) cuts.push_back(whole ? rng() % (whole + 1) : 0);
        const uint32_t expected = pcrcComputeData(bytes.data(), static_cast<uint32_t>(whole));
        for (const size_t cut : cuts) {
            const auto lengthB = static_cast<uint32_t>(whole - cut);
            const uint32_t crcA = pcrcComputeData(bytes.data(), static_cast<uint32_t>(cut));
            const uint32_t crcB = pcrcComputeData(bytes.data() + cut, lengthB);
            ASSERT_EQ(pcrcCombine(crcA, crcB, lengthB), expected) << "length " << whole << " cut " << cut;
        }
    }
}

TEST(CrcCombine, EmptySecondPartAndOddInputs) {
    for (const uint32_t crcA : {0u, 1u, 0x0376E6E7u, 0xFFFFFFFFu}) {
        // B empty: its CRC is the preset, and A's comes back.
        EXPECT_EQ(pcrcCombine(crcA, 0xFFFFFFFFu, 0), crcA);
        // Any other crcB with length 0 is taken as it stands.
        EXPECT_EQ(pcrcCombine(crcA, 0x12345678u, 0), crcA ^ 0x12345678u ^ 0xFFFFFFFFu);
    }
    // A empty: B's CRC comes back, whatever its length.
    for (const uint64_t n : {uint64_t{1}, uint64_t{9}, uint64_t{1} << 32, UINT64_MAX}) {
        EXPECT_EQ(pcrcCombine(0xFFFFFFFFu, 0xCAFEF00Du, n), 0xCAFEF00Du) << n;
    }
    EXPECT_EQ(pcrcCombine(computeOf("1234"), computeOf("56789"), 5), 0x0376E6E7u);
}

// Lengths beyond one call's 32-bit count. Over n zero bytes the register
// goes through a fixed linear map, read off here from the library's own
// byte-at-a-time results and raised to the n-th power as a 32 x 32 bit
// matrix, with no polynomial arithmetic: the joined CRC is that map applied
// to crcA ^ 0xFFFFFFFF, XOR crcB.
using BitMatrix = std::array<uint32_t, 32>;  // column i: the image of bit i

uint32_t applyMatrix(const BitMatrix& m, uint32_t v) {
    uint32_t r = 0;
    for (int i = 0; i < 32; ++i) {
        if ((v >> i) & 1) r ^= m[static_cast<size_t>(i)];
    }
    return r;
}

BitMatrix compose(const BitMatrix& a, const BitMatrix& b) {  // a after b
    BitMatrix r{};
    for (size_t i = 0; i < 32; ++i) r[i] = applyMatrix(a, b[i]);
    return r;
}

uint32_t acrossZeros(uint32_t v, uint64_t n) {
    const unsigned char zero = 0;
    BitMatrix power{};
    for (size_t i = 0; i < 32; ++i) power[i] = pcrcUpdateData(uint32_t{1} << i, &zero, 1);
    for (; n; n >>= 1, power = compose(power, power)) {
        if (n & 1) v = applyMatrix(power, v);
    }
    return v;
}

TEST(CrcCombine, LengthsAroundAndBeyondFourGigabytes) {
    std::mt19937 rng(12);
    std::vector<uint64_t> lengths = {0xFFFFFFFFu,
                                     uint64_t{1} << 32,
                                     (uint64_t{1} << 32) + 1,
                                     (uint64_t{1} << 33) + 7,
                                     UINT64_MAX};
    for (int i = 0; i < 5; ++i) lengths.push_back(uint64_t{rng()} << 32 | rng());
    for (const uint64_t n : lengths) {
        const auto crcA = static_cast<uint32_t>(rng()), crcB = static_cast<uint32_t>(rng());
        EXPECT_EQ(pcrcCombine(crcA, crcB, n), acrossZeros(crcA ^ 0xFFFFFFFFu, n) ^ crcB) << "length " << n;
    }
    // Short lengths agree with the data itself, which checks the model.
    const std::vector<unsigned char> zeros(1000, 0);
    for (const uint32_t n : {1u, 7u, 64u, 1000u}) {
        EXPECT_EQ(acrossZeros(0x89ABCDEFu, n), pcrcUpdateData(0x89ABCDEFu, zeros.data(), n));
    }
}

// Three parts joined either way round give the same CRC, with lengths whose
// sum crosses 2^32.
TEST(CrcCombine, JoiningIsAssociative) {
    std::mt19937_64 rng(13);
    for (int round = 0; round < 50; ++round) {
        const auto a = static_cast<uint32_t>(rng()), b = static_cast<uint32_t>(rng()), c = static_cast<uint32_t>(rng());
        const uint64_t n = (uint64_t{1} << 31) + rng() % (uint64_t{1} << 32), m = rng() >> 2;
        EXPECT_EQ(pcrcCombine(pcrcCombine(a, b, n), c, m), pcrcCombine(a, pcrcCombine(b, c, m), n + m))
            << "n " << n << " m " << m;
    }
}

}  // namespace
