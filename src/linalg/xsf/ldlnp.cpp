/* LDL' factor object: validation of the matrix, the object's own copy of it,
 * the arrays whose sizes are known before the ordering, and disposal. */
#include <cassert>

#include "env/memory.h"
#include "linalg/xsf/xsf.h"

namespace {

#ifndef NDEBUG
/* The ordering relies on a full symmetric pattern: every off-diagonal
 * entry appears in its column and in its row. */
bool pattern_is_symmetric(const xsf_spmat *a)
{
    for (int j = 0; j < a->ncols; ++j) {
        for (int p = a->colbeg[j]; p < a->colbeg[j + 1]; ++p) {
            const int r = a->rowind[p];
            bool found = false;
            for (int q = a->colbeg[r]; q < a->colbeg[r + 1] && !found; ++q) found = a->rowind[q] == j;
            if (!found) return false;
        }
    }
    return true;
}
#endif

xsf_ldlnp *fail(xsf_ldlnp *f, int code, int *err)
{
    if (err) *err = code;
    return f;
}

} // namespace

xsf_ldlnp_np *xsf_ldlnp_alloc_np(int n)
{
    xsf_ldlnp_np *np = nullptr;
    if (n < 0) return nullptr;
    if (KXI_BytesCalloc(reinterpret_cast<void **>(&np), sizeof(xsf_ldlnp_np), __FILE__, __LINE__))
        return nullptr;
    if (IntCalloc(&np->xsuper, n + 1ULL, __FILE__, __LINE__) ||
        IntCalloc(&np->snode, n, __FILE__, __LINE__) ||
        IntCalloc(&np->xlnz, n + 2ULL, __FILE__, __LINE__) ||
        IntCalloc(&np->split, n, __FILE__, __LINE__)) {
        xsf_ldlnp_dispose_np(np);
        return nullptr;
    }
    return np;
}

void xsf_ldlnp_dispose_np(xsf_ldlnp_np *np)
{
    if (!np) return;
    KXI_Free(&np->xsuper);
    KXI_Free(&np->xsuper0);
    KXI_Free(&np->snode);
    KXI_Free(&np->lrow);
    KXI_Free(&np->xlnz);
    KXI_Free(&np->lnz);
    KXI_Free(&np->split);
    KXI_Free(&np);
}

xsf_ldlnp *xsf_ldlnp_new(const xsf_spmat *M, int ndense, int nc, int mode, int *err)
{
    if (!M) return fail(nullptr, XSF_ERR_NULL, err);
    if (M->nemptycols != 0 || M->nemptyrows != 0) return fail(nullptr, XSF_ERR_EMPTY_ROWCOL, err);
    if (M->tridnz < M->ncols) return fail(nullptr, XSF_ERR_NO_DIAGONAL, err);
    /* The numeric phase writes n entries of D; the dense part takes the
     * rest.  Only mode 0 (the object factors M itself) is defined. */
    if (ndense < 0 || nc < M->ncols + ndense || mode != 0) return fail(nullptr, XSF_ERR_DIMENSION, err);

    xsf_ldlnp *f = nullptr;
    if (KXI_BytesCalloc(reinterpret_cast<void **>(&f), sizeof(xsf_ldlnp), __FILE__, __LINE__))
        return fail(nullptr, XSF_ERR_MEMORY, err);
    int rc = 0;
    f->A = xsf_spmat_new(M->nrows, M->ncols, M->rowind, M->colbeg, M->colval, &rc);
    if (!f->A) return fail(f, rc ? rc : XSF_ERR_MEMORY, err);
    assert(pattern_is_symmetric(f->A));
    const int n = f->A->ncols;
    f->n = n;
    if (IntMalloc(&f->perm, n, __FILE__, __LINE__) || IntMalloc(&f->invp, n, __FILE__, __LINE__))
        return fail(f, XSF_ERR_MEMORY, err);
    f->np = xsf_ldlnp_alloc_np(n);
    if (!f->np) return fail(f, XSF_ERR_MEMORY, err);
    f->nds = nc - ndense;
    if (DoubleCalloc(&f->ds, f->nds, __FILE__, __LINE__)) return fail(f, XSF_ERR_MEMORY, err);
    f->tiny_rel = 1e-12;
    f->lift_div = 500.0;
    f->tiny_abs = 1e-20;
    return fail(f, 0, err);
}

void xsf_ldlnp_dispose(xsf_ldlnp **p)
{
    if (!p || !*p) return;
    xsf_ldlnp *f = *p;
    xsf_spmat_dispose(&f->A);
    xsf_ldlnp_dispose_np(f->np);
    KXI_Free(&f->perm);
    KXI_Free(&f->invp);
    KXI_Free(&f->perm0);
    KXI_Free(&f->invp0);
    KXI_Free(&f->ds);
    KXI_Free(&f->drop_col);
    KXI_Free(&f->drop_piv);
    KXI_Free(&f->lift_col);
    KXI_Free(&f->lift_add);
    KXI_Free(p);
}
