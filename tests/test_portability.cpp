// SPDX-License-Identifier: MIT
// Results that must not depend on the platform: the signedness of char, the
// byte order, the width of long and size_t, and the floating-point unit.
// Most such cases live with their module's tests, which every platform runs;
// these are the ones that only one kind of platform can reach.
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>

#include "ArrayListImpl.h"
#include "PFileWrap.h"
#include "alloc_fail.h"
#include "phashtable.h"
#include "tempdir.h"

// What the interface takes for granted on every platform it is built for.
static_assert(CHAR_BIT == 8, "LCHAR is one 8-bit byte");
static_assert(sizeof(int) == 4, "boolean out-values are 32-bit int");
static_assert(std::numeric_limits<float>::is_iec559 && std::numeric_limits<float>::digits == 24,
              "load factors and parsed floats are IEEE single precision");
static_assert(sizeof(long) >= 4, "positions and offsets are long");

namespace {

// An x87 unit keeps float products in extended precision; 5 buckets at 1.4
// give 7.0f in single precision, but 6.9999998... truncates to 6 there. The
// rule holds at creation and at every growth alike.
TEST(Portability, ThresholdIsTheSinglePrecisionProductOnEveryFloatingPointUnit) {
    const char* const keys[] = {"k0", "k1", "k2", "k3", "k4", "k5", "k6", "k7"};
    const PHashTableArgs fiveBuckets = {5, 1.4f, nullptr, nullptr};
    PHashTable* table = nullptr;
    ASSERT_EQ(PHashTableCreate(&fiveBuckets, nullptr, &table), DUV_SUCCESS);
    EXPECT_EQ(table->threshold, 7u);
    PHashTableDestroy(table);

    // Two buckets at 1.4 have threshold 2; the third key grows them to 5.
    const PHashTableArgs twoBuckets = {2, 1.4f, nullptr, nullptr};
    ASSERT_EQ(PHashTableCreate(&twoBuckets, nullptr, &table), DUV_SUCCESS);
    EXPECT_EQ(table->threshold, 2u);
    for (int i = 0; i < 7; ++i) ASSERT_EQ(PHashTablePutValue(table, keys[i], nullptr, nullptr), DUV_SUCCESS);
    EXPECT_EQ(table->capacity, 5u) << "seven keys fit a threshold of 7";
    EXPECT_EQ(table->threshold, 7u);
    ASSERT_EQ(PHashTablePutValue(table, keys[7], nullptr, nullptr), DUV_SUCCESS);
    EXPECT_EQ(table->capacity, 11u);
    PHashTableDestroy(table);
}

// Where size_t is 32 bits, a 32-bit capacity of pointers can need more bytes
// than size_t counts; the product must not wrap to a small block that the
// list would then overrun. Where size_t is 64 bits no capacity gets there.
TEST(Portability, ElementArrayBeyondSizeTIsRefused) {
    if (sizeof(size_t) > 4) GTEST_SKIP() << "no 32-bit count of pointers overflows a 64-bit size_t";
    const long liveBefore = duv_test::LiveBlocks();
    for (uint32_t capacity : {UINT32_C(1) << 30, UINT32_C(1) << 31, UINT32_MAX}) {
        ArrayList* untouched = reinterpret_cast<ArrayList*>(uintptr_t{0x10});
        ArrayList* list = untouched;
        EXPECT_EQ(ArrayListCreateWithCapacity(&list, capacity), DUV_OUT_OF_MEMORY) << capacity;
        EXPECT_EQ(list, untouched);
    }
    EXPECT_EQ(duv_test::LiveBlocks(), liveBefore);
}

// Positions are long. Where long is 32 bits a stream can still be moved
// past what long holds (Windows moves it), and its position is then a
// failure, never the remainder that fits: 2^32 + 1 must not read as 1.
TEST(Portability, PositionBeyondLongIsAFailureNotAWrappedValue) {
    if (sizeof(long) > 4) GTEST_SKIP() << "a 64-bit long holds every position a file can have";
    duv_test::TempDir dir;
    PFile* f = pfopen(dir.file("sparse").c_str(), "w+b");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(PFileSeek(f, LONG_MAX, SEEK_SET), DUV_SUCCESS);
    EXPECT_EQ(pftell(f), LONG_MAX);
    const bool moved = PFileSeek(f, LONG_MAX, SEEK_CUR) == DUV_SUCCESS && PFileSeek(f, 3, SEEK_CUR) == DUV_SUCCESS;
    long at = 7;
    const DUV_ReturnCode rc = PFileGetPosition(f, &at);
    const long thin = pftell(f);
    ASSERT_EQ(PFileSeek(f, 5, SEEK_SET), DUV_SUCCESS);
    EXPECT_EQ(pftell(f), 5) << "a position long holds is told again";
    pfclose(f);
    if (!moved) GTEST_SKIP() << "this C library does not move a stream past what long holds";
    EXPECT_EQ(rc, DUV_INVALID_STATE);
    EXPECT_EQ(at, 7);
    EXPECT_EQ(thin, -1);
}

// A file of more than 4 GiB opens by name on every system, 32-bit Linux
// included, where the library asks for 64-bit file offsets; its bytes past
// 2^32 read back, and only a position that long cannot hold is a failure.
TEST(Portability, FileBeyond4GiBOpensByNameAndReadsToItsEnd) {
    duv_test::TempDir dir;
    const std::string path = dir.file("sparse");
    constexpr long long kTail = 4294967296LL;  // 2^32: the file is 2^32 + 3 bytes
    {
        std::ofstream out(path, std::ios::binary);
        out.seekp(kTail);
        out << "xyz";
        out.flush();
        if (!out) GTEST_SKIP() << "the file system cannot hold a sparse file of 4 GiB";
    }
    PFile* f = pfopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr) << std::strerror(errno);
    char head[4] = {1, 1, 1, 1};
    size_t count = sizeof head;
    EXPECT_EQ(PFileRead(f, head, 1, &count), DUV_SUCCESS);
    EXPECT_EQ(count, sizeof head);
    EXPECT_EQ(std::string(head, sizeof head), std::string(4, '\0'));
    ASSERT_EQ(PFileSeek(f, -3, SEEK_END), DUV_SUCCESS);
    char tail[8] = {};
    count = sizeof tail;
    PFileRead(f, tail, 1, &count);
    EXPECT_EQ(std::string(tail, count), "xyz");
    long at = 7;
    if (sizeof(long) > 4) {
        EXPECT_EQ(PFileGetPosition(f, &at), DUV_SUCCESS);
        EXPECT_EQ(static_cast<long long>(at), kTail + 3);
    } else {
        EXPECT_EQ(PFileGetPosition(f, &at), DUV_INVALID_STATE);
        EXPECT_EQ(at, 7);
    }
    pfclose(f);
}

}  // namespace
