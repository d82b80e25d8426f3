/* MIP working data: the copy of a model that the mixed-integer engine reads
 * and keeps up to date (both matrix copies, the sparse objective, row senses,
 * bound copies, row activity bounds with their counts of finite
 * contributions, row and column flags and classes, nonlinear marks).
 *
 * The search code names several fields differently; each field's trailing
 * comment gives that name after "search:". */
#ifndef KORVA_MIP_DATA_LPDATA_H
#define KORVA_MIP_DATA_LPDATA_H

#include <stdint.h>

#include "korva.h"
#include "linalg/lmat.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Row senses of `rtype`. */
enum { LPD_ROW_E = 0, LPD_ROW_L = 1, LPD_ROW_G = -1, LPD_ROW_N = -2 };

/* Row flags (`rflag`) and objective flags (`obj_flags`). */
enum {
    LPD_RF_INTCOEF = 0x01,   /* every coefficient on a non-fixed column integral */
    LPD_RF_UNSAFE = 0x02,    /* activity bounds stale: recompute before use */
    LPD_RF_REMOVED = 0x04,   /* row taken out by presolve */
    LPD_RF_IMPLMARK = 0x08,  /* presolve's implied-bound search */
    LPD_RF_NONLIN = 0x10,    /* quadratic or nonlinear terms */
    LPD_RF_ASEQ = 0x20,      /* treated as an equality row */
    LPD_RF_BIGCHG = 0x40,    /* a large or non-integral change was applied */
    LPD_RF_SLACK_DN = 0x80,  /* single-row slack lowers the activity */
    LPD_RF_SLACK_UP = 0x100, /* single-row slack raises the activity */
    LPD_RF_NEARFREE = 0x200, /* scratch of the semi-free pass: free columns move the row a lot */
    LPD_RF_SCPAIR = 0x400,   /* row of a switch pair in the semicontinuous list */
    LPD_RF_DEFINED = 0x1000, /* columns singletons or defined by this row */
    LPD_RF_SEMIFREE = 0x2000, /* one-way columns satisfy the row whatever the others do */
    LPD_RF_GUBCOLS = 0x8000, /* more than three columns of GUB rows */
    LPD_RF_NOPRIO = 0x200000 /* row left out of the equality-based priorities */
};

/* Per-row marks of `rnl`. */
enum { LPD_RNL_DEFNEG = 0x02, LPD_RNL_DEFPOS = 0x04, LPD_RNL_CONFLICT = 0x08, LPD_RNL_NONLIN = 0x10 };

/* Column flags (`cflag`). */
enum {
    LPD_CF_DEFEQ = 0x2,
    LPD_CF_PRODBIN = 0x8,
    LPD_CF_NONLIN = 0x10,
    LPD_CF_SHORTROW = 0x20,
    LPD_CF_ONELOCK = 0x40,
    LPD_CF_SLACK = 0x80,
    LPD_CF_DIRLOCK = 0x100,
    LPD_CF_CONE_LEAD = 0x200,
    LPD_CF_CONE_OTHER = 0x400,
    LPD_CF_BIGM = 0x800,
    LPD_CF_CONTROLLED = 0x2000,
    LPD_CF_SWITCH = 0x4000,
    LPD_CF_MIXSIGN = 0x10000,
    LPD_CF_FREEROWS_ONLY = 0x20000, /* meets only semi-free or ignored rows */
    LPD_CF_OTHERPASS = 0x200000,
    LPD_CF_POSD = 0x1000000,
    LPD_CF_BIGM2 = 0x2000000
};

/* Infinity of activity computations: real bounds at or beyond 1e28,
 * integer lower bounds of -2147483646 or less, integer upper bounds of
 * 2147483645 or more. */
#define LPD_REAL_INF 1e28
#define LPD_INT_LB_INF (-2147483645)
#define LPD_INT_UB_INF 2147483645

typedef struct lpdata {
    /* matrices */
    lmat *acol;          /* search: col_mat; n vectors, capacity n + ec, rows ascending */
    lmat *arow;          /* search: row_mat; m vectors, capacity mmax */
    lmat *aaux;          /* further matrix slot; released with the record */
    lmat *aimpl;         /* search: acol_load; built by the branch-and-bound driver */
    int nnz;             /* nonzeros of acol after construction */
    int nnz_dropped;     /* entries of magnitude <= zerotol left out */
    int acol_made, arow_made, nnz_made;

    /* objective */
    int *obj_ind;        /* search: obj_cols; columns with |c| > tol, ascending (in ipool) */
    double *obj_val;     /* search: obj_vals; their coefficients; NULL when none */
    int obj_nnz;         /* search: nobj */
    double *obj_dense;   /* optional dense costs, n entries; not owned */
    KXmodel obj_model;   /* model whose costs are read when obj_dense is NULL; not owned */
    int objsense;        /* search: sense_int; 1 minimise, -1 maximise */
    double objsign;      /* search: sense; 1.0 or -1.0 */
    double objconst;     /* search: obj_const */
    double cabs_max;     /* largest |c| in the list */
    double cabs_last;    /* |c| of the highest-numbered listed column */
    int obj_nnl;         /* quadratic objective terms plus nonlinear objective columns */
    double obj_step;     /* objective step copied in by the driver; 0 when none */
    uint32_t obj_flags;  /* 0x10 nonlinear, 0x02 stale, 0x40 large change */
    int obj_nterm, obj_nfin_min, obj_nfin_max, obj_nupd;
    double obj_res_max, obj_res_min;

    /* rows: mmax entries unless said otherwise */
    int *rtype;          /* search: row_sense; 0 E, 1 L, -1 G, -2 N (in ipool) */
    uint8_t *rclass;     /* search: row_class; mmax + 1; row letters until classified */
    char *rtype_chr;     /* mmax + 1; row letters as read; 1 where rowcla_col recorded */
    char *rtype0;        /* row letters as loaded (copy option) */
    double *rhs0;        /* m; right-hand sides as loaded (copy option) */
    int *rflag;          /* search: row_flags; mmax + 1; LPD_RF_* */
    int *rnl;            /* mmax + 1; LPD_RNL_* */
    int *rnterm;         /* search: row_len; terms incl. the slack (row-bound option) */
    int *rnfin_min;      /* search: min_nfin; terms with finite minimum contribution */
    int *rnfin_max;      /* search: max_nfin; terms with finite maximum contribution */
    int *rnupd;          /* incremental updates since the last recomputation */
    double *rres_max;    /* search: max_resid; b minus the finite maximum contributions */
    double *rres_min;    /* search: min_resid; = rres_max + mmax */
    double *rabsmax;     /* search: row_amax; mmax + 1; largest |a| of each row */
    int nunsafe;         /* unsafe flags raised less those cleared by single-row recomputation */
    int *rowcla_col;     /* m; continuous column of a mixed-knapsack row; NULL until recorded */
    int rowcla_ncol;     /* rows recorded in rowcla_col */
    int nrow_nl;         /* rows carrying LPD_RNL_NONLIN */
    double rratio_max;   /* largest coefficient ratio of the rows, at least 1 */
    int rratio_row;      /* its row, -1 when none exceeds 1 */
    int *rspare;         /* mmax + 2 spare ints (class option, in ipool); scratch of lpdata_colcla */

    /* columns: n + ec + 1 entries unless said otherwise */
    int *cflag;          /* search: col_flags; LPD_CF_* */
    int16_t *colcla;     /* search: col_class; codes 1..16; signed, negated as a mark by postsolve */
    double *lb0, *ub0;   /* n + ec; bounds as loaded (copy option) */
    uint8_t *col_byte;   /* n; kept for the branch-and-bound code */
    int *col_cnt1;       /* n down-locks then n up-locks, one block, made by the root set-up */
    int *col_cnt2;       /* = col_cnt1 + n */
    int *objcla;         /* search: obj_class; n + ec; objective class of each column */
    int *objcla_col;     /* search: cols_by_obj_class; n + ec; by class, then column */
    int nobjcla;         /* search: nobj_classes */

    /* dimensions and settings */
    int n, m;            /* search: ncols, nrows */
    int ncone, nposd, mmax;
    int ncol_extra;      /* ec */
    int ncol_extra_used; /* extra columns taken by presolve */
    double zerotol;
    KXmodel model;       /* source model; not owned */

    /* nonlinear marks */
    int has_nl;          /* search: has_nonlinear_rows */
    int nqc, ncone_nz, nposd_nz;
    int nlp_convex;      /* search: nl_dual_ok */
    int nl_ignore;       /* read by the postsolve toolkit; 0 after construction */

    /* coefficients changed by the driver in the working model */
    int nachg;
    int *achg;           /* 2 nachg + 1: pairs (column, row) */

    /* pooled storage */
    int *ipool;          /* rtype, row counters, obj_ind, objcla, objcla_col, rspare */
    int ipool_len;
    double *res_pool;    /* 2 mmax + 1: rres_max then rres_min */
    double *bnd_pool;    /* 2 (n + ec) + m: lb0, ub0, rhs0 */
} lpdata;

/* ---- record (construction, release, matrices, objective classes) ---- */
int lpdata_allocate(KXmodel model, int copybounds, int withrowbounds, lpdata *lp, int er, int ec,
                    double zerotol, int extranz, int unitnl, int objclasses);
int lpdata_set_dim(KXmodel model, lpdata *lp, double zerotol);
int lpdata_delete(lpdata *lp);
void lpdata_delete_a(lpdata *lp);
void lpdata_delete_arow(lpdata *lp);
int lpdata_create_arow(lpdata *lp);
int compare_w_sort(const void *a, const void *b);

/* (column, weight) pair of the objective classes. */
typedef struct lpd_wpair {
    int col;
    float w;
} lpd_wpair;

/* ---- row activity bounds ---- */
void lpdata_setup_rowbounds_irow(lpdata *lp, const double *rhs, const double *lb, const double *ub,
                                 const int *col2int, const int *ilb, const int *iub, int i,
                                 const int *colstat);
void lpdata_setup_rowbounds_irow_prob(KXmodel model, lpdata *lp, const double *lb, const double *ub,
                                      const double *rhs, const int *col2int, const int *ilb, const int *iub,
                                      int i);
void lpdata_setup_rowbounds_irow2(const lpdata *lp, const double *rhs, const double *lb, const double *ub,
                                  const int *col2int, const int *ilb, const int *iub, int i,
                                  const int *colstat, int skipcol, int *nterm, int *nfin_max, int *nfin_min,
                                  double *res_max, double *res_min, double *askip);
int lpdata_setup_rowbounds(lpdata *lp, KXmodel model, double *work, int start, const int *col2int,
                           const int *ilb, const int *iub);
int lpdata_setup_rowbounds2(lpdata *lp, KXmodel model, double *rhsbuf, int start, const double *lb,
                            const double *ub, const int *col2int, const int *ilb, const int *iub);
void lpdata_setup_rowbounds_obj(lpdata *lp, const double *lb, const double *ub, const int *col2int,
                                const int *ilb, const int *iub, const int *colstat);
void lpdata_setup_rowbounds_obj2(const lpdata *lp, const double *lb, const double *ub, const int *col2int,
                                 const int *ilb, const int *iub, const int *colstat, int skipcol, int *nterm,
                                 int *nfin_max, int *nfin_min, double *res_max, double *res_min);
void lpdata_setup_rowbounds_obj3(const lpdata *lp, const double *lb, const double *ub, const double *cost,
                                 const int *col2int, const int *ilb, const int *iub, const int *colstat,
                                 int skipcol, int *nterm, int *nfin_max, int *nfin_min, double *res_max,
                                 double *res_min);

/* ---- incremental updates after one bound change ---- */
void lpdata_update_row_ubound(lpdata *lp, int j, int oldv, int newv);
void lpdata_update_row_lbound(lpdata *lp, int j, int oldv, int newv);
void lpdata_update_row_lp_ubound(lpdata *lp, int j, double oldv, double newv);
void lpdata_update_row_lp_lbound(lpdata *lp, int j, double oldv, double newv);

/* ---- row classes ----
 * Classifies every row into rclass.  An infeasible row i is reported
 * through *infeas = ~i with result 0: callers must read infeas.  The pass
 * then stops at that row, later rows keeping the codes they held.  Result
 * 2015 when the bounds had to be read from the model and could not be. */
int lpdata_rowcla(lpdata *lp, KXmodel model, uint8_t *rclass, char *rmark, int *ngubrow, int *maxgubnz, double ftol,
                  double ztol, int presolve, int *col2int, const int *ilb, const int *iub, int nint, int *colmark,
                  int *infeas, const double *lb, const double *ub, const double *rhs, int rhs_net, double *work,
                  int *gubrow);
/* Class code of one row with the activity-bound tests (the row's bounds
 * are recomputed when flagged unsafe); nothing else is written. */
int lpdata_rowcla_irow(lpdata *lp, int row, int presolve, const int *col2int, const int *ilb, const int *iub,
                       double ftol, double ztol, int nint, int *infeas, const double *lb, const double *ub,
                       const double *rhs, const int *colfilter, int *introw);
/* Class code of one row without any activity-bound test. */
int lpdata_rowcla_irow_no_rowbounds(const lpdata *lp, int row, const int *col2int, int nint, int *infeas,
                                    const double *lb, double ftol, double ztol, const double *ub, const double *rhs,
                                    const int *colfilter, int *introw);

/* ---- column classes ----
 * Lock-based class of every column (codes 1..16), its flag bits and its
 * defining row (work[n + j], -1 none); work holds 2n ints.  Always 0. */
int lpdata_colcla(KXmodel model, lpdata *lp, int16_t *colcla, const uint8_t *rowcls, const int *col2int,
                  const int *colstat, const double *lb, const double *ub, const double *cost, const double *rhs,
                  int *work, int markpart, int markshort);

/* ---- implied column bounds ----
 * Candidates from the column's rows (index -1: the objective row) and,
 * with useobj, the objective row first; recal_new_bounds recomputes the
 * implying source exactly when the stored values may have drifted. */
void find_imply_bounds_cont(int j, lpdata *lp, const double *lb, const double *ub, const double *rhs,
                            const int *col2int, double objlo, double objhi, double curlb, double curub,
                            const int *ilb, const int *iub, int useobj, int nrows, const int *rows,
                            const double *coefs, const int *colstat, int lbfin, int ubfin, int *haslb, int *hasub,
                            double *newlb, double *newub, int *lbrow, int *ubrow);
void find_imply_bounds_int(int j, lpdata *lp, const double *lb, const double *ub, const double *rhs,
                           const int *col2int, double objlo, double objhi, double curlb, double curub, double cmin,
                           const int *ilb, const int *iub, int useobj, int nrows, const int *rows,
                           const double *coefs, const int *colstat, int lbfin, int ubfin, int *haslb, int *hasub,
                           double *newlb, double *newub, int *lbrow, int *ubrow);
void recal_new_bounds(lpdata *lp, const double *lb, const double *ub, const double *rhs, const int *col2int,
                      const int *ilb, double curlb, double curub, double objlo, double objhi, const int *iub,
                      const int *colstat, int *haslb, int *hasub, double *newlb, double *newub, int j, int lbrow,
                      int ubrow, int lbfin, int ubfin);

/* ---- bound tightening: one sweep per call; 1 changed, 0 unchanged,
 * -1 infeasible (changes made before stay) ---- */
int lpdata_lp_tighing(lpdata *lp, double *lb, double *ub, const double *rhs, int useobj, const int *col2int,
                      double objlo, double objhi, double tol, double fixtol, const int *ilb, const int *iub, int relax,
                      const int *colstat, const int *colstat2, int maxnnz, int *nchanged);
int lpdata_find_lp_tig_bound_j(int j, lpdata *lp, const double *lb, const double *ub, const double *rhs, int useobj,
                               double objlo, double objhi, double margin, const int *col2int, const int *ilb,
                               const int *iub, const int *colstat, const int *colstat2, double *newlb, double *newub,
                               int *haslb, int *hasub, int *lbrow, int *ubrow);
int lpdata_ip_tighing(lpdata *lp, KXmodel model, int nint, int useobj, const int *intcol, double tol, double objlo,
                      double objhi, const int *col2int, int *ilb, int *iub, const double *rhs, double *lb, double *ub,
                      double *work, const int *colstat, const int *colstat2, int *nfixed, int writeback,
                      int modelwrite);
int lpdata_ip_tighing_j(int j, lpdata *lp, KXmodel model, int useobj, const int *col2int, double tol, double objlo,
                        double objhi, int *ilb, int *iub, const double *rhs, double *lb, double *ub,
                        const int *colstat, int writeback);
int lpdata_ip_row_tighing(lpdata *lp, KXmodel model, const int *col2int, int *ilb, int *iub, double tol,
                          const double *rhs, double *lb, double *ub, double *work, const int *colstat,
                          const int *colstat2, int *nfixed, int writeback, int modelwrite);

#ifdef __cplusplus
}
#endif

#endif
