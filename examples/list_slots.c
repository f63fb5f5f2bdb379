/* SPDX-License-Identifier: MIT */
/* list_slots: an array list used through its operation slots.
 *
 * An ArrayList carries its operations at its head, and every entry point
 * (ArrayListAdd and the others) calls through them. Calling a slot
 * directly is the same operation; replacing a slot changes what every
 * caller of the list gets, ArrayListClone included. */
#include <stdio.h>

#include <DUV_Portable.h>

static const char* const fruit[] = {"apple", "banana", "cherry", "damson"};

/* The add slot of a list that counts its insertions and then does what the
 * library's own add does. */
static unsigned additions = 0;

static DUV_ReturnCode countingAdd(ArrayList* self, void* element) {
    ++additions;
    return ArrayList_Add(self, element);
}

static void print(const char* title, ArrayList* list) {
    uint32_t size = 0, i;
    list->getSize(list, &size);
    printf("%s (%u):", title, (unsigned)size);
    for (i = 0; i < size; ++i) {
        void* element = NULL;
        list->get(list, i, &element);
        printf(" %s", (const char*)element);
    }
    printf("\n");
}

int main(void) {
    ArrayList* list = NULL;
    ArrayList* copy = NULL;
    DUV_ReturnCode rc;
    size_t i;
    int found = 0;

    /* A small creation capacity: the third add doubles it. */
    if ((rc = ArrayListCreateWithCapacity(&list, 2)) != DUV_SUCCESS || (rc = ArrayListCreate(&copy)) != DUV_SUCCESS) {
        fprintf(stderr, "cannot create a list: %s\n", DUV_rc2str(rc));
        ArrayListDestroy(list);
        return 1;
    }

    for (i = 0; i < sizeof fruit / sizeof fruit[0]; ++i) {
        rc = list->add(list, (void*)fruit[i]);
        if (rc != DUV_SUCCESS) break;
    }
    printf("capacity after %u adds: %u\n", (unsigned)list->size, (unsigned)list->capacity);
    print("list", list);

    list->insertAt(list, 1, (void*)"apricot");
    list->remove(list, (void*)fruit[2]);
    print("after insertAt(1) and remove(cherry)", list);

    /* Elements are compared as pointers, not as texts. */
    list->contains(list, (void*)fruit[0], &found);
    printf("contains the pointer to apple: %d\n", found);

    /* Clone appends through the target's add slot: replace it, and the copy
     * is counted element by element. */
    copy->add = countingAdd;
    rc = ArrayListClone(list, copy);
    printf("clone: %s, %u additions counted\n", DUV_rc2str(rc), additions);
    print("copy", copy);

    /* An index past the end is refused and the out-value is not written. */
    {
        void* element = (void*)"untouched";
        rc = list->get(list, 99, &element);
        printf("get(99): %s, element %s\n", DUV_rc2str(rc), (const char*)element);
    }

    list->destroy(list);
    ArrayListDestroy(copy);
    return rc == DUV_ARGUMENT_OUT_OF_BOUNDS && additions == 4 ? 0 : 1;
}
