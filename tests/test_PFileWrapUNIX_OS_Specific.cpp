// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "PFileWrapUNIX_OS_Specific.h"
#include "capture.h"
#include "system.h"
#include "tempdir.h"

namespace {

using duv_test::StderrCapture;
using Lines = std::vector<std::string>;

// Puts the working directory back however the test ends, so that one test's
// pf_change_dir cannot move the next one.
class CwdGuard {
public:
    CwdGuard() : saved_(duv_test::CurrentDir()) {}
    ~CwdGuard() { EXPECT_EQ(chdir(saved_.c_str()), 0); }
    CwdGuard(const CwdGuard&) = delete;
    CwdGuard& operator=(const CwdGuard&) = delete;

private:
    std::string saved_;
};

// A fresh directory under its resolved name: getcwd reports no symbolic links.
class Dirs : public ::testing::Test {
protected:
    Dirs() : root_(duv_test::ResolvedPath(tmp_.path())) {}
    std::string at(const std::string& name) const { return root_ + duv_test::PathSeparator() + name; }
    static bool isDir(const std::string& path) {
        struct stat st;
        return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }

    duv_test::TempDir tmp_;
    std::string root_;
    CwdGuard cwd_;  // last member: the directory is left before it is removed
};

TEST_F(Dirs, MakeDirCreatesOnlyTheLastComponentAndLogsNothingOnKnownFailures) {
    StderrCapture err;
    const std::string fresh = at("fresh");
    EXPECT_EQ(pf_make_dir(fresh.c_str()), DUV_SUCCESS);
    EXPECT_TRUE(isDir(fresh));
    EXPECT_EQ(pf_make_dir(fresh.c_str()), DUV_IDENTIFIER_COLLISION);
    EXPECT_EQ(pf_make_dir(tmp_.write("file", "x").c_str()), DUV_IDENTIFIER_COLLISION)
        << "any existing name collides, not only a directory";

    EXPECT_EQ(pf_make_dir(at("missing/child").c_str()), DUV_NO_MATCH_ERROR);
    EXPECT_FALSE(isDir(at("missing"))) << "parents are not made";
    EXPECT_EQ(pf_make_dir(""), DUV_NO_MATCH_ERROR);
    EXPECT_EQ(err.lines(), Lines{});
}

TEST_F(Dirs, MakeDirAsksForEveryPermissionBit) {
    if (!duv_test::kDirectoriesHaveModeBits)
        GTEST_SKIP() << "Windows directories have no permission bits; access lists stand in for them";
    const mode_t saved = umask(0);
    const DUV_ReturnCode rc = pf_make_dir(at("open").c_str());
    umask(saved);
    ASSERT_EQ(rc, DUV_SUCCESS);
    struct stat st;
    ASSERT_EQ(stat(at("open").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0777u);
}

// Root may write anywhere, so a directory that refuses writing proves
// nothing here; a path through a regular file fails for another reason,
// however deep below the file the new name lies. (Windows calls that path
// missing; the library tells it apart.)
TEST_F(Dirs, MakeDirLogsAnyOtherFailureAsInvalidState) {
    const std::string plain = tmp_.write("plain", "x");
    for (const char* below : {"/child", "/deeper/child", "/child/"}) {
        StderrCapture err;
        EXPECT_EQ(pf_make_dir((plain + below).c_str()), DUV_INVALID_STATE) << below;
        EXPECT_EQ(err.lines(), Lines{"DUV_INVALID_STATE"}) << below;
    }
}

TEST_F(Dirs, MissingPathIsRefusedWithoutALogLine) {
    StderrCapture err;
    EXPECT_EQ(pf_make_dir(nullptr), DUV_INVALID_ARGUMENT);
    EXPECT_EQ(pf_change_dir(nullptr), DUV_INVALID_ARGUMENT);
    EXPECT_EQ(err.lines(), Lines{});
}

TEST_F(Dirs, ChangeDirMovesRelativePathsAndGetCwdReportsIt) {
    ASSERT_EQ(pf_make_dir(at("work").c_str()), DUV_SUCCESS);
    ASSERT_EQ(pf_change_dir(at("work").c_str()), DUV_SUCCESS);

    char buffer[4096];
    const uint32_t size = sizeof buffer;
    ASSERT_EQ(pf_get_cwd(buffer, &size), DUV_SUCCESS);
    EXPECT_EQ(std::string(buffer), at("work"));

    EXPECT_EQ(pf_make_dir("inner"), DUV_SUCCESS);
    EXPECT_TRUE(isDir(at("work/inner")));
    EXPECT_EQ(pf_change_dir(".."), DUV_SUCCESS);
    EXPECT_EQ(duv_test::CurrentDir(), root_);
}

TEST_F(Dirs, ChangeDirFailsAsNoMatchAndStaysPut) {
    const std::string file = tmp_.write("file", "x");
    ASSERT_EQ(pf_change_dir(root_.c_str()), DUV_SUCCESS);
    StderrCapture err;
    for (const std::string& target : {at("absent"), file, std::string()}) {
        EXPECT_EQ(pf_change_dir(target.c_str()), DUV_NO_MATCH_ERROR) << "'" << target << "'";
        EXPECT_EQ(duv_test::CurrentDir(), root_);
    }
    EXPECT_EQ(err.lines(), Lines{});
}

TEST_F(Dirs, GetCwdNeedsRoomForTheTerminatorAndNeverWritesTheCount) {
    ASSERT_EQ(pf_change_dir(root_.c_str()), DUV_SUCCESS);
    const uint32_t exact = static_cast<uint32_t>(root_.size() + 1);
    // One byte past the size the call is given, to see that it stays put.
    std::vector<char> buffer(exact + 1, '#');

    StderrCapture err;
    uint32_t size = exact;
    EXPECT_EQ(pf_get_cwd(buffer.data(), &size), DUV_SUCCESS);
    EXPECT_EQ(std::string(buffer.data()), root_);
    EXPECT_EQ(buffer[exact], '#');
    EXPECT_EQ(size, exact);

    buffer.assign(exact + 1, '#');
    size = exact - 1;
    EXPECT_EQ(pf_get_cwd(buffer.data(), &size), DUV_BUFFER_OVERFLOW);
    EXPECT_EQ(size, exact - 1) << "the needed size is not written back";
    EXPECT_EQ(buffer[exact - 1], '#');
    EXPECT_EQ(err.lines(), Lines{}) << "an overflow is not logged";
}

TEST_F(Dirs, GetCwdLogsMissingArgumentsAndAZeroSize) {
    char buffer[16];
    const uint32_t size = sizeof buffer;
    const uint32_t zero = 0;
    StderrCapture err;
    EXPECT_EQ(pf_get_cwd(nullptr, &size), DUV_INVALID_ARGUMENT);
    EXPECT_EQ(pf_get_cwd(buffer, nullptr), DUV_INVALID_ARGUMENT);
    EXPECT_EQ(pf_get_cwd(buffer, &zero), DUV_INVALID_STATE);
    EXPECT_EQ(err.lines(), (Lines{"DUV_INVALID_ARGUMENT", "DUV_INVALID_ARGUMENT", "DUV_INVALID_STATE"}));
}

}  // namespace
