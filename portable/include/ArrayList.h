/* SPDX-License-Identifier: MIT */
/* A growable, ordered list of the caller's pointers.
 *
 * The record carries its operations as slots; every entry point, and the
 * copy operation too, reaches an operation only through the slots of the
 * list it works on.
 *
 * Elements occupy positions 0 to size - 1 of one array. They are the
 * caller's pointers, stored as they are: the list never copies, reads or
 * frees what they point to, NULL is an element like any other, and two
 * elements are equal when they are the same pointer. The array doubles when
 * an insertion finds it full and halves after a removal that leaves it at
 * most a quarter full, never below the capacity given at creation.
 *
 * Nothing is locked: a list may be used from any thread, one call at a
 * time. */
#ifndef ARRAYLIST_H
#define ARRAYLIST_H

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

/* Entry points: a NULL list is logged and refused, except by destroy,
 * which refuses it silently.
 *
 * Each entry point writes the line "DUV_INVALID_ARGUMENT" to the log and
 * returns DUV_INVALID_ARGUMENT for a NULL list; otherwise it calls the
 * list's own slot with its arguments and returns that slot's result
 * unchanged. The codes below are those of the library's implementations
 * (ArrayListImpl.h), which the creating calls put in the slots. */

/* Appends element at position size. DUV_OUT_OF_MEMORY with the list
 * unchanged when the array cannot grow. */
DUV_API DUV_ReturnCode ArrayListAdd(ArrayList* list, void* element);
/* Inserts element at index (0 to size; size appends); later elements move
 * up. DUV_ARGUMENT_OUT_OF_BOUNDS when index > size, nothing reallocated;
 * DUV_OUT_OF_MEMORY with the list unchanged. */
DUV_API DUV_ReturnCode ArrayListInsertAt(ArrayList* list, uint32_t index, void* element);
/* Removes the occurrence of element at the lowest position; later ones stay.
 * DUV_NO_MATCH_ERROR when it is absent (the array is never shrunk then);
 * DUV_OUT_OF_MEMORY when the shrink fails, the element being removed all
 * the same. */
DUV_API DUV_ReturnCode ArrayListRemove(ArrayList* list, void* element);
/* Removes the element at index. DUV_ARGUMENT_OUT_OF_BOUNDS when index >=
 * size; DUV_OUT_OF_MEMORY as for ArrayListRemove. */
DUV_API DUV_ReturnCode ArrayListRemoveAtIndex(ArrayList* list, uint32_t index);
/* Sets size to 0; the array keeps the capacity it had reached. */
DUV_API DUV_ReturnCode ArrayListRemoveAll(ArrayList* list);
/* Writes 1 to *contains when element is in the list, else 0.
 * DUV_INVALID_ARGUMENT for a NULL contains. */
DUV_API DUV_ReturnCode ArrayListContains(ArrayList* list, void* element, int* contains);
/* Writes the number of elements. DUV_INVALID_ARGUMENT for a NULL size. */
DUV_API DUV_ReturnCode ArrayListGetSize(ArrayList* list, uint32_t* size);
/* Writes the element at index. DUV_ARGUMENT_OUT_OF_BOUNDS when index >=
 * size, *element not written; DUV_INVALID_ARGUMENT for a NULL element. */
DUV_API DUV_ReturnCode ArrayListGet(ArrayList* list, uint32_t index, void** element);
/* Overwrites the element at index; the old one is not handed back.
 * DUV_ARGUMENT_OUT_OF_BOUNDS when index >= size. */
DUV_API DUV_ReturnCode ArrayListSet(ArrayList* list, uint32_t index, void* element);
/* Empties target, then appends every element of list to it in order,
 * through target's removeAll and add slots and list's getSize and get
 * slots: a shallow copy into a list that exists already. The first failing
 * slot's code ends the copy; target keeps what it received. Cloning a list
 * into itself empties it. DUV_INVALID_ARGUMENT for a NULL target. */
DUV_API DUV_ReturnCode ArrayListClone(ArrayList* list, ArrayList* target);
/* Frees the array and the record; the elements are not touched. A NULL list
 * gives DUV_INVALID_ARGUMENT without a log line. */
DUV_API DUV_ReturnCode ArrayListDestroy(ArrayList* list);

DUV_END_DECLS

#endif
