// SPDX-License-Identifier: MIT
// Two array lists driven by an operation stream and compared with a model
// after every operation: contents, size, capacity and the doubling and
// halving rules.
//
// Input: two bytes of creation capacities, then one operation per pair of
// bytes (operation and list, argument).
#include <cstdint>
#include <vector>

#include "ArrayList.h"
#include "ArrayListImpl.h"
#include "fuzz_common.h"

using duv_fuzz::Input;

namespace {

// Elements are picked from a few distinct pointers and NULL, so that the
// same pointer is often stored more than once.
int pool[6];
// Its address differs from NULL and from all of pool, so an out-value still holding it cannot be
// mistaken for a stored element.
int notAnElement;

// Maps a byte to one of seven values: 8 gives &pool[1], while 13 leaves remainder 6 and gives
// NULL.
void* elementFor(uint8_t b) {
    const unsigned i = b % 7;
    return i == 6 ? nullptr : &pool[i];
}

// The expected state of one list. Both capacities start indeterminate, so they must be set before
// the first comparison or grow().
struct Model {
    std::vector<void*> elements;
    uint32_t capacity;
    uint32_t minCapacity;

    // Call before adding an element: the test is whether the list is already full. With capacity
    // 2, the third add finds size 2 and doubles to 4.
    void grow() {
        if (elements.size() == capacity) capacity *= 2;
    }
    // Call after erasing. One call halves at most once: at capacity 16 with minimum 4, falling to
    // 4 elements gives 8. Capacity is the minimum times a power of two, so halving is exact and
    // stops at the minimum.
    void shrink() {
        if (capacity > minCapacity && elements.size() <= capacity / 4) capacity /= 2;
    }
};

void checkAgrees(ArrayList* list, const Model& m) {
    FUZZ_CHECK(list->size == m.elements.size());
    FUZZ_CHECK(list->capacity == m.capacity);
    FUZZ_CHECK(list->minCapacity == m.minCapacity);
    FUZZ_CHECK(list->size <= list->capacity);
    FUZZ_CHECK(list->reserved == nullptr);
    // The loop runs to the list's own size, so the size comparison above has to come first to keep
    // the model's index in range.
    for (uint32_t i = 0; i < list->size; ++i) FUZZ_CHECK(list->elementArray[i] == m.elements[i]);
    uint32_t size = 0;
    FUZZ_CHECK(ArrayListGetSize(list, &size) == DUV_SUCCESS && size == m.elements.size());
}

// Runs one operation on the list and mirrors it in the model. A refused call leaves the model
// alone, so the next checkAgrees also shows that the list did not change. Only the clone case
// touches the other pair.
void apply(uint8_t op, uint8_t arg, ArrayList* list, Model& m, ArrayList* other, Model& otherModel) {
    const uint32_t size = static_cast<uint32_t>(m.elements.size());
    // Indices run one past the valid range, so the bounds tests are met.
    const uint32_t index = arg % (size + 2);
    void* element = elementFor(arg);
    switch (op % 10) {
        case 0:
            FUZZ_CHECK(ArrayListAdd(list, element) == DUV_SUCCESS);
            m.grow();
            m.elements.push_back(element);
            break;
        case 1:
            // An index equal to size is valid here and appends. With 3 elements index runs from 0
            // to 4, and only 4 is refused.
            if (index > size) {
                FUZZ_CHECK(ArrayListInsertAt(list, index, element) == DUV_ARGUMENT_OUT_OF_BOUNDS);
                break;
            }
            FUZZ_CHECK(ArrayListInsertAt(list, index, element) == DUV_SUCCESS);
            m.grow();
            m.elements.insert(m.elements.begin() + index, element);
            break;
        case 2: {
            // Finds the first occurrence, the one that must go when a pointer is stored several
            // times; NULL is searched for like any other element.
            auto it = m.elements.begin();
            while (it != m.elements.end() && *it != element) ++it;
            if (it == m.elements.end()) {
                FUZZ_CHECK(ArrayListRemove(list, element) == DUV_NO_MATCH_ERROR);
                break;
            }
            FUZZ_CHECK(ArrayListRemove(list, element) == DUV_SUCCESS);
            m.elements.erase(it);
            m.shrink();
            break;
        }
        case 3:
            if (index >= size) {
                FUZZ_CHECK(ArrayListRemoveAtIndex(list, index) == DUV_ARGUMENT_OUT_OF_BOUNDS);
                break;
            }
            FUZZ_CHECK(ArrayListRemoveAtIndex(list, index) == DUV_SUCCESS);
            m.elements.erase(m.elements.begin() + index);
            m.shrink();
            break;
        case 4:
            if (arg % 8 != 0) break;  // rare, so that lists get long
            FUZZ_CHECK(ArrayListRemoveAll(list) == DUV_SUCCESS);
            // No shrink() here: removing everything is expected to keep the capacity.
            m.elements.clear();
            break;
        case 5: {
            // Neither 0 nor 1, so a call that leaves the result unwritten fails the comparison
            // below.
            int found = 7;
            FUZZ_CHECK(ArrayListContains(list, element, &found) == DUV_SUCCESS);
            bool expected = false;
            for (void* e : m.elements) expected = expected || e == element;
            FUZZ_CHECK(found == (expected ? 1 : 0));
            break;
        }
        case 6: {
            void* got = &notAnElement;  // must stay when the call fails
            void* const untouched = got;
            if (index >= size) {
                FUZZ_CHECK(ArrayListGet(list, index, &got) == DUV_ARGUMENT_OUT_OF_BOUNDS);
                FUZZ_CHECK(got == untouched);
            } else {
                FUZZ_CHECK(ArrayListGet(list, index, &got) == DUV_SUCCESS);
                FUZZ_CHECK(got == m.elements[index]);
            }
            break;
        }
        case 7:
            if (index >= size) {
                FUZZ_CHECK(ArrayListSet(list, index, element) == DUV_ARGUMENT_OUT_OF_BOUNDS);
                break;
            }
            FUZZ_CHECK(ArrayListSet(list, index, element) == DUV_SUCCESS);
            m.elements[index] = element;
            break;
        case 8: {
            // Into the other list, or into itself when the argument says so.
            ArrayList* target = arg % 4 == 0 ? list : other;
            Model& targetModel = arg % 4 == 0 ? m : otherModel;
            // Cloning a list into itself is expected to leave it empty, hence the empty vector for
            // that case.
            const std::vector<void*> copied = target == list ? std::vector<void*>{} : m.elements;
            FUZZ_CHECK(ArrayListClone(list, target) == DUV_SUCCESS);
            targetModel.elements.clear();
            for (void* e : copied) {
                // The target keeps its capacity when cleared and grows per element: 5 elements
                // into capacity 2 pass through 4 to 8.
                targetModel.grow();
                targetModel.elements.push_back(e);
            }
            break;
        }
        default:
            // Appends in a run, to reach growth past several doublings.
            for (unsigned i = 0; i < arg % 32u; ++i) {
                // The cast wraps the sum past 255 back to 0, and the model must use the same
                // expression to get the same element.
                FUZZ_CHECK(ArrayListAdd(list, elementFor(static_cast<uint8_t>(arg + i))) == DUV_SUCCESS);
                m.grow();
                m.elements.push_back(elementFor(static_cast<uint8_t>(arg + i)));
            }
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in(data, size);
    ArrayList* lists[2] = {nullptr, nullptr};
    Model models[2];
    for (int i = 0; i < 2; ++i) {
        // Gives 0 to 8, where 0 selects the create call without a capacity.
        const uint32_t capacity = in.byte() % 9;
        if (capacity == 0) {
            FUZZ_CHECK(ArrayListCreate(&lists[i]) == DUV_SUCCESS);
            models[i].capacity = models[i].minCapacity = ARRAYLIST_DEFAULT_CAPACITY;
        } else {
            FUZZ_CHECK(ArrayListCreateWithCapacity(&lists[i], capacity) == DUV_SUCCESS);
            models[i].capacity = models[i].minCapacity = capacity;
        }
        checkAgrees(lists[i], models[i]);
    }
    while (!in.empty()) {
        const uint8_t op = in.byte();
        const uint8_t arg = in.byte();
        // The top bit picks the list and the low seven bits the operation: 0x83 is operation 3 on
        // the second list.
        const int which = (op >> 7) & 1;
        apply(op & 0x7f, arg, lists[which], models[which], lists[1 - which], models[1 - which]);
        // Both lists are compared whichever one was used, so a change leaking into the other one
        // shows at once.
        checkAgrees(lists[0], models[0]);
        checkAgrees(lists[1], models[1]);
    }
    FUZZ_CHECK(ArrayListDestroy(lists[0]) == DUV_SUCCESS);
    FUZZ_CHECK(ArrayListDestroy(lists[1]) == DUV_SUCCESS);
    return 0;
}
