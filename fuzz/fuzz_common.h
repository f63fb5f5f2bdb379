/* SPDX-License-Identifier: MIT */
// Shared pieces of the fuzz targets: their start-up with a silent logger,
// strings built from the input, and buffers fenced by poisoned guard bytes.
#pragma once

#include <sanitizer/asan_interface.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "plog.h"

namespace duv_fuzz {

// Stops the run at once with a message naming the broken property; the
// abort is the finding.
[[noreturn]] inline void fail(const char* what, const char* file, int line) {
    std::fprintf(stderr, "property violated at %s:%d: %s\n", file, line, what);
    std::abort();
}

#define FUZZ_CHECK(cond) \
    do { \
        if (!(cond)) ::duv_fuzz::fail(#cond, __FILE__, __LINE__); \
    } while (0)

// The library logs some failures; during a run they would flood stderr.
inline int silentPrintf(PLogger*, const LCHAR*, ...) {
    return 0;
}
inline void silentDestroy(PLogger*) {}
inline PLogger silentLogger = {silentPrintf, nullptr, silentDestroy, nullptr};

// Reads the input front to back; past its end every read gives zero.
class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool empty() const { return at_ >= size_; }
    size_t remaining() const { return empty() ? 0 : size_ - at_; }

    uint8_t byte() { return empty() ? 0 : data_[at_++]; }

    uint32_t u32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = (v << 8) | byte();
        return v;
    }

    // A string of up to maxLength bytes, never holding a NUL.
    std::string text(size_t maxLength) {
        const size_t length = byte() % (maxLength + 1);
        std::string s;
        for (size_t i = 0; i < length && !empty(); ++i) {
            const uint8_t c = byte();
            s.push_back(static_cast<char>(c ? c : ' '));
        }
        return s;
    }

    // Everything that is left, cut at the first NUL.
    std::string rest() {
        std::string s;
        while (!empty()) {
            const uint8_t c = byte();
            if (!c) break;
            s.push_back(static_cast<char>(c));
        }
        return s;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// A heap buffer of exactly `size` usable bytes between two guard zones.
// The guards are poisoned, so AddressSanitizer stops any read or write that
// strays into them, and they hold a pattern that check() verifies as well.
class GuardedBuffer {
public:
    static constexpr size_t kGuard = 32;
    static constexpr unsigned char kPattern = 0xA5;

    explicit GuardedBuffer(size_t size) : size_(size) {
        block_ = static_cast<unsigned char*>(std::malloc(size + 2 * kGuard));
        if (!block_) std::abort();
        std::memset(block_, kPattern, size + 2 * kGuard);
        ASAN_POISON_MEMORY_REGION(block_, kGuard);
        ASAN_POISON_MEMORY_REGION(block_ + kGuard + size, kGuard);
    }
    // Holds s and its terminator, in a buffer of max(capacity, s.size() + 1).
    static GuardedBuffer holding(const std::string& s, size_t capacity = 0) {
        GuardedBuffer b(capacity > s.size() + 1 ? capacity : s.size() + 1);
        std::memcpy(b.data(), s.c_str(), s.size() + 1);
        return b;
    }
    GuardedBuffer(GuardedBuffer&& other) noexcept : block_(other.block_), size_(other.size_) { other.block_ = nullptr; }
    GuardedBuffer(const GuardedBuffer&) = delete;
    GuardedBuffer& operator=(const GuardedBuffer&) = delete;
    ~GuardedBuffer() {
        if (!block_) return;
        check();
        ASAN_UNPOISON_MEMORY_REGION(block_, size_ + 2 * kGuard);
        std::free(block_);
    }

    char* data() { return reinterpret_cast<char*>(block_ + kGuard); }
    size_t size() const { return size_; }
    std::string bytes() const { return std::string(reinterpret_cast<const char*>(block_ + kGuard), size_); }
    std::string str() const { return std::string(reinterpret_cast<const char*>(block_ + kGuard)); }

    void check() const {
        ASAN_UNPOISON_MEMORY_REGION(block_, kGuard);
        ASAN_UNPOISON_MEMORY_REGION(block_ + kGuard + size_, kGuard);
        for (size_t i = 0; i < kGuard; ++i) {
            FUZZ_CHECK(block_[i] == kPattern);
            FUZZ_CHECK(block_[kGuard + size_ + i] == kPattern);
        }
        ASAN_POISON_MEMORY_REGION(block_, kGuard);
        ASAN_POISON_MEMORY_REGION(block_ + kGuard + size_, kGuard);
    }

private:
    unsigned char* block_;
    size_t size_;
};

// Whitespace in the "C" locale, in which the targets run.
inline bool isSpace(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u == ' ' || (u >= '\t' && u <= '\r');
}

inline bool isAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

inline char asciiUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
inline char asciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace duv_fuzz

// libFuzzer calls this once, before the first input. Each target is a
// single source that includes this header, so the definition is made once
// per program.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    PLogInit(&duv_fuzz::silentLogger, 0);
    return 0;
}
