/* Construction and release of the MIP working data, the matrix rebuilds
 * and the light constructor of the fixed-integer re-solve. */
#include <cmath>
#include <cstring>

#include "env/memory.h"
#include "mip/data/lpdata.h"
#include "mip/data/lpdata_int.h"
#include "model/model.h"

int lpd_build_objclasses(lpdata *lp, double tol);  // lpdata_objcla.cpp

namespace {

constexpr int kNoMemory = KXERR_OUT_OF_MEMORY;
constexpr int kNoData = KXERR_INTERNAL_ERROR;

int fail(lpdata *lp, int rc)
{
    lpdata_delete(lp);
    return rc;
}

/* Reads nlp_convex from the model when it has quadratic or nonlinear data. */
void read_convexity(KXmodel model, lpdata *lp, int nqnz, int nlnz, int nlobj)
{
    lp->nlp_convex = 1;
    if (nqnz > 0 || nlnz > 0 || nlobj > 0) {
        int v = 1;
        if (KXgetModelIntParameter(model, KX_IPARAM_NLP_CONVEX, &v) == 0) lp->nlp_convex = v;
    }
}

int alloc_marks(lpdata *lp, int n, int ec, int mmax)
{
    if (!lp->cflag && IntCalloc(&lp->cflag, static_cast<uint64_t>(n) + ec + 1, __FILE__, __LINE__)) return 1;
    if (!lp->rnl && IntCalloc(&lp->rnl, static_cast<uint64_t>(mmax) + 1, __FILE__, __LINE__)) return 1;
    return 0;
}

int count_nl_rows(const lpdata *lp)
{
    int k = 0;
    for (int i = 0; i < lp->m; ++i)
        if (lp->rnl[i] & LPD_RNL_NONLIN) ++k;
    return k;
}

}  // namespace

int lpdata_allocate(KXmodel model, int copybounds, int withrowbounds, lpdata *lp, int er, int ec,
                    double zerotol, int extranz, int unitnl, int objclasses)
{
    std::memset(lp, 0, sizeof *lp);
    lp->rratio_max = 1.0;
    lp->nlp_convex = 1;
    lp->model = model;
    lp->zerotol = zerotol;
    const double tol = std::fmax(zerotol, 1e-10);

    int n = 0, m = 0, ncone = 0, nnz = 0, nqnz = 0, nlnz = 0, nlobj = 0;
    if (int rc = KXgetDimensions(model, &n, &m, &ncone, &nnz, &nqnz, nullptr, &nlnz, &nlobj, nullptr, nullptr,
                                 nullptr))
        return fail(lp, rc);
    if (er < 0 || ec < 0) return fail(lp, kNoData);
    lp->n = n;
    lp->m = m;
    lp->ncone = ncone;
    read_convexity(model, lp, nqnz, nlnz, nlobj);
    const int mmax = m + er;

    /* Work: the larger of the quadratic triples, a cone's members, a
     * column's nonlinear rows or the nonlinear objective columns. */
    int *iwork = nullptr;
    const uint64_t wlen = 3 * static_cast<uint64_t>(nqnz) + static_cast<uint64_t>(n) + m + 1;
    if (IntMalloc(&iwork, wlen, __FILE__, __LINE__)) return fail(lp, kNoMemory);

    /* quadratic terms */
    if (nqnz > 0) {
        if (alloc_marks(lp, n, ec, mmax)) {
            KXI_Free(&iwork);
            return fail(lp, kNoMemory);
        }
        int *qr = iwork, *q1 = iwork + nqnz, *q2 = iwork + 2 * static_cast<int64_t>(nqnz);
        if (KXgetQCData(model, qr, q1, q2, nullptr)) {
            KXI_Free(&iwork);
            return fail(lp, kNoData);
        }
        for (int k = 0; k < nqnz; ++k) {
            if (qr[k] == -1) ++lp->obj_nnl;
            else if (qr[k] >= 0 && qr[k] < m) lp->rnl[qr[k]] |= LPD_RNL_NONLIN;
            if (q1[k] >= 0 && q1[k] < n) lp->cflag[q1[k]] |= LPD_CF_NONLIN;
            if (q2[k] >= 0 && q2[k] < n) lp->cflag[q2[k]] |= LPD_CF_NONLIN;
        }
        lp->nqc = nqnz;
        lp->nrow_nl = count_nl_rows(lp);
        lp->has_nl = 1;
    }

    /* cones */
    if (ncone > 0) {
        if (alloc_marks(lp, n, ec, mmax)) {
            KXI_Free(&iwork);
            return fail(lp, kNoMemory);
        }
        for (int c = 0; c < ncone; ++c) {
            char type = 0;
            int cnt = 0;
            if (KXgetConeDatai(model, c, &type, nullptr, &cnt, nullptr) || cnt < 0 || cnt > n) continue;
            if (KXgetConeDatai(model, c, &type, nullptr, &cnt, iwork)) continue;
            for (int k = 0; k < cnt; ++k) {
                const int j = iwork[k];
                if (j < 0 || j >= n) continue;
                const bool lead = (k == 0 && (type == 'Q' || type == 'R')) || (k == 1 && type == 'R');
                lp->cflag[j] |= LPD_CF_NONLIN | (lead ? LPD_CF_CONE_LEAD : LPD_CF_CONE_OTHER);
                ++lp->ncone_nz;
            }
        }
        lp->has_nl = 1;
    }

    /* positive-semidefinite blocks */
    if (model->nPOSD > 0 && model->POSDBlock) {
        if (alloc_marks(lp, n, ec, mmax)) {
            KXI_Free(&iwork);
            return fail(lp, kNoMemory);
        }
        for (int b = 0; b < model->nPOSD; ++b) {
            const POSDBlock &blk = model->POSDBlock[b];
            for (int k = 0; blk.var_ndx && k < blk.tri_size; ++k) {
                const int j = blk.var_ndx[k];
                if (j < 0 || j >= n) continue;
                lp->cflag[j] |= LPD_CF_POSD | LPD_CF_NONLIN;
                ++lp->nposd_nz;
            }
        }
        lp->nposd = model->nPOSD;
        lp->has_nl = 1;
    }

    /* bounds, right-hand sides and costs */
    lp->objsign = 1.0;
    lp->mmax = mmax;
    lp->ncol_extra = ec;
    double *cost = nullptr;
    if (DoubleMalloc(&cost, static_cast<uint64_t>(n) + 1, __FILE__, __LINE__)) {
        KXI_Free(&iwork);
        return fail(lp, kNoMemory);
    }
    if (copybounds) {
        const uint64_t len = 2 * (static_cast<uint64_t>(n) + ec) + m;
        if (DoubleCalloc(&lp->bnd_pool, len + 1, __FILE__, __LINE__) ||
            CharCalloc(&lp->rtype0, static_cast<uint64_t>(mmax) + 1, __FILE__, __LINE__)) {
            KXI_Free(&iwork);
            KXI_Free(&cost);
            return fail(lp, kNoMemory);
        }
        lp->lb0 = lp->bnd_pool;
        lp->ub0 = lp->bnd_pool + n + ec;
        lp->rhs0 = lp->bnd_pool + 2 * static_cast<int64_t>(n + ec);
    }
    if (KXgetLPData(model, &lp->objsense, &lp->objconst, cost, lp->rhs0, lp->rtype0, nullptr, nullptr, nullptr,
                    nullptr, lp->lb0, lp->ub0)) {
        KXI_Free(&iwork);
        KXI_Free(&cost);
        return fail(lp, kNoData);
    }
    if (alloc_marks(lp, n, ec, mmax)) {
        KXI_Free(&iwork);
        KXI_Free(&cost);
        return fail(lp, kNoMemory);
    }

    /* sparse objective */
    int onnz = 0;
    for (int j = 0; j < n; ++j) {
        const double a = std::fabs(cost[j]);
        if (a > tol) {
            ++onnz;
            if (a > lp->cabs_max) lp->cabs_max = a;
            lp->cabs_last = a;
        }
    }
    if (lp->objsense == -1) lp->objsign = -1.0;

    if (withrowbounds) {
        if (DoubleCalloc(&lp->res_pool, 2 * static_cast<uint64_t>(mmax) + 1, __FILE__, __LINE__) ||
            DoubleCalloc(&lp->rabsmax, static_cast<uint64_t>(mmax) + 1, __FILE__, __LINE__)) {
            KXI_Free(&iwork);
            KXI_Free(&cost);
            return fail(lp, kNoMemory);
        }
    }
    const int64_t nec = static_cast<int64_t>(n) + ec;
    int64_t plen = static_cast<int64_t>(mmax) + 1 + onnz;
    if (withrowbounds && objclasses) plen = 6 * static_cast<int64_t>(mmax) + 2 + onnz + 2 * nec;
    else if (withrowbounds) plen = 5 * static_cast<int64_t>(mmax) + 1 + onnz;
    else if (objclasses) plen = 2 * static_cast<int64_t>(mmax) + 2 + onnz + 2 * nec;
    lp->ipool_len = static_cast<int>(plen);
    if (IntCalloc(&lp->ipool, static_cast<uint64_t>(plen), __FILE__, __LINE__) ||
        KXI_BytesCalloc(reinterpret_cast<void **>(&lp->colcla), sizeof(int16_t) * (static_cast<uint64_t>(nec) + 1),
                        __FILE__, __LINE__) ||
        IntCalloc(&lp->rflag, static_cast<uint64_t>(mmax) + 1, __FILE__, __LINE__) ||
        KXI_BytesCalloc(reinterpret_cast<void **>(&lp->rclass), static_cast<uint64_t>(mmax) + 1, __FILE__,
                        __LINE__) ||
        CharCalloc(&lp->rtype_chr, static_cast<uint64_t>(mmax) + 1, __FILE__, __LINE__) ||
        DoubleMalloc(&lp->obj_val, static_cast<uint64_t>(onnz), __FILE__, __LINE__)) {
        KXI_Free(&iwork);
        KXI_Free(&cost);
        return fail(lp, kNoMemory);
    }
    lp->rtype = lp->ipool;
    int *after_rows = lp->ipool + mmax;
    if (withrowbounds) after_rows += 4 * static_cast<int64_t>(mmax);
    lp->obj_ind = onnz > 0 ? after_rows : nullptr;
    for (int j = 0, k = 0; j < n; ++j) {
        if (std::fabs(cost[j]) > tol) {
            lp->obj_ind[k] = j;
            lp->obj_val[k] = cost[j];
            ++k;
        }
    }
    lp->obj_nnz = onnz;
    lp->obj_model = model;
    lp->obj_dense = nullptr;
    KXI_Free(&cost);

    /* row letters */
    if (int rc = KXgetLPData(model, nullptr, nullptr, nullptr, nullptr, reinterpret_cast<char *>(lp->rclass),
                             nullptr, nullptr, nullptr, nullptr, nullptr, nullptr)) {
        KXI_Free(&iwork);
        return fail(lp, rc);
    }
    std::memcpy(lp->rtype_chr, lp->rclass, static_cast<size_t>(mmax) + 1);

    /* matrices: acol, its transpose, and back (rows ascending per column) */
    lp->acol = lmat_get_acol_model(model, ec, extranz, unitnl, 1, &lp->nnz_dropped, zerotol);
    if (!lp->acol) {
        KXI_Free(&iwork);
        return fail(lp, kNoMemory);
    }
    lp->arow = lmat_make(m, mmax, lp->acol->maxnnz);
    if (!lp->arow || lmat_transpose(lp->acol, lp->arow) || lmat_transpose(lp->arow, lp->acol)) {
        KXI_Free(&iwork);
        return fail(lp, kNoMemory);
    }
    lp->arow_made = lp->acol_made = 1;
    lp->nnz = lp->acol->adjlist[n] - lp->acol->adjlist[0];
    lp->nnz_made = 1;

    if (objclasses) {
        int *p = after_rows + onnz;
        lp->objcla = p;
        lp->objcla_col = p + nec;
        lp->rspare = p + 2 * nec;
    }

    /* nonlinear rows and objective columns */
    if (nlnz > 0 || nlobj > 0) {
        for (int j = 0; j < n; ++j) {
            int k = 0;
            if (KXgetNLPVariableDataj(model, j, &k, nullptr, nullptr) || k <= 0 || k > m) continue;
            if (KXgetNLPVariableDataj(model, j, &k, iwork, nullptr)) continue;
            lp->cflag[j] |= LPD_CF_NONLIN;
            for (int t = 0; t < k; ++t)
                if (iwork[t] >= 0 && iwork[t] < m) lp->rnl[iwork[t]] |= LPD_RNL_NONLIN;
        }
        int k = 0;
        if (nlobj > 0 && KXgetNLPObjectiveData(model, &k, nullptr, nullptr) == 0 && k > 0 && k <= n &&
            KXgetNLPObjectiveData(model, &k, iwork, nullptr) == 0) {
            for (int t = 0; t < k; ++t)
                if (iwork[t] >= 0 && iwork[t] < n) lp->cflag[iwork[t]] |= LPD_CF_NONLIN;
        }
        lp->obj_nnl += nlobj;
        lp->nrow_nl = count_nl_rows(lp);
        lp->has_nl = 1;
    }
    KXI_Free(&iwork);

    /* row senses and the activity-bound arrays */
    for (int i = 0; i < m; ++i) {
        const char c = static_cast<char>(lp->rclass[i]);
        lp->rtype[i] = c == 'G' ? LPD_ROW_G : c == 'L' ? LPD_ROW_L : c == 'N' ? LPD_ROW_N : LPD_ROW_E;
    }
    if (withrowbounds) {
        lp->rnfin_max = lp->ipool + mmax;
        lp->rnfin_min = lp->ipool + 2 * static_cast<int64_t>(mmax);
        lp->rnterm = lp->ipool + 3 * static_cast<int64_t>(mmax);
        lp->rnupd = lp->ipool + 4 * static_cast<int64_t>(mmax);
        lp->rres_max = lp->res_pool;
        lp->rres_min = lp->res_pool + mmax;
    }

    if (objclasses) {
        if (int rc = lpd_build_objclasses(lp, tol)) return fail(lp, rc);
    }
    return 0;
}

int lpdata_set_dim(KXmodel model, lpdata *lp, double zerotol)
{
    std::memset(lp, 0, sizeof *lp);
    lp->model = model;
    lp->zerotol = zerotol;
    int n = 0, m = 0, ncone = 0, nnz = 0, nqnz = 0, nlnz = 0, nlobj = 0;
    if (int rc = KXgetDimensions(model, &n, &m, &ncone, &nnz, &nqnz, nullptr, &nlnz, &nlobj, nullptr, nullptr,
                                 nullptr))
        return fail(lp, rc);
    read_convexity(model, lp, nqnz, nlnz, nlobj);
    lp->n = n;
    lp->m = m;
    lp->ncone = ncone;
    lp->mmax = m;
    lp->ncol_extra = 0;
    if (KXgetLPData(model, &lp->objsense, &lp->objconst, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                    nullptr, nullptr, nullptr))
        return fail(lp, kNoData);
    lp->objsign = lp->objsense == -1 ? -1.0 : 1.0;
    lp->nnz = nnz;
    lp->nnz_made = 1;
    return 0;
}

int lpdata_delete(lpdata *lp)
{
    if (!lp) return 0;
    lmat_destroy(&lp->acol);
    lmat_destroy(&lp->arow);
    lmat_destroy(&lp->aaux);
    lmat_destroy(&lp->aimpl);
    KXI_Free(&lp->obj_val);
    KXI_Free(&lp->rclass);
    KXI_Free(&lp->rtype_chr);
    KXI_Free(&lp->rtype0);
    KXI_Free(&lp->rflag);
    KXI_Free(&lp->rnl);
    KXI_Free(&lp->rabsmax);
    KXI_Free(&lp->rowcla_col);
    KXI_Free(&lp->cflag);
    KXI_Free(&lp->colcla);
    KXI_Free(&lp->col_byte);
    KXI_Free(&lp->col_cnt1);
    KXI_Free(&lp->achg);
    KXI_Free(&lp->ipool);
    KXI_Free(&lp->res_pool);
    KXI_Free(&lp->bnd_pool);
    std::memset(lp, 0, sizeof *lp);
    return 0;
}

void lpdata_delete_a(lpdata *lp)
{
    lmat_destroy(&lp->acol);
    lmat_destroy(&lp->arow);
}

void lpdata_delete_arow(lpdata *lp)
{
    lmat_destroy(&lp->arow);
}

int lpdata_create_arow(lpdata *lp)
{
    if (!lp->arow && lp->model) lp->arow = lmat_get_arow_model(lp->model, 0, 0, 1, 0, 0.0);
    return lp->arow ? 1 : 0;
}
