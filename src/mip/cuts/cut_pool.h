/* Cut pool of a model: cutting planes kept apart from the model's own rows,
 * attached to the model's LP as rows nrows + i around a solve, with their
 * activity, type and right-hand-side changes pushed warm into the solver.
 *
 * Results: 0, 2001 (memory), 2012 (index out of range), 2015 (the pool is
 * attached to the LP and the change cannot be pushed), 2024 (invalid type
 * letter or a coefficient the cut does not hold).  Positions outside
 * 0 .. ncuts-1 in lists are skipped.  A model without a pool behaves as an
 * empty pool.  While the cuts are in use (attached), only activation,
 * deactivation, type and right-hand-side changes that can be pushed into
 * the LP reach the pool; every other change is refused.
 *
 * Folding (a cut entry on a column with lb == ub moved into the
 * right-hand side) is only valid with global bounds: every call that folds
 * must be given the root bounds. */
#ifndef KORVA_MIP_CUTS_CUT_POOL_H
#define KORVA_MIP_CUTS_CUT_POOL_H

#include "korva.h"

#ifdef __cplusplus
extern "C" {
#endif

struct lmat;

/* Bits of a cut's flag. */
enum {
    CUT_FLAG_KEEP = 0x08,      /* never deactivated, re-activated or chosen by the slack tests */
    CUT_FLAG_BASIS = 0x10,     /* inactive cut offered by cp_get_inactive_basis_cuts */
    CUT_FLAG_SLACK = 0x20,     /* short or basic cut may be chosen by cp_check_for_inactive_cuts */
    CUT_FLAG_ROUND = 0x40,     /* set by the cut rounds */
    CUT_FLAG_NOTOUCH = 0x80    /* untouchable */
};

/* Cut classes the pool reads. */
enum { CUT_CLASS_BRANCH = 16, CUT_CLASS_IBOU = 23 };

/* Bit of KX_IPARAM_LP_OPRFREE: only active cuts become LP rows. */
#define CUT_ACTIVE_ROWS_ONLY 65536

typedef struct cut_pool {
    struct lmat *cuts;         /* one row vector per cut */
    int *col_count;            /* per column: last new cut of KXaddCuts (1-based),
                                * or entries placed by the insertion */
    char *type;                /* 'L', 'G', 'E' ('N' marks a cut to delete) */
    double *rhs;
    double *slack_bound;       /* 1e30: unbounded or not computed */
    double *coef_max;
    signed char *status;       /* 0 inactive, 1 active, 2 permanently active */
    unsigned char *flag;
    unsigned char *cut_class;
    int *slack_count;          /* consecutive solves with a basic row */
    int ncuts;
    int max_cuts;              /* capacity of every per-cut array */
    void *spare;
    int notouch_count;
    int col_count_size;
    int *work;                 /* push list: ncuts LP rows, then the letters */
    int work_size;             /* ints */
} cut_pool;

/* ---- record and storage ---- */
cut_pool *cp_create(void);
void cp_destroy(cut_pool **pool);
/* KXfreeCutpool is declared in korva.h. */
void KXdeleteCutsVals(KXmodel model);
/* Appends n cuts given row-wise; status NULL stores 1.  With keep_all 0,
 * entries with |a| <= tol are dropped.  hint steers the slot growth. */
int KXaddCuts(KXmodel model, int n, const char *status, const char *type, const int *beg, const double *val,
              double tol, const int *ind, const double *rhs, int keep_all, int hint);
/* One active cut through KXaddCuts; type 'G' for sense < 0, 'L' for
 * sense > 0, 'E' for 0.  pool is not read: the model's pool takes it. */
int cp_insert_one_cut_cutpool2(KXmodel model, cut_pool *pool, int nnz, const int *ind, const double *val, double rhs,
                               double tol, int sense);
/* Direct appenders on a pool without a model; every entry kept, status 0. */
int cp_insert_one_cut_cutpool(cut_pool *pool, int nnz, const int *ind, const double *val, double ignored, int sense,
                              double rhs);
int cp_insert_cuts_cutpool(cut_pool *pool, int n, const int *rows, const struct lmat *rowmat, const double *rhs,
                           const int *sense);
int KXincCutpoolSpace(KXmodel model, int slots, int entries);
void KXcheckFreeSpaceCutpool(KXmodel model, int need);
int KXfixCutpoolSpace(KXmodel model);

/* ---- cuts as rows of the working LP ---- */
int KXinsertCuts(KXmodel model);
int KXinsertCutsA(KXmodel model);
int KXinsertCutsB(KXmodel model);
int KXuseCuts(KXmodel model);
/* Always 0. */
int KXunuseCuts(KXmodel model);
int KXgetCutColPrt(KXmodel model, int j, int *count, int **rows, double **vals);
void cp_get_active_on_j(KXmodel model, int j, int *count, int *list);
/* KXsetCutsActive and KXunsetCutsActive are declared in korva.h. */
int KXsetCutsPermActive(KXmodel model, int n, const int *positions);
int KXmodifyCutsType_prob(KXmodel model, cut_pool *pool, int n, const int *rows, const char *types);

/* ---- queries, flags and classes ---- */
/* KXgetCutsInfo is declared in korva.h. */
int KXgetCut(KXmodel model, int pos, char *status, unsigned char *flag, unsigned char *cls, char *type, int *nnz,
             int *ind, double *val, double *rhs);
/* Pointers into the pool: valid until the next growth, deletion or slot
 * opening. */
void KXgetCutPrt(KXmodel model, int pos, char *status, char *type, unsigned char *cls, int *nnz, int **ind,
                 double **val, double *rhs);
void cp_get_cut(const cut_pool *pool, int pos, int *nnz, int *ind, double *val, double *rhs, int *sense);
int KXsetCutsFlag(KXmodel model, int n, const int *positions, const unsigned char *values);
int KXunsetCutsFlag(KXmodel model, int n, const int *positions, const unsigned char *values);
void KXgetCutsFlag(KXmodel model, int n, const int *positions, unsigned char *values);
int KXsetCutsClass(KXmodel model, int n, const int *positions, const unsigned char *values);
void KXgetCutsClass(KXmodel model, int n, const int *positions, unsigned char *values);
int KXgetCutsConsType(KXmodel model, int n, const int *positions, char *values);
int KXgetCutsRHS(KXmodel model, int n, const int *positions, double *values);
void cp_mark_cut_as_notouch(KXmodel model, int pos);
int KXgetCutsViolation(KXmodel model, int n, const int *positions, const double *x, double *viol, int scaled);

/* ---- slack counters, slack bounds and selection ---- */
typedef struct cut_slack_rec {
    int pos;
    double slack; /* magnitude of the scaled slack */
} cut_slack_rec;

void KXresetSlackCounter(KXmodel model);
void KXupdateSlackCounter(KXmodel model, const int *rowstat, int ignored);
int KXcheckBasisSlackCounter(KXmodel model, const int *rowstat, int limit, int keep_active, int min_entries);
int cp_check_for_vio_cuts(KXmodel model, const double *x, const double *lb, const double *ub, int *list, int *count,
                          double tol, int max_count, int max_entries);
int cp_check_for_inactive_cut(KXmodel model, const double *x, const double *ignored1, const double *ignored2, int pos,
                              int force, double tol1, double tol2);
int cp_check_for_inactive_cuts(KXmodel model, const double *x, const double *lb, const double *ub,
                               cut_slack_rec *records, int *count, double tol, int max_count, int min_entries);
int cp_get_inactive_basis_cuts(KXmodel model, int *list, int *count, int max_count, int min_entries, int ignored,
                               double tol, const double *x);
int cp_get_inactive_cuts(KXmodel model, int first_new, int *list, int *count, int max_count, int min_entries,
                         double tol, int long_entries, int ignored, int count_limit, const double *x);
int cp_get_inactive_cuts_cut_class(KXmodel model, int *list, int *count, int max_count, int mode, const double *x,
                                   double tol, int cls);
void cp_cal_slack_bounds(KXmodel model, int first, const double *lb, const double *ub);
double cp_cal_slack_bound(KXmodel model, int pos, const double *lb, const double *ub);
double cp_get_slack_bound(KXmodel model, int pos);
void cp_set_slack_bound(KXmodel model, int pos, double value);
double cp_get_cut_coef_max(KXmodel model, int pos);
int cp_reduce_nnz_last_ncuts(KXmodel model, int last, const double *lb, const double *ub, const int *colstat,
                             int keep_pos);

/* ---- modification and deletion ---- */
/* KXmodifyCutsRHS and KXmodifyCutsType are declared in korva.h. */
int KXmodifyCutsAij(KXmodel model, int pos, int j, double value);
int KXinsertCutsAij(KXmodel model, int pos, int j, double value);
int KXreplaceCut(KXmodel model, int pos, int nnz, const int *ind, const double *val, char type, double rhs, int cls);
int cp_modifyCut(KXmodel model, int pos, char type, int nnz, const int *ind, const double *val, double rhs, int *work);
int cp_modified_cut(KXmodel model, int pos);
int KXinsertEmptySpacesCuts(KXmodel model, const int *extra);
int KXinsertEmptySpacesCut(KXmodel model, int pos, int count);
int KXdeleteCuts(KXmodel model, int n, const int *positions);
void KXdeleteFixed(KXmodel model, const double *lb, const double *ub);

#ifdef __cplusplus
}
#endif

#endif /* KORVA_MIP_CUTS_CUT_POOL_H */
