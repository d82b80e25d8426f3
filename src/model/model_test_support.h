/* Test-only entry points that place data in a model record before the
 * loading calls exist. */
#ifndef KORVA_MODEL_MODEL_TEST_SUPPORT_H
#define KORVA_MODEL_MODEL_TEST_SUPPORT_H

#include "korva.h"

#ifdef __cplusplus
extern "C" {
#endif

#if defined(KORVA_TEST_HOOKS)
/* Links presolved as the presolved model of model (not owned: the caller
 * deletes both, presolved last).  NULL unlinks. */
void kxi_test_link_presolved(KXmodel model, KXmodel presolved);
/* Copies linear data into the record (column-major, n_vars + 1 starts);
 * vtype and ctype may be NULL; 0 or 2001. */
int kxi_test_place_lp(KXmodel model, int n_cons, int n_vars, const double *obj, double obj_const,
                      const double *lower, const double *upper, const char *vtype, const int *beg,
                      const int *ndx, const double *val, const double *rhs, const char *ctype);
/* Creates an empty MIP solution record (status 12); 0 or 2001. */
int kxi_test_make_mip_record(KXmodel model);
#endif

#ifdef __cplusplus
}
#endif

#endif /* KORVA_MODEL_MODEL_TEST_SUPPORT_H */
