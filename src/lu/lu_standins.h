/* Neighbouring services the factorisation layer calls that live in modules
 * not built yet (see docs/stand-ins.md). */
#ifndef KORVA_LU_LU_STANDINS_H
#define KORVA_LU_LU_STANDINS_H

#include "simplex/glp.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Generic progress item of the model's current solve; absent: 2009. */
int kxi_lu_quickback_info(KXmodel model, int where, int id, int *value);
/* Folder and name of the file a model was read from; absent: 2009. */
int kxi_lu_model_file(KXmodel model, const char **folder, const char **name);

#ifdef __cplusplus
}
#endif

#endif
