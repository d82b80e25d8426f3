/* How far a point is from feasible on the model it belongs to: row
 * violations from a slack vector, cone violations, and the whole-point
 * checks of a MIP solution (bounds, rows, cones, integrality). */
#ifndef KORVA_PRESOLVE_MIP_FEAS_MEASURES_H
#define KORVA_PRESOLVE_MIP_FEAS_MEASURES_H

#include "korva.h"
#include "mip/data/lpdata.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Largest row violation of the slacks (right-hand side minus activity),
 * row senses from the working data; free rows never count. */
double do_slack_feas(const double *slacks, const lpdata *lp);
/* The same with the model's row types ('E', 'L', 'N'; anything else 'G'). */
double do_slack_feas_prob(const double *slacks, KXmodel model);
/* do_slack_feas, and in *rel_out the root of the summed squared violations
 * over (the root of the summed squared right-hand sides + 1). */
double do_slack_feas_rhs(KXmodel model, const double *slacks, const lpdata *lp, double *rel_out);
/* Largest cone violation of x over the working data's cones (squared
 * units for the quadratic kinds, no tolerance); 2001 in *err_out when the
 * work array cannot be made. */
double do_slack_feas_cones(KXmodel model, const double *x, const lpdata *lp, int *err_out);
/* Full check of the model's MIP solution point: 1 when carried out, 0 when
 * the working data could not be built or the evaluation failed, or the
 * code of a failed solution-record allocation.  With try_rounded the
 * rounded and clamped point replaces it when it is no worse. */
int mip_check_feas_omodel(KXmodel model, double *viol_out, double *intviol_out, int *nerr_out, int try_rounded,
                          void *reserved, int *objdiff_out);
/* Rounds the integer columns of x (moving values outside their bounds one
 * unit back) and measures the result: 1, 0 on evaluation errors, -1 when
 * memory runs out.  x_out, viol_out and obj_out may be NULL. */
int mip_cal_round_feas_model(KXmodel model, const double *x, double *x_out, double *viol_out, double *obj_out,
                             int *nerr_out);

/* Nearest integer, halves upward; |v| >= 1e8 is returned unchanged. */
double kxi_feas_round(double v);

#ifdef __cplusplus
}
#endif

#endif
