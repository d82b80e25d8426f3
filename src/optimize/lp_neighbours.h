/* Routines of the optimisation dispatch that the LP road calls and that
 * may not be linked in yet: referenced weakly, each call site falls back to
 * 2029 while the routine is absent (docs/stand-ins.md). */
#ifndef KORVA_OPTIMIZE_LP_NEIGHBOURS_H
#define KORVA_OPTIMIZE_LP_NEIGHBOURS_H

#include "korva.h"

#ifdef __cplusplus
extern "C" {
#endif

#define KXI_WEAK __attribute__((weak))
int KXtrivialOptimizer(KXmodel model) KXI_WEAK;
int BarrierOptimizer(KXmodel model, int print_level, int prelevel) KXI_WEAK;
int KXI_choose_orient(KXmodel model, int method) KXI_WEAK;
int KXIoptimizeDual(KXmodel model, int method, int *status) KXI_WEAK;
int kxi_solvelp_decomp(KXmodel model, int method, int *done) KXI_WEAK;
#undef KXI_WEAK

/* The outside-solver task (lp_outside.cpp). */
int optimizeExternalTask(KXmodel model, int method, int prelevel);
int setup_external_task(KXmodel model, int *task);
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
#endif

#endif
