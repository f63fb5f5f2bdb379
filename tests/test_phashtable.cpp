// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <list>
#include <map>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "DUV_ReturnCode.h"
#include "alloc_fail.h"
#include "capture.h"
#include "pcrc.h"
#include "phashtable.h"

using duv_test::AllocationCalls;
using duv_test::AllocationFailureFired;
using duv_test::FailAllocationAt;
using duv_test::LiveBlocks;
using duv_test::StderrCapture;
using duv_test::StopFailingAllocations;
using Keys = std::vector<std::string>;

namespace {

// ---- Hash and comparison functions with counters -------------------------

int hashCalls = 0;
// Both counters are file-wide: SetUp zeroes them before each fixture test, and tests that need an
// exact count zero them again just before the calls they measure. firstCharHash and zeroHash leave
// hashCalls alone, so counts mean nothing with those two.
int compCalls = 0;

// Has no null check of its own, unlike lengthHash and firstCharHash, so a NULL key goes straight
// on to pcrcComputeString. The one test that installs it passes only the key "a".
uint32_t crcHash(const void* key) {
    ++hashCalls;
    return ~pcrcComputeString(static_cast<const char*>(key));
}

// The codes of the worked growth example.
uint32_t letterHash(const void* key) {
    // Reads the first character without a null check, so NULL must not be used as a key with this
    // function. The codes 1, 4 and 7 all leave remainder 1 with 3 buckets, but 1, 4 and 0 with 7
    // buckets, so one growth pulls a single chain apart.
    ++hashCalls;
    switch (*static_cast<const char*>(key)) {
        case 'A':
            return 1;
        case 'B':
            return 4;
        case 'C':
            return 7;
        default:
            return 0;
    }
}

// Codes that can be read off the key make comparison counts predictable: "bb" and "dd" share code
// 2, "ccc" has 3. NULL and the empty string both give 0.
uint32_t lengthHash(const void* key) {
    ++hashCalls;
    return key ? static_cast<uint32_t>(std::strlen(static_cast<const char*>(key))) : 0;
}

// Many keys share a code, so lookups lean on the comparison function.
uint32_t firstCharHash(const void* key) {
    // The cast to unsigned char keeps characters above 127 from widening as negative numbers. Keys
    // such as "key-0" and "key-17" all get the code of 'k', while NULL gets 0.
    return key ? static_cast<unsigned char>(*static_cast<const char*>(key)) : 0;
}

// Code 0 lands in bucket 0 at any capacity, so growth cannot spread the chain, and a lookup
// touches only the first bucket even if the capacity field has been altered.
uint32_t zeroHash(const void*) {
    return 0;
}

// The table promises never to hand NULL to the comparison function.
int strictCompare(const void* a, const void* b) {
    // ADD_FAILURE records the failure and carries on, since a fatal assertion cannot be used in a
    // function that returns a value. Returning 1, meaning unequal, lets the lookup move on without
    // handing NULL to strcmp.
    ++compCalls;
    if (!a || !b) {
        ADD_FAILURE() << "comparison function called with NULL";
        return 1;
    }
    return std::strcmp(static_cast<const char*>(a), static_cast<const char*>(b));
}

// ---- Structure checks -----------------------------------------------------

// Every chain well linked, every entry in the bucket its code names, size
// right, and every entry of every block either in exactly one chain or on
// the free list.
testing::AssertionResult wellFormed(const PHashTable* t) {
    // Tested first because the loops below index the bucket array and take remainders by the
    // capacity. The function stops at the first broken rule and returns its description as the
    // assertion message.
    if (t->capacity == 0 || !t->entries || !t->hashFunction || !t->compFunction)
        return testing::AssertionFailure() << "record incomplete";
    // pool collects the address of every entry in every block; seen collects those met in a chain
    // or on the free list. Both walks share seen, so an entry that is in two places at once fails
    // its second insertion.
    std::set<const PHashTableEntry*> pool, seen;
    long blocks = 0;
    for (const PHashTableEntryBlock* b = t->entryBlocks; b; b = b->nextBlock) {
        // The blocks have no set to detect a repeat, so this cap is what ends a circular block
        // list.
        if (++blocks > 1000000) return testing::AssertionFailure() << "block chain loops";
        for (const PHashTableEntry& e : b->blockEntries) pool.insert(&e);
    }
    uint32_t count = 0;
    for (uint32_t i = 0; i < t->capacity; ++i) {
        const PHashTableEntry* prev = nullptr;
        for (const PHashTableEntry* e = t->entries[i]; e; prev = e, e = e->nextEntry) {
            // Membership is tested by address before any field of the entry is read, so a stray
            // pointer is reported rather than followed.
            if (!pool.count(e)) return testing::AssertionFailure() << "bucket " << i << " holds a foreign entry";
            // Besides catching an entry in two buckets, this ends the walk of a circular chain.
            if (!seen.insert(e).second) return testing::AssertionFailure() << "entry met twice in bucket " << i;
            // prev is still null at the head of a chain, so the first entry must have a null back
            // link.
            if (e->prevEntry != prev) return testing::AssertionFailure() << "bad back link in bucket " << i;
            if (e->bucketIndex != i)
                return testing::AssertionFailure() << "bucketIndex " << e->bucketIndex << " in bucket " << i;
            // The stored bucket index and the stored code are checked separately: a growth that
            // moved an entry but left one of the two stale fails one of these checks.
            if (e->hashCode % t->capacity != i) return testing::AssertionFailure() << "code misplaced in bucket " << i;
            if (e->table != t) return testing::AssertionFailure() << "entry names another table";
            ++count;
        }
    }
    if (count != t->size) return testing::AssertionFailure() << "size " << t->size << " but " << count << " chained";
    // The free list is threaded through the same nextEntry field as the chains. Only its forward
    // links are checked; prevEntry of a free entry may hold anything.
    for (const PHashTableEntry* e = t->freeList; e; e = e->nextEntry) {
        if (!pool.count(e)) return testing::AssertionFailure() << "free list holds a foreign entry";
        if (!seen.insert(e).second) return testing::AssertionFailure() << "free entry also chained, or free list loops";
    }
    // Everything in seen has been found in pool, so equal sizes mean the two sets are the same and
    // no entry has dropped out of both the chains and the free list.
    if (seen.size() != pool.size())
        return testing::AssertionFailure() << pool.size() - seen.size() << " pool entries lost";
    return testing::AssertionSuccess();
}

// Everything a failed growth must leave as it was.
struct Snapshot {
    // Pointers are compared by address, so a bucket array replaced by an identical copy counts as
    // a change. Keys, values and the load factor are not recorded.
    uint32_t capacity, threshold, size;
    PHashTableEntry** entries;
    PHashTableEntry* freeList;
    PHashTableEntryBlock* entryBlocks;
    std::vector<std::vector<const PHashTableEntry*>> chains;

    // Walks as many buckets as the capacity field says, so the field must match the real array
    // whenever a snapshot is taken. The order within each chain is kept, so relinking in another
    // order also shows up as a difference.
    explicit Snapshot(const PHashTable* t)
        : capacity(t->capacity),
          threshold(t->threshold),
          size(t->size),
          entries(t->entries),
          freeList(t->freeList),
          entryBlocks(t->entryBlocks),
          chains(t->capacity) {
        for (uint32_t i = 0; i < t->capacity; ++i)
            for (const PHashTableEntry* e = t->entries[i]; e; e = e->nextEntry) chains[i].push_back(e);
    }
    bool operator==(const Snapshot&) const = default;
};

// Gives NULL a printable form, because a std::string must not be built from a null pointer. A key
// whose text is "(null)" would look the same.
std::string keyText(const void* key) {
    return key ? static_cast<const char*>(key) : "(null)";
}

// Lists the chain from its head. New entries are linked in at the head, so without a growth the
// result runs from newest to oldest.
Keys chainKeys(const PHashTable* t, uint32_t bucket) {
    Keys out;
    for (const PHashTableEntry* e = t->entries[bucket]; e; e = e->nextEntry) out.push_back(keyText(e->key));
    return out;
}

Keys iterationKeys(PHashTable* t) {
    Keys out;
    PHashTableEntry* e = nullptr;
    EXPECT_EQ(PHashTableEntryGetFirst(t, &e), DUV_SUCCESS);
    // Stops after one key more than the table's size. An iteration that loops then gives a list
    // that is too long and fails the comparison, instead of hanging the test.
    while (e && out.size() <= t->size) {
        out.push_back(keyText(e->key));
        EXPECT_EQ(PHashTableEntryAdvance(&e), DUV_SUCCESS);
    }
    return out;
}

// Yields prefix0, prefix1 and so on up to n - 1. Two calls with the same prefix give equal texts,
// so a test that inserts both results through put would report keys already present.
Keys numberedKeys(int n, const char* prefix = "k") {
    Keys keys;
    char text[32];
    for (int i = 0; i < n; ++i) {
        std::snprintf(text, sizeof text, "%s%d", prefix, i);
        keys.emplace_back(text);
    }
    return keys;
}

// ---- Fixture --------------------------------------------------------------

class HashTable : public testing::Test {
protected:
    duv_test::LeakCheck leaks;  // first member: checked after the table is gone
    PHashTable* t = nullptr;
    // Only the addresses matter: they serve as distinct non-null values to store and as sentinels
    // that show whether an out-parameter was written.
    int values[64] = {};

    void SetUp() override { hashCalls = compCalls = 0; }
    // Any table a test leaves in t gets the full structural check before it is destroyed. A test
    // that destroys its own table must therefore set t back to null, or it would be destroyed
    // twice.
    void TearDown() override {
        if (t) {
            EXPECT_TRUE(wellFormed(t));
            EXPECT_EQ(PHashTableDestroy(t), DUV_SUCCESS);
        }
    }
    // Overwrites t without looking at it, so an earlier table must be destroyed first. A failed
    // ASSERT leaves only this helper, not the calling test.
    void make(const PHashTableArgs* args = nullptr) { ASSERT_EQ(PHashTableCreate(args, nullptr, &t), DUV_SUCCESS); }
    void put(const void* key, void* value = nullptr) {
        // Starts non-null so that the check below proves the call wrote null for a new key. For
        // this reason put is only for keys that are not yet in the table; replacements call
        // PHashTablePutValue directly.
        void* old = &values[0];
        ASSERT_EQ(PHashTablePutValue(t, key, value, &old), DUV_SUCCESS) << keyText(key);
        EXPECT_EQ(old, nullptr) << keyText(key) << " was already present";
    }
    // The table keeps only pointers, so the keys live as long as the test.
    void putAll(const Keys& keys) {
        for (const std::string& k : keys) put(owned.emplace_back(k).c_str());
    }
    // A list never moves its elements. In a vector, growing would move short strings, whose
    // characters can lie inside the string object itself, and the table would be left with
    // dangling key pointers.
    std::list<std::string> owned;
    // A missing key is reported as a failed expectation but null is still returned, so a caller
    // that dereferences the result at once relies on the key being present.
    PHashTableEntry* entryOf(const void* key) {
        PHashTableEntry* e = nullptr;
        EXPECT_EQ(PHashTableGetEntry(t, key, &e), DUV_SUCCESS) << keyText(key);
        return e;
    }
    // The -1 start means that true can only come from the call having written 1; an untouched
    // out-value reads as absent.
    bool contains(const void* key) {
        int exists = -1;
        EXPECT_EQ(PHashTableContainsKey(t, key, &exists), DUV_SUCCESS);
        return exists == 1;
    }
};

// ---- Creation -------------------------------------------------------------

TEST_F(HashTable, DefaultsWithoutACreationRecord) {
    int tag;
    ASSERT_EQ(PHashTableCreate(nullptr, &tag, &t), DUV_SUCCESS);
    EXPECT_EQ(t->capacity, 11u);
    EXPECT_EQ(t->maxLoadFactor, 0.75f);
    // 11 * 0.75 is 8.25, cut down to 8.
    EXPECT_EQ(t->threshold, 8u);
    EXPECT_EQ(t->size, 0u);
    EXPECT_EQ(t->tag, &tag);
    EXPECT_EQ(t->freeList, nullptr);
    EXPECT_EQ(t->entryBlocks, nullptr) << "no block before the first insertion";
    for (uint32_t i = 0; i < t->capacity; ++i) EXPECT_EQ(t->entries[i], nullptr);

    // The string hash and strcmp: an equal string at another address is found.
    put("123456789");
    EXPECT_EQ(entryOf("123456789")->hashCode, 0xFC891918u);
    // The temporary string lives until the end of the full expression, long enough for the lookup,
    // and gives equal text at another address. Code 0xFC891918 leaves remainder 7 with 11 buckets.
    EXPECT_EQ(entryOf(std::string("123456789").c_str())->bucketIndex, 7u);
}

TEST_F(HashTable, EachMissingFunctionTakesItsOwnDefault) {
    PHashTableArgs args = {5, 1.0f, lengthHash, nullptr};
    make(&args);
    args.hashFunction = nullptr;  // the table keeps its own copy
    put("abcd");
    EXPECT_EQ(entryOf(std::string("abcd").c_str())->hashCode, 4u) << "own hash, strcmp";
    EXPECT_GT(hashCalls, 0);
    // The first table has to go before make overwrites t, otherwise its memory would be lost and
    // the leak check would fail.
    ASSERT_EQ(PHashTableDestroy(t), DUV_SUCCESS);
    t = nullptr;

    args = {5, 1.0f, nullptr, strictCompare};
    make(&args);
    put("abc");
    EXPECT_EQ(entryOf(std::string("abc").c_str())->hashCode, 0x648CBB73u) << "string hash, own comparison";
    EXPECT_GT(compCalls, 0);
}

TEST_F(HashTable, CreationRefusesBadArgumentsWithoutAllocating) {
    const PHashTableArgs good = {11, 0.75f, nullptr, nullptr};
    // Zero and negative factors are refused, and -0.0f compares equal to 0.0f. Positive infinity
    // and NaN are missing from this list because creation accepts them; the threshold test covers
    // both.
    const PHashTableArgs refused[] = {
        {11, 0.0f, nullptr, nullptr},
        {11, -0.0f, nullptr, nullptr},
        {11, -1.0f, nullptr, nullptr},
        {11, -std::numeric_limits<float>::infinity(), nullptr, nullptr},
        {0, 0.75f, nullptr, nullptr},  // every lookup divides by the bucket count
    };
    // An unchanged count of allocation calls shows more than an absence of leaks: the arguments
    // are judged before any memory is requested.
    const long calls = AllocationCalls();
    // An address that is never dereferenced, used only to show that a refused call leaves the
    // out-pointer alone.
    PHashTable* out = reinterpret_cast<PHashTable*>(&values[0]);
    for (const PHashTableArgs& args : refused) {
        EXPECT_EQ(PHashTableCreate(&args, nullptr, &out), DUV_INVALID_ARGUMENT)
            << args.capacity << " buckets at " << args.maxLoadFactor;
    }
    EXPECT_EQ(PHashTableCreate(&good, nullptr, nullptr), DUV_INVALID_ARGUMENT);
    EXPECT_EQ(PHashTableCreate(nullptr, nullptr, nullptr), DUV_INVALID_ARGUMENT);
    EXPECT_EQ(AllocationCalls(), calls);
    EXPECT_EQ(out, reinterpret_cast<PHashTable*>(&values[0])) << "out-pointer written on failure";
}

TEST_F(HashTable, FailedCreationFreesWhatItTook) {
    // One body serves both outcomes: when the failure fired, creation must report it and leave the
    // out-pointer untouched; when it did not, the new table is destroyed on the spot so that
    // nothing carries over between runs.
    const long points = duv_test::ForEachAllocationFailure([&](long k) {
        PHashTable* out = reinterpret_cast<PHashTable*>(&values[0]);
        const DUV_ReturnCode rc = PHashTableCreate(nullptr, nullptr, &out);
        if (AllocationFailureFired()) {
            EXPECT_EQ(rc, DUV_OUT_OF_MEMORY) << "failing allocation " << k;
            EXPECT_EQ(out, reinterpret_cast<PHashTable*>(&values[0]));
        } else {
            ASSERT_EQ(rc, DUV_SUCCESS);
            EXPECT_EQ(PHashTableDestroy(out), DUV_SUCCESS);
        }
    });
    EXPECT_EQ(points, 2) << "the record and the bucket array";
}

TEST_F(HashTable, ThresholdIsASinglePrecisionProductTruncated) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The product is cut down, not rounded: 11 * 0.75f gives 8.25 and so 8, and 1 * 0.5f gives 0,
    // a table that must grow before its first entry. Products of 2^32 or more, and NaN, become
    // UINT32_MAX instead of going through a float-to-integer conversion that C++ leaves undefined.
    struct Case {
        uint32_t capacity;
        float loadFactor;
        uint32_t threshold;
    } const cases[] = {
        {10, 0.7f, 7},  // 7.0f exactly; a double product would give 6
        {10, 0.9f, 9},
        {11, 0.75f, 8},
        {3, 1.0f, 3},
        {1, 0.5f, 0},
        {1, 4294967040.0f, 4294967040u},  // the largest float below 2^32
        // No 32-bit count: such a table never grows.
        {1, 4294967296.0f, UINT32_MAX},
        {11, 1e9f, UINT32_MAX},
        {11, inf, UINT32_MAX},
        {11, nan, UINT32_MAX},
    };
    for (const Case& c : cases) {
        const PHashTableArgs args = {c.capacity, c.loadFactor, nullptr, nullptr};
        // A local table rather than the fixture's t, because each case needs its own and destroys
        // it within the loop.
        PHashTable* table = nullptr;
        ASSERT_EQ(PHashTableCreate(&args, nullptr, &table), DUV_SUCCESS) << c.loadFactor;
        EXPECT_EQ(table->threshold, c.threshold) << c.capacity << " buckets at " << c.loadFactor;
        PHashTableDestroy(table);
    }
}

TEST_F(HashTable, NotANumberLoadFactorNeverGrows) {
    const PHashTableArgs args = {3, std::numeric_limits<float>::quiet_NaN(), nullptr, nullptr};
    make(&args);
    // NaN is unequal to itself, so an equality check on the stored factor could not pass.
    EXPECT_TRUE(std::isnan(t->maxLoadFactor));
    const Keys keys = numberedKeys(40);
    putAll(keys);
    // Forty keys in three buckets: with the threshold at UINT32_MAX the size never reaches it, so
    // the chains just get longer and lookups must still find every key.
    EXPECT_EQ(t->capacity, 3u);
    for (const std::string& k : keys) EXPECT_TRUE(contains(k.c_str())) << k;
}

// ---- Lookups --------------------------------------------------------------

TEST_F(HashTable, AbsentKeyPerOperation) {
    make();
    put("present", &values[1]);
    // Every out-value starts as a non-null sentinel, which makes the difference visible: on a miss
    // PHashTableGetValue writes null, while PHashTableGetEntry leaves its out-value as it was.
    void* value = &values[2];
    EXPECT_EQ(PHashTableGetValue(t, "absent", &value), DUV_NO_MATCH_ERROR);
    EXPECT_EQ(value, nullptr);
    PHashTableEntry* entry = reinterpret_cast<PHashTableEntry*>(&values[3]);
    EXPECT_EQ(PHashTableGetEntry(t, "absent", &entry), DUV_NO_MATCH_ERROR);
    EXPECT_EQ(entry, reinterpret_cast<PHashTableEntry*>(&values[3])) << "out-value written";
    EXPECT_FALSE(contains("absent"));
    value = &values[2];
    // Removing a key that is not there counts as success, so a caller learns of the absence only
    // from the size or from a null old value, and a stored null value looks the same.
    EXPECT_EQ(PHashTableRemoveValue(t, "absent", &value), DUV_SUCCESS);
    EXPECT_EQ(value, nullptr);
    EXPECT_EQ(PHashTableRemoveValue(t, "absent", nullptr), DUV_SUCCESS);
    EXPECT_EQ(t->size, 1u);
}

TEST_F(HashTable, NullValueDiffersFromAbsenceOnlyByTheCode) {
    make();
    put("k", nullptr);
    // Non-null at the start, so the null seen afterwards was written by the call.
    void* value = &values[0];
    EXPECT_EQ(PHashTableGetValue(t, "k", &value), DUV_SUCCESS);
    EXPECT_EQ(value, nullptr);
    EXPECT_TRUE(contains("k"));
}

TEST_F(HashTable, NullKeyAndEmptyStringAreDifferentKeys) {
    // strictCompare makes the test fail if a NULL key ever reaches the comparison function. That
    // matters here because NULL and "" end up in the same bucket, so a search for one walks past
    // the other.
    const PHashTableArgs args = {11, 0.75f, nullptr, strictCompare};
    make(&args);
    put(nullptr, &values[1]);
    EXPECT_EQ(entryOf(nullptr)->bucketIndex, 0u);
    EXPECT_EQ(entryOf(nullptr)->hashCode, 0u);
    EXPECT_FALSE(contains(""));

    put("", &values[2]);
    EXPECT_EQ(entryOf("")->bucketIndex, 0u);
    EXPECT_EQ(t->size, 2u);
    void* value = nullptr;
    EXPECT_EQ(PHashTableGetValue(t, nullptr, &value), DUV_SUCCESS);
    EXPECT_EQ(value, &values[1]);
    ASSERT_EQ(PHashTablePutValue(t, nullptr, &values[3], &value), DUV_SUCCESS);
    EXPECT_EQ(value, &values[1]) << "NULL key replaced";

    // Unlinks one of two neighbours in bucket 0; the lookups that follow show that the other is
    // still reachable with its own value.
    ASSERT_EQ(PHashTableRemoveValue(t, nullptr, &value), DUV_SUCCESS);
    EXPECT_EQ(value, &values[3]);
    EXPECT_FALSE(contains(nullptr));
    EXPECT_EQ(PHashTableGetValue(t, "", &value), DUV_SUCCESS);
    EXPECT_EQ(value, &values[2]);
}

TEST_F(HashTable, OneHashPerLookupAndComparisonsOnlyForEqualCodes) {
    // One bucket, so every key shares a chain; codes are string lengths.
    const PHashTableArgs args = {1, 100.0f, lengthHash, strictCompare};
    // With one bucket and a factor of 100 the threshold is 100, so these few keys cause no growth
    // that could alter the chain.
    make(&args);
    putAll({"a", "bb", "ccc", "dd"});  // chain: dd, ccc, bb, a
    struct Case {
        const char* key;
        int comparisons;
    } const cases[] = {
        {"dd", 1},  // equal code, matches at once
        {"bb", 2},  // passes "dd" (same code), then matches
        {"ee", 2},  // absent: compared with both entries of length 2
        {"ccc", 1},
        {"ffff", 0},  // no entry with its code
    };
    // Return codes are ignored because some keys are absent on purpose; only the counters matter.
    // Each key is passed as a fresh copy, so a match has to come from the comparison function and
    // not from equal addresses.
    for (const Case& c : cases) {
        hashCalls = compCalls = 0;
        void* value;
        PHashTableGetValue(t, std::string(c.key).c_str(), &value);
        EXPECT_EQ(hashCalls, 1) << c.key;
        EXPECT_EQ(compCalls, c.comparisons) << c.key;
    }
    // The other lookups hash once too, a NULL key included.
    hashCalls = 0;
    int exists;
    PHashTableEntry* e;
    PHashTableContainsKey(t, "dd", &exists);
    PHashTableGetEntry(t, "a", &e);
    // "a" is already present, so this takes the replacing path, which must hash once like a plain
    // lookup.
    PHashTablePutValue(t, "a", &values[1], nullptr);
    PHashTableRemoveValue(t, "zz", nullptr);
    PHashTableGetEntry(t, nullptr, &e);
    EXPECT_EQ(hashCalls, 5);
}

TEST_F(HashTable, ReplacingKeepsTheKeyPointerOfTheInsertion) {
    make();
    // Two objects with equal text and different addresses. The entry goes on pointing at the first
    // one after the replacement, so it is the string of the insertion that the caller must keep
    // alive, not the one passed later.
    const std::string first = "shared", second = "shared";
    put(first.c_str(), &values[1]);
    void* old = nullptr;
    ASSERT_EQ(PHashTablePutValue(t, second.c_str(), &values[2], &old), DUV_SUCCESS);
    EXPECT_EQ(old, &values[1]);
    const void* key = nullptr;
    void* value = nullptr;
    ASSERT_EQ(PHashTableEntryGetKeyValue(entryOf("shared"), &key, &value), DUV_SUCCESS);
    EXPECT_EQ(key, first.c_str());
    EXPECT_EQ(value, &values[2]);
    EXPECT_EQ(t->size, 1u);
}

TEST_F(HashTable, EntryOperations) {
    make();
    put("k", &values[1]);
    PHashTableEntry* e = entryOf("k");
    void* old = nullptr;
    ASSERT_EQ(PHashTableEntrySetValue(e, &values[2], &old), DUV_SUCCESS);
    EXPECT_EQ(old, &values[1]);
    // The old value is optional; with null it is simply not reported.
    ASSERT_EQ(PHashTableEntrySetValue(e, &values[3], nullptr), DUV_SUCCESS);
    void* value = nullptr;
    ASSERT_EQ(PHashTableEntryGetKeyValue(e, nullptr, &value), DUV_SUCCESS);
    EXPECT_EQ(value, &values[3]);
    const void* key = nullptr;
    ASSERT_EQ(PHashTableEntryGetKeyValue(e, &key, nullptr), DUV_SUCCESS);
    EXPECT_STREQ(static_cast<const char*>(key), "k");
    ASSERT_EQ(PHashTableEntryRemove(e), DUV_SUCCESS);
    EXPECT_FALSE(contains("k"));
    EXPECT_EQ(t->size, 0u);
    // The entry may still be read after its removal because its memory belongs to a block that
    // lives as long as the table. Removal clears key and value and puts the entry at the head of
    // the free list, where the next insertion takes it, so holding on to such a pointer is only
    // valid until then.
    EXPECT_EQ(e->key, nullptr);
    EXPECT_EQ(e->value, nullptr);
    EXPECT_EQ(t->freeList, e);
}

// ---- Argument failures and the log ----------------------------------------

TEST_F(HashTable, MissingArgumentsAndTheTwoThatAreLogged) {
    const PHashTableArgs args = {11, 0.75f, crcHash, nullptr};
    make(&args);
    put("a", &values[1]);
    hashCalls = 0;
    const Snapshot before(t);

    // Out-values start as sentinels and must stay so.
    void* value = &values[9];
    const void* key = &values[9];
    uint32_t size = 77;
    int exists = 77;
    PHashTableEntry* sentinel = reinterpret_cast<PHashTableEntry*>(&values[9]);
    PHashTableEntry* entry = sentinel;
    // Gives PHashTableEntryAdvance a valid pointer to a null entry, which is the state at the end
    // of an iteration and a separate case from passing no pointer at all.
    PHashTableEntry* none = nullptr;

    const Keys logged = {"DUV_INVALID_ARGUMENT"}, silent = {};
    // The call last: clang-format keeps a lambda that ends the arguments on
    // the line.
    auto run = [&](const char* call, const Keys& expected, auto&& f) {
        // The capture opens before the call and closes with the lambda, so it holds only what this
        // one call printed. The lines are compared as a whole, so an empty expectation also means
        // that nothing may be printed.
        StderrCapture err;
        const DUV_ReturnCode rc = f();
        EXPECT_EQ(rc, DUV_INVALID_ARGUMENT) << call;
        EXPECT_EQ(err.lines(), expected) << call;
    };
    run("Destroy", silent, [&] { return PHashTableDestroy(nullptr); });
    run("GetSize table", silent, [&] { return PHashTableGetSize(nullptr, &size); });
    run("GetSize out", silent, [&] { return PHashTableGetSize(t, nullptr); });
    run("GetValue table", silent, [&] { return PHashTableGetValue(nullptr, "a", &value); });
    run("GetValue out", silent, [&] { return PHashTableGetValue(t, "a", nullptr); });
    run("GetEntry table", silent, [&] { return PHashTableGetEntry(nullptr, "a", &entry); });
    run("GetEntry out", silent, [&] { return PHashTableGetEntry(t, "a", nullptr); });
    run("ContainsKey table", logged, [&] { return PHashTableContainsKey(nullptr, "a", &exists); });
    run("ContainsKey out", logged, [&] { return PHashTableContainsKey(t, "a", nullptr); });
    run("PutValue", silent, [&] { return PHashTablePutValue(nullptr, "a", &values[2], &value); });
    run("RemoveValue", logged, [&] { return PHashTableRemoveValue(nullptr, "a", &value); });
    run("EntryGetKeyValue", silent, [&] { return PHashTableEntryGetKeyValue(nullptr, &key, &value); });
    run("EntrySetValue", silent, [&] { return PHashTableEntrySetValue(nullptr, &values[2], &value); });
    run("EntryRemove", silent, [&] { return PHashTableEntryRemove(nullptr); });
    run("EntryGetFirst table", silent, [&] { return PHashTableEntryGetFirst(nullptr, &entry); });
    run("EntryGetFirst out", silent, [&] { return PHashTableEntryGetFirst(t, nullptr); });
    run("EntryAdvance pointer", silent, [&] { return PHashTableEntryAdvance(nullptr); });
    run("EntryAdvance entry", silent, [&] { return PHashTableEntryAdvance(&none); });

    EXPECT_EQ(value, &values[9]);
    EXPECT_EQ(key, &values[9]);
    EXPECT_EQ(size, 77u);
    EXPECT_EQ(exists, 77);
    EXPECT_EQ(entry, sentinel);
    EXPECT_EQ(none, nullptr);
    // The counter was zeroed after the insertion of "a", so any hash seen here would come from a
    // refused call.
    EXPECT_EQ(hashCalls, 0) << "a refused call hashed a key";
    EXPECT_TRUE(Snapshot(t) == before);
}

// ---- Growth ---------------------------------------------------------------

TEST_F(HashTable, DefaultTableGrowsToOddCapacities) {
    make();
    struct Growth {
        // byKey is the number of the insertion that caused the growth. Growth happens when a new
        // key arrives with the size already at the threshold: 8 entries fit in 11 buckets and the
        // ninth makes it 2 * 11 + 1 = 23, with threshold 17 from 17.25. The eighteenth key then
        // leads to 47.
        uint32_t byKey, capacity, threshold;
        bool operator==(const Growth&) const = default;
    };
    const std::vector<Growth> expected = {
        {9, 23, 17},
        {18, 47, 35},
        {36, 95, 71},
        {72, 191, 143},
        {144, 383, 287},
    };
    std::vector<Growth> seen;
    const Keys keys = numberedKeys(144);
    for (uint32_t n = 1; n <= keys.size(); ++n) {
        // Comparing the capacity around each insertion ties a growth to the exact key that set it
        // off.
        const uint32_t before = t->capacity;
        put(keys[n - 1].c_str());
        if (t->capacity != before) seen.push_back({n, t->capacity, t->threshold});
    }
    EXPECT_EQ(seen.size(), expected.size());
    EXPECT_TRUE(seen == expected);
    EXPECT_TRUE(wellFormed(t));
    for (const std::string& k : keys) EXPECT_TRUE(contains(k.c_str())) << k;
}

TEST_F(HashTable, ReplacingAtTheThresholdDoesNotGrow) {
    make();
    putAll(numberedKeys(8));
    // The table holds 8 entries at threshold 8, so any new key would grow it. Replacing k3 adds no
    // entry and must leave the capacity alone, which means the key has to be looked up before
    // growth is considered; k8 then shows that growth really was due.
    ASSERT_EQ(PHashTablePutValue(t, "k3", &values[1], nullptr), DUV_SUCCESS);
    EXPECT_EQ(t->capacity, 11u);
    put("k8");
    EXPECT_EQ(t->capacity, 23u);
    EXPECT_EQ(t->threshold, 17u);
}

TEST_F(HashTable, GrowthRelinksByStoredCodes) {
    const PHashTableArgs args = {3, 1.0f, letterHash, nullptr};
    make(&args);
    EXPECT_EQ(t->threshold, 3u);
    putAll({"A", "B", "C"});
    // Codes 1, 4 and 7 all fall in bucket 1 of 3, and each new entry goes in front of the earlier
    // ones.
    EXPECT_EQ(chainKeys(t, 1), (Keys{"C", "B", "A"}));

    hashCalls = 0;
    // The size 3 has reached the threshold 3, so the table grows to 7 before D is linked. The
    // single hash is D's own; the other three entries are placed from their stored codes.
    put("D");
    EXPECT_EQ(hashCalls, 1) << "growth hashed a key again";
    EXPECT_EQ(t->capacity, 7u);
    EXPECT_EQ(t->threshold, 7u);
    // With 7 buckets, code 7 moves C to bucket 0, A stays in 1 and B goes to 4. D has code 0 and
    // is linked after the growth, so it stands in front of C. Iteration then takes the buckets in
    // ascending order, each from its head.
    EXPECT_EQ(chainKeys(t, 0), (Keys{"D", "C"}));
    EXPECT_EQ(chainKeys(t, 1), (Keys{"A"}));
    EXPECT_EQ(chainKeys(t, 4), (Keys{"B"}));
    EXPECT_EQ(iterationKeys(t), (Keys{"D", "C", "A", "B"}));
}

TEST_F(HashTable, StringKeysLandInTheirBuckets) {
    make();
    put("123456789");
    put("a");
    put("abc");
    EXPECT_EQ(entryOf("abc")->hashCode, 0x648CBB73u);
    EXPECT_EQ(entryOf("abc")->bucketIndex, 5u);
    EXPECT_EQ(chainKeys(t, 7), (Keys{"a", "123456789"})) << "newest first";
    putAll(numberedKeys(6));  // the ninth key grows the table
    ASSERT_EQ(t->capacity, 23u);
    // The bucket follows from the full stored code and the new capacity: 0xFC891918 leaves 7 with
    // 11 buckets and 17 with 23.
    EXPECT_EQ(entryOf("123456789")->bucketIndex, 17u);
}

TEST_F(HashTable, IterationIsByBucketWhateverTheInsertionOrder) {
    // The list must start in sorted order, since next_permutation returns false after the last
    // arrangement and would otherwise skip some of the six. The keys fall in three different
    // buckets; two in one bucket would come out in an order that depends on insertion.
    Keys keys = {"abc", "apple", "key"};
    do {
        make();
        putAll(keys);
        EXPECT_EQ(iterationKeys(t), (Keys{"key", "abc", "apple"})) << keys[0] << keys[1] << keys[2];
        ASSERT_EQ(PHashTableDestroy(t), DUV_SUCCESS);
        t = nullptr;
    } while (std::next_permutation(keys.begin(), keys.end()));
}

TEST_F(HashTable, IterationEndsWithNull) {
    make();
    PHashTableEntry* e = reinterpret_cast<PHashTableEntry*>(&values[0]);
    ASSERT_EQ(PHashTableEntryGetFirst(t, &e), DUV_SUCCESS);
    EXPECT_EQ(e, nullptr) << "empty table";
    put("key");  // bucket 2, followed by eight empty buckets
    ASSERT_EQ(PHashTableEntryGetFirst(t, &e), DUV_SUCCESS);
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(PHashTableEntryAdvance(&e), DUV_SUCCESS);
    EXPECT_EQ(e, nullptr);
    // e is null after the last entry, so a further advance is refused instead of starting over.
    EXPECT_EQ(PHashTableEntryAdvance(&e), DUV_INVALID_ARGUMENT);
}

TEST_F(HashTable, EntryPointersSurviveGrowths) {
    make();
    put("kept", &values[5]);
    PHashTableEntry* e = entryOf("kept");
    putAll(numberedKeys(100));
    // The 101 keys pass the growths at 9, 18, 36 and 72 entries, so the capacity is 191 by now.
    // Growth relinks entries but does not move them, which is why a held entry pointer stays
    // usable.
    ASSERT_GT(t->capacity, 95u);
    EXPECT_EQ(entryOf("kept"), e);
    const void* key = nullptr;
    void* value = nullptr;
    ASSERT_EQ(PHashTableEntryGetKeyValue(e, &key, &value), DUV_SUCCESS);
    EXPECT_STREQ(static_cast<const char*>(key), "kept");
    EXPECT_EQ(value, &values[5]);
}

TEST_F(HashTable, RemovingDuringAnIterationEmptiesTheTable) {
    make();
    const Keys keys = numberedKeys(40);
    putAll(keys);
    const uint32_t capacity = t->capacity;
    std::set<std::string> visited;
    PHashTableEntry* e = nullptr;
    ASSERT_EQ(PHashTableEntryGetFirst(t, &e), DUV_SUCCESS);
    while (e) {
        visited.insert(keyText(e->key));
        ASSERT_EQ(PHashTableEntrySetValue(e, &values[1], nullptr), DUV_SUCCESS);
        // The successor is fetched while e is still chained. Once removed, e is on the free list
        // and its nextEntry leads to other free entries, so advancing from it would leave the
        // iteration.
        PHashTableEntry* next = e;
        ASSERT_EQ(PHashTableEntryAdvance(&next), DUV_SUCCESS);
        ASSERT_EQ(PHashTableEntryRemove(e), DUV_SUCCESS);
        e = next;
    }
    EXPECT_EQ(visited.size(), keys.size());
    EXPECT_EQ(t->size, 0u);
    EXPECT_EQ(t->capacity, capacity) << "the table never shrinks";
    ASSERT_EQ(PHashTableEntryGetFirst(t, &e), DUV_SUCCESS);
    EXPECT_EQ(e, nullptr);
}

// ---- Entry pool -----------------------------------------------------------

TEST_F(HashTable, EntriesComeFromBlocksOfSixteenNewestFreedFirst) {
    make();
    const Keys keys = numberedKeys(17);
    // Taken after the table and the key strings exist, so that later differences come from the
    // table alone. The keys are passed to put directly, because putAll would allocate list nodes
    // and disturb the count.
    const long start = LiveBlocks();
    put(keys[0].c_str());
    EXPECT_EQ(LiveBlocks(), start + 1);
    ASSERT_NE(t->entryBlocks, nullptr);
    PHashTableEntryBlock* first = t->entryBlocks;
    EXPECT_EQ(first->nextBlock, nullptr);
    // The ninth key also grows the bucket array, but that swaps one allocation for another, so the
    // number of live blocks stays the same.
    for (int i = 1; i < 16; ++i) put(keys[i].c_str());
    EXPECT_EQ(LiveBlocks(), start + 1) << "16 entries fit one block";
    EXPECT_EQ(t->freeList, nullptr);
    // The size 16 is below the threshold 17, so this insertion allocates an entry block without
    // growing the bucket array.
    put(keys[16].c_str());
    EXPECT_EQ(LiveBlocks(), start + 2);
    // A new block goes to the front of the block list, with the older one behind it.
    EXPECT_EQ(t->entryBlocks->nextBlock, first);
    // A block's entries are handed out in their order.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(entryOf(keys[i].c_str()), &first->blockEntries[i]) << keys[i];
    EXPECT_EQ(entryOf(keys[16].c_str()), &t->entryBlocks->blockEntries[0]);

    // Removals free nothing; the entry freed last is handed out first.
    PHashTableEntry* e5 = entryOf("k5");
    PHashTableEntry* e6 = entryOf("k6");
    ASSERT_EQ(PHashTableRemoveValue(t, "k5", nullptr), DUV_SUCCESS);
    ASSERT_EQ(PHashTableRemoveValue(t, "k6", nullptr), DUV_SUCCESS);
    EXPECT_EQ(LiveBlocks(), start + 2);
    put("x");
    put("y");
    // The free list works as a stack: k6 was removed last, so its entry is reused for the first
    // new key and k5's for the second.
    EXPECT_EQ(entryOf("x"), e6);
    EXPECT_EQ(entryOf("y"), e5);
    EXPECT_EQ(LiveBlocks(), start + 2);
}

// ---- Allocation failures and limits ---------------------------------------

TEST_F(HashTable, FailedGrowthLeavesTheTableAsItWas) {
    make();
    putAll(numberedKeys(8));  // at the threshold, with free entries left
    const Snapshot before(t);
    void* old = &values[9];
    // Eight of the block's sixteen entries are still free, so the bucket array is the only
    // allocation this insertion needs, and number 0 is that one.
    FailAllocationAt(0);
    const DUV_ReturnCode rc = PHashTablePutValue(t, "new", &values[1], &old);
    ASSERT_TRUE(AllocationFailureFired());
    StopFailingAllocations();
    EXPECT_EQ(rc, DUV_OUT_OF_MEMORY);
    EXPECT_TRUE(Snapshot(t) == before);
    EXPECT_EQ(old, &values[9]) << "oldValue written on failure";
    EXPECT_FALSE(contains("new"));

    // The same insertion now goes through with its growth, so the failed attempt left nothing
    // behind that blocks a retry.
    put("new");
    EXPECT_EQ(t->capacity, 23u);
}

TEST_F(HashTable, FailedBlockAfterGrowthKeepsTheGrowth) {
    // 16 buckets at factor 1.0 give threshold 16, which is also the number of entries in a block.
    // The seventeenth key therefore needs both a larger bucket array and a new block, in that
    // order.
    const PHashTableArgs args = {16, 1.0f, nullptr, nullptr};
    make(&args);
    const Keys keys = numberedKeys(16);
    putAll(keys);  // one full block, at the threshold
    const long blocks = LiveBlocks();
    void* old = &values[9];
    FailAllocationAt(1);  // the growth succeeds, the new block does not
    const DUV_ReturnCode rc = PHashTablePutValue(t, "new", &values[1], &old);
    ASSERT_TRUE(AllocationFailureFired());
    StopFailingAllocations();
    EXPECT_EQ(rc, DUV_OUT_OF_MEMORY);
    // 2 * 16 + 1 buckets: the growth was complete before the block was requested, so it is kept
    // although the insertion failed. The live block count is unchanged because the new array
    // replaced the old one.
    EXPECT_EQ(t->capacity, 33u);
    EXPECT_EQ(t->threshold, 33u);
    EXPECT_EQ(t->size, 16u);
    EXPECT_EQ(LiveBlocks(), blocks);
    EXPECT_TRUE(wellFormed(t));
    EXPECT_EQ(old, &values[9]);
    EXPECT_FALSE(contains("new"));
    for (const std::string& k : keys) EXPECT_TRUE(contains(k.c_str())) << k;

    put("new");
    // The size 16 is now below the threshold 33, so the retry needs only the entry block.
    EXPECT_EQ(t->capacity, 33u) << "grown once only";
}

// Growths that cannot be represented fail before anything is allocated. The
// record is adjusted by hand to reach the limits without gigabytes of buckets.
TEST_F(HashTable, GrowthBeyondThirtyTwoBitsFailsCleanly) {
    // Each case makes growth due and then impossible. 2 * 0x80000000 + 1 exceeds 32 bits. 11 *
    // 268435456 still fits, but 23 * 268435456 does not. A size of UINT32_MAX could not count one
    // more entry. zeroHash is essential here: with a false capacity, any other code could index
    // far past the real bucket array.
    struct Case {
        const char* what;
        PHashTableArgs args;
        void (*adjust)(PHashTable*);
    } const cases[] = {
        {"2n + 1 past 32 bits", {1, 1.0f, zeroHash, nullptr}, [](PHashTable* h) { h->capacity = 0x80000000u; }},
        {"new threshold past 32 bits", {11, 268435456.0f, zeroHash, nullptr}, [](PHashTable* h) { h->threshold = 0; }},
        {"size cannot count more", {11, 0.75f, zeroHash, nullptr}, [](PHashTable* h) { h->size = UINT32_MAX; }},
    };
    for (const Case& c : cases) {
        make(&c.args);
        put("a");
        const Snapshot before(t);
        c.adjust(t);
        // Copied after the adjustment, so the comparison below tests what the failed call did and
        // not what the test itself changed.
        const PHashTable adjusted = *t;
        const long calls = AllocationCalls();
        void* old = &values[9];
        EXPECT_EQ(PHashTablePutValue(t, "b", &values[1], &old), DUV_OUT_OF_MEMORY) << c.what;
        EXPECT_EQ(AllocationCalls(), calls) << c.what;
        // Member by member: the record's padding bytes hold no defined value.
        const auto members = [](const PHashTable& h) {
            return std::make_tuple(h.capacity,
                                   h.maxLoadFactor,
                                   h.hashFunction,
                                   h.compFunction,
                                   h.tag,
                                   h.size,
                                   h.entries,
                                   h.threshold,
                                   h.freeList,
                                   h.entryBlocks);
        };
        EXPECT_TRUE(members(*t) == members(adjusted)) << c.what << ": record changed";
        EXPECT_EQ(old, &values[9]) << c.what;
        // The true numbers must be back before the snapshot walks the buckets and before the table
        // is destroyed, since the real array is far smaller than the adjusted capacity of the
        // first case.
        t->capacity = before.capacity;
        t->threshold = before.threshold;
        t->size = before.size;
        EXPECT_TRUE(Snapshot(t) == before) << c.what;
        ASSERT_EQ(PHashTableDestroy(t), DUV_SUCCESS);
        t = nullptr;
    }
}

// ---- Against a model ------------------------------------------------------

struct Config {
    const char* name;
    // When set, a null creation record is passed and args is ignored.
    bool defaults;
    PHashTableArgs args;
};

// GoogleTest finds this function by argument type when it prints a parameter; without it the
// output would be the raw bytes of the struct.
void PrintTo(const Config& c, std::ostream* os) {
    *os << c.name;
}

// Operations 0 to 4: put, get, get entry and set, remove, remove by entry.
constexpr int kFilling[10] = {0, 0, 0, 0, 0, 0, 1, 2, 3, 4};
// One of ten equally likely draws picks the operation: 2 in 10 insert and 6 in 10 remove here,
// against 6 and 2 while filling.
constexpr int kDraining[10] = {0, 0, 1, 2, 3, 3, 3, 4, 4, 4};

class Differential : public testing::TestWithParam<Config> {};

// Random operations on a few hundred keys (NULL among them), each checked
// against std::unordered_map and followed by a full structural check.
TEST_P(Differential, AgreesWithAModelAfterEveryStep) {
    const Config& cfg = GetParam();
    // The first trace of a thread allocates the test framework's own trace
    // stack, which lives on; it is taken before the blocks are counted.
    SCOPED_TRACE(cfg.name);
    duv_test::LeakCheck leaks;
    PHashTable* t = nullptr;
    ASSERT_EQ(PHashTableCreate(cfg.defaults ? nullptr : &cfg.args, nullptr, &t), DUV_SUCCESS);

    constexpr int kKeys = 300;
    const Keys stored = numberedKeys(kKeys, "key-"), copies = stored;  // equal text, other addresses
    // Never read, only pointed to, so the contents can stay uninitialised.
    int values[kKeys + 1];
    // Key slot kKeys stands for the NULL key.
    auto keyPtr = [&](int i, bool copy) -> const char* {
        if (i == kKeys) return nullptr;
        return copy ? copies[i].c_str() : stored[i].c_str();
    };
    // Leads from a key address back to its slot. Both copies of a text map to the same slot
    // because the table hands back whichever pointer was used at the insertion.
    std::unordered_map<const void*, int> slotOf = {{nullptr, kKeys}};
    for (int i = 0; i < kKeys; ++i) slotOf[stored[i].c_str()] = slotOf[copies[i].c_str()] = i;

    struct Stored {
        // The key pointer of the insertion, which must stay the same when the value is replaced
        // later, possibly through the other copy.
        const void* key;
        void* value;
    };
    std::unordered_map<int, Stored> model;
    // The fixed seed gives the same sequence of operations on each run, so the step number in a
    // failure message is enough to reproduce it.
    std::mt19937 rng(12345);
    int growthFailures = 0, blockFailures = 0;

    for (int step = 0; step < 4000; ++step) {
        SCOPED_TRACE(testing::Message() << "step " << step);
        // A fresh table now and then, so that growths and new blocks recur.
        if (step % 1000 == 0 && step > 0) {
            ASSERT_EQ(PHashTableDestroy(t), DUV_SUCCESS);
            ASSERT_EQ(PHashTableCreate(cfg.defaults ? nullptr : &cfg.args, nullptr, &t), DUV_SUCCESS);
            model.clear();
        }
        // Phases that mostly insert alternate with phases that mostly remove.
        const int draw = static_cast<int>(rng() % 10);
        const int op = step / 250 % 2 == 0 ? kFilling[draw] : kDraining[draw];
        // NULL is drawn about once in seven steps, far more often than any one string key, so its
        // own path through the table is well used.
        const int slot = rng() % 7 == 0 ? kKeys : static_cast<int>(rng() % kKeys);
        const bool copy = rng() % 2;
        const char* key = keyPtr(slot, copy);
        // About one value in ten is null, so entries that hold null are mixed in and must not be
        // taken for absent ones.
        void* value = rng() % 10 == 0 ? nullptr : &values[rng() % (kKeys + 1)];
        const auto it = model.find(slot);
        const bool present = it != model.end();
        void* out = &values[0];

        switch (op) {
            case 0: {
                // Half of the insertions that must allocate are made to fail:
                // a growth, or the block after a growth, or a block alone.
                const bool growthDue = !present && t->size >= t->threshold;
                // Replacing needs no memory. A new key needs some if it triggers a growth or if
                // the free list is empty.
                const bool allocates = growthDue || (!present && !t->freeList);
                long failAt = -1;
                // Allocation 0 is the bucket array when growth is due, otherwise the entry block.
                // Number 1 is the block after a growth, and that is requested only if the free
                // list is empty as well, so a failure armed at 1 may never fire.
                if (allocates && rng() % 2) failAt = growthDue && rng() % 3 == 0 ? 1 : 0;
                if (failAt >= 0) FailAllocationAt(failAt);
                const DUV_ReturnCode rc = PHashTablePutValue(t, key, value, &out);
                // If the armed failure did not fire, the insertion must have succeeded and is
                // checked like any other below.
                const bool fired = failAt >= 0 && AllocationFailureFired();
                StopFailingAllocations();
                if (fired) {
                    ++(growthDue && failAt == 0 ? growthFailures : blockFailures);
                    ASSERT_EQ(rc, DUV_OUT_OF_MEMORY);
                    // A replacement must not allocate, so it cannot be the operation that ran out
                    // of memory. The model stays as it was, and the checks after the switch
                    // confirm that the table's contents do too.
                    ASSERT_FALSE(present);
                    ASSERT_EQ(out, &values[0]);
                    break;
                }
                ASSERT_EQ(rc, DUV_SUCCESS);
                ASSERT_EQ(out, present ? it->second.value : nullptr);
                // Replacing changes only the value in the model and leaves the key pointer; a new
                // entry records the very pointer that was passed, stored or copy.
                if (present)
                    it->second.value = value;
                else
                    model[slot] = {key, value};
                break;
            }
            case 1: {
                ASSERT_EQ(PHashTableGetValue(t, key, &out), present ? DUV_SUCCESS : DUV_NO_MATCH_ERROR);
                ASSERT_EQ(out, present ? it->second.value : nullptr);
                int exists = -1;
                ASSERT_EQ(PHashTableContainsKey(t, key, &exists), DUV_SUCCESS);
                ASSERT_EQ(exists, present ? 1 : 0);
                break;
            }
            case 2: {
                PHashTableEntry* e = nullptr;
                ASSERT_EQ(PHashTableGetEntry(t, key, &e), present ? DUV_SUCCESS : DUV_NO_MATCH_ERROR);
                if (!present) break;
                // The lookup may use the other copy, but the entry must still hold the pointer it
                // was inserted with.
                ASSERT_EQ(e->key, it->second.key);
                ASSERT_EQ(PHashTableEntrySetValue(e, value, &out), DUV_SUCCESS);
                ASSERT_EQ(out, it->second.value);
                it->second.value = value;
                break;
            }
            case 3: {
                ASSERT_EQ(PHashTableRemoveValue(t, key, &out), DUV_SUCCESS);
                ASSERT_EQ(out, present ? it->second.value : nullptr);
                if (present) model.erase(it);
                break;
            }
            case 4: {
                // 19 times in 20 this removes a single entry through its pointer; if the key is
                // absent the step does nothing.
                if (rng() % 20 != 0) {
                    PHashTableEntry* e = nullptr;
                    if (PHashTableGetEntry(t, key, &e) == DUV_SUCCESS) {
                        ASSERT_EQ(PHashTableEntryRemove(e), DUV_SUCCESS);
                        model.erase(slot);
                    }
                    break;
                }
                // Now and then sweep away about half the table mid-iteration.
                PHashTableEntry* e = nullptr;
                ASSERT_EQ(PHashTableEntryGetFirst(t, &e), DUV_SUCCESS);
                while (e) {
                    PHashTableEntry* next = e;
                    ASSERT_EQ(PHashTableEntryAdvance(&next), DUV_SUCCESS);
                    // Read before the removal, which clears the entry's key. Slots whose parity
                    // matches the step's are removed, so sweeps on odd and even steps take
                    // different halves.
                    const int s = slotOf.at(e->key);
                    if (s % 2 == static_cast<int>(step % 2)) {
                        ASSERT_EQ(PHashTableEntryRemove(e), DUV_SUCCESS);
                        model.erase(s);
                    }
                    e = next;
                }
                break;
            }
        }

        ASSERT_TRUE(wellFormed(t));
        ASSERT_EQ(t->size, model.size());
        // No slot may appear twice, each must be in the model with the same key and value, and the
        // count must match at the end. Together these mean that the table and the model hold
        // exactly the same entries.
        std::set<int> seen;
        PHashTableEntry* e = nullptr;
        ASSERT_EQ(PHashTableEntryGetFirst(t, &e), DUV_SUCCESS);
        while (e) {
            const int s = slotOf.at(e->key);
            ASSERT_TRUE(seen.insert(s).second) << "visited twice: " << keyText(e->key);
            const auto m = model.find(s);
            ASSERT_NE(m, model.end()) << "not in the model: " << keyText(e->key);
            ASSERT_EQ(e->key, m->second.key);
            ASSERT_EQ(e->value, m->second.value);
            // Recomputes the code from the key. wellFormed only checks the stored code against its
            // bucket, so a wrong code that happens to fit would pass there and be caught here.
            ASSERT_EQ(e->hashCode, t->hashFunction(e->key));
            ASSERT_EQ(PHashTableEntryAdvance(&e), DUV_SUCCESS);
        }
        ASSERT_EQ(seen.size(), model.size());
        // Now and then every key is looked up, by an equal copy too: a key
        // that a lookup misses while the iteration still finds it shows a
        // lookup that gave up too early.
        if (step % 25 != 0) continue;
        // 301 slots looked up twice each, absent ones included. For the last slot both rounds pass
        // NULL.
        for (int s = 0; s <= kKeys; ++s) {
            const auto m = model.find(s);
            for (const bool copy : {false, true}) {
                ASSERT_EQ(PHashTableGetValue(t, keyPtr(s, copy), &out),
                          m != model.end() ? DUV_SUCCESS : DUV_NO_MATCH_ERROR)
                    << "slot " << s;
                ASSERT_EQ(out, m != model.end() ? m->second.value : nullptr) << "slot " << s;
            }
        }
    }
    // Without these two checks the failure branches could go unused after a change to the draws or
    // the configurations, and the test would still pass.
    EXPECT_GE(growthFailures, 3) << "too few failed growths";
    EXPECT_GE(blockFailures, 3) << "too few failed blocks";
    EXPECT_EQ(PHashTableDestroy(t), DUV_SUCCESS);
}

// The second table starts with threshold 0, so its first insertion already grows it, to 3 buckets
// with threshold 1 and then to 7 with threshold 3. In the third, all string keys share the code of
// 'k' and NULL has its own. In the last, one chain holds everything. Tests are named by index
// because the configuration names contain spaces and commas, which GoogleTest does not allow in
// test names.
INSTANTIATE_TEST_SUITE_P(Tables, Differential,
                         testing::Values(Config{"defaults", true, {}},
                                         Config{"one bucket, grows often", false, {1, 0.5f, nullptr, nullptr}},
                                         Config{"shared codes", false, {3, 4.0f, firstCharHash, nullptr}},
                                         Config{"one code for all", false, {7, 1.0f, zeroHash, nullptr}}),
                         [](const testing::TestParamInfo<Config>& info) { return std::to_string(info.index); });

}  // namespace
