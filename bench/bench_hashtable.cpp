// The hash table with its default string keys against
// std::unordered_map<std::string_view, void*> and GLib's GHashTable with
// g_str_hash: a million distinct keys inserted into an empty table, looked
// up (present and absent), walked, and removed. Every table starts at its
// default size and grows by itself. Lookups use copies of the keys, so that
// every comparison reads two strings.
#include <benchmark/benchmark.h>
#include <glib.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "phashtable.h"

namespace {

constexpr uint32_t kKeys = 1'000'000;

struct Keys {
    std::vector<std::string> stored;   // the keys the tables hold
    std::vector<std::string> present;  // equal copies, in another order
    std::vector<std::string> absent;   // keys no table holds
};

// Keys like "item/3735928559": 6 to 15 characters, the digits scrambled so
// that neighbours share no long prefix.
const Keys& keys() {
    static const Keys k = [] {
        Keys out;
        std::mt19937 rng(5);
        for (uint32_t i = 0; i < kKeys; ++i) {
            out.stored.push_back("item/" + std::to_string(i * 2654435761u));
            out.absent.push_back("miss/" + std::to_string(i * 2654435761u));
        }
        out.present = out.stored;
        std::shuffle(out.present.begin(), out.present.end(), rng);
        return out;
    }();
    return k;
}

void* valueOf(uint32_t i) {
    return reinterpret_cast<void*>(static_cast<uintptr_t>(i) + 1);
}

struct DuvTable {
    PHashTable* t = nullptr;
    DuvTable() { PHashTableCreate(nullptr, nullptr, &t); }
    ~DuvTable() { PHashTableDestroy(t); }
    void put(const std::string& k, void* v) { PHashTablePutValue(t, k.c_str(), v, nullptr); }
    void* get(const std::string& k) {
        void* v = nullptr;
        PHashTableGetValue(t, k.c_str(), &v);
        return v;
    }
    void remove(const std::string& k) { PHashTableRemoveValue(t, k.c_str(), nullptr); }
    uintptr_t walk() {
        uintptr_t sum = 0;
        PHashTableEntry* e = nullptr;
        for (PHashTableEntryGetFirst(t, &e); e; PHashTableEntryAdvance(&e)) {
            sum += reinterpret_cast<uintptr_t>(e->value);
        }
        return sum;
    }
};

struct StdTable {
    std::unordered_map<std::string_view, void*> m;
    void put(const std::string& k, void* v) { m.insert_or_assign(std::string_view(k), v); }
    void* get(const std::string& k) {
        const auto it = m.find(k);
        return it == m.end() ? nullptr : it->second;
    }
    void remove(const std::string& k) { m.erase(k); }
    uintptr_t walk() {
        uintptr_t sum = 0;
        for (const auto& [key, value] : m) sum += reinterpret_cast<uintptr_t>(value);
        return sum;
    }
};

struct GLibTable {
    GHashTable* t = g_hash_table_new(g_str_hash, g_str_equal);
    ~GLibTable() { g_hash_table_destroy(t); }
    void put(const std::string& k, void* v) { g_hash_table_insert(t, const_cast<char*>(k.c_str()), v); }
    void* get(const std::string& k) { return g_hash_table_lookup(t, k.c_str()); }
    void remove(const std::string& k) { g_hash_table_remove(t, k.c_str()); }
    uintptr_t walk() {
        uintptr_t sum = 0;
        GHashTableIter it;
        gpointer key, value;
        g_hash_table_iter_init(&it, t);
        while (g_hash_table_iter_next(&it, &key, &value)) sum += reinterpret_cast<uintptr_t>(value);
        return sum;
    }
};

template <typename Table>
void fill(Table& table) {
    const auto& stored = keys().stored;
    for (uint32_t i = 0; i < kKeys; ++i) table.put(stored[i], valueOf(i));
}

template <typename Table>
void insert(benchmark::State& state) {
    keys();
    for (auto _ : state) {
        auto* table = new Table;
        fill(*table);
        state.PauseTiming();
        delete table;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}

template <typename Table, bool hit>
void lookup(benchmark::State& state) {
    Table table;
    fill(table);
    const auto& probes = hit ? keys().present : keys().absent;
    for (auto _ : state) {
        uintptr_t sum = 0;
        for (const std::string& k : probes) sum += reinterpret_cast<uintptr_t>(table.get(k));
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}

template <typename Table>
void iterate(benchmark::State& state) {
    Table table;
    fill(table);
    for (auto _ : state) benchmark::DoNotOptimize(table.walk());
    state.SetItemsProcessed(state.iterations() * kKeys);
}

template <typename Table>
void removeAll(benchmark::State& state) {
    keys();
    for (auto _ : state) {
        state.PauseTiming();
        auto* table = new Table;
        fill(*table);
        state.ResumeTiming();
        for (const std::string& k : keys().present) table->remove(k);
        state.PauseTiming();
        delete table;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}

// Each run builds its table first, outside the timed part; a fixed count
// of timed runs keeps the whole short.
template <typename Table>
bool registerTable(const char* implementation) {
    const auto add = [implementation](const char* operation, void (*fn)(benchmark::State&)) {
        const std::string name = std::string("HashTable.") + operation + "/" + implementation;
        benchmark::RegisterBenchmark(name.c_str(), fn)->Unit(benchmark::kMillisecond)->Iterations(5);
    };
    add("Insert1M", insert<Table>);
    add("LookupHit1M", lookup<Table, true>);
    add("LookupMiss1M", lookup<Table, false>);
    add("Iterate1M", iterate<Table>);
    add("Remove1M", removeAll<Table>);
    return true;
}

const bool registered = registerTable<DuvTable>("duv") && registerTable<StdTable>("std::unordered_map") &&
                        registerTable<GLibTable>("GHashTable");

}  // namespace
