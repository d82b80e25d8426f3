/* Typed memory helpers.
 *
 * Every allocation of the library goes through these helpers: they take the
 * address of the pointer to fill, an element count and the caller's source
 * location, and return 0 or 2001 (out of memory) instead of a pointer.
 *
 *   count 0            allocation forms store NULL; resize frees the block
 *   count 1 .. max     allocate / resize to count elements
 *   count overflowing  (all ones, or count * size past SIZE_MAX) is a failed
 *                      allocation: 2001 with NULL stored
 *
 * A failed resize frees the old block before storing NULL, so nothing leaks.
 */
#ifndef KORVA_ENV_MEMORY_H
#define KORVA_ENV_MEMORY_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

int CharCalloc(char **p, uint64_t n, const char *file, int line);
int CharMalloc(char **p, uint64_t n, const char *file, int line);
int CharRealloc(char **p, uint64_t n, const char *file, int line);
int CharPtrCalloc(char ***p, uint64_t n, const char *file, int line);
int CharPtrMalloc(char ***p, uint64_t n, const char *file, int line);
int CharPtrRealloc(char ***p, uint64_t n, const char *file, int line);
int CharPtrPtrMalloc(char ****p, uint64_t n, const char *file, int line);
int DoubleCalloc(double **p, uint64_t n, const char *file, int line);
int DoubleMalloc(double **p, uint64_t n, const char *file, int line);
int DoubleRealloc(double **p, uint64_t n, const char *file, int line);
int DoublePtrMalloc(double ***p, uint64_t n, const char *file, int line);
int DoublePtrRealloc(double ***p, uint64_t n, const char *file, int line);
int DoublePtrPtrMalloc(double ****p, uint64_t n, const char *file, int line);
int IntCalloc(int **p, uint64_t n, const char *file, int line);
int IntMalloc(int **p, uint64_t n, const char *file, int line);
int IntRealloc(int **p, uint64_t n, const char *file, int line);
int KXIIntPtrCalloc(int ***p, uint64_t n, const char *file, int line);
int KXIIntPtrMalloc(int ***p, uint64_t n, const char *file, int line);
int KXIIntPtrRealloc(int ***p, uint64_t n, const char *file, int line);
int IntPtrMalloc(int ***p, uint64_t n, const char *file, int line);
int IntPtrRealloc(int ***p, uint64_t n, const char *file, int line);
int IntPtrPtrMalloc(int ****p, uint64_t n, const char *file, int line);

/* Untyped forms for records: n bytes.  Same rules as the typed helpers. */
int KXI_BytesCalloc(void **p, uint64_t n, const char *file, int line);
int KXI_BytesRealloc(void **p, uint64_t n, const char *file, int line);
/* Releases a block from any helper and stores NULL; NULL is accepted. */
void KXI_Free(void *pp);

/* Re-bases an array of pointers into a character pool that moved. */
int PACharPtrRealloc(char ***arr, char *pool, uint64_t len, uint64_t count,
                     const char *file, int line);

#if defined(KORVA_TEST_HOOKS)
/* Test-only allocation failure injector: the k-th allocation from now on
 * (k >= 1) and every later one fail until the injector is reset with 0. */
void kxi_test_fail_alloc_from(uint64_t k);
/* The same for the k-th allocation only; later ones succeed. */
void kxi_test_fail_alloc_at(uint64_t k);
/* Number of allocations made since the injector was last armed or reset. */
uint64_t kxi_test_alloc_count(void);
#endif

#ifdef __cplusplus
}
#endif

/* Shorthands that pass the caller's location. */
#define KX_CALLOC(fn, p, n) fn(&(p), (uint64_t)(n), __FILE__, __LINE__)

#endif /* KORVA_ENV_MEMORY_H */
