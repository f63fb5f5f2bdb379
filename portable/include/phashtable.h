/* SPDX-License-Identifier: MIT */
/* A chained hash table of the caller's pointers, with entries pooled in
 * blocks of 16 and recycled through a free list.
 *
 * By default keys are NUL-terminated strings hashed with the CRC-32/BZIP2
 * of the string and compared with strcmp. The default comparison is the
 * library's own function that calls strcmp, not strcmp itself: calling
 * strcmp through the comparison type would be undefined, so a caller
 * cannot tell the default by comparing compFunction with strcmp.
 *
 * Keys and values are the caller's pointers, stored as they are: the table
 * never copies, frees or reads them itself, and reads keys only through
 * the hash and comparison functions. A key must not change while it is in
 * the table in a way that changes its hash or comparison. NULL is a valid
 * key (a key of its own, not the empty string) and a valid value.
 *
 * A table holds its entries in buckets, each a chain with the newest entry
 * first. When an insertion of a new key finds size at or above threshold,
 * the bucket array first grows from n to 2n + 1 buckets; it never shrinks.
 * Entries never move in memory: an entry pointer stays valid until its
 * entry is removed or the table destroyed, across any number of growths.
 * The allocation that holds the buckets begins with a byte for each of
 * them, which lets most lookups of absent keys stop before any chain.
 *
 * Only PHashTableContainsKey and PHashTableRemoveValue write a failure to
 * the log (the line "DUV_INVALID_ARGUMENT"); every other failure is
 * returned silently. Nothing is locked: one call at a time per table. */
#ifndef PHASHTABLE_H
#define PHASHTABLE_H

#include <stdint.h>

#include "DUV_Export.h"
#include "DUV_ReturnCode.h"

/* Called once per lookup, for a NULL key too. */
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

/* Read it, never write it: the operations keep these members consistent. */
struct PHashTable {
    uint32_t capacity;     /* buckets */
    float maxLoadFactor;
    PHashTableHashFunction hashFunction;
    PHashTableCompFunction compFunction;
    void* tag;             /* the caller's value from creation; never read */
    uint32_t size;         /* entries in the table */
    PHashTableEntry** entries; /* the buckets: heads of the chains */
    uint32_t threshold;    /* capacity * maxLoadFactor in single precision, truncated */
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
    uint32_t hashCode;     /* the key's full hash, computed at insertion */
};

struct PHashTableEntryBlock {
    PHashTableEntry blockEntries[PHASHTABLE_BLOCK_ENTRIES];
    PHashTableEntryBlock* nextBlock;
};

DUV_BEGIN_DECLS

/* Creates an empty table and writes it to *table; the caller releases it
 * with PHashTableDestroy. creationArgs NULL takes the defaults: 11 buckets,
 * load factor 0.75, the string hash and strcmp; a record may give one
 * function and leave the other NULL for its default. The record is copied:
 * it is not referred to after the call. tag is stored and never read.
 *
 * DUV_INVALID_ARGUMENT for a NULL table, a load factor of 0 or less, or a
 * capacity of 0; DUV_OUT_OF_MEMORY when an allocation fails. On failure
 * nothing stays allocated and *table is not written. A load factor whose
 * product with the capacity is no 32-bit count (NaN, or too large) gives a
 * table that never grows. */
DUV_API DUV_ReturnCode PHashTableCreate(const PHashTableArgs* creationArgs, void* tag, PHashTable** table);
/* Frees the entry blocks, the buckets and the record; keys and values are
 * not touched, and every entry pointer of the table becomes invalid.
 * DUV_INVALID_ARGUMENT for a NULL table. */
DUV_API DUV_ReturnCode PHashTableDestroy(PHashTable* table);
/* Writes the number of entries. DUV_INVALID_ARGUMENT when either pointer
 * is NULL. */
DUV_API DUV_ReturnCode PHashTableGetSize(PHashTable* table, uint32_t* size);
/* Key present: writes its value. Absent: writes NULL and returns
 * DUV_NO_MATCH_ERROR, which tells a stored NULL value from no key.
 * DUV_INVALID_ARGUMENT when table or value is NULL, without hashing. */
DUV_API DUV_ReturnCode PHashTableGetValue(PHashTable* table, const void* key, void** value);
/* Key present: writes its entry. Absent: DUV_NO_MATCH_ERROR with *entry
 * not written. DUV_INVALID_ARGUMENT when table or entry is NULL. */
DUV_API DUV_ReturnCode PHashTableGetEntry(PHashTable* table, const void* key, PHashTableEntry** entry);
/* Writes 1 when the key is present, 0 when absent; DUV_SUCCESS in both
 * cases. DUV_INVALID_ARGUMENT, logged, when table or exists is NULL. */
DUV_API DUV_ReturnCode PHashTableContainsKey(PHashTable* table, const void* key, int* exists);
/* Key present: replaces its value, writes the old one to *oldValue (when
 * oldValue is given) and keeps the key pointer stored at insertion; nothing
 * grows. Absent: grows the table first when due, inserts a new entry at the
 * head of its bucket and writes NULL to *oldValue.
 *
 * DUV_INVALID_ARGUMENT for a NULL table. DUV_OUT_OF_MEMORY when the bucket
 * array cannot grow (the table is as it was) or an entry block cannot be
 * allocated (a growth made by the same call stands, consistent); the key is
 * not inserted and *oldValue not written. */
DUV_API DUV_ReturnCode PHashTablePutValue(PHashTable* table, const void* key, void* value, void** oldValue);
/* Key present: removes its entry and writes its value to *oldValue. Absent:
 * writes NULL; DUV_SUCCESS in both cases. The stored key pointer is not
 * handed back: read it with PHashTableEntryGetKeyValue first if needed.
 * DUV_INVALID_ARGUMENT, logged, for a NULL table. */
DUV_API DUV_ReturnCode PHashTableRemoveValue(PHashTable* table, const void* key, void** oldValue);

/* Writes the entry's key and value to those out-pointers that are not NULL.
 * DUV_INVALID_ARGUMENT for a NULL entry. */
DUV_API DUV_ReturnCode PHashTableEntryGetKeyValue(PHashTableEntry* entry, const void** key, void** value);
/* Writes the current value to *oldValue (when given), then stores value.
 * Allowed during an iteration. DUV_INVALID_ARGUMENT for a NULL entry. */
DUV_API DUV_ReturnCode PHashTableEntrySetValue(PHashTableEntry* entry, void* value, void** oldValue);
/* Removes the entry from its table; the entry goes back to the pool. To
 * remove during an iteration, advance a copy of the pointer first and then
 * remove the entry left behind. DUV_INVALID_ARGUMENT for a NULL entry. */
DUV_API DUV_ReturnCode PHashTableEntryRemove(PHashTableEntry* entry);
/* Writes the first entry in iteration order (bucket by bucket, each chain
 * from its head), or NULL for an empty table. DUV_INVALID_ARGUMENT when
 * either pointer is NULL. */
DUV_API DUV_ReturnCode PHashTableEntryGetFirst(PHashTable* table, PHashTableEntry** entry);
/* Replaces *entry by the entry that follows it, or by NULL after the last.
 * DUV_INVALID_ARGUMENT when entry or *entry is NULL. Inserting a new key
 * during an iteration may grow the table, after which entries may be
 * visited twice or missed. */
DUV_API DUV_ReturnCode PHashTableEntryAdvance(PHashTableEntry** entry);

DUV_END_DECLS

#endif
