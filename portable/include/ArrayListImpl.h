/* SPDX-License-Identifier: MIT */
/* Creation of array lists, and the implementations their slots hold.
 * See man 3 ArrayList. */
#ifndef DUV_PORTABLE_ARRAYLISTIMPL_H
#define DUV_PORTABLE_ARRAYLISTIMPL_H

#include <stdint.h>

#include "ArrayList.h"
#include "DUV_Export.h"
#include "DUV_ReturnCode.h"

DUV_BEGIN_DECLS

/* Default creation capacity of ArrayListCreate. */
#define ARRAYLIST_DEFAULT_CAPACITY 16u

/* ArrayListCreateWithCapacity with ARRAYLIST_DEFAULT_CAPACITY. */
DUV_API DUV_ReturnCode ArrayListCreate(ArrayList** list);
/* Creates an empty list of capacity places, also its minimum. */
DUV_API DUV_ReturnCode ArrayListCreateWithCapacity(ArrayList** list, uint32_t capacity);

/* The implementations behind the slots, which test no list pointer. */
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
