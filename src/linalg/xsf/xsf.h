/* The xsf kit: sparse symmetric matrix object, LDL' factor object, multiple
 * minimum degree ordering and the blocked supernodal LDL' factorisation with
 * pivot control, on a handful of shared vector kernels.
 *
 * Orderings and supernode partitions are kept one-based with zero-based
 * copies beside them; every matrix is held in one-based and zero-based
 * forms.  Every operation reports an xsf status code (XSF_*). */
#ifndef KORVA_LINALG_XSF_XSF_H
#define KORVA_LINALG_XSF_XSF_H

/* Status codes of the kit.  They leave the library only through
 * kxi_map_xsf_err. */
enum {
    XSF_OK = 0,
    XSF_ERR_INPUT = 10000,      /* inconsistent input or structure */
    XSF_ERR_MEMORY = 10001,     /* memory exhausted */
    XSF_ERR_EMPTY_ROWCOL = 10003,
    XSF_ERR_NULL = 10005,       /* a required array missing */
    XSF_ERR_ORDER = 10007,      /* an order below 1 */
    XSF_ERR_EMPTY = 10008,      /* empty matrix */
    XSF_ERR_DIMENSION = 10010,  /* dimensions that do not match */
    XSF_ERR_NO_DIAGONAL = 10011,
    XSF_ERR_DUPLICATE = 10013   /* an entry repeated within a column */
};

/* Classes of a blocked factorisation. */
enum {
    XSF_CLASS_FAILED = 1, /* failed, or pivots dropped that are not null */
    XSF_CLASS_POSDEF = 2,
    XSF_CLASS_ALL_DROPPED = 3,
    XSF_CLASS_SEMIDEF = 4,
    XSF_CLASS_DROP_LIFT = 5
};

/* ---- vector kernels and one-based routines ------------------------------ */

void xsf_daxpy_neg(double *y, const double *x, int n, double a);
void xsf_dscal_self(double *x, int n, double a);
void xsf_make_zero(double *x, int n);
double xsf_norm_inf(const double *x, int n);
int ZeroIntegerDenseVector(int *v, const int *n);
int TransposeSparseRealMatrix(const double *values, const int *colbeg1, const int *colend1,
                              const int *rowind1, double *valuesT, int *rowbeg1, int *rowend1,
                              int *colind1, const int *nrows, const int *ncols);

/* ---- sparse symmetric matrix object -------------------------------------- */

typedef struct xsf_spmat {
    struct xsf_spmat *sub; /* copy without empty rows and columns, or NULL */
    int nrows, ncols, nnonz;
    int *colbeg1, *rowbeg1, *colend1, *rowend1, *rowind1, *colind1;
    double *colval, *rowval;
    int *colbeg, *rowind, *rowbeg, *colind;
    int *oldrow, *oldcol, *newrow, *newcol; /* compacted copy only */
    int nemptycols, nemptyrows;
    int triunz, trilnz, tridnz;
} xsf_spmat;

xsf_spmat *xsf_spmat_new(int nrows, int ncols, const int *rowind, const int *colbeg,
                         const double *values, int *err);
void xsf_spmat_dispose(xsf_spmat **p);
xsf_spmat *xsf_spmat_add(const xsf_spmat *A, const xsf_spmat *B, int *err);
xsf_spmat *xsf_spmat_add_sub(int nrows, int ncols, const int *rowind_a, const int *colbeg_a,
                             const double *val_a, int nnz_a, int nrows_b, int ncols_b,
                             const int *rowind_b, const int *colbeg_b, const double *val_b,
                             int nnz_b, int *err);
xsf_spmat *xsf_spmat_new_sub(const xsf_spmat *M, const int *rowmark, const int *colmark, int *err);
xsf_spmat *xsf_spmat_new_ptr(int nrows, int ncols, int nnonz);
void xsf_spmat_dispose_ptr(xsf_spmat **p);
int xsf_spmat_trilnz(const xsf_spmat *M);
int xsf_spmat_triunz(const xsf_spmat *M);
void xsf_spmat_make_zerobased(const int *beg1, const int *end1, const int *ind1, int n, int *beg0,
                              int *ind0);
void xsf_qsort_DI(double *vals, int *keys, int left, int right);
void xsf_swapID(int *keys, double *vals, int i, int j);

/* ---- LDL' factor object ------------------------------------------------- */

typedef struct xsf_ldlnp_np {
    int nsuper;
    int *xsuper;  /* one-based first column of each supernode, nsuper+1 used */
    int *xsuper0; /* zero-based copy */
    int *snode;   /* supernode of each column */
    int *lrow;    /* row of each stored entry of L */
    int *xlnz;    /* column starts of L, n+1 */
    double *lnz;  /* entries of L */
    int *split;   /* cache blocking (not computed) */
    int tmpsiz;   /* doubles of the update work area */
} xsf_ldlnp_np;

typedef struct xsf_ldlnp {
    xsf_spmat *A;     /* own copy of the matrix */
    xsf_ldlnp_np *np; /* supernodal structure of L */
    int n;
    int nnzl;
    int *perm, *invp;   /* one-based: perm[new-1] = old */
    int *perm0, *invp0; /* zero-based copies */
    double *ds;         /* D of the sparse part */
    int nds;            /* length of ds */
    int ndrop;
    int *drop_col;
    double *drop_piv;
    int nnull; /* dropped pivots that were null (zero pivot and column) */
    int nlift;
    int *lift_col;
    double *lift_add;
    double tiny_rel, lift_div, tiny_abs;
    int cachsz;
} xsf_ldlnp;

xsf_ldlnp *xsf_ldlnp_new(const xsf_spmat *M, int ndense, int nc, int mode, int *err);
void xsf_ldlnp_dispose(xsf_ldlnp **p);
xsf_ldlnp_np *xsf_ldlnp_alloc_np(int n);
void xsf_ldlnp_dispose_np(xsf_ldlnp_np *np);

/* ---- ordering and symbolic factorisation -------------------------------- */

#if defined(KORVA_TEST_HOOKS)
/* Test builds: the initial degree of a node is its number of neighbours
 * plus this offset (default 1, the published rule), at least 1. */
extern int kxi_test_mmd_initial_offset;
#endif
int xsf_ldlblk_ordmmd(int n, const int *colbeg, const int *rowind, int *perm, int *invp);
void xsf_ldlblk_reindex_adjf77(int *xadj, int *adjncy, const int *colbeg, const int *rowind, int n);
void xsf_ldlblk_reindex_adjsymf77(int *xadj, int *adjncy, const int *colbeg, const int *rowind,
                                  int n);
int xsf_ldlblk_symf(int n, const int *colbeg, const int *rowind, int *perm, int *invp, int cachsz,
                    int **xlnz, int **lrow, double **lnz, int *nnzl, int *xsuper, int *np,
                    int *snode, int *split, int *tmpsiz);
void xsf_ldlblk_reindex_c(int n, int nsuper, const int *xsuper, const int *xlindx, int *xlnz,
                          int *lrow);

/* ---- supernode update kernels --------------------------------------------- */

void xsf_ldlblk_invidx(int *indmap, const int *rows, int len);
int xsf_ldlblk_pc(double *lnz, const int *xlnz, const double *ds, const int *indmap, int jnext,
                  const int *arows, int klen, int kcol0, int knext, int *relind, int tmpsiz,
                  double *temp);
void xsf_ldlblk_update_denselj(double *target, int ld, int ncol, double *seg, int klen, double d);
void xsf_ldlblk_update_lj(double *temp, int ncol, double *seg, int klen, double d);
void xsf_ldlblk_update_sparselj(const int *xlnzk, double *lnz, int ilen, int ncol, double *seg,
                                int klen, double d, const int *relind);
void xsf_ldblkl_spadd(const int *xlnzk, double *lnz, int ilen, int ncol, const double *temp,
                      int klen, const int *relind);

/* ---- numeric factorisation ------------------------------------------------- */

/* Pivot reports of one numeric factorisation. */
typedef struct xsf_pivot_report {
    int ndrop;
    int *drop_col;
    double *drop_piv;
    int nnull; /* dropped pivots with a null column (zero pivot, column below
                * within the drop tolerance) */
    int nlift;
    int *lift_col;
    double *lift_add;
} xsf_pivot_report;

int xsf_ldlblk_chol(int n, const int *colbeg, const int *rowind, const double *colval,
                    const int *xlnz, int *lrow, double tiny_rel, double lift_div, double tiny_abs,
                    double *lnz, const int *perm0, const int *xsuper0, int nsuper, int *snode,
                    int tmpsiz, const double *q, double *ds, xsf_pivot_report *rep);
void xsf_ldlblk_perm(const int *xlnz, const int *lrow, double *lnz, const int *colbeg,
                     const int *rowind, const double *colval, const int *perm0, double *w, int n);
/* Factorises one supernode's own columns; appends dropped and lifted
 * columns to list and counts the null drops. */
void xsf_ldlblk_chol_dense(double *first, double *dsj, int jlen, int ncols, int col0, double *tolj,
                           double thr, double lift_div, double maxdiag, int *list, int *count,
                           int *nnull);

/* ---- blocked factor: phases ----------------------------------------------- */

xsf_ldlnp *xsf_ldlblk_new(const xsf_spmat *A, int nc, int *status);
int xsf_ldlblk_symfact(xsf_ldlnp *f, int flag);
int xsf_ldlblk_numfact(xsf_ldlnp *f, const double *q, int *type);
void xsf_ldlblk_dispose(xsf_ldlnp **f);
double *xsf_ldlblk_ds_ptr(xsf_ldlnp *f);
double *xsf_ldlblk_dd_ptr(xsf_ldlnp *f);
int *xsf_ldlblk_lk_ptr(xsf_ldlnp *f);
int *xsf_ldlblk_li_ptr(xsf_ldlnp *f);
double *xsf_ldlblk_lx_ptr(xsf_ldlnp *f);

#endif /* KORVA_LINALG_XSF_XSF_H */
