/* Records of the sparse kit: dense and sparse vectors, sparse matrices in
 * compressed columns, triangular factors and coordinate-form symmetric
 * matrices.
 *
 * Indices are zero-based, values double.  Every array belongs to the record
 * that points to it and comes from the typed memory helpers.  A record is a
 * plain value that its holder embeds or allocates; only the *_Free
 * operations release the record itself.
 *
 * Every operation returns 0, 2001 when memory runs out (the record is then
 * emptied by its delete operation) or 2015 where stated.  Sizes are computed
 * in 64 bits: a length beyond the int32 fields of a record is a failed
 * allocation.
 */
#ifndef KORVA_LINALG_SPARSE_KIT_H
#define KORVA_LINALG_SPARSE_KIT_H

/* Dense storage codes of SparseMatrix::nnz and SparseFactor::nnz. */
enum {
    SPK_DENSE_FULL = -1,   /* n x n (nrow x ncol) values, column by column */
    SPK_DENSE_PACKED = -2  /* packed upper triangle: (i, j), i <= j, at j(j+1)/2 + i */
};

typedef struct DenseVector {
    int n;        /* number of values */
    double *val;  /* n values */
} DenseVector;

/* Sparse vector, or a dense accumulator (val indexed by position, ind the
 * positions touched, nnz their number). */
typedef struct SparseVector {
    int maxnnz;   /* allocated length of ind and val */
    int nnz;      /* entries in use */
    int *ind;
    double *val;
} SparseVector;

/* General matrix in compressed columns, or dense (nnz < 0). */
typedef struct SparseMatrix {
    int maxstart;   /* allocated length of colstart */
    int maxnnz;     /* allocated length of rowind and val; dense: nrow*ncol */
    int nrow, ncol;
    int nnz;        /* entries in use, or a dense storage code */
    int *colstart;  /* ncol+1 */
    int *rowind;
    double *val;
} SparseMatrix;

/* Triangular factor: sparse P A P' = L D L' (unit lower L, d_j stored at the
 * diagonal position, first in its column), or a dense LAPACK factor
 * (nnz < 0, values in val). */
typedef struct SparseFactor {
    int maxcol;      /* allocated length of the per-column arrays */
    int maxnnz;      /* allocated length of rowind (and val); dense: values */
    int n;           /* order */
    int nnz;         /* stored entries of L, or a dense storage code */
    int *snode;      /* supernode map of the ordering */
    int densefrom;   /* first column of the trailing dense block, or -1 */
    int *colstart;   /* n+1 */
    int *rowind;
    double *val;
    int *dependent;  /* 1 where a zero pivot was replaced */
    int *perm;       /* perm[i]: input index of pivot i */
    int *iperm;      /* inverse of perm */
    double *work;    /* 2n, allocated on first use */
    int *iwork;      /* 3n, allocated on first use */
} SparseFactor;

/* Symmetric matrix as a list of coordinate entries. */
typedef struct SparseQMatrix {
    int maxnnz;
    int n;
    int nnz;
    int *row;
    int *col;
    double *val;
} SparseQMatrix;

#ifdef __cplusplus
extern "C" {
#endif

int DenseVector_Initialize(DenseVector *r);
int DenseVector_Delete(DenseVector *r);
int DenseVector_Resize(DenseVector *r, int n);

int SparseVector_Initialize(SparseVector *r);
int SparseVector_Delete(SparseVector *r);
int SparseVector_Resize(SparseVector *r, int n);
int SparseVector_Free(SparseVector **r);

int SparseMatrix_Initialize(SparseMatrix *r);
int SparseMatrix_Delete(SparseMatrix *r);
int SparseMatrix_Resize(SparseMatrix *r, int nrow, int ncol, int nnz);
int SparseMatrix_Free(SparseMatrix **r);

int SparseFactor_Initialize(SparseFactor *r);
int SparseFactor_Delete(SparseFactor *r);
int SparseFactor_Resize(SparseFactor *r, int withvalues, int n, int nnz);
int SparseFactor_Free(SparseFactor **r);

int SparseQMatrix_Initialize(SparseQMatrix *r);
int SparseQMatrix_Delete(SparseQMatrix *r);
int SparseQMatrix_Resize(SparseQMatrix *r, int n);
int SparseQMatrix_Free(SparseQMatrix **r);

/* Points rows and vals at column j and returns its number of entries. */
int SparseMatrix_datacol(const SparseMatrix *m, int j, int **rows, double **vals);

/* Counting transposes: every column of a result lists its rows in
 * increasing order, so applying one twice sorts the columns. */
int SparseFactor_SelfTransposeStructure(SparseFactor *f);
int SparseFactor_SelfTranspose(SparseFactor *f);
SparseFactor *SparseFactor_Transpose(const SparseFactor *f);
int SparseMatrix_SelfTranspose(SparseMatrix *m);
int SparseMatrix_Transpose(const SparseMatrix *m, SparseMatrix *t);

/* Pictures on standard output: the title, then each row as "%15.7f "
 * fields.  0, or 2001 with nothing printed. */
int SparseMatrix_Dump(const SparseMatrix *m, const char *title);
int SparseFactor_Dump(const SparseFactor *f, const char *title);

#ifdef __cplusplus
}
#endif

#endif /* KORVA_LINALG_SPARSE_KIT_H */
