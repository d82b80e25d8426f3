/* Working tolerances of a simplex run. */
#ifndef KORVA_SIMPLEX_TOLERANCES_H
#define KORVA_SIMPLEX_TOLERANCES_H

#include "simplex/glp.h"

#ifdef __cplusplus
extern "C" {
#endif

int kxi_init_expcyc(glp *glp);
void kxi_set_dynreps(glp *glp);
void kxi_set_dynceps(glp *glp);
void kxi_set_dynpvteps(glp *glp);
void kxi_do_eps2cond(glp *glp);
void kxi_undo_eps2cond(glp *glp);

enum { SPXF_EPS2COND = 0x80 };

#ifdef __cplusplus
}
#endif

#endif
