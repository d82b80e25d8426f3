/* Iteration log and run messages of the simplex methods. */
#ifndef KORVA_SIMPLEX_ITER_LOG_H
#define KORVA_SIMPLEX_ITER_LOG_H

#include "simplex/glp.h"

#ifdef __cplusplus
extern "C" {
#endif

void dprinfo2h(glp *glp);
void pprinfo2h(glp *glp);
void dprinfo2(glp *glp);
void pprinfo2(glp *glp);
void kxi_init_msg(glp *glp);
void kxi_exit_msg(glp *glp, int lp);
void kxi_memset_dzero(double *a, int n);
void kxi_memset_izero(int *a, int n);
/* Table layout chosen by the print flags: 1, 2, 8, 16, 32, 64, 128 or 0. */
int kxi_log_layout(int prtfg);

#ifdef __cplusplus
}
#endif

#endif
