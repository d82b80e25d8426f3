/* Least form of the optimisation dispatch until it is built
 * (docs/stand-ins.md): checks the model and hands it to the LP road. */
#include "korva.h"
#include "model/model.h"
#include "optimize/lp_driver.h"

extern "C" KX_API int KXoptimize(KXmodel model, int method, int *status)
{
    if (!model) return KXERR_ILLEGAL_NULL_POINTER;
    const int rc = KXoptimizeLP(model, method);
    if (status && model->sol) *status = model->sol->model_status;
    return rc;
}
