/* SPDX-License-Identifier: MIT */
// The table of ways to compute the CRC. Each processor family (a source in
// arch/NAME/, arch/generic/ where there is none) lists its paths, fastest
// first, each with its name and whether this processor has it; the entry
// points take the first one present that this processor prefers, and the
// tests and benchmarks run each one the processor has. A new path is a
// line in its family's table.
#ifndef PCRC_CRC_PATHS_H
#define PCRC_CRC_PATHS_H

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>

namespace pcrc {

// Feeds n bytes at p into the register crc and returns it, exactly as the
// byte loop would.
using UpdateFn = uint32_t (*)(uint32_t crc, const unsigned char* p, size_t n);
// The CRC of a NUL-terminated string, from the preset.
using StringFn = uint32_t (*)(const char* string);

template <typename Fn>
struct PathOf {
    const char* name;
    Fn run;
    // Whether this processor (and its system) can run it: read from the
    // family's feature record, which is filled once.
    bool (*present)();
    // What it needs, for a report of why it did not run.
    const char* needs;
    // Whether the entry points take it where it is present; none means
    // always. A path that only some of the processors having it are faster
    // with stays in the table, so that it is tested wherever it can run.
    bool (*preferred)() = nullptr;
};

using Path = PathOf<UpdateFn>;
using StringPath = PathOf<StringFn>;

constexpr bool always() {
    return true;
}

// A family's feature record, read from the processor on the first question
// and kept in one atomic word. Two threads that ask at once both read it
// and agree. A guarded local static would do the same through the C++
// runtime's guard functions, which would make every program that loads the
// library load that runtime too.
template <typename Features, Features (*read)()>
Features readOnce() {
    static_assert(std::is_trivially_copyable_v<Features> && sizeof(Features) <= sizeof(uint32_t));
    constexpr uint64_t kKnown = uint64_t{1} << 32;
    static constinit std::atomic<uint64_t> kept{0};
    uint64_t word = kept.load(std::memory_order_relaxed);
    if (word == 0) {
        const Features fresh = read();
        uint32_t bits = 0;
        std::memcpy(&bits, &fresh, sizeof fresh);
        word = kKnown | bits;
        kept.store(word, std::memory_order_relaxed);
    }
    const auto bits = static_cast<uint32_t>(word);
    Features f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// A family's tables, fastest first; the last row of each is always
// present. Each family's source defines the one record from its rows, so
// that it lists paths and nothing else.
struct Family {
    std::span<const Path> paths;
    std::span<const StringPath> stringPaths;
};
extern const Family family;

inline std::span<const Path> updatePaths() {
    return family.paths;
}
inline std::span<const StringPath> stringPaths() {
    return family.stringPaths;
}

// The path the entry points take: the first of a table that this
// processor has and prefers.
template <typename Fn>
const PathOf<Fn>& choosePath(std::span<const PathOf<Fn>> paths) {
    for (const auto& path : paths) {
        if (path.present() && (!path.preferred || path.preferred())) return path;
    }
    return paths.back();
}

// The string path that measures first and then runs the entry point's
// choice for blocks; the one the other string paths hand long strings to.
uint32_t computeStringStrlenBlocks(const char* string);

}  // namespace pcrc

#endif
