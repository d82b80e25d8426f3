/* Sorting, ranking and percentile utilities shared across the library.
 *
 * Array letters in a routine's name list its array arguments in order:
 * D an array of doubles, I an array of int32.  Every sort is ascending.
 * Only the bucket sorts are stable, and only they allocate (0 or 2001).
 * XSP_qsort_*  : recursive quicksort over inclusive positions first..last
 * XSP_nqsort_* : quicksort with an explicit stack over positions 0..n-1
 * XSP_hsort_*  : heap sorts over positions 0..n-1
 */
#ifndef KORVA_STOCH_SORT_H
#define KORVA_STOCH_SORT_H

#ifdef __cplusplus
extern "C" {
#endif

/* Index comparison: two pointers to index values and the user data.
 * It must read only the index values, never compare their addresses. */
typedef int (*XSP_IndexCompare)(const void *a, const void *b, void *user);

/* Exchange routines: swap positions i and j of every array passed. */
void XSP_swapI(int *a, int i, int j);
void XSP_swapII(int *a, int *b, int i, int j);
void XSP_swapID(int *a, double *b, int i, int j);
void XSP_swapDD(double *a, double *b, int i, int j);
void XSP_swapIID(int *a, int *b, double *c, int i, int j);

/* Recursive quicksorts. */
void XSP_qsort_DIII(double *d, int *k1, int *k2, int *k3, int first, int last);
void XSP_qsort_DII(double *d, int *k1, int *k2, int first, int last);
void XSP_qsort_ID(int *comp, double *key, int first, int last);
void XSP_qsort_DI(double *comp, int *key, int first, int last);
void XSP_qsort_II(int *comp, int *key, int first, int last);
void XSP_qsort_DD(double *comp, double *key, int first, int last);

/* Quicksorts with an explicit stack. */
void XSP_nqsort_I(int *a, int n);
void XSP_nqsort_II(int *comp, int *key, int n);
void XSP_nqsort_DD(double *comp, double *key, int n);
void XSP_nqsort_ID(int *comp, double *key, int n);
void XSP_nqsort_DI(double *comp, int *key, int n);
void XSP_nqsort_DII(double *comp, int *key, int *comp2, int n);
void XSP_nqsort_Matrix(double **vecs, int n, int dim);

/* Heap sorts. */
void XSP_hsort_I(int *a, unsigned n);
void XSP_hsort_IIx(int *comp, int *key, unsigned n);
void XSP_hsort_II(int *comp, int *key, int n);
void siftDown_II(int *comp, int *key, int root, int m);

/* Stable bucket sorts over keys in 0..maxval. */
int XSP_bucketindex(int maxval, int n, const int *keys, int *idx);
int XSP_bucketsort(int maxval, int n, int *a);
int XSP_bucketsort_II(int *comp, int *key, int n, int maxval);

/* Tests and comparisons. */
int XSP_isSorted(const int *a, int n, int ascending);
int XSP_vector_GE(const double *lhs, const double *rhs, int n);
int XSP_vector_LE(const double *lhs, const double *rhs, int n);
int XSP_compareDoubles(const void *a, const void *b);

/* Index sorts with a caller comparison. */
void XSP_qindex(int *idx, int first, int last, XSP_IndexCompare cmp, void *user);
void XSP_nqindex(int *idx, int n, XSP_IndexCompare cmp, void *user);
int XSP_nqindex2(int *idx, int n, XSP_IndexCompare cmp, void *user);
int KXI_CompAscend_D(const void *a, const void *b, void *x);
int KXI_CompAscend_I1(const void *a, const void *b, void *x);

/* Ranks and percentiles. */
int XSP_getRank_DI(const double *x, int n, int *idx, int *rank);
int XSP_getRank_II(const int *x, int n, int *idx, int *rank, int maxval);
int XSP_getRank_IIa(const int *x, int n, int *idx, int *rank);
int XSP_getRank_DD(const double *x, int n, double *rank);
int XSP_getPercentile_ID(const int *x, int n, double *pct, int maxval);
int XSP_getPercentile_II(const int *x, int n, int *pct, int maxval);

#if defined(KORVA_TEST_HOOKS)
/* Deepest explicit-stack level the last XSP_nqsort_* call in this thread used. */
int kxi_test_nqsort_depth(void);
#endif

#ifdef __cplusplus
}
#endif

#endif /* KORVA_STOCH_SORT_H */
