// SPDX-License-Identifier: MIT
// Starting duv on Windows: CreateProcess with inherited pipe and file
// handles.
#include "run_duv.h"

#include <windows.h>

#include <algorithm>

#include <gtest/gtest.h>

namespace duv_run {

struct Process::State {
    HANDLE process = nullptr;
    HANDLE input = nullptr;  // the write end of its standard input's pipe
    bool waited = false;
    int status = -1;
};

namespace {

SECURITY_ATTRIBUTES Inherited() {
    SECURITY_ATTRIBUTES sa = {};
    sa.nLength = sizeof sa;
    sa.bInheritHandle = TRUE;
    return sa;
}

HANDLE OpenInherited(const char* path, DWORD access, DWORD disposition) {
    SECURITY_ATTRIBUTES sa = Inherited();
    return CreateFileA(path,
                       access,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       &sa,
                       disposition,
                       FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

// One word of a command line, quoted so that the C runtime's parser gives
// it back unchanged: backslashes count only before a quote.
void AppendQuoted(std::string* line, const std::string& word) {
    if (!word.empty() && word.find_first_of(" \t\n\v\"") == std::string::npos) {
        *line += word;
        return;
    }
    *line += '"';
    for (size_t i = 0;; ++i) {
        size_t backslashes = 0;
        for (; i < word.size() && word[i] == '\\'; ++i) ++backslashes;
        if (i == word.size()) {
            line->append(backslashes * 2, '\\');
            break;
        }
        if (word[i] == '"') {
            line->append(backslashes * 2 + 1, '\\');
        } else {
            line->append(backslashes, '\\');
        }
        *line += word[i];
    }
    *line += '"';
}

// Under Wine on a busy machine a start now and then fails with an internal
// error that a second try does not meet; that says nothing of duv, so only
// that error is tried again.
bool StartTool(std::string* line, STARTUPINFOA* startup, PROCESS_INFORMATION* info, DWORD* error) {
    for (int attempt = 1;; ++attempt) {
        if (CreateProcessA(DUV_TOOL_FILE, line->data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, startup, info))
            return true;
        *error = GetLastError();
        if (*error != ERROR_INTERNAL_ERROR || attempt == 5) return false;
        Sleep(100 * static_cast<DWORD>(attempt));
    }
}

}  // namespace

Process::Process(const std::vector<std::string>& args, const Streams& streams) : state_(std::make_unique<State>()) {
    HANDLE handles[3] = {INVALID_HANDLE_VALUE, INVALID_HANDLE_VALUE, INVALID_HANDLE_VALUE};
    if (streams.in == Stdin::kPipe) {
        SECURITY_ATTRIBUTES sa = Inherited();
        EXPECT_TRUE(CreatePipe(&handles[0], &state_->input, &sa, 0));
        // Only the read end goes to duv; with the write end it would never
        // see the end of its input.
        SetHandleInformation(state_->input, HANDLE_FLAG_INHERIT, 0);
    } else if (streams.in == Stdin::kFile) {
        handles[0] = OpenInherited(streams.inPath.c_str(), GENERIC_READ, OPEN_EXISTING);
        LARGE_INTEGER at;
        at.QuadPart = streams.inOffset;
        EXPECT_TRUE(SetFilePointerEx(handles[0], at, nullptr, FILE_BEGIN)) << streams.inPath;
    } else {
        handles[0] = OpenInherited("NUL", GENERIC_READ, OPEN_EXISTING);
    }
    handles[1] = OpenInherited(streams.outPath.c_str(), GENERIC_WRITE, CREATE_ALWAYS);
    EXPECT_FALSE(streams.errOnTerminal) << WhyNoTerminal();
    handles[2] = OpenInherited(streams.errPath.c_str(), GENERIC_WRITE, CREATE_ALWAYS);

    std::string line;
    AppendQuoted(&line, DUV_TOOL_FILE);
    for (const std::string& arg : args) {
        line += ' ';
        AppendQuoted(&line, arg);
    }
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = handles[0];
    startup.hStdOutput = handles[1];
    startup.hStdError = handles[2];
    PROCESS_INFORMATION info = {};
    DWORD error = 0;
    const bool ok = StartTool(&line, &startup, &info, &error);
    EXPECT_TRUE(ok) << "cannot start " << DUV_TOOL_FILE << ": error " << error;
    if (ok) {
        state_->process = info.hProcess;
        CloseHandle(info.hThread);
    }
    for (HANDLE h : handles) {
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    }
}

Process::~Process() {
    CloseInput();
    Wait();
    if (state_->process) CloseHandle(state_->process);
}

bool Process::started() const {
    return state_->process != nullptr;
}

void Process::Write(const std::string& data) {
    size_t done = 0;
    while (state_->input && done < data.size()) {
        DWORD n = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(data.size() - done, 1u << 20));
        if (!WriteFile(state_->input, data.data() + done, chunk, &n, nullptr) || n == 0) return;
        done += n;
    }
}

void Process::CloseInput() {
    if (state_->input) CloseHandle(state_->input);
    state_->input = nullptr;
}

std::string Process::ReadTerminal() {
    return std::string();
}

// Windows has no signal for one process to send another; ending it is what
// an interrupt from outside amounts to.
void Process::Interrupt() {
    if (started()) TerminateProcess(state_->process, static_cast<UINT>(kInterruptedStatus));
}

int Process::Wait() {
    if (state_->waited || !started()) return state_->status;
    WaitForSingleObject(state_->process, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(state_->process, &code);
    state_->waited = true;
    state_->status = static_cast<int>(code);
    return state_->status;
}

const int kInterruptedStatus = 143;
const char* const kNullDevice = "NUL";
const char* const kFullDevice = "";

const char* WhyNoTerminal() {
    return "a Windows console redraws what a program writes instead of passing its bytes on";
}
const char* WhyNoFullDevice() {
    return "Windows has no device on which every write fails for want of space";
}
const char* WhyNoFileSizeLimit() {
    return "Windows sets no limit on the size of the files that a process writes";
}
const char* WhyNoUnreadableFiles() {
    return "a file's mode on Windows can take away writing, not reading";
}
const char* WhyNoPermissionBits() {
    return "Windows keeps a read-only attribute, not permission bits, and symbolic links "
           "need a privilege";
}

const char* WhyNoFifos() {
    return "Windows has no FIFOs in its file system";
}
const char* WhyNoDescriptorLinks() {
    return "Windows has no /proc/self/fd";
}

bool MakeFifo(const std::string&) {
    return false;
}
bool ReleaseFifoReader(const std::string&) {
    return false;
}

FileSizeLimit::FileSizeLimit(unsigned long long) {}
FileSizeLimit::~FileSizeLimit() {}

}  // namespace duv_run
