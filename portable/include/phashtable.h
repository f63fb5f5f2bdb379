/* A chained hash table of the caller's pointers, with entries pooled in
 * blocks of 16 and recycled through a free list.
 *
 * By default keys are NUL-terminated strings hashed with the CRC-32/BZIP2
 * of the string and compared with strcmp. */
#ifndef PHASHTABLE_H
#define PHASHTABLE_H

#include <stdint.h>

#include "DUV_Export.h"
#include "DUV_ReturnCode.h"

typedef uint32_t (*PHashTableHashFunction)(const void* key);
/* The key looked for first, the stored key second; 0 means equal. */
typedef int (*PHashTableCompFunction)(const void* key1, const void* key2);

typedef struct PHashTableArgs {
    uint32_t capacity;       /* initial buckets, at least 1 */
    float maxLoadFactor;     /* greater than 0 */
    PHashTableHashFunction hashFunction; /* NULL: the string hash */
    PHashTableCompFunction compFunction; /* NULL: strcmp */
} PHashTableArgs;

#define PHASHTABLE_DEFAULT_CAPACITY 11u
#define PHASHTABLE_DEFAULT_LOAD_FACTOR 0.75f
#define PHASHTABLE_BLOCK_ENTRIES 16

typedef struct PHashTable PHashTable;
typedef struct PHashTableEntry PHashTableEntry;
typedef struct PHashTableEntryBlock PHashTableEntryBlock;

struct PHashTable {
    uint32_t capacity;
    float maxLoadFactor;
    PHashTableHashFunction hashFunction;
    PHashTableCompFunction compFunction;
    void* tag;
    uint32_t size;
    PHashTableEntry** entries;
    uint32_t threshold;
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
    uint32_t hashCode;
};

struct PHashTableEntryBlock {
    PHashTableEntry blockEntries[PHASHTABLE_BLOCK_ENTRIES];
    PHashTableEntryBlock* nextBlock;
};

DUV_BEGIN_DECLS

DUV_API DUV_ReturnCode PHashTableCreate(const PHashTableArgs* creationArgs, void* tag, PHashTable** table);
DUV_API DUV_ReturnCode PHashTableDestroy(PHashTable* table);
DUV_API DUV_ReturnCode PHashTableGetSize(PHashTable* table, uint32_t* size);
DUV_API DUV_ReturnCode PHashTableGetValue(PHashTable* table, const void* key, void** value);
DUV_API DUV_ReturnCode PHashTableGetEntry(PHashTable* table, const void* key, PHashTableEntry** entry);
DUV_API DUV_ReturnCode PHashTableContainsKey(PHashTable* table, const void* key, int* exists);
DUV_API DUV_ReturnCode PHashTablePutValue(PHashTable* table, const void* key, void* value, void** oldValue);
DUV_API DUV_ReturnCode PHashTableRemoveValue(PHashTable* table, const void* key, void** oldValue);

DUV_API DUV_ReturnCode PHashTableEntryGetKeyValue(PHashTableEntry* entry, const void** key, void** value);
DUV_API DUV_ReturnCode PHashTableEntrySetValue(PHashTableEntry* entry, void* value, void** oldValue);
DUV_API DUV_ReturnCode PHashTableEntryRemove(PHashTableEntry* entry);
DUV_API DUV_ReturnCode PHashTableEntryGetFirst(PHashTable* table, PHashTableEntry** entry);
DUV_API DUV_ReturnCode PHashTableEntryAdvance(PHashTableEntry** entry);

DUV_END_DECLS

#endif
