/* The MIP entry points and the serial pipeline: internal calls shared by
 * the entry, the pipeline and the MIP services. */
#ifndef KORVA_MIP_ENTRY_MIP_ENTRY_H
#define KORVA_MIP_ENTRY_MIP_ENTRY_H

#include "env/timer.h"
#include "korva.h"
#include "mip/bnb/bnb.h"

struct cgraph;
struct poststack;

#ifdef __cplusplus
extern "C" {
#endif

/* The whole serial solve of one MIP model (check_flag: validate the
 * model's start points). */
int KXsolveMIP2(KXmodel model, int *status, lt_time start_time, int check_flag);
/* Accepts the MIP solution the model holds when it is still feasible
 * (found 1); always 0. */
int check_mip_solution(KXmodel model, char *msg, int *found, int print_level);
/* Accepts a start vector when feasible and better than what is held;
 * 0, 2001 or 2023. */
int check_start_point(KXmodel model, char *msg, int *found, int print_level, const double *start);
/* Runs the decomposition solver the model asks for; solved 1 when it
 * left a MIP status other than 12. */
int kxi_solvemip_decomp(KXmodel model, int block, int *solved);
/* Outside MIP solver code, 0 for none. */
int kxi_xsolve_get_mip_vendor(KXmodel model);
/* Debug dump of the model and its parameters into fresh files of the
 * temporary folder. */
int kxi_dump_for_mvo(KXmodel model);

/* True when any role mark of an internal driver is set on the model. */
int kxi_mip_role_marked(KXmodel model);
/* Logs the workload table of n per-thread work times. */
void kxi_mip_workload_table(KXmodel model, const char *title, int n, const double *times);
/* Presolve work estimate from the sizes (rows, columns, nonzeros,
 * integers) before and after presolve and the eleven reduction counters. */
double kxi_mip_presolve_work(int m, int n, int nz, int k, int m2, int n2, int nz2, int k2, const int c[11]);

/* The MIP feasibility tolerance of the model for this run. */
double kxi_mip_feas_tol(KXmodel model);
/* Calls the host's MIP callback with a point; 2023 when it asks to stop. */
int kxi_mip_call_callback(KXmodel model, double obj, const double *x);
/* 1 once after a test build asked for the next tree record to fail; 0
 * otherwise. */
int kxi_test_take_tree_record_failure(void);
/* The tree search of the MIP entry (a scripted one in test builds). */
int kxi_mip_run_bnb_solve(bnb *b, int mode);

/* Whether the search without objective runs on the working model: asked
 * for, no feasible point known, and a linear model. */
int kxi_mip_heu_drop_obj_applies(KXmodel work);
/* The search without objective on the working model (work, the user's
 * model or its reduction by user_stack): infeasible 1 when the model was
 * proved infeasible; found 1 with the user's objective when a point became
 * the incumbent and cutoff of both models.  0, or 2023 when the host asked
 * to stop. */
int mip_heu_without_obj(KXmodel work, KXmodel user, const struct poststack *user_stack, lt_time start, double budget,
                        int print, int *infeasible, int *found, double *found_obj);

#if defined(KORVA_TEST_HOOKS)
/* Scripted tree search and presolver: NULL restores the real ones. */
typedef int (*kxi_bnb_solve_fn)(bnb *b, int mode);
void kxi_test_set_bnb_solve(kxi_bnb_solve_fn fn);
typedef int (*kxi_mip_pre_fn)(KXmodel model, KXmodel *red_model, struct poststack *stack, int level, int max_fill,
                              int print_level, double timlim, double cutoff, int *status, int use_cutoff,
                              struct cgraph *seed_graph, struct cgraph **graph_out, int ontop, int mip_print_level,
                              const lt_time *start_time, int try_round);
void kxi_test_set_mip_pre(kxi_mip_pre_fn fn);
/* Fails the allocation of the tree record once. */
void kxi_test_fail_tree_record(int on);
#endif

#ifdef __cplusplus
}
#endif

#endif
