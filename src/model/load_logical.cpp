/* All-different and indicator constraints.  A refused load leaves the
 * model as it was. */
#include <algorithm>
#include <vector>

#include "model/load_common.h"
#include "model/model_load.h"
#include "model/model_release.h"
#include "model/model_stats.h"

using kxi_load::alloc_copy;
using kxi_load::alloc_zero;
using kxi_load::Undo;

namespace {

void free_alldiff(AlldiffCon **cons, int n)
{
    for (int k = 0; *cons && k < n; ++k) KXI_Free(&(*cons)[k].ad_vars);
    KXI_Free(cons);
}

int check_alldiff(KXmodel m, int n, const int *dim, const int *beg, const int *vars)
{
    for (int k = 0; k < n; ++k)
        if (dim[k] < 0 || beg[k] < 0) return KXERR_ERROR_IN_INPUT;
    std::vector<char> mark(static_cast<size_t>(std::max(m->n_vars, 1)), 0);
    for (int k = 0; k < n; ++k) {
        for (int p = beg[k]; p < beg[k] + dim[k]; ++p) {
            const int j = vars[p];
            if (j < 0 || j >= m->n_vars) return KXERR_INDEX_OUT_OF_RANGE;
            if (mark[j]) return KXERR_INDEX_DUPLICATE;
            mark[j] = 1;
        }
        for (int p = beg[k]; p < beg[k] + dim[k]; ++p) mark[vars[p]] = 0;
    }
    return 0;
}

}  // namespace

extern "C" int KXloadALLDIFFData(KXmodel pModel, int nAlldiff, const int *panAlldiffDim, const int *paiAlldiffL,
                                 const int *paiAlldiffU, const int *paiAlldiffBeg, const int *paiAlldiffVar)
{
    if (pModel == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    if (nAlldiff == 0) return 0;
    KXmodel m = pModel;
    if (!panAlldiffDim || !paiAlldiffL || !paiAlldiffU || !paiAlldiffBeg || !paiAlldiffVar)
        return KXERR_ILLEGAL_NULL_POINTER;
    if (nAlldiff < 0) return KXERR_ERROR_IN_INPUT;
    int rc = check_alldiff(m, nAlldiff, panAlldiffDim, paiAlldiffBeg, paiAlldiffVar);
    if (rc != 0) return rc;
    const int n = m->n_vars;
    const uint64_t tcap = static_cast<uint64_t>(std::max(n, m->n_vars_cap));
    AlldiffCon *cons = nullptr;
    char *types = nullptr;
    double *bounds = nullptr;
    rc = alloc_zero(&cons, static_cast<uint64_t>(nAlldiff));
    if (rc == 0) rc = alloc_zero(&types, tcap);
    if (rc == 0) rc = alloc_zero(&bounds, 2 * static_cast<uint64_t>(std::max(n, 1)));
    for (int k = 0; rc == 0 && k < nAlldiff; ++k) {
        AlldiffCon &a = cons[k];
        a.ad_tag = -1;
        a.ad_count = panAlldiffDim[k];
        a.ad_lower = paiAlldiffL[k];
        a.ad_upper = paiAlldiffU[k];
        rc = alloc_copy(&a.ad_vars, paiAlldiffVar + paiAlldiffBeg[k], static_cast<uint64_t>(a.ad_count));
    }
    if (rc != 0) {
        free_alldiff(&cons, nAlldiff);
        KXI_Free(&types);
        KXI_Free(&bounds);
        return rc;
    }
    /* new column types and bounds, applied only once everything is built */
    if (m->var_type)
        std::copy(m->var_type, m->var_type + n, types);
    else
        std::fill(types, types + n, 'C');
    double *lo = bounds, *up = bounds + std::max(n, 1);
    std::copy(m->lower, m->lower + n, lo);
    std::copy(m->upper, m->upper + n, up);
    for (int k = 0; k < nAlldiff; ++k)
        for (int p = 0; p < cons[k].ad_count; ++p) {
            const int j = cons[k].ad_vars[p];
            if (types[j] == 'C') types[j] = 'I';
            lo[j] = std::max(lo[j], static_cast<double>(cons[k].ad_lower));
            up[j] = std::min(up[j], static_cast<double>(cons[k].ad_upper));
        }
    for (int j = 0; j < n; ++j) {
        std::swap(m->lower[j], lo[j]);
        std::swap(m->upper[j], up[j]);
    }
    Undo undo;
    undo.swap_in(&m->var_type, types);
    AlldiffCon *old = m->AlldiffCon;
    const int old_n = m->n_alldiff;
    m->AlldiffCon = cons;
    m->n_alldiff = nAlldiff;
    rc = kxi_load_epilogue(m, nullptr);
    if (rc == 0) {
        KXI_LoadALLDIFFStats(m);
        free_alldiff(&old, old_n);
        undo.commit();
    } else {
        free_alldiff(&m->AlldiffCon, nAlldiff);
        m->AlldiffCon = old;
        m->n_alldiff = old_n;
        undo.rollback();
        std::copy(lo, lo + n, m->lower);
        std::copy(up, up + n, m->upper);
    }
    KXI_Free(&bounds);
    return rc;
}

extern "C" int KXloadIndData(KXmodel pModel, int nIndic, const int *paiIndicRows, const int *paiIndicCols,
                             const int *paiIndicVals)
{
    if (nIndic == 0) return 0;
    if (pModel == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    KXmodel m = pModel;
    if (m->n_ind > 0) return KXERR_ALREADY_LOADED;
    if (m->var_type == nullptr) return KXERR_NOT_SUPPORTED;
    if (!paiIndicRows || !paiIndicCols || !paiIndicVals) return KXERR_ILLEGAL_NULL_POINTER;
    if (nIndic < 0) return KXERR_ERROR_IN_INPUT;
    std::vector<char> used(static_cast<size_t>(std::max(m->n_cons, 1)), 0);
    for (int k = 0; k < nIndic; ++k) {
        const int r = paiIndicRows[k], j = paiIndicCols[k];
        if (r < 0 || r >= m->n_cons) return KXERR_INDEX_OUT_OF_RANGE;
        if (used[r]) return KXERR_INDEX_DUPLICATE;
        used[r] = 1;
        if (j < 0 || j >= m->n_vars) return KXERR_INDEX_OUT_OF_RANGE;
        const char t = m->var_type[j];
        if (!(t == 'B' || (t == 'I' && m->lower[j] == 0.0 && m->upper[j] == 1.0))) return KXERR_INVALID_VARIABLE_TYPE;
    }
    const uint64_t un = static_cast<uint64_t>(nIndic);
    int *rows = nullptr, *cols = nullptr, *vals = nullptr;
    double *rhs = nullptr;
    char *ctype = nullptr;
    if (alloc_copy(&rows, paiIndicRows, un) || alloc_copy(&cols, paiIndicCols, un) ||
        alloc_copy(&vals, paiIndicVals, un) || alloc_zero(&rhs, un) || alloc_zero(&ctype, un)) {
        KXI_Free(&rows);
        KXI_Free(&cols);
        KXI_Free(&vals);
        KXI_Free(&rhs);
        KXI_Free(&ctype);
        return KXERR_OUT_OF_MEMORY;
    }
    for (int k = 0; k < nIndic; ++k) {
        rhs[k] = m->rhs[rows[k]];
        ctype[k] = m->con_type[rows[k]];
    }
    Undo undo;
    undo.swap_in(&m->ind_rows, rows);
    undo.swap_in(&m->ind_cols, cols);
    undo.swap_in(&m->ind_vals, vals);
    undo.swap_in(&m->ind_rhs, rhs);
    undo.swap_in(&m->ind_con_type, ctype);
    m->n_ind = nIndic;
    const int rc = kxi_load_epilogue(m, nullptr);
    if (rc != 0) {
        undo.rollback();
        m->n_ind = 0;
    }
    return rc;
}

extern "C" int KXdeleteIndConstraints(KXmodel pModel, int nDel, const int *paiRows)
{
    if (pModel == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    KXmodel m = pModel;
    if (nDel == 0 || m->n_ind == 0) return 0;
    if (paiRows == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    if (nDel < 0) return KXERR_ERROR_IN_INPUT;
    std::vector<int> keep;
    for (int k = 0; k < m->n_ind; ++k)
        if (std::find(paiRows, paiRows + nDel, m->ind_rows[k]) == paiRows + nDel) keep.push_back(k);
    const int kept = static_cast<int>(keep.size());
    if (kept == m->n_ind) return 0;
    if (kept == 0) {
        KXI_Free(&m->ind_rows);
        KXI_Free(&m->ind_cols);
        KXI_Free(&m->ind_vals);
        KXI_Free(&m->ind_rhs);
        KXI_Free(&m->ind_con_type);
        m->n_ind = 0;
        return 0;
    }
    const uint64_t un = static_cast<uint64_t>(kept);
    int *rows = nullptr, *cols = nullptr, *vals = nullptr;
    double *rhs = nullptr;
    char *ctype = nullptr;
    if (alloc_zero(&rows, un) || alloc_zero(&cols, un) || alloc_zero(&vals, un) || alloc_zero(&rhs, un) ||
        alloc_zero(&ctype, un)) {
        KXI_Free(&rows);
        KXI_Free(&cols);
        KXI_Free(&vals);
        KXI_Free(&rhs);
        KXI_Free(&ctype);
        return KXERR_OUT_OF_MEMORY;
    }
    for (int q = 0; q < kept; ++q) {
        const int k = keep[q];
        rows[q] = m->ind_rows[k];
        cols[q] = m->ind_cols[k];
        vals[q] = m->ind_vals[k];
        rhs[q] = m->ind_rhs[k];
        ctype[q] = m->ind_con_type[k];
    }
    Undo undo;
    undo.swap_in(&m->ind_rows, rows);
    undo.swap_in(&m->ind_cols, cols);
    undo.swap_in(&m->ind_vals, vals);
    undo.swap_in(&m->ind_rhs, rhs);
    undo.swap_in(&m->ind_con_type, ctype);
    m->n_ind = kept;
    return 0;
}
