// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ArrayList.h"
#include "ArrayListImpl.h"
#include "DUV_ReturnCode.h"
#include "alloc_fail.h"
#include "capture.h"

using duv_test::LeakCheck;
using duv_test::StderrCapture;

namespace {

char pool[16];
void* const x = &pool[0];
void* const y = &pool[1];
void* const z = &pool[2];

// --- a missing list -------------------------------------------------------

TEST(ArrayListEntry, MissingListIsLoggedOnceAndRefusedByAllButDestroy) {
    using Call = std::function<DUV_ReturnCode()>;
    // These starting values are ones a successful call on an empty list would not leave behind, so
    // the checks after the loop show that a refused call wrote nothing through its out-pointer.
    int found = -1;
    uint32_t size = 7;
    void* element = x;
    ArrayList* other = nullptr;
    ASSERT_EQ(ArrayListCreate(&other), DUV_SUCCESS);
    // The second get entry lacks both the list and the out-pointer. It must still log, so the list
    // has to be tested before the call reaches the code that refuses a missing out-pointer
    // silently.
    const std::pair<const char*, Call> calls[] = {
        {"add", [] { return ArrayListAdd(nullptr, x); }},
        {"insertAt", [] { return ArrayListInsertAt(nullptr, 0, x); }},
        {"remove", [] { return ArrayListRemove(nullptr, x); }},
        {"removeAtIndex", [] { return ArrayListRemoveAtIndex(nullptr, 0); }},
        {"removeAll", [] { return ArrayListRemoveAll(nullptr); }},
        {"contains", [&] { return ArrayListContains(nullptr, x, &found); }},
        {"getSize", [&] { return ArrayListGetSize(nullptr, &size); }},
        {"get", [&] { return ArrayListGet(nullptr, 0, &element); }},
        {"get, no out-pointer", [] { return ArrayListGet(nullptr, 0, nullptr); }},
        {"set", [] { return ArrayListSet(nullptr, 0, x); }},
        {"clone", [&] { return ArrayListClone(nullptr, other); }},
    };
    for (const auto& [name, call] : calls) {
        // A new capture per call keeps the outputs apart; comparing the entire text with one line
        // also catches a message logged twice.
        StderrCapture err;
        EXPECT_EQ(call(), DUV_INVALID_ARGUMENT) << name;
        EXPECT_EQ(err.text(), "DUV_INVALID_ARGUMENT\n") << name;
    }
    EXPECT_EQ(found, -1);
    EXPECT_EQ(size, 7u);
    EXPECT_EQ(element, x);
    // A clone from a missing source must not have added anything to its target.
    EXPECT_EQ(other->size, 0u);
    {
        StderrCapture err;
        EXPECT_EQ(ArrayListDestroy(nullptr), DUV_INVALID_ARGUMENT);
        EXPECT_EQ(err.text(), "") << "destroy refuses silently";
    }
    ArrayListDestroy(other);
}

// --- slots ----------------------------------------------------------------

// Records whose slots only note, in one journal and in call order, what they
// were called with. The call with the number failingCall returns failure;
// every other one succeeds.
struct Noted {
    // Arguments that a slot does not take are recorded as 0 or nullptr, so one record type fits
    // all slots and whole journals can be compared with ==.
    std::string slot;
    ArrayList* self;
    uint32_t index;
    void* element;
    const void* out;  // out-pointer, or clone's target
    bool operator==(const Noted&) const = default;
};

// Kept at namespace scope because the slots are plain function pointers: the lambdas assigned to
// them cannot capture anything.
std::vector<Noted> journal;
// Counted from 0 in journal order. SIZE_MAX matches no call, so it means that none fails.
size_t failingCall = SIZE_MAX;
const auto failure = static_cast<DUV_ReturnCode>(1234);  // outside the codes: passed on as is
uint32_t reportedSize = 0;                               // what getSize writes

// Starts at pool[8] to stay clear of x, y and z. The index must stay below 8; the largest used
// here is 5, giving pool[13].
void* elementFor(uint32_t index) {
    return &pool[8 + index];
}

// Records first and decides afterwards, so a failing call is in the journal too. With failingCall
// 0 the first call makes the size 1, and 1 - 1 matches.
DUV_ReturnCode note(Noted call) {
    journal.push_back(std::move(call));
    return journal.size() - 1 == failingCall ? failure : DUV_SUCCESS;
}

ArrayList spyList() {
    // Value-initialised: the array pointer is null and the counts are 0, so code that read the
    // fields instead of calling a slot would get nothing useful.
    ArrayList list{};
    list.add = [](ArrayList* s, void* e) { return note({"add", s, 0, e, nullptr}); };
    list.insertAt = [](ArrayList* s, uint32_t i, void* e) { return note({"insertAt", s, i, e, nullptr}); };
    list.remove = [](ArrayList* s, void* e) { return note({"remove", s, 0, e, nullptr}); };
    list.removeAtIndex = [](ArrayList* s, uint32_t i) { return note({"removeAtIndex", s, i, nullptr, nullptr}); };
    list.removeAll = [](ArrayList* s) { return note({"removeAll", s, 0, nullptr, nullptr}); };
    list.contains = [](ArrayList* s, void* e, int* out) { return note({"contains", s, 0, e, out}); };
    list.getSize = [](ArrayList* s, uint32_t* out) {
        // Written even when the call is about to report failure. The null test is needed because
        // the entry points are also expected to hand a null out-pointer straight through.
        if (out) *out = reportedSize;
        return note({"getSize", s, 0, nullptr, out});
    };
    list.get = [](ArrayList* s, uint32_t i, void** out) {
        if (out) *out = elementFor(i);
        return note({"get", s, i, nullptr, out});
    };
    list.set = [](ArrayList* s, uint32_t i, void* e) { return note({"set", s, i, e, nullptr}); };
    list.clone = [](ArrayList* s, ArrayList* t) { return note({"clone", s, 0, nullptr, t}); };
    list.destroy = [](ArrayList* s) { return note({"destroy", s, 0, nullptr, nullptr}); };
    return list;
}

class Slots : public ::testing::Test {
protected:
    void SetUp() override {
        // The state outlives a test, so leftovers from an earlier one would shift the call
        // numbers.
        journal.clear();
        failingCall = SIZE_MAX;
        reportedSize = 0;
    }
};

// Each entry point calls its own slot once, with its arguments untouched and
// untested, and returns whatever the slot returned.
TEST_F(Slots, EntryPointsCallTheirSlotAndReturnItsResult) {
    ArrayList spy = spyList();
    ArrayList other = spyList();
    ArrayList* const l = &spy;
    int found = 0;
    uint32_t size = 0;
    void* element = nullptr;
    using Call = std::function<DUV_ReturnCode()>;
    const std::pair<Call, Noted> cases[] = {
        {[&] { return ArrayListAdd(l, x); }, {"add", l, 0, x, nullptr}},
        {[&] { return ArrayListAdd(l, nullptr); }, {"add", l, 0, nullptr, nullptr}},
        {[&] { return ArrayListInsertAt(l, 99, y); }, {"insertAt", l, 99, y, nullptr}},
        {[&] { return ArrayListRemove(l, z); }, {"remove", l, 0, z, nullptr}},
        {[&] { return ArrayListRemoveAtIndex(l, UINT32_MAX); }, {"removeAtIndex", l, UINT32_MAX, nullptr, nullptr}},
        {[&] { return ArrayListRemoveAll(l); }, {"removeAll", l, 0, nullptr, nullptr}},
        {[&] { return ArrayListContains(l, x, &found); }, {"contains", l, 0, x, &found}},
        {[&] { return ArrayListContains(l, x, nullptr); }, {"contains", l, 0, x, nullptr}},
        {[&] { return ArrayListGetSize(l, &size); }, {"getSize", l, 0, nullptr, &size}},
        {[&] { return ArrayListGetSize(l, nullptr); }, {"getSize", l, 0, nullptr, nullptr}},
        {[&] { return ArrayListGet(l, 5, &element); }, {"get", l, 5, nullptr, &element}},
        {[&] { return ArrayListGet(l, 5, nullptr); }, {"get", l, 5, nullptr, nullptr}},
        {[&] { return ArrayListSet(l, 3, z); }, {"set", l, 3, z, nullptr}},
        {[&] { return ArrayListClone(l, &other); }, {"clone", l, 0, nullptr, &other}},
        {[&] { return ArrayListClone(l, nullptr); }, {"clone", l, 0, nullptr, nullptr}},
        {[&] { return ArrayListDestroy(l); }, {"destroy", l, 0, nullptr, nullptr}},
    };
    StderrCapture err;
    for (const auto& [call, expected] : cases) {
        journal.clear();
        // The journal has just been emptied, so the entry point's first slot call is number 0 and
        // returns the unusual code, which must come back unchanged.
        failingCall = 0;
        EXPECT_EQ(call(), failure) << expected.slot;
        // Comparing the whole journal also catches a second slot call, not just wrong arguments.
        EXPECT_EQ(journal, std::vector<Noted>{expected}) << expected.slot;
    }
    EXPECT_EQ(err.text(), "");
}

// The copy reaches both lists only through their slots, reads the count
// once, and stops at the first call that fails, returning its code.
TEST_F(Slots, CloneUsesOnlyTheSlotsAndStopsAtTheFirstFailure) {
    ArrayList source = spyList();
    ArrayList target = spyList();
    ArrayList* const s = &source;
    ArrayList* const t = &target;
    // The full script for three elements is 2 + 3 * 2 = 8 calls: empty the target, ask the source
    // for its size, then alternate get on the source with add on the target.
    std::vector<Noted> everyCall = {{"removeAll", t, 0, nullptr, nullptr}, {"getSize", s, 0, nullptr, nullptr}};
    for (uint32_t i = 0; i < 3; ++i) {
        everyCall.push_back({"get", s, i, nullptr, nullptr});
        everyCall.push_back({"add", t, 0, elementFor(i), nullptr});
    }
    for (size_t failAt = 0; failAt <= everyCall.size(); ++failAt) {  // at size(): none fails
        SCOPED_TRACE("call " + std::to_string(failAt) + " fails");
        journal.clear();
        failingCall = failAt;
        reportedSize = 3;
        // Called directly, since the spy's own clone slot would merely note the call and copy
        // nothing.
        const DUV_ReturnCode rc = ArrayList_Clone(s, t);
        EXPECT_EQ(rc, failAt < everyCall.size() ? failure : DUV_SUCCESS);
        // The out-pointers are the copy's own; only the calls matter here.
        for (Noted& n : journal) n.out = nullptr;
        // The failing call is journaled itself, hence failAt + 1 entries: failAt 2 expects
        // removeAll, getSize and the first get. The min keeps the round without a failure, failAt
        // 8, at 8 entries.
        const std::vector<Noted> expected(everyCall.begin(),
                                          everyCall.begin() + std::min(failAt + 1, everyCall.size()));
        EXPECT_EQ(journal, expected);
    }
}

// A real list with one slot replaced behaves as that slot does, for the
// entry point and for a copy into it.
TEST_F(Slots, ReplacingASlotOfARealListChangesWhatItDoes) {
    LeakCheck leaks;
    ArrayList* list = nullptr;
    ArrayList* source = nullptr;
    ASSERT_EQ(ArrayListCreate(&list), DUV_SUCCESS);
    ASSERT_EQ(ArrayListCreate(&source), DUV_SUCCESS);
    // Turns add into insertion at the front, so the order of the elements reveals whether the slot
    // was used.
    list->add = [](ArrayList* self, void* e) { return ArrayList_InsertAt(self, 0, e); };
    for (void* e : {x, y, z}) ASSERT_EQ(ArrayListAdd(source, e), DUV_SUCCESS);

    ASSERT_EQ(ArrayListAdd(list, x), DUV_SUCCESS);
    ASSERT_EQ(ArrayListAdd(list, y), DUV_SUCCESS);
    EXPECT_EQ(std::vector<void*>(list->elementArray, list->elementArray + list->size), (std::vector<void*>{y, x}));

    // The clone first empties the target, then adds x, y and z in turn, each at the front, which
    // reverses them.
    ASSERT_EQ(ArrayListClone(source, list), DUV_SUCCESS);
    EXPECT_EQ(std::vector<void*>(list->elementArray, list->elementArray + list->size), (std::vector<void*>{z, y, x}))
        << "the copy appends through the target's add slot";

    // Destroy goes through its slot too: a no-op slot frees nothing.
    list->destroy = [](ArrayList*) { return DUV_NOT_IMPLEMENTED; };
    EXPECT_EQ(ArrayListDestroy(list), DUV_NOT_IMPLEMENTED);
    // The replaced slot freed nothing, so the implementation is called directly to release the
    // list before the leak check ends.
    EXPECT_EQ(ArrayList_Destroy(list), DUV_SUCCESS);
    EXPECT_EQ(ArrayListDestroy(source), DUV_SUCCESS);
}

}  // namespace
