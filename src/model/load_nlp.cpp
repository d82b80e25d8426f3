/* Nonlinear structure: the nonlinear positions of the column-major matrix
 * (missing ones inserted with value 0) and the nonlinear objective columns;
 * and the dense black-box loader.
 *
 * A refused load changes nothing visible: everything is checked first, the
 * new arrays are made, the column slots widened, and only then are the
 * missing entries inserted and the new arrays swapped in.  Only free slot
 * space from widening may stay after a failure. */
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

#include "mip/bandb_pam.h"
#include "model/input_values.h"
#include "model/load_common.h"
#include "model/load_nlp.h"
#include "model/model_load.h"
#include "model/model_release.h"
#include "model/model_results.h"
#include "model/model_stats.h"

using kxi_load::alloc_copy;
using kxi_load::alloc_zero;

namespace {

struct Work {
    int *stamp = nullptr;    /* m: last column that touched the row, plus 1 */
    int *pos = nullptr;      /* m: position of the row in that column */
    int *missing = nullptr;  /* n: nonlinear rows the column lacks */
    char *used = nullptr;    /* flags over positions of one column */
    ~Work()
    {
        KXI_Free(&stamp);
        KXI_Free(&pos);
        KXI_Free(&missing);
        KXI_Free(&used);
    }
};

/* Objective columns: in range, once each. */
int check_objective(int n, int count, const int *cols, int *mark)
{
    for (int k = 0; k < count; ++k) {
        const int c = cols[k];
        if (c < 0 || c >= n) return KXERR_INDEX_OUT_OF_RANGE;
        if (mark[c]) return KXERR_INDEX_DUPLICATE;
        mark[c] = 1;
    }
    return 0;
}

/* Ranks the marked columns in ascending order: flags get 1-based ranks. */
void rank_objective(int n, int *flags, int *cols)
{
    int r = 0;
    for (int j = 0; j < n; ++j)
        if (flags[j]) {
            cols[r] = j;
            flags[j] = ++r;
        }
}

/* Marks the rows of column j's matrix entries in the work arrays. */
void map_column(const KXmodel m, int j, Work &w)
{
    const int s = m->col_beg[j];
    for (int p = m->col_len[j] - 1; p >= 0; --p) {
        const int r = m->row_ndx[s + p];
        w.stamp[r] = j + 1;
        w.pos[r] = p;  /* the first entry of a repeated row wins */
    }
}

/* Inserts column j's missing rows (given ascending in add[0..k)) at their
 * places; the slot has room. */
void insert_rows(KXmodel m, int j, const int *add, int k)
{
    const int s = m->col_beg[j];
    int src = m->col_len[j] - 1, dst = m->col_len[j] + k - 1;
    for (int a = k - 1; a >= 0; --a) {
        while (src >= 0 && m->row_ndx[s + src] > add[a]) {
            m->row_ndx[s + dst] = m->row_ndx[s + src];
            m->coef[s + dst] = m->coef[s + src];
            --src;
            --dst;
        }
        m->row_ndx[s + dst] = add[a];
        m->coef[s + dst] = 0.0;
        --dst;
    }
    m->col_len[j] += k;
    m->n_nonz += k;
}

}  // namespace

extern "C" {

int KXloadNLPData(KXmodel pModel, const int *paiNlpBeg, const int *panNlpLen, const double *padNlpVal,
                  const int *paiNlpRow, int nObjNlp, const int *paiObjNlp, const double *padObjNlpVal)
{
    KXmodel m = pModel;
    if (!m || !paiNlpBeg || !panNlpLen || !paiNlpRow) return KXERR_ILLEGAL_NULL_POINTER;
    if (nObjNlp > 0 && !paiObjNlp) return KXERR_ILLEGAL_NULL_POINTER;
    if (nObjNlp < 0) return KXERR_ERROR_IN_INPUT;
    const int n = m->n_vars, rows = m->n_cons;
    if (n > 0 && (!m->col_beg || !m->col_len)) return KXERR_ILLEGAL_NULL_POINTER;

    /* Begins and lengths. */
    int64_t total = 0;
    for (int j = 0; j < n; ++j) {
        if (paiNlpBeg[j] < 0 || panNlpLen[j] < 0 || (j > 0 && paiNlpBeg[j] < paiNlpBeg[j - 1]))
            return KXERR_ERROR_IN_INPUT;
        total += panNlpLen[j];
    }
    if (total + nObjNlp + 1 > INT_MAX) return KXERR_ERROR_IN_INPUT;
    for (int j = 0; padNlpVal && j < n; ++j)
        if (panNlpLen[j] > 0 && kxi_any_nan(padNlpVal + paiNlpBeg[j], panNlpLen[j])) return KXERR_VALUES_OUT_OF_RANGE;
    if (kxi_any_nan(padObjNlpVal, nObjNlp)) return KXERR_VALUES_OUT_OF_RANGE;

    Work w;
    const uint64_t um = static_cast<uint64_t>(rows), un = static_cast<uint64_t>(n);
    if (alloc_zero(&w.stamp, um) || alloc_zero(&w.pos, um) || alloc_zero(&w.missing, un))
        return KXERR_OUT_OF_MEMORY;

    /* Rows in range and once per column. */
    for (int j = 0; j < n; ++j) {
        const int *r = paiNlpRow + paiNlpBeg[j];
        for (int k = 0; k < panNlpLen[j]; ++k) {
            if (r[k] < 0 || r[k] >= rows) return KXERR_INDEX_OUT_OF_RANGE;
            if (w.stamp[r[k]] == j + 1) return KXERR_INDEX_DUPLICATE;
            w.stamp[r[k]] = j + 1;
        }
    }
    int *obj_mark = nullptr;
    if (alloc_zero(&obj_mark, std::max<uint64_t>(un, static_cast<uint64_t>(m->n_vars_cap)))) return KXERR_OUT_OF_MEMORY;
    int rc = check_objective(n, nObjNlp, paiObjNlp, obj_mark);
    if (rc) {
        KXI_Free(&obj_mark);
        return rc;
    }

    if (!m->cols_sorted && (rc = KXtransposeA(m)) != 0) {
        KXI_Free(&obj_mark);
        return rc;
    }

    /* Missing rows per column. */
    std::fill(w.stamp, w.stamp + rows, 0);
    int64_t inserted = 0;
    for (int j = 0; j < n; ++j) {
        if (panNlpLen[j] == 0) continue;
        map_column(m, j, w);
        const int *r = paiNlpRow + paiNlpBeg[j];
        for (int k = 0; k < panNlpLen[j]; ++k)
            if (w.stamp[r[k]] != j + 1) ++w.missing[j];
        inserted += w.missing[j];
    }
    if (static_cast<int64_t>(m->n_nonz) + inserted > INT_MAX) {
        KXI_Free(&obj_mark);
        return KXERR_OUT_OF_MEMORY;
    }

    /* The new structure. */
    const uint64_t ncap = std::max<uint64_t>(un, static_cast<uint64_t>(m->n_vars_cap));
    const uint64_t mcap = std::max<uint64_t>(um, static_cast<uint64_t>(m->n_cons_cap)) + 1;
    int *col_beg = nullptr, *col_len = nullptr, *row_ndx = nullptr, *row_flags = nullptr, *obj_cols = nullptr;
    if (alloc_zero(&col_beg, ncap + 1) || alloc_copy(&col_len, panNlpLen, un) ||
        alloc_zero(&row_ndx, static_cast<uint64_t>(total + nObjNlp + 1)) || alloc_zero(&row_flags, mcap) ||
        alloc_zero(&obj_cols, ncap)) {
        rc = KXERR_OUT_OF_MEMORY;
    }
    /* Room for the missing rows; only free slot space is added. */
    if (rc == 0 && inserted > 0) {
        rc = KXaddEmptySpacesAcolumns(m, w.missing);
    }
    int longest = 0;
    for (int j = 0; rc == 0 && j < n; ++j) longest = std::max(longest, m->col_len[j] + w.missing[j]);
    if (rc == 0 && alloc_zero(&w.used, static_cast<uint64_t>(longest))) rc = KXERR_OUT_OF_MEMORY;
    if (rc) {
        KXI_Free(&col_beg);
        KXI_Free(&col_len);
        KXI_Free(&row_ndx);
        KXI_Free(&row_flags);
        KXI_Free(&obj_cols);
        KXI_Free(&obj_mark);
        return rc;
    }

    /* From here on nothing can fail. */
    KXfreeNLPSolverMemory(m);
    std::fill(w.stamp, w.stamp + rows, 0);
    int n_nlp_vars = 0, n_nlp_cons = 0, at = 0;
    int *add = w.pos;  /* reused below as the list of rows to insert */
    for (int j = 0; j < n; ++j) {
        col_beg[j] = at;
        const int len = panNlpLen[j];
        if (len == 0) continue;
        ++n_nlp_vars;
        const int *r = paiNlpRow + paiNlpBeg[j];
        if (w.missing[j] > 0) {
            map_column(m, j, w);
            int k = 0;
            for (int t = 0; t < len; ++t)
                if (w.stamp[r[t]] != j + 1) add[k++] = r[t];
            std::sort(add, add + k);
            insert_rows(m, j, add, k);
        }
        map_column(m, j, w);
        const int s = m->col_beg[j];
        for (int t = 0; t < len; ++t) {
            const int p = w.pos[r[t]];
            w.used[p] = 1;
            if (padNlpVal) m->coef[s + p] = padNlpVal[paiNlpBeg[j] + t];
            if (row_flags[r[t]]++ == 0) ++n_nlp_cons;
        }
        for (int p = 0; p < m->col_len[j]; ++p)
            if (w.used[p]) {
                row_ndx[at++] = p;
                w.used[p] = 0;
            }
    }
    col_beg[n] = at;
    if (inserted > 0) {
        m->row_copy_valid = 0;
        KXfreeRowMemory(m);
    }

    /* Objective. */
    if (nObjNlp > 0) ++n_nlp_cons;
    for (int k = 0; k < nObjNlp; ++k) {
        const int c = paiObjNlp[k];
        if (panNlpLen[c] == 0) ++n_nlp_vars;
        if (padObjNlpVal) m->obj_coef[c] = padObjNlpVal[k];
    }
    rank_objective(n, obj_mark, obj_cols);

    KXI_Free(&m->nlp_col_beg);
    KXI_Free(&m->nlp_col_len);
    KXI_Free(&m->nlp_row_ndx);
    KXI_Free(&m->nlp_row_flags);
    KXI_Free(&m->nlp_obj_cols);
    KXI_Free(&m->nlp_obj_flags);
    m->nlp_col_beg = col_beg;
    m->nlp_col_len = col_len;
    m->nlp_row_ndx = row_ndx;
    m->nlp_row_flags = row_flags;
    m->nlp_obj_cols = obj_cols;
    m->nlp_obj_flags = obj_mark;
    m->nlpNnzCapacity = static_cast<int>(total + nObjNlp + 1);
    m->nlp_nnz = static_cast<int>(total);
    m->n_nlp_obj = nObjNlp;
    m->n_nlp_vars = n_nlp_vars;
    m->n_nlp_cons = n_nlp_cons;
    if (m->BandBPam) m->BandBPam->nlp_convex = 0;

    KXmipdeleteSolution(&m->mipsol);
    if (!m->inst) (void)KXI_LoadNLPStats(m);
    return 0;
}

int KXloadNLPObjectiveData(KXmodel model, int nObjNlp, const int *paiObjNlp, const double *padObjNlpVal)
{
    if (!model || (nObjNlp > 0 && !paiObjNlp)) return KXERR_ILLEGAL_NULL_POINTER;
    if (nObjNlp < 0) return KXERR_ERROR_IN_INPUT;
    if (nObjNlp == 0) {
        model->n_nlp_obj = 0;
        KXI_Free(&model->nlp_obj_cols);
        KXI_Free(&model->nlp_obj_flags);
        return 0;
    }
    const int n = model->n_vars;
    int *flags = nullptr, *cols = nullptr;
    if (alloc_zero(&flags, std::max<uint64_t>(static_cast<uint64_t>(n), static_cast<uint64_t>(model->n_vars_cap))) ||
        alloc_zero(&cols, static_cast<uint64_t>(nObjNlp))) {
        KXI_Free(&flags);
        return KXERR_OUT_OF_MEMORY;
    }
    /* Callers list each column once; a repeat is marked once. */
    for (int k = 0; k < nObjNlp; ++k)
        if (paiObjNlp[k] < 0 || paiObjNlp[k] >= n) {
            KXI_Free(&flags);
            KXI_Free(&cols);
            return KXERR_INDEX_OUT_OF_RANGE;
        }
    for (int k = 0; k < nObjNlp; ++k) {
        flags[paiObjNlp[k]] = 1;
        if (padObjNlpVal) model->obj_coef[paiObjNlp[k]] = padObjNlpVal[k];
    }
    rank_objective(n, flags, cols);
    KXI_Free(&model->nlp_obj_cols);
    KXI_Free(&model->nlp_obj_flags);
    model->nlp_obj_cols = cols;
    model->nlp_obj_flags = flags;
    model->n_nlp_obj = nObjNlp;
    return 0;
}

int kxi_nlp_dense_code(int nCons, int nVars, int **code, int *n_code, double **numbers, int **row_beg,
                       int **row_len)
{
    *code = nullptr;
    *numbers = nullptr;
    *row_beg = *row_len = nullptr;
    *n_code = 0;
    if (nCons < 0 || nVars < 0) return KXERR_ERROR_IN_INPUT;
    const int64_t block = 2 * static_cast<int64_t>(nVars) + 4;
    const int64_t words = block * (static_cast<int64_t>(nCons) + 1);
    if (words > INT_MAX) return KXERR_ERROR_IN_INPUT;
    const uint64_t rows = static_cast<uint64_t>(nCons) + 1;
    if (alloc_zero(code, static_cast<uint64_t>(words)) || alloc_zero(numbers, rows) || alloc_zero(row_beg, rows) ||
        alloc_zero(row_len, rows)) {
        KXI_Free(code);
        KXI_Free(numbers);
        KXI_Free(row_beg);
        KXI_Free(row_len);
        return KXERR_OUT_OF_MEMORY;
    }
    int *w = *code;
    for (int k = 0; k <= nCons; ++k) {
        (*numbers)[k] = k - 1.0;
        (*row_beg)[k] = static_cast<int>(block * k);
        (*row_len)[k] = static_cast<int>(block);
        *w++ = EP_PUSH_NUM;
        *w++ = k;
        for (int j = 0; j < nVars; ++j) {
            *w++ = EP_PUSH_VAR;
            *w++ = j;
        }
        *w++ = EP_USER;
        *w++ = nVars + 1;
    }
    *n_code = static_cast<int>(words);
    return 0;
}

int KXloadNLPDense(KXmodel pModel, int nCons, int nVars, int dObjSense, const char *pszConTypes,
                   const char *pszVarTypes, const double *padX0, const double *padL, const double *padU)
{
    if (!pModel) return KXERR_ILLEGAL_NULL_POINTER;
    int *code = nullptr, *beg = nullptr, *len = nullptr, n_code = 0;
    double *numbers = nullptr;
    int rc = kxi_nlp_dense_code(nCons, nVars, &code, &n_code, &numbers, &beg, &len);
    if (rc == 0) {
        const int sense[1] = {dObjSense};
        rc = KXloadInstruct(pModel, nCons, 1, nVars, nCons + 1, sense, pszConTypes, pszVarTypes, code, n_code,
                            nullptr, numbers, padX0, beg, len, beg + 1, len + 1, padL, padU);
    }
    KXI_Free(&code);
    KXI_Free(&numbers);
    KXI_Free(&beg);
    KXI_Free(&len);
    return rc;
}

}  // extern "C"
