/* Candidate lists of the dual leaving-row choice (dual_rhscnd.cpp). */
#ifndef KORVA_SIMPLEX_DUAL_RHSCND_H
#define KORVA_SIMPLEX_DUAL_RHSCND_H

#include "simplex/glp.h"

#ifdef __cplusplus
extern "C" {
#endif

/* max(20, trunc(m ^ mergefact)) with the model's row count. */
int kxi_init_rhscndmax(glp *glp);
/* Sorts the n positions of list by decreasing key[list[k]] (heap sort). */
void bisort(int n, int32_t *list, const double *key);
/* Build the list of infeasible positions (|v| > tol, resp. beyond a bound
 * by at least tol), sorted by merit; marks '0' listed and '1' feasible. */
void rhssort_phase1(double tol, int m, int32_t *list, char *marks, const double *value, const double *weight,
                    double *key, int32_t *count);
void rhssort_phase2(double tol, int m, int32_t *list, char *marks, const double *xbas, const double *weight,
                    const int32_t *rbas, const double *clb, const double *cub, double *key, int32_t *count);
/* ncinf = number of infeasible positions by the strict tests. */
void rhsfull_phase1(glp *glp);
void rhsfull_phase2(glp *glp);
/* Merge the positions that turned infeasible into the list; key and work
 * (m entries each) are zero before and after. */
void rhsmerg_phase1(glp *glp, double tol, int m, int32_t *list, char *marks, const double *value, const double *weight,
                    double *key, int32_t *work, int32_t *count);
void rhsmerg_phase2(glp *glp, double tol, int m, int32_t *list, char *marks, const double *xbas, const double *weight,
                    const int32_t *rbas, const double *clb, const double *cub, double *key, int32_t *work,
                    int32_t *count);
/* rhscndleft = rhscndmax, clpos = 0, and mergeleft = maxmerge when full. */
void rhspar_reset(glp *glp, int full);

#ifdef __cplusplus
}
#endif

#endif
