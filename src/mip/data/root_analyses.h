/* Analyses of the root problem on the MIP working data: the list of on/off
 * switch pairs of semicontinuous columns, semi-free rows, semicontinuous
 * thresholds of integer columns, implied equality rows, equality-based
 * branching priorities, big-M binaries, the exact-integrality test and the
 * coefficient ratios of the rows. */
#ifndef KORVA_MIP_DATA_ROOT_ANALYSES_H
#define KORVA_MIP_DATA_ROOT_ANALYSES_H

#include <stdint.h>

#include "korva.h"
#include "mip/data/ipdata.h"
#include "mip/data/lpdata.h"

#ifdef __cplusplus
extern "C" {
#endif

/* One on/off switch pair: y in {0, 1} switches x on (x >= loratio*y in
 * lorow) and bounds it (x <= r*y in uprow).  A single-switch entry has
 * both rows -1 and loratio 1. */
typedef struct SClist_entry {
    int swcol;       /* binary switch column y */
    int sccol;       /* controlled column x */
    int lorow;       /* row of x >= loratio*y, -1 for a single-switch entry */
    int uprow;       /* row of x <= r*y, -1 for a single-switch entry */
    double loratio;  /* -a_y/a_x of lorow; 1.0 for a single-switch entry */
} SClist_entry;

/* Zeroed memory is a valid empty list. */
typedef struct SClist {
    SClist_entry *entries; /* cap entries, the first len in use */
    int *entry_of;         /* per column: 1 + latest entry naming it, 0 none;
                              ncol_extra + n - ncol_extra_used entries */
    int len;
    int cap;
} SClist;

/* Builds the list from the switch marks of the column classes; the number
 * of entries, 0 when none or when the first allocations fail.  model may be
 * NULL (then no single-switch entries); rhs and lb default to the model's;
 * mark is a caller array of n ints; colstat may be NULL. */
int lpdata_setup_SClist(KXmodel model, lpdata *lp, const ipdata *ip, const double *lb, const double *ub,
                        const double *rhs, SClist *sc, int *mark, const int *colstat);
/* 1 when entry i still describes a valid pair under the bounds given, with
 * its loratio refreshed; 0 otherwise. */
int lpdata_check_SClist_i(int i, const lpdata *lp, const ipdata *ip, const double *lb, const double *ub,
                          const double *rhs, SClist *sc, const int *colstat);
void lpdata_delete_SClist(SClist *sc);

/* Marks semi-free rows (LPD_RF_SEMIFREE) and reclassifies the columns of
 * classes 6, 23 and 24 as if those rows were gone (codes 17 to 20); the
 * number of rows marked semi-free or nearly free.  col2int and rhs are part
 * of the callers' convention and not read. */
int lpdata_set_semi_free_row(KXmodel model, lpdata *lp, int16_t *colcla, const uint8_t *rowcls, const int *col2int,
                             const int *colstat, const double *lb, const double *ub, const double *cost,
                             const double *rhs);

/* Semicontinuous thresholds of the integer columns from tight integer
 * equality rows, raised by the controlled integer columns of sc; 1 when a
 * value of thr or thrub differs from its start, else 0.  rowmark gets m
 * entries.  Allocates nothing. */
int lpdata_int_SC_lj(const lpdata *lp, const ipdata *ip, const double *rhs, const SClist *sc, int *thr, int *thrub,
                     double tol, int *rowmark, const int *colstat);

/* Marks with LPD_RF_ASEQ the inequality rows that may be treated as
 * equality rows, after clearing the mark on every row; always 0.  ilb,
 * iub and ftol are part of the callers' convention and not read.  work
 * (n ints) holds the down-lock value of every column on return. */
int lpdata_rowcla_eq(lpdata *lp, const uint8_t *rowcls, const int16_t *colcla, int nint, const int *ilb,
                     const int *iub, double ftol, double ztol, const int *col2int, const int *intcol, int *neqrow,
                     const int *colstat, const double *cost, const double *lb, const double *ub, const double *rhs,
                     int *work);

/* Branching priorities from the structure of equality rows (and some
 * inequality rows); changes only prio, does nothing for prio NULL. */
void lpdata_set_varpriority_eq(const lpdata *lp, const ipdata *ip, const double *lb, const double *ub,
                               KXmodel model, const uint8_t *rowcls, int *prio, const double *xval);

/* Big-M binaries: marks LPD_CF_BIGM (first variant) or LPD_CF_BIGM2
 * (second variant) and returns the number newly marked.  work: n plus the
 * longest row's length ints. */
int lpdata_find_bigM_vars(lpdata *lp, const ipdata *ip, const double *lb, const double *ub, const double *rhs,
                          int *work, double M, double R);
int lpdata_find_bigM_vars2(lpdata *lp, const ipdata *ip, const double *lb, const double *ub, const double *rhs,
                           int *work, double M, double R);
/* 1 when every solution is integral up to rounding (unit slack-like
 * continuous columns with integral bounds), else 0. */
int lpdata_check_if_zero_tol_prg(const lpdata *lp, const ipdata *ip, KXmodel model, const double *lb,
                                 const double *ub);
/* Largest coefficient of every row (masked by colstat when given) and the
 * row with the worst ratio of largest to smallest magnitude. */
void lpdata_set_rmax(lpdata *lp, double *rmax, const int *colstat);

#ifdef __cplusplus
}
#endif

#endif
