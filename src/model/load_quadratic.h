/* Storing quadratic terms; the linearisation of integer products hands the
 * terms it keeps to KXloadQCData2. */
#ifndef KORVA_MODEL_LOAD_QUADRATIC_H
#define KORVA_MODEL_LOAD_QUADRATIC_H

#include "model/model.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Stores n terms grouped by row, replacing the earlier terms; 0 or a code,
 * the model unchanged on failure. */
int KXloadQCData2(KXmodel model, int n, const int *rows, const int *cols1, const int *cols2, const double *coef);
/* Replaces products with integer columns by linear rows, stores the rest. */
int KXlinearizedQCData(KXmodel model, int n, const int *rows, const int *cols1, const int *cols2,
                       const double *coef);

#ifdef __cplusplus
}
#endif

#endif
