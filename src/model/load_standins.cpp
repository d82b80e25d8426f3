/* Least forms of neighbouring services the structural loaders call that
 * are not built yet.  Each answers 2029 where the real service would be
 * needed. */
#include "model/load_basis.h"
#include "model/load_nlp.h"
#include "model/load_quadratic.h"

/* Linearisation of products with integer columns: not built yet.  Without
 * column types nothing is to be linearised and the terms are stored as
 * they are. */
extern "C" int KXlinearizedQCData(KXmodel model, int n, const int *rows, const int *cols1, const int *cols2,
                                  const double *coef)
{
    if (model == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    if (model->var_type != nullptr) return KXERR_NOT_SUPPORTED;
    return KXloadQCData2(model, n, rows, cols1, cols2, coef);
}

/* Instruction lists belong to the instruction-list module: not built yet. */
extern "C" int KXloadInstruct(KXmodel model, int, int, int, int, const int *, const char *, const char *,
                              const int *, int, const int *, const double *, const double *, const int *,
                              const int *, const int *, const int *, const double *, const double *)
{
    if (model == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    return KXERR_NOT_SUPPORTED;
}
