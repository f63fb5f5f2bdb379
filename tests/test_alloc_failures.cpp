// SPDX-License-Identifier: MIT
// Every allocation the library makes, made to fail in turn.
//
// For each operation that allocates, the k-th allocation of the call fails
// for k = 0, 1, 2, ... until the call gets through without meeting its
// failing allocation. Each time the call must report DUV_OUT_OF_MEMORY,
// leave the state its failure promises, leave the object usable, and leak
// nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ArrayList.h"
#include "ArrayListImpl.h"
#include "LCHAR.h"
#include "PFileWrap.h"
#include "alloc_fail.h"
#include "capture.h"
#include "pcputimer.h"
#include "pcrc.h"
#include "phashtable.h"
#include "plog.h"
#include "ptypes.h"
#include "tempdir.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define DUV_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define DUV_TEST_SANITIZED 1
#endif
#endif
#ifdef DUV_TEST_SANITIZED
// Both runtimes export it; gcc ships no header that declares it.
extern "C" int __sanitizer_get_ownership(const volatile void* p);
#endif

using duv_test::AllocationCalls;
using duv_test::AllocationFailureFired;
using duv_test::ForEachAllocationFailure;
using duv_test::LeakCheck;
using duv_test::LiveBlocks;

namespace {

// Right after the call under test: whether its armed allocation failed.
// Disarms what is left, so that nothing after the call meets the failure
// (ForEachAllocationFailure still sees whether it fired).
bool CallFailed() {
    const bool fired = AllocationFailureFired();
    duv_test::StopFailingAllocations();
    return fired;
}

// Runs setup with no failure armed, then arms the k-th allocation again:
// for the steps of an attempt that are not the call under test. (Where a
// sanitizer serves operator new itself, C++ containers never reach the
// hooks; elsewhere they do, and must not meet the armed failure.)
template <class Setup>
void Unfailing(long k, Setup setup) {
    duv_test::StopFailingAllocations();
    setup();
    duv_test::FailAllocationAt(k);
}

// The hooks stand between the library and the allocator. In a sanitized
// build the blocks must still come from the sanitizer's allocator, or heap
// faults in the library would go unseen; a runtime linked statically into
// the program once made the hooks pass it by.
TEST(AllocationFailures, HooksHandOutTheSanitizersBlocks) {
#ifdef DUV_TEST_SANITIZED
    ArrayList* list = nullptr;
    ASSERT_EQ(ArrayListCreate(&list), DUV_SUCCESS);
    EXPECT_TRUE(__sanitizer_get_ownership(list));
    EXPECT_TRUE(__sanitizer_get_ownership(list->elementArray));
    ArrayListDestroy(list);
#else
    GTEST_SKIP() << "not a sanitized build";
#endif
}

// --- creating calls ---------------------------------------------------------

ArrayList* const kUnwrittenList = reinterpret_cast<ArrayList*>(0x1);

TEST(AllocationFailures, ListCreationLeavesNothingBehind) {
    for (const uint32_t capacity : {1u, 16u, 1000u}) {
        SCOPED_TRACE(capacity);
        const long points = ForEachAllocationFailure([&](long) {
            LeakCheck leaks;
            ArrayList* list = kUnwrittenList;
            const DUV_ReturnCode rc =
                capacity == 16 ? ArrayListCreate(&list) : ArrayListCreateWithCapacity(&list, capacity);
            const bool failed = CallFailed();
            if (failed) {
                EXPECT_EQ(rc, DUV_OUT_OF_MEMORY);
                EXPECT_EQ(list, kUnwrittenList);
                return;
            }
            ASSERT_EQ(rc, DUV_SUCCESS);
            EXPECT_EQ(list->capacity, capacity);
            EXPECT_EQ(ArrayListAdd(list, &list), DUV_SUCCESS);
            EXPECT_EQ(ArrayListDestroy(list), DUV_SUCCESS);
        });
        EXPECT_EQ(points, 2) << "the record and the array";
    }
}

TEST(AllocationFailures, TableCreationLeavesNothingBehind) {
    PHashTableArgs args = {5, 1.0f, nullptr, nullptr};
    for (const PHashTableArgs* given :
         {static_cast<const PHashTableArgs*>(nullptr), static_cast<const PHashTableArgs*>(&args)}) {
        const long points = ForEachAllocationFailure([&](long) {
            LeakCheck leaks;
            PHashTable* table = reinterpret_cast<PHashTable*>(0x1);
            const DUV_ReturnCode rc = PHashTableCreate(given, nullptr, &table);
            const bool failed = CallFailed();
            if (failed) {
                EXPECT_EQ(rc, DUV_OUT_OF_MEMORY);
                EXPECT_EQ(table, reinterpret_cast<PHashTable*>(0x1));
                return;
            }
            ASSERT_EQ(rc, DUV_SUCCESS);
            EXPECT_EQ(table->capacity, given ? 5u : 11u);
            EXPECT_EQ(PHashTablePutValue(table, "k", &table, nullptr), DUV_SUCCESS);
            EXPECT_EQ(PHashTableDestroy(table), DUV_SUCCESS);
        });
        EXPECT_EQ(points, 2) << "the record and the bucket array";
    }
}

TEST(AllocationFailures, FileLoggerCreationLeavesTheFileToTheCaller) {
    duv_test::TempDir dir;
    const std::string path = dir.file("log.txt");
    const long points = ForEachAllocationFailure([&](long k) {
        LeakCheck leaks;
        PFile* file = nullptr;
        Unfailing(k, [&] { file = pfopen(path.c_str(), "w"); });
        ASSERT_NE(file, nullptr);
        PLogger* logger = reinterpret_cast<PLogger*>(0x1);
        const DUV_ReturnCode rc = PLogCreateFileLogger(file, &logger);
        const bool failed = CallFailed();
        if (failed) {
            EXPECT_EQ(rc, DUV_OUT_OF_MEMORY);
            EXPECT_EQ(logger, reinterpret_cast<PLogger*>(0x1));
            // The stream is still the caller's, open and writable.
            EXPECT_EQ(pfprintf(file, "x"), 1);
            pfclose(file);
            return;
        }
        ASSERT_EQ(rc, DUV_SUCCESS);
        logger->destroy(logger);  // closes the file
    });
    EXPECT_EQ(points, 1);
}

TEST(AllocationFailures, LogInitWithoutLoggerInstallsNothingOnFailure) {
    const long points = ForEachAllocationFailure([&](long) {
        LeakCheck leaks;
        const DUV_ReturnCode rc = PLogInit(nullptr, 3);
        const bool failed = CallFailed();
        int installed = -1;
        EXPECT_EQ(PLogIsInitialized(&installed), DUV_SUCCESS);
        if (failed) {
            EXPECT_EQ(rc, DUV_OUT_OF_MEMORY);
            EXPECT_EQ(installed, 0);
            int32_t level = -1;
            EXPECT_EQ(PLogGetLevel(&level), DUV_INVALID_STATE);
            EXPECT_EQ(PLogShutdown(), DUV_INVALID_STATE);
            // Lines still reach the standard error stream.
            duv_test::StderrCapture err;
            EXPECT_EQ(PLogError("DUV_OUT_OF_MEMORY"), DUV_SUCCESS);
            EXPECT_EQ(err.text(), "DUV_OUT_OF_MEMORY\n");
            return;
        }
        ASSERT_EQ(rc, DUV_SUCCESS);
        EXPECT_EQ(installed, 1);
        EXPECT_EQ(PLogShutdown(), DUV_SUCCESS);
    });
    EXPECT_EQ(points, 1);
}

TEST(AllocationFailures, TimerCreationLeavesTheHandleUnwritten) {
    const long points = ForEachAllocationFailure([&](long) {
        LeakCheck leaks;
        PCPUTimer timer = reinterpret_cast<PCPUTimer>(0x1);
        const DUV_ReturnCode rc = PCPUTimerCreate(&timer);
        const bool failed = CallFailed();
        if (failed) {
            EXPECT_EQ(rc, DUV_OUT_OF_MEMORY);
            EXPECT_EQ(timer, reinterpret_cast<PCPUTimer>(0x1));
            return;
        }
        ASSERT_EQ(rc, DUV_SUCCESS);
        EXPECT_EQ(PCPUTimerDestroy(timer), DUV_SUCCESS);
    });
    EXPECT_EQ(points, 1);
}

// --- list growth and shrink ---------------------------------------------------

struct ListSnapshot {
    void** elementArray;
    uint32_t capacity;
    std::vector<void*> elements;

    explicit ListSnapshot(const ArrayList* list)
        : elementArray(list->elementArray),
          capacity(list->capacity),
          elements(list->elementArray, list->elementArray + list->size) {}
};

std::vector<void*> Contents(const ArrayList* list) {
    return std::vector<void*>(list->elementArray, list->elementArray + list->size);
}

class ListFailures : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(ArrayListCreateWithCapacity(&list_, 4), DUV_SUCCESS); }
    void TearDown() override { ArrayListDestroy(list_); }

    void Fill(size_t n) {
        for (size_t i = 0; i < n; ++i) ASSERT_EQ(ArrayListAdd(list_, &items_[i % items_.size()]), DUV_SUCCESS);
    }

    ArrayList* list_ = nullptr;
    std::vector<int> items_ = std::vector<int>(64);
};

// Appends and insertions into a full list: the failed growth leaves the list
// exactly as it was, and the same call succeeds once memory is there.
TEST_F(ListFailures, FailedGrowthLeavesTheListUnchanged) {
    struct Case {
        const char* name;
        DUV_ReturnCode (*insert)(ArrayList*, void*);
        long position;  // where the element lands, -1: at the end
    };
    const Case cases[] = {
        {"add", [](ArrayList* l, void* e) { return ArrayListAdd(l, e); }, -1},
        {"insert at 0", [](ArrayList* l, void* e) { return ArrayListInsertAt(l, 0, e); }, 0},
        {"insert in the middle", [](ArrayList* l, void* e) { return ArrayListInsertAt(l, 2, e); }, 2},
        {"insert at the end", [](ArrayList* l, void* e) { return ArrayListInsertAt(l, l->size, e); }, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(ArrayListRemoveAll(list_), DUV_SUCCESS);
        Fill(list_->capacity);  // full: the next insertion must grow
        int extra = 0;
        const long points = ForEachAllocationFailure([&](long k) {
            LeakCheck leaks;
            std::optional<ListSnapshot> before;
            Unfailing(k, [&] { before.emplace(list_); });
            const DUV_ReturnCode rc = c.insert(list_, &extra);
            const bool failed = CallFailed();
            if (failed) {
                EXPECT_EQ(rc, DUV_OUT_OF_MEMORY);
                EXPECT_EQ(list_->elementArray, before->elementArray);
                EXPECT_EQ(list_->capacity, before->capacity);
                EXPECT_EQ(Contents(list_), before->elements);
                return;
            }
            ASSERT_EQ(rc, DUV_SUCCESS);
            std::vector<void*> expected = before->elements;
            expected.insert(c.position < 0 ? expected.end() : expected.begin() + c.position, &extra);
            EXPECT_EQ(Contents(list_), expected);
            EXPECT_EQ(list_->capacity, 2 * before->capacity);
        });
        EXPECT_EQ(points, 1);
    }
}

// A failed shrink still removes the element; only the array stays as big.
TEST_F(ListFailures, FailedShrinkStillRemoves) {
    struct Case {
        const char* name;
        DUV_ReturnCode (*remove)(ArrayList*, void*);
    };
    const Case cases[] = {
        {"remove", [](ArrayList* l, void* e) { return ArrayListRemove(l, e); }},
        {"remove at index", [](ArrayList* l, void*) { return ArrayListRemoveAtIndex(l, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(ArrayListRemoveAll(list_), DUV_SUCCESS);
        Fill(16);  // capacity 16 over a minimum of 4
        while (list_->size > 5) ASSERT_EQ(ArrayListRemoveAtIndex(list_, list_->size - 1), DUV_SUCCESS);
        ASSERT_EQ(list_->capacity, 16u);
        // The next removal leaves 4 = 16 / 4 elements: it halves the array.
        void* first = list_->elementArray[0];
        const long points = ForEachAllocationFailure([&](long k) {
            LeakCheck leaks;
            std::optional<ListSnapshot> before;
            Unfailing(k, [&] { before.emplace(list_); });
            const DUV_ReturnCode rc = c.remove(list_, first);
            const bool failed = CallFailed();
            std::vector<void*> expected(before->elements.begin() + 1, before->elements.end());
            EXPECT_EQ(Contents(list_), expected);
            if (failed) {
                EXPECT_EQ(rc, DUV_OUT_OF_MEMORY);
                EXPECT_EQ(list_->elementArray, before->elementArray);
                EXPECT_EQ(list_->capacity, 16u);
                // Put the element back so that the next attempt meets the same shrink.
                EXPECT_EQ(ArrayListInsertAt(list_, 0, first), DUV_SUCCESS);
                return;
            }
            ASSERT_EQ(rc, DUV_SUCCESS);
            EXPECT_EQ(list_->capacity, 8u);
        });
        EXPECT_EQ(points, 1);
        // Still usable: grows and shrinks again.
        Fill(20);
        while (list_->size > 0) ASSERT_EQ(ArrayListRemoveAtIndex(list_, 0), DUV_SUCCESS);
        EXPECT_EQ(list_->capacity, 4u);
    }
}

// A clone stops at the first failed append of the target and keeps what it
// had copied; the source is never touched.
TEST_F(ListFailures, FailedCloneKeepsTheCopiedPrefix) {
    Fill(20);
    const std::vector<void*> source = Contents(list_);
    ArrayList* target = nullptr;
    ASSERT_EQ(ArrayListCreateWithCapacity(&target, 1), DUV_SUCCESS);
    const long points = ForEachAllocationFailure([&](long k) {
        // Start each attempt from the smallest array, so every growth recurs.
        Unfailing(k, [&] {
            ArrayListRemoveAll(target);
            while (target->capacity > 1) {
                ArrayListAdd(target, nullptr);
                while (target->size > 0) ArrayListRemoveAtIndex(target, 0);
            }
        });
        ASSERT_EQ(target->capacity, 1u);
        LeakCheck leaks;
        const DUV_ReturnCode rc = ArrayListClone(list_, target);
        const bool failed = CallFailed();
        EXPECT_EQ(Contents(list_), source);
        const std::vector<void*> copied = Contents(target);
        if (failed) {
            EXPECT_EQ(rc, DUV_OUT_OF_MEMORY);
            ASSERT_LT(copied.size(), source.size());
            EXPECT_EQ(copied, std::vector<void*>(source.begin(), source.begin() + static_cast<long>(copied.size())));
            return;
        }
        ASSERT_EQ(rc, DUV_SUCCESS);
        EXPECT_EQ(copied, source);
    });
    EXPECT_EQ(points, 5) << "growths to 2, 4, 8, 16 and 32 places";
    ArrayListDestroy(target);
}

// --- table growth and entry blocks ---------------------------------------------

std::vector<std::string> Keys(int n) {
    std::vector<std::string> keys;
    for (int i = 0; i < n; ++i) keys.push_back("key" + std::to_string(i));
    return keys;
}

struct TableSnapshot {
    uint32_t capacity;
    uint32_t threshold;
    uint32_t size;
    std::vector<std::vector<const void*>> chains;

    explicit TableSnapshot(const PHashTable* t) : capacity(t->capacity), threshold(t->threshold), size(t->size) {
        for (uint32_t i = 0; i < t->capacity; ++i) {
            chains.emplace_back();
            for (const PHashTableEntry* e = t->entries[i]; e; e = e->nextEntry) chains.back().push_back(e->key);
        }
    }
    bool operator==(const TableSnapshot&) const = default;
};

// Every entry in the bucket its code names, the links both ways intact.
void ExpectConsistent(const PHashTable* t) {
    uint32_t count = 0;
    for (uint32_t i = 0; i < t->capacity; ++i) {
        const PHashTableEntry* prev = nullptr;
        for (const PHashTableEntry* e = t->entries[i]; e; prev = e, e = e->nextEntry, ++count) {
            EXPECT_EQ(e->bucketIndex, i);
            EXPECT_EQ(e->hashCode % t->capacity, i);
            EXPECT_EQ(e->prevEntry, prev);
        }
    }
    EXPECT_EQ(count, t->size);
}

void ExpectAllFound(PHashTable* t, const std::vector<std::string>& keys, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        void* value = nullptr;
        EXPECT_EQ(PHashTableGetValue(t, keys[i].c_str(), &value), DUV_SUCCESS) << keys[i];
    }
}

int BlockCount(const PHashTable* t) {
    int n = 0;
    for (const PHashTableEntryBlock* b = t->entryBlocks; b; b = b->nextBlock) ++n;
    return n;
}

// The first insertion takes the first entry block.
TEST(AllocationFailures, FailedFirstBlockLeavesTheTableEmpty) {
    PHashTable* table = nullptr;
    ASSERT_EQ(PHashTableCreate(nullptr, nullptr, &table), DUV_SUCCESS);
    int value = 0;
    const long points = ForEachAllocationFailure([&](long) {
        const long live = LiveBlocks();
        void* old = &value;
        const DUV_ReturnCode rc = PHashTablePutValue(table, "first", &value, &old);
        const bool failed = CallFailed();
        if (failed) {
            EXPECT_EQ(rc, DUV_OUT_OF_MEMORY);
            EXPECT_EQ(LiveBlocks(), live) << "nothing is left allocated";
            EXPECT_EQ(old, &value) << "oldValue is not written";
            EXPECT_EQ(table->size, 0u);
            EXPECT_EQ(table->entryBlocks, nullptr);
            int exists = -1;
            EXPECT_EQ(PHashTableContainsKey(table, "first", &exists), DUV_SUCCESS);
            EXPECT_EQ(exists, 0);
            return;
        }
        ASSERT_EQ(rc, DUV_SUCCESS);
        EXPECT_EQ(old, nullptr);
    });
    EXPECT_EQ(points, 1);
    EXPECT_EQ(PHashTableDestroy(table), DUV_SUCCESS);
}

// The ninth key of a default table grows it; a failed growth leaves the
// table exactly as it was.
TEST(AllocationFailures, FailedGrowthLeavesTheTableUnchanged) {
    const auto keys = Keys(9);
    PHashTable* table = nullptr;
    ASSERT_EQ(PHashTableCreate(nullptr, nullptr, &table), DUV_SUCCESS);
    for (size_t i = 0; i < 8; ++i) ASSERT_EQ(PHashTablePutValue(table, keys[i].c_str(), nullptr, nullptr), DUV_SUCCESS);
    const long points = ForEachAllocationFailure([&](long k) {
        LeakCheck leaks;
        std::optional<TableSnapshot> before;
        Unfailing(k, [&] { before.emplace(table); });
        const DUV_ReturnCode rc = PHashTablePutValue(table, keys[8].c_str(), nullptr, nullptr);
        const bool failed = CallFailed();
        if (failed) {
            EXPECT_EQ(rc, DUV_OUT_OF_MEMORY);
            EXPECT_TRUE(TableSnapshot(table) == *before);
            ExpectAllFound(table, keys, 8);
            return;
        }
        ASSERT_EQ(rc, DUV_SUCCESS);
        EXPECT_EQ(table->capacity, 23u);
        EXPECT_EQ(table->threshold, 17u);
    });
    EXPECT_EQ(points, 1);
    ExpectConsistent(table);
    ExpectAllFound(table, keys, 9);
    EXPECT_EQ(PHashTableDestroy(table), DUV_SUCCESS);
}

// One call that both grows the table and needs a new block. Its first
// allocation is the growth: failing it changes nothing. Its second is the
// block: failing that keeps the growth, and the table stays consistent.
TEST(AllocationFailures, FailedBlockAfterGrowthKeepsTheGrowth) {
    const auto keys = Keys(17);
    const PHashTableArgs args = {1, 16.0f, nullptr, nullptr};  // threshold 16
    PHashTable* table = nullptr;
    ASSERT_EQ(PHashTableCreate(&args, nullptr, &table), DUV_SUCCESS);
    for (size_t i = 0; i < 16; ++i)
        ASSERT_EQ(PHashTablePutValue(table, keys[i].c_str(), nullptr, nullptr), DUV_SUCCESS);
    ASSERT_EQ(table->freeList, nullptr);  // the first block is used up
    const long points = ForEachAllocationFailure([&](long k) {
        const long live = LiveBlocks();
        const DUV_ReturnCode rc = PHashTablePutValue(table, keys[16].c_str(), nullptr, nullptr);
        const bool failed = CallFailed();
        if (failed) {
            EXPECT_EQ(rc, DUV_OUT_OF_MEMORY);
            EXPECT_EQ(LiveBlocks(), live) << "nothing is left allocated";
            EXPECT_EQ(table->size, 16u);
            EXPECT_EQ(table->capacity, k == 0 ? 1u : 3u);
            EXPECT_EQ(table->threshold, k == 0 ? 16u : 48u);
            EXPECT_EQ(BlockCount(table), 1);
            ExpectConsistent(table);
            ExpectAllFound(table, keys, 16);
            int exists = -1;
            EXPECT_EQ(PHashTableContainsKey(table, keys[16].c_str(), &exists), DUV_SUCCESS);
            EXPECT_EQ(exists, 0);
            return;
        }
        ASSERT_EQ(rc, DUV_SUCCESS);
        EXPECT_EQ(BlockCount(table), 2);
    });
    EXPECT_EQ(points, 2);
    ExpectConsistent(table);
    ExpectAllFound(table, keys, 17);
    EXPECT_EQ(PHashTableDestroy(table), DUV_SUCCESS);
}

// Filling a table from empty, with a failure injected into each insertion
// that allocates, must end with the same table as filling it without.
TEST(AllocationFailures, EveryInsertionOfALongFillSurvivesItsFailures) {
    const auto keys = Keys(200);
    PHashTable* table = nullptr;
    ASSERT_EQ(PHashTableCreate(nullptr, nullptr, &table), DUV_SUCCESS);
    long failures = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
        failures += ForEachAllocationFailure([&](long) {
            const uint32_t size = table->size;
            const DUV_ReturnCode rc = PHashTablePutValue(table, keys[i].c_str(), &failures, nullptr);
            const bool failed = CallFailed();
            EXPECT_EQ(table->size, failed ? size : size + 1);
            EXPECT_EQ(rc, failed ? DUV_OUT_OF_MEMORY : DUV_SUCCESS);
        });
    }
    // 13 blocks and 5 growths (to 23, 47, 95, 191 and 383 buckets).
    EXPECT_EQ(failures, 13 + 5);
    EXPECT_EQ(table->capacity, 383u);
    EXPECT_EQ(BlockCount(table), 13);
    ExpectConsistent(table);
    ExpectAllFound(table, keys, keys.size());
    EXPECT_EQ(PHashTableDestroy(table), DUV_SUCCESS);
}

// --- what must not allocate ------------------------------------------------------

// Operations that promise to allocate nothing, with the log installed on a
// file so that a line goes all the way through a logger.
TEST(AllocationFailures, OperationsThatPromiseNoAllocationMakeNone) {
    duv_test::TempDir dir;
    PFile* file = pfopen(dir.file("log.txt").c_str(), "w");
    ASSERT_NE(file, nullptr);
    PLogger* logger = nullptr;
    ASSERT_EQ(PLogCreateFileLogger(file, &logger), DUV_SUCCESS);
    ASSERT_EQ(PLogInit(logger, 0), DUV_SUCCESS);
    PLogError("%s", "warm up the stream's buffer");

    PHashTable* table = nullptr;
    ASSERT_EQ(PHashTableCreate(nullptr, nullptr, &table), DUV_SUCCESS);
    ASSERT_EQ(PHashTablePutValue(table, "a", nullptr, nullptr), DUV_SUCCESS);
    ArrayList* list = nullptr;
    ASSERT_EQ(ArrayListCreate(&list), DUV_SUCCESS);

    const long before = AllocationCalls();
    PLogError("%s in %s:%d", "DUV_INVALID_ARGUMENT", "somewhere", 12);
    PLogMessage("%d items", 5);
    ArrayListAdd(nullptr, nullptr);  // logged
    // The table recycles its entries: removing and re-adding allocates nothing.
    PHashTableRemoveValue(table, "a", nullptr);
    PHashTablePutValue(table, "b", nullptr, nullptr);
    ArrayListAdd(list, nullptr);
    ArrayListRemove(list, nullptr);
    char text[64] = " 42 ";
    int32_t value = 0;
    uint32_t size = sizeof text;
    lstrtoi(text, &value, 0);
    LCHARGetInt(text, &value, nullptr);
    lstrtrim(text);
    lstrinsert("xy", text, 1, &size);
    litostr(-7, text, &size, 10);
    int flag = 0;
    lstrtob("yes", &flag);
    pf_is_path_absolute("c:\\dir", &flag);
    pcrcComputeString("123456789");
    isNumber("-12");
    EXPECT_EQ(AllocationCalls(), before);

    ArrayListDestroy(list);
    PHashTableDestroy(table);
    EXPECT_EQ(PLogShutdown(), DUV_SUCCESS);
}

}  // namespace
