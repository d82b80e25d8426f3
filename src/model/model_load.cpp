/* Loading a linear program into an empty model, and ordering the rows of
 * its columns. */
#include "model/model_load.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "env/memory.h"
#include "model/input_values.h"
#include "model/model_lifecycle.h"
#include "model/model_params.h"
#include "model/model_release.h"
#include "model/model_results.h"
#include "model/model_stats.h"

namespace {

bool valid_row_type(char t) { return t == 'E' || t == 'G' || t == 'L' || t == 'N'; }

/* Every check of the load, in order, before anything is written. */
int check_lp(KXmodel m, int nCons, int nVars, int dObjSense, double dObjConst, const double *padC,
             const double *padB, const char *pszConTypes, int nAnnz, const int *paiAcols, const int *panAcols,
             const double *padAcoef, const int *paiArows, const double *padL, const double *padU)
{
    if (m->n_cons > 0 || m->n_vars > 0) return KXERR_ALREADY_LOADED;
    if (nCons < 0 || nVars < 0 || nAnnz < 0) return KXERR_ERROR_IN_INPUT;
    if ((nVars > 0 && !padC) || (nCons > 0 && (!padB || !pszConTypes)) || !paiAcols)
        return KXERR_ILLEGAL_NULL_POINTER;
    const int extent = paiAcols[nVars];
    if (extent > 0 && (!paiArows || !padAcoef)) return KXERR_ILLEGAL_NULL_POINTER;
    if (extent < nAnnz) return KXERR_INVALID_TOTAL_NONZEROS;
    if (dObjSense != 1 && dObjSense != -1) return KXERR_INVALID_OBJSENSE;
    for (int i = 0; i < nCons; ++i)
        if (!valid_row_type(pszConTypes[i])) return KXERR_INVALID_CONSTRAINT_TYPE;
    if (paiAcols[0] < 0) return KXERR_INVALID_COLUMN_STARTS;
    int64_t total = 0;
    for (int j = 0; j < nVars; ++j) {
        if (paiAcols[j + 1] < paiAcols[j]) return KXERR_INVALID_COLUMN_STARTS;
        const int slot = paiAcols[j + 1] - paiAcols[j];
        const int len = panAcols ? panAcols[j] : slot;
        if (panAcols && (len < 0 || len > slot)) return KXERR_INVALID_COLUMN_LENGTHS;
        total += len;
    }
    if (total != nAnnz) return KXERR_INVALID_TOTAL_NONZEROS;
    for (int j = 0; j < nVars; ++j) {
        const int len = panAcols ? panAcols[j] : paiAcols[j + 1] - paiAcols[j];
        for (int p = paiAcols[j]; p < paiAcols[j] + len; ++p)
            if (paiArows[p] < 0 || paiArows[p] >= nCons) return KXERR_INDEX_OUT_OF_RANGE;
    }
    /* NaN in any number given (the free room of a column slot is not read). */
    if (std::isnan(dObjConst) || kxi_any_nan(padC, nVars) || kxi_any_nan(padB, nCons) ||
        kxi_any_nan(padL, nVars) || kxi_any_nan(padU, nVars) ||
        kxi_any_nan_cols(padAcoef, paiAcols, panAcols, nVars))
        return KXERR_VALUES_OUT_OF_RANGE;
    return 0;
}

int alloc_lp(KXmodel m, int nCons, int ncap, int extent)
{
    /* A model loaded without rows and columns may be loaded again: its
     * one-entry arrays make way for the new ones. */
    KXI_Free(&m->obj_coef);
    KXI_Free(&m->rhs);
    KXI_Free(&m->con_type);
    KXI_Free(&m->col_beg);
    KXI_Free(&m->col_len);
    KXI_Free(&m->row_ndx);
    KXI_Free(&m->coef);
    KXI_Free(&m->lower);
    KXI_Free(&m->upper);
    const uint64_t rows = static_cast<uint64_t>(nCons) + 1;
    const uint64_t cols = static_cast<uint64_t>(ncap);
    const uint64_t ents = static_cast<uint64_t>(extent) + 1;
    if (DoubleMalloc(&m->obj_coef, cols, __FILE__, __LINE__) || DoubleMalloc(&m->rhs, rows, __FILE__, __LINE__) ||
        CharMalloc(&m->con_type, rows, __FILE__, __LINE__) || IntMalloc(&m->col_beg, cols + 1, __FILE__, __LINE__) ||
        IntMalloc(&m->col_len, cols, __FILE__, __LINE__) || IntMalloc(&m->row_ndx, ents, __FILE__, __LINE__) ||
        DoubleMalloc(&m->coef, ents, __FILE__, __LINE__) || DoubleMalloc(&m->lower, cols, __FILE__, __LINE__) ||
        DoubleMalloc(&m->upper, cols, __FILE__, __LINE__))
        return KXERR_OUT_OF_MEMORY;
    return 0;
}

/* Merges repeated rows of every column: a later occurrence adds its value
 * to the first one and is dropped. */
void merge_rows(KXmodel m, int *marker)
{
    for (int j = 0; j < m->n_vars; ++j) {
        const int beg = m->col_beg[j];
        int w = beg;
        for (int p = beg; p < beg + m->col_len[j]; ++p) {
            const int i = m->row_ndx[p];
            if (marker[i] > 0) {
                m->coef[marker[i] - 1] += m->coef[p];
                continue;
            }
            m->row_ndx[w] = i;
            m->coef[w] = m->coef[p];
            marker[i] = ++w;
        }
        for (int p = beg; p < w; ++p) marker[m->row_ndx[p]] = 0;
        m->col_len[j] = w - beg;
    }
}

}  // namespace

extern "C" int KXloadLPData(KXmodel pModel, int nCons, int nVars, int dObjSense, double dObjConst,
                            const double *padC, const double *padB, const char *pszConTypes, int nAnnz,
                            const int *paiAcols, const int *panAcols, const double *padAcoef,
                            const int *paiArows, const double *padL, const double *padU)
{
    if (pModel == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    KXmodel m = pModel;
    int rc = check_lp(m, nCons, nVars, dObjSense, dObjConst, padC, padB, pszConTypes, nAnnz, paiAcols, panAcols,
                      padAcoef, paiArows, padL, padU);
    if (rc != 0) return rc;

    const int old_sense = m->obj_sense;
    const int extent = paiAcols[nVars];
    const int ncap = std::max(nVars, 1);
    int *marker = nullptr;
    rc = alloc_lp(m, nCons, ncap, extent);
    if (rc == 0 && IntCalloc(&marker, static_cast<uint64_t>(nCons) + 1, __FILE__, __LINE__)) rc = KXERR_OUT_OF_MEMORY;
    if (rc == 0) {
        m->n_cons = nCons;
        m->n_vars = nVars;
        m->n_cons_cap = nCons;
        m->n_vars_cap = ncap;
        m->nnz_cap = extent;
        m->cols_sorted = 0;
        m->obj_sense = dObjSense;
        m->obj_const = dObjConst;
        if (nVars > 0) std::memcpy(m->obj_coef, padC, sizeof(double) * static_cast<size_t>(nVars));
        if (nCons > 0) {
            /* a right-hand side at or beyond 1e30 means no limit, as a bound does */
            for (int i = 0; i < nCons; ++i) m->rhs[i] = kxi_clip_inf(padB[i]);
            std::memcpy(m->con_type, pszConTypes, static_cast<size_t>(nCons));
        }
        m->rhs[nCons] = 0.0;
        m->con_type[nCons] = '\0';
        std::memcpy(m->col_beg, paiAcols, sizeof(int) * (static_cast<size_t>(nVars) + 1));
        if (extent > 0) {
            std::memcpy(m->row_ndx, paiArows, sizeof(int) * static_cast<size_t>(extent));
            std::memcpy(m->coef, padAcoef, sizeof(double) * static_cast<size_t>(extent));
        }
        for (int j = 0; j < nVars; ++j) m->col_len[j] = panAcols ? panAcols[j] : paiAcols[j + 1] - paiAcols[j];
        merge_rows(m, marker);
        /* The count stays the one given, also when repeated rows merged. */
        m->n_nonz = nAnnz;
        for (int j = 0; j < nVars; ++j) {
            m->lower[j] = padL ? std::max(padL[j], -KXI_INF) : 0.0;
            m->upper[j] = padU ? std::min(padU[j], KXI_INF) : KXI_INF;
        }
        m->model_state = KX_STATUS_LOADED;
        if (m->inst == nullptr) rc = KXI_LoadBaseStats(m);
    }
    KXI_Free(&marker);
    if (rc != 0) {
        kxi_model_reset(m);
        m->obj_sense = old_sense;
    }
    return rc;
}

extern "C" int kxi_model_live_nonz(KXmodel model)
{
    if (model == nullptr || model->col_len == nullptr) return 0;
    int total = 0;
    for (int j = 0; j < model->n_vars; ++j) total += model->col_len[j];
    return total;
}

extern "C" int KXtransposeA(KXmodel model)
{
    if (model == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    const int m = model->n_cons, n = model->n_vars;
    if (m <= 0 || n <= 0) return 0;
    int *start = nullptr, *cols = nullptr;
    double *vals = nullptr;
    const uint64_t ents = static_cast<uint64_t>(model->nnz_cap) + 1;
    if (IntCalloc(&start, 2 * static_cast<uint64_t>(m) + 1, __FILE__, __LINE__) ||
        IntMalloc(&cols, ents, __FILE__, __LINE__) || DoubleMalloc(&vals, ents, __FILE__, __LINE__)) {
        KXI_Free(&start);
        KXI_Free(&cols);
        KXI_Free(&vals);
        return KXERR_OUT_OF_MEMORY;
    }
    int *count = start + m + 1;
    for (int j = 0; j < n; ++j)
        for (int p = model->col_beg[j]; p < model->col_beg[j] + model->col_len[j]; ++p) ++count[model->row_ndx[p]];
    start[0] = 0;
    for (int i = 0; i < m; ++i) {
        start[i + 1] = start[i] + count[i];
        count[i] = start[i];
    }
    for (int j = 0; j < n; ++j)
        for (int p = model->col_beg[j]; p < model->col_beg[j] + model->col_len[j]; ++p) {
            const int q = count[model->row_ndx[p]]++;
            cols[q] = j;
            vals[q] = model->coef[p];
        }
    for (int j = 0; j < n; ++j) model->col_len[j] = 0;
    for (int i = 0; i < m; ++i)
        for (int q = start[i]; q < start[i + 1]; ++q) {
            const int j = cols[q];
            const int p = model->col_beg[j] + model->col_len[j]++;
            model->row_ndx[p] = i;
            model->coef[p] = vals[q];
        }
    if (model->cut_pool) model->cut_flag = 0;
    model->cols_sorted = 1;
    KXI_Free(&start);
    KXI_Free(&cols);
    KXI_Free(&vals);
    return 0;
}

extern "C" int kxi_load_epilogue(KXmodel model, int (*stats)(KXmodel))
{
    if (model == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    int rc = 0;
    if (model->sol) {
        model->sol->model_status = KX_STATUS_LOADED;
        if (model->sol->primal_status != KX_STATUS_UNLOADED) model->sol->primal_status = KX_STATUS_UNKNOWN;
        model->sol->method = 0;
        rc = KXreallocateSolution(model);
    }
    if (!kxi_model_mip_mode(model)) KXmipdeleteSolution(&model->mipsol);
    KXfreeSolverMemory(model);
    const int src = stats ? stats(model) : 0;
    return rc != 0 ? rc : src;
}
