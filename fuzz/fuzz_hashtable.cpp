// SPDX-License-Identifier: MIT
// A hash table driven by an operation stream and compared with a model
// after every operation: contents, the stored key pointers, growth, the
// entry pool and its reuse order, and the whole chain structure.
//
// Input: one byte of configuration, then one operation per three bytes
// (operation, key, value).
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

#include "fuzz_common.h"
#include "pcrc.h"
#include "phashtable.h"

using duv_fuzz::Input;

namespace {

// Key 0 is NULL; the others are strings, each in two copies at different
// addresses, so that equal keys arrive through different pointers. There
// are enough of them to need several entry blocks.
constexpr int kKeys = 40;
constexpr const char* kSpecial[] = {"", "a", "b", "abc", "123456789", "apple", "key", "A", "B", "C", "D"};

// Built by the compiler, so that the target needs no set-up of its own:
// the special keys, then "k" and the key's number.
struct KeyTexts {
    char text[2][kKeys][12];
};
constexpr KeyTexts kKeyTexts = [] {
    static_assert(kKeys <= 100, "two digits at the most");
    constexpr int special = sizeof kSpecial / sizeof kSpecial[0];
    KeyTexts keys{};
    for (auto& copy : keys.text) {
        for (int id = 1; id < kKeys; ++id) {
            char* t = copy[id];
            if (id <= special) {
                for (const char* s = kSpecial[id - 1]; *s; ++s) *t++ = *s;
                continue;
            }
            *t++ = 'k';
            if (id >= 10) *t++ = static_cast<char>('0' + id / 10);
            *t = static_cast<char>('0' + id % 10);
        }
    }
    return keys;
}();

const char* keyPointer(int id, int copy) {
    return id == 0 ? nullptr : kKeyTexts.text[copy][id];
}

int valuePool[4];
void* valueFor(uint8_t b) {
    return b % 5 == 4 ? nullptr : &valuePool[b % 5];
}

// A deliberately poor hash, to make long chains and moves during growth;
// it counts its calls, and NULL is a key like any other.
long hashCalls;
uint32_t weakHash(const void* key) {
    ++hashCalls;
    // NULL has to be answered before the string is read. The key strings give 0, 7 to 10, 22, 24,
    // 36 and 64, so 5 belongs to NULL alone.
    if (!key) return 5;
    const auto* s = static_cast<const char*>(key);
    return static_cast<uint32_t>(std::strlen(s)) * 7u + (static_cast<unsigned char>(s[0]) & 3u);
}

// Called only for keys of equal hash codes, neither of them NULL.
int checkingCompare(const void* a, const void* b) {
    FUZZ_CHECK(a != nullptr && b != nullptr);
    // The two weakHash() calls below are the test's own. Without putting the counter back, a
    // lookup that compares keys would seem to hash more than once and trip HashCallCheck.
    const long calls = hashCalls;
    FUZZ_CHECK(weakHash(a) == weakHash(b));
    hashCalls = calls;
    return std::strcmp(static_cast<const char*>(a), static_cast<const char*>(b));
}

uint32_t defaultHash(const void* key) {
    return ~pcrcComputeString(static_cast<const LCHAR*>(key));
}

// Holds the key pointer of the insertion that created the mapping, which tells the two copies of a
// key apart.
struct Stored {
    void* value;
    const void* key;
};

// A free entry on the model's stack is either one that was in use (its
// address is known) or the k-th entry of the newest block.
struct FreeEntry {
    // Null for an entry that was never handed out, which is then found by blockIndex; a returned
    // entry has its address here and -1 as index.
    PHashTableEntry* entry;
    int blockIndex;
};

struct Model {
    std::map<int, Stored> contents;
    // Neither this nor loadFactor has a default; both are set right after the table is created,
    // before the first checkStructure().
    uint32_t capacity;
    float loadFactor;
    int blocks = 0;
    // The back is the top of the stack: the entry expected to be handed out next.
    std::vector<FreeEntry> freeStack;

    // The fraction is cut off: capacity 3 with factor 0.75 gives 2. Capacity 1 with 0.25 gives 0,
    // so even the first insertion makes the table grow.
    uint32_t threshold() const { return static_cast<uint32_t>(static_cast<float>(capacity) * loadFactor); }
};

struct Fixture {
    PHashTable* table = nullptr;
    Model model;
    bool counting = false;                    // the weak hash is in use
    std::map<int, PHashTableEntry*> entries;  // handed out, still in use
};

uint32_t hashOf(const Fixture& f, const void* key) {
    if (!f.counting) return defaultHash(key);
    const long calls = hashCalls;
    const uint32_t h = weakHash(key);
    hashCalls = calls;
    return h;
}

// Walks the buckets, then the free list, then the block list, and requires their counts to agree
// with each other and with the model. Runs after creation and after each operation.
void checkStructure(const Fixture& f) {
    const PHashTable* t = f.table;
    const Model& m = f.model;
    FUZZ_CHECK(t->capacity == m.capacity);
    FUZZ_CHECK(t->threshold == m.threshold());
    FUZZ_CHECK(t->size == m.contents.size());
    uint32_t inUse = 0;
    for (uint32_t i = 0; i < t->capacity; ++i) {
        const PHashTableEntry* prev = nullptr;
        for (const PHashTableEntry* e = t->entries[i]; e; prev = e, e = e->nextEntry) {
            FUZZ_CHECK(e->prevEntry == prev);
            FUZZ_CHECK(e->table == t);
            FUZZ_CHECK(e->bucketIndex == i);
            FUZZ_CHECK(e->hashCode % t->capacity == i);
            FUZZ_CHECK(e->hashCode == hashOf(f, e->key));
            // Counting inside the loop also ends the walk if a damaged chain runs in a circle.
            FUZZ_CHECK(++inUse <= t->size);
        }
    }
    FUZZ_CHECK(inUse == t->size);
    uint32_t free = 0;
    for (const PHashTableEntry* e = t->freeList; e; e = e->nextEntry) FUZZ_CHECK(++free <= 16u * m.blocks);
    int blocks = 0;
    for (const PHashTableEntryBlock* b = t->entryBlocks; b; b = b->nextBlock) ++blocks;
    FUZZ_CHECK(blocks == m.blocks);
    // An entry is either in a chain or on the free list, and a block holds 16: with 2 blocks and
    // 20 keys, 12 entries must be free.
    FUZZ_CHECK(free + inUse == 16u * static_cast<uint32_t>(blocks));
    FUZZ_CHECK(free == m.freeStack.size());
    // Entry pointers handed out earlier still lead to their keys.
    for (const auto& [id, entry] : f.entries) {
        const void* key = &valuePool;  // anything but a key
        FUZZ_CHECK(PHashTableEntryGetKeyValue(entry, &key, nullptr) == DUV_SUCCESS);
        FUZZ_CHECK(key == m.contents.at(id).key);
    }
}

// The entry a new key received must be the one the pool hands out next.
void checkTakenEntry(Fixture& f, int id) {
    // This lookup hashes the key again, so it has to run after the HashCallCheck scope in put()
    // has closed.
    PHashTableEntry* entry = nullptr;
    FUZZ_CHECK(PHashTableGetEntry(f.table, keyPointer(id, 0), &entry) == DUV_SUCCESS);
    Model& m = f.model;
    // An empty stack means the insertion had to add a block. Indices are pushed from 15 down to 0,
    // so blockEntries[0] comes out first, then 1, and so on.
    if (m.freeStack.empty()) {
        ++m.blocks;
        for (int k = 15; k >= 0; --k) m.freeStack.push_back({nullptr, k});
    }
    const FreeEntry next = m.freeStack.back();
    m.freeStack.pop_back();
    if (next.entry) {
        FUZZ_CHECK(entry == next.entry);
    } else {
        // A block is added only when the stack is empty, so an entry known by index alone always
        // belongs to the newest block, the head of entryBlocks.
        FUZZ_CHECK(entry == &f.table->entryBlocks->blockEntries[next.blockIndex]);
    }
    f.entries[id] = entry;
}

// Moves a removed key's entry to the top of the free stack, so the next new key must receive that
// same entry. The model's mapping is erased here, so callers must read the old value first.
void forgetEntry(Fixture& f, int id) {
    auto it = f.entries.find(id);
    FUZZ_CHECK(it != f.entries.end());
    f.model.freeStack.push_back({it->second, -1});
    f.entries.erase(it);
    f.model.contents.erase(id);
}

// Every lookup hashes the key exactly once; the weak hash counts it.
struct HashCallCheck {
    const Fixture& f;
    long expected;
    long start = hashCalls;
    ~HashCallCheck() {
        // The check happens when the object goes out of scope, so the enclosing braces decide
        // which table calls are counted. The default hash keeps no count and is skipped.
        if (f.counting) FUZZ_CHECK(hashCalls - start == expected);
    }
};

void put(Fixture& f, int id, const void* key, void* value, bool wantOld) {
    Model& m = f.model;
    void* old = &valuePool;
    {
        // One call is allowed even when the insertion makes the table grow, so moving entries must
        // rely on their stored hash codes.
        HashCallCheck once{f, 1};
        FUZZ_CHECK(PHashTablePutValue(f.table, key, value, wantOld ? &old : nullptr) == DUV_SUCCESS);
    }
    auto it = m.contents.find(id);
    if (it != m.contents.end()) {
        if (wantOld) FUZZ_CHECK(old == it->second.value);
        it->second.value = value;  // the key pointer stored first stays
        return;
    }
    if (wantOld) FUZZ_CHECK(old == nullptr);
    // The size before the insertion decides, so this must precede the new mapping. Capacity 3 with
    // threshold 2 grows to 7 on the third new key; replacing a value returned above and never
    // grows the table.
    if (m.contents.size() >= m.threshold()) m.capacity = 2 * m.capacity + 1;
    m.contents[id] = {value, key};
    checkTakenEntry(f, id);
}

void iterate(Fixture& f, bool removeAll) {
    PHashTableEntry* e = nullptr;
    FUZZ_CHECK(PHashTableEntryGetFirst(f.table, &e) == DUV_SUCCESS);
    std::map<const void*, int> seen;
    const size_t size = f.model.contents.size();
    uint32_t count = 0;
    uint32_t lastBucket = 0;
    while (e) {
        FUZZ_CHECK(++count <= size);
        // Entries must come in rising bucket order, with entries of one chain next to each other.
        FUZZ_CHECK(e->bucketIndex >= lastBucket);
        lastBucket = e->bucketIndex;
        ++seen[e->key];
        PHashTableEntry* current = e;
        // Step on before removing: the free list is linked through nextEntry as well, so a removed
        // entry no longer leads to the rest of its chain.
        FUZZ_CHECK(PHashTableEntryAdvance(&e) == DUV_SUCCESS);
        if (removeAll) {
            for (const auto& [id, stored] : f.model.contents) {
                if (stored.key != current->key) continue;
                FUZZ_CHECK(PHashTableEntryRemove(current) == DUV_SUCCESS);
                forgetEntry(f, id);
                // forgetEntry() erased the element this loop stands on, so the loop must not
                // continue.
                break;
            }
        }
    }
    if (removeAll) {
        FUZZ_CHECK(f.model.contents.empty());
        return;
    }
    FUZZ_CHECK(count == size);
    for (const auto& [id, stored] : f.model.contents) FUZZ_CHECK(seen[stored.key] == 1);
    PHashTableEntry* none = nullptr;
    FUZZ_CHECK(PHashTableEntryAdvance(&none) == DUV_INVALID_ARGUMENT);
}

void apply(Fixture& f, uint8_t op, uint8_t keyByte, uint8_t valueByte) {
    const int id = keyByte % kKeys;
    const void* key = keyPointer(id, (keyByte / kKeys) & 1);
    void* value = valueFor(valueByte);
    Model& m = f.model;
    auto it = m.contents.find(id);
    const bool present = it != m.contents.end();
    switch (op % 9) {
        case 0:
        case 1:
            put(f, id, key, value, (valueByte & 0x80) != 0);
            break;
        case 2: {
            void* got = &valuePool;
            HashCallCheck once{f, 1};
            FUZZ_CHECK(PHashTableGetValue(f.table, key, &got) == (present ? DUV_SUCCESS : DUV_NO_MATCH_ERROR));
            FUZZ_CHECK(got == (present ? it->second.value : nullptr));
            break;
        }
        case 3: {
            int exists = 7;
            HashCallCheck once{f, 1};
            FUZZ_CHECK(PHashTableContainsKey(f.table, key, &exists) == DUV_SUCCESS);
            FUZZ_CHECK(exists == (present ? 1 : 0));
            break;
        }
        case 4: {
            void* old = &valuePool;
            {
                HashCallCheck once{f, 1};
                FUZZ_CHECK(PHashTableRemoveValue(f.table, key, &old) == DUV_SUCCESS);
            }
            FUZZ_CHECK(old == (present ? it->second.value : nullptr));
            if (present) forgetEntry(f, id);
            break;
        }
        case 5: {
            PHashTableEntry* entry = reinterpret_cast<PHashTableEntry*>(&valuePool);
            PHashTableEntry* const untouched = entry;
            {
                HashCallCheck once{f, 1};
                FUZZ_CHECK(PHashTableGetEntry(f.table, key, &entry) == (present ? DUV_SUCCESS : DUV_NO_MATCH_ERROR));
            }
            if (!present) {
                FUZZ_CHECK(entry == untouched);
                break;
            }
            FUZZ_CHECK(entry == f.entries.at(id));
            HashCallCheck none{f, 0};
            if (valueByte & 1) {
                FUZZ_CHECK(PHashTableEntryRemove(entry) == DUV_SUCCESS);
                forgetEntry(f, id);
            } else {
                void* old = &valuePool;
                FUZZ_CHECK(PHashTableEntrySetValue(entry, value, &old) == DUV_SUCCESS);
                FUZZ_CHECK(old == it->second.value);
                it->second.value = value;
            }
            break;
        }
        case 6: {
            HashCallCheck none{f, 0};
            iterate(f, false);
            break;
        }
        case 7: {
            uint32_t size = 0;
            FUZZ_CHECK(PHashTableGetSize(f.table, &size) == DUV_SUCCESS && size == m.contents.size());
            break;
        }
        default:
            if (valueByte % 8 == 0) {  // rare, so that tables get full
                HashCallCheck none{f, 0};
                iterate(f, true);
            }
            break;
    }
}

// The index is three bits of the configuration byte, so there must be exactly eight factors.
const float kLoadFactors[] = {0.25f, 0.5f, 0.7f, 0.75f, 1.0f, 2.0f, 3.5f, 16.0f};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in(data, size);
    Fixture f;
    const uint8_t config = in.byte();
    PHashTableArgs args = {};
    // Bits 5 to 7 give a capacity of 1 to 8, bits 2 to 4 the load factor, bits 0 and 1 the kind of
    // table. For 0xB6 that is capacity 6, factor 2.0 and the weak hash, with a threshold of 12.
    args.capacity = 1 + (config >> 5);
    args.maxLoadFactor = kLoadFactors[(config >> 2) & 7];
    switch (config & 3) {
        case 0:
            FUZZ_CHECK(PHashTableCreate(nullptr, nullptr, &f.table) == DUV_SUCCESS);
            f.model.capacity = PHASHTABLE_DEFAULT_CAPACITY;
            f.model.loadFactor = PHASHTABLE_DEFAULT_LOAD_FACTOR;
            break;
        case 1:
        case 2:
            args.hashFunction = weakHash;
            args.compFunction = checkingCompare;
            f.counting = true;
            [[fallthrough]];
        // Kind 3 arrives here directly with both function pointers null, and is checked against
        // the default hash.
        default:
            FUZZ_CHECK(PHashTableCreate(&args, &f, &f.table) == DUV_SUCCESS);
            FUZZ_CHECK(f.table->tag == &f);
            f.model.capacity = args.capacity;
            f.model.loadFactor = args.maxLoadFactor;
            break;
    }
    checkStructure(f);
    while (!in.empty()) {
        const uint8_t op = in.byte();
        const uint8_t keyByte = in.byte();
        // The operation and key are read in statements of their own because the order in which
        // arguments are evaluated is not fixed. Bytes missing from a last, short operation read as
        // zero.
        apply(f, op, keyByte, in.byte());
        checkStructure(f);
    }
    FUZZ_CHECK(PHashTableDestroy(f.table) == DUV_SUCCESS);
    return 0;
}
