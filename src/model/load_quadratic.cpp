/* Quadratic terms of the objective and of constraint rows, stored grouped
 * by row.  A refused load leaves the earlier terms in place. */
#include <algorithm>

#include "mip/bandb_pam.h"
#include "model/input_values.h"
#include "model/load_common.h"
#include "model/load_quadratic.h"
#include "model/model_load.h"
#include "model/model_params.h"
#include "model/model_release.h"
#include "model/model_stats.h"

using kxi_load::alloc_zero;
using kxi_load::Undo;

namespace {

/* Bit of KX_IPARAM_NLP_LINEARZ that sends quadratic terms through the
 * linearisation of integer products. */
constexpr int kLinearizeQuadratic = 4;

struct QcArrays {
    int *len = nullptr, *ndx = nullptr, *beg = nullptr, *aux = nullptr;
    int *map = nullptr, *rows = nullptr, *c1 = nullptr, *c2 = nullptr, *col_terms = nullptr;
    double *coef = nullptr, *work = nullptr;
    void release()
    {
        KXI_Free(&len);
        KXI_Free(&ndx);
        KXI_Free(&beg);
        KXI_Free(&aux);
        KXI_Free(&map);
        KXI_Free(&rows);
        KXI_Free(&c1);
        KXI_Free(&c2);
        KXI_Free(&col_terms);
        KXI_Free(&coef);
        KXI_Free(&work);
    }
};

/* Groups the terms [b, e) by their first column in order of first
 * occurrence, then merges repeated column pairs of a group into the first
 * of them with the mean coefficient (the others get 0).  mark1 and mark2
 * hold one zero per column on entry and on exit; tmp_* hold e - b. */
bool group_row(int b, int e, int *c1, int *c2, double *coef, int *mark1, int *mark2, int *tmp_c1, int *tmp_c2,
               double *tmp_coef, int *cnt)
{
    const int len = e - b;
    int ngroups = 0;
    /* count per group, group ids in order of first occurrence */
    for (int p = b; p < e; ++p) {
        int &g = mark1[c1[p]];
        if (g == 0) {
            g = ++ngroups;
            cnt[g - 1] = 0;
        }
        ++cnt[g - 1];
    }
    int run = 0;
    for (int g = 0; g < ngroups; ++g) {
        const int c = cnt[g];
        cnt[g] = run;
        run += c;
    }
    for (int p = b; p < e; ++p) {
        const int q = cnt[mark1[c1[p]] - 1]++;
        tmp_c1[q] = c1[p];
        tmp_c2[q] = c2[p];
        tmp_coef[q] = coef[p];
    }
    for (int q = 0; q < len; ++q) mark1[tmp_c1[q]] = 0;
    bool merged = false;
    /* merge within each group; cnt[q] counts the terms merged into q */
    int q = 0;
    while (q < len) {
        int r = q;
        while (r < len && tmp_c1[r] == tmp_c1[q]) ++r;
        for (int k = q; k < r; ++k) {
            int &first = mark2[tmp_c2[k]];
            if (first == 0) {
                first = k + 1;
                cnt[k] = 1;
            } else {
                tmp_coef[first - 1] += tmp_coef[k];
                ++cnt[first - 1];
                cnt[k] = 0;
                tmp_coef[k] = 0.0;
                merged = true;
            }
        }
        for (int k = q; k < r; ++k) {
            if (mark2[tmp_c2[k]] == k + 1 && cnt[k] > 1) tmp_coef[k] /= cnt[k];
        }
        for (int k = q; k < r; ++k) mark2[tmp_c2[k]] = 0;
        q = r;
    }
    std::copy(tmp_c1, tmp_c1 + len, c1 + b);
    std::copy(tmp_c2, tmp_c2 + len, c2 + b);
    std::copy(tmp_coef, tmp_coef + len, coef + b);
    return merged;
}

/* Builds the grouped arrays into a; 0 or 2001. */
int build(KXmodel m, int n, const int *rows, const int *cols1, const int *cols2, const double *coef, QcArrays &a,
          int *out_rows, int *out_nnz, int *out_vars)
{
    const int nc = m->n_cons, nv = m->n_vars;
    const uint64_t slots = static_cast<uint64_t>(std::max(m->n_cons_cap, nc)) + 1;
    int *count = nullptr;
    if (alloc_zero(&count, slots)) return KXERR_OUT_OF_MEMORY;
    int t = 0;
    for (int k = 0; k < n; ++k)
        if (coef[k] != 0.0) {
            ++count[rows[k] + 1];
            ++t;
        }
    int g = 0, longest = 0;
    for (int r = 0; r <= nc; ++r)
        if (count[r] > 0) {
            ++g;
            longest = std::max(longest, count[r]);
        }
    const uint64_t ug = static_cast<uint64_t>(g), ut = static_cast<uint64_t>(t);
    const uint64_t un = static_cast<uint64_t>(std::max(nv, 1));
    int *mark = nullptr, *tmp_i = nullptr, *cnt = nullptr;
    double *tmp_d = nullptr;
    int rc = 0;
    if (alloc_zero(&a.len, ug) || alloc_zero(&a.ndx, ug) || alloc_zero(&a.beg, ug) || alloc_zero(&a.aux, ug) ||
        alloc_zero(&a.map, slots) || alloc_zero(&a.rows, ut) || alloc_zero(&a.c1, ut) || alloc_zero(&a.c2, ut) ||
        alloc_zero(&a.coef, ut) || alloc_zero(&a.col_terms, un) ||
        alloc_zero(&a.work, 2 * static_cast<uint64_t>(std::max(m->n_vars_cap, nv))) || alloc_zero(&mark, 2 * un) ||
        alloc_zero(&tmp_i, 2 * static_cast<uint64_t>(longest)) || alloc_zero(&cnt, static_cast<uint64_t>(longest)) ||
        alloc_zero(&tmp_d, static_cast<uint64_t>(longest)))
        rc = KXERR_OUT_OF_MEMORY;
    if (rc == 0) {
        /* number the quadratic rows in ascending order, the objective first */
        int k = 0, run = 0;
        for (int r = 0; r <= nc; ++r) {
            if (count[r] == 0) continue;
            a.len[k] = count[r];
            a.ndx[k] = r - 1;
            a.beg[k] = run;
            a.map[r] = k + 1;
            count[r] = run; /* next free position of the row */
            run += a.len[k];
            ++k;
        }
        for (int p = 0; p < n; ++p) {
            if (coef[p] == 0.0) continue;
            const int q = count[rows[p] + 1]++;
            a.rows[q] = rows[p];
            a.c1[q] = std::min(cols1[p], cols2[p]);
            a.c2[q] = std::max(cols1[p], cols2[p]);
            a.coef[q] = coef[p];
        }
        bool merged = false;
        for (int r = 0; r < g; ++r)
            merged |= group_row(a.beg[r], a.beg[r] + a.len[r], a.c1, a.c2, a.coef, mark, mark + un, tmp_i,
                                tmp_i + longest, tmp_d, cnt);
        if (merged) {
            int w = 0;
            for (int r = 0; r < g; ++r) {
                const int b = a.beg[r], e = b + a.len[r];
                a.beg[r] = w;
                for (int p = b; p < e; ++p) {
                    if (a.coef[p] == 0.0) continue;
                    a.rows[w] = a.rows[p];
                    a.c1[w] = a.c1[p];
                    a.c2[w] = a.c2[p];
                    a.coef[w] = a.coef[p];
                    ++w;
                }
                a.len[r] = w - a.beg[r];
            }
            t = w; /* the term arrays keep their length; only t entries are used */
        }
        int vars = 0;
        for (int p = 0; p < t; ++p) {
            ++a.col_terms[a.c1[p]];
            ++a.col_terms[a.c2[p]];
        }
        for (int j = 0; j < nv; ++j) vars += a.col_terms[j] > 0;
        *out_rows = g;
        *out_nnz = t;
        *out_vars = vars;
    }
    KXI_Free(&count);
    KXI_Free(&mark);
    KXI_Free(&tmp_i);
    KXI_Free(&cnt);
    KXI_Free(&tmp_d);
    return rc;
}

}  // namespace

extern "C" int KXloadQCData2(KXmodel model, int n, const int *rows, const int *cols1, const int *cols2,
                             const double *coef)
{
    if (n == 0) return 0;
    if (model == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    KXmodel m = model;
    if (m->cone_nnz != 0) return KXERR_ALREADY_LOADED;
    if (!rows || !cols1 || !cols2 || !coef) return KXERR_ILLEGAL_NULL_POINTER;
    if (n < 0) return KXERR_ERROR_IN_INPUT;
    int convex = 1;
    for (int k = 0; k < n; ++k) {
        if (rows[k] < -1 || rows[k] >= m->n_cons) return KXERR_ROW_INDEX_OUT_OF_RANGE;
        if (cols1[k] < 0 || cols1[k] >= m->n_vars || cols2[k] < 0 || cols2[k] >= m->n_vars)
            return KXERR_COLUMN_INDEX_OUT_OF_RANGE;
        if (coef[k] != 0.0 && rows[k] >= 0 && m->con_type && m->con_type[rows[k]] == 'E') convex = 0;
    }
    QcArrays a;
    int g = 0, t = 0, vars = 0;
    int rc = build(m, n, rows, cols1, cols2, coef, a, &g, &t, &vars);
    if (rc != 0) {
        a.release();
        return rc;
    }
    Undo undo;
    undo.swap_in(&m->qc_row_len, a.len);
    undo.swap_in(&m->qc_row_ndx, a.ndx);
    undo.swap_in(&m->qc_row_beg, a.beg);
    undo.swap_in(&m->qc_row_aux, a.aux);
    undo.swap_in(&m->qc_row_map, a.map);
    undo.swap_in(&m->qc_rows, a.rows);
    undo.swap_in(&m->qc_cols1, a.c1);
    undo.swap_in(&m->qc_cols2, a.c2);
    undo.swap_in(&m->qc_coef, a.coef);
    undo.swap_in(&m->qc_col_terms, a.col_terms);
    undo.swap_in(&m->qc_work, a.work);
    undo.swap_in(&m->qc_shift, static_cast<double *>(nullptr));
    const int old[] = {m->n_qc_rows, m->qc_nnz, m->n_qc_vars, m->n_nlp_vars, m->qc_row_map_cap,
                       m->BandBPam ? m->BandBPam->nlp_convex : 1, m->qc_cursor, m->qcCompressPending};
    m->n_qc_rows = g;
    m->qc_nnz = t;
    m->n_qc_vars = m->n_nlp_vars = vars;
    m->qc_row_map_cap = std::max(m->n_cons_cap, m->n_cons) + 1;
    m->qc_cursor = m->qcCompressPending = 0;
    if (m->BandBPam) m->BandBPam->nlp_convex = convex;
    KXfreeNLPSolverMemory(m);
    rc = kxi_load_epilogue(m, KXI_LoadQCPStats);
    if (rc != 0) {
        undo.rollback();
        m->n_qc_rows = old[0];
        m->qc_nnz = old[1];
        m->n_qc_vars = old[2];
        m->n_nlp_vars = old[3];
        m->qc_row_map_cap = old[4];
        if (m->BandBPam) m->BandBPam->nlp_convex = old[5];
        m->qc_cursor = old[6];
        m->qcCompressPending = old[7];
    }
    return rc;
}

extern "C" int KXloadQCData(KXmodel pModel, int QCnonzeros, const int *QCrowndx, const int *QCcolndx1,
                            const int *QCcolndx2, const double *QCcoef)
{
    if (QCnonzeros == 0) return 0;
    if (!pModel || !QCrowndx || !QCcolndx1 || !QCcolndx2 || !QCcoef) return KXERR_ILLEGAL_NULL_POINTER;
    if (QCnonzeros > 0 && kxi_any_nan(QCcoef, QCnonzeros)) return KXERR_VALUES_OUT_OF_RANGE;
    int linearz = 0;
    kxi_model_get_iparam(pModel, KX_IPARAM_NLP_LINEARZ, &linearz);
    if (linearz & kLinearizeQuadratic)
        return KXlinearizedQCData(pModel, QCnonzeros, QCrowndx, QCcolndx1, QCcolndx2, QCcoef);
    return KXloadQCData2(pModel, QCnonzeros, QCrowndx, QCcolndx1, QCcolndx2, QCcoef);
}
