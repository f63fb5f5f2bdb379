// SPDX-License-Identifier: MIT
// The number writers and the parser against std::to_chars, snprintf and
// strtol, and the case-blind comparison against strcasecmp. Inputs are
// drawn once, of every magnitude and both signs, and cycled through.
#include <benchmark/benchmark.h>
#include <strings.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "LCHAR.h"

namespace {

constexpr size_t kInputs = 4096;  // a power of two, for the cycling mask

const std::vector<uint32_t>& values() {
    static const std::vector<uint32_t> v = [] {
        std::mt19937 rng(7);
        std::vector<uint32_t> out(kInputs);
        for (auto& x : out) x = static_cast<uint32_t>(rng()) >> (rng() % 32);
        return out;
    }();
    return v;
}

int32_t signedValue(size_t i) {
    const uint32_t v = values()[i] >> 1;
    return (i & 1) ? -static_cast<int32_t>(v) : static_cast<int32_t>(v);
}

// The same values as text in radix 10 or 16, a minus sign before the
// magnitude in either.
std::vector<std::string> signedTextsIn(int radix) {
    std::vector<std::string> out;
    for (size_t i = 0; i < kInputs; ++i) {
        char text[16];
        *std::to_chars(text, text + 15, signedValue(i), radix).ptr = '\0';
        out.emplace_back(text);
    }
    return out;
}

const std::vector<std::string>& signedTexts(int radix) {
    static const std::vector<std::string> decimal = signedTextsIn(10);
    static const std::vector<std::string> hexadecimal = signedTextsIn(16);
    return radix == 16 ? hexadecimal : decimal;
}

template <typename Write>
void writeSigned(benchmark::State& state, Write write) {
    char buffer[16];
    size_t i = 0;
    for (auto _ : state) {
        write(buffer, signedValue(i++ & (kInputs - 1)));
        benchmark::DoNotOptimize(buffer);
    }
    state.SetItemsProcessed(state.iterations());
}

template <typename Write>
void writeUnsigned(benchmark::State& state, Write write) {
    char buffer[16];
    size_t i = 0;
    for (auto _ : state) {
        write(buffer, values()[i++ & (kInputs - 1)]);
        benchmark::DoNotOptimize(buffer);
    }
    state.SetItemsProcessed(state.iterations());
}

// The radix is the benchmark's argument, 10 or 16. In radix 16 litostr
// writes the 32-bit pattern of a negative value, so std::to_chars is given
// that pattern as an unsigned value there.
uint32_t radixOf(const benchmark::State& state) { return static_cast<uint32_t>(state.range(0)); }

void litostr_duv(benchmark::State& state) {
    const uint32_t radix = radixOf(state);
    writeSigned(state, [radix](char* b, int32_t v) {
        uint32_t length = 16;
        litostr(v, b, &length, radix);
    });
}
void litostr_toChars(benchmark::State& state) {
    if (radixOf(state) == 16) {
        writeSigned(state, [](char* b, int32_t v) { *std::to_chars(b, b + 15, static_cast<uint32_t>(v), 16).ptr = '\0'; });
    } else {
        writeSigned(state, [](char* b, int32_t v) { *std::to_chars(b, b + 15, v).ptr = '\0'; });
    }
}
void litostr_snprintf(benchmark::State& state) {
    if (radixOf(state) == 16) {
        writeSigned(state, [](char* b, int32_t v) { std::snprintf(b, 16, "%x", static_cast<unsigned>(v)); });
    } else {
        writeSigned(state, [](char* b, int32_t v) { std::snprintf(b, 16, "%d", static_cast<int>(v)); });
    }
}

void lultostr_duv(benchmark::State& state) {
    const uint32_t radix = radixOf(state);
    writeUnsigned(state, [radix](char* b, uint32_t v) {
        uint32_t length = 16;
        lultostr(v, b, &length, radix);
    });
}
void lultostr_toChars(benchmark::State& state) {
    const int radix = static_cast<int>(radixOf(state));
    writeUnsigned(state, [radix](char* b, uint32_t v) { *std::to_chars(b, b + 15, v, radix).ptr = '\0'; });
}
void lultostr_snprintf(benchmark::State& state) {
    const char* format = radixOf(state) == 16 ? "%x" : "%u";
    writeUnsigned(state, [format](char* b, uint32_t v) { std::snprintf(b, 16, format, static_cast<unsigned>(v)); });
}

// The same draw over 4M values, too many for a branch predictor to learn
// the lengths of. Over the 4,096 values cycled above, some processors learn
// the length of every value, and a writer that branches once per digit
// then never mispredicts, which no stream of real numbers allows.
constexpr size_t kUnlearnedInputs = size_t{1} << 22;

const std::vector<uint32_t>& unlearnedValues() {
    static const std::vector<uint32_t> v = [] {
        std::mt19937 rng(8);
        std::vector<uint32_t> out(kUnlearnedInputs);
        for (auto& x : out) x = static_cast<uint32_t>(rng()) >> (rng() % 32);
        return out;
    }();
    return v;
}

template <typename Write>
void writeUnlearned(benchmark::State& state, Write write) {
    const auto& v = unlearnedValues();
    char buffer[16];
    size_t i = 0;
    for (auto _ : state) {
        write(buffer, v[i++ & (kUnlearnedInputs - 1)]);
        benchmark::DoNotOptimize(buffer);
    }
    state.SetItemsProcessed(state.iterations());
}

// The signed values as signedValue makes them from the draw.
void litostrUnlearned_duv(benchmark::State& state) {
    const uint32_t radix = radixOf(state);
    writeUnlearned(state, [radix](char* b, uint32_t v) {
        uint32_t length = 16;
        const auto half = static_cast<int32_t>(v >> 1);
        litostr((v & 1) ? -half : half, b, &length, radix);
    });
}
void litostrUnlearned_toChars(benchmark::State& state) {
    writeUnlearned(state, [](char* b, uint32_t v) {
        const auto half = static_cast<int32_t>(v >> 1);
        *std::to_chars(b, b + 15, (v & 1) ? -half : half).ptr = '\0';
    });
}

void lultostrUnlearned_duv(benchmark::State& state) {
    const uint32_t radix = radixOf(state);
    writeUnlearned(state, [radix](char* b, uint32_t v) {
        uint32_t length = 16;
        lultostr(v, b, &length, radix);
    });
}
void lultostrUnlearned_toChars(benchmark::State& state) {
    const int radix = static_cast<int>(radixOf(state));
    writeUnlearned(state, [radix](char* b, uint32_t v) { *std::to_chars(b, b + 15, v, radix).ptr = '\0'; });
}

// The radix is the benchmark's argument: 10 takes the library's own decimal
// reader, 16 the C library's conversion behind the library's checks.
template <typename Parse>
void parse(benchmark::State& state, Parse parseOne) {
    const int radix = static_cast<int>(state.range(0));
    const auto& texts = signedTexts(radix);
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(parseOne(texts[i++ & (kInputs - 1)].c_str(), radix));
    state.SetItemsProcessed(state.iterations());
}

void lstrtoi_duv(benchmark::State& state) {
    parse(state, [](const char* s, int radix) {
        int32_t v = 0;
        lstrtoi(s, &v, radix);
        return v;
    });
}
void lstrtoi_strtol(benchmark::State& state) {
    parse(state, [](const char* s, int radix) {
        char* end = nullptr;
        return std::strtol(s, &end, radix);
    });
}

// Pairs of identifiers of 4 to 40 letters that differ in case only, so that
// every comparison walks both strings to their terminators.
const std::vector<std::pair<std::string, std::string>>& casePairs() {
    static const std::vector<std::pair<std::string, std::string>> v = [] {
        std::mt19937 rng(11);
        std::vector<std::pair<std::string, std::string>> out;
        for (size_t i = 0; i < kInputs; ++i) {
            std::string a(4 + rng() % 37, 'a'), b;
            for (char& c : a) c = static_cast<char>('a' + rng() % 26);
            for (char c : a) b += (rng() & 1) ? static_cast<char>(c - 'a' + 'A') : c;
            out.emplace_back(a, b);
        }
        return out;
    }();
    return v;
}

template <typename Compare>
void compare(benchmark::State& state, Compare compareOne) {
    const auto& pairs = casePairs();
    size_t i = 0;
    for (auto _ : state) {
        const auto& [a, b] = pairs[i++ & (kInputs - 1)];
        benchmark::DoNotOptimize(compareOne(a.c_str(), b.c_str()));
    }
    state.SetItemsProcessed(state.iterations());
}

void lstrcasecmp_duv(benchmark::State& state) {
    compare(state, [](const char* a, const char* b) {
        int32_t result = 0;
        lstrcasecmp(a, b, &result);
        return result;
    });
}
void lstrcasecmp_libc(benchmark::State& state) {
    compare(state, [](const char* a, const char* b) { return strcasecmp(a, b); });
}

BENCHMARK(litostr_duv)->Arg(10)->Arg(16)->Name("Convert.litostr/duv");
BENCHMARK(litostr_toChars)->Arg(10)->Arg(16)->Name("Convert.litostr/std::to_chars");
BENCHMARK(litostr_snprintf)->Arg(10)->Arg(16)->Name("Convert.litostr/snprintf");
BENCHMARK(lultostr_duv)->Arg(10)->Arg(16)->Name("Convert.lultostr/duv");
BENCHMARK(lultostr_toChars)->Arg(10)->Arg(16)->Name("Convert.lultostr/std::to_chars");
BENCHMARK(lultostr_snprintf)->Arg(10)->Arg(16)->Name("Convert.lultostr/snprintf");
BENCHMARK(litostrUnlearned_duv)->Arg(10)->Name("Convert.litostr.unlearned/duv");
BENCHMARK(litostrUnlearned_toChars)->Arg(10)->Name("Convert.litostr.unlearned/std::to_chars");
BENCHMARK(lultostrUnlearned_duv)->Arg(10)->Arg(16)->Name("Convert.lultostr.unlearned/duv");
BENCHMARK(lultostrUnlearned_toChars)->Arg(10)->Arg(16)->Name("Convert.lultostr.unlearned/std::to_chars");
BENCHMARK(lstrtoi_duv)->Arg(10)->Arg(16)->Name("Convert.lstrtoi/duv");
BENCHMARK(lstrtoi_strtol)->Arg(10)->Arg(16)->Name("Convert.lstrtoi/strtol");
BENCHMARK(lstrcasecmp_duv)->Name("Convert.lstrcasecmp/duv");
BENCHMARK(lstrcasecmp_libc)->Name("Convert.lstrcasecmp/strcasecmp");

}  // namespace
