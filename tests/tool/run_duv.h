/* SPDX-License-Identifier: MIT */
// Starting the built duv from a test, and what the system it runs on can
// and cannot have. run_duv_unix.cpp and run_duv_win32.cpp implement it;
// the test cases see no difference but the few named here.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace duv_run {

enum class Stdin {
    kNone,  // empty
    kPipe,  // a pipe that the test writes to: no length to look at beforehand
    kFile,  // the file inPath, already read up to inOffset
};

// Where a running duv's standard streams go.
struct Streams {
    Stdin in = Stdin::kNone;
    std::string outPath;         // standard output, into this file
    std::string errPath;         // standard error, into this file, unless errOnTerminal
    bool errOnTerminal = false;  // standard error a terminal: see ReadTerminal
    std::string inPath;          // Stdin::kFile
    long long inOffset = 0;      // Stdin::kFile
};

// One run of duv with the given arguments. The destructor closes its input
// and waits for it.
class Process {
public:
    Process(const std::vector<std::string>& args, const Streams& streams);
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    bool started() const;
    // Writes data to its standard input (Stdin::kPipe); stops early if duv
    // closes its end.
    void Write(const std::string& data);
    void CloseInput();
    // Everything duv wrote to its terminal until it closed it.
    std::string ReadTerminal();
    // Ends duv as an interrupt from outside does; Wait then gives
    // kInterruptedStatus.
    void Interrupt();
    // The exit status; 128 + the signal's number for a POSIX process that a
    // signal ended.
    int Wait();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// What Wait gives for a process ended by Interrupt.
extern const int kInterruptedStatus;

// The device that swallows every write.
extern const char* const kNullDevice;

// Why this system cannot have a case, or nullptr when it can. A test skips
// with the reason.
const char* WhyNoTerminal();         // a terminal that shows the raw bytes written
const char* WhyNoFullDevice();       // a device on which every write fails for want of space
const char* WhyNoFileSizeLimit();    // a limit on the size of a file that a process writes
const char* WhyNoUnreadableFiles();  // a file that its owner cannot read
const char* WhyNoPermissionBits();   // permission bits beyond read-only, and symbolic links
const char* WhyNoFifos();            // a FIFO in the file system, whose open waits for a writer
const char* WhyNoDescriptorLinks();  // /proc/self/fd/N, links to a process's open files

// Makes a FIFO at path (see WhyNoFifos); false when it cannot.
bool MakeFifo(const std::string& path);
// Opens the FIFO at path for writing and closes it again, if a reader is
// waiting in its open, which that releases. Returns whether one was.
bool ReleaseFifoReader(const std::string& path);

// The device of WhyNoFullDevice.
extern const char* const kFullDevice;

// Limits the size of every file that processes started from here write,
// for as long as it lives (see WhyNoFileSizeLimit); a write past the limit
// fails with EFBIG.
class FileSizeLimit {
public:
    explicit FileSizeLimit(unsigned long long bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool active() const { return active_; }

private:
    bool active_ = false;
    unsigned long long saved_[2] = {0, 0};
};

}  // namespace duv_run
