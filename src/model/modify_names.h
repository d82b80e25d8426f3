/* Names of added rows and columns. */
#ifndef KORVA_MODEL_MODIFY_NAMES_H
#define KORVA_MODEL_MODIFY_NAMES_H

#include "model/model.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Stores the names of n items appended after the model's current rows
 * (rows 1) or columns (rows 0); NULL names give empty ones.  Must run
 * before the count grows and after the capacity was raised.  0 or 2001. */
int kxi_mod_store_names(KXmodel model, int rows, int n, const char *const *names);

#ifdef __cplusplus
}
#endif

#endif
