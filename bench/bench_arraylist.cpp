// SPDX-License-Identifier: MIT
// The pointer list against std::vector<void*> and GLib's GPtrArray: appends
// from empty, indexed reads, and removal from either end. Every list starts
// at its default capacity and grows by itself.
#include <benchmark/benchmark.h>
#include <glib.h>

#include <cstdint>
#include <vector>

#include "ArrayList.h"
#include "ArrayListImpl.h"

namespace {

constexpr uint32_t kElements = 10'000'000;
// Removing the first element moves all the others, so a run of n removals
// costs n^2 / 2 moves: kept small enough to finish in a few milliseconds.
constexpr uint32_t kFrontRemovals = 10'000;

void* element(uint32_t i) {
    return reinterpret_cast<void*>(static_cast<uintptr_t>(i) * 8 + 8);
}

// The three lists behind one face, so that each benchmark is written once.
struct DuvList {
    ArrayList* list = nullptr;
    DuvList() { ArrayListCreate(&list); }
    ~DuvList() { ArrayListDestroy(list); }
    void add(void* e) { ArrayListAdd(list, e); }
    void* get(uint32_t i) {
        void* e = nullptr;
        ArrayListGet(list, i, &e);
        return e;
    }
    uint32_t size() {
        uint32_t n = 0;
        ArrayListGetSize(list, &n);
        return n;
    }
    void removeLast() { ArrayListRemoveAtIndex(list, list->size - 1); }
    void removeFirst() { ArrayListRemoveAtIndex(list, 0); }
};

struct VectorList {
    std::vector<void*> v;
    void add(void* e) { v.push_back(e); }
    void* get(uint32_t i) { return v[i]; }
    uint32_t size() { return static_cast<uint32_t>(v.size()); }
    void removeLast() { v.pop_back(); }
    void removeFirst() { v.erase(v.begin()); }
};

struct GLibList {
    GPtrArray* a = g_ptr_array_new();
    ~GLibList() { g_ptr_array_free(a, TRUE); }
    void add(void* e) { g_ptr_array_add(a, e); }
    void* get(uint32_t i) { return g_ptr_array_index(a, i); }
    uint32_t size() { return a->len; }
    void removeLast() { g_ptr_array_remove_index(a, a->len - 1); }
    void removeFirst() { g_ptr_array_remove_index(a, 0); }
};

template <typename List>
void append(benchmark::State& state) {
    for (auto _ : state) {
        auto* list = new List;
        for (uint32_t i = 0; i < kElements; ++i) list->add(element(i));
        benchmark::DoNotOptimize(list->size());
        state.PauseTiming();
        delete list;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kElements);
}

template <typename List>
void get(benchmark::State& state) {
    List list;
    for (uint32_t i = 0; i < kElements; ++i) list.add(element(i));
    for (auto _ : state) {
        uintptr_t sum = 0;
        for (uint32_t i = 0; i < kElements; ++i) sum += reinterpret_cast<uintptr_t>(list.get(i));
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kElements);
}

template <typename List, bool fromFront>
void removeAll(benchmark::State& state) {
    const uint32_t n = fromFront ? kFrontRemovals : kElements;
    for (auto _ : state) {
        state.PauseTiming();
        auto* list = new List;
        for (uint32_t i = 0; i < n; ++i) list->add(element(i));
        state.ResumeTiming();
        for (uint32_t i = 0; i < n; ++i) {
            if constexpr (fromFront) {
                list->removeFirst();
            } else {
                list->removeLast();
            }
            // Otherwise the vector's loop of pop_back folds into one step.
            benchmark::DoNotOptimize(list);
        }
        benchmark::DoNotOptimize(list->size());
        state.PauseTiming();
        delete list;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// Each run builds or tears down whole lists outside the timed part; a fixed
// count of timed runs keeps the whole short.
BENCHMARK(append<DuvList>)->Name("ArrayList.Append10M/duv")->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(append<VectorList>)->Name("ArrayList.Append10M/std::vector")->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(append<GLibList>)->Name("ArrayList.Append10M/GPtrArray")->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(get<DuvList>)->Name("ArrayList.Get10M/duv")->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(get<VectorList>)->Name("ArrayList.Get10M/std::vector")->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(get<GLibList>)->Name("ArrayList.Get10M/GPtrArray")->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(removeAll<DuvList, false>)->Name("ArrayList.RemoveLast10M/duv")->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(removeAll<VectorList, false>)
    ->Name("ArrayList.RemoveLast10M/std::vector")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(8);
BENCHMARK(removeAll<GLibList, false>)
    ->Name("ArrayList.RemoveLast10M/GPtrArray")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(8);
BENCHMARK(removeAll<DuvList, true>)->Name("ArrayList.RemoveFirst10k/duv")->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(removeAll<VectorList, true>)
    ->Name("ArrayList.RemoveFirst10k/std::vector")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(8);
BENCHMARK(removeAll<GLibList, true>)
    ->Name("ArrayList.RemoveFirst10k/GPtrArray")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(8);

}  // namespace
