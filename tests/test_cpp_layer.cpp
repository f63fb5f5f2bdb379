// SPDX-License-Identifier: MIT
// The header-only C++ layer: handles release exactly what they own, the
// ranges walk what the C iteration walks, and codes read as their names.
#include "DUV_Portable.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

#include "alloc_fail.h"
#include "capture.h"
#include "tempdir.h"

namespace {

using duv_test::LeakCheck;

TEST(CppHandles, ReleaseEverythingTheyOwn) {
    // Declared before the handles, so it is destroyed after them: by then the logger has closed
    // the log file that lies inside the directory.
    duv_test::TempDir dir;
    // The inner braces end the life of the four handles while this object is still in scope, so
    // all they own must be given back before its destructor runs.
    LeakCheck leaks;
    {
        duv::List list;
        ASSERT_FALSE(duv::create(list, 2));
        int a = 1, b = 2, c = 3;
        // The elements are addresses of locals, so destroying the list may drop these pointers but
        // must not free what they point to.
        for (int* p : {&a, &b, &c}) ASSERT_EQ(ArrayListAdd(list.get(), p), DUV_SUCCESS);

        duv::Table table;
        ASSERT_FALSE(duv::create(table));
        static const char* const keys[] = {"k0", "k1", "k2", "k3", "k4", "k5", "k6", "k7", "k8", "k9",
                                           "ka", "kb", "kc", "kd", "ke", "kf", "kg", "kh", "ki", "kj"};
        for (const char* key : keys) {
            ASSERT_EQ(PHashTablePutValue(table.get(), key, nullptr, nullptr), DUV_SUCCESS);
        }

        duv::Timer timer;
        ASSERT_FALSE(duv::create(timer));

        // The file logger owns its stream: destroying it closes the file.
        duv::Logger logger;
        PFile* file = pfopen(dir.file("log.txt").c_str(), "w");
        ASSERT_NE(file, nullptr);
        ASSERT_FALSE(duv::create_file_logger(logger, file));
        // The parentheses around the member keep a function-like macro called printf, if one is
        // defined, from expanding here. The call goes through the record's slot, which takes the
        // record itself as first argument.
        ASSERT_GT((logger->printf)(logger.get(), "%s", "line\n"), 0);
    }
}

TEST(CppHandles, FailedCreateLeavesTheHandleAsItWas) {
    LeakCheck leaks;
    duv::List list;
    ASSERT_FALSE(duv::create(list));
    ArrayList* before = list.get();

    duv_test::FailAllocationAt(0);
    // The result is kept and checked only after injection is off, so that allocations made by the
    // assertion itself cannot be the ones that fail.
    const std::error_code ec = duv::create(list);
    duv_test::StopFailingAllocations();
    EXPECT_EQ(ec, DUV_OUT_OF_MEMORY);
    EXPECT_EQ(list.get(), before);

    // The same failure from an empty handle: it must stay null, where the list above had to keep
    // its earlier object.
    duv::Table table;
    duv_test::FailAllocationAt(0);
    EXPECT_EQ(duv::create(table), DUV_OUT_OF_MEMORY);
    duv_test::StopFailingAllocations();
    EXPECT_EQ(table.get(), nullptr);

    duv::Logger logger;
    EXPECT_EQ(duv::create_file_logger(logger, nullptr), DUV_INVALID_ARGUMENT);
    EXPECT_EQ(logger.get(), nullptr);
}

TEST(CppHandles, LoggerGoesThroughItsDestroySlotAndInstallTransfersOwnership) {
    // The record lives on the stack, so the handle can end it only through its destroy slot. A
    // count of 1 shows that the slot ran, and ran just once.
    duv_test::RecordingLogger first;
    { duv::Logger handle(&first.logger); }
    EXPECT_EQ(first.destroyCalls, 1);

    // Both records are declared before the handles a and b, so they outlive them on every way out
    // of the test.
    duv_test::RecordingLogger installed;
    duv_test::RecordingLogger refused;
    duv::Logger a(&installed.logger);
    duv::Logger b(&refused.logger);
    ASSERT_FALSE(duv::install(a, 3));
    EXPECT_EQ(a.get(), nullptr);  // the facility owns it now
    EXPECT_EQ(duv::install(b, 4), DUV_INVALID_STATE);
    EXPECT_EQ(b.get(), &refused.logger);  // still ours

    // Still 3, the level of the first install: the refused one must not leave its 4 behind.
    int32_t level = 0;
    EXPECT_EQ(PLogGetLevel(&level), DUV_SUCCESS);
    EXPECT_EQ(level, 3);
    // Shutdown destroys the installed logger. It has to come before the test returns, since the
    // facility holds a pointer to a record on this stack.
    EXPECT_EQ(PLogShutdown(), DUV_SUCCESS);
    EXPECT_EQ(installed.destroyCalls, 1);
    // Resetting by hand makes the destroy call visible to the next check, which the handle's
    // destructor would come too late for.
    b.reset();
    EXPECT_EQ(refused.destroyCalls, 1);
}

TEST(CppRanges, ListElementsInOrderAndTyped) {
    duv::List list;
    ASSERT_FALSE(duv::create(list));
    std::vector<int> values = {10, 20, 30, 40};
    // Bound by reference because the list stores addresses: a copy would leave it pointing at a
    // dead loop variable.
    for (int& v : values) ASSERT_EQ(ArrayListAdd(list.get(), &v), DUV_SUCCESS);

    std::vector<int> seen;
    for (int* p : duv::elements<int>(list)) seen.push_back(*p);
    EXPECT_EQ(seen, values);

    duv::List empty;
    ASSERT_FALSE(duv::create(empty));
    int steps = 0;
    for (void* p : duv::elements(empty)) {
        (void)p;
        ++steps;
    }
    EXPECT_EQ(steps, 0);
}

TEST(CppRanges, ListElementsSeeAppendsMadeByTheBody) {
    duv::List list;
    ASSERT_FALSE(duv::create(list, 1));
    int a = 0, b = 0;
    ASSERT_EQ(ArrayListAdd(list.get(), &a), DUV_SUCCESS);
    std::vector<void*> seen;
    for (void* p : duv::elements(list)) {
        seen.push_back(p);
        // Appends only while visiting a, so the loop ends. The range has to notice the new size as
        // it goes: one fixed at the start would yield a and miss b.
        if (p == &a) {
            ASSERT_EQ(ArrayListAdd(list.get(), &b), DUV_SUCCESS);
        }
    }
    EXPECT_EQ(seen, (std::vector<void*>{&a, &b}));
}

// A record whose get slot holds another function is read through that slot.
int substitute;
// Ignores both list and index, so its address can turn up in a walk only if the range calls the
// slot.
DUV_ReturnCode GetSubstitute(ArrayList*, uint32_t, void** element) {
    *element = &substitute;
    return DUV_SUCCESS;
}

TEST(CppRanges, ListElementsGoThroughTheSlots) {
    duv::List list;
    ASSERT_FALSE(duv::create(list));
    int a = 0, b = 0;
    ASSERT_EQ(ArrayListAdd(list.get(), &a), DUV_SUCCESS);
    ASSERT_EQ(ArrayListAdd(list.get(), &b), DUV_SUCCESS);
    list->get = GetSubstitute;
    std::vector<int*> seen;
    for (int* p : duv::elements<int>(list)) seen.push_back(p);
    EXPECT_EQ(seen, (std::vector<int*>{&substitute, &substitute}));
}

// Collects entry addresses in the order of the C calls; a null entry ends the walk, and an empty
// table gives an empty vector. The checks are EXPECT because ASSERT cannot be used in a function
// that returns a value.
std::vector<PHashTableEntry*> WalkInC(PHashTable* table) {
    std::vector<PHashTableEntry*> order;
    PHashTableEntry* e = nullptr;
    EXPECT_EQ(PHashTableEntryGetFirst(table, &e), DUV_SUCCESS);
    while (e) {
        order.push_back(e);
        EXPECT_EQ(PHashTableEntryAdvance(&e), DUV_SUCCESS);
    }
    return order;
}

TEST(CppRanges, TableEntriesFollowTheCIteration) {
    duv::Table table;
    ASSERT_FALSE(duv::create(table));
    std::vector<std::string> keys;
    for (int i = 0; i < 40; ++i) keys.push_back("key" + std::to_string(i));  // grows twice
    for (const std::string& k : keys) {
        ASSERT_EQ(PHashTablePutValue(table.get(), k.c_str(), nullptr, nullptr), DUV_SUCCESS);
    }
    std::vector<PHashTableEntry*> seen;
    for (PHashTableEntry& e : duv::entries(table)) seen.push_back(&e);
    EXPECT_EQ(seen.size(), keys.size());
    // Compares addresses, not keys, so both walks must meet the same entries in the same order.
    EXPECT_EQ(seen, WalkInC(table.get()));

    duv::Table empty;
    ASSERT_FALSE(duv::create(empty));
    EXPECT_TRUE(duv::entries(empty).begin() == duv::entries(empty).end());
    EXPECT_TRUE(duv::entries(static_cast<PHashTable*>(nullptr)).begin() ==
                duv::entries(static_cast<PHashTable*>(nullptr)).end());
}

TEST(CppRanges, TableBodyMayRemoveTheEntryItIsGiven) {
    duv::Table table;
    ASSERT_FALSE(duv::create(table));
    std::vector<std::string> keys;
    for (int i = 0; i < 20; ++i) keys.push_back(std::to_string(i));
    for (const std::string& k : keys) {
        ASSERT_EQ(PHashTablePutValue(table.get(), k.c_str(), nullptr, nullptr), DUV_SUCCESS);
    }
    int visited = 0;
    for (PHashTableEntry& e : duv::entries(table)) {
        ++visited;
        // The entry is gone when the body ends, so the range must not need it to find the next
        // one.
        ASSERT_EQ(PHashTableEntryRemove(&e), DUV_SUCCESS);
    }
    EXPECT_EQ(visited, 20);
    // Starts at a wrong value, so that a call that never wrote the size could not pass for an
    // empty table.
    uint32_t size = 99;
    ASSERT_EQ(PHashTableGetSize(table.get(), &size), DUV_SUCCESS);
    EXPECT_EQ(size, 0u);
}

// Codes 28 and -1 lie just outside the named range at either end. They share one fallback text,
// yet keep their own number in value() and count as errors.
TEST(CppCodes, ReadAsTheirNames) {
    const struct {
        int value;
        const char* name;
    } cases[] = {
        {0, "DUV_SUCCESS"},
        {3, "DUV_BUFFER_OVERFLOW"},
        {14, "DUV_NO_MATCH_ERROR"},
        {27, "DUV_DEADLOCK"},
        {28, "invalid return code"},
        {-1, "invalid return code"},
    };
    for (const auto& c : cases) {
        const auto rc = static_cast<DUV_ReturnCode>(c.value);
        const std::error_code ec = rc;  // implicit, through make_error_code
        EXPECT_EQ(ec.message(), c.name) << c.value;
        EXPECT_STREQ(duv::code_name(rc), c.name);
        EXPECT_EQ(static_cast<bool>(ec), c.value != 0) << c.value;
        EXPECT_EQ(ec.value(), c.value);
        EXPECT_STREQ(ec.category().name(), "DUV");
    }
    // Equality of error codes compares category as well as number; the bare enumerator converts
    // implicitly first.
    EXPECT_EQ(std::error_code(DUV_INVALID_ARGUMENT), DUV_INVALID_ARGUMENT);
    EXPECT_NE(std::error_code(DUV_INVALID_ARGUMENT), DUV_INVALID_STATE);
    // Not confused with the platform's numbers that happen to be equal.
    EXPECT_NE(std::error_code(DUV_INVALID_ARGUMENT), std::error_code(15, std::generic_category()));
}

}  // namespace
