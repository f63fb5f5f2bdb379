/* SPDX-License-Identifier: MIT */
// Running duv swap where the tests of run_duv.h cannot reach: with signals
// sent from another process or ignored from the start, with standard error a
// pipe that nobody reads, and with swap_probe_preload.c in it to record or
// disturb its calls. swap_probe_unix.cpp and swap_probe_win32.cpp
// implement it; on Windows only the reasons to skip are of use.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace swap_probe {

// Why this system cannot have a case, or nullptr when it can.
const char* WhyNoSignals();         // signals that another process sends and that end a process
const char* WhyNoIgnoredSignals();  // a signal ignored from the start that never cuts short a read
const char* WhyNoPreload();         // a library preloaded into duv that sees its calls

struct Signal {
    const char* name;
    int number;
};

// The signals that end a process by default and that another process, the
// terminal or the system may send at any moment; empty on Windows.
std::vector<Signal> EndingSignals();

struct Launch {
    std::vector<std::string> args;         // after the program's name
    std::vector<std::string> environment;  // NAME=VALUE, added to the test's own
    bool preload = false;                  // with swap_probe_preload.c in it
    std::vector<int> ignored;  // signals it starts with ignored; every other of EndingSignals at its default
    std::string outPath;       // standard output
    std::string errPath;       // standard error; empty for a pipe whose reader has gone
};

// One run of duv with its standard input a pipe that the test writes; no
// core file is written whatever ends it. The destructor closes its input
// and waits for it.
class Duv {
public:
    explicit Duv(const Launch& launch);
    ~Duv();
    Duv(const Duv&) = delete;
    Duv& operator=(const Duv&) = delete;

    bool started() const;
    void Write(const std::string& data);
    void CloseInput();
    void Send(int signal);
    // Whether it has ended, or ends within the time given.
    bool EndsWithin(int milliseconds);
    // The exit status, or 128 + the number of the signal that ended it.
    int Wait();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace swap_probe
