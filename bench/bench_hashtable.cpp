// SPDX-License-Identifier: MIT
// The hash table with its default string keys against
// std::unordered_map<std::string_view, void*> and GLib's GHashTable with
// g_str_hash: a million distinct keys inserted into an empty table, looked
// up (present and absent), walked, and removed. Every table starts at its
// default size and grows by itself. Lookups use copies of the keys, so that
// every comparison reads two strings. Two shapes of key: "item/" and a
// scrambled 32-bit number, held in std::string; and "key:" and a 64-bit
// number of any magnitude (5 to 24 characters), each key and each copy in
// an allocation of its own, the operations named "HashTable.Decimal.*".
#include <benchmark/benchmark.h>
#include <glib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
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
const Keys& itemKeys() {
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

// A std::string of more than 15 characters is an allocation of its own, a
// shorter one lies inside the string object; these keys are each allocated
// by themselves, as a program's keys often are.
struct OwnAllocation {
    std::unique_ptr<char[]> text;
    explicit OwnAllocation(const std::string& s) : text(new char[s.size() + 1]) {
        std::memcpy(text.get(), s.c_str(), s.size() + 1);
    }
    const char* c_str() const { return text.get(); }
    std::string_view view() const { return text.get(); }
};

struct DecimalKeys {
    std::vector<OwnAllocation> stored, present, absent;
};

// "key:" and a 64-bit number whose magnitude is drawn first, so that every
// length from 1 to 20 digits occurs; the absent keys are "key:" and numbers
// not drawn for the table.
const DecimalKeys& decimalKeys() {
    static const DecimalKeys k = [] {
        std::mt19937_64 rng(17);
        std::unordered_set<uint64_t> drawn;
        std::vector<uint64_t> numbers;
        while (numbers.size() < 2 * kKeys) {
            const uint64_t n = rng() >> (rng() % 64);
            if (drawn.insert(n).second) numbers.push_back(n);
        }
        std::shuffle(numbers.begin(), numbers.end(), rng);
        DecimalKeys out;
        std::vector<std::string> texts;
        for (uint32_t i = 0; i < kKeys; ++i) texts.push_back("key:" + std::to_string(numbers[i]));
        for (const auto& t : texts) out.stored.emplace_back(t);
        std::shuffle(texts.begin(), texts.end(), rng);
        for (const auto& t : texts) out.present.emplace_back(t);
        for (uint32_t i = kKeys; i < 2 * kKeys; ++i) out.absent.emplace_back("key:" + std::to_string(numbers[i]));
        return out;
    }();
    return k;
}

struct ItemShape {
    static const Keys& keys() { return itemKeys(); }
};
struct DecimalShape {
    static const DecimalKeys& keys() { return decimalKeys(); }
};

void* valueOf(uint32_t i) {
    return reinterpret_cast<void*>(static_cast<uintptr_t>(i) + 1);
}

struct DuvTable {
    PHashTable* t = nullptr;
    DuvTable() { PHashTableCreate(nullptr, nullptr, &t); }
    ~DuvTable() { PHashTableDestroy(t); }
    template <typename K>
    void put(const K& k, void* v) {
        PHashTablePutValue(t, k.c_str(), v, nullptr);
    }
    template <typename K>
    void* get(const K& k) {
        void* v = nullptr;
        PHashTableGetValue(t, k.c_str(), &v);
        return v;
    }
    template <typename K>
    void remove(const K& k) {
        PHashTableRemoveValue(t, k.c_str(), nullptr);
    }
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
    static std::string_view view(const std::string& k) { return k; }
    static std::string_view view(const OwnAllocation& k) { return k.view(); }
    template <typename K>
    void put(const K& k, void* v) {
        m.insert_or_assign(view(k), v);
    }
    template <typename K>
    void* get(const K& k) {
        const auto it = m.find(view(k));
        return it == m.end() ? nullptr : it->second;
    }
    template <typename K>
    void remove(const K& k) {
        m.erase(view(k));
    }
    uintptr_t walk() {
        uintptr_t sum = 0;
        for (const auto& [key, value] : m) sum += reinterpret_cast<uintptr_t>(value);
        return sum;
    }
};

struct GLibTable {
    GHashTable* t = g_hash_table_new(g_str_hash, g_str_equal);
    ~GLibTable() { g_hash_table_destroy(t); }
    template <typename K>
    void put(const K& k, void* v) {
        g_hash_table_insert(t, const_cast<char*>(k.c_str()), v);
    }
    template <typename K>
    void* get(const K& k) {
        return g_hash_table_lookup(t, k.c_str());
    }
    template <typename K>
    void remove(const K& k) {
        g_hash_table_remove(t, k.c_str());
    }
    uintptr_t walk() {
        uintptr_t sum = 0;
        GHashTableIter it;
        gpointer key, value;
        g_hash_table_iter_init(&it, t);
        while (g_hash_table_iter_next(&it, &key, &value)) sum += reinterpret_cast<uintptr_t>(value);
        return sum;
    }
};

template <typename Shape, typename Table>
void fill(Table& table) {
    const auto& stored = Shape::keys().stored;
    for (uint32_t i = 0; i < kKeys; ++i) table.put(stored[i], valueOf(i));
}

template <typename Shape, typename Table>
void insert(benchmark::State& state) {
    Shape::keys();
    for (auto _ : state) {
        auto* table = new Table;
        fill<Shape>(*table);
        state.PauseTiming();
        delete table;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}

template <typename Shape, typename Table, bool hit>
void lookup(benchmark::State& state) {
    Table table;
    fill<Shape>(table);
    const auto& probes = hit ? Shape::keys().present : Shape::keys().absent;
    for (auto _ : state) {
        uintptr_t sum = 0;
        for (const auto& k : probes) sum += reinterpret_cast<uintptr_t>(table.get(k));
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}

template <typename Table>
void iterate(benchmark::State& state) {
    Table table;
    fill<ItemShape>(table);
    for (auto _ : state) benchmark::DoNotOptimize(table.walk());
    state.SetItemsProcessed(state.iterations() * kKeys);
}

template <typename Table>
void removeAll(benchmark::State& state) {
    itemKeys();
    for (auto _ : state) {
        state.PauseTiming();
        auto* table = new Table;
        fill<ItemShape>(*table);
        state.ResumeTiming();
        for (const std::string& k : itemKeys().present) table->remove(k);
        state.PauseTiming();
        delete table;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}

// Each run builds its table first, outside the timed part; a fixed count
// of timed runs keeps the whole short. The three tables of one operation
// are registered one after another, so that they are measured close
// together in time on a machine whose load drifts.
template <template <typename> class Operation>
void registerOperation(const char* operation) {
    const auto add = [operation](const char* implementation, void (*fn)(benchmark::State&)) {
        const std::string name = std::string("HashTable.") + operation + "/" + implementation;
        benchmark::RegisterBenchmark(name.c_str(), fn)->Unit(benchmark::kMillisecond)->Iterations(5);
    };
    add("duv", Operation<DuvTable>::run);
    add("std::unordered_map", Operation<StdTable>::run);
    add("GHashTable", Operation<GLibTable>::run);
}

template <typename Shape>
struct ForShape {
    template <typename Table>
    struct Insert {
        static void run(benchmark::State& state) { insert<Shape, Table>(state); }
    };
    template <typename Table>
    struct Hit {
        static void run(benchmark::State& state) { lookup<Shape, Table, true>(state); }
    };
    template <typename Table>
    struct Miss {
        static void run(benchmark::State& state) { lookup<Shape, Table, false>(state); }
    };
};

template <typename Table>
struct Iterate {
    static void run(benchmark::State& state) { iterate<Table>(state); }
};
template <typename Table>
struct Remove {
    static void run(benchmark::State& state) { removeAll<Table>(state); }
};

const bool registered = [] {
    registerOperation<ForShape<ItemShape>::Insert>("Insert1M");
    registerOperation<ForShape<ItemShape>::Hit>("LookupHit1M");
    registerOperation<ForShape<ItemShape>::Miss>("LookupMiss1M");
    registerOperation<Iterate>("Iterate1M");
    registerOperation<Remove>("Remove1M");
    registerOperation<ForShape<DecimalShape>::Insert>("Decimal.Insert1M");
    registerOperation<ForShape<DecimalShape>::Hit>("Decimal.LookupHit1M");
    registerOperation<ForShape<DecimalShape>::Miss>("Decimal.LookupMiss1M");
    return true;
}();

}  // namespace
