/* A growable, ordered list of the caller's pointers.
 *
 * The record carries its operations as slots; every entry point, and the
 * copy operation too, reaches an operation only through the slots of the
 * list it works on. */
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
    void** elementArray;
    uint32_t size;
    uint32_t capacity;
    uint32_t minCapacity;
};

DUV_BEGIN_DECLS

/* Entry points: a NULL list is logged and refused, except by destroy,
 * which refuses it silently. */
DUV_API DUV_ReturnCode ArrayListAdd(ArrayList* list, void* element);
DUV_API DUV_ReturnCode ArrayListInsertAt(ArrayList* list, uint32_t index, void* element);
DUV_API DUV_ReturnCode ArrayListRemove(ArrayList* list, void* element);
DUV_API DUV_ReturnCode ArrayListRemoveAtIndex(ArrayList* list, uint32_t index);
DUV_API DUV_ReturnCode ArrayListRemoveAll(ArrayList* list);
DUV_API DUV_ReturnCode ArrayListContains(ArrayList* list, void* element, int* contains);
DUV_API DUV_ReturnCode ArrayListGetSize(ArrayList* list, uint32_t* size);
DUV_API DUV_ReturnCode ArrayListGet(ArrayList* list, uint32_t index, void** element);
DUV_API DUV_ReturnCode ArrayListSet(ArrayList* list, uint32_t index, void* element);
DUV_API DUV_ReturnCode ArrayListClone(ArrayList* list, ArrayList* target);
DUV_API DUV_ReturnCode ArrayListDestroy(ArrayList* list);

DUV_END_DECLS

#endif
