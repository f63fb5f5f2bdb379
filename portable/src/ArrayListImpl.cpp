// SPDX-License-Identifier: MIT
#include "ArrayListImpl.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "ArrayList.h"
#include "DUV_ReturnCode.h"

// Callers read and build the record themselves, so its layout is part of the
// interface: twelve slots, then the array and the three counts.
static_assert(offsetof(ArrayList, add) == 0);
static_assert(offsetof(ArrayList, destroy) == 11 * sizeof(void (*)()));
static_assert(offsetof(ArrayList, elementArray) == 12 * sizeof(void (*)()));

namespace {

// Bytes for count element pointers, or false when that does not fit size_t
// (only possible where size_t is 32 bits wide).
bool arrayBytes(uint32_t count, size_t* bytes) {
    return !__builtin_mul_overflow(static_cast<size_t>(count), sizeof(void*), bytes);
}

// Resizes the array to count places. On failure the old array is left as it
// was, so the caller can keep using it.
bool resizeArray(ArrayList* list, uint32_t count) {
    size_t bytes = 0;
    if (!arrayBytes(count, &bytes)) return false;
    void* array = std::realloc(list->elementArray, bytes);
    if (!array) return false;
    list->elementArray = static_cast<void**>(array);
    list->capacity = count;
    return true;
}

// Makes room for one more element: a full array doubles. A capacity whose
// double does not fit 32 bits is treated as a failed allocation, so the
// list stays exactly as it was.
DUV_ReturnCode growForOneMore(ArrayList* list) {
    if (list->size < list->capacity) return DUV_SUCCESS;
    if (list->capacity > UINT32_MAX / 2) return DUV_OUT_OF_MEMORY;
    return resizeArray(list, list->capacity * 2) ? DUV_SUCCESS : DUV_OUT_OF_MEMORY;
}

// Halves an array left at most a quarter full, never below the creation
// capacity. Called after a removal, which stands whatever happens here.
DUV_ReturnCode shrinkAfterRemoval(ArrayList* list) {
    if (list->capacity <= list->minCapacity) return DUV_SUCCESS;
    if (list->size > list->capacity / 4) return DUV_SUCCESS;
    return resizeArray(list, list->capacity / 2) ? DUV_SUCCESS : DUV_OUT_OF_MEMORY;
}

// The index test is the caller's; add and insertAt differ only in it.
DUV_ReturnCode storeAt(ArrayList* list, uint32_t index, void* element) {
    const DUV_ReturnCode rc = growForOneMore(list);
    if (rc != DUV_SUCCESS) return rc;
    void** at = list->elementArray + index;
    // An append moves nothing; skipping the empty move spares it a call.
    if (index < list->size) std::memmove(at + 1, at, (list->size - index) * sizeof(void*));
    *at = element;
    ++list->size;
    return DUV_SUCCESS;
}

DUV_ReturnCode takeOutAt(ArrayList* list, uint32_t index) {
    --list->size;
    void** at = list->elementArray + index;
    if (index < list->size) std::memmove(at, at + 1, (list->size - index) * sizeof(void*));
    return shrinkAfterRemoval(list);
}

// Position of the first element equal to element, or size when none is.
uint32_t findFirst(const ArrayList* list, const void* element) {
    uint32_t i = 0;
    while (i < list->size && list->elementArray[i] != element) ++i;
    return i;
}

}  // namespace

extern "C" {

DUV_ReturnCode ArrayListCreateWithCapacity(ArrayList** list, uint32_t capacity) {
    // A list of no places could never grow by doubling.
    if (!list || capacity == 0) return DUV_INVALID_ARGUMENT;
    size_t bytes = 0;
    if (!arrayBytes(capacity, &bytes)) return DUV_OUT_OF_MEMORY;

    auto* created = static_cast<ArrayList*>(std::malloc(sizeof(ArrayList)));
    if (!created) return DUV_OUT_OF_MEMORY;
    created->elementArray = static_cast<void**>(std::malloc(bytes));
    if (!created->elementArray) {
        std::free(created);
        return DUV_OUT_OF_MEMORY;
    }
    created->add = ArrayList_Add;
    created->insertAt = ArrayList_InsertAt;
    created->remove = ArrayList_Remove;
    created->removeAtIndex = ArrayList_RemoveAtIndex;
    created->removeAll = ArrayList_RemoveAll;
    created->contains = ArrayList_Contains;
    created->getSize = ArrayList_GetSize;
    created->get = ArrayList_Get;
    created->set = ArrayList_Set;
    created->reserved = nullptr;
    created->clone = ArrayList_Clone;
    created->destroy = ArrayList_Destroy;
    created->size = 0;
    created->capacity = capacity;
    created->minCapacity = capacity;
    *list = created;
    return DUV_SUCCESS;
}

DUV_ReturnCode ArrayListCreate(ArrayList** list) {
    return ArrayListCreateWithCapacity(list, ARRAYLIST_DEFAULT_CAPACITY);
}

DUV_ReturnCode ArrayList_Add(ArrayList* list, void* element) {
    return storeAt(list, list->size, element);
}

DUV_ReturnCode ArrayList_InsertAt(ArrayList* list, uint32_t index, void* element) {
    if (index > list->size) return DUV_ARGUMENT_OUT_OF_BOUNDS;
    return storeAt(list, index, element);
}

DUV_ReturnCode ArrayList_Remove(ArrayList* list, void* element) {
    const uint32_t at = findFirst(list, element);
    if (at == list->size) return DUV_NO_MATCH_ERROR;
    return takeOutAt(list, at);
}

DUV_ReturnCode ArrayList_RemoveAtIndex(ArrayList* list, uint32_t index) {
    if (index >= list->size) return DUV_ARGUMENT_OUT_OF_BOUNDS;
    return takeOutAt(list, index);
}

// The array keeps its places so that refilling the list costs nothing.
DUV_ReturnCode ArrayList_RemoveAll(ArrayList* list) {
    list->size = 0;
    return DUV_SUCCESS;
}

DUV_ReturnCode ArrayList_Contains(ArrayList* list, void* element, int* contains) {
    if (!contains) return DUV_INVALID_ARGUMENT;
    *contains = findFirst(list, element) < list->size ? 1 : 0;
    return DUV_SUCCESS;
}

DUV_ReturnCode ArrayList_GetSize(ArrayList* list, uint32_t* size) {
    if (!size) return DUV_INVALID_ARGUMENT;
    *size = list->size;
    return DUV_SUCCESS;
}

DUV_ReturnCode ArrayList_Get(ArrayList* list, uint32_t index, void** element) {
    if (!element) return DUV_INVALID_ARGUMENT;
    if (index >= list->size) return DUV_ARGUMENT_OUT_OF_BOUNDS;
    *element = list->elementArray[index];
    return DUV_SUCCESS;
}

DUV_ReturnCode ArrayList_Set(ArrayList* list, uint32_t index, void* element) {
    if (index >= list->size) return DUV_ARGUMENT_OUT_OF_BOUNDS;
    list->elementArray[index] = element;
    return DUV_SUCCESS;
}

// Copies only through the slots of both lists, so that either may be a
// caller's own record. The count is read once; a failure leaves target
// with what it had received.
DUV_ReturnCode ArrayList_Clone(ArrayList* list, ArrayList* target) {
    if (!target) return DUV_INVALID_ARGUMENT;
    DUV_ReturnCode rc = target->removeAll(target);
    if (rc != DUV_SUCCESS) return rc;
    uint32_t count = 0;
    rc = list->getSize(list, &count);
    if (rc != DUV_SUCCESS) return rc;
    for (uint32_t i = 0; i < count; ++i) {
        void* element = nullptr;
        rc = list->get(list, i, &element);
        if (rc != DUV_SUCCESS) return rc;
        rc = target->add(target, element);
        if (rc != DUV_SUCCESS) return rc;
    }
    return DUV_SUCCESS;
}

// The elements are the caller's and stay untouched.
DUV_ReturnCode ArrayList_Destroy(ArrayList* list) {
    std::free(list->elementArray);
    std::free(list);
    return DUV_SUCCESS;
}

}  // extern "C"
