// SPDX-License-Identifier: MIT
// Every way the library feeds bytes into the CRC register must leave it
// exactly where the byte loop does. Each path of this processor family's
// table is called directly, so that the paths the entry points would not
// choose here are checked too; a path this processor lacks is reported as
// skipped, with what it needs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "crc/paths.h"
#include "crc/portable.h"
#include "pcrc.h"
#include "system.h"

namespace pcrc {
template <typename Fn>
void PrintTo(const PathOf<Fn>& path, std::ostream* os) {
    *os << path.name;
}
}  // namespace pcrc

namespace {

std::vector<unsigned char> randomBytes(size_t n, std::mt19937& rng) {
    std::vector<unsigned char> bytes(n);
    for (auto& b : bytes) b = static_cast<unsigned char>(rng());
    return bytes;
}

std::string testName(const char* pathName) {
    std::string name = pathName;
    std::replace_if(
        name.begin(),
        name.end(),
        [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); },
        '_');
    return name;
}

class CrcPath : public testing::TestWithParam<pcrc::Path> {
protected:
    void SetUp() override {
        if (!GetParam().present()) GTEST_SKIP() << GetParam().name << " needs " << GetParam().needs;
    }
    uint32_t run(uint32_t crc, const unsigned char* p, size_t n) const { return GetParam().run(crc, p, n); }
};

// Every length up to several of the widest path's blocks, from every start
// offset in a cache line, so that each way of splitting an input into a
// head, blocks and a tail is met. The register starts at random for each
// offset; the byte loop's result grows by one byte per length.
TEST_P(CrcPath, EveryLengthAtEveryOffset) {
    std::mt19937 rng(1);
    const auto buffer = randomBytes(5000 + 64, rng);
    for (size_t offset = 0; offset < 64; ++offset) {
        const unsigned char* p = buffer.data() + offset;
        const auto crc = static_cast<uint32_t>(rng());
        uint32_t expected = crc;
        for (size_t length = 0; length <= 5000; ++length) {
            ASSERT_EQ(run(crc, p, length), expected) << "length " << length << " offset " << offset;
            if (length < 5000) expected = pcrc::updateBytewise(expected, p + length, 1);
        }
    }
}

// Long enough for the main loops to run many thousand times, at sizes and
// offsets drawn at random.
TEST_P(CrcPath, LargeRandomSizes) {
    std::mt19937 rng(3);
    const auto buffer = randomBytes((4u << 20) + 64, rng);
    for (int round = 0; round < 6; ++round) {
        const size_t offset = rng() % 64;
        const size_t length = round == 0 ? size_t{4} << 20 : rng() % (4u << 20);
        const auto crc = static_cast<uint32_t>(rng());
        const unsigned char* p = buffer.data() + offset;
        ASSERT_EQ(run(crc, p, length), pcrc::updateBytewise(crc, p, length))
            << "length " << length << " offset " << offset;
    }
}

// Inputs whose bits are nearly all set or all clear, where a slip in the
// folding multipliers or in the final reduction would not cancel out.
TEST_P(CrcPath, UniformBytes) {
    for (const unsigned char fill : {0x00, 0xFF, 0x80, 0x01}) {
        const std::vector<unsigned char> bytes(3000, fill);
        for (const uint32_t crc : {0u, 0xFFFFFFFFu}) {
            for (const size_t length : {size_t{16}, size_t{64}, size_t{65}, size_t{256}, size_t{1024}, size_t{3000}}) {
                ASSERT_EQ(run(crc, bytes.data(), length), pcrc::updateBytewise(crc, bytes.data(), length))
                    << "fill " << int{fill} << " crc " << crc << " length " << length;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CrcPath, testing::ValuesIn(pcrc::updatePaths().begin(), pcrc::updatePaths().end()),
                         [](const testing::TestParamInfo<pcrc::Path>& info) { return testName(info.param.name); });

// The entry points take the first row present and preferred, else the
// last. A processor that has a path but is not its vendor's (Intel's
// mirrored path on AMD) passes over it; this table puts every case on any
// machine.
namespace choice {
bool yes() {
    return true;
}
bool no() {
    return false;
}
uint32_t none(uint32_t crc, const unsigned char*, size_t) {
    return crc;
}
}  // namespace choice

TEST(CrcChoice, FirstPresentAndPreferredRowWins) {
    using choice::no;
    using choice::yes;
    struct Case {
        std::vector<pcrc::Path> rows;
        const char* expected;
    };
    const Case cases[] = {
        {{{"absent", choice::none, no, ""}, {"plain", choice::none, yes, ""}}, "plain"},
        {{{"unwanted", choice::none, yes, "", no}, {"plain", choice::none, yes, ""}}, "plain"},
        {{{"wanted", choice::none, yes, "", yes}, {"plain", choice::none, yes, ""}}, "wanted"},
        {{{"absent", choice::none, no, "", yes},
          {"unwanted", choice::none, yes, "", no},
          {"last", choice::none, no, ""}},
         "last"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(pcrc::choosePath(std::span<const pcrc::Path>(c.rows)).name, c.expected);
    }
    // What this processor takes, for the test's record.
    const pcrc::Path& taken = pcrc::choosePath(pcrc::updatePaths());
    EXPECT_TRUE(taken.present()) << taken.name;
    RecordProperty("crc_path", taken.name);
}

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

class CrcStringPath : public testing::TestWithParam<pcrc::StringPath> {
protected:
    void SetUp() override {
        if (!GetParam().present()) GTEST_SKIP() << GetParam().name << " needs " << GetParam().needs;
    }
    uint32_t expected(const char* s) const {
        return pcrc::updateBytewise(pcrc::kPreset, reinterpret_cast<const unsigned char*>(s), std::strlen(s));
    }
};

// A string path may read whole aligned blocks and must count only the
// string's own bytes: every length up to well past where a vector path
// hands over, at every offset in a block, with nonzero bytes on both sides
// of the string and the terminator, where a byte not cleared would count.
TEST_P(CrcStringPath, EveryLengthAndOffset) {
    std::mt19937 rng(5);
    alignas(64) char buffer[192];
    for (size_t length = 0; length <= 100; ++length) {
        for (size_t offset = 0; offset < 64; ++offset) {
            for (char& c : buffer) c = static_cast<char>(1 + rng() % 255);
            char* s = buffer + 16 + offset;
            s[length] = '\0';
            ASSERT_EQ(GetParam().run(s), expected(s)) << "length " << length << " offset " << offset;
        }
    }
}

// A string whose terminator is the last byte of a readable page: no block
// past the page may be read, whatever the length.
TEST_P(CrcStringPath, StopsAtTheEndOfTheLastReadablePage) {
    duv_test::PageBeforeGuard page;
    ASSERT_TRUE(page.ok());
    for (size_t length = 0; length <= 100; ++length) {
        char* s = page.end() - length - 1;
        std::memset(s, 'x', length);
        s[length] = '\0';
        ASSERT_EQ(GetParam().run(s), expected(s)) << "length " << length;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CrcStringPath,
                         testing::ValuesIn(pcrc::stringPaths().begin(), pcrc::stringPaths().end()),
                         [](const testing::TestParamInfo<pcrc::StringPath>& info) {
                             return testName(info.param.name);
                         });

}  // namespace
