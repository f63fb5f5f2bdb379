// SPDX-License-Identifier: MIT
// duv as a user runs it: what it prints, how it exits, and what it leaves
// on disk when it fails.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "DUV_Portable.h"
#include "run_duv.h"
#include "tempdir.h"

namespace {

namespace fs = std::filesystem;
using duv_run::Stdin;

struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class DuvTest : public ::testing::Test {
protected:
    // Runs duv. With Stdin::kPipe, input arrives through a pipe, which has
    // no length to look at beforehand; otherwise standard input is empty.
    Result Run(const std::vector<std::string>& args, Stdin mode = Stdin::kNone, const std::string& input = "",
               const char* stdoutPath = nullptr) {
        duv_run::Streams streams;
        streams.in = mode;
        return Run(args, streams, input, stdoutPath);
    }

    // Runs duv with standard input the file path, already read up to offset.
    Result RunOnFile(const std::vector<std::string>& args, const std::string& path, long long offset) {
        duv_run::Streams streams;
        streams.in = Stdin::kFile;
        streams.inPath = path;
        streams.inOffset = offset;
        return Run(args, streams, "", nullptr);
    }

    Result Run(const std::vector<std::string>& args, duv_run::Streams streams, const std::string& input,
               const char* stdoutPath) {
        const std::string outPath = stdoutPath ? stdoutPath : io_.file("out");
        const std::string errPath = io_.file("err");
        streams.outPath = outPath;
        streams.errPath = errPath;
        const Stdin mode = streams.in;
        Result r;
        {
            duv_run::Process duv(args, streams);
            if (mode == Stdin::kPipe) {
                duv.Write(input);
                duv.CloseInput();
            }
            r.status = duv.Wait();
        }
        if (!stdoutPath) r.out = ReadFile(outPath);
        r.err = ReadFile(errPath);
        return r;
    }

    std::string Write(const std::string& name, const std::string& contents) { return work_.write(name, contents); }

    // The names in the work directory: a failed swap leaves no temporary
    // file behind.
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(work_.path())) {
            names.insert(e.path().filename().string());
        }
        return names;
    }

    duv_test::TempDir work_;
    duv_test::TempDir io_;
};

// ---- crc ----------------------------------------------------------------

TEST_F(DuvTest, CrcOfKnownContents) {
    const struct {
        std::string contents;
        std::vector<std::string> options;
        const char* crc;
    } cases[] = {
        {"123456789", {}, "0376e6e7"},
        {"123456789", {"-a", "mpeg2"}, "0376e6e7"},
        {"123456789", {"-a", "bzip2"}, "fc891918"},
        {"123456789", {"--algorithm=BZIP2"}, "fc891918"},
        {"abc", {}, "9b73448c"},
        {std::string(1, '\0'), {}, "4e08bfb4"},
        {"", {}, "ffffffff"},
        {"", {"-a", "bzip2"}, "00000000"},
    };
    for (const auto& c : cases) {
        const std::string path = Write("input", c.contents);
        std::vector<std::string> args = {"crc"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(path);
        const Result r = Run(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, std::string(c.crc) + " " + std::to_string(c.contents.size()) + " " + path + "\n");
        EXPECT_EQ(r.err, "");
    }
}

TEST_F(DuvTest, CrcOfStandardInputHasNoName) {
    const std::vector<std::vector<std::string>> runs = {{"crc"}, {"crc", "-"}, {"crc", "-a", "bzip2", "-"}};
    for (const std::vector<std::string>& args : runs) {
        const Result r = Run(args, Stdin::kPipe, "123456789");
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, args.size() == 4 ? "fc891918 9\n" : "0376e6e7 9\n");
        EXPECT_EQ(r.err, "");
    }
    EXPECT_EQ(Run({"crc"}).out, "ffffffff 0\n");
}

// Blocks of a megabyte: a length past several blocks, ending mid-block,
// must give the CRC of the whole in one piece, from a file and a pipe.
TEST_F(DuvTest, CrcAcrossBlocksEqualsTheCrcOfTheWhole) {
    std::string data(3 * (1u << 20) + 12345, '\0');
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 131 + (i >> 13));
    char expected[9];
    snprintf(expected, sizeof expected, "%08x", pcrcComputeData(data.data(), static_cast<uint32_t>(data.size())));
    const std::string path = Write("big", data);
    const std::string size = std::to_string(data.size());
    EXPECT_EQ(Run({"crc", path}).out, std::string(expected) + " " + size + " " + path + "\n");
    EXPECT_EQ(Run({"crc"}, Stdin::kPipe, data).out, std::string(expected) + " " + size + "\n");
}

// Standard input that is a regular file, already read part-way by whoever
// passed it on: only the rest is duv's to checksum, though the file is
// large enough to be read in parallel parts had it been named.
TEST_F(DuvTest, CrcOfStandardInputStartsWhereItWasLeft) {
    std::string data(3 * (1u << 20) + 5, '\0');
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 29 + (i >> 9));
    const std::string path = Write("big", data);
    for (const size_t offset : {size_t{0}, size_t{(1u << 20) + 3}}) {
        const std::string rest = data.substr(offset);
        char expected[40];
        snprintf(expected,
                 sizeof expected,
                 "%08x %zu\n",
                 pcrcComputeData(rest.data(), static_cast<uint32_t>(rest.size())),
                 rest.size());
        const Result r = RunOnFile({"crc"}, path, static_cast<long long>(offset));
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, expected) << "from offset " << offset;
    }
}

// A file of more than 4 GiB, by name, read in parallel parts, and checked
// again from a list: every offset and size past 32 bits stays whole. The
// file is sparse: a hole of 2^32 bytes, then three.
TEST_F(DuvTest, CrcOfAFileBeyond4GiB) {
    const std::string path = work_.file("sparse");
    {
        std::ofstream out(path, std::ios::binary);
        out.seekp(4294967296LL);
        out << "xyz";
        out.flush();
        if (!out) GTEST_SKIP() << "the file system cannot hold a sparse file of 4 GiB";
    }
    // 2^32 zero bytes and "xyz", worked out apart from the library as the
    // preset times x^(8 * 2^32) modulo the polynomial, then three bytes.
    const Result r = Run({"crc", path});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "7fae48d5 4294967299 " + path + "\n");
    const Result c = Run({"crc", "-c", io_.write("sums", r.out)});
    EXPECT_EQ(c.status, 0) << c.err;
    EXPECT_EQ(c.out, path + ": OK\n");
}

// Sets an environment variable that the duv started from here inherits,
// for as long as it lives.
class Environment {
public:
    Environment(const char* name, const char* value) : name_(name) { Set(value); }
    ~Environment() { Set(nullptr); }
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

private:
    void Set(const char* value) {
#ifdef _WIN32
        _putenv_s(name_, value ? value : "");
#else
        if (value) {
            setenv(name_, value, 1);
        } else {
            unsetenv(name_);
        }
#endif
    }
    const char* name_;
};

// A file large enough to be read in parallel parts that shrinks once its
// size was taken (the Debug build's hook cuts it before the parts read):
// it is read again from the start, and the CRC is the one of what is left,
// from the preset and not from the parts' joined register. And a file
// whose parts get no reader is read on one thread, not refused.
TEST_F(DuvTest, CrcOfAFileReadInPartsWhenItShrinksOrHasNoReader) {
    std::string data(3 * (1u << 20) + 77, '\0');
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 151 + (i >> 10));
    const auto line = [](const std::string& bytes, const std::string& path) {
        char crc[16];
        snprintf(crc, sizeof crc, "%08x ", pcrcComputeData(bytes.data(), static_cast<uint32_t>(bytes.size())));
        return crc + std::to_string(bytes.size()) + " " + path + "\n";
    };
    const std::string path = work_.file("big");
    for (const size_t left : {size_t{(1u << 20) + 5}, size_t{100}}) {
        Write("big", data);
        Result r;
        {
            const Environment shrink("DUV_TEST_SHRINK_TO", std::to_string(left).c_str());
            r = Run({"crc", path});
        }
        if (fs::file_size(path) == data.size()) {
            GTEST_SKIP() << "this duv has no test hooks: only a Debug build has them";
        }
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, line(data.substr(0, left), path)) << "shrunk to " << left;
    }
    Write("big", data);
    const Environment noReader("DUV_TEST_NO_READER", "1");
    const Result r = Run({"crc", path});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, line(data, path));
}

TEST_F(DuvTest, CrcGoesOnPastABadFileAndFailsAtTheEnd) {
    const std::string a = Write("a", "123456789");
    const std::string missing = work_.file("missing");
    const std::string b = Write("b", "abc");
    const Result r = Run({"crc", a, missing, b});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "0376e6e7 9 " + a + "\n9b73448c 3 " + b + "\n");
    EXPECT_EQ(r.err, "duv: " + missing + ": cannot open: No such file or directory\n");
}

TEST_F(DuvTest, CrcReportsADirectory) {
    const Result r = Run({"crc", work_.path()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "duv: " + work_.path() + ": cannot open: Is a directory\n");
}

TEST_F(DuvTest, CrcReportsAnUnreadableFile) {
    if (const char* why = duv_run::WhyNoUnreadableFiles()) GTEST_SKIP() << why;
    const std::string locked = Write("locked", "x");
    fs::permissions(locked, fs::perms::none);
    const Result r = Run({"crc", locked});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "duv: " + locked + ": cannot open: Permission denied\n");
}

// The check flushes each verdict; the reason of the first failed flush is
// the one told, though the stream has dropped what it held by the end.
TEST_F(DuvTest, CrcReportsAFullStandardOutput) {
    if (const char* why = duv_run::WhyNoFullDevice()) GTEST_SKIP() << why;
    const std::string a = Write("a", "123456789");
    const std::string list = io_.write("sums", "0376e6e7 9 " + a + "\n");
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"crc", a}, {"crc", "-c", list}}) {
        const Result r = Run(args, Stdin::kNone, "", duv_run::kFullDevice);
        EXPECT_EQ(r.status, 1) << args[1];
        EXPECT_EQ(r.err, "duv: standard output: cannot write: No space left on device\n") << args[1];
    }
}

// ---- crc --check ---------------------------------------------------------

// What crc writes, crc -c reads back: names with spaces of their own, under
// either algorithm, from a file or standard input.
TEST_F(DuvTest, CrcCheckPassesTheListThatCrcWrote) {
    const std::vector<std::string> files = {Write("plain", "123456789"),
                                            Write("a name  with spaces", "abc"),
                                            Write("empty", "")};
    for (const std::vector<std::string>& options : std::vector<std::vector<std::string>>{{}, {"-a", "bzip2"}}) {
        std::vector<std::string> args = {"crc"};
        args.insert(args.end(), options.begin(), options.end());
        std::vector<std::string> write = args;
        write.insert(write.end(), files.begin(), files.end());
        const Result made = Run(write);
        ASSERT_EQ(made.status, 0) << made.err;
        const std::string list = Write("sums.crc", made.out);
        std::string verdicts;
        for (const std::string& f : files) verdicts += f + ": OK\n";

        args.push_back("-c");
        for (const std::string& from : {list, std::string("-"), std::string()}) {
            std::vector<std::string> check = args;
            if (!from.empty()) check.push_back(from);
            const Result r = Run(check, from == list ? Stdin::kNone : Stdin::kPipe, made.out);
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(r.out, verdicts) << "list from '" << from << "'";
            EXPECT_EQ(r.err, "");
        }
        fs::remove(list);
    }
}

// Every line gets its verdict and the check goes on past a bad one; a
// malformed line is named by its number. Empty lines are passed over, and a
// carriage return before the line feed is not part of the name.
TEST_F(DuvTest, CrcCheckReportsEveryLineThatFails) {
    const std::string good = Write("good", "123456789");
    const std::string changed = Write("changed", "123456780");  // same size
    const std::string longer = Write("longer", "1234567890");
    const std::string missing = work_.file("missing");
    const std::string list = Write("sums",
                                   "0376e6e7 9 " + good +
                                       "\n"  // 1
                                       "0376e6e7 9 " +
                                       changed +
                                       "\n"  // 2
                                       "0376e6e7 9 " +
                                       longer +
                                       "\n"  // 3
                                       "0376e6e7 10 " +
                                       good +
                                       "\n"  // 4: size differs
                                       "0376E6E7 18446744073709551615 " +
                                       good +
                                       "\n"  // 5: largest size
                                       "0376e6e7 9 " +
                                       missing +
                                       "\n"  // 6
                                       "\n"  // 7: passed over
                                       "0376e6e7 9 " +
                                       good +
                                       "\r\n"           // 8
                                       "0376e6e7 9\n"   // 9: no name
                                       "0376e6e7 9 \n"  // 10: empty name
                                       "0376e6e7  9 " +
                                       good +
                                       "\n"  // 11: two spaces
                                       "376e6e7 9 " +
                                       good +
                                       "\n"  // 12: seven digits
                                       "0376e6e7x 9 " +
                                       good +
                                       "\n"  // 13
                                       "0376e6eg 9 " +
                                       good +
                                       "\n"  // 14
                                       "0376e6e7 +9 " +
                                       good +
                                       "\n"  // 15
                                       "0376e6e7 18446744073709551616 " +
                                       good +
                                       "\n"  // 16: beyond 64 bits
                                       "0376e6e7 9 " +
                                       good + std::string(1, '\0') +
                                       "x\n"  // 17
                                       "0376e6e7 9 " +
                                       good);  // 18: no line feed
    const Result r = Run({"crc", "--check", list});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out,
              good + ": OK\n" + changed + ": FAILED\n" + longer + ": FAILED\n" + good + ": FAILED\n" + good +
                  ": FAILED\n" + missing + ": FAILED open or read\n" + good + ": OK\n" + good + ": OK\n");
    std::string err = "duv: " + missing + ": cannot open: No such file or directory\n";
    for (int line = 9; line <= 17; ++line) {
        err += "duv: " + list + ": line " + std::to_string(line) + ": not \"CRC SIZE NAME\"\n";
    }
    EXPECT_EQ(r.err, err + "duv: " + list + ": 14 of 17 lines failed\n");
}

TEST_F(DuvTest, CrcCheckFailsWithTheWrongAlgorithmOrNothingToCheck) {
    const std::string file = Write("file", "123456789");
    const std::string list = Write("sums", "0376e6e7 9 " + file + "\n");
    Result r = Run({"crc", "-c", "-a", "bzip2", list});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, file + ": FAILED\n");

    const std::string empty = Write("empty", "\n\n");
    const std::string missing = work_.file("missing");
    r = Run({"crc", "-c", empty, missing, list});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, file + ": OK\n") << "the lists after a bad one are still checked";
    EXPECT_EQ(r.err,
              "duv: " + empty +
                  ": no line to check\n"
                  "duv: " +
                  missing + ": cannot open: No such file or directory\n");
    r = Run({"crc", "-c"}, Stdin::kPipe, "");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "duv: standard input: no line to check\n");
}

// The options of a check, each against one list that holds a file that is
// OK, one that FAILED, one that is missing and a malformed line, and a
// list that passes whole: what each prints, and how it exits.
TEST_F(DuvTest, CrcCheckOptionsKeepTheirMeanings) {
    const std::string good = Write("good", "123456789");
    const std::string changed = Write("changed", "123456780");
    const std::string missing = work_.file("missing");
    const std::string mixed =
        io_.write("mixed",
                  "0376e6e7 9 " + good + "\n0376e6e7 9 " + changed + "\n0376e6e7 9 " + missing + "\nnot a line\n");
    const std::string passing = io_.write("passing", "0376e6e7 9 " + good + "\n");
    const std::string absent = io_.write("absent", "0376e6e7 9 " + missing + "\n");

    const std::string ok = good + ": OK\n";
    const std::string failed = changed + ": FAILED\n";
    const std::string unread = missing + ": FAILED open or read\n";
    const std::string noFile = "duv: " + missing + ": cannot open: No such file or directory\n";
    const std::string malformed = "duv: " + mixed + ": line 4: not \"CRC SIZE NAME\"\n";
    const std::string count = "duv: " + mixed + ": 3 of 4 lines failed\n";
    const struct {
        std::vector<std::string> options;
        std::string list;
        int status;
        std::string out, err;
    } cases[] = {
        {{}, mixed, 1, ok + failed + unread, noFile + malformed + count},
        {{"--quiet"}, mixed, 1, failed + unread, noFile + malformed + count},
        {{"--quiet"}, passing, 0, "", ""},
        // What cannot be opened is still said; the verdicts are not.
        {{"--status"}, mixed, 1, "", noFile},
        {{"--status"}, passing, 0, "", ""},
        {{"--status", "-w"}, mixed, 1, "", noFile + malformed},
        {{"--status", "--warn"}, mixed, 1, "", noFile + malformed},
        {{"--quiet", "--status"}, mixed, 1, "", noFile},
        // A malformed line is reported and fails the check without them.
        {{"-w"}, mixed, 1, ok + failed + unread, noFile + malformed + count},
        {{"--strict"}, mixed, 1, ok + failed + unread, noFile + malformed + count},
        {{"--ignore-missing"}, mixed, 1, ok + failed, malformed + "duv: " + mixed + ": 2 of 3 lines failed\n"},
        {{"--ignore-missing"}, passing, 0, ok, ""},
        {{"--ignore-missing"}, absent, 1, "", "duv: " + absent + ": no file to check: every listed file is missing\n"},
        {{"--ignore-missing", "--status"},
         absent,
         1,
         "",
         "duv: " + absent + ": no file to check: every listed file is missing\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"crc", "-c"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(c.list);
        const Result r = Run(args);
        std::string named;
        for (const std::string& o : c.options) named += o + " ";
        EXPECT_EQ(r.status, c.status) << named << c.list;
        EXPECT_EQ(r.out, c.out) << named << c.list;
        EXPECT_EQ(r.err, c.err) << named << c.list;
    }
    // A directory in the list is not missing: it fails as ever.
    const Result r = Run({"crc", "-c", "--ignore-missing", io_.write("dir", "0376e6e7 9 " + work_.path() + "\n")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, work_.path() + ": FAILED open or read\n");
}

// A tagged line names its algorithm and is checked with it whatever -a
// says; written by either algorithm, a list reads back OK, names with
// escapes, parentheses and ") = " of their own included.
TEST_F(DuvTest, CrcTaggedListsReadBackUnderTheirOwnAlgorithm) {
    const std::string dir = work_.path() + "/";
    const std::string plain = Write("plain", "123456789");
    const std::string odd = Write("odd (1) = 2", "abc");
    const struct {
        const char* algorithm;
        const char* other;
        const char* tag;
        const char* nine;
        const char* abc;
    } cases[] = {
        {"mpeg2", "bzip2", "CRC32-MPEG2", "0376e6e7", "9b73448c"},
        {"bzip2", "mpeg2", "CRC32-BZIP2", "fc891918", "648cbb73"},
    };
    for (const auto& c : cases) {
        const Result made = Run({"crc", "--tag", "-a", c.algorithm, plain, odd, "-"}, Stdin::kPipe, "abc");
        EXPECT_EQ(made.status, 0) << made.err;
        const std::string tag = c.tag;
        EXPECT_EQ(made.out,
                  tag + " (" + plain + ") = " + c.nine + " 9\n" + tag + " (" + odd + ") = " + c.abc + " 3\n" + tag +
                      " (-) = " + c.abc + " 3\n");
        // The line for standard input names the file "./-", which is not there.
        const std::string list = io_.write("sums", made.out.substr(0, made.out.rfind(tag)));
        for (const char* algorithm : {c.algorithm, c.other}) {
            const Result r = Run({"crc", "-c", "-a", algorithm, list});
            EXPECT_EQ(r.status, 0) << c.tag << " checked with -a " << algorithm << ": " << r.err;
            EXPECT_EQ(r.out, plain + ": OK\n" + odd + ": OK\n");
        }
    }

    // An escaped name in a tagged line, and tagged and untagged lines in one
    // list: only the untagged ones follow -a.
    std::ofstream(dir + "nl\nname", std::ios::binary) << "123456789";
    if (!fs::exists(dir + "nl\nname")) GTEST_SKIP() << "this system's file names cannot hold a line feed";
    Result r = Run({"crc", "--tag", dir + "nl\nname"});
    EXPECT_EQ(r.out, "\\CRC32-MPEG2 (" + dir + "nl\\nname) = 0376e6e7 9\n");
    const std::string mixed = io_.write("mixed", r.out + "0376e6e7 9 " + plain + "\n");
    r = Run({"crc", "-c", "-a", "bzip2", mixed});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "\\" + dir + "nl\\nname: OK\n" + plain + ": FAILED\n");
    EXPECT_EQ(r.err,
              "duv: " + mixed +
                  ": 1 of 2 lines failed\n"
                  "duv: " +
                  mixed + ": every untagged line failed; try -a mpeg2\n");
}

// Lines that look tagged but are not what --tag writes; and the hint,
// given once a list, only when the other algorithm would pass a line.
TEST_F(DuvTest, CrcCheckRefusesBadTaggedLinesAndHintsAtTheOtherAlgorithm) {
    const std::string good = Write("good", "123456789");
    const std::string bad = io_.write("bad",
                                      "CRC32-MPEG2 (" + good +
                                          ") = 0376e6e7 9\n"  // 1: passes
                                          "CRC32-MPEG2 (" +
                                          good +
                                          ") = 0376e6e7\n"  // 2: no size
                                          "CRC32-MPEG2 (" +
                                          good +
                                          ") 0376e6e7 9\n"                 // 3: no " = "
                                          "CRC32-MPEG2 () = 0376e6e7 9\n"  // 4: no name
                                          "CRC32-ISO (" +
                                          good +
                                          ") = 0376e6e7 9\n"  // 5: unknown
                                          "crc32-mpeg2 (" +
                                          good +
                                          ") = 0376e6e7 9\n"  // 6: not the spelling
                                          "CRC32-MPEG2 (" +
                                          good +
                                          ") = 0376e6e7 9 x\n"  // 7: more after the size
                                          "CRC32-MPEG2(" +
                                          good + ") = 0376e6e7 9\n");  // 8
    Result r = Run({"crc", "-c", bad});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, good + ": OK\n");
    std::string err;
    for (int line = 2; line <= 8; ++line) {
        err += "duv: " + bad + ": line " + std::to_string(line) + ": not \"" +
               (line == 6 ? "CRC SIZE NAME" : "ALGORITHM (NAME) = CRC SIZE") + "\"\n";
    }
    EXPECT_EQ(r.err, err + "duv: " + bad + ": 7 of 8 lines failed\n");

    const std::string missing = work_.file("missing");
    const std::string two = io_.write("two", "fc891918 9 " + good + "\nfc891918 9 " + missing + "\n");
    const std::string hint = "duv: " + two + ": every untagged line failed; try -a bzip2\n";
    r = Run({"crc", "-c", two, two});
    EXPECT_EQ(r.status, 1);
    const std::string noFile = "duv: " + missing + ": cannot open: No such file or directory\n";
    const std::string once = noFile + "duv: " + two + ": 2 of 2 lines failed\n" + hint;
    EXPECT_EQ(r.err, once + once) << "once for each list";
    EXPECT_EQ(Run({"crc", "-c", "--status", two}).err, noFile);
    // Not when a line passes, nor when the other algorithm passes none.
    for (const std::string& list : {io_.write("some", "fc891918 9 " + good + "\n0376e6e7 9 " + good + "\n"),
                                    io_.write("none", "00000000 9 " + good + "\n")}) {
        r = Run({"crc", "-c", list});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err.find("untagged line failed"), std::string::npos) << r.err;
    }
}

// -z ends every line with a NUL and writes names as they are, for lists,
// tagged lines and verdicts; a check with -z reads NUL-ended lines, in
// which a carriage return is part of the name.
TEST_F(DuvTest, CrcZeroEndsLinesWithNulAndWritesNamesAsTheyAre) {
    const std::string dir = work_.path() + "/";
    const std::string names[] = {"plain", "nl\nname", "back\\slash", "cr\r"};
    std::vector<std::string> args = {"crc", "-z"};
    std::string list, tagged, verdicts;
    for (const std::string& name : names) {
        std::ofstream file(dir + name, std::ios::binary);
        if (!(file << "123456789")) {
            GTEST_SKIP() << "this system's file names cannot hold a line feed, a carriage return "
                            "and a backslash";
        }
        args.push_back(dir + name);
        list += "0376e6e7 9 " + dir + name + '\0';
        tagged += "CRC32-MPEG2 (" + dir + name + ") = 0376e6e7 9" + '\0';
        verdicts += dir + name + ": OK" + '\0';
    }
    Result r = Run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, list);
    args.insert(args.begin() + 1, "--tag");
    EXPECT_EQ(Run(args).out, tagged);
    EXPECT_EQ(Run({"crc", "-z"}, Stdin::kPipe, "123456789").out, std::string("0376e6e7 9") + '\0');
    for (const std::string& from : {list, tagged}) {
        r = Run({"crc", "-c", "-z", io_.write("sums", from)});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, verdicts);
    }
    // A NUL-ended line has no escape mark: the escaped line a list without
    // -z would hold for an existing file is malformed here.
    r = Run({"crc", "-c", "-z", io_.write("sums", "\\0376e6e7 9 " + dir + "back\\\\slash" + '\0')});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    // Read as lines that end in a line feed, the NUL-ended list is one
    // malformed line after another.
    r = Run({"crc", "-c", io_.write("sums", list)});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
}

// Lines around the sizes at which the line buffer grows, names padded with
// "./" to reach them: a byte written past the buffer shows in the
// sanitizer build, a byte lost or added in the verdict's name everywhere.
// The names lead nowhere, since Windows opens no path of more than 260
// characters; each verdict is then "FAILED open or read".
TEST_F(DuvTest, CrcCheckReadsLinesOfEveryLengthAroundTheBufferSize) {
    const std::string prefix = "0376e6e7 9 ";
    const size_t base = work_.path().size() + 1;
    std::string list, verdicts;
    for (size_t length : {255, 256, 257, 511, 512, 513, 1023, 1024, 1025}) {
        const size_t pathLength = length - prefix.size();
        const size_t pads = (pathLength - base - 1) / 2;
        const std::string name = pathLength - base - 2 * pads == 1 ? "m" : "mm";
        std::string path = work_.path() + "/";
        for (size_t i = 0; i < pads; ++i) path += "./";
        path += name;
        ASSERT_EQ(prefix.size() + path.size(), length);
        list += prefix + path + "\n";
        verdicts += path + ": FAILED open or read\n";
    }
    const Result r = Run({"crc", "-c", Write("sums", list)});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, verdicts);
}

// A name that would break its line, or read back as another, is written
// escaped: the line starts with a backslash and the name holds "\\",
// "\n" and "\r". The file "nl" and the file "nl<LF>name" have the same
// contents at first, so only a list read back exactly tells them apart.
TEST_F(DuvTest, CrcListEscapesNamesThatALineCannotHoldAsTheyAre) {
    const std::string dir = work_.path() + "/";
    const std::vector<std::pair<std::string, std::string>> names = {
        {"nl", "nl"},
        {"nl\nname", "nl\\nname"},
        {"back\\slash", "back\\\\slash"},
        {"cr\r", "cr\\r"},
        {"cr\rin", "cr\rin"},  // read back as it is
        {"\n", "\\n"},
    };
    std::vector<std::string> args = {"crc"};
    std::string expected, verdicts;
    for (const auto& [name, escaped] : names) {
        const std::string path = dir + name;
        std::ofstream file(path, std::ios::binary);
        if (!(file << "123456789")) {
            GTEST_SKIP() << "this system's file names cannot hold a line feed, a carriage return "
                            "and a backslash";
        }
        args.push_back(path);
        const std::string mark = name == escaped ? "" : "\\";
        expected += mark + "0376e6e7 9 " + dir + escaped + "\n";
        verdicts += mark + dir + escaped + ": OK\n";
    }
    const Result made = Run(args);
    EXPECT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(made.out, expected);
    const std::string list = io_.write("sums", made.out);
    Result r = Run({"crc", "-c", list});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, verdicts);

    std::ofstream(dir + "nl\nname", std::ios::binary) << "123456780";
    r = Run({"crc", "-c", list});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out.substr(0, r.out.find('\n', r.out.find('\n') + 1) + 1),
              dir + "nl: OK\n\\" + dir + "nl\\nname: FAILED\n");

    // Only \\, \n and \r are escapes, and an escaped line needs its mark.
    const std::string bad = io_.write("bad",
                                      "\\0376e6e7 9 " + dir +
                                          "nl\\t\n"
                                          "\\0376e6e7 9 " +
                                          dir +
                                          "nl\\\n"
                                          "\\\\0376e6e7 9 " +
                                          dir + "nl\n");
    r = Run({"crc", "-c", bad});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    std::string err;
    for (int line = 1; line <= 3; ++line) {
        err += "duv: " + bad + ": line " + std::to_string(line) + ": not \"CRC SIZE NAME\"\n";
    }
    EXPECT_EQ(r.err, err + "duv: " + bad + ": 3 of 3 lines failed\n");
}

// A name as a message on standard error writes it, worked out apart from
// the tool: "\\", "\n", "\r", and "\xHH" for every other control byte.
std::string MessageName(const std::string& name) {
    std::string out;
    for (const char ch : name) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c < 0x20 || c == 0x7f) {
            char hex[8];
            snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out += ch;
        }
    }
    return out;
}

// Names that hold each control byte, DEL and a backslash.
std::vector<std::string> ControlNames(const std::string& dir) {
    std::vector<std::string> names;
    for (int c = 1; c < 0x20; ++c) names.push_back(dir + "a" + static_cast<char>(c) + "b");
    names.push_back(dir + "del\x7f");
    names.push_back(dir + "back\\slash");
    names.push_back(dir + "\033[2K\rduv: fake: OK");
    return names;
}

// Each message that names a file is one line, whatever the name holds, so
// no name can end a message early, forge another or move the terminal's
// cursor: an open that fails, a usage error, and a check's verdicts,
// messages and count for a list whose name and lines hold such bytes.
TEST_F(DuvTest, MessagesKeepEveryNameOnItsLine) {
    const std::vector<std::string> names = ControlNames(work_.path() + "/");
    std::vector<std::string> args = {"crc"};
    args.insert(args.end(), names.begin(), names.end());
    Result r = Run(args);
    EXPECT_EQ(r.status, 1);
    std::vector<std::string> lines;
    for (size_t at = 0, end; (end = r.err.find('\n', at)) != std::string::npos; at = end + 1) {
        lines.push_back(r.err.substr(at, end - at));
    }
    ASSERT_EQ(lines.size(), names.size()) << r.err;
    for (size_t i = 0; i < names.size(); ++i) {
        // The system's reason may differ by system for such a name.
        EXPECT_EQ(lines[i].rfind("duv: " + MessageName(names[i]) + ": cannot open: ", 0), 0u) << lines[i];
    }

    r = Run({"crc", "-a", "x\ny\033"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "duv: crc: unknown algorithm 'x\\ny\\x1b': use mpeg2 or bzip2\nTry 'duv crc --help'.\n");

    // The verdicts on standard output follow the list's own rule.
    const std::string listName = "sums\x1b[1m\n";
    std::ofstream probe(io_.file(listName), std::ios::binary);
    if (!(probe << "x")) GTEST_SKIP() << "this system's file names cannot hold control bytes";
    std::string list, verdicts, err;
    for (const std::string& name : names) {
        const bool escaped = name.find_first_of("\n\\") != std::string::npos || name.back() == '\r';
        const std::string mark = escaped ? "\\" : "";
        std::string written = mark;
        for (const char c : name) {
            written += !escaped    ? std::string(1, c)
                       : c == '\n' ? "\\n"
                       : c == '\r' ? "\\r"
                       : c == '\\' ? "\\\\"
                                   : std::string(1, c);
        }
        list += mark + "0376e6e7 9 " + written.substr(mark.size()) + "\n";
        verdicts += written + ": FAILED open or read\n";
        err += "duv: " + MessageName(name) + ": cannot open: No such file or directory\n";
    }
    list += "bad\n";
    const std::string path = io_.write(listName, list);
    r = Run({"crc", "-c", path});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, verdicts);
    const std::string shown = "duv: " + MessageName(path);
    EXPECT_EQ(r.err,
              err + shown + ": line " + std::to_string(names.size() + 1) + ": not \"CRC SIZE NAME\"\n" + shown + ": " +
                  std::to_string(names.size() + 1) + " of " + std::to_string(names.size() + 1) + " lines failed\n");
}

// A read that fails after the open, by a name that holds control bytes:
// the process's own memory, whose first page is never mapped, read through
// a link with such a name, by itself and from a list.
TEST_F(DuvTest, AReadFailureKeepsItsNameOnItsLine) {
    if (!fs::exists("/proc/self/mem")) GTEST_SKIP() << "this system has no /proc/self/mem, a file whose read fails";
    const std::string link = work_.file("mem\x01\n\x1b");
    std::error_code ec;
    fs::create_symlink("/proc/self/mem", link, ec);
    if (ec) GTEST_SKIP() << "this system's file names cannot hold control bytes";
    const std::string message = "duv: " + MessageName(link) + ": cannot read: Input/output error\n";
    Result r = Run({"crc", link});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, message);
    const std::string list = io_.write("sums", "\\0376e6e7 9 " + work_.path() + "/mem\x01\\n\x1b\n");
    r = Run({"crc", "-c", list});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "\\" + work_.path() + "/mem\x01\\n\x1b: FAILED open or read\n");
    EXPECT_EQ(r.err, message + "duv: " + list + ": 1 of 1 lines failed\n");
}

// ---- swap ---------------------------------------------------------------

std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(static_cast<char>(v));
    return s;
}

TEST_F(DuvTest, SwapOfKnownFilesInPlaceAndIntoAnOutput) {
    const struct {
        std::string before;
        const char* size;
        std::string after;
    } cases[] = {
        {Bytes({1, 2, 3, 4, 5, 6}), "2", Bytes({2, 1, 4, 3, 6, 5})},
        {Bytes({1, 2, 3, 4, 5, 6, 7, 8}), "4", Bytes({4, 3, 2, 1, 8, 7, 6, 5})},
        {Bytes({1, 2, 3}), "3", Bytes({3, 2, 1})},
        {Bytes({1, 2, 3, 4, 5, 6, 7, 8}), "8", Bytes({8, 7, 6, 5, 4, 3, 2, 1})},
        {"", "4", ""},
    };
    for (const auto& c : cases) {
        const std::string file = Write("data", c.before);
        Result r = Run({"swap", "-s", c.size, file});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out + r.err, "");
        EXPECT_EQ(ReadFile(file), c.after) << "in place, size " << c.size;

        const std::string out = work_.file("out");
        r = Run({"swap", "--size", c.size, "-o", out, file});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(ReadFile(out), c.before) << "swapped back into OUT, size " << c.size;
        EXPECT_EQ(ReadFile(file), c.after) << "the input of -o is not changed";
        EXPECT_EQ(Names(), (std::set<std::string>{"data", "out"}));
        fs::remove(out);
    }
}

// Blocks hold whole items: with 3-byte items a block is not a power of two,
// and every item must still be reversed where it lies.
TEST_F(DuvTest, SwapAcrossBlocksEqualsOneSwapOfTheWhole) {
    std::string data(3 * ((1u << 20) + 4321), '\0');
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7 + (i >> 11));
    std::string expected = data;
    swap_byte_order(expected.data(), static_cast<uint32_t>(expected.size() / 3), 3);
    const std::string file = Write("big", data);
    ASSERT_EQ(Run({"swap", "-s", "3", file}).status, 0);
    EXPECT_TRUE(ReadFile(file) == expected);

    const std::string out = work_.file("from-pipe");
    ASSERT_EQ(Run({"swap", "-s", "3", "-o", out, "-"}, Stdin::kPipe, data).status, 0);
    EXPECT_TRUE(ReadFile(out) == expected);
}

TEST_F(DuvTest, SwapInPlaceKeepsTheModeAndFollowsALink) {
    if (const char* why = duv_run::WhyNoPermissionBits()) GTEST_SKIP() << why;
    const std::string file = Write("data", Bytes({1, 2, 3, 4}));
    fs::permissions(file, fs::perms(0640));
    const std::string link = work_.file("link");
    fs::create_symlink("data", link);

    const Result r = Run({"swap", "-s", "2", link});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadFile(file), Bytes({2, 1, 4, 3}));
    EXPECT_TRUE(fs::is_symlink(link)) << "the link was replaced by a file";
    EXPECT_EQ(fs::status(file).permissions(), fs::perms(0640));
    EXPECT_EQ(Names(), (std::set<std::string>{"data", "link"}));
}

// A read-only file is replaced as any other (a rename needs only the
// directory's permission), and the result is read-only again.
TEST_F(DuvTest, SwapInPlaceOfAReadOnlyFileKeepsItReadOnly) {
    const std::string file = Write("data", Bytes({1, 2, 3, 4}));
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    fs::permissions(file, readOnly);

    const Result r = Run({"swap", "-s", "2", file});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadFile(file), Bytes({2, 1, 4, 3}));
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, readOnly);
    EXPECT_EQ(Names(), std::set<std::string>{"data"});
}

TEST_F(DuvTest, SwapRefusesALengthThatIsNoMultipleAndWritesNothing) {
    const std::string seven = Bytes({1, 2, 3, 4, 5, 6, 7});
    const std::string file = Write("odd", seven);
    const std::string out = work_.file("out");
    const std::string message = "duv: " + file + ": length 7 is not a multiple of 2\n";

    Result r = Run({"swap", "-s", "2", file});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, message);
    r = Run({"swap", "-s", "2", "-o", out, file});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, message);
    EXPECT_EQ(ReadFile(file), seven);
    EXPECT_EQ(Names(), std::set<std::string>{"odd"});

    // From a pipe the length shows only at the end, after blocks were
    // written to the temporary file: that file must go.
    std::string long_odd(3 * (1u << 20) + 1, 'x');
    r = Run({"swap", "-s", "2", "-o", out, "-"}, Stdin::kPipe, long_odd);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "duv: standard input: length 3145729 is not a multiple of 2\n");
    EXPECT_EQ(Names(), std::set<std::string>{"odd"});
}

TEST_F(DuvTest, SwapReportsEveryBadFileAndLeavesTargetsAlone) {
    const std::string file = Write("data", Bytes({1, 2, 3, 4}));
    const std::string missing = work_.file("missing");
    const std::string nodir = work_.file("nodir/out");
    const std::string sub = work_.file("sub");
    ASSERT_TRUE(fs::create_directory(sub));
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"swap", "-s", "2", missing}, "duv: " + missing + ": cannot open: No such file or directory\n"},
        {{"swap", "-s", "2", "-o", nodir, file},
         "duv: " + nodir + ": cannot create a temporary file beside it: No such file or directory\n"},
        {{"swap", "-s", "2", "-o", sub, file}, "duv: " + sub + ": not a regular file\n"},
        {{"swap", "-s", "2", "-o", duv_run::kNullDevice, file},
         "duv: " + std::string(duv_run::kNullDevice) + ": not a regular file\n"},
        {{"swap", "-s", "2", sub}, "duv: " + sub + ": a directory cannot be swapped\n"},
        {{"swap", "-s", "2", "-o", work_.file("out"), sub}, "duv: " + sub + ": a directory cannot be swapped\n"},
    };
    for (const auto& c : cases) {
        const Result r = Run(c.args);
        EXPECT_EQ(r.status, 1) << c.err;
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(ReadFile(file), Bytes({1, 2, 3, 4}));
    EXPECT_EQ(Names(), (std::set<std::string>{"data", "sub"}));
    EXPECT_TRUE(fs::is_empty(sub));
    EXPECT_FALSE(fs::is_regular_file(duv_run::kNullDevice)) << "the device was replaced by a file";
}

// A write that fails past the file-size limit, which duv inherits with the
// signal's default disposition, is reported and leaves the target whole:
// half-way through a large file, or only in the final flush of a file
// smaller than the stream's buffer.
TEST_F(DuvTest, SwapWriteFailureLeavesTheTargetWhole) {
    if (const char* why = duv_run::WhyNoFileSizeLimit()) GTEST_SKIP() << why;
    const struct {
        size_t size;
        unsigned long long limit;
    } cases[] = {
        {3 * (1u << 20), (1u << 20) + 100},
        {2000, 1024},
    };
    for (const auto& c : cases) {
        const std::string data(c.size, 'z');
        const std::string file = Write("data", data);
        const std::string out = work_.file("out");
        Result inPlace, toOut;
        {
            const duv_run::FileSizeLimit limit(c.limit);
            ASSERT_TRUE(limit.active());
            inPlace = Run({"swap", "-s", "2", file});
            toOut = Run({"swap", "-s", "2", "-o", out, file});
        }

        const std::string why = ": cannot write: File too large\n";
        EXPECT_EQ(inPlace.status, 1) << c.size;
        EXPECT_EQ(inPlace.err, "duv: " + file + why);
        EXPECT_EQ(toOut.status, 1) << c.size;
        EXPECT_EQ(toOut.err, "duv: " + out + why);
        EXPECT_TRUE(ReadFile(file) == data) << c.size;
        EXPECT_EQ(Names(), std::set<std::string>{"data"});
    }
}

// "-o -" is standard output, as "-" for FILE is standard input; no file
// named "-" appears.
TEST_F(DuvTest, SwapIntoStandardOutput) {
    const std::string file = Write("data", Bytes({1, 2, 3, 4, 5, 6}));
    Result r = Run({"swap", "-s", "3", "-o", "-", file});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, Bytes({3, 2, 1, 6, 5, 4}));
    r = Run({"swap", "-s", "2", "-o", "-", "-"}, Stdin::kPipe, Bytes({1, 2, 3, 4}));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, Bytes({2, 1, 4, 3}));
    r = Run({"swap", "-s", "4", "-o", "-", file});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "") << "a length known to be wrong writes nothing";
    EXPECT_EQ(ReadFile(file), Bytes({1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(Names(), std::set<std::string>{"data"});
}

// A link named as OUT is followed to a regular file, which takes the
// result; a link that leads to anything else, or cannot be followed, is
// refused and stays; only a link whose end is missing is replaced.
TEST_F(DuvTest, SwapIntoALinkFollowsItOrRefuses) {
    if (const char* why = duv_run::WhyNoPermissionBits()) GTEST_SKIP() << why;
    const std::string file = Write("data", Bytes({1, 2, 3, 4}));
    Write("target", "xy");
    const std::string sub = work_.file("sub");
    ASSERT_TRUE(fs::create_directory(sub));
    const struct {
        const char* link;
        const char* to;
        std::string err;
    } cases[] = {
        {"to-file", "target", ""},
        {"to-dir", "sub", "duv: LINK: not a regular file\n"},
        {"loop", "loop", "duv: LINK: cannot follow the link: Too many levels of symbolic links\n"},
        {"dangling", "nowhere", ""},
    };
    for (const auto& c : cases) {
        const std::string link = work_.file(c.link);
        fs::create_symlink(c.to, link);
        const Result r = Run({"swap", "-s", "2", "-o", link, file});
        std::string err = c.err;
        if (!err.empty()) err.replace(err.find("LINK"), 4, link);
        EXPECT_EQ(r.err, err);
        EXPECT_EQ(r.status, err.empty() ? 0 : 1) << c.link;
        const bool replaced = std::string(c.link) == "dangling";
        EXPECT_EQ(fs::is_symlink(link), !replaced) << c.link;
    }
    EXPECT_EQ(ReadFile(work_.file("target")), Bytes({2, 1, 4, 3}));
    EXPECT_EQ(ReadFile(work_.file("dangling")), Bytes({2, 1, 4, 3}));
    EXPECT_EQ(Names(), (std::set<std::string>{"data", "target", "sub", "to-file", "to-dir", "loop", "dangling"}));
}

// A link to one of the process's own descriptors leads to a pipe, though
// its name cannot be resolved to a path: it is refused and stays a link.
TEST_F(DuvTest, SwapIntoADescriptorLinkOfAPipeRefuses) {
    if (const char* why = duv_run::WhyNoDescriptorLinks()) GTEST_SKIP() << why;
    const std::string file = Write("in", std::string(16, 'q'));
    const std::string link = work_.file("out");
    fs::create_symlink("/proc/self/fd/0", link);
    const Result r = Run({"swap", "-s", "2", "-o", link, file}, Stdin::kPipe, "");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "duv: " + link + ": not a regular file\n");
    EXPECT_TRUE(fs::is_symlink(link)) << "the link was replaced by a file";
    EXPECT_EQ(Names(), (std::set<std::string>{"in", "out"}));
}

// In place, a FIFO is refused at once: its open must not wait for a
// writer. Should duv wait all the same, the test releases it after a while
// rather than hang, and fails.
TEST_F(DuvTest, SwapInPlaceOfAFifoRefusesWithoutWaiting) {
    if (const char* why = duv_run::WhyNoFifos()) GTEST_SKIP() << why;
    const std::string fifo = work_.file("fifo");
    ASSERT_TRUE(duv_run::MakeFifo(fifo));
    std::atomic<bool> finished{false}, released{false};
    std::thread guard([&] {
        for (int i = 0; i < 1000 && !finished; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!finished) released = duv_run::ReleaseFifoReader(fifo);
    });
    const Result r = Run({"swap", "-s", "2", fifo});
    finished = true;
    guard.join();
    EXPECT_FALSE(released) << "duv waited in the open of the FIFO";
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "duv: " + fifo + ": not a regular file: give -o OUT\n");
}

// An interrupt while the result is being written removes the temporary
// file; the target never appears.
TEST_F(DuvTest, SwapInterruptedLeavesNoTemporaryFile) {
    duv_run::Process duv({"swap", "-s", "2", "-o", work_.file("result"), "-"},
                         {Stdin::kPipe, io_.file("out"), io_.file("err"), false, "", 0});
    ASSERT_TRUE(duv.started());
    // A whole block, which duv swaps into the temporary file before it waits
    // for more input. Data in the file shows that duv is past making it,
    // which an interrupt must not meet half done.
    duv.Write(std::string(1u << 20, 'x'));
    auto written = [&] {
        for (const auto& e : fs::directory_iterator(work_.path())) {
            std::error_code ec;
            if (e.path().filename().string().rfind(".result.duv-", 0) == 0 && e.file_size(ec) > 0 && !ec) {
                return true;
            }
        }
        return false;
    };
    bool seen = false;
    for (int i = 0; i < 500 && !(seen = written()); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(seen) << "nothing was written to a temporary file";
    duv.Interrupt();
    EXPECT_EQ(duv.Wait(), duv_run::kInterruptedStatus);
    duv.CloseInput();
    EXPECT_TRUE(Names().empty());
}

// ---- usage --------------------------------------------------------------

TEST_F(DuvTest, BadUsageExitsWithTwoAndAHint) {
    const std::string file = Write("data", Bytes({1, 2, 3, 4}));
    const std::string swapHint = "\nTry 'duv swap --help'.\n";
    const std::string hint = "\nTry 'duv --help'.\n";
    const std::string commands = ": use crc, swap or help" + hint;
    const std::string sizeRule = "': give a whole number from 2 to 1048576";
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{}, "duv: missing COMMAND" + commands},
        {{"frobnicate"}, "duv: unknown command 'frobnicate'" + commands},
        {{"--frobnicate"}, "duv: unknown option '--frobnicate'" + hint},
        {{"help", "frobnicate"}, "duv: unknown command 'frobnicate'" + commands},
        {{"help", "crc", "swap"}, "duv: help takes one COMMAND, not also 'swap'" + hint},
        {{"crc", "-a", "crc16", file},
         "duv: crc: unknown algorithm 'crc16': use mpeg2 or bzip2\nTry 'duv crc --help'.\n"},
        {{"crc", file, "-a"}, "duv: crc: option '-a' needs a value\nTry 'duv crc --help'.\n"},
        {{"crc", file, "-ca"}, "duv: crc: option '-a' needs a value\nTry 'duv crc --help'.\n"},
        {{"crc", "-x", file}, "duv: crc: unknown option '-x'\nTry 'duv crc --help'.\n"},
        {{"crc", "--check=" + file}, "duv: crc: option '--check' takes no value\nTry 'duv crc --help'.\n"},
        {{"crc", "--quiet", file}, "duv: crc: option '--quiet' needs -c\nTry 'duv crc --help'.\n"},
        {{"crc", "-w", file}, "duv: crc: option '--warn' needs -c\nTry 'duv crc --help'.\n"},
        {{"crc", "--ignore-missing", file}, "duv: crc: option '--ignore-missing' needs -c\nTry 'duv crc --help'.\n"},
        {{"crc", "-c", "--tag", file},
         "duv: crc: option '--tag' writes a list: -c reads tagged lines as they are\nTry 'duv crc --help'.\n"},
        {{"swap", "--bogus", file}, "duv: swap: unknown option '--bogus'" + swapHint},
        {{"swap", file}, "duv: swap: missing -s SIZE" + swapHint},
        {{"swap", "-s", "2"}, "duv: swap: missing FILE" + swapHint},
        {{"swap", "-s", "2", file, file}, "duv: swap: one FILE at a time, not also '" + file + "'" + swapHint},
        {{"swap", "-s", "2", "-"}, "duv: swap: standard input cannot be swapped in place: give -o OUT" + swapHint},
    };
    for (const auto& c : cases) {
        const Result r = Run(c.args);
        EXPECT_EQ(r.status, 2) << c.err;
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
    }
    for (const char* size : {"0", "1", "-2", "+2", " 2", "2x", "", "abc", "1048577", "99999999999"}) {
        const Result r = Run({"swap", "-s", size, file});
        EXPECT_EQ(r.status, 2) << size;
        EXPECT_EQ(r.err, "duv: swap: bad size '" + std::string(size) + sizeRule + swapHint);
    }
    EXPECT_EQ(ReadFile(file), Bytes({1, 2, 3, 4}));
}

TEST_F(DuvTest, HelpAndVersion) {
    const struct {
        std::vector<std::string> args;
        const char* start;
    } cases[] = {
        {{"--help"}, "Usage: duv COMMAND"},
        {{"-h"}, "Usage: duv COMMAND"},
        {{"help"}, "Usage: duv COMMAND"},
        {{"help", "help"}, "Usage: duv COMMAND"},
        {{"crc", "--help"}, "Usage: duv crc "},
        {{"help", "crc"}, "Usage: duv crc "},
        {{"swap", "-h"}, "Usage: duv swap "},
        {{"help", "swap"}, "Usage: duv swap "},
    };
    for (const auto& c : cases) {
        const Result r = Run(c.args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out.rfind(c.start, 0), 0u) << r.out;
        EXPECT_NE(r.out.find("Exit status"), std::string::npos);
        EXPECT_EQ(r.err, "");
    }
    const std::string crcHelp = Run({"help", "crc"}).out;
    for (const char* option : {"-a, --algorithm",
                               "-c, --check",
                               "--tag",
                               "-z, --zero",
                               "--quiet",
                               "--status",
                               "--strict",
                               "-w, --warn",
                               "--ignore-missing",
                               "-h, --help"}) {
        EXPECT_NE(crcHelp.find(option), std::string::npos) << option;
    }
    for (const char* flag : {"--version", "-V"}) {
        const Result r = Run({flag});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out,
                  "duv (libDUV_Portable) " DUV_VERSION
                  "\n"
                  "loaded library: libDUV_Portable " +
                      std::string(DUV_PortableVersionString()) + "\n");
    }
}

// An option as a help text lists it: "  -L, --NAME=VALUE  what it does",
// or "      --NAME" for one with no letter.
struct HelpOption {
    std::string letter;  // "-L", or empty
    std::string name;    // "--NAME"
    std::string value;   // "VALUE", or empty
};

std::vector<HelpOption> OptionsOfHelp(const std::string& help) {
    static const std::regex kLine("^(?:  (-[A-Za-z]), |      )(--[a-z][a-z-]*)(?:=([A-Z]+))?(?: |$)");
    std::vector<HelpOption> options;
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_search(line, m, kLine)) options.push_back({m[1], m[2], m[3]});
    }
    return options;
}

// The first cells of the reference page's table of options.
std::vector<std::string> OptionRowsOfPage() {
    std::ifstream page(DUV_SOURCE_DIR "/docs/reference/duv.md");
    std::vector<std::string> rows;
    bool inTable = false;
    for (std::string line; std::getline(page, line);) {
        if (line.rfind("## ", 0) == 0) inTable = line == "## Options";
        if (inTable && line.rfind("| `-", 0) == 0) rows.push_back(line);
    }
    return rows;
}

// Every option that a command's help lists is one that the command takes,
// with a value exactly when the help gives it one, and duv(1) and the short
// help list it too; duv(1) lists no option that no help does. A bad letter
// is named as given wherever it stands.
TEST_F(DuvTest, EveryOptionIsTakenAsItsHelpAndThePageSayIt) {
    const std::vector<std::string> rows = OptionRowsOfPage();
    ASSERT_FALSE(rows.empty()) << "no table of options in duv.md";
    const auto rowOf = [&](const HelpOption& o) -> std::string {
        const std::string name = "`" + o.name + (o.value.empty() ? "" : "=" + o.value) + "`";
        const std::string withValue = o.value.empty() ? "" : " " + o.value;
        const std::string letter = o.letter.empty() ? "" : "`" + o.letter + withValue + "`";
        for (const std::string& row : rows) {
            const std::string first = row.substr(0, row.find(" | "));
            if (first.find(name) != std::string::npos && first.find(letter) != std::string::npos) return row;
        }
        return "";
    };
    const std::string shortHelp = Run({"--help"}).out;
    const size_t commands = shortHelp.find("Commands:");
    ASSERT_NE(commands, std::string::npos) << shortHelp;
    const std::string synopsis = shortHelp.substr(commands, shortHelp.find("Options:") - commands);
    std::set<std::string> listed;
    for (const HelpOption& o : OptionsOfHelp(shortHelp)) {
        EXPECT_NE(rowOf(o), "") << o.name << " of duv --help is not in duv(1)";
        listed.insert(o.name);
    }
    for (const std::string command : {"crc", "swap"}) {
        const std::string hint = "\nTry 'duv " + command + " --help'.\n";
        const std::vector<HelpOption> options = OptionsOfHelp(Run({"help", command}).out);
        ASSERT_GT(options.size(), 1u) << command;
        for (const HelpOption& o : options) {
            listed.insert(o.name);
            const std::string row = rowOf(o);
            EXPECT_NE(row, "") << command << " " << o.name << " is not in duv(1) as its help gives it";
            if (o.name == "--help") continue;
            EXPECT_NE(row.find("`duv " + command), std::string::npos) << row;
            const std::string form = o.letter.empty() ? o.name : o.letter;
            EXPECT_TRUE(synopsis.find("[" + form) != std::string::npos ||
                        synopsis.find(" " + form + " ") != std::string::npos)
                << command << " " << form << " is not in duv --help";

            // Given last, a value is missing; given with "=", one is
            // refused exactly when the option takes none.
            for (const std::string& given : {o.name, o.letter}) {
                if (given.empty()) continue;
                const std::string err = Run({command, given}).err;
                EXPECT_EQ(err.find("unknown option"), std::string::npos) << given << ": " << err;
                if (!o.value.empty()) {
                    EXPECT_EQ(err, "duv: " + command + ": option '" + given + "' needs a value" + hint);
                }
            }
            const std::string refused = "duv: " + command + ": option '" + o.name + "' takes no value" + hint;
            const std::string err = Run({command, o.name + "=x"}).err;
            EXPECT_EQ(err.find("unknown option"), std::string::npos) << o.name << ": " << err;
            EXPECT_EQ(err == refused, o.value.empty()) << o.name << ": " << err;
            // A bad letter that begins the next argument is named as given,
            // not as the option before it.
            const Result bad = Run({command, o.value.empty() ? o.name : o.name + "=x", "-xq"});
            EXPECT_NE(bad.err, refused);
            if (o.value.empty()) {
                EXPECT_EQ(bad.err, "duv: " + command + ": unknown option '-x'" + hint);
            }
        }
    }
    for (const std::string& row : rows) {
        std::smatch m;
        const std::string first = row.substr(0, row.find(" | "));
        ASSERT_TRUE(std::regex_search(first, m, std::regex("`(--[a-z-]+)"))) << row;
        EXPECT_EQ(listed.count(m[1]), 1u) << m[1] << " of duv(1) is in no help";
    }
}

// The sizes that swap's help gives are the ones it takes, its error says
// the same, and duv(1) agrees.
TEST_F(DuvTest, SwapHelpGivesTheSizesItTakes) {
    std::smatch m;
    const std::string help = Run({"help", "swap"}).out;
    ASSERT_TRUE(std::regex_search(help, m, std::regex("bytes per item, ([0-9]+) to ([0-9]+)\n"))) << help;
    const unsigned long least = std::stoul(m[1]);
    const unsigned long most = std::stoul(m[2]);
    const std::string range = std::to_string(least) + " to " + std::to_string(most);
    const std::string page = ReadFile(DUV_SOURCE_DIR "/docs/reference/duv.md");
    EXPECT_NE(page.find("SIZE is a whole number from " + range + "."), std::string::npos);
    EXPECT_NE(page.find("`duv swap`: bytes per item, " + range + " |"), std::string::npos);
    const std::string file = Write("data", std::string(most, 'x'));
    for (const unsigned long size : {least, most}) {
        const Result r = Run({"swap", "-s", std::to_string(size), file});
        EXPECT_EQ(r.status, 0) << size << ": " << r.err;
    }
    for (const unsigned long size : {least - 1, most + 1}) {
        const Result r = Run({"swap", "-s", std::to_string(size), file});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err,
                  "duv: swap: bad size '" + std::to_string(size) + "': give a whole number from " + range +
                      "\nTry 'duv swap --help'.\n");
    }
}

// ---- progress -----------------------------------------------------------

// On a terminal, an input that takes more than a second shows its progress
// on standard error, and the line is cleared at the end. The second block
// arrives after a pause; the output is what counts, not the time.
TEST_F(DuvTest, ProgressOnATerminalForASlowInput) {
    if (const char* why = duv_run::WhyNoTerminal()) GTEST_SKIP() << why;
    const std::string outPath = io_.file("out");
    duv_run::Streams streams;
    streams.in = Stdin::kPipe;
    streams.outPath = outPath;
    streams.errOnTerminal = true;
    duv_run::Process duv({"crc"}, streams);
    ASSERT_TRUE(duv.started());

    const std::string block(1u << 20, 'a');
    std::thread writer([&] {
        duv.Write(block);
        std::this_thread::sleep_for(std::chrono::milliseconds(1300));
        duv.Write(block);
        duv.CloseInput();
    });
    const std::string screen = duv.ReadTerminal();
    writer.join();
    EXPECT_EQ(duv.Wait(), 0);

    const std::string data = block + block;
    char expected[32];
    snprintf(expected,
             sizeof expected,
             "%08x 2097152\n",
             pcrcComputeData(data.data(), static_cast<uint32_t>(data.size())));
    EXPECT_EQ(ReadFile(outPath), expected);
    EXPECT_NE(screen.find("\rduv: standard input: 2.0 MiB\033[K"), std::string::npos) << screen;
    EXPECT_EQ(screen.substr(screen.size() - 4), "\r\033[K") << screen;
}

}  // namespace
