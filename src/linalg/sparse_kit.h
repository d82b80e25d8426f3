/* Plain records of the sparse kit.  Every array is allocated through the
 * typed memory helpers and owned by the record that points to it. */
#ifndef KORVA_LINALG_SPARSE_KIT_H
#define KORVA_LINALG_SPARSE_KIT_H

#ifdef __cplusplus
extern "C" {
#endif

/* Sparse vector, or a dense accumulator: val indexed by position, ind
 * listing the positions touched and nnz their number. */
typedef struct SparseVector {
    int maxnnz;   /* allocated length of ind and val */
    int nnz;      /* entries in use */
    int *ind;
    double *val;
} SparseVector;

/* All fields zero or NULL; 0. */
int SparseVector_Initialize(SparseVector *r);
/* Frees both arrays and initialises; 0. */
int SparseVector_Delete(SparseVector *r);
/* Reallocates val, then ind, to n entries when n differs from maxnnz (new
 * entries are not cleared; n = 0 releases both); nnz is not changed.  0, or
 * 2001 with the vector emptied. */
int SparseVector_Resize(SparseVector *r, int n);

#ifdef __cplusplus
}
#endif

#endif
