/* SPDX-License-Identifier: MIT */
/* Creation of array lists and the implementations their slots hold.
 *
 * The implementations (ArrayList_Add and the others) are what the creating
 * calls put in a new list's slots. They test no list pointer: call them
 * with a valid list, or go through the entry points of ArrayList.h. A
 * caller may put functions of its own in a slot and call an implementation
 * from there, to add to what the library's operation does. */
#ifndef ARRAYLISTIMPL_H
#define ARRAYLISTIMPL_H

#include <stdint.h>

#include "ArrayList.h"
#include "DUV_Export.h"
#include "DUV_ReturnCode.h"

DUV_BEGIN_DECLS

/* Default creation capacity of ArrayListCreate. */
#define ARRAYLIST_DEFAULT_CAPACITY 16u

/* ArrayListCreateWithCapacity with ARRAYLIST_DEFAULT_CAPACITY. */
DUV_API DUV_ReturnCode ArrayListCreate(ArrayList** list);
/* Creates an empty list of capacity places, capacity also being its
 * minimum, and writes it to *list. The caller owns the list and releases
 * it with its destroy slot (ArrayListDestroy).
 *
 * DUV_INVALID_ARGUMENT for a NULL list or a capacity of 0 (an array that
 * doubles from 0 would never hold an element); DUV_OUT_OF_MEMORY when an
 * allocation fails, or when the array's size in bytes does not fit the
 * platform's size type. On failure nothing stays allocated, *list is not
 * written and nothing is logged. */
DUV_API DUV_ReturnCode ArrayListCreateWithCapacity(ArrayList** list, uint32_t capacity);

/* The implementations behind the slots; see the entry points in
 * ArrayList.h for what each does and returns. A growth beyond 2^32 places
 * fails with DUV_OUT_OF_MEMORY and leaves the list unchanged. */
DUV_API DUV_ReturnCode ArrayList_Add(ArrayList* list, void* element);
DUV_API DUV_ReturnCode ArrayList_InsertAt(ArrayList* list, uint32_t index, void* element);
DUV_API DUV_ReturnCode ArrayList_Remove(ArrayList* list, void* element);
DUV_API DUV_ReturnCode ArrayList_RemoveAtIndex(ArrayList* list, uint32_t index);
DUV_API DUV_ReturnCode ArrayList_RemoveAll(ArrayList* list);
DUV_API DUV_ReturnCode ArrayList_Contains(ArrayList* list, void* element, int* contains);
DUV_API DUV_ReturnCode ArrayList_GetSize(ArrayList* list, uint32_t* size);
DUV_API DUV_ReturnCode ArrayList_Get(ArrayList* list, uint32_t index, void** element);
DUV_API DUV_ReturnCode ArrayList_Set(ArrayList* list, uint32_t index, void* element);
DUV_API DUV_ReturnCode ArrayList_Clone(ArrayList* list, ArrayList* target);
DUV_API DUV_ReturnCode ArrayList_Destroy(ArrayList* list);

DUV_END_DECLS

#endif
