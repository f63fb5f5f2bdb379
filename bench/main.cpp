// SPDX-License-Identifier: MIT
// Runs every benchmark, then sets each of this library's results beside its
// peers' from the same run: the machine is shared and noisy, so only ratios
// taken close together in time mean anything.
//
// Naming: a benchmark is "Operation/Implementation" with its arguments after
// it; this library's implementation is "duv". Each duv result is compared
// with every other implementation of the same operation and arguments. A
// benchmark that times this library and a peer itself, in alternation,
// reports their ratio in a counter "ratio" and is listed apart.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr const char* kOurs = "duv";

struct Result {
    double rate = 0;     // bytes or items per second; 0 when not counted
    bool bytes = false;  // the rate counts bytes
    double seconds = 0;  // time per iteration
};

struct Key {
    std::string operation, implementation, args;
    bool operator<(const Key& o) const {
        return std::tie(operation, args, implementation) < std::tie(o.operation, o.args, o.implementation);
    }
};

// A run that failed or was skipped has no time to compare. Benchmark 1.8
// replaced the error_occurred flag with the skipped state.
template <typename Run>
bool hasNoTime(const Run& run) {
    if constexpr (requires { run.skipped; }) {
        return static_cast<int>(run.skipped) != 0;
    } else {
        return run.error_occurred;
    }
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    using ConsoleReporter::ConsoleReporter;

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions, the median stands for the group.
        bool repeated = false;
        for (const Run& run : runs) repeated |= run.run_type == Run::RT_Aggregate;
        for (const Run& run : runs) {
            if (hasNoTime(run)) continue;
            if (repeated && (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median")) continue;
            const std::string& name = run.run_name.function_name;
            const size_t slash = name.find('/');
            if (slash == std::string::npos) continue;
            Result r;
            r.seconds = run.GetAdjustedRealTime() * timeUnitSeconds(run.time_unit);
            if (auto it = run.counters.find("bytes_per_second"); it != run.counters.end()) {
                r.rate = it->second.value;
                r.bytes = true;
            } else if (auto it2 = run.counters.find("items_per_second"); it2 != run.counters.end()) {
                r.rate = it2->second.value;
            }
            const Key key{name.substr(0, slash), name.substr(slash + 1), run.run_name.args};
            if (auto it = run.counters.find("ratio"); it != run.counters.end()) {
                paired_[key] = it->second.value;
                continue;
            }
            results_[key] = r;
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nRatios: this library's throughput over the peer's (above 1: this library is faster)\n");
        std::printf("%-26s %-10s %-26s %14s %14s %8s\n", "operation", "argument", "peer", "duv", "peer", "ratio");
        for (const auto& [key, ours] : results_) {
            if (key.implementation != kOurs) continue;
            for (const auto& [peerKey, peer] : results_) {
                if (peerKey.operation != key.operation || peerKey.args != key.args || peerKey.implementation == kOurs)
                    continue;
                const bool byRate = ours.rate > 0 && peer.rate > 0;
                const double ratio = byRate ? ours.rate / peer.rate : peer.seconds / ours.seconds;
                std::printf("%-26s %-10s %-26s %14s %14s %8.2f\n",
                            key.operation.c_str(),
                            key.args.empty() ? "-" : key.args.c_str(),
                            peerKey.implementation.c_str(),
                            describe(ours, byRate).c_str(),
                            describe(peer, byRate).c_str(),
                            ratio);
            }
        }
        if (paired_.empty()) return;
        std::printf("\nPaired: this library and the peer in alternating batches, the median of the pairs' ratios\n");
        std::printf("%-26s %-10s %-26s %8s\n", "operation", "argument", "peer", "ratio");
        for (const auto& [key, ratio] : paired_) {
            std::printf("%-26s %-10s %-26s %8.2f\n",
                        key.operation.c_str(),
                        key.args.empty() ? "-" : key.args.c_str(),
                        key.implementation.c_str(),
                        ratio);
        }
    }

private:
    static double timeUnitSeconds(benchmark::TimeUnit unit) {
        switch (unit) {
            case benchmark::kNanosecond:
                return 1e-9;
            case benchmark::kMicrosecond:
                return 1e-6;
            case benchmark::kMillisecond:
                return 1e-3;
            default:
                return 1;
        }
    }

    static std::string describe(const Result& r, bool byRate) {
        char text[32];
        if (!byRate) {
            std::snprintf(text, sizeof text, "%.3g s", r.seconds);
        } else if (r.bytes) {
            std::snprintf(text, sizeof text, "%.2f GiB/s", r.rate / (1u << 30));
        } else {
            std::snprintf(text, sizeof text, "%.1f M/s", r.rate / 1e6);
        }
        return text;
    }

    std::map<Key, Result> results_;
    // Runs that measure the ratio themselves, in a counter of that name.
    std::map<Key, double> paired_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_ColorTabular
                                                 : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
