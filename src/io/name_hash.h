/* Name hash table: maps names to integers.  The names array and the
 * character pool belong to the owner; the table grows them and writes their
 * new addresses back through the owner's pointers. */
#ifndef KORVA_IO_NAME_HASH_H
#define KORVA_IO_NAME_HASH_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct HashEntry {
    int32_t name_index; /* index into the names array */
    int32_t value;      /* value stored with the name */
    int32_t next;       /* next entry of the chain, -1 at the end */
} HashEntry;

typedef struct HashTable {
    int32_t probes;        /* chain steps that did not match */
    int32_t n_names;       /* names stored; index of the next name */
    uint32_t n_buckets;
    uint32_t bucket;       /* bucket of the name last looked up */
    char **names;          /* owner's array of name pointers */
    char *pool;            /* owner's character pool */
    int32_t names_cap;     /* entries of names */
    int32_t pool_cap;      /* bytes of pool */
    int32_t pool_used;
    int32_t *buckets;      /* first entry per bucket, -1 empty */
    int32_t chain_tail;    /* last entry of the chain after a failed look-up, -1 none */
    HashEntry *entries;
    int32_t entries_cap;
    int32_t n_entries;
} HashTable;

int HashTable_Initialize(HashTable *t, char ***names, char **pool, uint32_t expected);
int HashTable_Insert(HashTable *t, const char *name, int32_t value, char ***names, char **pool);
int HashTable_Lookup(HashTable *t, const char *name, int32_t *value);
void HashTable_Hash(HashTable *t, const char *name);
int HashTable_Delete(HashTable *t);
void KXclearHashTable(HashTable *t);

#ifdef __cplusplus
}
#endif

#endif
