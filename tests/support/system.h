/* SPDX-License-Identifier: MIT */
// What the tests need from the system where POSIX and Windows spell it
// differently, so that each test file reads the same on both.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace duv_test {

#if defined(_WIN32)
constexpr bool kDirectoriesHaveModeBits = false;
#else
constexpr bool kDirectoriesHaveModeBits = true;
#endif

// The separator that the system's getcwd writes between components.
char PathSeparator();
// The absolute name of an existing path as getcwd would report it: links
// resolved, the system's separators. The path itself when it cannot be.
std::string ResolvedPath(const std::string& path);
// The working directory as getcwd reports it; empty when it cannot.
std::string CurrentDir();
// Opens a pipe, fds[0] the end that reads; false when none was made.
bool OpenPipe(int fds[2]);
// Whether fd is an open descriptor of this process.
bool IsOpenDescriptor(int fd);
// A stream open for writing whose every write to its file fails, as on a
// full disk; its buffer takes what fits until a flush.
std::FILE* OpenFullStream();

// A page of memory that may be read and written, followed by one that
// faults at any access: a string that ends at end() has nothing after it.
class PageBeforeGuard {
public:
    PageBeforeGuard();
    ~PageBeforeGuard();
    PageBeforeGuard(const PageBeforeGuard&) = delete;
    PageBeforeGuard& operator=(const PageBeforeGuard&) = delete;

    bool ok() const { return base_ != nullptr; }
    // The first byte of the guard page.
    char* end() const { return base_ + page_; }

private:
    size_t page_ = 0;
    char* base_ = nullptr;
};

// A NUL-terminated run of 'a' bytes of the given length, far longer than
// memory could hold: every chunk of it is a view of one small block. Only
// 64-bit address spaces can have one.
class HugeString {
public:
    explicit HugeString(size_t length);
    ~HugeString();
    HugeString(const HugeString&) = delete;
    HugeString& operator=(const HugeString&) = delete;

    bool ok() const { return ok_; }
    // The last length bytes before the terminator.
    const char* withLength(size_t length) const { return base_ + (length_ - length); }

private:
    // Maps every chunk of the range; the last one, writable, or nullptr.
    char* mapChunks();

    size_t length_;
    size_t chunks_;
    char* range_ = nullptr;
    char* base_ = nullptr;
    bool ok_ = false;
};

}  // namespace duv_test
