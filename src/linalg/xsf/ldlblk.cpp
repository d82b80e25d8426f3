/* Blocked sparse LDL' factor: creation, symbolic phase (ordering and
 * supernodal structure), numeric phase with the class of the matrix from
 * the pivot reports, disposal. */
#include "env/memory.h"
#include "linalg/xsf/xsf.h"

xsf_ldlnp *xsf_ldlblk_new(const xsf_spmat *A, int nc, int *status)
{
    return xsf_ldlnp_new(A, 0, nc, 0, status);
}

int xsf_ldlblk_symfact(xsf_ldlnp *f, int)
{
    if (!f || !f->A || !f->np || !f->perm || !f->invp) return XSF_ERR_NULL;
    const xsf_spmat *A = f->A;
    const int n = f->n;
    xsf_ldlnp_np *np = f->np;
    int rc = xsf_ldlblk_ordmmd(n, A->colbeg, A->rowind, f->perm, f->invp);
    if (rc) return rc;
    rc = xsf_ldlblk_symf(n, A->colbeg, A->rowind, f->perm, f->invp, f->cachsz, &np->xlnz, &np->lrow,
                         &np->lnz, &f->nnzl, np->xsuper, &np->nsuper, np->snode, np->split,
                         &np->tmpsiz);
    if (rc) return rc;
    if (!np->xsuper0 && IntMalloc(&np->xsuper0, n + 1ULL, __FILE__, __LINE__)) return XSF_ERR_MEMORY;
    for (int s = 0; s <= np->nsuper; ++s) np->xsuper0[s] = np->xsuper[s] - 1;
    if (!f->perm0 && IntMalloc(&f->perm0, n, __FILE__, __LINE__)) return XSF_ERR_MEMORY;
    if (!f->invp0 && IntMalloc(&f->invp0, n, __FILE__, __LINE__)) return XSF_ERR_MEMORY;
    for (int i = 0; i < n; ++i) {
        f->perm0[i] = f->perm[i] - 1;
        f->invp0[i] = f->invp[i] - 1;
    }
    return 0;
}

namespace {

/* Class from the pivot counts, first match: no drop and no lift 2; every
 * pivot dropped 3; no drop 4; every drop null (a singular positive
 * semidefinite matrix) 4; every pivot dropped or lifted 5; otherwise 1. */
int pivot_class(int n, int ndrop, int nnull, int nlift)
{
    if (ndrop == 0 && nlift == 0) return XSF_CLASS_POSDEF;
    if (ndrop == n) return XSF_CLASS_ALL_DROPPED;
    if (ndrop == 0) return XSF_CLASS_SEMIDEF;
    if (nnull == ndrop) return XSF_CLASS_SEMIDEF;
    if (ndrop == n - nlift) return XSF_CLASS_DROP_LIFT;
    return XSF_CLASS_FAILED;
}

} // namespace

int xsf_ldlblk_numfact(xsf_ldlnp *f, const double *q, int *type)
{
    if (type) *type = XSF_CLASS_FAILED;
    if (!f || !f->A || !f->np) return XSF_ERR_NULL;
    xsf_ldlnp_np *np = f->np;
    if (f->nds < f->n) return XSF_ERR_DIMENSION;
    xsf_pivot_report rep = {f->ndrop, f->drop_col, f->drop_piv, f->nnull,
                            f->nlift, f->lift_col, f->lift_add};
    const int rc = xsf_ldlblk_chol(f->n, f->A->colbeg, f->A->rowind, f->A->colval,
                                   np->xsuper0 ? np->xlnz : nullptr, np->lrow, f->tiny_rel,
                                   f->lift_div, f->tiny_abs, np->lnz, f->perm0, np->xsuper0,
                                   np->nsuper, np->snode, np->tmpsiz, q, f->ds, &rep);
    f->ndrop = rep.ndrop;
    f->drop_col = rep.drop_col;
    f->drop_piv = rep.drop_piv;
    f->nnull = rep.nnull;
    f->nlift = rep.nlift;
    f->lift_col = rep.lift_col;
    f->lift_add = rep.lift_add;
    if (rc == 0 && type) *type = pivot_class(f->n, f->ndrop, f->nnull, f->nlift);
    return rc;
}

void xsf_ldlblk_dispose(xsf_ldlnp **f) { xsf_ldlnp_dispose(f); }

double *xsf_ldlblk_ds_ptr(xsf_ldlnp *f) { return f->ds; }
double *xsf_ldlblk_dd_ptr(xsf_ldlnp *) { return nullptr; } /* no dense part */
int *xsf_ldlblk_lk_ptr(xsf_ldlnp *) { return nullptr; }
int *xsf_ldlblk_li_ptr(xsf_ldlnp *) { return nullptr; }
double *xsf_ldlblk_lx_ptr(xsf_ldlnp *) { return nullptr; }
