/* Scaling of a simplex instance: row and column factors, objective factor,
 * big-M adaptation and the scaled ranges of the model statistics. */
#ifndef KORVA_SIMPLEX_SCALING_H
#define KORVA_SIMPLEX_SCALING_H

#include "simplex/glp.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Scales the instance by its mode; 0, or 2001 without work memory. */
int KXI_spx_mscale(glp *glp);

/* Power-of-two scaler; 0, 1 (objective range too wide), -1 (memory). */
int hyb_scaler(double infinity, int m, int n, colrec *col, double *clb, double *cub, double *rhs,
               double *cost, double **rscal, double **cscal, double *oscal, int lpprint, int rows,
               int cols, double *acond, double *rscalnorm, double *cscalnorm, glp *glp);
/* Geometric-mean scaler with exact square roots; results as hyb_scaler. */
int geo_scaler(glp *glp, int m, int n, colrec *col, double *clb, double *cub, double infinity,
               double *rhs, double *cost, double **rscal, double **cscal, double *oscal, int lpprint,
               int rows, int cols, double *acond, double *rscalnorm, double *cscalnorm, KXmodel model);

/* The three power-of-two rules. */
double kxi_scal_geo_factor(double p);
double kxi_scal_equ_factor(double v);
/* Objective rule: factor f, *result 0 or 1. */
double kxi_scal_obj_factor(double cmax, double cmin, int *result);

#ifdef __cplusplus
}
#endif

#endif /* KORVA_SIMPLEX_SCALING_H */
