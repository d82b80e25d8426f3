/* Branching on a row of objective literals instead of a column: the
 * decision (try both sides of the literal row, compare with the column's
 * expected degradations), the trial LP of one side, and the implied-bound
 * cuts a strong-branching trial shows. */
#ifndef KORVA_MIP_BRANCH_CUT_BRANCH_H
#define KORVA_MIP_BRANCH_CUT_BRANCH_H

#include <stdint.h>

struct bnb;

/* What the branching step knows of the column's own two branches: a trial
 * flag and the trial's LP objective (model sense) per side. */
struct cut_branch_rec {
    int32_t down_tried;
    double down_obj;
    int32_t up_tried;
    double up_obj;
};

/* The outcome of the decision, all reset at entry. */
struct cut_branch_out {
    int32_t cut;          /* position of the cut in the pool, -1 none */
    double down_rhs;      /* right-hand side of the <= side */
    double up_rhs;        /* of the >= side */
    double down_bound;    /* LP objectives of the two sides, model sense */
    double up_bound;
    int32_t rebranch_down; /* that child is split on the column at once */
    int32_t rebranch_up;
    int32_t down_is_eq;   /* that child's side is an equality */
    int32_t up_is_eq;
    int32_t down_fixes_all; /* the <= side forces every literal to its favourable bound */
    int32_t err;          /* 0, 2001, 2015, 2016 or 2023 */
};

/* Solves the working LP with the cut side the caller installed.  0 a
 * usable bound in *obj_out (also for 2016 and 2023, with *err_out set);
 * 2 status 50 (no usable bound); -1 the side is empty or its integral
 * point was accepted; -2 no usable solution; -3 too little work area, out
 * of memory or out of time; -4 the trial's own shortened time ran out. */
int node_compute_lp_cut(bnb *b, double *obj_out, double *x_work, double *lp_work, int lp_work_len, int *iwork,
                        int iwork_len, int *nfrac_out, int *solved_out, int *err_out);

/* Decides whether node nd (LP point in node_sol, objective z in model
 * sense) is split on an objective-literal cut instead of column col with
 * fractional part frac.  0: no cut branch (the cut is gone); 1: branch on
 * the cut (make_cut_sons); 2: one side was empty and the other is now an
 * active row of the node's LP.  The caller stops when out->err is set.
 * dwork: dwork_len doubles (n + m at least); iwork: iwork_len ints (the
 * larger of n + m and 2 nint at least). */
int check_cut_branch_use_obj(bnb *b, int col, const cut_branch_rec *rec, double *dwork, int *iwork, int dwork_len,
                             double frac, double z, int iwork_len, int at_root, int nd, cut_branch_out *out);

/* After a strong-branching trial on branch_col moved col to its upper
 * bound (at_upper 1) or to zero: "IBOU" cuts from col's rows that the
 * trial point x violates; rows whose length plus one reaches the smaller
 * limit are skipped.  coef_work, idx_work: 2 min(len_limit_a,
 * len_limit_b) + 2 entries each.  The number of cuts added. */
int check_cut_jup(bnb *b, int branch_col, int col, const double *x, double *coef_work, int *idx_work,
                  int len_limit_a, int len_limit_b, int at_upper);

#if defined(KORVA_TEST_HOOKS)
/* Replaces the trial LP solve of a cut side in test builds (the status it
 * returns); NULL restores it. */
typedef int (*kxi_cut_lp_fn)(bnb *b, double sim_limit);
void kxi_test_set_cut_lp(kxi_cut_lp_fn fn);
#endif

#endif
