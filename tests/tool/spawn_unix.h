/* SPDX-License-Identifier: MIT */
// A duv started with posix_spawnp, for run_duv_unix.cpp and
// swap_probe_unix.cpp: its command line, its start, the pipe to its
// standard input and its exit status.
#pragma once

#include <errno.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace duv_spawn {

// The words that start duv with args: more than its path when an emulator
// runs it, which posix_spawnp finds on PATH as ctest does.
inline const char* const kCommand[] = {DUV_TOOL_COMMAND};
inline constexpr bool kUnderEmulator = std::size(kCommand) > 1;

inline std::vector<std::string> CommandWords(const std::vector<std::string>& args) {
    std::vector<std::string> words(std::begin(kCommand), std::end(kCommand));
    words.insert(words.end(), args.begin(), args.end());
    return words;
}

// The words as the null-ended array of an argv or envp; valid while words is.
inline std::vector<char*> Pointers(std::vector<std::string>& words) {
    std::vector<char*> pointers;
    for (std::string& w : words) pointers.push_back(w.data());
    pointers.push_back(nullptr);
    return pointers;
}

// One started program: its process and the write end of its input's pipe.
class Child {
public:
    // Starts words[0] with fds as its standard input, output and error, and
    // closes fds. A failed start is a test failure, and started() false.
    void Start(std::vector<std::string> words, const int (&fds)[3], const posix_spawnattr_t& attributes,
               char* const envp[]) {
        std::vector<char*> argv = Pointers(words);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        for (int i = 0; i < 3; ++i) posix_spawn_file_actions_adddup2(&actions, fds[i], i);
        const int rc = posix_spawnp(&pid_, argv[0], &actions, &attributes, argv.data(), envp);
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_EQ(rc, 0) << "cannot start " << argv[0];
        if (rc != 0) pid_ = -1;
        for (int fd : fds) close(fd);
    }

    bool started() const { return pid_ > 0; }

    // The pipe's write end, which the child now owns.
    void SetInput(int fd) { input_ = fd; }

    // Writes data to its input; stops early where it has closed its end,
    // which must fail the write here rather than end the test.
    void Write(const std::string& data) {
        void (*saved)(int) = signal(SIGPIPE, SIG_IGN);
        size_t done = 0;
        while (input_ >= 0 && done < data.size()) {
            const ssize_t n = write(input_, data.data() + done, data.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        signal(SIGPIPE, saved);
    }

    void CloseInput() {
        if (input_ >= 0) close(input_);
        input_ = -1;
    }

    void Send(int signal) {
        if (started()) kill(pid_, signal);
    }

    // Whether it has ended, or ends within the time given.
    bool EndsWithin(int milliseconds) {
        for (int waited = 0; !waited_ && started(); waited += 10) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                Ended(status);
            } else if (waited >= milliseconds) {
                return false;
            } else {
                usleep(10000);
            }
        }
        return true;
    }

    // The exit status, or 128 + the number of the signal that ended it; -1
    // where it never started.
    int Wait() {
        if (waited_ || !started()) return status_;
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        Ended(status);
        return status_;
    }

private:
    void Ended(int status) {
        waited_ = true;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    pid_t pid_ = -1;
    int input_ = -1;
    bool waited_ = false;
    int status_ = -1;
};

}  // namespace duv_spawn
