// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <regex>
#include <string>
#include <type_traits>
#include <vector>

#include "DUV_ReturnCode.h"
#include "LCHARCompare.h"
#include "LCHAR.h"
#include "capture.h"
#include "system.h"

using duv_test::StderrCapture;
using Lines = std::vector<std::string>;

namespace {

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr uint32_t kUMax = std::numeric_limits<uint32_t>::max();

// Locales that every test machine has; the byte rules must hold in each.
const char* const kLocales[] = {"C", "C.UTF-8"};

// Runs body once under each available locale, then restores "C".
template <class Body>
void inEachLocale(Body body) {
    for (const char* name : kLocales) {
        if (!std::setlocale(LC_ALL, name)) continue;
        SCOPED_TRACE(name);
        body();
    }
    std::setlocale(LC_ALL, "C");
}

// A string in the middle of a larger array, so that a write before or after
// the bytes the call may touch shows up in the guards. The guarded span is
// size bytes, or the initial string if that is longer.
class Guarded {
public:
    static constexpr char kGuard = '#';
    explicit Guarded(size_t size, const std::string& initial = "")
        : size_(std::max(size, initial.size() + 1)), bytes_(size_ + 2 * kPad, kGuard) {
        std::memcpy(data(), initial.c_str(), initial.size() + 1);
    }
    char* data() { return bytes_.data() + kPad; }
    bool guardsIntact() const {
        for (size_t i = 0; i < kPad; ++i)
            if (bytes_[i] != kGuard || bytes_[kPad + size_ + i] != kGuard) return false;
        return true;
    }

private:
    static constexpr size_t kPad = 8;
    size_t size_;
    std::vector<char> bytes_;
};

// ---------------------------------------------------------------------------
// lstrtrim

TEST(LCHARTrim, RemovesOnlyLeadingAndTrailingWhitespace) {
    struct Case {
        const char* in;
        const char* out;
    } const cases[] = {
        {"", ""},
        {" \t  \t", ""},
        {"\t a b \n", "a b"},
        {"abc", "abc"},
        {" a", "a"},
        {"a ", "a"},
        {"\v\f\r\nx\n\r\f\v", "x"},
        // Not whitespace in the standard locales.
        {"\xA0x\xA0", "\xA0x\xA0"},
        {" \xA0 ", "\xA0"},
    };
    inEachLocale([&] {
        for (const Case& c : cases) {
            Guarded buf(std::strlen(c.in) + 1, c.in);
            EXPECT_EQ(lstrtrim(buf.data()), DUV_SUCCESS);
            EXPECT_STREQ(buf.data(), c.out) << "in: '" << c.in << "'";
            EXPECT_TRUE(buf.guardsIntact()) << c.in;
        }
    });
    EXPECT_EQ(lstrtrim(nullptr), DUV_INVALID_ARGUMENT);
}

// ---------------------------------------------------------------------------
// lstrcasecmp, lstrupr, lstrlwr

TEST(LCHARCaseCompare, FoldsToUpperAndCountsHighBytesAsNegative) {
    struct Case {
        const char* a;
        const char* b;
        int32_t expected;
    } const cases[] = {
        {"Hello", "hELLO", 0},
        {"", "", 0},
        {"abc", "ABD", -1},
        {"ab", "abc", -67},
        {"abc", "ab", 67},
        {"[", "a", 26},  // between Z and a: after every letter
        {"\xE9", "a", -88},
        {"a", "\xE9", 88},
        {"\x80", "\xFF", -127},
        {"\xE9", "\xC9", 32},  // no case pair above 0x7F
    };
    inEachLocale([&] {
        for (const Case& c : cases) {
            int32_t cmp = 12345;
            EXPECT_EQ(lstrcasecmp(c.a, c.b, &cmp), DUV_SUCCESS);
            EXPECT_EQ(cmp, c.expected) << "'" << c.a << "' vs '" << c.b << "'";
        }
    });
}

TEST(LCHARCaseCompare, RefusesNullWithoutWriting) {
    int32_t cmp = 12345;
    EXPECT_EQ(lstrcasecmp(nullptr, "a", &cmp), DUV_INVALID_ARGUMENT);
    EXPECT_EQ(lstrcasecmp("a", nullptr, &cmp), DUV_INVALID_ARGUMENT);
    EXPECT_EQ(lstrcasecmp("a", "a", nullptr), DUV_INVALID_ARGUMENT);
    EXPECT_EQ(cmp, 12345);
}

// The block path against the byte loop: every offset within a block, every
// length to three blocks, and a stop (a case-only change, another letter, a
// high byte, an early terminator in either string) at every position. The
// stops include the bytes next to each end of both letter ranges, and high
// bytes that the fold's wrapping shift moves next to the lower-case range.
TEST(LCHARCaseCompare, BlockPathAgreesWithTheByteLoop) {
#if DUV_HAVE_CASE_BLOCKS
    alignas(16) char one[80];
    alignas(16) char two[80];
    const char changes[] =
        {'Q', 'q', 'a', 'z', 'A', 'Z', '_', '[', '`', '{', '@', '\x7F', '\x80', '\xE1', '\xE9', '\xFA', '\xFF', '\0'};
    size_t checked = 0;
    for (size_t offset = 0; offset < 16; ++offset) {
        for (size_t length = 0; length <= 48; ++length) {
            for (size_t at = 0; at <= length; ++at) {
                for (char change : changes) {
                    std::memset(one, 'x', sizeof one);
                    std::memset(two, 'y', sizeof two);
                    char* a = one + offset;
                    char* b = two + offset;
                    for (size_t i = 0; i < length; ++i) a[i] = static_cast<char>((i % 2 ? 'a' : 'A') + i % 26);
                    for (size_t i = 0; i < length; ++i) b[i] = static_cast<char>(a[i] ^ (i % 3 ? 0x20 : 0));
                    a[length] = b[length] = '\0';
                    b[at] = change;
                    ASSERT_EQ(duv::caseCompareAligned(a, b), duv::caseCompareBytewise(a, b)) << offset << " " << at;
                    ASSERT_EQ(duv::caseCompareAligned(b, a), duv::caseCompareBytewise(b, a)) << offset << " " << at;
                    ++checked;
                }
            }
        }
    }
    // Every pair of bytes, so that the fold is held to the byte loop's on
    // all 256 values, not only on the ones above.
    for (int c1 = 0; c1 < 256; ++c1) {
        for (int c2 = 0; c2 < 256; ++c2) {
            std::memset(one, 'x', sizeof one);
            std::memset(two, 'x', sizeof two);
            one[0] = static_cast<char>(c1);
            two[0] = static_cast<char>(c2);
            one[1] = two[1] = '\0';
            ASSERT_EQ(duv::caseCompareAligned(one, two), duv::caseCompareBytewise(one, two)) << c1 << " " << c2;
            ++checked;
        }
    }
    EXPECT_GT(checked, 0u);
#else
    GTEST_SKIP() << "this processor has no 16-byte block path";
#endif
}

// A string that ends at the last byte of a readable page, followed by one
// that is not, is compared without a fault at every offset: against a heap
// string, and against one that ends at the last byte of another such page,
// which shares its offset in a block and so takes the block path.
TEST(LCHARCaseCompare, StopsAtTheEndOfTheLastReadablePage) {
    duv_test::PageBeforeGuard pages;
    duv_test::PageBeforeGuard otherPages;
    ASSERT_TRUE(pages.ok() && otherPages.ok());
    for (size_t length = 0; length < 40; ++length) {
        char* a = pages.end() - length - 1;
        char* b = otherPages.end() - length - 1;
        std::memset(a, 'k', length);
        std::memset(b, 'K', length);
        a[length] = b[length] = '\0';
        const std::string upper(b);
        for (const char* other : {upper.c_str(), static_cast<const char*>(b), static_cast<const char*>(a)}) {
            int32_t cmp = 1;
            EXPECT_EQ(lstrcasecmp(a, other, &cmp), DUV_SUCCESS);
            EXPECT_EQ(cmp, 0) << length;
            cmp = 1;
            EXPECT_EQ(lstrcasecmp(other, a, &cmp), DUV_SUCCESS);
            EXPECT_EQ(cmp, 0) << length;
        }
        if (length > 0) {
            // A stop on the very last byte before the guard.
            b[length - 1] = 'L';
            int32_t cmp = 0;
            EXPECT_EQ(lstrcasecmp(a, b, &cmp), DUV_SUCCESS);
            EXPECT_EQ(cmp, 'K' - 'L') << length;
        }
    }
}

TEST(LCHARCase, MapsOnlyAsciiLetters) {
    std::string all;
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    inEachLocale([&] {
        std::string upper = all, lower = all;
        EXPECT_EQ(lstrupr(upper.data()), DUV_SUCCESS);
        EXPECT_EQ(lstrlwr(lower.data()), DUV_SUCCESS);
        for (int b = 1; b < 256; ++b) {
            const char c = static_cast<char>(b);
            const char up = (b >= 'a' && b <= 'z') ? static_cast<char>(b - 32) : c;
            const char low = (b >= 'A' && b <= 'Z') ? static_cast<char>(b + 32) : c;
            EXPECT_EQ(upper[b - 1], up) << "byte " << b;
            EXPECT_EQ(lower[b - 1], low) << "byte " << b;
        }
    });

    std::string s = "Hello, World 1";
    lstrupr(s.data());
    EXPECT_EQ(s, "HELLO, WORLD 1");
    lstrlwr(s.data());
    EXPECT_EQ(s, "hello, world 1");
    EXPECT_EQ(lstrupr(nullptr), DUV_INVALID_ARGUMENT);
    EXPECT_EQ(lstrlwr(nullptr), DUV_INVALID_ARGUMENT);
}

// ---------------------------------------------------------------------------
// lstrreplace

TEST(LCHARReplace, ReplacesEveryOccurrenceAndStopsAtANewTerminator) {
    struct Case {
        const char* in;
        char from;
        char to;
        const char* out;
        const char* bytesAfterFirstNul;  // what must still follow the new end
    } const cases[] = {
        {"a\\b\\c", '\\', '/', "a/b/c", nullptr},
        {"a\\b", '\\', '\\', "a\\b", nullptr},
        {"abc", '\0', 'x', "abc", nullptr},
        {"", 'a', 'b', "", nullptr},
        {"a,b,c", ',', '\0', "a", "b,c"},
        {"\xE9x\xE9", '\xE9', 'e', "exe", nullptr},
    };
    for (const Case& c : cases) {
        std::string s(c.in, std::strlen(c.in) + 1);
        EXPECT_EQ(lstrreplace(s.data(), c.from, c.to), DUV_SUCCESS);
        EXPECT_STREQ(s.c_str(), c.out) << c.in;
        if (c.bytesAfterFirstNul) {
            EXPECT_STREQ(s.c_str() + std::strlen(c.out) + 1, c.bytesAfterFirstNul);
        }
    }
    EXPECT_EQ(lstrreplace(nullptr, 'a', 'b'), DUV_INVALID_ARGUMENT);
}

// ---------------------------------------------------------------------------
// lstrinsert

TEST(LCHARInsert, InsertsWhenTheBufferIsLargeEnough) {
    struct Case {
        const char* source;
        const char* target;
        uint32_t offset;
        uint32_t size;
        DUV_ReturnCode rc;
        const char* out;
        uint32_t sizeAfter;
    } const cases[] = {
        {"XY", "abc", 1, 6, DUV_SUCCESS, "aXYbc", 6},
        {"XY", "abc", 1, 5, DUV_BUFFER_OVERFLOW, "abc", 6},
        {"XY", "abc", 3, 6, DUV_SUCCESS, "abcXY", 6},
        {"XY", "abc", 0, 6, DUV_SUCCESS, "XYabc", 6},
        {"XY", "abc", 0, 9, DUV_SUCCESS, "XYabc", 9},
        {"", "abc", 2, 4, DUV_SUCCESS, "abc", 4},
        {"", "abc", 2, 3, DUV_BUFFER_OVERFLOW, "abc", 4},
        {"XY", "", 0, 3, DUV_SUCCESS, "XY", 3},
        {"XY", "", 0, 0, DUV_BUFFER_OVERFLOW, "", 3},
    };
    StderrCapture err;
    for (const Case& c : cases) {
        // The array beyond the declared size is never written.
        Guarded buf(c.size, c.target);
        uint32_t size = c.size;
        EXPECT_EQ(lstrinsert(c.source, buf.data(), c.offset, &size), c.rc) << c.source << " into " << c.target;
        EXPECT_STREQ(buf.data(), c.out);
        EXPECT_EQ(size, c.sizeAfter);
        EXPECT_TRUE(buf.guardsIntact());
    }
    EXPECT_EQ(err.lines(), Lines{}) << "overflow is not logged";
}

TEST(LCHARInsert, RefusesMissingArgumentsAndAnOffsetPastTheEnd) {
    char target[16] = "abc";
    uint32_t size = sizeof target;
    StderrCapture err;
    EXPECT_EQ(lstrinsert(nullptr, target, 0, &size), DUV_INVALID_ARGUMENT);
    EXPECT_EQ(lstrinsert("x", nullptr, 0, &size), DUV_INVALID_ARGUMENT);
    EXPECT_EQ(lstrinsert("x", target, 0, nullptr), DUV_INVALID_ARGUMENT);
    // Inserting past the terminator would leave a gap of stale bytes.
    EXPECT_EQ(lstrinsert("x", target, 4, &size), DUV_INVALID_ARGUMENT);
    EXPECT_EQ(lstrinsert("x", target, kUMax, &size), DUV_INVALID_ARGUMENT);
    EXPECT_EQ(err.lines(), Lines(5, "DUV_INVALID_ARGUMENT"));
    EXPECT_STREQ(target, "abc");
    EXPECT_EQ(size, sizeof target);
}

// The source may be a piece of target itself, or sit in the spare part of
// its buffer; the result is what inserting a separate copy would give.
TEST(LCHARInsert, SourceInsideTheTargetBufferIsInsertedIntact) {
    const std::string text = "abcdefgh";
    const size_t t = text.size();
    char buf[64];
    auto reset = [&] {
        std::memset(buf, '.', sizeof buf);
        std::memcpy(buf, text.c_str(), t + 1);
    };
    auto expectInsert = [&](const char* source, uint32_t offset, const std::string& copy) {
        uint32_t size = sizeof buf;
        ASSERT_EQ(lstrinsert(source, buf, offset, &size), DUV_SUCCESS);
        std::string expected = text;
        expected.insert(offset, copy);
        EXPECT_EQ(std::string(buf), expected) << "source '" << copy << "' at " << offset;
    };
    for (uint32_t offset = 0; offset <= t; ++offset) {
        // Every suffix of target, the whole string and the empty one included.
        for (size_t k = 0; k <= t; ++k) {
            reset();
            expectInsert(buf + k, offset, text.substr(k));
        }
        // A string stored past target's terminator, near enough that
        // moving the tail runs over it.
        for (size_t gap = 1; gap <= 4; ++gap) {
            reset();
            std::memcpy(buf + t + gap, "XYZ", 4);
            expectInsert(buf + t + gap, offset, "XYZ");
        }
        // A source that begins before target and runs on through it.
        char joined[64];
        std::memcpy(joined, "PQ", 2);
        std::memcpy(joined + 2, text.c_str(), t + 1);
        std::memset(joined + t + 3, '.', sizeof joined - t - 3);
        uint32_t size = sizeof joined - 2;
        ASSERT_EQ(lstrinsert(joined, joined + 2, offset, &size), DUV_SUCCESS);
        std::string expected = text;
        expected.insert(offset, "PQ" + text);
        EXPECT_EQ(std::string(joined + 2), expected) << "at " << offset;
    }
}

// A source of nearly 4 GiB that costs almost no memory. Computed in 64 bits:
// where size_t is 32 bits the shift would not compile, and no such source
// is made there.
constexpr size_t kHugeLength = static_cast<size_t>((uint64_t{1} << 32) - 1);

// Mapping and scanning 4 GiB is cheap natively and under AddressSanitizer,
// but takes most of a minute under ThreadSanitizer or valgrind; a
// single-threaded size check gains nothing from either.
bool slowMemoryTools() {
#if defined(__SANITIZE_THREAD__)
    return true;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
    return true;
#endif
#endif
    const char* preload = std::getenv("LD_PRELOAD");
    return preload && std::strstr(preload, "vgpreload");
}

TEST(LCHARInsert, NeededSizeBeyond32BitsIsRefusedNotWrapped) {
    if (sizeof(void*) < 8) GTEST_SKIP() << "a string of 4 GiB does not fit a 32-bit address space";
    if (slowMemoryTools()) GTEST_SKIP() << "mapping and scanning 4 GiB takes most of a minute under this tool";
    duv_test::HugeString huge(kHugeLength);
    if (!huge.ok()) GTEST_SKIP() << "the system refused to map a 4 GiB source";
    Guarded buf(8, "abc");
    StderrCapture err;

    // 2^32 - 5 + 3 + 1 is the largest size a 32-bit value holds.
    uint32_t size = 8;
    EXPECT_EQ(lstrinsert(huge.withLength(kUMax - 4), buf.data(), 1, &size), DUV_BUFFER_OVERFLOW);
    EXPECT_EQ(size, kUMax);

    // One more and the size would wrap to 0, 3, ... and pass for 8.
    for (size_t length : {size_t{kUMax} - 3, size_t{kUMax}}) {
        size = 8;
        EXPECT_EQ(lstrinsert(huge.withLength(length), buf.data(), 1, &size), DUV_INVALID_ARGUMENT);
        EXPECT_EQ(size, 8u);
    }
    EXPECT_STREQ(buf.data(), "abc");
    EXPECT_TRUE(buf.guardsIntact());
    EXPECT_EQ(err.lines(), Lines(2, "DUV_INVALID_ARGUMENT"));
}

// ---------------------------------------------------------------------------
// lultostr, litostr

struct WriteCase {
    int64_t value;  // an int32_t for litostr, a uint32_t for lultostr
    uint32_t radix;
    uint32_t size;
    DUV_ReturnCode rc;
    const char* text;  // nullptr: buffer untouched
    uint32_t sizeAfter;
};

template <class Write>
void checkWrites(Write write, std::initializer_list<WriteCase> cases) {
    for (const WriteCase& c : cases) {
        Guarded buf(c.size);
        std::memset(buf.data(), '?', c.size);
        uint32_t size = c.size;
        EXPECT_EQ(write(c.value, buf.data(), &size, c.radix), c.rc) << c.value << " radix " << c.radix;
        if (c.text) {
            // Terminated within the buffer, or the text comes out short.
            EXPECT_EQ(std::string(buf.data(), strnlen(buf.data(), c.size)), c.text) << c.value << " radix " << c.radix;
        } else {
            EXPECT_EQ(std::string(buf.data(), c.size), std::string(c.size, '?')) << c.value;
        }
        EXPECT_EQ(size, c.sizeAfter) << c.value << " radix " << c.radix;
        EXPECT_TRUE(buf.guardsIntact());
    }
}

DUV_ReturnCode writeUnsigned(int64_t v, LCHAR* b, uint32_t* n, uint32_t r) {
    return lultostr(static_cast<uint32_t>(v), b, n, r);
}
DUV_ReturnCode writeSigned(int64_t v, LCHAR* b, uint32_t* n, uint32_t r) {
    return litostr(static_cast<int32_t>(v), b, n, r);
}

TEST(LCHARWrite, UnsignedWritesTheLengthBackOnEveryOutcome) {
    checkWrites(writeUnsigned,
                {
                    {255, 16, 3, DUV_SUCCESS, "ff", 2},
                    {255, 16, 2, DUV_BUFFER_OVERFLOW, nullptr, 2},
                    {255, 16, 0, DUV_BUFFER_OVERFLOW, nullptr, 2},
                    {0, 2, 2, DUV_SUCCESS, "0", 1},
                    {0, 36, 5, DUV_SUCCESS, "0", 1},
                    {10, 16, 2, DUV_SUCCESS, "a", 1},
                    {35, 36, 2, DUV_SUCCESS, "z", 1},
                    {kUMax, 2, 33, DUV_SUCCESS, "11111111111111111111111111111111", 32},
                    {kUMax, 2, 32, DUV_BUFFER_OVERFLOW, nullptr, 32},
                    {kUMax, 10, 11, DUV_SUCCESS, "4294967295", 10},
                    {kUMax, 36, 8, DUV_SUCCESS, "1z141z3", 7},
                });
}

TEST(LCHARWrite, SignedKeepsTheSizeOnSuccessAndSignsOnlyInRadix10) {
    checkWrites(writeSigned,
                {
                    {-255, 10, 5, DUV_SUCCESS, "-255", 5},
                    {-255, 16, 9, DUV_SUCCESS, "ffffff01", 9},
                    {-1, 8, 12, DUV_SUCCESS, "37777777777", 12},
                    {-1, 2, 33, DUV_SUCCESS, "11111111111111111111111111111111", 33},
                    {kMin, 10, 12, DUV_SUCCESS, "-2147483648", 12},
                    {kMin, 10, 11, DUV_BUFFER_OVERFLOW, nullptr, 11},
                    {kMin, 16, 9, DUV_SUCCESS, "80000000", 9},
                    {kMax, 10, 11, DUV_SUCCESS, "2147483647", 11},
                    {42, 10, 3, DUV_SUCCESS, "42", 3},
                    {42, 10, 2, DUV_BUFFER_OVERFLOW, nullptr, 2},
                    {0, 10, 2, DUV_SUCCESS, "0", 2},
                    {-35, 36, 8, DUV_SUCCESS, "1z141y5", 8},
                });
}

TEST(LCHARWrite, RefusesNullAndARadixWithoutDigits) {
    for (auto write : {writeUnsigned, writeSigned}) {
        for (uint32_t radix : {0u, 1u, 37u, kUMax}) {
            char buf[40];
            std::memset(buf, '?', sizeof buf);
            uint32_t size = sizeof buf;
            EXPECT_EQ(write(12345, buf, &size, radix), DUV_INVALID_ARGUMENT) << radix;
            EXPECT_EQ(size, sizeof buf);
            EXPECT_EQ(std::string(buf, sizeof buf), std::string(sizeof buf, '?'));
        }
        // Each radix takes its own way through the writer.
        for (uint32_t radix : {10u, 16u, 8u}) {
            uint32_t size = 8;
            char buf[8];
            EXPECT_EQ(write(1, nullptr, &size, radix), DUV_INVALID_ARGUMENT) << radix;
            EXPECT_EQ(write(1, buf, nullptr, radix), DUV_INVALID_ARGUMENT) << radix;
            EXPECT_EQ(size, 8u);
        }
    }
}

// Writes value into a buffer of exactly the size its text needs, checks
// that one byte less is refused with the same length, and returns the text.
template <class Write>
std::string writeExactly(Write write, int64_t value, uint32_t radix) {
    // A size of 0 never fits and brings the length back.
    uint32_t length = 0;
    char probe[1] = {'?'};
    EXPECT_EQ(write(value, probe, &length, radix), DUV_BUFFER_OVERFLOW);
    EXPECT_EQ(probe[0], '?');

    Guarded buf(length + 1);
    uint32_t size = length + 1;
    EXPECT_EQ(write(value, buf.data(), &size, radix), DUV_SUCCESS);
    EXPECT_TRUE(buf.guardsIntact());
    EXPECT_EQ(std::strlen(buf.data()), length);

    size = length;
    EXPECT_EQ(write(value, buf.data(), &size, radix), DUV_BUFFER_OVERFLOW);
    EXPECT_EQ(size, length);
    return buf.data();
}

// What the writers write the parsers read back, in every radix.
TEST(LCHARWrite, RoundTripsInEveryRadixWithinTheBuffer) {
    const uint32_t values[] = {0, 1, 9, 10, 35, 36, 12345, 0x7FFFFFFF, 0x80000000, 0xDEADBEEF, kUMax};
    for (uint32_t radix = 2; radix <= 36; ++radix) {
        for (uint32_t v : values) {
            SCOPED_TRACE(testing::Message() << v << " radix " << radix);
            const std::string text = writeExactly(writeUnsigned, v, radix);
            uint32_t back = 0;
            EXPECT_EQ(lstrtoui(text.c_str(), &back, static_cast<int32_t>(radix)), DUV_SUCCESS);
            EXPECT_EQ(back, v);

            // The signed writer gives the same 32-bit pattern, but for the
            // sign of a negative value in radix 10.
            const auto s = static_cast<int32_t>(v);
            const std::string stext = writeExactly(writeSigned, s, radix);
            if (radix == 10 && s < 0) {
                int32_t sback = 0;
                EXPECT_EQ(lstrtoi(stext.c_str(), &sback, 10), DUV_SUCCESS);
                EXPECT_EQ(sback, s);
            } else {
                EXPECT_EQ(stext, text);
            }
        }
    }
}

// Each count of digits begins and ends where printf says, in both fast
// radices and either sign.
TEST(LCHARWrite, MatchesPrintfAtEveryChangeInTheNumberOfDigits) {
    std::vector<uint32_t> values = {0, kUMax, 0x80000000u, 0x7FFFFFFFu};
    for (uint64_t p = 10; p <= kUMax; p *= 10) values.insert(values.end(), {uint32_t(p - 1), uint32_t(p)});
    for (uint64_t p = 16; p <= kUMax; p *= 16) values.insert(values.end(), {uint32_t(p - 1), uint32_t(p)});
    for (uint32_t v : values) {
        char expected[16];
        std::snprintf(expected, sizeof expected, "%u", v);
        EXPECT_EQ(writeExactly(writeUnsigned, v, 10), expected);
        std::snprintf(expected, sizeof expected, "%x", v);
        EXPECT_EQ(writeExactly(writeUnsigned, v, 16), expected);
        EXPECT_EQ(writeExactly(writeSigned, static_cast<int32_t>(v), 16), expected);
        for (int64_t s : {int64_t{static_cast<int32_t>(v)}, -int64_t{static_cast<int32_t>(v)}}) {
            if (s < kMin || s > kMax) continue;
            std::snprintf(expected, sizeof expected, "%d", static_cast<int>(s));
            EXPECT_EQ(writeExactly(writeSigned, s, 10), expected);
        }
    }
}

// Radix 16 takes its digits two at a time from a table: every byte value,
// in every byte of the word, against printf. The 1 below a higher byte
// keeps the zeros between them in the text.
TEST(LCHARWrite, MatchesPrintfForEveryByteInRadix16) {
    for (unsigned shift = 0; shift < 32; shift += 8) {
        for (uint32_t byte = 0; byte < 256; ++byte) {
            const uint32_t v = (byte << shift) | (shift ? 0x1u : 0x0u);
            char expected[16];
            std::snprintf(expected, sizeof expected, "%x", v);
            EXPECT_EQ(writeExactly(writeUnsigned, v, 16), expected);
            EXPECT_EQ(writeExactly(writeSigned, static_cast<int32_t>(v), 16), expected);
        }
    }
}

// ---------------------------------------------------------------------------
// lstrtoi, lstrtoui

constexpr int64_t kUnwritten = 0x5A5A5A5A;

struct ParseCase {
    const char* text;
    int32_t radix;
    DUV_ReturnCode rc;
    int64_t value;
};

// Parses text with lstrtoi (Result int32_t) or lstrtoui (uint32_t) into a
// result that holds kUnwritten, and checks the code and what is left there.
template <class Result, class Expected>
void expectParsed(const char* text, int32_t radix, DUV_ReturnCode rc, Expected value) {
    Result out = static_cast<Result>(kUnwritten);
    const char* parser = "lstrtoui";
    DUV_ReturnCode got;
    if constexpr (std::is_signed_v<Result>) {
        parser = "lstrtoi";
        got = lstrtoi(text, &out, radix);
    } else {
        got = lstrtoui(text, &out, radix);
    }
    EXPECT_EQ(got, rc) << parser << " '" << text << "' radix " << radix;
    EXPECT_EQ(out, value) << parser << " '" << text << "' radix " << radix;
}

TEST(LCHARParse, SignedTakesTheWholeNumberAndSaturatesAt32Bits) {
    const ParseCase cases[] = {
        {"42", 10, DUV_SUCCESS, 42},
        {" 42", 10, DUV_SUCCESS, 42},
        {"42 apples", 10, DUV_SUCCESS, 42},
        {"42\t", 10, DUV_SUCCESS, 42},
        {"42apples", 10, DUV_INVALID_ARGUMENT, 42},
        {"42\xA0", 10, DUV_INVALID_ARGUMENT, 42},
        {"", 10, DUV_INVALID_ARGUMENT, 0},
        {"   ", 10, DUV_INVALID_ARGUMENT, 0},
        {"x", 10, DUV_INVALID_ARGUMENT, 0},
        {"-", 10, DUV_INVALID_ARGUMENT, 0},
        {"+7", 10, DUV_SUCCESS, 7},
        {"99999999999", 10, DUV_SUCCESS, kMax},
        {"0x1A", 16, DUV_SUCCESS, 26},
        {"0x1A", 0, DUV_SUCCESS, 26},
        {"1a", 16, DUV_SUCCESS, 26},
        {"017", 0, DUV_SUCCESS, 15},
        {"z", 36, DUV_SUCCESS, 35},
        {"Z", 36, DUV_SUCCESS, 35},
        {"42", 1, DUV_INVALID_ARGUMENT, 0},
        {"42", 37, DUV_INVALID_ARGUMENT, 0},
        {"42", -1, DUV_INVALID_ARGUMENT, 0},
        // The 32-bit edges, whatever the width of the platform's long.
        {"2147483647", 10, DUV_SUCCESS, kMax},
        {"2147483648", 10, DUV_SUCCESS, kMax},
        {"-2147483648", 10, DUV_SUCCESS, kMin},
        {"-2147483649", 10, DUV_SUCCESS, kMin},
        {"4294967295", 10, DUV_SUCCESS, kMax},
        {"4294967296", 10, DUV_SUCCESS, kMax},
        {"-4294967295", 10, DUV_SUCCESS, kMin},
        {"-4294967296", 10, DUV_SUCCESS, kMin},
        {"99999999999999999999999", 10, DUV_SUCCESS, kMax},
        {"-99999999999999999999999", 10, DUV_SUCCESS, kMin},
        {"7fffffff", 16, DUV_SUCCESS, kMax},
        {"80000000", 16, DUV_SUCCESS, kMax},
        {"-80000000", 16, DUV_SUCCESS, kMin},
        {"-80000001", 16, DUV_SUCCESS, kMin},
        {"ffffffff", 16, DUV_SUCCESS, kMax},
        {"100000000", 16, DUV_SUCCESS, kMax},
        {"-ffffffff", 16, DUV_SUCCESS, kMin},
        {"-100000000", 16, DUV_SUCCESS, kMin},
        {"0x7fffffff", 0, DUV_SUCCESS, kMax},
        {"0x80000000", 0, DUV_SUCCESS, kMax},
        {"-0x80000000", 0, DUV_SUCCESS, kMin},
        {"-0x80000001", 0, DUV_SUCCESS, kMin},
        {"0xffffffff", 0, DUV_SUCCESS, kMax},
        {"0x100000000", 0, DUV_SUCCESS, kMax},
        {"-0xffffffff", 0, DUV_SUCCESS, kMin},
        {"-0x100000000", 0, DUV_SUCCESS, kMin},
        {"2147483648", 0, DUV_SUCCESS, kMax},
        {"-2147483649", 0, DUV_SUCCESS, kMin},
    };
    for (const ParseCase& c : cases) expectParsed<int32_t>(c.text, c.radix, c.rc, c.value);
}

TEST(LCHARParse, UnsignedNegatesModulo32BitsAndSaturatesTheMagnitude) {
    const ParseCase cases[] = {
        {"-1", 10, DUV_SUCCESS, kUMax},
        {" \t-5", 10, DUV_SUCCESS, kUMax - 4},
        {"-0", 10, DUV_SUCCESS, 0},
        {"2147483648", 10, DUV_SUCCESS, 2147483648},
        {"-2147483648", 10, DUV_SUCCESS, 2147483648},
        {"-2147483649", 10, DUV_SUCCESS, 2147483647},
        {"4294967295", 10, DUV_SUCCESS, kUMax},
        {"4294967296", 10, DUV_SUCCESS, kUMax},
        {"-4294967295", 10, DUV_SUCCESS, 1},
        {"-4294967296", 10, DUV_SUCCESS, kUMax},
        {"18446744073709551615", 10, DUV_SUCCESS, kUMax},
        {"-18446744073709551615", 10, DUV_SUCCESS, kUMax},
        {"99999999999999999999999", 10, DUV_SUCCESS, kUMax},
        {"-99999999999999999999999", 10, DUV_SUCCESS, kUMax},
        {"ffffffff", 16, DUV_SUCCESS, kUMax},
        {"100000000", 16, DUV_SUCCESS, kUMax},
        {"-ffffffff", 16, DUV_SUCCESS, 1},
        {"-100000000", 16, DUV_SUCCESS, kUMax},
        {"0xffffffff", 0, DUV_SUCCESS, kUMax},
        {"0x100000000", 0, DUV_SUCCESS, kUMax},
        {"-0x1", 0, DUV_SUCCESS, kUMax},
        {"-0xffffffff", 0, DUV_SUCCESS, 1},
        {"-0x100000000", 0, DUV_SUCCESS, kUMax},
        {"-4294967296", 0, DUV_SUCCESS, kUMax},
        {"12z", 10, DUV_INVALID_ARGUMENT, 12},
        {"-1z", 10, DUV_INVALID_ARGUMENT, kUMax},
        {"", 10, DUV_INVALID_ARGUMENT, 0},
        {"-", 10, DUV_INVALID_ARGUMENT, 0},
        {"42", 37, DUV_INVALID_ARGUMENT, 0},
    };
    for (const ParseCase& c : cases) expectParsed<uint32_t>(c.text, c.radix, c.rc, c.value);
}

// The edges of reading the digits, each read by both parsers: long runs of
// leading zeros, runs long enough to overflow 64 bits in every radix, every
// ASCII whitespace, lone and doubled signs, and the prefixes of radix 0 and
// 16, which count only when a digit follows them.
TEST(LCHARParse, LongRunsSignsAndPrefixes) {
    struct Case {
        const char* text;
        int32_t radix;
        DUV_ReturnCode rc;
        int32_t signedValue;
        uint32_t unsignedValue;
    } const cases[] = {
        {"00000000000000000042", 10, DUV_SUCCESS, 42, 42},
        {"00000000000000000042", 0, DUV_SUCCESS, 042, 042},
        {"-000000000002147483648", 10, DUV_SUCCESS, kMin, 2147483648u},
        {"000000000004294967295", 10, DUV_SUCCESS, kMax, kUMax},
        {"00000000000000000000", 10, DUV_SUCCESS, 0, 0},
        {"9999999999", 10, DUV_SUCCESS, kMax, kUMax},
        {"-9999999999", 0, DUV_SUCCESS, kMin, kUMax},
        {"4294967297", 0, DUV_SUCCESS, kMax, kUMax},
        {"-2147483647", 0, DUV_SUCCESS, -kMax, 2147483649u},
        {" \t\n\v\f\r12\v", 10, DUV_SUCCESS, 12, 12},
        {"+12 34", 0, DUV_SUCCESS, 12, 12},
        {"-0", 10, DUV_SUCCESS, 0, 0},
        {"12.5", 0, DUV_INVALID_ARGUMENT, 12, 12},
        {"- 1", 10, DUV_INVALID_ARGUMENT, 0, 0},
        {"+-1", 0, DUV_INVALID_ARGUMENT, 0, 0},
        {"--1", 10, DUV_INVALID_ARGUMENT, 0, 0},
        {"\xA0"
         "1",
         10,
         DUV_INVALID_ARGUMENT,
         0,
         0},
        {"zzzzzzzzzzzzzzzzzzzz", 36, DUV_SUCCESS, kMax, kUMax},
        {"-zzzzzzzzzzzzz", 36, DUV_SUCCESS, kMin, kUMax},
        // Times 36 this is 2^64 + 20: a sum that wrapped would read 20.
        {"3w5e11264sgt0", 36, DUV_SUCCESS, kMax, kUMax},
        {"11111111111111111111111111111111111", 2, DUV_SUCCESS, kMax, kUMax},
        {"0000000000000000000000000000000000011", 2, DUV_SUCCESS, 3, 3},
        {"0000000000000000000000ff", 16, DUV_SUCCESS, 255, 255},
        {"-0x1A", 16, DUV_SUCCESS, -26, kUMax - 25},
        {"0X1a", 0, DUV_SUCCESS, 26, 26},
        {"0x", 16, DUV_INVALID_ARGUMENT, 0, 0},
        {"0xg", 0, DUV_INVALID_ARGUMENT, 0, 0},
        {"0x0x1", 16, DUV_INVALID_ARGUMENT, 0, 0},
        {"0x1", 10, DUV_INVALID_ARGUMENT, 0, 0},
        {"08", 0, DUV_INVALID_ARGUMENT, 0, 0},
        {"00", 0, DUV_SUCCESS, 0, 0},
    };
    for (const Case& c : cases) {
        expectParsed<int32_t>(c.text, c.radix, c.rc, c.signedValue);
        expectParsed<uint32_t>(c.text, c.radix, c.rc, c.unsignedValue);
    }
}

// Radix 0 knows 0x and a leading 0 only, and radix 2 the digits 0 and 1:
// a "0b" prefix is a 0 followed by a letter on every C library, also those
// whose own parsers read it as binary.
TEST(LCHARParse, NoBinaryPrefixInAnyRadix) {
    const ParseCase cases[] = {
        {"0b101", 0, DUV_INVALID_ARGUMENT, 0},
        {"0B11", 2, DUV_INVALID_ARGUMENT, 0},
        {" -0b1", 0, DUV_INVALID_ARGUMENT, 0},
        {"+0b1", 2, DUV_INVALID_ARGUMENT, 0},
        {"0b", 0, DUV_INVALID_ARGUMENT, 0},
        {"101", 2, DUV_SUCCESS, 5},
        {"-11", 2, DUV_SUCCESS, -3},
        {"0", 2, DUV_SUCCESS, 0},
        {"0b1", 16, DUV_SUCCESS, 0xb1},
        {"0b1", 12, DUV_SUCCESS, 133},  // b is a digit from radix 12 on
        {"0x1b", 0, DUV_SUCCESS, 27},
    };
    for (const ParseCase& c : cases) {
        expectParsed<int32_t>(c.text, c.radix, c.rc, c.value);
        expectParsed<uint32_t>(c.text, c.radix, c.rc, static_cast<uint32_t>(c.value));
    }
}

// Each parser behind one signature, for a table over all of them.
using Parse = double (*)(const char*, DUV_ReturnCode*);

template <int32_t radix>
double parseSigned(const char* s, DUV_ReturnCode* rc) {
    int32_t v = static_cast<int32_t>(kUnwritten);
    *rc = lstrtoi(s, &v, radix);
    return static_cast<double>(v);
}

template <int32_t radix>
double parseUnsigned(const char* s, DUV_ReturnCode* rc) {
    uint32_t v = static_cast<uint32_t>(kUnwritten);
    *rc = lstrtoui(s, &v, radix);
    return static_cast<double>(v);
}

double parseBoolean(const char* s, DUV_ReturnCode* rc) {
    int v = -1;
    *rc = lstrtob(s, &v);
    return static_cast<double>(v);
}

double parseReal(const char* s, DUV_ReturnCode* rc) {
    float v = 7.0f;
    *rc = lstrtof(s, &v);
    return static_cast<double>(v);
}

// Results come back as codes, so no parser leaves ERANGE (or clears the
// caller's errno), in range or out of it.
TEST(LCHARParse, EveryParserLeavesErrnoAsTheCallerHadIt) {
    const struct {
        const char* name;
        Parse parse;
    } parsers[] = {
        {"lstrtoi", parseSigned<10>},
        {"lstrtoui", parseUnsigned<0>},
        {"lstrtof", parseReal},
        {"lstrtob", parseBoolean},
    };
    for (const char* text : {"99999999999999999999999", "-99999999999999999999999", "1e999", "1e-999", "7"}) {
        for (int before : {0, EDOM}) {
            for (const auto& p : parsers) {
                errno = before;
                DUV_ReturnCode rc = DUV_SUCCESS;
                p.parse(text, &rc);
                EXPECT_EQ(errno, before) << p.name << " '" << text << "'";
            }
        }
    }
}

// The failures that write a log line keep errno too when the line cannot be
// written: standard error full or closed, with no logger installed and with
// the default file logger on it. A plain write beside them tells whether
// the target makes writes fail at all on this C runtime.
TEST(LCHARParse, ErrnoSurvivesALogLineThatCannotBeWritten) {
    const struct {
        const char* call;
        DUV_ReturnCode (*run)();
    } calls[] = {
        {"lstrtob(NULL)",
         [] {
             int v = 5;
             return lstrtob(nullptr, &v);
         }},
        {"LCHARGetInt('12x')",
         [] {
             char s[] = "12x";
             int32_t v = 5;
             return LCHARGetInt(s, &v, nullptr);
         }},
        {"LCHARGetInt('  ')",
         [] {
             char s[] = "  ";
             int32_t v = 5;
             return LCHARGetInt(s, &v, nullptr);
         }},
        {"LCHARGetInt(value NULL)",
         [] {
             char s[] = "7";
             return LCHARGetInt(s, nullptr, nullptr);
         }},
    };
    PFile* full = duv_test::OpenFullStream();
    ASSERT_NE(full, nullptr);
    int failingTargets = 0;
    for (const int target : {fileno(full), -1}) {
        for (const bool withLogger : {false, true}) {
            const std::string where = std::string(target < 0 ? "stderr closed" : "stderr full") +
                                      (withLogger ? ", file logger" : ", no logger");
            duv_test::StderrRedirect redirect(target);
            if (withLogger) {
                ASSERT_EQ(PLogInit(nullptr, 0), DUV_SUCCESS);
            }
            const bool probeFailed =
                std::fputs("probe\n", stderr) == EOF || std::fflush(stderr) != 0 || std::ferror(stderr);
            std::clearerr(stderr);
            failingTargets += probeFailed ? 1 : 0;
            for (const auto& c : calls) {
                errno = 777;
                EXPECT_EQ(c.run(), DUV_INVALID_ARGUMENT) << c.call;
                EXPECT_EQ(errno, 777) << c.call << ", " << where;
            }
            if (withLogger) {
                EXPECT_EQ(PLogShutdown(), DUV_SUCCESS);
            }
        }
    }
    std::fclose(full);
    if (failingTargets == 0) GTEST_SKIP() << "this C runtime's standard error takes every write here, full or closed";
}

// An ERANGE left over from the caller's last call is not this parse's
// overflow: a parser that read errno without clearing it first would give
// 4294967295 for "7", and true for "0". Decimal and other radices, since
// they need not take the same way through the conversion.
TEST(LCHARParse, ResultsDoNotDependOnTheCallersErrno) {
    struct Case {
        const char* parser;
        Parse parse;
        const char* text;
        DUV_ReturnCode rc;
        double value;
    };
    const Parse signed10 = parseSigned<10>;
    const Parse signed16 = parseSigned<16>;
    const Parse unsigned10 = parseUnsigned<10>;
    const Parse unsigned0 = parseUnsigned<0>;
    const Case cases[] = {
        {"lstrtoi/10", signed10, "7", DUV_SUCCESS, 7},
        {"lstrtoi/10", signed10, "-7", DUV_SUCCESS, -7},
        {"lstrtoi/10", signed10, "99999999999", DUV_SUCCESS, kMax},
        {"lstrtoi/16", signed16, "7", DUV_SUCCESS, 7},
        {"lstrtoi/16", signed16, "-7fffffff", DUV_SUCCESS, -kMax},
        {"lstrtoui/10", unsigned10, "7", DUV_SUCCESS, 7},
        {"lstrtoui/10", unsigned10, "4294967295", DUV_SUCCESS, kUMax},
        {"lstrtoui/10", unsigned10, "7x", DUV_INVALID_ARGUMENT, 7},
        {"lstrtoui/0", unsigned0, "7", DUV_SUCCESS, 7},
        {"lstrtoui/0", unsigned0, "0x7", DUV_SUCCESS, 7},
        {"lstrtoui/0", unsigned0, "-1", DUV_SUCCESS, kUMax},
        {"lstrtob", parseBoolean, "0", DUV_SUCCESS, 0},
        {"lstrtob", parseBoolean, "7", DUV_SUCCESS, 1},
        {"lstrtof", parseReal, "7", DUV_SUCCESS, 7},
        {"lstrtof", parseReal, "1e39", DUV_SUCCESS, std::numeric_limits<float>::infinity()},
    };
    for (int before : {0, ERANGE, EDOM, EINVAL}) {
        for (const Case& c : cases) {
            errno = before;
            DUV_ReturnCode rc = DUV_SUCCESS;
            const double value = c.parse(c.text, &rc);
            const int after = errno;
            EXPECT_EQ(rc, c.rc) << c.parser << " '" << c.text << "', errno " << before << " before";
            EXPECT_EQ(value, c.value) << c.parser << " '" << c.text << "', errno " << before << " before";
            EXPECT_EQ(after, before) << c.parser << " '" << c.text << "'";
        }
    }
}

TEST(LCHARParse, RefusesNullWithoutWriting) {
    int32_t i = 7;
    uint32_t u = 7;
    float f = 7;
    EXPECT_EQ(lstrtoi(nullptr, &i, 10), DUV_INVALID_ARGUMENT);
    EXPECT_EQ(lstrtoui(nullptr, &u, 10), DUV_INVALID_ARGUMENT);
    EXPECT_EQ(lstrtof(nullptr, &f), DUV_INVALID_ARGUMENT);
    EXPECT_EQ(lstrtoi("1", nullptr, 10), DUV_INVALID_ARGUMENT);
    EXPECT_EQ(lstrtoui("1", nullptr, 10), DUV_INVALID_ARGUMENT);
    EXPECT_EQ(lstrtof("1", nullptr), DUV_INVALID_ARGUMENT);
    EXPECT_EQ(i, 7);
    EXPECT_EQ(u, 7u);
    EXPECT_EQ(f, 7.0f);
}

// ---------------------------------------------------------------------------
// lstrtof

TEST(LCHARParse, FloatNarrowsToTheNearestFloatOrAnInfinity) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* text;
        DUV_ReturnCode rc;
        float value;
    } const cases[] = {
        {"1.5", DUV_SUCCESS, 1.5f},
        {" -0.25 m", DUV_SUCCESS, -0.25f},
        {"2.5kg", DUV_INVALID_ARGUMENT, 2.5f},
        {"", DUV_INVALID_ARGUMENT, 0.0f},
        {"kg", DUV_INVALID_ARGUMENT, 0.0f},
        {"0x1p3", DUV_SUCCESS, 8.0f},
        {"1e39", DUV_SUCCESS, kInf},
        {"-1e39", DUV_SUCCESS, -kInf},
        {"1e400", DUV_SUCCESS, kInf},
        {"inf", DUV_SUCCESS, kInf},
        {"-Infinity", DUV_SUCCESS, -kInf},
        // FLT_MAX itself, above it by less than half a step, and the
        // midpoint to 2^128, which rounds to even and so to infinity.
        {"0x1.fffffep127", DUV_SUCCESS, FLT_MAX},
        {"0x1.fffffefp127", DUV_SUCCESS, FLT_MAX},
        {"-0x1.fffffefp127", DUV_SUCCESS, -FLT_MAX},
        {"0x1.ffffffp127", DUV_SUCCESS, kInf},
        {"-0x1.ffffffp127", DUV_SUCCESS, -kInf},
        {"3.4028236e38", DUV_SUCCESS, kInf},
        {"1e-50", DUV_SUCCESS, 0.0f},
        {"0x1p-149", DUV_SUCCESS, 0x1p-149f},  // the smallest subnormal
    };
    for (const Case& c : cases) {
        float value = 7.0f;
        EXPECT_EQ(lstrtof(c.text, &value), c.rc) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    float value = 0;
    EXPECT_EQ(lstrtof("nan", &value), DUV_SUCCESS);
    EXPECT_TRUE(std::isnan(value));
    EXPECT_EQ(lstrtof("-1e-50", &value), DUV_SUCCESS);
    EXPECT_TRUE(value == 0.0f && std::signbit(value));
}

// ---------------------------------------------------------------------------
// lstrtob

TEST(LCHARParse, BooleanKeywordsAndNumbers) {
    struct Case {
        const char* text;
        DUV_ReturnCode rc;
        int value;  // -1: left as it was
    } const cases[] = {
        {"TRUE", DUV_SUCCESS, 1},
        {"Yes", DUV_SUCCESS, 1},
        {"False", DUV_SUCCESS, 0},
        {"NO", DUV_SUCCESS, 0},
        {"0", DUV_SUCCESS, 0},
        {"00", DUV_SUCCESS, 0},
        {"7", DUV_SUCCESS, 1},
        {"-1", DUV_SUCCESS, 1},
        {" 1", DUV_SUCCESS, 1},
        {"1 x", DUV_SUCCESS, 1},
        // Not 0 in 32 bits either: the magnitude saturates, it never wraps.
        {"4294967296", DUV_SUCCESS, 1},
        {"-4294967296", DUV_SUCCESS, 1},
        {" true", DUV_INVALID_ARGUMENT, -1},
        {"true ", DUV_INVALID_ARGUMENT, -1},
        {"on", DUV_INVALID_ARGUMENT, -1},
        {"", DUV_INVALID_ARGUMENT, -1},
        {"1x", DUV_INVALID_ARGUMENT, -1},
        {"0x1", DUV_INVALID_ARGUMENT, -1},
    };
    StderrCapture err;
    for (const Case& c : cases) {
        int value = -1;
        EXPECT_EQ(lstrtob(c.text, &value), c.rc) << "'" << c.text << "'";
        EXPECT_EQ(value, c.value) << "'" << c.text << "'";
    }
    EXPECT_EQ(lstrtob("true", nullptr), DUV_INVALID_ARGUMENT);
    EXPECT_EQ(err.lines(), Lines{});
}

TEST(LCHARParse, BooleanOfNullLogsTheFailedComparisonWithItsPlace) {
    StderrCapture err;
    int value = -1;
    EXPECT_EQ(lstrtob(nullptr, &value), DUV_INVALID_ARGUMENT);
    EXPECT_EQ(value, -1);
    const Lines lines = err.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(std::regex_match(lines[0], std::regex("DUV_INVALID_ARGUMENT in portable/src/LCHAR\\.cpp:[1-9][0-9]*")))
        << lines[0];
}

// ---------------------------------------------------------------------------
// LCHARGetInt

TEST(LCHARGetInt, ReadsARunOfIntegersAndLeavesTheTextAsItWas) {
    char text[] = "  12  34";
    const std::string before = text;
    StderrCapture err;
    int32_t value = 0;
    LCHAR* end = nullptr;

    ASSERT_EQ(LCHARGetInt(text, &value, &end), DUV_SUCCESS);
    EXPECT_EQ(value, 12);
    EXPECT_EQ(end, text + 4);
    EXPECT_EQ(std::string(text), before);

    ASSERT_EQ(LCHARGetInt(end, &value, &end), DUV_SUCCESS);
    EXPECT_EQ(value, 34);
    EXPECT_EQ(end, text + 8);
    EXPECT_EQ(std::string(text), before);

    LCHAR* const last = end;
    value = 99;
    EXPECT_EQ(LCHARGetInt(end, &value, &end), DUV_INVALID_ARGUMENT);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(end, last);
    EXPECT_EQ(err.lines(), Lines{"DUV_INVALID_ARGUMENT"});
}

TEST(LCHARGetInt, TokensAndTheirOutcomes) {
    struct Case {
        const char* text;
        DUV_ReturnCode rc;
        int32_t value;
        int endAt;  // offset written to tokenEnd; -1: not written
    } const cases[] = {
        {"-7", DUV_SUCCESS, -7, 2},
        {"+7", DUV_SUCCESS, 7, 2},
        {"\t5\n6", DUV_SUCCESS, 5, 2},
        {"2147483648 1", DUV_SUCCESS, kMax, 10},
        {"-2147483649", DUV_SUCCESS, kMin, 11},
        {"4294967296", DUV_SUCCESS, kMax, 10},
        {"12abc 5", DUV_INVALID_ARGUMENT, 12, -1},
        {"abc 5", DUV_INVALID_ARGUMENT, 0, -1},
        {"0x10", DUV_INVALID_ARGUMENT, 0, -1},
        {"   ", DUV_INVALID_ARGUMENT, 0, -1},
        {"", DUV_INVALID_ARGUMENT, 0, -1},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        StderrCapture err;
        int32_t value = 99;
        LCHAR* end = nullptr;
        EXPECT_EQ(LCHARGetInt(text.data(), &value, &end), c.rc) << "'" << c.text << "'";
        EXPECT_EQ(value, c.value) << "'" << c.text << "'";
        EXPECT_EQ(end, c.endAt < 0 ? nullptr : text.data() + c.endAt) << "'" << c.text << "'";
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(err.lines(), c.rc == DUV_SUCCESS ? Lines{} : Lines{"DUV_INVALID_ARGUMENT"}) << c.text;
    }
}

TEST(LCHARGetInt, NullArguments) {
    char text[] = "12 34";
    StderrCapture err;
    LCHAR* end = nullptr;
    int32_t value = 99;
    EXPECT_EQ(LCHARGetInt(nullptr, &value, &end), DUV_INVALID_ARGUMENT);
    EXPECT_EQ(err.lines(), Lines{}) << "a missing string is not logged";

    EXPECT_EQ(LCHARGetInt(text, nullptr, &end), DUV_INVALID_ARGUMENT);
    EXPECT_EQ(end, nullptr);
    EXPECT_STREQ(text, "12 34");
    EXPECT_EQ(err.lines(), Lines{"DUV_INVALID_ARGUMENT"});

    EXPECT_EQ(LCHARGetInt(text, &value, nullptr), DUV_SUCCESS);
    EXPECT_EQ(value, 12);
    EXPECT_STREQ(text, "12 34");
}

}  // namespace
