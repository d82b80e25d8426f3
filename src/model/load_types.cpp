/* Column types, special ordered and cardinality sets, semicontinuous
 * columns.  A refused load leaves the model as it was. */
#include <algorithm>
#include <vector>

#include "model/input_values.h"
#include "model/load_common.h"
#include "model/model_load.h"
#include "model/model_release.h"
#include "model/model_results.h"
#include "model/model_stats.h"

using kxi_load::alloc_copy;
using kxi_load::alloc_zero;
using kxi_load::Undo;

namespace {

/* Validation of the type letters; fills new bounds of binary columns. */
int check_types(KXmodel m, const char *types, std::vector<double> &lo, std::vector<double> &up, char *out,
                bool *any_sc)
{
    *any_sc = false;
    for (int j = 0; j < m->n_vars; ++j) {
        char t = types[j];
        switch (t) {
        case 'C':
        case 'I': break;
        case 'S': *any_sc = true; break;
        case 'B':
            if (m->lower && m->upper) {
                if (up[j] < 0.0 || lo[j] > 1.0) return KXERR_VALUES_OUT_OF_RANGE;
                if (up[j] > 1.0) up[j] = 1.0;
                if (lo[j] < 0.0) lo[j] = 0.0;
                if (lo[j] == up[j]) t = 'C';
            }
            break;
        default: return KXERR_INVALID_VARIABLE_TYPE;
        }
        out[j] = t;
    }
    return 0;
}

}  // namespace

extern "C" int KXloadSemiContData(KXmodel pModel, int nSC, const int *paiVars, const double *padL,
                                  const double *padU)
{
    if (nSC == 0) return 0;
    if (pModel == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    KXmodel m = pModel;
    if (m->n_sc > 0) return KXERR_ALREADY_LOADED;
    if (!paiVars || !padL || !padU) return KXERR_ILLEGAL_NULL_POINTER;
    if (nSC < 0) return KXERR_ERROR_IN_INPUT;
    const int n = m->n_vars;
    int *pos = nullptr, *cols = nullptr;
    double *scl = nullptr, *old_bounds = nullptr;
    if (alloc_zero(&pos, static_cast<uint64_t>(std::max(n, 1)))) return KXERR_OUT_OF_MEMORY;
    for (int k = 0; k < nSC; ++k) {
        const int j = paiVars[k];
        int rc = 0;
        if (j < 0 || j >= n)
            rc = KXERR_COLUMN_INDEX_OUT_OF_RANGE;
        else if (pos[j] != 0)
            rc = KXERR_INDEX_DUPLICATE;
        if (rc != 0) {
            KXI_Free(&pos);
            return rc;
        }
        pos[j] = k + 1;
    }
    if (kxi_any_nan(padL, nSC) || kxi_any_nan(padU, nSC)) {
        KXI_Free(&pos);
        return KXERR_VALUES_OUT_OF_RANGE;
    }
    if (alloc_copy(&cols, paiVars, static_cast<uint64_t>(nSC)) || alloc_copy(&scl, padL, static_cast<uint64_t>(nSC)) ||
        alloc_zero(&old_bounds, 2 * static_cast<uint64_t>(nSC))) {
        KXI_Free(&pos);
        KXI_Free(&cols);
        KXI_Free(&scl);
        KXI_Free(&old_bounds);
        return KXERR_OUT_OF_MEMORY;
    }
    Undo undo;
    undo.swap_in(&m->sc_pos, pos);
    undo.swap_in(&m->sc_cols, cols);
    undo.swap_in(&m->sc_lower, scl);
    m->n_sc = nSC;
    /* Bounds: the upper bound given, the lower bound 0; the value above 0
     * lives in sc_lower. */
    m->sc_loading = 1;
    for (int k = 0; k < nSC; ++k) {
        const int j = paiVars[k];
        old_bounds[2 * k] = m->lower[j];
        old_bounds[2 * k + 1] = m->upper[j];
        m->upper[j] = std::min(padU[k], KXI_INF);
        if (m->lower[j] != 0.0) m->lower[j] = 0.0;
    }
    m->sc_loading = 0;
    const int rc = kxi_load_epilogue(m, KXI_LoadSEMIStats);
    if (rc != 0) {
        for (int k = nSC - 1; k >= 0; --k) {
            m->lower[paiVars[k]] = old_bounds[2 * k];
            m->upper[paiVars[k]] = old_bounds[2 * k + 1];
        }
        undo.rollback();
        m->n_sc = 0;
    }
    KXI_Free(&old_bounds);
    return rc;
}

extern "C" int KXloadVarType(KXmodel pModel, const char *pszVarTypes)
{
    if (pModel == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    KXmodel m = pModel;
    const int n = m->n_vars;
    Undo undo;
    MIPSolution *old_mip = m->mipsol;
    std::vector<double> old_lo, old_up;
    std::vector<int> sc_cols;
    std::vector<double> sc_lo, sc_up;
    if (pszVarTypes == nullptr) {
        undo.swap_in(&m->var_type, static_cast<char *>(nullptr));
    } else {
        if (m->lower && m->upper) {
            old_lo.assign(m->lower, m->lower + n);
            old_up.assign(m->upper, m->upper + n);
        }
        std::vector<double> lo = old_lo, up = old_up;
        if (lo.empty()) {
            lo.assign(static_cast<size_t>(n), 0.0);
            up.assign(static_cast<size_t>(n), KXI_INF);
        }
        char *types = nullptr;
        if (alloc_zero(&types, static_cast<uint64_t>(std::max(n, m->n_vars_cap)))) return KXERR_OUT_OF_MEMORY;
        bool any_sc = false;
        int rc = check_types(m, pszVarTypes, lo, up, types, &any_sc);
        if (rc == 0 && any_sc && m->n_sc > 0) rc = KXERR_ALREADY_LOADED;
        if (rc != 0) {
            KXI_Free(&types);
            return rc;
        }
        for (int j = 0; j < n; ++j)
            if (types[j] == 'S') {
                types[j] = 'C';
                sc_cols.push_back(j);
                sc_lo.push_back(lo[j]);
                sc_up.push_back(up[j]);
            }
        undo.swap_in(&m->var_type, types);
        if (!old_lo.empty()) {
            std::copy(lo.begin(), lo.end(), m->lower);
            std::copy(up.begin(), up.end(), m->upper);
        }
        m->mipsol = nullptr;
    }
    int rc = 0;
    bool sc_loaded = false;
    if (!sc_cols.empty()) {
        rc = KXloadSemiContData(m, static_cast<int>(sc_cols.size()), sc_cols.data(), sc_lo.data(), sc_up.data());
        sc_loaded = rc == 0;
    }
    if (rc == 0 && m->inst == nullptr) rc = KXI_LoadIntStats(m);
    if (rc != 0) {
        if (sc_loaded) {
            for (size_t k = 0; k < sc_cols.size(); ++k) {
                m->lower[sc_cols[k]] = sc_lo[k];
                m->upper[sc_cols[k]] = sc_up[k];
            }
            KXdeleteSCData(m);
        }
        if (!old_lo.empty()) {
            std::copy(old_lo.begin(), old_lo.end(), m->lower);
            std::copy(old_up.begin(), old_up.end(), m->upper);
        }
        undo.rollback();
        if (m->mipsol == nullptr) m->mipsol = old_mip;
        if (m->inst == nullptr) KXI_LoadIntStats(m);
        return rc;
    }
    undo.commit();
    if (m->mipsol == nullptr && old_mip != nullptr) KXmipdeleteSolution(&old_mip);
    return 0;
}

extern "C" int KXloadSETSData(KXmodel pModel, int nSETS, const char *pszSETStype, const int *paiCARDnum,
                              const int *paiSETSbegcol, const int *paiSETScols)
{
    if (nSETS == 0) return 0;
    if (pModel == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    KXmodel m = pModel;
    if (m->n_sets > 0) return KXERR_ALREADY_LOADED;
    if (!pszSETStype || !paiSETSbegcol || !paiSETScols) return KXERR_ILLEGAL_NULL_POINTER;
    if (nSETS < 0) return KXERR_ERROR_IN_INPUT;
    const int n = m->n_vars;
    bool any_card = false;
    int *marker = nullptr;
    if (alloc_zero(&marker, static_cast<uint64_t>(std::max(n, 1)))) return KXERR_OUT_OF_MEMORY;
    int rc = paiSETSbegcol[0] < 0 ? KXERR_ERROR_IN_INPUT : 0;
    for (int k = 0; rc == 0 && k < nSETS; ++k) {
        const int kind = static_cast<unsigned char>(pszSETStype[k]);
        const int cnt = paiSETSbegcol[k + 1] - paiSETSbegcol[k];
        if (kind < 1 || kind > 4) {
            rc = KXERR_INVALID_CONSTRAINT_TYPE;
        } else if (cnt < 0) {
            rc = KXERR_INVALID_COLUMN_LENGTHS;
        } else if (kind == 4) {
            any_card = true;
            if (!paiCARDnum)
                rc = KXERR_ILLEGAL_NULL_POINTER;
            else if (paiCARDnum[k] < 0)
                rc = KXERR_VALUES_OUT_OF_RANGE;
        } else if (cnt < (kind == 2 ? 2 : 1)) {
            rc = KXERR_INVALID_COLUMN_LENGTHS;
        }
        for (int p = paiSETSbegcol[k]; rc == 0 && p < paiSETSbegcol[k + 1]; ++p) {
            const int j = paiSETScols[p];
            if (j < 0 || j >= n || marker[j] == k + 1)
                rc = KXERR_COLUMN_INDEX_OUT_OF_RANGE;
            else
                marker[j] = k + 1;
        }
    }
    KXI_Free(&marker);
    if (rc != 0) return rc;
    const int nnz = paiSETSbegcol[nSETS] - paiSETSbegcol[0];
    const uint64_t ns = static_cast<uint64_t>(nSETS);
    char *type = nullptr;
    int *card = nullptr, *beg = nullptr, *len = nullptr, *state = nullptr, *cols = nullptr;
    if (alloc_copy(&type, pszSETStype, ns) || alloc_zero(&beg, ns + 1) || alloc_zero(&len, ns) ||
        alloc_zero(&state, ns) || alloc_zero(&cols, static_cast<uint64_t>(nnz)) ||
        (any_card && alloc_zero(&card, ns))) {
        KXI_Free(&type);
        KXI_Free(&beg);
        KXI_Free(&len);
        KXI_Free(&state);
        KXI_Free(&cols);
        KXI_Free(&card);
        return KXERR_OUT_OF_MEMORY;
    }
    int w = 0;
    for (int k = 0; k < nSETS; ++k) {
        if (card) card[k] = paiCARDnum[k];
        len[k] = paiSETSbegcol[k + 1] - paiSETSbegcol[k];
        beg[k] = w;
        for (int p = paiSETSbegcol[k]; p < paiSETSbegcol[k + 1]; ++p) cols[w++] = paiSETScols[p];
    }
    beg[nSETS] = w;
    Undo undo;
    undo.swap_in(&m->set_type, type);
    undo.swap_in(&m->set_card, card);
    undo.swap_in(&m->set_beg, beg);
    undo.swap_in(&m->set_len, len);
    undo.swap_in(&m->set_state, state);
    undo.swap_in(&m->set_cols, cols);
    m->n_sets = m->n_sets_alloc = nSETS;
    m->set_nnz = m->set_nnz_alloc = nnz;
    rc = kxi_load_epilogue(m, KXI_LoadSETStats);
    if (rc != 0) {
        undo.rollback();
        m->n_sets = m->n_sets_alloc = 0;
        m->set_nnz = m->set_nnz_alloc = 0;
    }
    return rc;
}
