// SPDX-License-Identifier: MIT
// Lines per second through the file logger against the same line written
// with fprintf and fflush: both flush every line to a regular file, so both
// pay one write to the system per line.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "plog.h"

namespace {

std::string temporaryPath(const char* name) {
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/" + name + "." + std::to_string(getpid());
}

constexpr const char* kCode = "DUV_INVALID_ARGUMENT";
constexpr const char* kSource = "portable/src/phashtable.cpp";

void Log_duv(benchmark::State& state) {
    const std::string path = temporaryPath("duv_bench_log");
    PLogger* logger = nullptr;
    FILE* file = std::fopen(path.c_str(), "w");
    if (!file || PLogCreateFileLogger(file, &logger) != DUV_SUCCESS || PLogInit(logger, 0) != DUV_SUCCESS) {
        state.SkipWithError("file logger not installed");
        return;
    }
    int line = 0;
    for (auto _ : state) benchmark::DoNotOptimize(PLogError("%s in %s:%d", kCode, kSource, ++line));
    PLogShutdown();  // closes the file
    std::remove(path.c_str());
    state.SetItemsProcessed(state.iterations());
}

void Log_fprintf(benchmark::State& state) {
    const std::string path = temporaryPath("duv_bench_fprintf");
    FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        state.SkipWithError("no temporary file");
        return;
    }
    int line = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::fprintf(file, "%s in %s:%d\n", kCode, kSource, ++line));
        std::fflush(file);
    }
    std::fclose(file);
    std::remove(path.c_str());
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(Log_duv)->Name("Log.PLogError/duv");
BENCHMARK(Log_fprintf)->Name("Log.PLogError/fprintf+fflush");

}  // namespace
