// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "PFileWrap.h"
#include "capture.h"
#include "system.h"
#include "tempdir.h"

namespace {

// A file with known contents, opened in the given mode, closed at the end.
class Stream : public ::testing::Test {
protected:
    // Keeps the path in path_ so that a test can reopen or read the file, and the stream in file_
    // so that TearDown closes it. A second call overwrites file_ without closing the stream it
    // held, so release() has to come first, as the close test does. A failed open is recorded with
    // EXPECT only, so the caller still gets the NULL back.
    PFile* open(const std::string& contents, const char* mode) {
        path_ = dir_.write("data", contents);
        file_ = pfopen(path_.c_str(), mode);
        EXPECT_NE(file_, nullptr);
        return file_;
    }
    // file_ is NULL after release() or a failed open. Closing a stream that a test has already
    // closed would be undefined behaviour, hence the check.
    void TearDown() override {
        if (file_) pfclose(file_);
    }
    // Sets the stream's error indicator with a write it cannot take.
    static void failAWrite(PFile* f) {
        // The stream must be open for reading only: fputc then returns EOF and sets the error
        // indicator.
        EXPECT_EQ(std::fputc('x', f), EOF);
        EXPECT_EQ(pferror(f), 1);
    }
    // Closes file_ first: the test hands the stream to a close operation.
    PFile* release() {
        PFile* f = file_;
        file_ = nullptr;
        return f;
    }

    // TearDown runs before the members are destroyed, so the stream is closed while dir_ still
    // exists.
    duv_test::TempDir dir_;
    std::string path_;
    PFile* file_ = nullptr;
};

TEST_F(Stream, FgetsReadsLinesAndTellsEndOfFileFromFailure) {
    // The last line has no newline, so the calls below meet a full line, a partial one and then
    // the end of the file.
    PFile* f = open("abc\nxy", "r");
    char buffer[10];
    char* line = nullptr;
    EXPECT_EQ(PFileFgets(f, buffer, 10, &line), DUV_SUCCESS);
    EXPECT_EQ(line, buffer);
    EXPECT_STREQ(buffer, "abc\n");
    // Size 2 holds one character and the terminator, so "xy" takes two calls: "x" here and "y"
    // from the next.
    EXPECT_EQ(PFileFgets(f, buffer, 2, nullptr), DUV_SUCCESS) << "line is optional";
    EXPECT_STREQ(buffer, "x");
    EXPECT_EQ(PFileFgets(f, buffer, 10, &line), DUV_SUCCESS);
    EXPECT_STREQ(buffer, "y");
    EXPECT_EQ(PFileFgets(f, buffer, 10, &line), DUV_SUCCESS);
    EXPECT_EQ(line, nullptr) << "end of file";

    failAWrite(f);
    // Starting from a non-NULL value shows that the failing call leaves line alone, where the end
    // of the file would have made it NULL.
    line = buffer;
    EXPECT_EQ(PFileFgets(f, buffer, 10, &line), DUV_INVALID_STATE);
    EXPECT_EQ(line, buffer) << "not written on failure";
    EXPECT_EQ(pfgets(buffer, 10, f), nullptr);
}

TEST_F(Stream, FgetsWithASmallBufferStopsShort) {
    PFile* f = open("abc\n", "r");
    char buffer[3];
    char* line = nullptr;
    // Size 3 leaves room for two characters and the terminator, so "abc\n" arrives as "ab" and
    // then "c\n".
    EXPECT_EQ(PFileFgets(f, buffer, 3, &line), DUV_SUCCESS);
    EXPECT_STREQ(buffer, "ab");
    EXPECT_EQ(pfgets(buffer, 3, f), buffer);
    EXPECT_STREQ(buffer, "c\n");
}

// No line fits a size below 1; a NULL line there would read as the end of
// the file, so the size is refused and the stream left where it was.
TEST_F(Stream, FgetsRefusesASizeBelowOne) {
    PFile* f = open("abc\n", "r");
    char buffer[4] = "zzz";
    for (int32_t size : {0, -1, INT32_MIN}) {
        // Neither NULL nor the start of buffer, so a call that wrote either of the two usual
        // results would be noticed.
        char* line = buffer + 1;
        EXPECT_EQ(PFileFgets(f, buffer, size, &line), DUV_INVALID_ARGUMENT) << size;
        EXPECT_EQ(line, buffer + 1) << size;
        EXPECT_STREQ(buffer, "zzz") << size;
    }
    EXPECT_EQ(pfeof(f), 0);
    char* line = nullptr;
    // Size 4 takes exactly "abc" and leaves the newline unread. Getting the line from its first
    // character proves that the refused calls consumed nothing.
    EXPECT_EQ(PFileFgets(f, buffer, 4, &line), DUV_SUCCESS);
    EXPECT_STREQ(line, "abc");
}

TEST_F(Stream, FgetcGivesBytesAsUnsigned) {
    // The byte 0xff read as a signed char would be -1, the same as the end of the file. As an
    // unsigned value it is 255, and the two stay apart.
    PFile* f = open("\xff", "r");
    int32_t c = 0;
    EXPECT_EQ(PFileFgetc(f, &c), DUV_SUCCESS);
    EXPECT_EQ(c, 255);
    EXPECT_EQ(PFileFgetc(f, &c), DUV_SUCCESS);
    EXPECT_EQ(c, -1);
    EXPECT_EQ(pfgetc(f), -1);
    failAWrite(f);
    // Reset to 0 so that the -1 below must come from the failing call. Unlike PFileFgets and
    // PFileRead, PFileFgetc does write its out value on this failure.
    c = 0;
    EXPECT_EQ(PFileFgetc(f, &c), DUV_INVALID_STATE);
    EXPECT_EQ(c, -1);
}

TEST_F(Stream, ReadReportsShortReadsEndOfFileAndTheStickyErrorIndicator) {
    PFile* f = open("1234", "r");
    char buffer[10];
    // count goes in as the number of elements wanted and comes out as the number delivered: 10
    // asked, 4 in the file, still a success.
    size_t count = 10;
    EXPECT_EQ(PFileRead(f, buffer, 1, &count), DUV_SUCCESS);
    EXPECT_EQ(count, 4u);
    count = 10;
    EXPECT_EQ(PFileRead(f, buffer, 1, &count), DUV_SUCCESS);
    EXPECT_EQ(count, 0u);
    int eof = 0;
    EXPECT_EQ(PFileIsEOF(f, &eof), DUV_SUCCESS);
    EXPECT_EQ(eof, 1);

    failAWrite(f);
    count = 10;
    EXPECT_EQ(PFileRead(f, buffer, 1, &count), DUV_READ_ERROR);
    EXPECT_EQ(count, 10u) << "count not changed on failure";
    EXPECT_EQ(pfread(buffer, 1, 10, f), 0u);
    EXPECT_EQ(PFileClearError(f), DUV_SUCCESS);
    // count is still 10 from the failed call, so this asks for ten elements again. With the
    // indicator cleared, the same empty read counts as the end of the file and gives 0.
    EXPECT_EQ(PFileRead(f, buffer, 1, &count), DUV_SUCCESS);
    EXPECT_EQ(count, 0u);
}

// Each reader delivers what is there to read on a stream whose error
// indicator a failed write has set; only a read that delivers nothing
// reports the indicator.
TEST_F(Stream, AReadThatDeliversSucceedsEvenWithTheIndicatorSet) {
    // Each reader is wrapped in a lambda without captures, which converts to the plain function
    // pointer, and returns what it delivered as a string, so that one loop can check all three.
    const struct {
        const char* reader;
        std::string (*read)(PFile*, DUV_ReturnCode*);
    } readers[] = {
        {"PFileRead",
         [](PFile* f, DUV_ReturnCode* rc) {
             char buffer[4];
             // One more than the three bytes in the file, so this is a short read that still
             // delivers something.
             size_t count = 4;
             *rc = PFileRead(f, buffer, 1, &count);
             return std::string(buffer, count);
         }},
        {"PFileFgetc",
         [](PFile* f, DUV_ReturnCode* rc) {
             int32_t c = 0;
             *rc = PFileFgetc(f, &c);
             return std::string(1, static_cast<char>(c));
         }},
        {"PFileFgets",
         [](PFile* f, DUV_ReturnCode* rc) {
             char buffer[8];
             char* line = nullptr;
             *rc = PFileFgets(f, buffer, sizeof buffer, &line);
             // A std::string cannot be built from NULL, so a missing line gets a visible text
             // instead.
             return std::string(line ? line : "(none)");
         }},
    };
    const std::string expected[] = {"ab\n", "a", "ab\n"};
    for (size_t i = 0; i < std::size(readers); ++i) {
        // A new stream for each reader, so that neither position nor indicator carries over. It is
        // not stored in file_, so the loop closes it itself.
        PFile* f = pfopen(dir_.write("ab.txt", "ab\n").c_str(), "r");
        ASSERT_NE(f, nullptr);
        failAWrite(f);
        // Starts as a failure code, so DUV_SUCCESS can only come from the reader.
        DUV_ReturnCode rc = DUV_FATAL_ERROR;
        EXPECT_EQ(readers[i].read(f, &rc), expected[i]) << readers[i].reader;
        EXPECT_EQ(rc, DUV_SUCCESS) << readers[i].reader;
        pfclose(f);
    }
}

TEST_F(Stream, WriteReportsAShortWriteWithTheReadCode) {
    PFile* f = open("", "r");
    size_t count = 3;
    EXPECT_EQ(PFileWrite(f, "abc", 1, &count), DUV_READ_ERROR);
    EXPECT_EQ(count, 3u);
    // Asking for no elements succeeds, even though the write before it has just failed on this
    // stream.
    count = 0;
    EXPECT_EQ(PFileWrite(f, "abc", 1, &count), DUV_SUCCESS);
    EXPECT_EQ(pfwrite("abc", 1, 3, f), 0u);
}

TEST_F(Stream, ThinWriteReturnsAllOrNothing) {
    PFile* f = open("", "w");
    // The result counts elements, not bytes: four bytes in elements of two give 2.
    EXPECT_EQ(pfwrite("abcd", 2, 2, f), 2u);
    size_t count = 2;
    EXPECT_EQ(PFileWrite(f, "efgh", 2, &count), DUV_SUCCESS);
    EXPECT_EQ(count, 2u);

    PFile* full = duv_test::OpenFullStream();
    ASSERT_NE(full, nullptr);
    // 1048576 bytes, far more than a usual stream buffer holds, so the failure shows during the
    // write. A short text would only be buffered and reported as written.
    std::vector<char> big(1 << 20, 'z');
    EXPECT_EQ(pfwrite(big.data(), 1, big.size(), full), 0u) << "a partial count is never returned";
    pfclose(full);
}

TEST_F(Stream, SeekAndTellNormaliseFailures) {
    PFile* f = open("0123456789", "r");
    // A value that is neither a position nor the -1 of a failure, so it shows whether the call
    // wrote to it.
    long at = -5;
    EXPECT_EQ(PFileGetPosition(f, &at), DUV_SUCCESS) << "position 0 is a position";
    EXPECT_EQ(at, 0);
    EXPECT_EQ(PFileSeek(f, -1, SEEK_SET), DUV_SEEK_ERROR);
    // The thin function gives 1 for a failure, where C's fseek promises only a nonzero value.
    EXPECT_EQ(pfseek(f, -1, SEEK_SET), 1);
    EXPECT_EQ(PFileSeek(f, 4, SEEK_SET), DUV_SUCCESS);
    at = -5;
    EXPECT_EQ(PFileGetPosition(f, &at), DUV_SUCCESS);
    EXPECT_EQ(at, 4);
    // Two bytes before the end of a ten-byte file is position 8.
    EXPECT_EQ(pfseek(f, -2, SEEK_END), 0);
    EXPECT_EQ(pftell(f), 8);

    // A pipe has no file position, which makes the position query fail. Closing pipeEnd also
    // closes fds[0]; fds[1] has no stream and is closed on its own.
    int fds[2];
    ASSERT_TRUE(duv_test::OpenPipe(fds));
    PFile* pipeEnd = fdopen(fds[0], "r");
    ASSERT_NE(pipeEnd, nullptr);
    at = -5;
    EXPECT_EQ(PFileGetPosition(pipeEnd, &at), DUV_INVALID_STATE);
    EXPECT_EQ(at, -5);
    EXPECT_EQ(pftell(pipeEnd), -1);
    pfclose(pipeEnd);
    close(fds[1]);
}

TEST_F(Stream, RewindClearsEndOfFileButNotTheErrorIndicator) {
    PFile* f = open("ab", "r");
    char buffer[4];
    // Asking for four bytes of a two-byte file is what sets the end-of-file indicator; reading
    // exactly two need not.
    EXPECT_EQ(pfread(buffer, 1, 4, f), 2u);
    EXPECT_EQ(pfeof(f), 1);
    EXPECT_EQ(prewind(f), 0);
    EXPECT_EQ(pfeof(f), 0);
    EXPECT_EQ(pfgetc(f), 'a');
    // Some C runtimes (Windows') take a write to a reading stream into the
    // bytes it has buffered; the write that fails comes at the end instead.
    EXPECT_EQ(pfgetc(f), 'b');
    EXPECT_EQ(pfgetc(f), -1);
    failAWrite(f);
    // C's rewind clears both indicators. prewind clears the end of file only, so a caller can
    // still learn of the earlier failure until pclearerr.
    EXPECT_EQ(prewind(f), 0);
    EXPECT_EQ(pfeof(f), 0);
    EXPECT_EQ(pferror(f), 1);
    int isError = 0;
    EXPECT_EQ(PFileIsErrorSet(f, &isError), DUV_SUCCESS);
    EXPECT_EQ(isError, 1);
    pclearerr(f);
    EXPECT_EQ(pferror(f), 0);
    EXPECT_EQ(PFileIsErrorSet(f, &isError), DUV_SUCCESS);
    EXPECT_EQ(isError, 0);
}

// C promises only a nonzero value from feof and ferror. Here the value must be exactly 1, so that
// callers may compare with it.
TEST_F(Stream, IndicatorsAreExactlyOneOrZero) {
    PFile* f = open("", "r");
    EXPECT_EQ(pfeof(f), 0);
    EXPECT_EQ(pfgetc(f), -1);
    EXPECT_EQ(pfeof(f), 1);
    failAWrite(f);
    EXPECT_EQ(pferror(f), 1);
    int eof = -1;
    EXPECT_EQ(PFileIsEOF(f, &eof), DUV_SUCCESS);
    EXPECT_EQ(eof, 1);
    EXPECT_EQ(PFileClearError(f), DUV_SUCCESS);
    EXPECT_EQ(pfeof(f), 0);
    EXPECT_EQ(pferror(f), 0);
}

// Turns a variable argument list into the va_list that PFileVfprintf takes. The result is held in
// rc because va_end has to run before the function returns.
DUV_ReturnCode printTo(PFile* f, int32_t* n, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const DUV_ReturnCode rc = PFileVfprintf(f, n, format, args);
    va_end(args);
    return rc;
}

int32_t printToThin(PFile* f, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int32_t n = pvfprintf(f, format, args);
    va_end(args);
    return n;
}

TEST_F(Stream, FormattedWritesReportCountsAndNeverFail) {
    PFile* f = open("", "w+");
    int32_t n = 0;
    EXPECT_EQ(printTo(f, &n, "%d-%s", 42, "x"), DUV_SUCCESS);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(printTo(f, nullptr, "%s", "yz"), DUV_SUCCESS);
    EXPECT_EQ(printToThin(f, "%c", '!'), 1);
    EXPECT_EQ(pfprintf(f, "%03d", 7), 3);
    // On a stream open for both, C allows reading after writing only once the stream has been
    // flushed or repositioned.
    EXPECT_EQ(PFileFlush(f), DUV_SUCCESS);
    EXPECT_EQ(prewind(f), 0);
    char buffer[32] = {};
    // The four writes give 4 + 2 + 1 + 3 = 10 characters. Leaving out the last byte of the zeroed
    // buffer keeps the text terminated.
    EXPECT_EQ(pfread(buffer, 1, sizeof buffer - 1, f), 10u);
    EXPECT_STREQ(buffer, "42-xyz!007");

    PFile* readOnly = pfopen(path_.c_str(), "r");
    ASSERT_NE(readOnly, nullptr);
    n = 0;
    // The return code does not tell a failed write from a good one; only the negative count does.
    // A caller that passes NULL for n cannot see the failure.
    EXPECT_EQ(printTo(readOnly, &n, "%s", "nope"), DUV_SUCCESS) << "a failed write still succeeds";
    EXPECT_LT(n, 0);
    EXPECT_LT(pfprintf(readOnly, "%s", "nope"), 0);
    EXPECT_LT(pfprintf(readOnly, "%5000d", 1), 0) << "a long text on a stream in error fails too";
    pfclose(readOnly);
}

// Sets the error indicator of a stream open for writing and leaves it
// writable: one write fails while the stream's descriptor is swapped for
// one open only for reading, then the descriptor is put back. The stream
// is unbuffered, so the failed byte is not kept for a later write.
void failAWriteThenRestore(PFile* f, const std::string& path) {
    // The swap happens at descriptor level: the stream keeps its number fd while dup2 changes the
    // file behind it. saved keeps the original open, since dup2 closes what fd referred to.
    const int fd = fileno(f);
    const int saved = dup(fd);
    const int readOnly = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(saved, 0);
    ASSERT_GE(readOnly, 0);
    // POSIX's dup2 returns fd, Windows' 0; both -1 on failure.
    ASSERT_NE(dup2(readOnly, fd), -1);
    EXPECT_EQ(std::fputc('x', f), EOF);
    ASSERT_NE(dup2(saved, fd), -1);
    close(saved);
    close(readOnly);
    EXPECT_EQ(pferror(f), 1);
}

// A stream already in error takes formatted text whole and counts it, on
// both sides of the length from which the Windows build formats the text
// in the heap rather than in a local buffer (2048 characters), and its
// indicator stays set.
TEST_F(Stream, FormattedWritesOnAStreamInErrorAreWrittenWhole) {
    PFile* f = open("", "wb");
    // setvbuf is only valid before any other operation on the stream, so it comes directly after
    // the open.
    ASSERT_EQ(std::setvbuf(f, nullptr, _IONBF, 0), 0);
    failAWriteThenRestore(f, path_);
    std::string expected;
    for (int32_t length : {2047, 2048, 2049}) {
        // The closing 'z' marks the end of each text, so a lost or misplaced end shows up in the
        // comparison.
        const std::string text = std::string(static_cast<size_t>(length) - 1, 'a') + 'z';
        EXPECT_EQ(pfprintf(f, "%s", text.c_str()), length);
        int32_t n = 0;
        EXPECT_EQ(printTo(f, &n, "%s", text.c_str()), DUV_SUCCESS);
        EXPECT_EQ(n, length);
        // Each text is written twice, once by each function, so the file should end with 2 * (2047
        // + 2048 + 2049) = 12288 bytes.
        expected += text + text;
    }
    EXPECT_EQ(pferror(f), 1) << "the indicator stays set";
    // Closed before the file is read back, and through release() so that TearDown does not close
    // it a second time.
    EXPECT_EQ(pfclose(release()), 0);
    const std::string written = duv_test::ReadFile(path_);
    // Reports the place of the first difference instead of printing thousands of characters. A
    // file with extra bytes after the expected text would pass this check, so the sizes are
    // compared separately.
    const auto differ = std::mismatch(written.begin(), written.end(), expected.begin(), expected.end());
    EXPECT_EQ(written.size(), expected.size());
    EXPECT_EQ(static_cast<size_t>(differ.first - written.begin()), expected.size()) << "the first byte that differs";
}

TEST_F(Stream, FlushAndCloseOfAStreamThatCannotBeWritten) {
    // The first pass covers the flushes and PFileClose, the second pfclose with text still
    // pending.
    for (int pass = 0; pass < 2; ++pass) {
        PFile* full = duv_test::OpenFullStream();
        ASSERT_NE(full, nullptr);
        // Eight characters fit in the buffer, so the write itself reports success and the failure
        // appears only at the flush or close.
        EXPECT_EQ(pfprintf(full, "%s", "buffered"), 8);
        if (pass == 0) {
            EXPECT_EQ(PFileFlush(full), DUV_FLUSH_ERROR);
            EXPECT_EQ(pfflush(full), 0) << "the failed data is gone; nothing left to flush";
            EXPECT_EQ(pfprintf(full, "%s", "again"), 5);
            EXPECT_EQ(pfflush(full), -1);
            // Leaves text pending, so that the close has something to flush and that flush fails.
            EXPECT_EQ(pfprintf(full, "%s", "last"), 4);
            EXPECT_EQ(PFileClose(full), DUV_SUCCESS) << "close succeeds though its flush fails";
        } else {
            EXPECT_EQ(pfclose(full), 0);
        }
    }
}

TEST_F(Stream, CloseReleasesAStreamOpenedForReading) {
    open("abc", "r");
    EXPECT_EQ(PFileClose(release()), DUV_SUCCESS);
    open("abc", "r");
    EXPECT_EQ(pfclose(release()), 0);
}

TEST_F(Stream, StatusFamilyRefusesMissingStreamsAndOutValues) {
    PFile* f = open("abc", "r");
    char buffer[8];
    int32_t c = 7;
    int flag = 7;
    long at = 7;
    size_t count = 2;
    // Never started with va_start, so PFileVfprintf has to refuse the missing stream or format
    // before it looks at the arguments.
    va_list none{};
    const DUV_ReturnCode results[] = {
        PFileClose(nullptr),
        PFileFgets(nullptr, buffer, 8, nullptr),
        PFileFgets(f, nullptr, 8, nullptr),
        PFileFgetc(nullptr, &c),
        PFileFgetc(f, nullptr),
        PFileIsErrorSet(nullptr, &flag),
        PFileIsErrorSet(f, nullptr),
        PFileIsEOF(nullptr, &flag),
        PFileIsEOF(f, nullptr),
        PFileClearError(nullptr),
        PFileVfprintf(nullptr, nullptr, "%s", none),
        PFileVfprintf(f, nullptr, nullptr, none),
        PFileGetPosition(nullptr, &at),
        PFileGetPosition(f, nullptr),
        PFileSeek(nullptr, 0, SEEK_SET),
        PFileWrite(nullptr, "ab", 1, &count),
        PFileWrite(f, "ab", 1, nullptr),
        PFileWrite(f, nullptr, 1, &count),
        PFileRead(nullptr, buffer, 1, &count),
        PFileRead(f, buffer, 1, nullptr),
        PFileRead(f, nullptr, 1, &count),
    };
    // The index in the message counts from 0 in the order of the list above.
    for (size_t i = 0; i < std::size(results); ++i) EXPECT_EQ(results[i], DUV_INVALID_ARGUMENT) << "call " << i;
    EXPECT_EQ(c, 7);
    EXPECT_EQ(flag, 7);
    EXPECT_EQ(at, 7);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(pfgetc(f), 'a') << "the stream was not touched";
    // A NULL buffer is refused only when elements are asked for, as the last entry of the list did
    // with a count of 2.
    count = 0;
    EXPECT_EQ(PFileRead(f, nullptr, 1, &count), DUV_SUCCESS) << "nothing asked, nothing needed";
    EXPECT_EQ(PFileFlush(nullptr), DUV_SUCCESS) << "NULL flushes every stream";
}

TEST(Open, MissingFileGivesNull) {
    duv_test::TempDir dir;
    EXPECT_EQ(pfopen(dir.file("absent").c_str(), "r"), nullptr);
}

struct AbsoluteCase {
    const char* path;
    int absolute;
};

TEST(Paths, AbsoluteByFirstCharacters) {
    // Absolute means a leading slash or backslash, or an ASCII letter, a colon and then either
    // separator. "C:dir" lacks the separator. '@' and '[' are the ASCII neighbours of 'A' and 'Z',
    // so they catch a letter range that is off by one.
    const AbsoluteCase cases[] = {
        {"/usr/lib", 1},
        {"\\share\\x", 1},
        {"C:/dir", 1},
        {"c:\\dir", 1},
        {"z:/", 1},
        {"/", 1},
        {"\\", 1},
        {"C:dir", 0},
        {"C:", 0},
        {"C", 0},
        {"1:/dir", 0},
        {"ab:/", 0},
        {":/", 0},
        {"dir/sub", 0},
        {"", 0},
        {"\xe9:/", 0},
        {"@:/", 0},
        {"[:/", 0},
    };
    for (const AbsoluteCase& c : cases) {
        int absolute = -1;
        std::string copy = c.path;
        EXPECT_EQ(pf_is_path_absolute(copy.c_str(), &absolute), DUV_SUCCESS) << c.path;
        EXPECT_EQ(absolute, c.absolute) << c.path;
        EXPECT_EQ(copy, c.path) << "the caller's string is not changed";
    }
}

TEST(Paths, LongPathsAreDecidedFromTheirBeginning) {
    // Lengths on both sides of 1024 and one far beyond it, so a fixed-size copy of the path would
    // show.
    for (size_t length : {1022u, 1023u, 1024u, 1025u, 100000u}) {
        for (const char* head : {"/", "C:\\", "C:", "x"}) {
            std::string path = head;
            // Pads the head with 'a': "C:" becomes "C:aaa..." and stays relative, while "C:\"
            // keeps its separator and is absolute.
            path.resize(length, 'a');
            int absolute = -1;
            EXPECT_EQ(pf_is_path_absolute(path.c_str(), &absolute), DUV_SUCCESS);
            EXPECT_EQ(absolute, head[0] == '/' || std::strcmp(head, "C:\\") == 0) << head << length;
        }
    }
}

TEST(Paths, MissingArgumentsAreRefusedSilently) {
    // Set up before the calls so that anything they print to stderr is caught; a refusal must
    // print nothing.
    duv_test::StderrCapture err;
    int absolute = -1;
    EXPECT_EQ(pf_is_path_absolute(nullptr, &absolute), DUV_INVALID_ARGUMENT);
    EXPECT_EQ(absolute, -1);
    EXPECT_EQ(pf_is_path_absolute("/", nullptr), DUV_INVALID_ARGUMENT);
    EXPECT_EQ(pf_convert_backslashes_to_forwardslashes(nullptr), DUV_INVALID_ARGUMENT);
    EXPECT_EQ(err.text(), "");
}

TEST(Paths, BackslashesBecomeSlashesInPlace) {
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\dir\\file", "C:/dir/file"},
        {"a/b/c", "a/b/c"},
        {"", ""},
        {"\\\\", "//"},
    };
    for (const auto& [in, out] : cases) {
        // The conversion writes into the string it is given, so it needs a copy that can be
        // changed, not the literal. One character replaces another, so the length stays the same.
        std::string path = in;
        EXPECT_EQ(pf_convert_backslashes_to_forwardslashes(path.data()), DUV_SUCCESS);
        EXPECT_EQ(path, out);
    }
}

}  // namespace
