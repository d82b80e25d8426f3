/* MIP presolve driver: loads a mixed-integer model into presolve working
 * data, runs the reduction loop and the driver's own reductions, builds the
 * reduced model with its wrapper callbacks, and maps points forwards
 * through the postsolve stack.
 *
 * Results of the loop and of every pass follow the toolkit's MIPPRE_*
 * codes; the loop adds 4 (stopped by the user's callback or an interrupt)
 * and 5 (time limit). */
#ifndef KORVA_PRESOLVE_MIP_MIP_PRE_H
#define KORVA_PRESOLVE_MIP_MIP_PRE_H

#include "env/timer.h"
#include "presolve/mip/mippre_data.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { MIPPRE_STOPPED = 4, MIPPRE_TIMELIMIT = 5 };

/* Quadratic objective terms made by presolve, merged into the reduced
 * model's objective. */
typedef struct qp_transfer {
    int count;
    int *mark;   /* per working column: 1 when its terms were transferred */
    int *col1;
    int *col2;
    double *coef;
} qp_transfer;

/* The presolve entry.  status: 0 nothing reduced (no model), 1 reduced
 * model built, 3 every column removed (the stack's obj_constant holds the
 * objective), -1 infeasible, -2 unbounded, -3 a fixed nonlinear objective
 * could not be evaluated.  The user's model is never changed, apart from
 * its presolve phase and progress fields and its MIP solution record. */
int mip_pre(KXmodel model, KXmodel *red_model, poststack *stack, int level, int max_fill, int print_level,
            double timlim, double cutoff, int *status, int use_cutoff, cgraph *seed_graph, cgraph **graph_out,
            int ontop, int mip_print_level, const lt_time *start_time, int try_round);

/* One rounding try on a model loaded without reduction. */
int mip_pre_round(KXmodel model, int print_level, int use_cutoff, void *reserved, double timlim, double cutoff);

/* The reduction loop over the working data of one run. */
int mip_pre_loop(mippre_data *mip, BandBPam *pam, poststack *stack, double *dwork, int *iwork, int level,
                 double timlim, int max_fill, int prlevel, int *scale_changed, mippre_size *size, int first_pass,
                 KXmodel model, lt_time start, int end_scan, int *cgraph_dirty, int caller_pass, int agg_kept,
                 int agg_held, int singleton_repeat, int second_call);

/* Reduced model (see the driver for the outcome codes it writes). */
int setup_red_model(KXmodel *red_out, KXmodel model, poststack *stack, lpdata *lp, ipdata *ip, int *colstat,
                    int reduced, double *lb, double *ub, double *rhs, double *cost, int *status, mippre_data *mp,
                    cgraph **graph_out, const int *cone_map, qp_transfer *qpt, BandBPam *pam, int use_cutoff);

/* A point of the original model forwards into reduced numbering: 1, or 0
 * when it cannot be mapped (extra columns not allowed, more records than
 * begin_cap, an unknown record kind). */
int mip_use_pre_stack_red_x(const poststack *stack, double *x_red, const double *x_orig, int *begin, int begin_cap,
                            double *work, int allow_extra);
/* A partial integer start forwards: 1, or 0 when the records do not fit. */
int mip_use_pre_stack_red_int_list_x(const poststack *stack, int n_in, const int *idx_in, const double *val_in,
                                     int *n_out, int *idx_out, double *val_out, int *begin, int begin_cap,
                                     int *known);

/* Wrapper callbacks of a reduced model.  They share the stack's work
 * vectors: calls on one reduced model must not overlap (single thread). */
int FDE_presolve(KXmodel model, void *user_data, int base, int row, int mode, const double *x, int new_point,
                 const int *cols, int n_cols, double *f, double *grad, int *err);
int Hessdccalc_presolve(KXmodel model, void *user_data, int row, const double *x, const double *y,
                        const double *lower, const double *upper, int new_point, int n_cols, const int *cols,
                        double *out);
int layered_MIP_caller(KXmodel model, void *orig, double objective, const double *x);
int layered_MIP_caller_install_mip(KXmodel model, void *orig, double *x, double bound);
int layered_MIP_caller_install_mip_obj(KXmodel model, void *orig, double *value, double *value2);

/* ---- services of the loop and the driver (names of the MIP presolve;
 * the general presolve has functions of these roles with other contracts) */
/* Size line: marks new binaries, writes the line at prlevel > 0, records
 * the counts in the model and polls run control: 0, 4 or 5. */
int mippre_print_newsize(mippre_data *mip, mippre_size *size, const char *tag, int type, lt_time start, int prlevel,
                         double timlim);
/* Column classes over the live columns and a rebuilt semicontinuous list. */
void update_col_class(mippre_data *mip, BandBPam *pam, int *iwork);
/* An explicit slack column for inequality row i: 1 made, 0 refused. */
int mippre_make_slack_into_var(mippre_data *mip, mippre_size *size, int row, int *marks);
/* Negative when row i's activity bounds cannot meet its right-hand side. */
int mippre_test_row_infeas(lpdata *lp, BandBPam *pam, int row);

#if defined(KORVA_TEST_HOOKS)
/* Scripts mip_pre for every caller; NULL restores the driver. */
typedef int (*kxi_mip_pre_fn)(KXmodel model, KXmodel *red_model, struct poststack *stack, int level, int max_fill,
                              int print_level, double timlim, double cutoff, int *status, int use_cutoff,
                              struct cgraph *seed_graph, struct cgraph **graph_out, int ontop, int mip_print_level,
                              const lt_time *start_time, int try_round);
void kxi_test_set_mip_pre(kxi_mip_pre_fn fn);
#endif

#ifdef __cplusplus
}
#endif

#endif
