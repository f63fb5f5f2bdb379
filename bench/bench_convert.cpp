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

// Values of every magnitude, count of them, drawn once from the seed.
template <size_t count, unsigned seed>
const std::vector<uint32_t>& drawnValues() {
    static const std::vector<uint32_t> v = [] {
        std::mt19937 rng(seed);
        std::vector<uint32_t> out(count);
        for (auto& x : out) x = static_cast<uint32_t>(rng()) >> (rng() % 32);
        return out;
    }();
    return v;
}

const std::vector<uint32_t>& values() {
    return drawnValues<kInputs, 7>();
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

// The values a writer cycles through: the draw above, or the 4M values
// below, signed or not. Each is read inside the timed loop, the same way for
// every writer it is given to.
uint32_t unsignedAt(size_t i) {
    return values()[i & (kInputs - 1)];
}
int32_t signedAt(size_t i) {
    return signedValue(i & (kInputs - 1));
}

// The same draw over 4M values, too many for a branch predictor to learn
// the lengths of. Over the 4,096 values cycled above, some processors learn
// the length of every value, and a writer that branches once per digit
// then never mispredicts, which no stream of real numbers allows.
constexpr size_t kUnlearnedInputs = size_t{1} << 22;

const std::vector<uint32_t>& unlearnedValues() {
    return drawnValues<kUnlearnedInputs, 8>();
}

uint32_t unlearnedUnsignedAt(size_t i) {
    return unlearnedValues()[i & (kUnlearnedInputs - 1)];
}
// Halved and signed as signedValue does, but by the value's own lowest bit.
int32_t unlearnedSignedAt(size_t i) {
    const uint32_t v = unlearnedUnsignedAt(i);
    const auto half = static_cast<int32_t>(v >> 1);
    return (v & 1) ? -half : half;
}

template <auto valueAt, typename Write>
void writeEach(benchmark::State& state, Write write) {
    char buffer[16];
    size_t i = 0;
    for (auto _ : state) {
        write(buffer, valueAt(i++));
        benchmark::DoNotOptimize(buffer);
    }
    state.SetItemsProcessed(state.iterations());
}

// The radix is the benchmark's argument, 10 or 16. In radix 16 litostr
// writes the 32-bit pattern of a negative value, so std::to_chars is given
// that pattern as an unsigned value there.
uint32_t radixOf(const benchmark::State& state) {
    return static_cast<uint32_t>(state.range(0));
}

// litostr or lultostr, over the values that valueAt gives.
template <auto valueAt, auto write>
void writeDuv(benchmark::State& state) {
    const uint32_t radix = radixOf(state);
    writeEach<valueAt>(state, [radix](char* b, auto v) {
        uint32_t length = 16;
        write(v, b, &length, radix);
    });
}

template <auto valueAt>
void litostr_toChars(benchmark::State& state) {
    if (radixOf(state) == 16) {
        writeEach<valueAt>(state, [](char* b, int32_t v) {
            *std::to_chars(b, b + 15, static_cast<uint32_t>(v), 16).ptr = '\0';
        });
    } else {
        writeEach<valueAt>(state, [](char* b, int32_t v) { *std::to_chars(b, b + 15, v).ptr = '\0'; });
    }
}
void litostr_snprintf(benchmark::State& state) {
    if (radixOf(state) == 16) {
        writeEach<signedAt>(state, [](char* b, int32_t v) { std::snprintf(b, 16, "%x", static_cast<unsigned>(v)); });
    } else {
        writeEach<signedAt>(state, [](char* b, int32_t v) { std::snprintf(b, 16, "%d", static_cast<int>(v)); });
    }
}

template <auto valueAt>
void lultostr_toChars(benchmark::State& state) {
    const int radix = static_cast<int>(radixOf(state));
    writeEach<valueAt>(state, [radix](char* b, uint32_t v) { *std::to_chars(b, b + 15, v, radix).ptr = '\0'; });
}
void lultostr_snprintf(benchmark::State& state) {
    const char* format = radixOf(state) == 16 ? "%x" : "%u";
    writeEach<unsignedAt>(state,
                          [format](char* b, uint32_t v) { std::snprintf(b, 16, format, static_cast<unsigned>(v)); });
}

// The radix is the benchmark's argument, 10 or 16.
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

BENCHMARK(writeDuv<signedAt, litostr>)->Arg(10)->Arg(16)->Name("Convert.litostr/duv");
BENCHMARK(litostr_toChars<signedAt>)->Arg(10)->Arg(16)->Name("Convert.litostr/std::to_chars");
BENCHMARK(litostr_snprintf)->Arg(10)->Arg(16)->Name("Convert.litostr/snprintf");
BENCHMARK(writeDuv<unsignedAt, lultostr>)->Arg(10)->Arg(16)->Name("Convert.lultostr/duv");
BENCHMARK(lultostr_toChars<unsignedAt>)->Arg(10)->Arg(16)->Name("Convert.lultostr/std::to_chars");
BENCHMARK(lultostr_snprintf)->Arg(10)->Arg(16)->Name("Convert.lultostr/snprintf");
BENCHMARK(writeDuv<unlearnedSignedAt, litostr>)->Arg(10)->Name("Convert.litostr.unlearned/duv");
BENCHMARK(litostr_toChars<unlearnedSignedAt>)->Arg(10)->Name("Convert.litostr.unlearned/std::to_chars");
BENCHMARK(writeDuv<unlearnedUnsignedAt, lultostr>)->Arg(10)->Arg(16)->Name("Convert.lultostr.unlearned/duv");
BENCHMARK(lultostr_toChars<unlearnedUnsignedAt>)->Arg(10)->Arg(16)->Name("Convert.lultostr.unlearned/std::to_chars");
BENCHMARK(lstrtoi_duv)->Arg(10)->Arg(16)->Name("Convert.lstrtoi/duv");
BENCHMARK(lstrtoi_strtol)->Arg(10)->Arg(16)->Name("Convert.lstrtoi/strtol");
BENCHMARK(lstrcasecmp_duv)->Name("Convert.lstrcasecmp/duv");
BENCHMARK(lstrcasecmp_libc)->Name("Convert.lstrcasecmp/strcasecmp");

}  // namespace
