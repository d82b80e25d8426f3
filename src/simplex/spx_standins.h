/* Neighbouring routines the simplex instance calls that live in modules
 * not built yet (see docs/stand-ins.md). */
#ifndef KORVA_SIMPLEX_SPX_STANDINS_H
#define KORVA_SIMPLEX_SPX_STANDINS_H

#include "simplex/glp.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Histogram log of the nonzero counts of columns and rows. */
int kxi_glp_whist(KXmodel model, const int *colvals, int ncol, const char *coltitle,
                  const int *rowvals, int nrow, const char *rowtitle);
/* Rebuilds the dual's lists of nonbasic columns after an exchange
 * (dual_rowcopy.cpp). */
int reset_nnb(glp *glp);
/* The global optimiser's switch that keeps condition-based tolerances off. */
int kxi_gop_noeps2cond(KXmodel model);

#ifdef __cplusplus
}
#endif

#endif
