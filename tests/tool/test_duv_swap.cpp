// SPDX-License-Identifier: MIT
// duv swap at the edges of a replacement: the signals that may end it, the
// moment of the rename, what makes its result durable, and standard input
// that does not start at its beginning.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "run_duv.h"
#include "swap_probe.h"
#include "tempdir.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// text with the two bytes of every pair exchanged, as "swap -s 2" makes it.
std::string SwappedPairs(std::string text) {
    for (size_t i = 0; i + 1 < text.size(); i += 2) std::swap(text[i], text[i + 1]);
    return text;
}

class DuvSwapTest : public ::testing::Test {
protected:
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(work_.path())) names.insert(e.path().filename().string());
        return names;
    }

    // Waits until the temporary file of target holds data: duv is then
    // past its creation and busy with the input.
    bool WaitForTemporaryData(const std::string& target) const {
        const std::string prefix = "." + target + ".duv-";
        for (int i = 0; i < 500; ++i) {
            for (const auto& e : fs::directory_iterator(work_.path())) {
                std::error_code ec;
                if (e.path().filename().string().rfind(prefix, 0) == 0 && e.file_size(ec) > 0 && !ec) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // A swap of standard input into work_/result, stopped half-way: a block
    // is in the temporary file and duv waits for more input.
    void StartHalfWay(swap_probe::Duv& duv, const std::string& firstBlock) const {
        ASSERT_TRUE(duv.started());
        duv.Write(firstBlock);
        ASSERT_TRUE(WaitForTemporaryData("result")) << "nothing was written to a temporary file";
    }

    swap_probe::Launch SwapOfStandardInput() const {
        swap_probe::Launch launch;
        launch.args = {"swap", "-s", "2", "-o", work_.file("result"), "-"};
        launch.outPath = io_.file("out");
        launch.errPath = io_.file("err");
        return launch;
    }

    // Swaps work_/data in place with swap_probe_preload.c in duv, its calls
    // recorded in calls(), and returns the exit status.
    int SwapInPlaceRecorded(std::vector<std::string> settings) const {
        swap_probe::Launch launch;
        launch.args = {"swap", "-s", "2", work_.file("data")};
        launch.environment = std::move(settings);
        launch.environment.push_back("DUV_SWAP_PROBE_LOG=" + io_.file("calls"));
        launch.preload = true;
        launch.outPath = io_.file("out");
        launch.errPath = io_.file("err");
        swap_probe::Duv duv(launch);
        duv.CloseInput();
        return duv.Wait();
    }

    std::vector<std::string> calls() const { return Lines(ReadFile(io_.file("calls"))); }

    duv_test::TempDir work_;
    duv_test::TempDir io_;
};

// Standard input may be a file that the caller has read part-way: its
// length is what is left from there, which is what the swap reads.
TEST_F(DuvSwapTest, StandardInputIsMeasuredFromItsOffset) {
    const std::string file = work_.write("nine", "XABCDEFGH");
    const struct {
        long long offset;
        int status;
        std::string result;  // empty: no result file
        std::string err;
    } cases[] = {
        {1, 0, "BADCFEHG", ""},
        {0, 1, "", "duv: standard input: length 9 is not a multiple of 2\n"},
        {2, 1, "", "duv: standard input: length 7 is not a multiple of 2\n"},
        {9, 0, "", ""},
        {12, 0, "", ""},  // past the end: nothing is left
    };
    for (const auto& c : cases) {
        const std::string out = work_.file("out");
        fs::remove(out);
        duv_run::Streams streams;
        streams.in = duv_run::Stdin::kFile;
        streams.inPath = file;
        streams.inOffset = c.offset;
        streams.outPath = io_.file("stdout");
        streams.errPath = io_.file("err");
        int status;
        {
            duv_run::Process duv({"swap", "-s", "2", "-o", out, "-"}, streams);
            status = duv.Wait();
        }
        EXPECT_EQ(status, c.status) << "offset " << c.offset;
        EXPECT_EQ(ReadFile(io_.file("err")), c.err) << "offset " << c.offset;
        EXPECT_EQ(fs::exists(out), c.status == 0) << "offset " << c.offset;
        EXPECT_EQ(ReadFile(out), c.result) << "offset " << c.offset;
        EXPECT_EQ(Names().size(), c.status == 0 ? 2u : 1u) << "offset " << c.offset;
    }
}

// Each signal that would end duv half-way through a swap removes the
// temporary file first; duv then ends as the signal ends a process.
TEST_F(DuvSwapTest, SignalThatEndsASwapRemovesItsTemporaryFileFirst) {
    if (const char* why = swap_probe::WhyNoSignals()) GTEST_SKIP() << why;
    for (const swap_probe::Signal& s : swap_probe::EndingSignals()) {
        swap_probe::Duv duv(SwapOfStandardInput());
        StartHalfWay(duv, std::string(1u << 20, 'x'));
        duv.Send(s.number);
        // Should it go on, its input ends and the swap is made.
        if (!duv.EndsWithin(10000)) duv.CloseInput();
        EXPECT_EQ(duv.Wait(), 128 + s.number) << s.name;
        EXPECT_EQ(Names(), std::set<std::string>{}) << s.name;
        for (const std::string& name : Names()) fs::remove(work_.file(name));
    }
}

// Started with them ignored (nohup, a background job), duv keeps ignoring
// them, and the swap runs to its end.
TEST_F(DuvSwapTest, SignalsIgnoredFromTheStartStayIgnored) {
    if (const char* why = swap_probe::WhyNoSignals()) GTEST_SKIP() << why;
    if (const char* why = swap_probe::WhyNoIgnoredSignals()) GTEST_SKIP() << why;
    swap_probe::Launch launch = SwapOfStandardInput();
    for (const swap_probe::Signal& s : swap_probe::EndingSignals()) launch.ignored.push_back(s.number);
    swap_probe::Duv duv(launch);
    const std::string input = std::string(1u << 20, 'x') + "ab";
    StartHalfWay(duv, input.substr(0, 1u << 20));
    for (const swap_probe::Signal& s : swap_probe::EndingSignals()) duv.Send(s.number);
    duv.Write(input.substr(1u << 20));
    duv.CloseInput();
    EXPECT_EQ(duv.Wait(), 0);
    EXPECT_EQ(ReadFile(io_.file("err")), "");
    EXPECT_TRUE(ReadFile(work_.file("result")) == SwappedPairs(input));
    EXPECT_EQ(Names(), std::set<std::string>{"result"});
}

// With standard error a pipe that nobody reads, the report of a failed
// write raises SIGPIPE; that must not end duv before it removes the
// temporary file from a file system that may well be full.
TEST_F(DuvSwapTest, FailureReportedToAClosedPipeStillCleansUp) {
    if (const char* why = swap_probe::WhyNoSignals()) GTEST_SKIP() << why;
    if (const char* why = duv_run::WhyNoFileSizeLimit()) GTEST_SKIP() << why;
    const std::string data(3u << 20, 'z');
    const std::string file = work_.write("data", data);
    swap_probe::Launch launch;
    launch.args = {"swap", "-s", "2", file};
    launch.outPath = io_.file("out");
    int status;
    {
        const duv_run::FileSizeLimit limit((1u << 20) + 100);
        ASSERT_TRUE(limit.active());
        swap_probe::Duv duv(launch);
        duv.CloseInput();
        status = duv.Wait();
    }
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(ReadFile(file) == data);
    EXPECT_EQ(Names(), std::set<std::string>{"data"});
}

// Once the rename is done the swap has succeeded, and an interrupt that
// comes with it must not report otherwise: either it comes first and
// nothing is swapped, or the swap is done and duv exits with 0. A second
// run would undo a swap reported as interrupted.
TEST_F(DuvSwapTest, InterruptAtTheRenameAgreesWithTheOutcome) {
    if (const char* why = swap_probe::WhyNoPreload()) GTEST_SKIP() << why;
    for (const char* when : {"before", "after"}) {
        const std::string file = work_.write("data", "ABCDEFGH");
        fs::remove(io_.file("calls"));
        const int status = SwapInPlaceRecorded({std::string("DUV_SWAP_PROBE_INTERRUPT=") + when});
        ASSERT_FALSE(calls().empty()) << "the preloaded library saw no call";
        const std::string contents = ReadFile(file);
        if (status == 0) {
            EXPECT_EQ(contents, "BADCFEHG") << "interrupt " << when << " the rename";
        } else {
            EXPECT_EQ(status, 128 + 2) << "interrupt " << when << " the rename";
            EXPECT_EQ(contents, "ABCDEFGH") << "interrupt " << when << " the rename";
        }
        if (std::string(when) == "after") {
            EXPECT_EQ(status, 0) << "the file was renamed";
        }
        EXPECT_EQ(Names(), std::set<std::string>{"data"}) << "interrupt " << when << " the rename";
    }
}

// The result is on disk before its name is: its own sync, then its close,
// then the rename, then the sync of the directory that makes the rename
// durable. A runtime linked into duv that takes fclose itself (clang's
// AddressSanitizer) hides the close from the preloaded library.
TEST_F(DuvSwapTest, ResultIsSyncedBeforeItIsRenamed) {
    if (const char* why = swap_probe::WhyNoPreload()) GTEST_SKIP() << why;
    work_.write("data", "ABCDEFGH");
    ASSERT_EQ(SwapInPlaceRecorded({}), 0) << ReadFile(io_.file("err"));
    EXPECT_EQ(ReadFile(work_.file("data")), "BADCFEHG");
    const std::vector<std::string> seen = calls();
    std::string temp;
    for (const std::string& call : seen) {
        if (call.rfind("rename ", 0) == 0) temp = call.substr(7, call.find(' ', 7) - 7);
    }
    ASSERT_EQ(temp.rfind(".data.duv-", 0), 0u) << "no rename of a temporary file";
    std::vector<std::string> expected = {"fsync " + temp,
                                         "fclose " + temp,
                                         "rename " + temp + " data",
                                         "fsync " + fs::path(work_.path()).filename().string()};
    const bool closeSeen = std::find(seen.begin(), seen.end(), "fclose " + temp) != seen.end();
    if (!closeSeen) expected.erase(expected.begin() + 1);
    EXPECT_EQ(seen, expected);
}

// Some file systems report a write they could not make only at the close;
// the result is then not renamed, and the target stays as it was.
TEST_F(DuvSwapTest, FailedCloseOfTheResultKeepsTheTarget) {
    if (const char* why = swap_probe::WhyNoPreload()) GTEST_SKIP() << why;
    const std::string file = work_.write("data", "ABCDEFGH");
    const int status = SwapInPlaceRecorded({"DUV_SWAP_PROBE_FAIL_CLOSE=1"});
    const std::vector<std::string> seen = calls();
    if (std::none_of(seen.begin(), seen.end(), [](const std::string& c) { return c.rfind("fclose ", 0) == 0; })) {
        GTEST_SKIP() << "a runtime linked into duv takes fclose before the preloaded library";
    }
    EXPECT_EQ(status, 1);
    EXPECT_EQ(ReadFile(io_.file("err")), "duv: " + file + ": cannot write: Input/output error\n");
    EXPECT_EQ(ReadFile(file), "ABCDEFGH");
    EXPECT_EQ(Names(), std::set<std::string>{"data"});
}

}  // namespace
