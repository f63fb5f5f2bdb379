/* SPDX-License-Identifier: MIT */
/* A chained hash table of the caller's pointers, with entries pooled in
 * blocks of 16. See man 3 phashtable. */
#ifndef DUV_PORTABLE_PHASHTABLE_H
#define DUV_PORTABLE_PHASHTABLE_H

#include <stdint.h>

#include "DUV_Export.h"
#include "DUV_ReturnCode.h"

/* Called once per lookup, for a NULL key too. */
typedef uint32_t (*PHashTableHashFunction)(const void* key);
/* The key looked for first, the stored key second; 0 means equal. */
typedef int (*PHashTableCompFunction)(const void* key1, const void* key2);

typedef struct PHashTableArgs {
    uint32_t capacity;                   /* initial buckets, at least 1 */
    float maxLoadFactor;                 /* greater than 0 */
    PHashTableHashFunction hashFunction; /* NULL: the string hash */
    PHashTableCompFunction compFunction; /* NULL: strcmp */
} PHashTableArgs;

#define PHASHTABLE_DEFAULT_CAPACITY 11u
#define PHASHTABLE_DEFAULT_LOAD_FACTOR 0.75f
#define PHASHTABLE_BLOCK_ENTRIES 16

typedef struct PHashTable PHashTable;
typedef struct PHashTableEntry PHashTableEntry;
typedef struct PHashTableEntryBlock PHashTableEntryBlock;

/* Read it, never write it: the operations keep these members consistent. */
struct PHashTable {
    uint32_t capacity; /* buckets */
    float maxLoadFactor;
    PHashTableHashFunction hashFunction;
    PHashTableCompFunction compFunction;
    void* tag;                 /* the caller's value from creation; never read */
    uint32_t size;             /* entries in the table */
    PHashTableEntry** entries; /* the buckets: heads of the chains */
    uint32_t threshold;        /* capacity * maxLoadFactor in single precision, truncated */
    PHashTableEntry* freeList;
    PHashTableEntryBlock* entryBlocks;
};

struct PHashTableEntry {
    const void* key;
    void* value;
    PHashTable* table;
    uint32_t bucketIndex;
    PHashTableEntry* nextEntry;
    PHashTableEntry* prevEntry;
    uint32_t hashCode; /* the key's full hash, computed at insertion */
};

struct PHashTableEntryBlock {
    PHashTableEntry blockEntries[PHASHTABLE_BLOCK_ENTRIES];
    PHashTableEntryBlock* nextBlock;
};

DUV_BEGIN_DECLS

/* Creates an empty table; NULL creationArgs takes the defaults. */
DUV_API DUV_ReturnCode PHashTableCreate(const PHashTableArgs* creationArgs, void* tag, PHashTable** table);
/* Frees the table; keys and values are not touched. */
DUV_API DUV_ReturnCode PHashTableDestroy(PHashTable* table);
/* Writes the number of entries. */
DUV_API DUV_ReturnCode PHashTableGetSize(PHashTable* table, uint32_t* size);
/* Writes the key's value; DUV_NO_MATCH_ERROR when the key is absent. */
DUV_API DUV_ReturnCode PHashTableGetValue(PHashTable* table, const void* key, void** value);
/* Writes the key's entry; DUV_NO_MATCH_ERROR when the key is absent. */
DUV_API DUV_ReturnCode PHashTableGetEntry(PHashTable* table, const void* key, PHashTableEntry** entry);
/* Writes 1 when the key is present, 0 when absent. */
DUV_API DUV_ReturnCode PHashTableContainsKey(PHashTable* table, const void* key, int* exists);
/* Stores value for key, handing back the value it replaces. */
DUV_API DUV_ReturnCode PHashTablePutValue(PHashTable* table, const void* key, void* value, void** oldValue);
/* Removes the key's entry, handing back its value. */
DUV_API DUV_ReturnCode PHashTableRemoveValue(PHashTable* table, const void* key, void** oldValue);

/* Writes the entry's key and value to the out-pointers given. */
DUV_API DUV_ReturnCode PHashTableEntryGetKeyValue(PHashTableEntry* entry, const void** key, void** value);
/* Stores value in the entry, handing back the value it replaces. */
DUV_API DUV_ReturnCode PHashTableEntrySetValue(PHashTableEntry* entry, void* value, void** oldValue);
/* Removes the entry from its table. */
DUV_API DUV_ReturnCode PHashTableEntryRemove(PHashTableEntry* entry);
/* Writes the first entry in iteration order, or NULL for an empty table. */
DUV_API DUV_ReturnCode PHashTableEntryGetFirst(PHashTable* table, PHashTableEntry** entry);
/* Replaces *entry by the entry that follows it, or by NULL after the last. */
DUV_API DUV_ReturnCode PHashTableEntryAdvance(PHashTableEntry** entry);

DUV_END_DECLS

#endif
