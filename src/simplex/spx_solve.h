/* Solving a prepared simplex instance: the solve entry that runs the primal
 * or dual simplex and installs the result, reoptimisation of a model's
 * resident instance, basis solves on a finished instance, unscaled
 * reoptimisation and sifting. */
#ifndef KORVA_SIMPLEX_SPX_SOLVE_H
#define KORVA_SIMPLEX_SPX_SOLVE_H

#include "simplex/glp.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Runs the simplex on an instance (the model may be NULL for sub-instances)
 * and finishes the run; mode 2 switches methods after a non-final end. */
int kxi_spx_solve(glp *glp, KXmodel model, int mode);
/* Reoptimises the model's resident instance; 1 primal, otherwise dual. */
int KXsplexReoptimize(KXmodel model, int method);
/* Sifting driver; may replace the model's resident instance. */
int kxi_spx_sprint(glp *glp, KXmodel model);
/* Sub-instance of all rows and the ncols listed columns, plus one slack per
 * row; NULL on failure with the code in *err. */
glp *kxi_spx_glpsub(glp *glp, int ncons, const int *rows, int ncols, const int *cols, int pass, int keepscale,
                    int *err);
/* Working-set size of a sifting run for m rows and n columns; colfact 0
 * is replaced by its default, returned in *colfact_out when given. */
int kxi_spx_sprint_size(int m, int n, int colfact, int *colfact_out);
/* Observer of a sifting run, called after each pass's pricing with the
 * master, the solved sub-instance, the master statuses and the pricing
 * keys (diagnostics and tests); NULL removes it. */
typedef void (*kxi_sprint_pass_fn)(const glp *master, const glp *sub, const int *cbas_, const double *key,
                                   void *data);
void kxi_spx_sprint_set_observer(kxi_sprint_pass_fn fn, void *data);
/* Stores the flag that starts the primal in its phase-1 mode; 0. */
int kxi_spx_set_hiuflag(glp *glp, int flag);
/* 1 when a cost perturbation is due before the first iteration. */
int kxi_spx_is_prepert(glp *glp);
/* Solves with the final factorisation of a finished instance; 1 when the
 * instance holds none. */
int computeFtran(glp *glp, sparsv *in, sparsv *out);
int computeBtran(glp *glp, sparsv *in, sparsv *out);
/* Unscales the instance in place; with reopt reoptimises it by the primal,
 * with needopt asks for an optimal end (else 2009). */
int kxi_unscale_opt(glp *glp, int reopt, int needopt);

/* Simplex run statistics of a model, kept only when gathered. */
typedef struct kxi_spx_runstats {
    int32_t nsolves;     /* calls of the solve entry */
    int32_t nsubs;       /* sub-instances built */
    double polish_iters; /* iterations spent polishing */
} kxi_spx_runstats;
/* Starts gathering run statistics on the model; 0, 2010 or 2001. */
int kxi_spx_runstats_on(KXmodel model);
/* The model's run statistics, NULL when not gathered. */
kxi_spx_runstats *kxi_spx_runstats_of(KXmodel model);

/* Routines the solve entry reaches through a table, so that a run can be
 * finished without the whole driver (sub-instances, tests). */
typedef struct kxi_spx_solve_ops {
    int (*phase1)(glp *glp);                  /* primal phase-1 mode */
    int (*ret2err)(glp *glp, int code);
    int (*switch_loop)(glp *glp);
    int (*install_sol)(glp *glp, KXmodel model);
} kxi_spx_solve_ops;
/* Installs ops (NULL: the driver's routines); returns the previous ones. */
kxi_spx_solve_ops kxi_spx_set_solve_ops(const kxi_spx_solve_ops *ops);
const kxi_spx_solve_ops *kxi_spx_get_solve_ops(void);

#ifdef __cplusplus
}
#endif

#endif
