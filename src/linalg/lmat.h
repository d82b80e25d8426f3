/* Sparse vector-list matrix.
 *
 * A list of compressed vectors with a vector capacity and a nonzero
 * capacity.  The record does not know whether its vectors are columns or
 * rows; its holder does.  Vector j occupies positions adjlist[j] ..
 * adjlist[j+1]-1 of subs and vals; vectors are contiguous and in order.
 * An index may be stored complemented (-i-1 for index i).
 *
 * Negative maxnnz values are storage codes for square n x n matrices
 * (n = nvec): LMAT_DENSE keeps vals column by column (LAPACK full storage),
 * LMAT_PACKED keeps the upper triangle in LAPACK packed storage.  Only
 * lmat_make, lmat_destroy and lmat_dump accept those forms.
 */
#ifndef KORVA_LINALG_LMAT_H
#define KORVA_LINALG_LMAT_H

struct KXmodelRec;

enum {
    LMAT_DENSE = -1,  /* vals: n*n+1 values, (i,j) at j*n+i */
    LMAT_PACKED = -2  /* vals: n*(n+1) values, (i,j), i<=j, at i+j(j+1)/2 */
};

typedef struct lmat {
    int nvec;      /* vectors in use */
    int maxnvec;   /* vector capacity; adjlist holds maxnvec+1 entries */
    int maxnnz;    /* nonzero capacity of subs and vals; < 0: storage code */
    int *adjlist;  /* vector starts, maxnvec+1 entries */
    int *subs;     /* 0-based index of each nonzero, maxnnz entries */
    double *vals;  /* value of each nonzero; NULL for a pattern-only matrix */
} lmat;

/* Creation and release. */
lmat *lmat_make(int nvec, int maxnvec, int maxnnz);
lmat *lmat_make_novals(int nvec, int maxnvec, int maxnnz);
void lmat_destroy(lmat **m);

/* Capacities and counts: 1 done, 0 refused or out of memory. */
int lmat_resize_maxnvec(lmat *m, int k);
int lmat_set_nvec(lmat *m, int k);
int lmat_resize_nnz(lmat *m, int k);

/* Transpose src into dst (dst->nvec set by the caller to the index range of
 * src).  0, or 2015 when dst is too short or an index of src is outside
 * dst's vector range; dst is then untouched. */
int lmat_transpose(const lmat *src, lmat *dst);

/* Removes the entries whose value is exactly 0.0 and shrinks the capacity
 * to the remaining count: 1 done, 0 out of memory. */
int lmat_compress_a(lmat *m);
/* Opens max(extra[j],0) placeholder entries (index 0, value 0.0) at the end
 * of each vector j: 1 done, 0 out of memory (matrix unchanged). */
int lmat_insert_emptyspaces_a(lmat *m, const int *extra);
/* Checks that every index is below bound: 0, or 2015 with a diagnostic on
 * standard error. */
int lmat_check_a(const lmat *m, int bound, const char *label);

/* Diagnostic printouts to standard output. */
int lmat_dump(const lmat *m, const char *title);
void lmat_dump_raw(const lmat *m, const char *label);

/* Matrices of a model's constraint matrix (see lmat_model.cpp). */
lmat *lmat_get_acol_model(struct KXmodelRec *model, int extra_vec, int extra_nnz,
                          int mark_nlp, int drop_small, int *n_dropped, double tol);
lmat *lmat_get_arow_model(struct KXmodelRec *model, int extra_vec, int extra_nnz,
                          int with_vals, int drop_small, double tol);
lmat *lmat_get_arow_model_nlp(struct KXmodelRec *model, int with_vals);

/* Groups of vectors with equal structure (see lmat_groups.cpp). */
int lmat_same_col_struc(const lmat *a, int m, int *work, int *out, const int *adj,
                        int compare_vals, double tol);
int lmat_same_col_struc_prob(struct KXmodelRec *model, int m, int *work, int *out,
                             const int *adj, int compare_vals, double tol);
void lin_sort1(int nkeys, int nitems, const int *keys, int *counters, int *items,
               int *scratch);
int compare_rkey(const void *a, const void *b);

#endif
