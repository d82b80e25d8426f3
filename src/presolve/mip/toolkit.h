/* MIP presolve toolkit: the operations that every reduction of the MIP
 * presolve shares (records on the postsolve stack, removing fixed columns,
 * keeping row activities, row tests, column scaling).
 *
 * Conventions: nothing is taken out of the matrices during a run; a removed
 * row gets class 10 and flag LPD_RF_REMOVED, a removed column a negative
 * `colstat`, a dropped entry keeps its slot with value 0.0, and every scan
 * skips them.  Every writer pushes its record before it changes the data. */
#ifndef KORVA_PRESOLVE_MIP_TOOLKIT_H
#define KORVA_PRESOLVE_MIP_TOOLKIT_H

#include "presolve/mip/mippre_data.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A column or row held unpacked: count, indices, values. */
typedef struct mip_spvec {
    int n;
    const int *ind;
    const double *val;
} mip_spvec;

/* ---- record writers that read the presolve data (1 done, 0 no memory) ---- */
/* Kind 9 for an integer column moved from [d, d + 1] to [0, 1]; sets bound_moved. */
int store_post_bound_move(int j, poststack *stack, mippre_data *pd, double d);
/* Kind 13: binary j (or ~j, the copy) replaced by the complement of k. */
int store_invbin_poststack(mippre_data *pd, poststack *stack, int j_signed, int k);
/* Kind 5: column j eliminated through row i (live entries of the row-wise
 * matrix, j and removed columns left out).  obj, when given, gets j
 * substituted out; with consume the kept columns' counts and nnz fall. */
int store_elimination_row(mippre_data *pd, poststack *stack, lpdata *lp, const double *lo, const double *up,
                          double *obj, double a_j, const double *rhs, int *colstat, int consume, int i, int j,
                          mippre_size *counts, int t);
/* Kind 5 from a row given unpacked; b is j, or ~j when row does not hold j. */
int store_elimination_row2(mippre_data *pd, poststack *stack, const double *lo, const double *up, const mip_spvec *row,
                           int b, double r, double a_j);

/* ---- fixed columns (1 done, 0 the stack could not grow) ---- */
void remove_var(mippre_data *pd, poststack *stack, int j, mippre_size *counts, double v);
void remove_var2(mippre_data *pd, poststack *stack, int j, mippre_size *counts, const mip_spvec *col, double v);
double get_acol_aijmin(const lpdata *lp, int j);
int remove_fixe_cont(mippre_data *pd, poststack *stack, int j, mippre_size *counts);
int remove_fixe_cont2(mippre_data *pd, poststack *stack, int j, mippre_size *counts, const mip_spvec *col);
int remove_fixe_int(mippre_data *pd, poststack *stack, int j, mippre_size *counts, int propagate);
int remove_fixe_int2(mippre_data *pd, poststack *stack, int j, mippre_size *counts, const mip_spvec *col);
int check_cgraph_fixed(mippre_data *pd, poststack *stack, int j, mippre_size *counts, int propagate);

/* ---- row activity bookkeeping ---- */
void add_el_rb(lpdata *lp, int i, int lo_finite, int up_finite, double a, double lo, double up);
void remove_el_rb(lpdata *lp, int i, int lo_finite, int up_finite, double a, double lo, double up);
void change_el_rb(lpdata *lp, int i, int lo_finite, int up_finite, double a_old, double a_new, double lo,
                  double up);
/* -1 infeasible, 1 redundant, 0 neither; t feasibility tolerance, c width
 * below which an activity counts as fixed. */
int mip_test_infeas_row(const lpdata *lp, int i, double t, double c);
/* 1 forcing row fixed and removed, 0 not forcing, 3 a record failed.
 * Removed columns are appended to list (count grows) when list is given. */
int mip_check_if_force_row(mippre_data *pd, poststack *stack, const BandBPam *pam, mippre_size *counts, int i,
                           int unused1, int unused2, int *count, int *list, int mark);
/* 0 nothing, 2 lower improved, 4 upper improved, 6 both. */
int best_bounds_j(const lpdata *lp, const ipdata *ip, const double *lo, const double *up, const double *rhs, int j,
                  const int *skip, double *newlo, double *newup);
void mip_mark_rows_j(mippre_data *pd, int j);
/* x = s x' + d: 0 done, 3 the record failed or an integer column was
 * given a scale that is not a nonzero integer (nothing changed then). */
int move_mul_j(mippre_data *pd, int j, lpdata *lp, ipdata *ip, double *rhs, double *cost, double d, double s,
               double *lo, double *up, int unused1, const BandBPam *pam, poststack *stack, int unused2,
               int unused3);

/* ---- matrix tidying, room and row renumbering ---- */
/* Compaction of acol over live slots (colstat of live columns becomes their
 * count); with transpose arow is rebuilt from it.  The arow form likewise. */
void remove_zeros_a(lpdata *lp, int *colstat, int transpose);
void remove_zeros_arow(lpdata *lp, int *colstat, int transpose);
/* Live slots to the front of each live vector, starts kept; -1 when some
 * vector's kept indices are not increasing, else 0. */
int remove_zeros_a_no_compress(lpdata *lp, int *colstat);
int remove_zeros_arow_no_compress(lpdata *lp, int *colstat);
/* Column j ends in k free slots (acol compacted first when short): 1, or 0
 * with nothing changed when k slots do not fit in the capacity. */
int make_room_col(lpdata *lp, int *colstat, int j, int k);
/* At least k free slots in one vector from dead neighbours or the end: 1,
 * or 0 with nothing changed when the matrix lacks the room. */
int make_room_col2(lpdata *lp, int *colstat, int j, int k, int c);
int make_room_row(lpdata *lp, int *colstat, int i, int k);
/* Opens the requested room (colwork, rowwork) in both copies: 1 opened, 0
 * nothing asked or no memory (copies stay consistent); requests cleared. */
int mip_insert_extra_nnz_a_matrixs(mippre_data *pd);
void mip_clean_extra_nnz(mippre_data *pd);
/* Live rows renumbered from 0 in order, every per-row array moved; map is
 * scratch of m ints, all zero again on return.  Nothing with has_nl. */
void mip_renumber_rows_to_begin(mippre_data *pd, int *map, int compress);

/* ---- row classes ---- */
/* Every row and column classified (fixed columns removed first when a stack
 * is given; class 26 turned into 6).  p: 2n ints, q: 2n + m doubles of
 * scratch.  *status: 0, or negative for an infeasible row.  0, or 3 when a
 * record failed. */
int mip_rowclass(mippre_data *pd, poststack *stack, const BandBPam *pam, mippre_size *counts, int *p, double *q,
                 int *status, int unused1, int unused2);
/* Class code of row i by the presolve's own rules; *status 0 or -1
 * (infeasible); bit 1 of *flags when every coefficient is integral. */
int mip_rowclass_irow(mippre_data *pd, const BandBPam *pam, int *status, int *flags, int i);
int mip_rowclass_irow2(mippre_data *pd, const BandBPam *pam, int *status, int *flags, int i);

/* ---- integral rows and implied integer columns ---- */
/* 0 the row fails, 1 integral multiples of *scale, 2 all equal to it;
 * *ncand: continuous columns that passed through cand. */
int test_row_int_data(const lpdata *lp, const ipdata *ip, const uint8_t *cand, const int *colstat, double *scale,
                      int i, double t, double e, int skip, int *ncand);
/* GCD test of row i: 1 every column integral with integral coefficients,
 * -1 an integral column with a fractional coefficient, 0 otherwise (empty,
 * nonlinear, a column neither integer nor in cand, a coefficient above 1e8).
 * igcd: GCD of the rounded coefficients; rgcd: real GCD (1e-7); ncont:
 * columns neither integer nor marked. */
int test_row_int_gcd(const lpdata *lp, const ipdata *ip, const int *colstat, int *igcd, double *rgcd, int i,
                     double t, double e, int unused, int *ncont, const uint8_t *cand);
/* The same over the row's columns that are not fixed and not skip, each
 * coefficient divided by s; a coefficient above 1e8 zeroes both GCDs. */
int test_row_int_gcd_bounds(const lpdata *lp, const ipdata *ip, const int *colstat, int *igcd, double *rgcd, int i,
                            double s, double t, double e, int *ncont, const uint8_t *cand, const double *lo,
                            const double *up, int skip);
/* Implied integer columns: marks in intcand (N column bytes, then row
 * bytes) every integer column and every continuous column or row slack its
 * rows force to integral values, shifting and scaling columns onto the
 * integers when allow_transform is set, then rounds the bounds of the
 * marked continuous columns.  rowwork: 2m ints of scratch; pairwork: m + n
 * ints for the second scan of a linear model (NULL leaves that scan out).
 * 0 nothing changed, 1 or 2 changed, 3 a record of the first scan failed. */
int mip_find_ints_scale(mippre_data *pd, poststack *stack, const BandBPam *pam, mippre_size *counts,
                        uint8_t *intcand, int *rowwork, int *pairwork, int allow_transform);
/* A continuous column taking integer values becomes an integer column with
 * its bounds rounded inward (shifted to a zero lower bound): 1 converted,
 * 0 not, -1 no integer value, 3 the shift could not be recorded. */
int mip_make_j_int(int j, mippre_data *pd, poststack *stack, const BandBPam *pam, mippre_size *counts);

/* ---- row deletion ---- */
/* Marks the row removed, lowers its columns' counts and one-sided lock
 * classes, and (check_singletons) checks the singletons it leaves: 0, or
 * the first result above 2 of such a check. */
int delete_row(int row, mippre_data *pd, mippre_size *counts, int check_singletons, int wl_cap, int *worklist,
               int *list_count, int *list, int mark);
int delete_row2(int row, mippre_data *pd, double *lbrec, double *ubrec, mippre_size *counts, int check_singletons,
                int wl_cap, int *worklist, int *list_count, int *list, int mark);
/* Singleton checks over the columns of one row; rows they removed are
 * appended to list.  0, 1 something changed, or a result above 2. */
int mip_check_cols_in_row(int row, mippre_data *pd, mippre_size *counts, int wl_cap, int *worklist, int *list_count,
                          int *list, int column_limit);

/* ---- singleton columns, doubletons, row checks (MIPPRE_* results) ---- */
int mip_check_singleton_col(mippre_data *pd, poststack *stack, const BandBPam *pam, mippre_size *counts,
                            int allow_subst, int j, int dup_check, int wl_cap, int *worklist, double *lbrec,
                            double *ubrec);
int mip_eli_doubleton(mippre_data *pd, poststack *stack, const BandBPam *pam, mippre_size *counts, int row,
                      double *lbrec, double *ubrec, int *worklist, int wl_cap, int ignored, int dup_fallback);
int check_sing_rows(mippre_data *pd, poststack *stack, const BandBPam *pam, mippre_size *counts, int skip_column,
                    int count, const int *rows, const double *values, double *lbrec, double *ubrec, int *list_count,
                    int *list, int *worklist, int wl_cap, int mark, int max_length, int filter);

/* ---- implied bounds of a continuous column ---- */
/* Tightest bounds of continuous column j implied by its rows (and, with
 * use_obj, the objective cutoff), each re-derived from a fresh count of its
 * row when the running sums may have drifted.  linked: a row ties j to an
 * integer column; allcont: every row looked at is continuous-only. */
void mip_find_imply_bounds_cont(mippre_data *pd, int j, int use_obj, int *lo_found, int *up_found, double *newlo,
                                double cutoff, double *newup, int *linked, int *allcont);

/* Row-wise entry of column j in row i (sorted search); -1 when absent. */
int mip_find_row_entry(const lpdata *lp, int i, int j);

#ifdef __cplusplus
}
#endif

#endif
