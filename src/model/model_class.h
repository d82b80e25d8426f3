/* Model class and MIP counters. */
#ifndef KORVA_MODEL_MODEL_CLASS_H
#define KORVA_MODEL_MODEL_CLASS_H

#include "model/model.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Class code: 10 linear, 11 quadratic, 12 conic/semidefinite, 14
 * nonlinear; 15, 16, 17, 19 their mixed-integer forms. */
int KXI_get_model_type(KXmodel model, int *type);
/* Class text ("LP", "MIQCP", ...) in the model's own buffer; NULL for a
 * NULL model. */
const char *KXI_model_type_str(KXmodel model);
/* One cut counter of the MIP record by item id, or their total (-1). */
int KXgetCutCount(KXmodel model, int cut_item, int *count);
int KXgetIterCount(KXmodel model, int *sim_iter, int *bar_iter, int *nlp_iter);
int KXgetMIPIterCount(KXmodel model, double *sim_iter, double *bar_iter, double *nlp_iter);
int KXgetBranchCount(KXmodel model, int *branches);
int KXgetLPCount(KXmodel model, int *lp_count);

#ifdef __cplusplus
}
#endif

#endif
