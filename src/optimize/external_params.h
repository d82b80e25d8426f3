/* Hands a model parameter to the installed outside solver's copy. */
#ifndef KORVA_OPTIMIZE_EXTERNAL_PARAMS_H
#define KORVA_OPTIMIZE_EXTERNAL_PARAMS_H

#include "korva.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Results of the outside solver are returned; 0 when it offers no slot. */
int kxi_ext_forward_int_param(KXmodel model, int id, int value);
int kxi_ext_forward_dou_param(KXmodel model, int id, double value);

#ifdef __cplusplus
}
#endif

#endif /* KORVA_OPTIMIZE_EXTERNAL_PARAMS_H */
