/* String hash table of names.  The names array and the character pool
 * belong to the table's owner: the table allocates and grows them and
 * writes their new addresses back through the owner's pointers. */
#ifndef KORVA_IO_HASH_TABLE_H
#define KORVA_IO_HASH_TABLE_H

#ifdef __cplusplus
extern "C" {
#endif

/* Result of HashTable_Insert when memory runs out (never a name index). */
#define HASH_INSERT_NOMEM (-2)

typedef struct HashEntry {
    int name;   /* index into the names array */
    int value;  /* value stored with the name */
    int next;   /* next entry of the chain, -1 at the end */
} HashEntry;

typedef struct HashTable {
    int probes;            /* chain steps that did not match, over all look-ups */
    int n_names;           /* names stored; index of the next name */
    unsigned n_buckets;    /* from the table of sizes */
    unsigned bucket;       /* bucket of the name last looked up */
    char **names;          /* owner's names array: entry i points into pool */
    char *pool;            /* owner's character pool */
    int names_cap;         /* entries allocated in names */
    int pool_cap;          /* bytes allocated in pool */
    int pool_used;         /* bytes of pool in use */
    int *buckets;          /* first entry of each chain, -1 when empty */
    int tail;              /* after a failed look-up: last entry of its chain, or -1 */
    HashEntry *entries;    /* entries_cap records */
    int entries_cap;
    int n_entries;
} HashTable;

/* 0; 2001 on memory; 2015 when *names or *pool is not NULL. */
int HashTable_Initialize(HashTable *t, char ***names, char **pool, unsigned expected);
/* The new name's index; -1 when present already; HASH_INSERT_NOMEM. */
int HashTable_Insert(HashTable *t, const char *name, int value, char ***names, char **pool);
/* The name's index with its value in *value (may be NULL); -1 when absent. */
int HashTable_Lookup(HashTable *t, const char *name, int *value);
/* Sets the current bucket of the name. */
void HashTable_Hash(HashTable *t, const char *name);
/* Frees buckets and entries; the owner's arrays stay.  2015 for NULL. */
int HashTable_Delete(HashTable *t);
/* Empty state without freeing anything. */
void KXclearHashTable(HashTable *t);

/* The raw 64-bit hash of a name (bytes taken as signed). */
unsigned long long kxi_hash_name(const char *name);

#ifdef __cplusplus
}
#endif

#endif
