/* Inside the node LP solve: the state of one call and the steps the two
 * source files of the solve share. */
#ifndef KORVA_MIP_BNB_NODE_LP_INT_H
#define KORVA_MIP_BNB_NODE_LP_INT_H

#include "mip/bnb/node_lp.h"

struct lp_call {
    /* the caller's arguments */
    bnb *b;
    int *lp_status;
    int kind;
    double *bound_work;
    int accuracy;
    int *suspect;
    double time_limit;
    double sim_limit;
    double expected_bound;
    int check_bound;
    int use_cutoff;
    int gwhere;

    /* one pass */
    double pass_start;       /* seconds from start_time */
    int R;                   /* rows with the cut rows */
    int lp_itr, ipm_itr, nlp_itr; /* iteration limits set from the budget */
    double timlmt;           /* the model's time limit after the budget was set */
    int M;                   /* 1 primal, 2 dual, 3 barrier, 4 NLP */
    int D;                   /* prefer the dual simplex */
    int B;                   /* use the barrier */
    int T, Q;                /* top_opt, reopt */
    int warm;                /* a warm basis exists */
    bool barrier_ok;         /* the barrier may still be tried in this call */
    int S;                   /* switch-over mode 0 to 4 */
    int redo;                /* 0, or 1 / 2 after a time rule */
    int attempt;
    int scaling_off;
    bool stop;               /* an attempt asked to stop */
    bool finish_now;         /* go straight to the finish */
    bool no_finish;          /* return without the finish (nothing solved) */
    bool repaired;           /* the dual infeasibility was repaired */
    bool cutoff_set;
    double C;                /* the cutoff put on the solve (model sense) */
    bool barrier_used;       /* the attempt used the barrier */
    bool barrier_solved;     /* the last solve of the call was the barrier's */
    int h_failures;          /* failed consistency checks */
    bool h_failed;           /* the attempt failed the consistency check */
    bool first_timed;
    double first_time, first_work;
    int solver_rc;
};

/* Seconds from the search's start on the run clock. */
double bnb_lp_seconds(const bnb *b);
/* The solver the node LP solve calls: kxi_optimize, or a test double. */
typedef int (*bnb_lp_solver_fn)(KXmodel model, int method);
bnb_lp_solver_fn bnb_lp_solver(const bnb *b);

int lp_pass(lp_call *c);
void set_iteration_budget(lp_call *c);
void choose_method(lp_call *c);
void run_attempts(lp_call *c);
int lp_finish(lp_call *c);

#if defined(KORVA_TEST_HOOKS)
/* Replaces the solver of the node LP solve (test builds); NULL restores it. */
extern "C" void kxi_test_set_node_lp_solver(bnb_lp_solver_fn fn);
/* Makes the slack computation of the consistency check fail (test builds). */
extern "C" void kxi_test_fail_node_lp_slacks(int on);
#endif

#endif
