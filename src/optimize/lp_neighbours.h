/* Routines the LP road shares between its files: the outside-solver task,
 * the top-level test, the release of a model's simplex instance and
 * parameter reads with a fallback. */
#ifndef KORVA_OPTIMIZE_LP_NEIGHBOURS_H
#define KORVA_OPTIMIZE_LP_NEIGHBOURS_H

#include "korva.h"
#include "optimize/dispatch.h"

#ifdef __cplusplus
extern "C" {
#endif


/* The outside-solver task (lp_outside.cpp). */
int optimizeExternalTask(KXmodel model, int method, int prelevel);
int setup_external_task(KXmodel model, int *task);
int setup_external_params(KXmodel model, int discrete, int *reads, int *reads_ok, int *writes, int *writes_ok);
int MSK_ExternalSolvercbfunc(KXmodel model, int location, void *task);
void MSK_ExternalSolver_log(KXmodel model, const char *line, void *unused);
/* Sets an integer parameter of the model's outside copy, when it has one. */
int kxi_ext_set_int(KXmodel model, int id, int value);
/* Loads the model's basis into its outside copy. */
int kxi_ext_load_basis(KXmodel model);

/* 1 when no other solver's run is using the model (a top-level solve). */
int kxi_lp_top_level(KXmodel model);
/* Releases the model's solver memory including its simplex instance. */
void kxi_lp_drop_instance(KXmodel model);

#ifdef __cplusplus
}

/* A model parameter, or the fallback when it cannot be read. */
inline int kxi_lp_iparam(KXmodel model, int id, int fallback = 0)
{
    int v = fallback;
    return KXgetModelIntParameter(model, id, &v) ? fallback : v;
}
inline double kxi_lp_dparam(KXmodel model, int id, double fallback = 0.0)
{
    double v = fallback;
    return KXgetModelDouParameter(model, id, &v) ? fallback : v;
}
#endif

#endif
