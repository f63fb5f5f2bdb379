// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "ArrayList.h"
#include "ArrayListImpl.h"
#include "DUV_ReturnCode.h"
#include "alloc_fail.h"
#include "capture.h"

using duv_test::AllocationCalls;
using duv_test::AllocationFailureFired;
using duv_test::FailAllocationAt;
using duv_test::LeakCheck;
using duv_test::StderrCapture;
using duv_test::StopFailingAllocations;
using Elements = std::vector<void*>;

namespace {

// Distinct element pointers; the list never looks behind them.
char pool[256];
// Valid for i below 256. The tests rely on equal indices giving equal pointers and different
// indices giving different ones.
void* el(size_t i) {
    return &pool[i];
}
void* const x = el(0);
void* const y = el(1);
void* const z = el(2);
void* const u = el(3);
void* const w = el(4);
// Lists here are filled from el(0) to el(64) at most, so this pointer is in none of them. It
// serves as a search that must fail and as an out-value that must stay unwritten.
void* const absent = el(200);

// Reads the record's fields directly, so a check does not depend on the get and getSize it may be
// testing. The size must not exceed the slots really allocated.
Elements contents(const ArrayList* list) {
    return Elements(list->elementArray, list->elementArray + list->size);
}

Elements firstN(size_t n) {
    Elements out;
    for (size_t i = 0; i < n; ++i) out.push_back(el(i));
    return out;
}

// Destroys a list on every way out of a scope.
using Owned = std::unique_ptr<ArrayList, DUV_ReturnCode (*)(ArrayList*)>;

// The deleter goes through the list's destroy slot. Declare the owner after a LeakCheck in the
// same scope: locals are destroyed in reverse order, so the list is gone before the check runs.
Owned own(ArrayList* list) {
    return Owned(list, ArrayListDestroy);
}

// Lists made here are destroyed at the end of the test. Leaks are checked in
// tight scopes by the tests that provoke failures, where gtest's own
// allocations stay outside the count.
class List : public ::testing::Test {
protected:
    // Items are added one at a time, so they trigger growth: capacity 16 with 33 items ends at 64.
    // Creation is checked with EXPECT because ASSERT cannot be used in a function that returns a
    // value; a caller gets nullptr on failure.
    ArrayList* make(uint32_t capacity, const Elements& items = {}) {
        ArrayList* list = nullptr;
        EXPECT_EQ(ArrayListCreateWithCapacity(&list, capacity), DUV_SUCCESS);
        if (!list) return nullptr;
        // Registered before the items go in, so the list is destroyed even if adding them fails. A
        // test must not destroy a list from here itself.
        made_.push_back(list);
        for (void* e : items) EXPECT_EQ(ArrayList_Add(list, e), DUV_SUCCESS);
        return list;
    }
    void TearDown() override {
        // Calls the implementation rather than the slot and checks that destruction succeeds.
        for (ArrayList* list : made_) EXPECT_EQ(ArrayList_Destroy(list), DUV_SUCCESS);
    }

private:
    std::vector<ArrayList*> made_;
};

// --- creation -------------------------------------------------------------

TEST_F(List, CreateFillsTheSlotsAndCounts) {
    LeakCheck leaks;
    for (uint32_t capacity : {ARRAYLIST_DEFAULT_CAPACITY, 1u, 2u, 1000u}) {
        ArrayList* list = nullptr;
        // The default capacity goes through the short form of creation, the others through the
        // explicit one, and both must produce the same kind of record.
        const DUV_ReturnCode rc = capacity == ARRAYLIST_DEFAULT_CAPACITY ? ArrayListCreate(&list)
                                                                         : ArrayListCreateWithCapacity(&list, capacity);
        ASSERT_EQ(rc, DUV_SUCCESS);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->add, &ArrayList_Add);
        EXPECT_EQ(list->insertAt, &ArrayList_InsertAt);
        EXPECT_EQ(list->remove, &ArrayList_Remove);
        EXPECT_EQ(list->removeAtIndex, &ArrayList_RemoveAtIndex);
        EXPECT_EQ(list->removeAll, &ArrayList_RemoveAll);
        EXPECT_EQ(list->contains, &ArrayList_Contains);
        EXPECT_EQ(list->getSize, &ArrayList_GetSize);
        EXPECT_EQ(list->get, &ArrayList_Get);
        EXPECT_EQ(list->set, &ArrayList_Set);
        EXPECT_EQ(list->reserved, nullptr);
        EXPECT_EQ(list->clone, &ArrayList_Clone);
        EXPECT_EQ(list->destroy, &ArrayList_Destroy);
        EXPECT_NE(list->elementArray, nullptr);
        EXPECT_EQ(list->size, 0u);
        EXPECT_EQ(list->capacity, capacity);
        // The creation capacity is kept as the floor for shrinking, so it starts out equal to the
        // current capacity.
        EXPECT_EQ(list->minCapacity, capacity);
        ArrayListDestroy(list);
    }
    // Pins the constant's value; the loop alone would pass with a different default.
    EXPECT_EQ(ARRAYLIST_DEFAULT_CAPACITY, 16u);
}

// A capacity of 0 is refused: such a list could never make room by doubling,
// and refusing it keeps every capacity a power-of-two multiple of the first.
TEST_F(List, CreateRefusesAMissingOutPointerAndZeroCapacitySilently) {
    // An address that is not a list and is never dereferenced. Finding it unchanged shows that a
    // refused creation leaves the caller's pointer alone.
    ArrayList* const sentinel = reinterpret_cast<ArrayList*>(el(100));
    ArrayList* list = sentinel;
    StderrCapture err;
    const long calls = AllocationCalls();
    EXPECT_EQ(ArrayListCreate(nullptr), DUV_INVALID_ARGUMENT);
    EXPECT_EQ(ArrayListCreateWithCapacity(nullptr, 16), DUV_INVALID_ARGUMENT);
    EXPECT_EQ(ArrayListCreateWithCapacity(&list, 0), DUV_INVALID_ARGUMENT);
    EXPECT_EQ(AllocationCalls(), calls) << "nothing is allocated for a refused creation";
    EXPECT_EQ(list, sentinel);
    EXPECT_EQ(err.text(), "");
}

// The body is repeated with the failure placed at successive allocations. When the array is the
// one that fails, the record already exists and must be freed, which the leak check covers; the
// caller's pointer must not be set until both have succeeded.
TEST_F(List, CreateFreesWhatItHadWhenAnAllocationFails) {
    LeakCheck leaks;
    ArrayList* const sentinel = reinterpret_cast<ArrayList*>(el(100));
    const long points = duv_test::ForEachAllocationFailure([&](long k) {
        ArrayList* list = sentinel;
        const DUV_ReturnCode rc = ArrayListCreate(&list);
        if (AllocationFailureFired()) {
            EXPECT_EQ(rc, DUV_OUT_OF_MEMORY) << "failure " << k;
            EXPECT_EQ(list, sentinel) << "failure " << k;
        } else {
            // Reached in the run where the failure point lies beyond the allocations made, so
            // creation succeeds and the list has to be released here.
            ASSERT_EQ(rc, DUV_SUCCESS);
            ArrayList_Destroy(list);
        }
    });
    // Creation makes two allocations, so there are two points to fail. A third allocation added to
    // creation would change this count.
    EXPECT_EQ(points, 2) << "the record and the array";
}

// --- growth and shrink ----------------------------------------------------

struct Sequence {
    uint32_t creation;
    uint32_t appends;
    std::vector<uint32_t> afterAppend;   // capacity after the 1st, 2nd, ... append
    std::vector<uint32_t> afterRemoval;  // capacity after each removal, down to empty
};

// Capacities as runs of (value, how many times).
std::vector<uint32_t> runs(std::initializer_list<std::pair<uint32_t, size_t>> list) {
    // For example, {{32, 8}, {16, 9}} expands to eight 32s followed by nine 16s, one entry for
    // each of 17 removals.
    std::vector<uint32_t> out;
    for (auto [value, times] : list) out.insert(out.end(), times, value);
    return out;
}

TEST_F(List, GrowsByDoublingAndShrinksByHalvingDownToTheCreationCapacity) {
    // A shrink is due when the size falls to a quarter of the capacity while it is above the
    // creation capacity. For creation 1 with four elements: 3 and 2 left keep 4, 1 left gives 2,
    // and 0 left gives 1, since 2 / 4 is 0 in whole numbers.
    const Sequence sequences[] = {
        // 17th append doubles 16 to 32; the removal that leaves 8 halves it back.
        {16, 17, runs({{16, 16}, {32, 1}}), runs({{32, 8}, {16, 9}})},
        // Doubling at the 3rd and 5th append; halving when 2 and then 1 remain.
        {2, 5, {2, 2, 4, 4, 8}, {8, 8, 4, 2, 2}},
        {1, 4, {1, 2, 4, 4}, {4, 4, 2, 1}},
    };
    for (const Sequence& s : sequences) {
        SCOPED_TRACE("creation capacity " + std::to_string(s.creation));
        ArrayList* list = make(s.creation);
        ASSERT_NE(list, nullptr);
        for (uint32_t i = 0; i < s.appends; ++i) {
            ASSERT_EQ(ArrayList_Add(list, el(i)), DUV_SUCCESS);
            EXPECT_EQ(list->capacity, s.afterAppend[i]) << "after append " << i + 1;
            // Compared after each append, so an element lost or moved while the array is
            // reallocated shows up at the step that did it.
            EXPECT_EQ(contents(list), firstN(i + 1)) << "earlier elements keep their places";
        }
        // Alternate removal by position at the front and by pointer at the
        // back, so both removals and the moving down are checked.
        Elements expected = firstN(s.appends);
        for (uint32_t r = 0; r < s.appends; ++r) {
            if (r % 2 == 0) {
                ASSERT_EQ(ArrayList_RemoveAtIndex(list, 0), DUV_SUCCESS);
                expected.erase(expected.begin());
            } else {
                // The elements are distinct here, so searching for the last pointer can match
                // nothing but the last position.
                ASSERT_EQ(ArrayList_Remove(list, expected.back()), DUV_SUCCESS);
                expected.pop_back();
            }
            EXPECT_EQ(list->capacity, s.afterRemoval[r]) << "with " << list->size << " left";
            EXPECT_EQ(contents(list), expected);
        }
        // Growth and shrink change the capacity alone; the floor must survive both.
        EXPECT_EQ(list->minCapacity, s.creation);
    }
}

TEST_F(List, RemoveAllKeepsTheArrayAndRefillingItAllocatesNothing) {
    // The 17th element doubles 16 to 32 and the 33rd doubles 32 to 64.
    ArrayList* list = make(16, firstN(33));
    ASSERT_EQ(list->capacity, 64u);
    void** const array = list->elementArray;
    // Taken before the list is emptied, so the later comparison covers both RemoveAll and the 64
    // appends that refill the array.
    const long calls = AllocationCalls();
    EXPECT_EQ(ArrayList_RemoveAll(list), DUV_SUCCESS);
    EXPECT_EQ(list->size, 0u);
    EXPECT_EQ(list->capacity, 64u);
    for (uint32_t i = 0; i < 64; ++i) ASSERT_EQ(ArrayList_Add(list, el(i)), DUV_SUCCESS);
    EXPECT_EQ(AllocationCalls(), calls);
    EXPECT_EQ(list->elementArray, array);
    EXPECT_EQ(contents(list), firstN(64));
    // The 65th element no longer fits, which shows that the capacity reported after RemoveAll was
    // the real one.
    ASSERT_EQ(ArrayList_Add(list, el(64)), DUV_SUCCESS);
    EXPECT_EQ(list->capacity, 128u);
}

// A failed search or a refused index is not a removal: no shrink follows,
// even where the array is far emptier than a quarter.
TEST_F(List, FailedRemovalsNeverShrink) {
    // 17 elements bring the capacity to 32 and eight removals leave 9, one above the quarter of 8.
    // One more successful removal would shrink the array, so a failed one that was counted as a
    // removal would be noticed.
    ArrayList* nine = make(16, firstN(17));
    for (int i = 0; i < 8; ++i) ASSERT_EQ(ArrayList_RemoveAtIndex(nine, 0), DUV_SUCCESS);
    ASSERT_EQ(nine->capacity, 32u);
    // RemoveAll keeps the capacity of 64 with size 0, so the size condition for a shrink already
    // holds and just a successful removal is lacking.
    ArrayList* emptied = make(16, firstN(33));
    ASSERT_EQ(ArrayList_RemoveAll(emptied), DUV_SUCCESS);

    for (ArrayList* list : {nine, emptied}) {
        const Elements before = contents(list);
        const uint32_t capacity = list->capacity;
        const long calls = AllocationCalls();
        EXPECT_EQ(ArrayList_Remove(list, absent), DUV_NO_MATCH_ERROR);
        // An index equal to the size is the first one refused; for the emptied list that is 0.
        EXPECT_EQ(ArrayList_RemoveAtIndex(list, list->size), DUV_ARGUMENT_OUT_OF_BOUNDS);
        EXPECT_EQ(AllocationCalls(), calls);
        EXPECT_EQ(list->capacity, capacity);
        EXPECT_EQ(contents(list), before);
    }
}

// --- positions and identity -----------------------------------------------

TEST_F(List, InsertAtMovesLaterElementsUp) {
    struct Case {
        uint32_t index;
        Elements expected;
    };
    const Case cases[] = {
        {0, {w, x, y, z}},
        {1, {x, w, y, z}},
        {3, {x, y, z, w}},  // at size: appends
    };
    for (const Case& c : cases) {
        // Growth and the moving of elements happen in the same call here, so an insert that lost
        // elements between the two would show. Capacity 3 doubles to 6.
        ArrayList* list = make(3, {x, y, z});  // full: every insert grows
        ASSERT_EQ(ArrayList_InsertAt(list, c.index, w), DUV_SUCCESS) << "index " << c.index;
        EXPECT_EQ(contents(list), c.expected) << "index " << c.index;
        EXPECT_EQ(list->capacity, 6u);
    }
    // With a free slot left, the elements move within the existing array: up for the insert,
    // giving w, x, y, z, then down over x for the removal.
    ArrayList* list = make(4, {x, y, z});
    ASSERT_EQ(ArrayList_InsertAt(list, 0, w), DUV_SUCCESS);
    ASSERT_EQ(ArrayList_RemoveAtIndex(list, 1), DUV_SUCCESS);
    EXPECT_EQ(contents(list), (Elements{w, y, z}));
}

// The index has to be tested before room is made; otherwise a refused insert on a full list would
// still double the array. Index 2 would be an append, so 3 is the first one refused, and
// UINT32_MAX catches a check that adds to the index and wraps.
TEST_F(List, InsertBeyondTheEndIsRefusedWithoutReallocatingEvenWhenFull) {
    ArrayList* list = make(2, {x, y});
    void** const array = list->elementArray;
    const long calls = AllocationCalls();
    for (uint32_t index : {3u, 4u, UINT32_MAX}) {
        EXPECT_EQ(ArrayList_InsertAt(list, index, z), DUV_ARGUMENT_OUT_OF_BOUNDS) << index;
    }
    EXPECT_EQ(AllocationCalls(), calls);
    EXPECT_EQ(list->elementArray, array);
    EXPECT_EQ(list->capacity, 2u);
    EXPECT_EQ(contents(list), (Elements{x, y}));
}

// Get, set and remove need an existing element, so unlike insert they refuse an index equal to the
// size. The empty list makes index 0 the boundary.
TEST_F(List, IndexAtOrBeyondSizeIsRefusedAndChangesNothing) {
    for (const Elements& start : {Elements{}, Elements{x, y, z}}) {
        ArrayList* list = make(4, start);
        const auto size = static_cast<uint32_t>(start.size());
        for (uint32_t index : {size, size + 1, UINT32_MAX}) {
            SCOPED_TRACE("size " + std::to_string(size) + ", index " + std::to_string(index));
            // Preset to a pointer the list does not hold, so that a write by the refused get would
            // be visible.
            void* out = absent;
            EXPECT_EQ(ArrayList_Get(list, index, &out), DUV_ARGUMENT_OUT_OF_BOUNDS);
            EXPECT_EQ(out, absent) << "out-value written";
            EXPECT_EQ(ArrayList_Set(list, index, w), DUV_ARGUMENT_OUT_OF_BOUNDS);
            EXPECT_EQ(ArrayList_RemoveAtIndex(list, index), DUV_ARGUMENT_OUT_OF_BOUNDS);
            EXPECT_EQ(contents(list), start);
            EXPECT_EQ(list->capacity, 4u);
        }
    }
}

// A null pointer is stored and read back like another element, and get reports success for it.
// Callers therefore have to tell a missing element by the return code, not by the value.
TEST_F(List, GetAndSetReachTheirPosition) {
    ArrayList* list = make(4, {x, y, z});
    ASSERT_EQ(ArrayList_Set(list, 2, w), DUV_SUCCESS);
    ASSERT_EQ(ArrayList_Set(list, 0, nullptr), DUV_SUCCESS);
    EXPECT_EQ(contents(list), (Elements{nullptr, y, w}));
    void* out = absent;
    ASSERT_EQ(ArrayList_Get(list, 1, &out), DUV_SUCCESS);
    EXPECT_EQ(out, y);
    ASSERT_EQ(ArrayList_Get(list, 0, &out), DUV_SUCCESS);
    EXPECT_EQ(out, nullptr);
    uint32_t size = 0;
    ASSERT_EQ(ArrayList_GetSize(list, &size), DUV_SUCCESS);
    EXPECT_EQ(size, 3u);
}

TEST_F(List, RemoveTakesTheFirstOccurrenceAndNullIsAnElement) {
    // Capacity 8 is also the floor, so the removals below never reallocate and the test is about
    // order and matching alone.
    ArrayList* list = make(8, {x, nullptr, y, x, nullptr});
    auto has = [&](void* e) {
        // Starts at -1, so a call that succeeded without writing its answer would match neither 0
        // nor 1.
        int found = -1;
        EXPECT_EQ(ArrayList_Contains(list, e, &found), DUV_SUCCESS);
        return found;
    };
    EXPECT_EQ(has(nullptr), 1);
    EXPECT_EQ(has(absent), 0);

    ASSERT_EQ(ArrayList_Remove(list, x), DUV_SUCCESS);
    EXPECT_EQ(contents(list), (Elements{nullptr, y, x, nullptr}));
    EXPECT_EQ(has(x), 1) << "the later copy stays";
    ASSERT_EQ(ArrayList_Remove(list, nullptr), DUV_SUCCESS);
    EXPECT_EQ(contents(list), (Elements{y, x, nullptr}));
    ASSERT_EQ(ArrayList_Remove(list, nullptr), DUV_SUCCESS);
    EXPECT_EQ(has(nullptr), 0);
    EXPECT_EQ(ArrayList_Remove(list, nullptr), DUV_NO_MATCH_ERROR);
    EXPECT_EQ(contents(list), (Elements{y, x}));

    ASSERT_EQ(ArrayList_RemoveAll(list), DUV_SUCCESS);
    // RemoveAll resets the size and keeps the array, so old pointers may still lie in it. The
    // search must be bounded by the size and not by the capacity.
    EXPECT_EQ(has(y), 0) << "elements past size are not found";
    EXPECT_EQ(has(nullptr), 0);
}

// Out-pointers and the clone target are checked in the implementations, so
// the entry points stay a plain test of the list and a call through a slot.
TEST_F(List, MissingOutPointersAndCloneTargetAreRefusedSilently) {
    ArrayList* list = make(4, {x, y});
    StderrCapture err;
    EXPECT_EQ(ArrayListContains(list, x, nullptr), DUV_INVALID_ARGUMENT);
    EXPECT_EQ(ArrayListGetSize(list, nullptr), DUV_INVALID_ARGUMENT);
    EXPECT_EQ(ArrayListGet(list, 0, nullptr), DUV_INVALID_ARGUMENT);
    // Both the index and the out-pointer are bad here. The expected code shows that the missing
    // out-pointer is tested first.
    EXPECT_EQ(ArrayListGet(list, 9, nullptr), DUV_INVALID_ARGUMENT);
    EXPECT_EQ(ArrayListClone(list, nullptr), DUV_INVALID_ARGUMENT);
    EXPECT_EQ(err.text(), "");
    EXPECT_EQ(contents(list), (Elements{x, y}));
}

// The elements are real heap objects. They must still hold their values after the list is
// destroyed, and the test frees each one once; a list that freed them too would cause a double
// free. Five elements in a list created for 2 also take it through growth.
TEST_F(List, DestroyLeavesTheElementsToTheCaller) {
    LeakCheck leaks;
    std::vector<int*> objects;
    ArrayList* list = nullptr;
    ASSERT_EQ(ArrayListCreateWithCapacity(&list, 2), DUV_SUCCESS);
    for (int i = 0; i < 5; ++i) {
        objects.push_back(static_cast<int*>(std::malloc(sizeof(int))));
        *objects.back() = i;
        ASSERT_EQ(ArrayListAdd(list, objects.back()), DUV_SUCCESS);
    }
    EXPECT_EQ(ArrayListDestroy(list), DUV_SUCCESS);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(*objects[i], i);
        std::free(objects[i]);
    }
}

// --- clone ----------------------------------------------------------------

TEST_F(List, CloneReplacesTheTargetsContentsAndLeavesTheSource) {
    ArrayList* source = make(16, {x, y, z});
    ArrayList* target = make(2, {u, w});
    ASSERT_EQ(ArrayList_Clone(source, target), DUV_SUCCESS);
    EXPECT_EQ(contents(target), (Elements{x, y, z}));
    // The target grows by its own rule, from 2 to 4 at the third element, and does not take over
    // the source's 16.
    EXPECT_EQ(target->capacity, 4u);
    EXPECT_EQ(contents(source), (Elements{x, y, z}));
    EXPECT_EQ(source->capacity, 16u);

    ArrayList* empty = make(4);
    // An empty source is a valid copy: the target loses its contents and the call succeeds.
    ASSERT_EQ(ArrayList_Clone(empty, target), DUV_SUCCESS);
    EXPECT_EQ(contents(target), Elements{});
}

// The target is emptied before the source's size is read. When both are the same list, that size
// is already 0 and there is nothing to copy, so the elements are gone although the call succeeds.
TEST_F(List, CloneIntoItselfEmptiesIt) {
    ArrayList* list = make(4, {x, y, z});
    EXPECT_EQ(ArrayList_Clone(list, list), DUV_SUCCESS);
    EXPECT_EQ(list->size, 0u);
    EXPECT_EQ(list->capacity, 4u);
}

// The target's old content is dropped before copying starts, and its one slot takes x without an
// allocation. Storing y needs the growth that fails. Clone does not roll back: u is lost and x
// remains.
TEST_F(List, CloneStopsAtAFailedGrowthAndKeepsWhatWasCopied) {
    ArrayList* source = make(4, {x, y, z});
    ArrayList* target = make(1, {u});
    FailAllocationAt(0);  // the target's first growth, at the second element
    const DUV_ReturnCode rc = ArrayList_Clone(source, target);
    // Read before the failure is switched off, and both happen before the assertions so that an
    // allocation made by the test framework cannot be the one that fails.
    const bool fired = AllocationFailureFired();
    StopFailingAllocations();
    EXPECT_EQ(rc, DUV_OUT_OF_MEMORY);
    EXPECT_TRUE(fired);
    EXPECT_EQ(contents(target), Elements{x});
    EXPECT_EQ(target->capacity, 1u);
    EXPECT_EQ(contents(source), (Elements{x, y, z}));
}

// --- allocation failures --------------------------------------------------

TEST_F(List, FailedGrowthLeavesTheListAsItWas) {
    using Insert = std::function<DUV_ReturnCode(ArrayList*)>;
    // Add and both kinds of insert need room in a full list, so each must meet the same failure.
    // Inserting at 0 also shows that no element is moved before the growth has succeeded.
    const std::pair<const char*, Insert> inserts[] = {
        {"add", [](ArrayList* l) { return ArrayList_Add(l, z); }},
        {"insert at 0", [](ArrayList* l) { return ArrayList_InsertAt(l, 0, z); }},
        {"insert at size", [](ArrayList* l) { return ArrayList_InsertAt(l, l->size, z); }},
    };
    for (const auto& [name, insert] : inserts) {
        SCOPED_TRACE(name);
        LeakCheck leaks;
        ArrayList* made = nullptr;
        // Not made through the fixture, which would destroy the list after this scope's leak check
        // had already run.
        ASSERT_EQ(ArrayListCreateWithCapacity(&made, 2), DUV_SUCCESS);
        const Owned list = own(made);
        ASSERT_EQ(ArrayList_Add(made, x), DUV_SUCCESS);
        ASSERT_EQ(ArrayList_Add(made, y), DUV_SUCCESS);
        void** const array = list->elementArray;
        FailAllocationAt(0);
        const DUV_ReturnCode rc = insert(made);
        const bool fired = AllocationFailureFired();
        StopFailingAllocations();
        EXPECT_EQ(rc, DUV_OUT_OF_MEMORY);
        EXPECT_TRUE(fired);
        // The old array must still belong to the list after the failure; freeing or replacing it
        // first would lose the elements.
        EXPECT_EQ(list->elementArray, array);
        EXPECT_EQ(list->capacity, 2u);
        EXPECT_EQ(contents(made), (Elements{x, y}));

        // The same insert now succeeds, doubling 2 to 4, so the failure left no lasting mark on
        // the record.
        ASSERT_EQ(insert(made), DUV_SUCCESS) << "still usable";
        EXPECT_EQ(list->capacity, 4u);
        EXPECT_EQ(list->size, 3u);
    }
}

// An out-of-memory result from a removal does not mean that the element is still there. The
// removal is done first and the shrink afterwards, so a caller that repeats the call removes
// another element.
TEST_F(List, FailedShrinkKeepsTheRemovalAndTheArray) {
    using Removal = std::function<DUV_ReturnCode(ArrayList*)>;
    const std::pair<const char*, Removal> removals[] = {
        {"remove at index", [](ArrayList* l) { return ArrayList_RemoveAtIndex(l, 0); }},
        {"remove", [](ArrayList* l) { return ArrayList_Remove(l, l->elementArray[0]); }},
    };
    for (const auto& [name, remove] : removals) {
        SCOPED_TRACE(name);
        LeakCheck leaks;
        ArrayList* made = nullptr;
        ASSERT_EQ(ArrayListCreateWithCapacity(&made, 2), DUV_SUCCESS);
        const Owned owner = own(made);
        ArrayList* const list = made;
        // Capacity goes from 2 to 4 at the third element and to 8 at the fifth. Two removals then
        // leave 3, still above the quarter of 2.
        for (void* e : firstN(5)) ASSERT_EQ(ArrayList_Add(list, e), DUV_SUCCESS);  // capacity 8
        ASSERT_EQ(remove(list), DUV_SUCCESS);
        ASSERT_EQ(remove(list), DUV_SUCCESS);
        ASSERT_EQ(list->capacity, 8u);
        void** const array = list->elementArray;

        FailAllocationAt(0);  // the removal that leaves 2 of 8 halves the array
        const DUV_ReturnCode rc = remove(list);
        const bool fired = AllocationFailureFired();
        StopFailingAllocations();
        EXPECT_EQ(rc, DUV_OUT_OF_MEMORY);
        EXPECT_TRUE(fired);
        EXPECT_EQ(contents(list), (Elements{el(3), el(4)})) << "the removal stands";
        EXPECT_EQ(list->elementArray, array);
        EXPECT_EQ(list->capacity, 8u);

        // One element is left in 8 slots. After halving to 4 the size is again a quarter, but a
        // removal halves once at most, so the array stops at 4 until the next removal.
        ASSERT_EQ(remove(list), DUV_SUCCESS);
        EXPECT_EQ(list->capacity, 4u) << "one halving per removal";
        ASSERT_EQ(remove(list), DUV_SUCCESS);
        EXPECT_EQ(list->capacity, 2u);
        EXPECT_EQ(list->size, 0u);
    }
}

// A capacity whose double does not fit 32 bits takes the failed-allocation
// path before any allocation is tried. Such a list cannot be allocated here,
// so the record is given the counts of one.
TEST_F(List, GrowthPastThirtyTwoBitsIsAnAllocationFailure) {
    ArrayList* list = make(1, {x});
    // Twice this value is 2 to the power 32, which wraps to 0 in 32 bits. Size and capacity are
    // both set to it so that the list counts as full.
    const uint32_t huge = UINT32_C(1) << 31;
    list->size = huge;
    list->capacity = huge;
    const long calls = AllocationCalls();
    EXPECT_EQ(ArrayList_Add(list, y), DUV_OUT_OF_MEMORY);
    // The index equals the size, so it passes the bounds test and the call gets as far as the
    // growth.
    EXPECT_EQ(ArrayList_InsertAt(list, huge, y), DUV_OUT_OF_MEMORY);
    EXPECT_EQ(AllocationCalls(), calls);
    EXPECT_EQ(list->size, huge);
    EXPECT_EQ(list->capacity, huge);
    // The true counts must be back before the contents are read: the array has one slot, and a
    // walk over the pretended size would run far past it.
    list->size = 1;
    list->capacity = 1;
    EXPECT_EQ(contents(list), Elements{x});
}

// --- against a model ------------------------------------------------------

// The list, driven through its entry points by a fixed pseudo-random
// sequence, is compared after every step with a vector and a capacity
// computed from the growth and shrink rules. With failures injected, some
// steps run with the next allocation failing; the model says whether that
// step reallocates at all and what must then have happened.
struct ModelRun {
    uint32_t creation;
    bool injectFailures;
};

// GoogleTest calls this to print the parameter in its messages, instead of dumping the bytes of
// the struct.
void PrintTo(const ModelRun& run, std::ostream* out) {
    *out << "creation " << run.creation << (run.injectFailures ? ", with failures" : "");
}

class Model : public ::testing::TestWithParam<ModelRun> {};

bool isCreationTimesPowerOfTwo(uint32_t capacity, uint32_t creation) {
    if (capacity % creation != 0) return false;
    const uint32_t factor = capacity / creation;
    // A power of two has a single bit set, so clearing its lowest set bit leaves 0. With creation
    // 3, capacity 48 gives 16, and 16 & 15 is 0; capacity 36 gives 12, and 12 & 11 is 8, so it is
    // rejected. The test for 0 is needed because 0 would pass the bit test.
    return factor != 0 && (factor & (factor - 1)) == 0;
}

TEST_P(Model, MatchesAVectorAfterEveryStep) {
    const ModelRun run = GetParam();
    LeakCheck leaks;
    // The generator's output is fixed by the C++ standard, and pick reduces it with a plain
    // remainder rather than a library distribution, whose results may differ between
    // implementations. A failing step number can therefore be reproduced. The argument of pick
    // must not be 0.
    std::mt19937 random(20240611u + run.creation);
    auto pick = [&](uint32_t n) { return static_cast<uint32_t>(random() % n); };

    ArrayList* list = nullptr;
    ASSERT_EQ(ArrayListCreateWithCapacity(&list, run.creation), DUV_SUCCESS);
    const Owned owner = own(list);  // destroyed before the leak check runs
    Elements model;
    // The capacity the rules predict, kept apart from the list's own field so that the two can
    // disagree.
    uint32_t capacity = run.creation;
    long failuresFired = 0;

    for (int step = 0; step < 20000; ++step) {
        // Phases of mostly inserting and mostly removing make the array grow
        // and shrink over several doublings.
        const bool growing = (step / 500) % 2 == 0;
        // The draws below set the sequence, so adding, dropping or reordering one changes the
        // steps that follow it in the run.
        const uint32_t roll = pick(100);
        // The size before the step; the bounds tests below use it after the model may have
        // changed.
        const uint32_t size = static_cast<uint32_t>(model.size());
        // Just 64 pointers plus null, so duplicates are common and removal by pointer often finds
        // a match.
        void* const element = pick(20) == 0 ? nullptr : el(pick(64));
        // The draw is skipped when failures are off, so runs with the same creation capacity but
        // different settings follow different sequences.
        const bool armed = run.injectFailures && pick(6) == 0;

        bool reallocates = false;
        DUV_ReturnCode expected = DUV_SUCCESS;
        DUV_ReturnCode rc;
        bool fired = false;
        // Only the list's own call runs with the failure armed.
        const auto call = [&](auto&& operation) {
            // Position 0 means the next allocation. The failure is disarmed again even if the
            // operation allocated nothing, which keeps it away from the model's vector and the
            // assertions.
            if (armed) FailAllocationAt(0);
            const DUV_ReturnCode result = operation();
            fired = armed && AllocationFailureFired();
            StopFailingAllocations();
            return result;
        };
        // Must run after the model has dropped the element, as it uses the new size. The division
        // is in whole numbers: with creation 3 and capacity 6 the limit is 1. An armed failure
        // leaves the predicted capacity as it was, while the removal itself stands.
        auto afterRemoval = [&] {
            if (capacity > run.creation && model.size() <= capacity / 4) {
                reallocates = true;
                if (armed) {
                    expected = DUV_OUT_OF_MEMORY;
                } else {
                    capacity /= 2;
                }
            }
        };

        // While growing, 45 of 100 rolls insert and 35 remove; while shrinking, 20 insert and 68
        // remove. The shares of the remaining operations are small, and set takes up the
        // difference below 90.
        if (roll < (growing ? 45u : 20u)) {
            // insert, a few times past the end
            const uint32_t index = pick(10) == 0 ? size + 1 + pick(3) : pick(size + 1);
            // Half of the inserts at the end go through add, so both ways of appending are
            // covered.
            const bool atEnd = index == size && pick(2) == 0;
            rc = call([&] { return atEnd ? ArrayListAdd(list, element) : ArrayListInsertAt(list, index, element); });
            // The bounds case comes first, matching the list: a bad index on a full list is
            // refused without an allocation, so an armed failure must not fire.
            if (index > size) {
                expected = DUV_ARGUMENT_OUT_OF_BOUNDS;
            } else if (size == capacity && armed) {
                reallocates = true;
                expected = DUV_OUT_OF_MEMORY;
            } else {
                if (size == capacity) {
                    reallocates = true;
                    capacity *= 2;
                }
                // Done after the capacity test, and skipped when the growth fails, since the list
                // must then be unchanged.
                model.insert(model.begin() + index, element);
            }
        } else if (roll < (growing ? 65u : 55u)) {
            // remove by pointer, present or not
            rc = call([&] { return ArrayListRemove(list, element); });
            // The first match, as the list also removes the first occurrence when a pointer is
            // held more than once.
            auto found = std::find(model.begin(), model.end(), element);
            if (found == model.end()) {
                expected = DUV_NO_MATCH_ERROR;
            } else {
                model.erase(found);
                afterRemoval();
            }
        } else if (roll < (growing ? 80u : 88u)) {
            // Ranges from 0 to size + 1, so two of the possible indices are refused, and an empty
            // list can still be given an index.
            const uint32_t index = pick(size + 2);
            rc = call([&] { return ArrayListRemoveAtIndex(list, index); });
            if (index >= size) {
                expected = DUV_ARGUMENT_OUT_OF_BOUNDS;
            } else {
                model.erase(model.begin() + index);
                afterRemoval();
            }
        } else if (roll < 90) {
            const uint32_t index = pick(size + 2);
            rc = call([&] { return ArrayListSet(list, index, element); });
            if (index >= size) {
                expected = DUV_ARGUMENT_OUT_OF_BOUNDS;
            } else {
                model[index] = element;
            }
        } else if (roll < 94) {
            const uint32_t index = pick(size + 2);
            void* out = absent;
            rc = call([&] { return ArrayListGet(list, index, &out); });
            if (index >= size) {
                expected = DUV_ARGUMENT_OUT_OF_BOUNDS;
                EXPECT_EQ(out, absent) << "step " << step;
            } else {
                EXPECT_EQ(out, model[index]) << "step " << step;
            }
        } else if (roll < 98) {
            int found = -1;
            rc = call([&] { return ArrayListContains(list, element, &found); });
            // Compares an int with a bool, so the answer has to be exactly 1 or 0 and not just
            // non-zero.
            EXPECT_EQ(found, std::find(model.begin(), model.end(), element) != model.end()) << "step " << step;
        } else if (roll < 99) {
            uint32_t reported = UINT32_MAX;
            rc = call([&] { return ArrayListGetSize(list, &reported); });
            EXPECT_EQ(reported, size) << "step " << step;
        } else {
            rc = call([&] { return ArrayListRemoveAll(list); });
            // The predicted capacity is left alone: removing everything keeps the array, however
            // large it has become.
            model.clear();
        }

        failuresFired += fired;
        // These checks stop the test at the first difference, since later steps would only repeat
        // the same disagreement.
        ASSERT_EQ(rc, expected) << "step " << step;
        // Works in both directions: an armed step that should reallocate must hit the failure, and
        // one that should not must make no allocation at all.
        ASSERT_EQ(fired, armed && reallocates) << "step " << step;
        ASSERT_EQ(contents(list), model) << "step " << step;
        ASSERT_EQ(list->capacity, capacity) << "step " << step;
        ASSERT_LE(list->size, list->capacity);
        ASSERT_TRUE(isCreationTimesPowerOfTwo(list->capacity, run.creation)) << list->capacity;
        ASSERT_EQ(list->minCapacity, run.creation);
    }
    if (run.injectFailures) {
        // Without this, a run whose failures never met a reallocation would pass while testing
        // nothing extra.
        EXPECT_GT(failuresFired, 20) << "the failures reached growth and shrink";
    }
}

// Creation 1 starts from the smallest capacity, and 3 gives capacities such as 6 and 12 that are
// not powers of two themselves.
INSTANTIATE_TEST_SUITE_P(List, Model,
                         ::testing::Values(ModelRun{1, false}, ModelRun{3, false}, ModelRun{16, false},
                                           ModelRun{1, true}, ModelRun{3, true}, ModelRun{16, true}),
                         [](const auto& info) {
                             // Test names may contain just letters, digits and underscores and
                             // must be unique, which gives names such as creation3_withFailures.
                             return "creation" + std::to_string(info.param.creation) +
                                    (info.param.injectFailures ? "_withFailures" : "");
                         });

}  // namespace
