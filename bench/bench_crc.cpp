// SPDX-License-Identifier: MIT
// CRC: the library's entry point against ISA-L's crc32_ieee (hand-written
// assembly for this very CRC), zlib's crc32 (the reflected variant of the
// same polynomial, the same work per byte) and each path of the table by
// itself, at six sizes, from an aligned start and from one byte past it;
// the byte loop and the cksum command over 1 MiB; where the 512-bit path
// runs, the carry-less multiplier by itself, the ceiling of any folding; and the string entry
// point over hash-table keys, against each string path and GLib's string hash.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <glib.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>
#if defined(__x86_64__)
#include <immintrin.h>
#endif
#if DUV_BENCH_HAVE_ISAL
#include <isa-l/crc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "pcrc.h"
#include "crc/paths.h"
#include "crc/portable.h"

extern char** environ;

namespace {

// 1 MiB of random bytes and a little more, starting on a 64-byte boundary
// so that an offset of 0 is aligned for every vector width.
constexpr size_t kBufferSize = size_t{1} << 20;
constexpr size_t kBufferAlignment = 64;

const std::vector<unsigned char>& buffer() {
    static const std::vector<unsigned char> bytes = [] {
        std::vector<unsigned char> b(kBufferSize);
        std::mt19937 rng(42);
        for (auto& c : b) c = static_cast<unsigned char>(rng());
        return b;
    }();
    return bytes;
}

const unsigned char* alignedBuffer() {
    static unsigned char* const bytes = [] {
        auto* b = static_cast<unsigned char*>(std::aligned_alloc(kBufferAlignment, kBufferSize + kBufferAlignment));
        if (b) std::memcpy(b, buffer().data(), kBufferSize);
        return b;
    }();
    return bytes;
}

// range(0) bytes from range(1) bytes past the aligned start.
template <typename Crc>
void run(benchmark::State& state, Crc crc) {
    const auto n = static_cast<size_t>(state.range(0));
    const unsigned char* p = alignedBuffer() + (state.range(1));
    for (auto _ : state) {
        benchmark::DoNotOptimize(p);
        benchmark::DoNotOptimize(crc(p, n));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * n));
}

void Crc_duv(benchmark::State& state) {
    run(state, [](const unsigned char* p, size_t n) { return pcrcComputeData(p, static_cast<uint32_t>(n)); });
}

void Crc_byteLoop(benchmark::State& state) {
    run(state, [](const unsigned char* p, size_t n) { return pcrc::updateBytewise(0xFFFFFFFFu, p, n); });
}

// One path of the table by itself.
void Crc_path(benchmark::State& state, const pcrc::Path* path) {
    run(state, [path](const unsigned char* p, size_t n) { return path->run(0xFFFFFFFFu, p, n); });
}

// ISA-L inverts on the way in and on the way out, the library does neither.
void Crc_isal(benchmark::State& state) {
#if DUV_BENCH_HAVE_ISAL
    run(state, [](const unsigned char* p, size_t n) { return ~crc32_ieee(0, p, n); });
#else
    state.SkipWithError("built without ISA-L");
#endif
}

void Crc_zlib(benchmark::State& state) {
    run(state, [](const unsigned char* p, size_t n) { return crc32(0, p, static_cast<uInt>(n)); });
}

#if defined(__x86_64__)
// The multiplier's own pace: the two 512-bit carry-less products that
// every 64 bytes cost, in eight independent chains, with no loads and no
// reduction. No folding at that width does less work, so the entry point
// and ISA-L are both held to this row.
#define DUV_BENCH_WIDE __attribute__((target("avx512f,vpclmulqdq")))
DUV_BENCH_WIDE inline __m512i step(__m512i x, __m512i k) {
    return _mm512_xor_si512(_mm512_clmulepi64_epi128(x, k, 0x11), _mm512_clmulepi64_epi128(x, k, 0x00));
}

DUV_BENCH_WIDE uint32_t multiplierOnly(const unsigned char* p, size_t n) {
    // Eight different starting values, or the compiler would run one chain.
    const __m512i k = _mm512_set1_epi64(static_cast<long long>(p[0]) | 0x10001);
    const long long seed = static_cast<long long>(p[1]) << 8;
    __m512i r0 = _mm512_set1_epi64(seed | 0), r1 = _mm512_set1_epi64(seed | 1), r2 = _mm512_set1_epi64(seed | 2);
    __m512i r3 = _mm512_set1_epi64(seed | 3), r4 = _mm512_set1_epi64(seed | 4), r5 = _mm512_set1_epi64(seed | 5);
    __m512i r6 = _mm512_set1_epi64(seed | 6), r7 = _mm512_set1_epi64(seed | 7);
    size_t blocks = n / 64;
    for (; blocks >= 8; blocks -= 8) {
        r0 = step(r0, k), r1 = step(r1, k), r2 = step(r2, k), r3 = step(r3, k);
        r4 = step(r4, k), r5 = step(r5, k), r6 = step(r6, k), r7 = step(r7, k);
    }
    for (; blocks; --blocks) r0 = step(r0, k);
    const __m512i all = _mm512_xor_si512(_mm512_xor_si512(_mm512_xor_si512(r0, r1), _mm512_xor_si512(r2, r3)),
                                         _mm512_xor_si512(_mm512_xor_si512(r4, r5), _mm512_xor_si512(r6, r7)));
    alignas(64) uint32_t words[16];
    _mm512_store_si512(words, all);
    return words[0] ^ words[15];
}

void Crc_multiplierOnly(benchmark::State& state) {
    run(state, multiplierOnly);
}

// multiplierOnly needs what the family's 512-bit folding path needs, so the
// table's own test (which also asks whether the system saves the 512-bit
// state) decides.
bool multiplierOnlyRuns() {
    for (const pcrc::Path& path : pcrc::updatePaths()) {
        if (std::strcmp(path.name, "folding-512") == 0) return path.present();
    }
    return false;
}
#endif

// One run of the command over path, in seconds of wall time.
double timeCommand(const char* command, const std::string& path) {
    std::string arg = path;
    char* argv[] = {const_cast<char*>(command), arg.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int status = -1;
    if (posix_spawnp(&pid, command, &actions, nullptr, argv, environ) == 0) waitpid(pid, &status, 0);
    const auto end = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return std::chrono::duration<double>(end - start).count();
}

// cksum computes the same CRC (it then appends the length and inverts,
// which costs nothing by comparison). A process per 1 MiB would measure
// process start-up, so it reads the 1 MiB buffer 256 times over from a file
// in the page cache, and the time of a run over an empty file is taken off.
void Crc_cksum(benchmark::State& state) {
    constexpr int kCopies = 256;
    const char* dir = std::getenv("TMPDIR");
    std::string big = std::string(dir && *dir ? dir : "/tmp") + "/duv_bench_cksum_XXXXXX";
    const int fd = mkstemp(big.data());
    if (fd < 0) {
        state.SkipWithError("no temporary file");
        return;
    }
    for (int i = 0; i < kCopies; ++i) {
        if (write(fd, buffer().data(), buffer().size()) != static_cast<ssize_t>(buffer().size())) {
            state.SkipWithError("temporary file not written");
        }
    }
    close(fd);
    const std::string empty = big + ".empty";
    std::fclose(std::fopen(empty.c_str(), "w"));
    timeCommand("cksum", big);  // into the page cache

    for (auto _ : state) {
        const double full = timeCommand("cksum", big);
        const double none = timeCommand("cksum", empty);
        if (full < 0 || none < 0) {
            state.SkipWithError("cksum failed");
            break;
        }
        state.SetIterationTime((full - none) / kCopies);
    }
    std::remove(big.c_str());
    std::remove(empty.c_str());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * buffer().size()));
    state.SetLabel("1 MiB read 256 times from a cached file");
}

// The entry point and a peer in alternating batches of a few microseconds,
// the ratio taken within each pair and the median of those kept. Where the
// two are level, the rows above, taken seconds apart, wander by several
// percent with the machine's clock and load; these pairs see the same
// clock and load and do not. The counter "ratio" is peer time over
// library time: above 1, the library is faster.
template <typename Crc>
double batchSeconds(Crc crc, const unsigned char* p, size_t n, size_t calls) {
    const auto start = std::chrono::steady_clock::now();
    for (size_t i = 0; i < calls; ++i) {
        benchmark::DoNotOptimize(p);
        benchmark::DoNotOptimize(crc(p, n));
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

template <typename Peer>
void CrcPaired(benchmark::State& state, Peer peer) {
    const auto n = static_cast<size_t>(state.range(0));
    const unsigned char* p = alignedBuffer() + state.range(1);
    const size_t calls = std::max<size_t>(16, (size_t{1} << 17) / n);
    const auto ours = [](const unsigned char* q, size_t m) { return pcrcComputeData(q, static_cast<uint32_t>(m)); };
    std::vector<double> ratios;
    bool oursFirst = true;
    for (auto _ : state) {
        double mine = 0, theirs = 0;
        if (oursFirst) {
            mine = batchSeconds(ours, p, n, calls);
            theirs = batchSeconds(peer, p, n, calls);
        } else {
            theirs = batchSeconds(peer, p, n, calls);
            mine = batchSeconds(ours, p, n, calls);
        }
        oursFirst = !oursFirst;
        if (mine > 0) ratios.push_back(theirs / mine);
    }
    if (ratios.empty()) return;
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
    state.counters["ratio"] = ratios[ratios.size() / 2];
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * 2 * calls * n));
}

// Against ISA-L and zlib, and against each path of the table that this
// processor has, called by itself: each size from the aligned start and
// from one byte past it, all of them taking turns at each, so that the load
// of a shared machine, which drifts over seconds, falls on them alike. The
// paired rows set the entry point against ISA-L and against every other
// path present, each called alone: no path may beat the one chosen.
const bool againstPeers = [] {
    const pcrc::Path& chosen = pcrc::choosePath(pcrc::updatePaths());
    benchmark::AddCustomContext("crc_path", chosen.name);
    std::printf("CRC path chosen on this processor: %s\n", chosen.name);
    for (int64_t size : {64, 256, 1024, 4096, 64 << 10, 1 << 20}) {
        for (int64_t offset : {0, 1}) {
            benchmark::RegisterBenchmark("Crc/duv", Crc_duv)->Args({size, offset});
            benchmark::RegisterBenchmark("Crc/isa-l", Crc_isal)->Args({size, offset});
            benchmark::RegisterBenchmark("Crc/zlib-crc32", Crc_zlib)->Args({size, offset});
#if defined(__x86_64__)
            if (multiplierOnlyRuns()) {
                benchmark::RegisterBenchmark("Crc/multiplier-only", Crc_multiplierOnly)->Args({size, offset});
            }
#endif
            for (const pcrc::Path& path : pcrc::updatePaths()) {
                if (!path.present()) continue;
                benchmark::RegisterBenchmark((std::string("Crc/") + path.name).c_str(), Crc_path, &path)
                    ->Args({size, offset});
            }
#if DUV_BENCH_HAVE_ISAL
            benchmark::RegisterBenchmark("CrcPaired/isa-l", [](benchmark::State& state) {
                CrcPaired(state, [](const unsigned char* q, size_t m) { return ~crc32_ieee(0, q, m); });
            })->Args({size, offset});
#endif
            for (const pcrc::Path& path : pcrc::updatePaths()) {
                if (!path.present() || &path == &chosen) continue;
                const auto alone = [&path](const unsigned char* q, size_t m) { return path.run(0xFFFFFFFFu, q, m); };
                benchmark::RegisterBenchmark((std::string("CrcPaired/") + path.name).c_str(),
                                             [alone](benchmark::State& state) { CrcPaired(state, alone); })
                    ->Args({size, offset});
            }
        }
    }
    return true;
}();

// The byte loop, the reference, and cksum, whole processes.
BENCHMARK(Crc_duv)->Name("CrcPaths/duv")->Args({1 << 20, 0});
BENCHMARK(Crc_byteLoop)->Name("CrcPaths/byte-loop")->Args({1 << 20, 0});
BENCHMARK(Crc_cksum)->Name("CrcPaths/cksum")->Args({1 << 20, 0})->UseManualTime()->Iterations(20);

// Keys of the hash table's benchmark: "key:" and a 64-bit number of any
// magnitude, 5 to 24 characters, each in an allocation of its own.
constexpr size_t kKeys = 4096;  // a power of two, for the cycling mask

const std::vector<std::unique_ptr<char[]>>& hashKeys() {
    static const std::vector<std::unique_ptr<char[]>> keys = [] {
        std::mt19937_64 rng(17);
        std::vector<std::unique_ptr<char[]>> out;
        for (size_t i = 0; i < kKeys; ++i) {
            const std::string text = "key:" + std::to_string(rng() >> (rng() % 64));
            out.emplace_back(new char[text.size() + 1]);
            std::memcpy(out.back().get(), text.c_str(), text.size() + 1);
        }
        return out;
    }();
    return keys;
}

template <typename Hash>
void hashEach(benchmark::State& state, Hash hash) {
    const auto& keys = hashKeys();
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(hash(keys[i++ & (kKeys - 1)].get()));
    state.SetItemsProcessed(state.iterations());
}

void CrcString_duv(benchmark::State& state) {
    hashEach(state, [](const char* s) { return pcrcComputeString(s); });
}
void CrcString_path(benchmark::State& state, const pcrc::StringPath* path) {
    hashEach(state, [path](const char* s) { return path->run(s); });
}
void CrcString_glib(benchmark::State& state) {
    hashEach(state, [](const char* s) { return g_str_hash(s); });
}
BENCHMARK(CrcString_duv)->Name("CrcString/duv");
BENCHMARK(CrcString_glib)->Name("CrcString/g_str_hash");

// Each string path of the table that this processor has, called by itself.
const bool stringPaths = [] {
    for (const pcrc::StringPath& path : pcrc::stringPaths()) {
        if (!path.present()) continue;
        benchmark::RegisterBenchmark((std::string("CrcString/") + path.name).c_str(), CrcString_path, &path);
    }
    return true;
}();

}  // namespace
