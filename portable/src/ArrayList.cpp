// SPDX-License-Identifier: MIT
#include "ArrayList.h"

#include <cstdint>

#include "DUV_ReturnCode.h"
#include "plogInternal.h"

namespace {

// A missing list is the one failure of the list that reaches the log.
DUV_ReturnCode refuseMissingList() {
    return duv::logCodeName(DUV_INVALID_ARGUMENT);
}

}  // namespace

// Each entry point tests the list and hands every argument, unchanged, to the
// list's own slot: a record whose slots hold other functions gets exactly
// those functions.
extern "C" {

DUV_ReturnCode ArrayListAdd(ArrayList* list, void* element) {
    if (!list) return refuseMissingList();
    return list->add(list, element);
}

DUV_ReturnCode ArrayListInsertAt(ArrayList* list, uint32_t index, void* element) {
    if (!list) return refuseMissingList();
    return list->insertAt(list, index, element);
}

DUV_ReturnCode ArrayListRemove(ArrayList* list, void* element) {
    if (!list) return refuseMissingList();
    return list->remove(list, element);
}

DUV_ReturnCode ArrayListRemoveAtIndex(ArrayList* list, uint32_t index) {
    if (!list) return refuseMissingList();
    return list->removeAtIndex(list, index);
}

DUV_ReturnCode ArrayListRemoveAll(ArrayList* list) {
    if (!list) return refuseMissingList();
    return list->removeAll(list);
}

DUV_ReturnCode ArrayListContains(ArrayList* list, void* element, int* contains) {
    if (!list) return refuseMissingList();
    return list->contains(list, element, contains);
}

DUV_ReturnCode ArrayListGetSize(ArrayList* list, uint32_t* size) {
    if (!list) return refuseMissingList();
    return list->getSize(list, size);
}

DUV_ReturnCode ArrayListGet(ArrayList* list, uint32_t index, void** element) {
    if (!list) return refuseMissingList();
    return list->get(list, index, element);
}

DUV_ReturnCode ArrayListSet(ArrayList* list, uint32_t index, void* element) {
    if (!list) return refuseMissingList();
    return list->set(list, index, element);
}

DUV_ReturnCode ArrayListClone(ArrayList* list, ArrayList* target) {
    if (!list) return refuseMissingList();
    return list->clone(list, target);
}

// Destroying nothing is refused without a log line.
DUV_ReturnCode ArrayListDestroy(ArrayList* list) {
    if (!list) return DUV_INVALID_ARGUMENT;
    return list->destroy(list);
}

}  // extern "C"
