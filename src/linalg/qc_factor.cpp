/* Class of a sign-normalised quadratic block through the blocked sparse
 * LDL' factorisation: matrix object (completed from the triangle), factor
 * object, symbolic and numeric phases. */
#include "linalg/lmat.h"
#include "linalg/qc_services.h"
#include "linalg/xsf/xsf.h"

int kxi_qc_factor_class(const struct lmat *a, int *cls)
{
    *cls = XSF_CLASS_FAILED;
    const int m = a->nvec;
    int st = 0;
    xsf_spmat *mat = xsf_spmat_new(m, m, a->subs, a->adjlist, a->vals, &st);
    if (!mat) return kxi_map_xsf_err(st);
    xsf_ldlnp *f = xsf_ldlblk_new(mat, m, &st);
    if (!st) st = xsf_ldlblk_symfact(f, 0);
    if (!st) st = xsf_ldlblk_numfact(f, nullptr, cls);
    xsf_spmat_dispose(&mat);
    xsf_ldlblk_dispose(&f);
    return kxi_map_xsf_err(st);
}
