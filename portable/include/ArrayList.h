/* SPDX-License-Identifier: MIT */
/* A growable, ordered list of the caller's pointers, which carries its
 * operations as slots. See man 3 ArrayList. */
#ifndef DUV_PORTABLE_ARRAYLIST_H
#define DUV_PORTABLE_ARRAYLIST_H

#include <stdint.h>

#include "DUV_Export.h"
#include "DUV_ReturnCode.h"

typedef struct ArrayList ArrayList;

struct ArrayList {
    DUV_ReturnCode (*add)(ArrayList* self, void* element);
    DUV_ReturnCode (*insertAt)(ArrayList* self, uint32_t index, void* element);
    DUV_ReturnCode (*remove)(ArrayList* self, void* element);
    DUV_ReturnCode (*removeAtIndex)(ArrayList* self, uint32_t index);
    DUV_ReturnCode (*removeAll)(ArrayList* self);
    DUV_ReturnCode (*contains)(ArrayList* self, void* element, int* contains);
    DUV_ReturnCode (*getSize)(ArrayList* self, uint32_t* size);
    DUV_ReturnCode (*get)(ArrayList* self, uint32_t index, void** element);
    DUV_ReturnCode (*set)(ArrayList* self, uint32_t index, void* element);
    DUV_ReturnCode (*reserved)(ArrayList* self); /* always NULL, never called */
    DUV_ReturnCode (*clone)(ArrayList* self, ArrayList* target);
    DUV_ReturnCode (*destroy)(ArrayList* self);
    void** elementArray;  /* capacity places, owned by the list */
    uint32_t size;        /* elements in positions 0 to size - 1 */
    uint32_t capacity;    /* places in elementArray */
    uint32_t minCapacity; /* the creation capacity; the array never shrinks below it */
};

DUV_BEGIN_DECLS

/* Entry points: each refuses a NULL list, then calls the list's own slot. */

/* Appends element at position size. */
DUV_API DUV_ReturnCode ArrayListAdd(ArrayList* list, void* element);
/* Inserts element at index, 0 to size; later elements move up. */
DUV_API DUV_ReturnCode ArrayListInsertAt(ArrayList* list, uint32_t index, void* element);
/* Removes the occurrence of element at the lowest position. */
DUV_API DUV_ReturnCode ArrayListRemove(ArrayList* list, void* element);
/* Removes the element at index. */
DUV_API DUV_ReturnCode ArrayListRemoveAtIndex(ArrayList* list, uint32_t index);
/* Sets size to 0. */
DUV_API DUV_ReturnCode ArrayListRemoveAll(ArrayList* list);
/* Writes 1 to *contains when element is in the list, else 0. */
DUV_API DUV_ReturnCode ArrayListContains(ArrayList* list, void* element, int* contains);
/* Writes the number of elements. */
DUV_API DUV_ReturnCode ArrayListGetSize(ArrayList* list, uint32_t* size);
/* Writes the element at index. */
DUV_API DUV_ReturnCode ArrayListGet(ArrayList* list, uint32_t index, void** element);
/* Overwrites the element at index. */
DUV_API DUV_ReturnCode ArrayListSet(ArrayList* list, uint32_t index, void* element);
/* Empties target, then appends every element of list to it in order. */
DUV_API DUV_ReturnCode ArrayListClone(ArrayList* list, ArrayList* target);
/* Frees the array and the record; the elements are not touched. */
DUV_API DUV_ReturnCode ArrayListDestroy(ArrayList* list);

DUV_END_DECLS

#endif
