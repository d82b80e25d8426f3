/* Classification of the quadratic matrix of rows: positive or negative
 * definite or semidefinite, or indefinite.  Blocks whose diagonal and
 * pattern decide are classified on the spot; the others are factorised,
 * sign-normalised, on the matrix of the row's own variables. */
#include <algorithm>

#include "env/memory.h"
#include "linalg/dense_util.h"
#include "linalg/lmat.h"
#include "linalg/qc_services.h"
#include "model/model.h"

#if defined(KORVA_TEST_HOOKS)
int kxi_test_qc_factor_calls = 0;
int (*kxi_test_qc_factor_override)(const lmat *a, int *cls) = nullptr;
#endif

int kxi_map_xsf_type(int t) { return t >= 1 && t <= 5 ? t : KXI_QTYPE_INDEFINITE; }

int kxi_map_xsf_err(int s)
{
    switch (s) {
    case 0: return 0;
    case 10001: return 2001;
    case 10002: return 2201;
    case 10003: return 2202;
    case 10004: return 2203;
    case 10005: return 2010;
    case 10006: return 2002;
    case 10007: return 2204;
    case 10008: return 2205;
    case 10009: return 2206;
    case 10010: return 2204;
    case 10011: return 2207;
    case 10012: return 2208;
    case 10013: return 2209;
    case 10014: return 2210;
    case 10015: return 2025;
    default: return 2015;
    }
}

namespace {

/* Block position of a row with terms, or -1. */
int block_of(KXmodel m, int row)
{
    const int r = row + 1;
    if (m->qc_row_map && r < m->qc_row_map_cap) {
        const int b = m->qc_row_map[r] - 1;
        if (b >= 0 && b < m->n_qc_rows && m->qc_row_ndx[b] == row) return m->qc_row_len[b] > 0 ? b : -1;
    }
    return kxi_qc_find_row(m, row);
}

int factor_class(const lmat *a, int *cls)
{
#if defined(KORVA_TEST_HOOKS)
    ++kxi_test_qc_factor_calls;
    if (kxi_test_qc_factor_override) return kxi_test_qc_factor_override(a, cls);
#endif
    return kxi_qc_factor_class(a, cls);
}

/* One triangle of sigma * Q over the block's own variables (numbered by
 * run): an off-diagonal term in vector min - 1 at index max - 1.  Terms are
 * taken in increasing order of their larger number, so every vector lists
 * its indices in increasing order.  Then the block's class. */
int factorise_block(KXmodel m, int beg, int t, const int *mark, int runs, double sigma, int *type)
{
    korva_dense::Buffer<int> order, head, fill;
    if (order.alloc(static_cast<uint64_t>(t)) || head.alloc(static_cast<uint64_t>(runs) + 1) ||
        fill.alloc(static_cast<uint64_t>(runs)))
        return KXERR_OUT_OF_MEMORY;
    lmat *a = lmat_make(runs, runs, t);
    if (!a) return KXERR_OUT_OF_MEMORY;
    int *start = a->adjlist;
    std::fill(head.p, head.p + runs + 1, 0);
    for (int k = beg; k < beg + t; ++k) {
        const int u = mark[m->qc_cols1[k]], v = mark[m->qc_cols2[k]];
        ++start[std::min(u, v)]; /* counted one ahead */
        ++head.p[std::max(u, v)];
    }
    for (int r = 0; r < runs; ++r) {
        start[r + 1] += start[r];
        head.p[r + 1] += head.p[r];
    }
    for (int k = beg; k < beg + t; ++k) {
        const int hi = std::max(mark[m->qc_cols1[k]], mark[m->qc_cols2[k]]) - 1;
        order.p[head.p[hi]++] = k;
    }
    std::copy(start, start + runs, fill.p);
    for (int q = 0; q < t; ++q) {
        const int k = order.p[q];
        const int u = mark[m->qc_cols1[k]] - 1, v = mark[m->qc_cols2[k]] - 1;
        const int at = fill.p[std::min(u, v)]++;
        a->subs[at] = std::max(u, v);
        a->vals[at] = sigma * m->qc_coef[k];
    }
    int cls = 0;
    const int rc = factor_class(a, &cls);
    lmat_destroy(&a);
    if (rc) return rc;
    /* In a normalised block only a clean positive (semi)definite report
     * stands; anything else means sigma * Q is indefinite. */
    const int c = kxi_map_xsf_type(cls);
    if (c == KXI_QTYPE_POSDEF) *type = sigma > 0 ? KXI_QTYPE_POSDEF : KXI_QTYPE_NEGDEF;
    else if (c == KXI_QTYPE_POSSEMIDEF) *type = sigma > 0 ? KXI_QTYPE_POSSEMIDEF : KXI_QTYPE_NEGSEMIDEF;
    else *type = KXI_QTYPE_INDEFINITE;
    return 0;
}

int classify_block(KXmodel m, int b, int *mark, int *type)
{
    const int beg = m->qc_row_beg[b], t = m->qc_row_len[b];
    const int *c1 = m->qc_cols1, *c2 = m->qc_cols2;
    const double *coef = m->qc_coef;
    int runs = 0, diag = 0, positive = 0;
    for (int k = beg; k < beg + t; ++k) {
        if (!mark[c1[k]]) mark[c1[k]] = ++runs;
        if (c1[k] == c2[k]) {
            ++diag;
            positive += coef[k] > 0.0;
        }
    }
    bool unmarked = false;
    for (int k = beg; k < beg + t && !unmarked; ++k) unmarked = !mark[c2[k]];

    int rc = 0;
    if (unmarked || diag != runs || (positive != 0 && positive != runs)) {
        *type = KXI_QTYPE_INDEFINITE;
    } else if (diag == t) {
        *type = positive == runs ? KXI_QTYPE_POSDEF : KXI_QTYPE_NEGDEF;
    } else {
        rc = factorise_block(m, beg, t, mark, runs, positive == runs ? 1.0 : -1.0, type);
    }
    for (int k = beg; k < beg + t; ++k) mark[c1[k]] = mark[c2[k]] = 0;
    return rc;
}

}  // namespace

int KXcheckQterms(KXmodel m, int nrows, const int *rows, int *types)
{
    if (!m) return KXERR_ILLEGAL_NULL_POINTER;
    if (m->model_state == KX_STATUS_UNLOADED) return KXERR_NO_MODEL_DATA;
    if (nrows <= 0) return 0;
    if (!rows || !types) return KXERR_ILLEGAL_NULL_POINTER;
    for (int k = 0; k < nrows; ++k)
        if (rows[k] < -1 || rows[k] >= m->n_cons) return KXERR_INDEX_OUT_OF_RANGE;

    int *mark = nullptr;
    if (m->qc_nnz != 0 && KX_CALLOC(IntCalloc, mark, static_cast<uint64_t>(m->n_vars) + 1))
        return KXERR_OUT_OF_MEMORY;
    int rc = 0;
    for (int k = 0; k < nrows && !rc; ++k) {
        types[k] = KXI_QTYPE_NONE;
        if (m->qc_nnz == 0) continue;
        const int b = block_of(m, rows[k]);
        if (b >= 0) rc = classify_block(m, b, mark, &types[k]);
    }
    KXI_Free(&mark);
    return rc;
}
