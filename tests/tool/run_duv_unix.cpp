// SPDX-License-Identifier: MIT
// Starting duv on POSIX: posix_spawnp (through the target's emulator in a
// cross build), pipes and a pseudo-terminal.
#include "run_duv.h"

#include <errno.h>
#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "spawn_unix.h"

extern char** environ;

namespace duv_run {

struct Process::State {
    duv_spawn::Child child;
    int terminal = -1;  // the master side of its standard error's terminal
};

namespace {

int OpenFile(const std::string& path) {
    return open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
}

}  // namespace

Process::Process(const std::vector<std::string>& args, const Streams& streams) : state_(std::make_unique<State>()) {
    int fds[3] = {-1, -1, -1};
    if (streams.in == Stdin::kPipe) {
        int pipeFds[2];
        EXPECT_EQ(pipe2(pipeFds, O_CLOEXEC), 0);
        fds[0] = pipeFds[0];
        state_->child.SetInput(pipeFds[1]);
    } else if (streams.in == Stdin::kFile) {
        fds[0] = open(streams.inPath.c_str(), O_RDONLY | O_CLOEXEC);
        EXPECT_GE(fds[0], 0) << streams.inPath;
        EXPECT_EQ(lseek(fds[0], static_cast<off_t>(streams.inOffset), SEEK_SET), streams.inOffset);
    } else {
        fds[0] = open("/dev/null", O_RDONLY | O_CLOEXEC);
    }
    fds[1] = OpenFile(streams.outPath);
    if (streams.errOnTerminal) {
        int slave = -1;
        EXPECT_EQ(openpty(&state_->terminal, &slave, nullptr, nullptr, nullptr), 0);
        fcntl(state_->terminal, F_SETFD, FD_CLOEXEC);
        fcntl(slave, F_SETFD, FD_CLOEXEC);
        fds[2] = slave;
    } else {
        fds[2] = OpenFile(streams.errPath);
    }

    // duv starts with SIGXFSZ as a user's shell gives it, whatever the
    // test program's own disposition: duv must catch it itself.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGXFSZ);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    state_->child.Start(duv_spawn::CommandWords(args), fds, attributes, environ);
    posix_spawnattr_destroy(&attributes);
}

Process::~Process() {
    CloseInput();
    Wait();
    if (state_->terminal >= 0) close(state_->terminal);
}

bool Process::started() const {
    return state_->child.started();
}

void Process::Write(const std::string& data) {
    state_->child.Write(data);
}

void Process::CloseInput() {
    state_->child.CloseInput();
}

std::string Process::ReadTerminal() {
    std::string screen;
    char buf[256];
    while (state_->terminal >= 0) {
        const ssize_t n = read(state_->terminal, buf, sizeof buf);
        if (n > 0) {
            screen.append(buf, static_cast<size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;  // EIO once duv has closed the terminal
        }
    }
    return screen;
}

void Process::Interrupt() {
    state_->child.Send(SIGTERM);
}

int Process::Wait() {
    return state_->child.Wait();
}

const int kInterruptedStatus = 128 + SIGTERM;
const char* const kNullDevice = "/dev/null";
const char* const kFullDevice = "/dev/full";

const char* WhyNoTerminal() {
    return nullptr;
}
const char* WhyNoFullDevice() {
    return nullptr;
}
const char* WhyNoFileSizeLimit() {
    return nullptr;
}
const char* WhyNoUnreadableFiles() {
    return geteuid() == 0 ? "root reads files whatever their mode" : nullptr;
}
const char* WhyNoPermissionBits() {
    return nullptr;
}
const char* WhyNoFifos() {
    return nullptr;
}
const char* WhyNoDescriptorLinks() {
    return access("/proc/self/fd/0", F_OK) == 0 ? nullptr : "this system has no /proc/self/fd";
}

bool MakeFifo(const std::string& path) {
    return mkfifo(path.c_str(), 0600) == 0;
}

bool ReleaseFifoReader(const std::string& path) {
    // Without a reader, a writer's open that may not wait fails with ENXIO.
    const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    close(fd);
    return true;
}

// The test program itself ignores SIGXFSZ while the limit holds: a write of
// its own past it fails rather than ending the whole suite. Children get
// the limit, and the signal's default (see Process).
FileSizeLimit::FileSizeLimit(unsigned long long bytes) {
    rlimit saved;
    if (getrlimit(RLIMIT_FSIZE, &saved) != 0) return;
    const rlimit small = {static_cast<rlim_t>(bytes), saved.rlim_max};
    signal(SIGXFSZ, SIG_IGN);
    active_ = setrlimit(RLIMIT_FSIZE, &small) == 0;
    saved_[0] = saved.rlim_cur;
    saved_[1] = saved.rlim_max;
}

FileSizeLimit::~FileSizeLimit() {
    if (active_) {
        const rlimit saved = {static_cast<rlim_t>(saved_[0]), static_cast<rlim_t>(saved_[1])};
        setrlimit(RLIMIT_FSIZE, &saved);
    }
    signal(SIGXFSZ, SIG_DFL);
}

}  // namespace duv_run
