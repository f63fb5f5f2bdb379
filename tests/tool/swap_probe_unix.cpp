// SPDX-License-Identifier: MIT
// Running duv swap on POSIX with posix_spawnp, for swap_probe.h.
#include "swap_probe.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>

#include <gtest/gtest.h>

#include "spawn_unix.h"

extern char** environ;

namespace swap_probe {

const char* WhyNoSignals() {
    return nullptr;
}

const char* WhyNoPreload() {
#ifdef DUV_SWAP_PROBE_PRELOAD
    return nullptr;
#else
    return "no preloaded library here: it needs the dynamic loader of Linux and a native build";
#endif
}

// qemu-user and valgrind, put before duv alike, catch every signal
// themselves, and one that duv ignores can still end a read of duv's early
// with EINTR.
const char* WhyNoIgnoredSignals() {
    return duv_spawn::kUnderEmulator ? "under an emulator or valgrind an ignored signal may still interrupt duv's read"
                                     : nullptr;
}

std::vector<Signal> EndingSignals() {
    std::vector<Signal> signals = {
        {"SIGHUP", SIGHUP},
        {"SIGINT", SIGINT},
        {"SIGQUIT", SIGQUIT},
        {"SIGABRT", SIGABRT},
        {"SIGPIPE", SIGPIPE},
        {"SIGALRM", SIGALRM},
        {"SIGTERM", SIGTERM},
        {"SIGUSR1", SIGUSR1},
        {"SIGUSR2", SIGUSR2},
        {"SIGXCPU", SIGXCPU},
        {"SIGXFSZ", SIGXFSZ},
        {"SIGVTALRM", SIGVTALRM},
        {"SIGPROF", SIGPROF},
    };
    // qemu-user keeps SIGPOLL and renumbers the real-time signals between
    // the host and the program it runs: sent from outside, they do not
    // arrive as themselves. valgrind, put before duv the same way, keeps
    // SIGRTMAX for its own use.
    if (duv_spawn::kUnderEmulator) return signals;
#ifdef SIGPOLL
    signals.push_back({"SIGPOLL", SIGPOLL});
#endif
#ifdef SIGRTMIN
    signals.push_back({"SIGRTMIN", SIGRTMIN});
    // And one from the top end of the range.
    signals.push_back({"SIGRTMAX-1", SIGRTMAX - 1});
#endif
    return signals;
}

struct Duv::State {
    duv_spawn::Child child;
};

namespace {

std::vector<std::string> Environment(const Launch& launch) {
    std::vector<std::string> words;
    for (char** e = environ; *e; ++e) words.emplace_back(*e);
    std::vector<std::string> added = launch.environment;
#ifdef DUV_SWAP_PROBE_PRELOAD
    if (launch.preload) {
        added.push_back(std::string("LD_PRELOAD=") + DUV_SWAP_PROBE_PRELOAD);
        // A sanitized duv refuses to start when its runtime is not the first
        // library loaded; the preloaded one only passes calls on to it.
        const char* asan = getenv("ASAN_OPTIONS");
        added.push_back(std::string("ASAN_OPTIONS=") + (asan && *asan ? std::string(asan) + ":" : "") +
                        "verify_asan_link_order=0");
    }
#endif
    for (const std::string& a : added) {
        const std::string name = a.substr(0, a.find('=') + 1);
        words.erase(
            std::remove_if(words.begin(), words.end(), [&](const std::string& w) { return w.rfind(name, 0) == 0; }),
            words.end());
        words.push_back(a);
    }
    return words;
}

}  // namespace

Duv::Duv(const Launch& launch) : state_(std::make_unique<State>()) {
    int in[2], err[2] = {-1, -1};
    EXPECT_EQ(pipe2(in, O_CLOEXEC), 0);
    state_->child.SetInput(in[1]);
    const int out = open(launch.outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (launch.errPath.empty()) {
        EXPECT_EQ(pipe2(err, O_CLOEXEC), 0);
        close(err[0]);  // no reader: a write fails with EPIPE after raising SIGPIPE
    } else {
        err[1] = open(launch.errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    }
    const int fds[3] = {in[0], out, err[1]};

    std::vector<std::string> environment = Environment(launch);
    std::vector<char*> envp = duv_spawn::Pointers(environment);

    // Each signal starts as the test asks, whatever the test program's own
    // state: ignored ones are inherited as the parent has them, so the
    // parent ignores them for the moment of the start.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults, none;
    sigemptyset(&defaults);
    sigemptyset(&none);
    std::vector<std::pair<int, struct sigaction>> restore;
    for (const Signal& s : EndingSignals()) {
        if (std::find(launch.ignored.begin(), launch.ignored.end(), s.number) == launch.ignored.end()) {
            sigaddset(&defaults, s.number);
            continue;
        }
        struct sigaction ignore, saved;
        memset(&ignore, 0, sizeof ignore);
        ignore.sa_handler = SIG_IGN;
        sigaction(s.number, &ignore, &saved);
        restore.emplace_back(s.number, saved);
    }
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    // A signal such as SIGQUIT would otherwise leave a core file behind.
    rlimit core, noCore;
    const bool limited = getrlimit(RLIMIT_CORE, &core) == 0;
    noCore = core;
    noCore.rlim_cur = 0;
    if (limited) setrlimit(RLIMIT_CORE, &noCore);
    state_->child.Start(duv_spawn::CommandWords(launch.args), fds, attributes, envp.data());
    if (limited) setrlimit(RLIMIT_CORE, &core);
    for (const auto& [number, saved] : restore) sigaction(number, &saved, nullptr);
    posix_spawnattr_destroy(&attributes);
}

Duv::~Duv() {
    CloseInput();
    Wait();
}

bool Duv::started() const {
    return state_->child.started();
}

void Duv::Write(const std::string& data) {
    state_->child.Write(data);
}

void Duv::CloseInput() {
    state_->child.CloseInput();
}

void Duv::Send(int signal) {
    state_->child.Send(signal);
}

bool Duv::EndsWithin(int milliseconds) {
    return state_->child.EndsWithin(milliseconds);
}

int Duv::Wait() {
    return state_->child.Wait();
}

}  // namespace swap_probe
