/* Capacities of a model's data groups and the free room inside the columns
 * of the linear matrix and of the nonlinear structure.
 *
 * Arrays are re-sized into fresh blocks, so a failed allocation leaves the
 * old block and its content as they were; a group's capacity is written
 * only when every array of the group holds at least that many elements. */
#include <algorithm>

#include "linalg/lmat.h"
#include "model/model.h"
#include "model/modify_capacity.h"
#include "model/modify_rules.h"

namespace {

using u64 = uint64_t;

/* Re-sizes a present array; an absent one stays absent. */
template <class T> int opt(T **p, u64 keep, u64 n)
{
    return *p ? kxi_resize(p, keep, n) : 0;
}

int size_columns(KXmodel m, int r)
{
    const u64 n = static_cast<u64>(m->n_vars);
    int rc = 0;
    if (m->n_vars_cap == 0 || !m->col_beg) {
        rc = kxi_resize(&m->obj_coef, 0, r);
        if (!rc) rc = kxi_resize(&m->col_beg, 0, static_cast<u64>(r) + 1);
        if (!rc) rc = kxi_resize(&m->upper, 0, r);
        if (!rc) rc = kxi_resize(&m->lower, 0, r);
        if (!rc) rc = kxi_resize(&m->col_len, 0, r);
        if (!rc) rc = opt(&m->qc_work, 0, 2 * static_cast<u64>(r));
        return rc;
    }
    if (!rc) rc = kxi_resize(&m->obj_coef, n, r);
    if (!rc) rc = kxi_resize(&m->lower, n, r);
    if (!rc) rc = kxi_resize(&m->upper, n, r);
    if (!rc) rc = kxi_resize(&m->col_len, n, r);
    if (!rc) rc = kxi_resize(&m->col_beg, n + 1, static_cast<u64>(r) + 1);
    if (!rc) rc = opt(&m->var_type, n, r);
    if (!rc) rc = opt(&m->priority, n, r);
    if (!rc) rc = opt(&m->start_x, n, r);
    if (!rc) rc = opt(&m->mip_start_x, n, r);
    if (!rc) rc = opt(&m->nlp_col_len, n, r);
    if (!rc) rc = opt(&m->nlp_col_beg, n + 1, static_cast<u64>(r) + 1);
    if (!rc) rc = opt(&m->nlp_obj_cols, static_cast<u64>(std::max(m->n_nlp_obj, 0)), r);
    if (!rc) rc = opt(&m->nlp_obj_flags, n, r);
    if (!rc) rc = opt(&m->var_name_pos, n, r);
    if (!rc) rc = opt(&m->cone_count, n, r);
    if (!rc) rc = opt(&m->qc_work, 2 * n, 2 * static_cast<u64>(r));
    return rc;
}

int size_rows(KXmodel m, int t, bool fresh)
{
    const u64 keep = static_cast<u64>(m->n_cons) + 1;
    const u64 n = static_cast<u64>(t) + 1;
    int rc = kxi_resize(&m->rhs, fresh ? 0 : keep, n);
    if (!rc) rc = opt(&m->row_range, keep, n);
    if (!rc) rc = kxi_resize(&m->con_type, fresh ? 0 : keep, n);
    if (!rc) rc = opt(&m->nlp_row_flags, keep, n);
    if (!rc) rc = opt(&m->con_name_pos, keep, n);
    if (!rc && m->qc_row_map) {
        rc = kxi_resize(&m->qc_row_map, std::min<u64>(keep + 1, static_cast<u64>(m->qc_row_map_cap)), n);
        if (!rc) m->qc_row_map_cap = static_cast<int>(n);
    }
    return rc;
}

int size_blocks(KXmodel m, int t, u64 keep)
{
    int rc = kxi_resize(&m->qc_row_len, keep, t);
    if (!rc) rc = kxi_resize(&m->qc_row_ndx, keep, t);
    if (!rc) rc = kxi_resize(&m->qc_row_beg, keep, t);
    if (!rc) rc = kxi_resize(&m->qc_row_aux, keep, t);
    return rc;
}

int size_terms(KXmodel m, int t, u64 keep)
{
    int rc = kxi_resize(&m->qc_rows, keep, t);
    if (!rc) rc = kxi_resize(&m->qc_cols1, keep, t);
    if (!rc) rc = kxi_resize(&m->qc_cols2, keep, t);
    if (!rc) rc = kxi_resize(&m->qc_coef, keep, t);
    if (!rc && !m->qc_work) rc = kxi_resize(&m->qc_work, 0, 2 * static_cast<u64>(std::max(m->n_vars_cap, 1)));
    return rc;
}

int used_slots(KXmodel m) { return (m->n_vars > 0 && m->col_beg) ? m->col_beg[m->n_vars] : 0; }

/* Opens free slots; carry_free keeps a moved column's whole old width. */
int open_room(KXmodel m, const int *extra, bool carry_free)
{
    if (!m) return KXERR_ILLEGAL_NULL_POINTER;
    const int n = m->n_vars;
    if (n <= 0) return 0;
    if (!extra) return KXERR_ILLEGAL_NULL_POINTER;
    int64_t need = 0;
    for (int j = 0; j < n; ++j) {
        if (extra[j] <= 0) continue;
        const int room = m->col_beg[j + 1] - m->col_beg[j] - m->col_len[j];
        need += std::max(0, extra[j] - room);
    }
    if (need == 0) return 0;
    const int64_t end = static_cast<int64_t>(m->col_beg[n]) + need;
    if (end >= INT32_MAX) return KXERR_OUT_OF_MEMORY;
    const int k = std::max<int>(m->nnz_cap, static_cast<int>(end));
    if (k > m->nnz_cap) {
        const u64 keep = static_cast<u64>(m->col_beg[n]);
        if (kxi_resize(&m->row_ndx, keep, static_cast<u64>(k) + 1) ||
            kxi_resize(&m->coef, keep, static_cast<u64>(k) + 1))
            return KXERR_OUT_OF_MEMORY;
        m->nnz_cap = k;
    }
    int e = static_cast<int>(end);
    for (int j = n - 1; j >= 0; --j) {
        const int s = m->col_beg[j];
        const int w = m->col_beg[j + 1] - s;
        const int len = m->col_len[j];
        const int room = w - len;
        const int nw = extra[j] < room ? w : len + extra[j];
        m->col_beg[j + 1] = e;
        const int ns = e - nw;
        if (ns != s) {
            const int move = carry_free ? w : len;
            for (int p = move - 1; p >= 0; --p) {
                m->row_ndx[ns + p] = m->row_ndx[s + p];
                m->coef[ns + p] = m->coef[s + p];
            }
        }
        e = ns;
    }
    if (m->cut_pool) m->cut_flag = 0;
    return 0;
}

}  // namespace

extern "C" {

int KXsetProbAllocSizes(KXmodel m, int nVarsAlloc, int nConsAlloc, int nQCAlloc, int nAnnzAlloc, int nQnnzAlloc,
                        int nNLPnnzAlloc)
{
    if (!m) return KXERR_ILLEGAL_NULL_POINTER;
    /* columns */
    if (nVarsAlloc > m->n_vars_cap) {
        if (size_columns(m, nVarsAlloc)) return KXERR_OUT_OF_MEMORY;
        m->n_vars_cap = nVarsAlloc;
    } else if (nVarsAlloc > 0) {
        const int t = std::max(nVarsAlloc, std::max(m->n_vars, 1));
        if (t < m->n_vars_cap) {
            const int rc = size_columns(m, t);
            m->n_vars_cap = t; /* every array holds at least t elements */
            if (rc) return KXERR_OUT_OF_MEMORY;
        }
    }
    /* rows */
    if (nConsAlloc > m->n_cons_cap) {
        if (size_rows(m, nConsAlloc, m->n_cons_cap == 0 && !m->rhs)) return KXERR_OUT_OF_MEMORY;
        m->n_cons_cap = nConsAlloc;
    } else if (nConsAlloc > 0) {
        const int t = std::max(nConsAlloc, m->n_cons);
        if (t < m->n_cons_cap) {
            const int rc = size_rows(m, t, false);
            m->n_cons_cap = t;
            if (rc) return KXERR_OUT_OF_MEMORY;
        }
    }
    /* linear entries */
    if (nAnnzAlloc > m->nnz_cap) {
        const u64 keep = static_cast<u64>(used_slots(m));
        if (kxi_resize(&m->row_ndx, keep, static_cast<u64>(nAnnzAlloc) + 1) ||
            kxi_resize(&m->coef, keep, static_cast<u64>(nAnnzAlloc) + 1))
            return KXERR_OUT_OF_MEMORY;
        m->nnz_cap = nAnnzAlloc;
    } else if (nAnnzAlloc > 0) {
        const int used = used_slots(m);
        const int t = m->n_vars > 0 ? std::max(nAnnzAlloc, used) + 1 : 1;
        const u64 keep = static_cast<u64>(used);
        const int rc = (kxi_resize(&m->row_ndx, keep, static_cast<u64>(t) + 1) ||
                        kxi_resize(&m->coef, keep, static_cast<u64>(t) + 1))
                           ? KXERR_OUT_OF_MEMORY
                           : 0;
        if (rc == 0 || t < m->nnz_cap) m->nnz_cap = t;
        if (rc) return rc;
    }
    /* quadratic blocks */
    if (nQCAlloc >= 0 && nQCAlloc != m->qcBlockCapacity) {
        if (m->qcBlockCapacity == 0) {
            if (size_blocks(m, nQCAlloc, 0)) return KXERR_OUT_OF_MEMORY;
            if (!m->qc_row_map) {
                const u64 len = static_cast<u64>(m->n_cons_cap) + 1;
                if (kxi_resize(&m->qc_row_map, 0, len)) return KXERR_OUT_OF_MEMORY;
                m->qc_row_map_cap = static_cast<int>(len);
            }
            m->qcBlockCapacity = nQCAlloc;
        } else {
            const int t = std::max(nQCAlloc, m->n_qc_rows);
            if (t == 0) {
                kxi_mod_release_quadratic(m);
            } else {
                const int rc = size_blocks(m, t, static_cast<u64>(m->n_qc_rows));
                if (rc == 0 || t < m->qcBlockCapacity) m->qcBlockCapacity = t;
                if (rc) return KXERR_OUT_OF_MEMORY;
            }
        }
    }
    /* quadratic terms */
    if (nQnnzAlloc >= 0 && m->qcBlockCapacity >= 1 && nQnnzAlloc != m->qcNnzCapacity) {
        if (m->qcNnzCapacity == 0) {
            if (size_terms(m, nQnnzAlloc, 0)) return KXERR_OUT_OF_MEMORY;
            m->qcNnzCapacity = nQnnzAlloc;
        } else {
            const int t = std::max(nQnnzAlloc, m->qc_nnz);
            if (t == 0) {
                KXI_Free(&m->qc_rows);
                KXI_Free(&m->qc_cols1);
                KXI_Free(&m->qc_cols2);
                KXI_Free(&m->qc_coef);
                KXI_Free(&m->qc_work);
                m->qcNnzCapacity = 0;
            } else {
                const int rc = size_terms(m, t, static_cast<u64>(m->qc_nnz));
                if (rc == 0 || t < m->qcNnzCapacity) m->qcNnzCapacity = t;
                if (rc) return KXERR_OUT_OF_MEMORY;
            }
        }
    }
    /* nonlinear entries */
    if (nNLPnnzAlloc >= 0 && nNLPnnzAlloc != m->nlpNnzCapacity) {
        const int r = nNLPnnzAlloc;
        const bool exists = m->nlp_col_len != nullptr;
        const int occupied = exists && m->nlp_col_beg && m->n_vars > 0 ? m->nlp_col_beg[m->n_vars] : 0;
        if (r < m->nlp_nnz || r < occupied) return 0;
        if (r == 0) {
            KXI_Free(&m->nlp_col_beg);
            KXI_Free(&m->nlp_col_len);
            KXI_Free(&m->nlp_row_ndx);
            KXI_Free(&m->nlp_row_flags);
            if (m->n_nlp_obj <= 0) {
                KXI_Free(&m->nlp_obj_cols);
                KXI_Free(&m->nlp_obj_flags);
            }
            m->nlp_nnz = 0;
        } else if (m->nlpNnzCapacity == 0 || !exists) {
            const u64 keep_rows = static_cast<u64>(m->n_cons) + 1;
            if (kxi_resize(&m->nlp_col_beg, 0, static_cast<u64>(std::max(m->n_vars_cap, 1)) + 1) ||
                kxi_resize(&m->nlp_col_len, 0, static_cast<u64>(std::max(m->n_vars_cap, 1))) ||
                kxi_resize(&m->nlp_row_ndx, 0, r) ||
                kxi_resize(&m->nlp_row_flags, m->nlp_row_flags ? keep_rows : 0,
                           static_cast<u64>(m->n_cons_cap) + 1))
                return KXERR_OUT_OF_MEMORY;
        } else if (kxi_resize(&m->nlp_row_ndx, static_cast<u64>(std::max(occupied, m->nlp_nnz)), r)) {
            return KXERR_OUT_OF_MEMORY;
        }
        m->nlpNnzCapacity = r;
    }
    return 0;
}

int KXsetProbNameAllocSizes(KXmodel m, int nVarNameBytes, int nConNameBytes)
{
    if (!m) return KXERR_ILLEGAL_NULL_POINTER;
    struct Pool {
        char **text;
        int *cap;
        int r;
    } pools[2] = {{&m->con_names, &m->con_name_cap, nConNameBytes}, {&m->var_names, &m->var_name_cap, nVarNameBytes}};
    for (Pool &p : pools) {
        if (p.r < 0) continue;
        if (*p.text && *p.cap <= p.r) {
            if (kxi_resize(p.text, static_cast<u64>(*p.cap), static_cast<u64>(p.r) + 1)) return KXERR_OUT_OF_MEMORY;
            *p.cap = p.r;
        } else if (!*p.text && p.r != 0) {
            if (kxi_resize(p.text, 0, static_cast<u64>(p.r) + 1)) return KXERR_OUT_OF_MEMORY;
            *p.cap = p.r;
        }
    }
    return 0;
}

int KXaddEmptySpacesAcolumns(KXmodel m, const int *extra) { return open_room(m, extra, false); }

int KXaddEmptySpacesAcolumns2(KXmodel m, const int *extra) { return open_room(m, extra, true); }

int KXaddEmptySpacesNLPAcolumns(KXmodel m, const int *extra)
{
    if (!m) return KXERR_ILLEGAL_NULL_POINTER;
    const int n = m->n_vars;
    if (n <= 0) return 0;
    if (!extra) return KXERR_ILLEGAL_NULL_POINTER;
    int64_t total = 0;
    for (int j = 0; j < n; ++j) total += std::max(0, extra[j]);
    if (total == 0) return 0;
    const bool exists = m->nlp_col_len != nullptr;
    const int64_t u = exists ? m->nlp_col_beg[n] : m->nlp_nnz;
    const int64_t need = u + total + 1;
    if (need >= INT32_MAX) return KXERR_OUT_OF_MEMORY;
    int rc = KXsetProbAllocSizes(m, -1, -1, -1, -1, -1, std::max<int>(static_cast<int>(need), m->nlpNnzCapacity));
    if (rc) return rc;
    if (!m->nlp_col_len) {
        /* a capacity already large enough: create the empty structure */
        const int keep = m->nlpNnzCapacity;
        m->nlpNnzCapacity = 0;
        rc = KXsetProbAllocSizes(m, -1, -1, -1, -1, -1, keep);
        if (rc) {
            m->nlpNnzCapacity = keep;
            return rc;
        }
    }
    int e = m->nlp_col_beg[n] + static_cast<int>(total);
    for (int j = n - 1; j >= 0; --j) {
        const int s = m->nlp_col_beg[j];
        const int w = m->nlp_col_beg[j + 1] - s + std::max(0, extra[j]);
        m->nlp_col_beg[j + 1] = e;
        const int ns = e - w;
        if (ns != s)
            for (int p = m->nlp_col_len[j] - 1; p >= 0; --p) m->nlp_row_ndx[ns + p] = m->nlp_row_ndx[s + p];
        e = ns;
    }
    return 0;
}

}  // extern "C"
