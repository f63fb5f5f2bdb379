// SPDX-License-Identifier: MIT
// Every way the library feeds bytes into the CRC register must leave it
// exactly where the byte loop does. Each path is called directly, so the
// portable one is checked on processors that would never select it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "../portable/src/pcrc_paths.h"
#include "pcrc.h"
#include "platform.h"

namespace {

using Path = uint32_t (*)(uint32_t, const unsigned char*, size_t);

struct NamedPath {
    const char* name;
    Path path;
};

void PrintTo(const NamedPath& path, std::ostream* os) {
    *os << path.name;
}

std::vector<NamedPath> fastPaths() {
    std::vector<NamedPath> paths{{"sliced", pcrc::updateSliced}};
#if PCRC_HAVE_FOLDING
    if (pcrc::haveFolding()) paths.push_back({"folded", pcrc::updateFolded});
    if (pcrc::haveMidFolding()) paths.push_back({"folded_mid", pcrc::updateFoldedMid});
    if (pcrc::haveWideFolding()) paths.push_back({"folded_wide", pcrc::updateFoldedWide});
#endif
    return paths;
}

std::vector<unsigned char> randomBytes(size_t n, std::mt19937& rng) {
    std::vector<unsigned char> bytes(n);
    for (auto& b : bytes) b = static_cast<unsigned char>(rng());
    return bytes;
}

class CrcPath : public testing::TestWithParam<NamedPath> {};

// Every length up to a few blocks of each path, so that each way of
// splitting an input into blocks and a tail is met, from odd start
// addresses and odd registers.
TEST_P(CrcPath, EveryShortLengthFromAnyAlignment) {
    std::mt19937 rng(1);
    const auto buffer = randomBytes(1200, rng);
    for (size_t length = 0; length <= 1100; ++length) {
        const size_t offset = rng() % 64;
        const auto crc = static_cast<uint32_t>(rng());
        const unsigned char* p = buffer.data() + offset;
        ASSERT_EQ(GetParam().path(crc, p, length), pcrc::updateBytewise(crc, p, length))
            << "length " << length << " offset " << offset;
    }
}

TEST_P(CrcPath, RandomLengthsAndSplits) {
    std::mt19937 rng(2);
    const auto buffer = randomBytes(4096 + 64, rng);
    const Path path = GetParam().path;
    for (int round = 0; round < 300; ++round) {
        const size_t offset = rng() % 64;
        const size_t length = rng() % 4097;
        const unsigned char* p = buffer.data() + offset;
        const uint32_t whole = pcrc::updateBytewise(0xFFFFFFFFu, p, length);
        ASSERT_EQ(path(0xFFFFFFFFu, p, length), whole) << "length " << length << " offset " << offset;

        const size_t cut = rng() % (length + 1);
        ASSERT_EQ(path(path(0xFFFFFFFFu, p, cut), p + cut, length - cut), whole)
            << "length " << length << " offset " << offset << " cut " << cut;
    }
}

// Long enough for the main loops to run many thousand times.
TEST_P(CrcPath, Megabytes) {
    std::mt19937 rng(3);
    const auto buffer = randomBytes((2u << 20) + 128, rng);
    for (size_t length : {size_t{1} << 20, (size_t{2} << 20) + 37}) {
        const size_t offset = rng() % 64;
        const unsigned char* p = buffer.data() + offset;
        ASSERT_EQ(GetParam().path(0x5A5A5A5Au, p, length), pcrc::updateBytewise(0x5A5A5A5Au, p, length))
            << "length " << length << " offset " << offset;
    }
}

// Inputs whose bits are nearly all set or all clear, where a slip in the
// folding multipliers or in the final reduction would not cancel out.
TEST_P(CrcPath, UniformBytes) {
    for (unsigned char fill : {0x00, 0xFF, 0x80, 0x01}) {
        const std::vector<unsigned char> bytes(1000, fill);
        for (uint32_t crc : {0u, 0xFFFFFFFFu}) {
            for (size_t length : {size_t{16}, size_t{64}, size_t{65}, size_t{256}, size_t{1000}}) {
                ASSERT_EQ(GetParam().path(crc, bytes.data(), length), pcrc::updateBytewise(crc, bytes.data(), length))
                    << "fill " << int{fill} << " crc " << crc << " length " << length;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, CrcPath, testing::ValuesIn(fastPaths()),
                         [](const testing::TestParamInfo<NamedPath>& info) { return std::string(info.param.name); });

// The library's own choice, reached through the public calls, with a
// block cut at random places and continued piece by piece.
TEST(CrcEntryPoints, UpdateInPiecesEqualsByteLoop) {
    std::mt19937 rng(4);
    const auto buffer = randomBytes(300000, rng);
    for (int round = 0; round < 40; ++round) {
        const size_t offset = rng() % 64;
        const size_t length = rng() % (buffer.size() - offset);
        const unsigned char* p = buffer.data() + offset;
        uint32_t crc = 0xFFFFFFFFu;
        for (size_t done = 0; done < length;) {
            const size_t piece = std::min<size_t>(length - done, rng() % 5000);
            crc = pcrcUpdateData(crc, p + done, static_cast<uint32_t>(piece));
            done += piece;
        }
        ASSERT_EQ(crc, pcrc::updateBytewise(0xFFFFFFFFu, p, length)) << "length " << length;
        ASSERT_EQ(pcrcComputeData(p, static_cast<uint32_t>(length)), crc);
    }
}

// The string path reads whole aligned blocks and must count only the
// string's own bytes: every length up to past where it hands over to the
// plain path, at every offset in a block, with nonzero bytes on both sides
// of the string and the terminator, where a byte not cleared would count.
TEST(CrcStrings, FoldedPathAtEveryLengthAndOffset) {
#if PCRC_HAVE_FOLDING
    if (!pcrc::haveFolding()) GTEST_SKIP() << "this processor has no carry-less multiplication";
    std::mt19937 rng(5);
    alignas(16) char buffer[128];
    for (size_t length = 0; length <= 2 * pcrc::kShortString; ++length) {
        for (size_t offset = 0; offset < 16; ++offset) {
            for (char& c : buffer) c = static_cast<char>(1 + rng() % 255);
            char* s = buffer + 16 + offset;
            s[length] = '\0';
            const auto* bytes = reinterpret_cast<const unsigned char*>(s);
            uint32_t reg = 0;
            const bool folded = pcrc::foldShortString(s, &reg);
            ASSERT_EQ(folded, length <= pcrc::kShortString) << "length " << length << " offset " << offset;
            if (folded) {
                ASSERT_EQ(reg, pcrc::updateBytewise(pcrc::kPreset, bytes, length))
                    << "length " << length << " offset " << offset;
            }
        }
    }
#else
    GTEST_SKIP() << "the folded string path is built for x86-64 only";
#endif
}

// A string whose terminator is the last byte of a readable page: no block
// past the page may be read, whatever the length.
TEST(CrcStrings, FoldedPathStopsAtTheEndOfTheLastReadablePage) {
#if PCRC_HAVE_FOLDING
    if (!pcrc::haveFolding()) GTEST_SKIP() << "this processor has no carry-less multiplication";
    duv_test::PageBeforeGuard page;
    ASSERT_TRUE(page.ok());
    for (size_t length = 0; length <= 2 * pcrc::kShortString; ++length) {
        char* s = page.end() - length - 1;
        std::memset(s, 'x', length);
        s[length] = '\0';
        uint32_t reg = 0;
        if (pcrc::foldShortString(s, &reg)) {
            ASSERT_EQ(reg, pcrc::updateBytewise(pcrc::kPreset, reinterpret_cast<const unsigned char*>(s), length))
                << "length " << length;
        }
    }
#else
    GTEST_SKIP() << "the folded string path is built for x86-64 only";
#endif
}

}  // namespace
