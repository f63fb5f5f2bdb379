// SPDX-License-Identifier: MIT
#include "phashtable.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "DUV_ReturnCode.h"
#include "LCHAR.h"
#include "crc/entry.h"
#include "plogInternal.h"

static_assert(PHASHTABLE_BLOCK_ENTRIES == 16);
static_assert(offsetof(PHashTableEntryBlock, nextBlock) >= sizeof(PHashTableEntry) * PHASHTABLE_BLOCK_ENTRIES);

namespace {

constexpr uint32_t kBlockEntries = PHASHTABLE_BLOCK_ENTRIES;

// The CRC-32/BZIP2 of the string; NULL and "" both hash to 0. It is the
// inverse of pcrcComputeString, computed by that function's own core, which
// calls the path chosen for this processor straight away.
uint32_t hashString(const void* key) {
    return ~pcrc::computeString(static_cast<const LCHAR*>(key));
}

// strcmp has its own signature; calling it through the comparison type
// would be undefined, so it is reached through this wrapper.
int compareStrings(const void* key1, const void* key2) {
    return std::strcmp(static_cast<const char*>(key1), static_cast<const char*>(key2));
}

// capacity times the load factor, truncated. The product is taken in single
// precision on purpose: 10 buckets at 0.7 give exactly 7.0f and so 7, where
// a double product would truncate to 6. Each step goes through a volatile
// float so that an x87 unit, which would otherwise keep both the converted
// capacity and the product in extended precision, rounds them as any other
// target does. A product that is no 32-bit count (NaN, infinite, 2^32 or
// more) is refused rather than converted, since that conversion is undefined.
bool computeThreshold(uint32_t capacity, float loadFactor, uint32_t* threshold) {
    volatile float rounded = static_cast<float>(capacity);
    rounded = rounded * loadFactor;
    const float product = rounded;
    if (!(product >= 0.0f && product < 4294967296.0f)) return false;
    *threshold = static_cast<uint32_t>(product);
    return true;
}

// A new table whose threshold is no 32-bit count (a NaN load factor, or one
// so large that the product passes 2^32) gets a limit that size never
// reaches: it keeps its buckets and simply never grows.
uint32_t creationThreshold(uint32_t capacity, float loadFactor) {
    uint32_t threshold;
    return computeThreshold(capacity, loadFactor, &threshold) ? threshold : UINT32_MAX;
}

constexpr size_t kBucketSize = sizeof(PHashTableEntry*);

// Ahead of the bucket array, in the same allocation, each bucket has a byte
// in which every entry of its chain has set the bit its code selects: a
// lookup whose bit is clear knows the key is absent without reading the
// bucket or any entry. A chain of n entries sets at most n of the eight
// bits, so about seven absent keys in eight stop at the byte, which put
// lookups of absent keys ahead of GHashTable's (docs/performance.md, "The
// second round: writers, case-blind comparison, hash table"); the bytes add
// an eighth to the bucket array on 64-bit targets. Bucket b's byte lies b + 1 bytes before
// the first bucket, a place that does not depend on the capacity.
uint8_t* filterByte(const PHashTable* t, uint32_t bucket) {
    return reinterpret_cast<uint8_t*>(t->entries) - 1 - bucket;
}

// The top bits of a multiplication, so that codes of one bucket, which
// agree modulo the capacity, still spread over the bits.
uint8_t filterBit(uint32_t hash) {
    return static_cast<uint8_t>(1u << ((hash * 0x9E3779B9u) >> 29));
}

// The filter's bytes, rounded up so that the buckets behind them stay
// aligned.
size_t filterBytes(uint32_t capacity) {
    constexpr size_t align = alignof(PHashTableEntry*);
    return (static_cast<size_t>(capacity) + align - 1) / align * align;
}

bool bucketArrayBytes(uint32_t capacity, size_t* bytes) {
    size_t buckets;
    return !__builtin_mul_overflow(static_cast<size_t>(capacity), kBucketSize, &buckets) &&
           !__builtin_add_overflow(buckets, filterBytes(capacity), bytes);
}

void* bucketAllocation(const PHashTable* t) {
    return reinterpret_cast<uint8_t*>(t->entries) - filterBytes(t->capacity);
}

// A removal clears the byte once its bucket is empty. Until then, or until
// the next growth, the removed entry's bit may stay set: a bit too many only
// sends a lookup down the chain. Rebuilding the byte from the rest of the
// chain would wait on the entries after the removed one, which the removal
// otherwise only writes, and measured slower (docs/performance.md, "The
// second round: writers, case-blind comparison, hash table").
void clearFilterIfEmpty(PHashTable* t, uint32_t bucket) {
    if (!t->entries[bucket]) *filterByte(t, bucket) = 0;
}

void linkAtHead(PHashTable* t, PHashTableEntry* e, uint32_t bucket) {
    PHashTableEntry* head = t->entries[bucket];
    e->bucketIndex = bucket;
    e->nextEntry = head;
    e->prevEntry = nullptr;
    if (head) head->prevEntry = e;
    t->entries[bucket] = e;
    *filterByte(t, bucket) |= filterBit(e->hashCode);
}

void unlink(PHashTable* t, PHashTableEntry* e) {
    if (e->prevEntry)
        e->prevEntry->nextEntry = e->nextEntry;
    else
        t->entries[e->bucketIndex] = e->nextEntry;
    if (e->nextEntry) e->nextEntry->prevEntry = e->prevEntry;
}

// Moves every entry of the first oldCapacity buckets whose stored code now
// falls elsewhere. An entry moved ahead into a bucket not yet walked is met
// again there and stays, so each entry moves at most once. The filter starts
// cleared and gets every entry's bit where the entry ends up.
void redistribute(PHashTable* t, uint32_t oldCapacity) {
    for (uint32_t i = 0; i < oldCapacity; ++i) {
        PHashTableEntry* e = t->entries[i];
        while (e) {
            PHashTableEntry* next = e->nextEntry;
            const uint32_t j = e->hashCode % t->capacity;
            if (j != i) {
                unlink(t, e);
                linkAtHead(t, e, j);
            } else {
                *filterByte(t, i) |= filterBit(e->hashCode);
            }
            e = next;
        }
    }
}

// n buckets become 2n + 1. Every limit is checked before the reallocation,
// so a growth that cannot happen leaves the table exactly as it was.
bool grow(PHashTable* t) {
    const uint32_t n = t->capacity;
    if (n > (UINT32_MAX - 1) / 2) return false;
    const uint32_t m = 2 * n + 1;
    uint32_t threshold;
    if (!computeThreshold(m, t->maxLoadFactor, &threshold)) return false;
    size_t bytes;
    if (!bucketArrayBytes(m, &bytes)) return false;
    auto* block = static_cast<uint8_t*>(std::realloc(bucketAllocation(t), bytes));
    if (!block) return false;

    // The buckets move up behind the larger filter, which is then rebuilt.
    const size_t filter = filterBytes(m);
    auto* const buckets = reinterpret_cast<PHashTableEntry**>(block + filter);
    std::memmove(buckets, block + filterBytes(n), n * kBucketSize);
    std::memset(block, 0, filter);
    t->entries = buckets;
    t->capacity = m;
    t->threshold = threshold;
    for (uint32_t j = n; j < m; ++j) buckets[j] = nullptr;
    redistribute(t, n);
    return true;
}

// Only the chaining links of a new block are set; the other members are
// filled when an entry is handed out.
bool addBlock(PHashTable* t) {
    auto* block = static_cast<PHashTableEntryBlock*>(std::malloc(sizeof(PHashTableEntryBlock)));
    if (!block) return false;
    block->nextBlock = t->entryBlocks;
    t->entryBlocks = block;
    for (uint32_t k = 0; k + 1 < kBlockEntries; ++k) {
        block->blockEntries[k].nextEntry = &block->blockEntries[k + 1];
    }
    block->blockEntries[kBlockEntries - 1].nextEntry = nullptr;
    t->freeList = &block->blockEntries[0];
    return true;
}

// The entry freed last comes back first.
PHashTableEntry* takeEntry(PHashTable* t) {
    if (!t->freeList && !addBlock(t)) return nullptr;
    PHashTableEntry* e = t->freeList;
    t->freeList = e->nextEntry;
    return e;
}

void release(PHashTableEntry* e) {
    PHashTable* t = e->table;
    unlink(t, e);
    clearFilterIfEmpty(t, e->bucketIndex);
    --t->size;
    e->nextEntry = t->freeList;
    t->freeList = e;
    e->value = nullptr;
    e->key = nullptr;
}

// A NULL key matches only a stored NULL key, and a NULL stored key matches
// nothing else, so the comparison function never sees NULL. Hash codes are
// compared first to spare the comparison function.
bool matches(const PHashTable* t, const PHashTableEntry* e, const void* key, uint32_t hash) {
    if (!key) return e->key == nullptr;
    if (e->hashCode != hash || !e->key) return false;
    // The default comparison is made directly, as the default hash is below.
    if (t->compFunction == compareStrings) return compareStrings(key, e->key) == 0;
    return t->compFunction(key, e->key) == 0;
}

struct Probe {
    uint32_t hash;
    uint32_t bucket;
    PHashTableEntry* entry;  // NULL when the key is absent
};

// Hashes the key exactly once; a later growth reuses the code. The default
// hash is called directly rather than through the slot: the two are the same
// function, and a lookup of a million distinct keys spends much of its time
// waiting on memory, where a call the processor cannot see through keeps it
// from starting the next lookup's loads early.
[[gnu::always_inline]] inline Probe lookup(const PHashTable* t, const void* key) {
    const uint32_t hash = t->hashFunction == hashString ? hashString(key) : t->hashFunction(key);
    const uint32_t bucket = hash % t->capacity;
    if (!(*filterByte(t, bucket) & filterBit(hash))) return {hash, bucket, nullptr};
    PHashTableEntry* e = t->entries[bucket];
    while (e && !matches(t, e, key, hash)) e = e->nextEntry;
    return {hash, bucket, e};
}

PHashTableEntry* firstFrom(const PHashTable* t, uint32_t bucket) {
    for (; bucket < t->capacity; ++bucket) {
        if (t->entries[bucket]) return t->entries[bucket];
    }
    return nullptr;
}

}  // namespace

extern "C" {

DUV_ReturnCode PHashTableCreate(const PHashTableArgs* creationArgs, void* tag, PHashTable** table) {
    if (!table) return DUV_INVALID_ARGUMENT;
    const PHashTableArgs args =
        creationArgs ? *creationArgs
                     : PHashTableArgs{PHASHTABLE_DEFAULT_CAPACITY, PHASHTABLE_DEFAULT_LOAD_FACTOR, nullptr, nullptr};
    // Written so that a NaN load factor passes; its table never grows.
    if (creationArgs && args.maxLoadFactor <= 0.0f) return DUV_INVALID_ARGUMENT;
    // Every lookup divides by the bucket count.
    if (args.capacity == 0) return DUV_INVALID_ARGUMENT;

    auto* t = static_cast<PHashTable*>(std::malloc(sizeof(PHashTable)));
    if (!t) return DUV_OUT_OF_MEMORY;
    // Every bucket and its filter byte start cleared.
    size_t bytes;
    auto* block = bucketArrayBytes(args.capacity, &bytes) ? static_cast<uint8_t*>(std::calloc(1, bytes)) : nullptr;
    if (!block) {
        std::free(t);
        return DUV_OUT_OF_MEMORY;
    }
    t->entries = reinterpret_cast<PHashTableEntry**>(block + filterBytes(args.capacity));
    t->capacity = args.capacity;
    t->maxLoadFactor = args.maxLoadFactor;
    t->hashFunction = args.hashFunction ? args.hashFunction : hashString;
    t->compFunction = args.compFunction ? args.compFunction : compareStrings;
    t->tag = tag;
    t->size = 0;
    t->threshold = creationThreshold(t->capacity, t->maxLoadFactor);
    t->freeList = nullptr;
    t->entryBlocks = nullptr;
    *table = t;
    return DUV_SUCCESS;
}

DUV_ReturnCode PHashTableDestroy(PHashTable* table) {
    if (!table) return DUV_INVALID_ARGUMENT;
    PHashTableEntryBlock* block = table->entryBlocks;
    while (block) {
        PHashTableEntryBlock* older = block->nextBlock;
        std::free(block);
        block = older;
    }
    std::free(bucketAllocation(table));
    std::free(table);
    return DUV_SUCCESS;
}

DUV_ReturnCode PHashTableGetSize(PHashTable* table, uint32_t* size) {
    if (!table || !size) return DUV_INVALID_ARGUMENT;
    *size = table->size;
    return DUV_SUCCESS;
}

DUV_ReturnCode PHashTableGetValue(PHashTable* table, const void* key, void** value) {
    if (!table || !value) return DUV_INVALID_ARGUMENT;
    const Probe p = lookup(table, key);
    *value = p.entry ? p.entry->value : nullptr;
    return p.entry ? DUV_SUCCESS : DUV_NO_MATCH_ERROR;
}

DUV_ReturnCode PHashTableGetEntry(PHashTable* table, const void* key, PHashTableEntry** entry) {
    if (!table || !entry) return DUV_INVALID_ARGUMENT;
    const Probe p = lookup(table, key);
    if (!p.entry) return DUV_NO_MATCH_ERROR;
    *entry = p.entry;
    return DUV_SUCCESS;
}

DUV_ReturnCode PHashTableContainsKey(PHashTable* table, const void* key, int* exists) {
    if (!table || !exists) return duv::logCodeName(DUV_INVALID_ARGUMENT);
    PHashTableEntry* entry;
    const DUV_ReturnCode rc = PHashTableGetEntry(table, key, &entry);
    if (rc == DUV_SUCCESS || rc == DUV_NO_MATCH_ERROR) {
        *exists = rc == DUV_SUCCESS;
        return DUV_SUCCESS;
    }
    return rc;
}

DUV_ReturnCode PHashTablePutValue(PHashTable* table, const void* key, void* value, void** oldValue) {
    if (!table) return DUV_INVALID_ARGUMENT;
    Probe p = lookup(table, key);
    if (p.entry) {
        // The key pointer stored at insertion stays; only the value changes.
        if (oldValue) *oldValue = p.entry->value;
        p.entry->value = value;
        return DUV_SUCCESS;
    }
    // size cannot count another entry.
    if (table->size == UINT32_MAX) return DUV_OUT_OF_MEMORY;
    if (table->size >= table->threshold) {
        if (!grow(table)) return DUV_OUT_OF_MEMORY;
        p.bucket = p.hash % table->capacity;
    }
    PHashTableEntry* e = takeEntry(table);
    if (!e) return DUV_OUT_OF_MEMORY;
    e->key = key;
    e->value = value;
    e->table = table;
    e->hashCode = p.hash;
    linkAtHead(table, e, p.bucket);
    ++table->size;
    if (oldValue) *oldValue = nullptr;
    return DUV_SUCCESS;
}

DUV_ReturnCode PHashTableRemoveValue(PHashTable* table, const void* key, void** oldValue) {
    if (!table) return duv::logCodeName(DUV_INVALID_ARGUMENT);
    const Probe p = lookup(table, key);
    if (oldValue) *oldValue = p.entry ? p.entry->value : nullptr;
    if (p.entry) release(p.entry);
    return DUV_SUCCESS;
}

DUV_ReturnCode PHashTableEntryGetKeyValue(PHashTableEntry* entry, const void** key, void** value) {
    if (!entry) return DUV_INVALID_ARGUMENT;
    if (key) *key = entry->key;
    if (value) *value = entry->value;
    return DUV_SUCCESS;
}

DUV_ReturnCode PHashTableEntrySetValue(PHashTableEntry* entry, void* value, void** oldValue) {
    if (!entry) return DUV_INVALID_ARGUMENT;
    if (oldValue) *oldValue = entry->value;
    entry->value = value;
    return DUV_SUCCESS;
}

DUV_ReturnCode PHashTableEntryRemove(PHashTableEntry* entry) {
    if (!entry) return DUV_INVALID_ARGUMENT;
    release(entry);
    return DUV_SUCCESS;
}

DUV_ReturnCode PHashTableEntryGetFirst(PHashTable* table, PHashTableEntry** entry) {
    if (!table || !entry) return DUV_INVALID_ARGUMENT;
    *entry = firstFrom(table, 0);
    return DUV_SUCCESS;
}

DUV_ReturnCode PHashTableEntryAdvance(PHashTableEntry** entry) {
    if (!entry || !*entry) return DUV_INVALID_ARGUMENT;
    const PHashTableEntry* e = *entry;
    *entry = e->nextEntry ? e->nextEntry : firstFrom(e->table, e->bucketIndex + 1);
    return DUV_SUCCESS;
}

}  // extern "C"
