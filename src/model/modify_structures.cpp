/* Modifying and deleting cones, sets, semicontinuous entries and the
 * quadratic terms of whole rows of a loaded model.  The modifying calls
 * check everything before they change anything; the deleting calls skip
 * indices out of range and repeats. */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "model/model_release.h"
#include "model/model_results.h"
#include "model/model_stats.h"
#include "model/modify_rules.h"
#include "model/modify_structures.h"
#include "optimize/solver_memory.h"
#include "model/in_use.h"

namespace {

/* Model status 14; a solution record describes an older model. */
void structure_changed(KXmodel m)
{
    m->model_state = KXI_STATUS_LOADED;
    if (ModelSolution *s = m->sol) {
        s->model_status = KXI_STATUS_LOADED;
        if (s->primal_status != KXI_STATUS_UNLOADED) s->primal_status = KXI_STATUS_UNKNOWN;
        s->method = 0;
    }
}

int set_count(KXmodel m, int s) { return m->set_len ? m->set_len[s] : m->set_beg[s + 1] - m->set_beg[s]; }

/* A work array of n + 1 zeroed ints marking the valid, distinct entries of
 * list; the number marked goes to *count. */
int mark_list(int **work, int size, int n, const int *list, int *count)
{
    if (IntCalloc(work, static_cast<uint64_t>(std::max(size, 0)) + 1, __FILE__, __LINE__))
        return KXERR_OUT_OF_MEMORY;
    *count = 0;
    for (int k = 0; k < n; ++k) {
        const int i = list[k];
        if (i < 0 || i >= size || (*work)[i]) continue;
        (*work)[i] = 1;
        ++*count;
    }
    return 0;
}

}  // namespace

extern "C" {

uint64_t kxi_cone_name_bytes(KXmodel m)
{
    if (!m->cone_name_pos || !m->cone_names) return 0;
    uint64_t bytes = 1;
    for (int c = 0; c < m->n_cones; ++c) bytes += std::strlen(m->cone_names + m->cone_name_pos[c]) + 1;
    return bytes;
}

int kxi_remove_cones(KXmodel m, const int *mark, int count, char *names)
{
    const int nc = m->n_cones;
    if (count > 0 && nc > 0) {
        bool packing = false;
        int at = 0, kept = 0, name_at = 0, nnz = 0;
        for (int c = 0; c < nc; ++c) {
            const int b = m->cone_beg[c], len = m->cone_len[c];
            if (mark[c]) {
                if (m->cone_count)
                    for (int q = 0; q < len; ++q) m->cone_count[m->cone_cols[b + q]] = 0;
                packing = true;
                continue;
            }
            if (packing) {
                std::memmove(m->cone_cols + at, m->cone_cols + b, sizeof(int) * static_cast<size_t>(len));
                m->cone_beg[kept] = at;
                at += len;
            } else {
                m->cone_beg[kept] = b;
                at = m->cone_beg[c + 1];
            }
            m->cone_type[kept] = m->cone_type[c];
            if (m->cone_alpha) m->cone_alpha[kept] = m->cone_alpha[c];
            m->cone_len[kept] = len;
            nnz += len;
            if (names) {
                const char *name = m->cone_names + m->cone_name_pos[c];
                const size_t l = std::strlen(name) + 1;
                std::memcpy(names + name_at, name, l);
                m->cone_name_pos[kept] = name_at;
                name_at += static_cast<int>(l);
            }
            ++kept;
        }
        m->n_cones = kept;
        m->cone_beg[kept] = at;
        m->cone_nnz = nnz;
        if (names) {
            KXI_Free(&m->cone_names);
            m->cone_names = names;
            names = nullptr;
        }
    }
    KXI_Free(&names);
    if (m->n_cones <= 0) {
        KXdeleteCONEData(m);
        KXI_Free(&m->cone_name_pos);
        KXI_Free(&m->cone_names);
        if (m->sol) KXI_Free(&m->sol->cone_dj);
    }
    structure_changed(m);
    KXIapplyPostModifyCommonTasks(m, KXI_POST_DROP_MIP);
    kxi_mod_free_presolve(m);
    KXfreeconeHashMemory(m);
    return KXI_LoadQCPStats(m);
}

int kxi_remove_sets(KXmodel m, const int *mark, int count)
{
    const int ns = m->n_sets;
    if (count > 0 && ns > 0) {
        bool packing = false;
        int at = 0, kept = 0, nnz = 0;
        for (int s = 0; s < ns; ++s) {
            const int b = m->set_beg[s], len = set_count(m, s);
            if (mark[s]) {
                packing = true;
                continue;
            }
            if (packing) {
                std::memmove(m->set_cols + at, m->set_cols + b, sizeof(int) * static_cast<size_t>(len));
                m->set_beg[kept] = at;
                at += len;
            } else {
                at = m->set_beg[s + 1];
            }
            m->set_type[kept] = m->set_type[s];
            if (m->set_len) m->set_len[kept] = len;
            if (m->set_card) m->set_card[kept] = m->set_card[s];
            if (m->set_state) m->set_state[kept] = m->set_state[s];
            nnz += len;
            ++kept;
        }
        if (kept == 0) {
            KXdeleteSETSData(m);
        } else {
            m->n_sets = kept;
            m->set_beg[kept] = at;
            m->set_nnz = nnz;
        }
    }
    m->model_state = KXI_STATUS_LOADED;
    KXIapplyPostModifyCommonTasks(m, KXI_POST_DROP_MIP);
    kxi_mod_free_presolve(m);
    return KXI_LoadSETStats(m);
}

int KXmodifyCone(KXmodel m, char type, int k, int n, const int *members, double alpha)
{
    if (!m) return KXERR_ILLEGAL_NULL_POINTER;
    if (k < 0 || k >= m->n_cones) return KXERR_COLUMN_INDEX_OUT_OF_RANGE;
    bool fits = false;
    switch (type) {
    case 'Q': fits = n >= 1; break;
    case 'R': fits = n >= 2; break;
    case 'E':
    case 'P': fits = n == 3; break;
    default: return KXERR_INVALID_CONSTRAINT_TYPE;
    }
    if (!fits) return KXERR_INVALID_COLUMN_LENGTHS;
    if (!members) return KXERR_ILLEGAL_NULL_POINTER;
    if (std::isnan(alpha)) return KXERR_VALUES_OUT_OF_RANGE;
    if (!m->cone_count && kxi_resize(&m->cone_count, 0, static_cast<uint64_t>(std::max(m->n_vars_cap, m->n_vars))))
        return KXERR_OUT_OF_MEMORY;
    if (type == 'P' && !m->cone_alpha && kxi_resize(&m->cone_alpha, 0, static_cast<uint64_t>(m->n_cones)))
        return KXERR_OUT_OF_MEMORY;

    char *mark = m->cone_count;
    const int b = m->cone_beg[k], old = m->cone_len[k];
    auto restore = [&](int checked) {
        for (int q = 0; q < checked; ++q) mark[members[q]] = 0;
        for (int q = 0; q < old; ++q) mark[m->cone_cols[b + q]] = 1;
    };
    for (int q = 0; q < old; ++q) mark[m->cone_cols[b + q]] = 0;
    for (int q = 0; q < n; ++q) {
        const int j = members[q];
        int rc = 0;
        if (j < 0 || j >= m->n_vars || mark[j] == 1) rc = KXERR_COLUMN_INDEX_OUT_OF_RANGE;
        else if (mark[j] == 2) rc = KXERR_INDEX_DUPLICATE;
        if (rc) {
            restore(q);
            return rc;
        }
        mark[j] = 2; /* listed by this call */
    }

    const int slots = m->cone_beg[k + 1] - b;
    if (n > slots) {
        const int d = n - slots, end = m->cone_beg[m->n_cones];
        const int alloc = std::max(m->coneMemberAlloc, end);
        if (alloc - end < d) {
            const uint64_t grown = static_cast<uint64_t>(alloc) + static_cast<uint64_t>(n) + 1000;
            if (kxi_resize(&m->cone_cols, static_cast<uint64_t>(end), grown)) {
                restore(n);
                return KXERR_OUT_OF_MEMORY;
            }
            m->coneMemberAlloc = static_cast<int>(grown);
        }
        const int from = m->cone_beg[k + 1];
        std::memmove(m->cone_cols + from + d, m->cone_cols + from, sizeof(int) * static_cast<size_t>(end - from));
        for (int c = k + 1; c <= m->n_cones; ++c) m->cone_beg[c] += d;
    }
    m->cone_nnz += n - old;
    m->cone_len[k] = n;
    for (int q = 0; q < n; ++q) {
        m->cone_cols[b + q] = members[q];
        mark[members[q]] = 1;
    }
    m->cone_type[k] = type;
    if (type == 'P') m->cone_alpha[k] = alpha;

    structure_changed(m);
    KXIapplyPostModifyCommonTasks(m, KXI_POST_MIP_UNKNOWN);
    kxi_mod_free_presolve(m);
    KXfreeconeHashMemory(m);
    return 0;
}

int KXmodifySET(KXmodel m, char type, int k, int n, const int *members)
{
    if (!m) return KXERR_ILLEGAL_NULL_POINTER;
    if (k < 0 || k >= m->n_sets) return KXERR_COLUMN_INDEX_OUT_OF_RANGE;
    const int t = static_cast<unsigned char>(type);
    if (t < 1 || t > 4) return KXERR_INVALID_CONSTRAINT_TYPE;
    if (n < 0 || ((t == 1 || t == 3) && n < 1) || (t == 2 && n < 2)) return KXERR_INVALID_COLUMN_LENGTHS;
    if (n > 0 && !members) return KXERR_ILLEGAL_NULL_POINTER;
    int rc = kxi_mod_work_ints(m);
    if (rc) return rc;
    int *mark = m->workInts + m->n_vars;
    auto clear = [&](int checked) {
        for (int q = 0; q < checked; ++q) mark[members[q]] = 0;
    };
    for (int q = 0; q < n; ++q) {
        const int j = members[q];
        if (j < 0 || j >= m->n_vars) rc = KXERR_COLUMN_INDEX_OUT_OF_RANGE;
        else if (mark[j]) rc = KXERR_INDEX_DUPLICATE;
        if (rc) {
            clear(q);
            return rc;
        }
        mark[j] = 1;
    }

    const int b = m->set_beg[k], slots = m->set_beg[k + 1] - b;
    if (n > slots) {
        const int d = n - slots, end = m->set_beg[m->n_sets];
        const int alloc = std::max(m->set_nnz_alloc, end);
        if (alloc - end < d) {
            const uint64_t grown =
                static_cast<uint64_t>(alloc) + static_cast<uint64_t>(alloc / 10) + static_cast<uint64_t>(n) + 1000;
            if (kxi_resize(&m->set_cols, static_cast<uint64_t>(end), grown)) {
                clear(n);
                return KXERR_OUT_OF_MEMORY;
            }
            m->set_nnz_alloc = static_cast<int>(grown);
        }
        const int from = m->set_beg[k + 1];
        std::memmove(m->set_cols + from + d, m->set_cols + from, sizeof(int) * static_cast<size_t>(end - from));
        for (int s = k + 1; s <= m->n_sets; ++s) m->set_beg[s] += d;
    }
    m->set_nnz += n - set_count(m, k);
    if (m->set_len) m->set_len[k] = n;
    std::memcpy(m->set_cols + b, members, sizeof(int) * static_cast<size_t>(n));
    m->set_type[k] = type;

    structure_changed(m);
    KXIapplyPostModifyCommonTasks(m, KXI_POST_DROP_MIP);
    kxi_mod_free_presolve(m);
    rc = KXI_LoadSETStats(m);
    clear(n);
    return rc;
}

int KXmodifySemiContVars(KXmodel m, int n, const int *cols, const double *lowers, const double *uppers)
{
    if (!m || !cols || !uppers) return KXERR_ILLEGAL_NULL_POINTER;
    if (n <= 0) return 0;
    if (m->n_sc <= 0 || !m->sc_pos) return KXERR_COLUMN_INDEX_OUT_OF_RANGE;
    int fresh = 0;
    for (int i = 0; i < n; ++i) {
        const int j = cols[i];
        if (j < 0 || j >= m->n_vars) return KXERR_COLUMN_INDEX_OUT_OF_RANGE;
        if (lowers && !(lowers[i] >= 0.0)) return KXERR_VALUES_OUT_OF_RANGE;
        if (std::isnan(uppers[i])) return KXERR_VALUES_OUT_OF_RANGE;
        if (m->sc_pos[j] == 0) ++fresh;
    }
    if (fresh > 0) {
        const uint64_t have = static_cast<uint64_t>(m->n_sc), want = have + static_cast<uint64_t>(fresh);
        if (kxi_resize(&m->sc_cols, have, want) || kxi_resize(&m->sc_lower, have, want))
            return KXERR_OUT_OF_MEMORY;
    }
    for (int i = 0; i < n; ++i) {
        const int j = cols[i];
        const double v = lowers ? lowers[i] : 1.0;
        if (m->sc_pos[j] != 0) {
            m->sc_lower[m->sc_pos[j] - 1] = v;
        } else {
            m->sc_cols[m->n_sc] = j;
            m->sc_lower[m->n_sc] = v;
            m->sc_pos[j] = ++m->n_sc;
        }
    }
    m->sc_loading = 1;
    int rc = KXmodifyUpperBounds(m, n, cols, uppers);
    for (int i = 0; rc == 0 && i < n; ++i) {
        const int j = cols[i];
        const double zero = 0.0;
        if (!(m->lower[j] == 0.0)) rc = KXmodifyLowerBounds(m, 1, &j, &zero);
    }
    m->sc_loading = 0;
    if (rc) return rc;
    structure_changed(m);
    KXIapplyPostModifyCommonTasks(m, KXI_POST_DROP_MIP);
    kxi_mod_free_presolve(m);
    return KXI_LoadSEMIStats(m);
}

int KXdeleteQCterms(KXmodel m, int n, const int *rows)
{
    if (!m) return KXERR_ILLEGAL_NULL_POINTER;
    if (int rc = kxi_model_in_use(m)) return rc;
    if (m->n_qc_rows <= 0) return KXERR_INFO_NOT_AVAILABLE;
    if (n <= 0) return KXI_LoadQCPStats(m);
    if (!rows) return KXERR_ILLEGAL_NULL_POINTER;
    int *map = m->qc_row_map;
    int marked = 0;
    for (int k = 0; map && k < n; ++k) {
        const int r = rows[k];
        if (r < -1 || r >= m->n_cons || r + 1 >= m->qc_row_map_cap || map[r + 1] < 1) continue;
        map[r + 1] = -1;
        ++marked;
    }
    if (marked > 0) {
        for (int b = 0; b < m->n_qc_rows; ++b) {
            const int slot = m->qc_row_ndx[b] + 1;
            if (slot < 0 || slot >= m->qc_row_map_cap || map[slot] != -1) continue;
            map[slot] = 0;
            if (m->qc_row_len[b] == 0) continue;
            m->qc_nnz -= m->qc_row_len[b];
            m->qc_row_len[b] = 0;
            m->qcCompressPending = 1;
        }
        structure_changed(m);
        KXfreeRowMemory(m);
        KXfreeNLPSolverMemory(m);
        KXdeleteJacobian(m);
        KXIapplyPostModifyCommonTasks(m, KXI_POST_DROP_MIP);
        kxi_mod_free_presolve(m);
    }
    return KXI_LoadQCPStats(m);
}

int KXdeleteCones(KXmodel m, int n, const int *cones)
{
    if (!m) return KXERR_ILLEGAL_NULL_POINTER;
    if (int rc = kxi_model_in_use(m)) return rc;
    if (n > 0 && !cones) return KXERR_ILLEGAL_NULL_POINTER;
    if (kxi_mod_no_data(m)) return 0;
    int *work = nullptr, count = 0;
    if (mark_list(&work, m->n_cones, n, cones, &count)) return KXERR_OUT_OF_MEMORY;
    char *names = nullptr;
    const uint64_t bytes = count > 0 ? kxi_cone_name_bytes(m) : 0;
    if (bytes > 0 && CharCalloc(&names, bytes, __FILE__, __LINE__)) {
        KXI_Free(&work);
        return KXERR_OUT_OF_MEMORY;
    }
    const int rc = kxi_remove_cones(m, work, count, names);
    KXI_Free(&work);
    return rc;
}

int KXdeleteSETS(KXmodel m, int n, const int *sets)
{
    if (!m) return KXERR_ILLEGAL_NULL_POINTER;
    if (int rc = kxi_model_in_use(m)) return rc;
    if (n > 0 && !sets) return KXERR_ILLEGAL_NULL_POINTER;
    if (kxi_mod_no_data(m)) return 0;
    int *work = nullptr, count = 0;
    if (mark_list(&work, m->n_sets, n, sets, &count)) return KXERR_OUT_OF_MEMORY;
    const int rc = kxi_remove_sets(m, work, count);
    KXI_Free(&work);
    return rc;
}

int KXdeleteSemiContVars(KXmodel m, int n, const int *positions)
{
    if (!m) return KXERR_ILLEGAL_NULL_POINTER;
    if (int rc = kxi_model_in_use(m)) return rc;
    if (n > 0 && !positions) return KXERR_ILLEGAL_NULL_POINTER;
    if (kxi_mod_no_data(m)) return 0;
    int *work = nullptr, count = 0;
    if (mark_list(&work, m->n_sc, n, positions, &count)) return KXERR_OUT_OF_MEMORY;
    if (count > 0 && m->n_sc > 0) {
        int kept = 0;
        for (int p = 0; p < m->n_sc; ++p) {
            if (m->sc_pos) m->sc_pos[m->sc_cols[p]] = 0;
            if (work[p]) continue;
            m->sc_cols[kept] = m->sc_cols[p];
            m->sc_lower[kept] = m->sc_lower[p];
            ++kept;
        }
        if (kept == 0) {
            KXdeleteSCData(m);
        } else {
            m->n_sc = kept;
            for (int p = 0; m->sc_pos && p < kept; ++p) m->sc_pos[m->sc_cols[p]] = p + 1;
        }
    }
    KXI_Free(&work);
    m->model_state = KXI_STATUS_LOADED;
    KXIapplyPostModifyCommonTasks(m, KXI_POST_DROP_MIP);
    kxi_mod_free_presolve(m);
    return KXI_LoadSEMIStats(m);
}

}  // extern "C"
