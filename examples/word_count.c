/* SPDX-License-Identifier: MIT */
/* word_count: the most frequent words of a text file.
 *
 *   example_word_count FILE [N]
 *
 * Prints the N most frequent words (10 by default), most frequent first,
 * as "COUNT WORD". Words are runs of ASCII letters and digits, folded to
 * lower case. Shows the hash table with string keys, its iteration, and the
 * string and stream utilities. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <DUV_Portable.h>

/* Lines longer than this are read in pieces; a word cut at a piece's end
 * counts as two, which a word counter can live with. */
#define LINE_SIZE 4096

typedef struct {
    const char* word;
    uintptr_t count;
} WordCount;

static int isWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

/* The table stores pointers only, so each new key is a copy that the
 * program owns and frees after the table is gone. The count travels in the
 * value pointer itself. */
static DUV_ReturnCode countWord(PHashTable* table, char* word) {
    void* value = NULL;
    DUV_ReturnCode rc;
    lstrlwr(word);
    rc = PHashTableGetValue(table, word, &value);
    if (rc == DUV_SUCCESS) {
        return PHashTablePutValue(table, word, (void*)((uintptr_t)value + 1), NULL);
    }
    if (rc != DUV_NO_MATCH_ERROR) return rc;
    {
        char* key = malloc(strlen(word) + 1);
        if (!key) return DUV_OUT_OF_MEMORY;
        strcpy(key, word);
        rc = PHashTablePutValue(table, key, (void*)(uintptr_t)1, NULL);
        if (rc != DUV_SUCCESS) free(key);
        return rc;
    }
}

static DUV_ReturnCode countLine(PHashTable* table, char* line) {
    char* p = line;
    while (*p) {
        char* start;
        char saved;
        DUV_ReturnCode rc;
        while (*p && !isWordChar(*p)) ++p;
        if (!*p) break;
        start = p;
        while (isWordChar(*p)) ++p;
        saved = *p;
        *p = '\0';
        rc = countWord(table, start);
        *p = saved;
        if (rc != DUV_SUCCESS) return rc;
    }
    return DUV_SUCCESS;
}

static int byCountThenWord(const void* a, const void* b) {
    const WordCount* x = a;
    const WordCount* y = b;
    if (x->count != y->count) return x->count < y->count ? 1 : -1;
    return strcmp(x->word, y->word);
}

int main(int argc, char** argv) {
    PFile* file;
    PHashTable* table = NULL;
    PHashTableEntry* entry = NULL;
    WordCount* words = NULL;
    uint32_t size = 0, i = 0;
    long top = 10;
    char line[LINE_SIZE];
    char* got = NULL;
    DUV_ReturnCode rc;
    int status = 1;

    if (argc < 2 || argc > 3) {
        fprintf(stderr, "usage: %s FILE [N]\n", argv[0]);
        return 2;
    }
    if (argc == 3) top = strtol(argv[2], NULL, 10);
    file = pfopen(argv[1], "r");
    if (!file) {
        perror(argv[1]);
        return 1;
    }
    rc = PHashTableCreate(NULL, NULL, &table);
    if (rc != DUV_SUCCESS) {
        fprintf(stderr, "cannot create the table: %s\n", DUV_rc2str(rc));
        pfclose(file);
        return 1;
    }

    while ((rc = PFileFgets(file, line, sizeof line, &got)) == DUV_SUCCESS && got) {
        rc = countLine(table, line);
        if (rc != DUV_SUCCESS) break;
    }
    if (rc != DUV_SUCCESS) {
        fprintf(stderr, "%s: %s\n", argv[1], DUV_rc2str(rc));
        goto done;
    }

    /* Collect the entries, then sort them: the table's own order is the
     * order of its buckets. */
    PHashTableGetSize(table, &size);
    words = calloc(size ? size : 1, sizeof *words);
    if (!words) goto done;
    for (PHashTableEntryGetFirst(table, &entry); entry; PHashTableEntryAdvance(&entry)) {
        const void* key = NULL;
        void* value = NULL;
        PHashTableEntryGetKeyValue(entry, &key, &value);
        words[i].word = key;
        words[i].count = (uintptr_t)value;
        ++i;
    }
    qsort(words, size, sizeof *words, byCountThenWord);
    for (i = 0; i < size && (long)i < top; ++i) {
        printf("%4lu %s\n", (unsigned long)words[i].count, words[i].word);
    }
    printf("%lu distinct words\n", (unsigned long)size);
    status = 0;

done:
    /* The keys are ours: free them before the table that points at them. */
    for (PHashTableEntryGetFirst(table, &entry); entry; PHashTableEntryAdvance(&entry)) {
        const void* key = NULL;
        PHashTableEntryGetKeyValue(entry, &key, NULL);
        free((void*)key);
    }
    PHashTableDestroy(table);
    free(words);
    pfclose(file);
    return status;
}
