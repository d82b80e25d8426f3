/* Deleting rows of a loaded model, and removing columns from the list of
 * columns that enter the objective nonlinearly. */
#include <algorithm>
#include <cstring>

#include "korva.h"
#include "linalg/lmat.h"
#include "model/model_release.h"
#include "model/model_results.h"
#include "model/modify_rules.h"
#include "model/modify_instruct.h"
#include "optimize/solver_memory.h"
#include "model/in_use.h"

namespace {

/* Packs the names of the kept items (map >= 0) into fresh, a block as
 * large as the pool; several items may share one name's bytes, so names
 * are never moved inside the pool itself.  fresh replaces the pool. */
void pack_names(int *pos, char **pool, char *fresh, const int *map, int count)
{
    if (!pos || !*pool || !fresh) return;
    int next = 0;
    for (int i = 0; i < count; ++i) {
        if (map[i] < 0) continue;
        const char *name = *pool + pos[i];
        const size_t len = std::strlen(name) + 1;
        std::memcpy(fresh + next, name, len);
        pos[map[i]] = next;
        next += static_cast<int>(len);
    }
    KXI_Free(pool);
    *pool = fresh;
}

void compact_quadratic_rows(KXmodel m, const int *map)
{
    if (m->n_qc_rows < 1) {
        kxi_mod_release_quadratic(m);
        return;
    }
    for (int b = 0; b < m->n_qc_rows; ++b) {
        const int r = m->qc_row_ndx[b] + 1;
        if (m->qc_row_map && r >= 0 && r < m->qc_row_map_cap) m->qc_row_map[r] = 0;
    }
    int b = 0, t = 0;
    for (int k = 0; k < m->n_qc_rows; ++k) {
        const int row = m->qc_row_ndx[k];
        const int to = row < 0 ? -1 : map[row];
        if (row >= 0 && to < 0) continue;
        const int start = m->qc_row_beg[k], cnt = m->qc_row_len[k], conic = m->qc_row_aux[k];
        for (int q = 0; q < cnt; ++q) {
            m->qc_rows[t + q] = to;
            m->qc_cols1[t + q] = m->qc_cols1[start + q];
            m->qc_cols2[t + q] = m->qc_cols2[start + q];
            m->qc_coef[t + q] = m->qc_coef[start + q];
        }
        m->qc_row_ndx[b] = to;
        m->qc_row_beg[b] = t;
        m->qc_row_len[b] = cnt;
        m->qc_row_aux[b] = conic;
        if (m->qc_shift) m->qc_shift[b] = m->qc_shift[k];
        if (m->qc_row_map && to + 1 < m->qc_row_map_cap) m->qc_row_map[to + 1] = b + 1;
        ++b;
        t += cnt;
    }
    m->n_qc_rows = b;
    m->qc_nnz = t;
    if (t == 0) kxi_mod_release_quadratic(m);
}

void compact_columns(KXmodel m, const int *map)
{
    int dropped = 0, nl_total = 0;
    for (int j = 0; j < m->n_vars; ++j) {
        const int beg = m->col_beg[j];
        const bool nlp = m->nlp_col_len && m->nlp_col_len[j] != 0;
        int *pos = nlp ? m->nlp_row_ndx + m->nlp_col_beg[j] : nullptr;
        const int nl = nlp ? m->nlp_col_len[j] : 0;
        int w = 0, k = 0, kept_nl = 0;
        for (int q = 0; q < m->col_len[j]; ++q) {
            const int to = map[m->row_ndx[beg + q]];
            const bool is_nl = k < nl && pos[k] == q;
            if (is_nl) ++k;
            if (to < 0) continue;
            if (is_nl) pos[kept_nl++] = w;
            m->row_ndx[beg + w] = to;
            m->coef[beg + w] = m->coef[beg + q];
            ++w;
        }
        dropped += m->col_len[j] - w;
        m->col_len[j] = w;
        if (nlp) m->nlp_col_len[j] = kept_nl;
        nl_total += kept_nl;
    }
    m->n_nonz -= dropped;
    m->nlp_nnz = m->nlp_col_len ? nl_total : 0;
}

void recount_nonlinear(KXmodel m)
{
    int rows = 0, cols = 0;
    if (m->nlp_row_flags)
        for (int i = 0; i < m->n_cons; ++i) rows += m->nlp_row_flags[i] > 0;
    for (int j = 0; j < m->n_vars; ++j)
        cols += (m->nlp_col_len && m->nlp_col_len[j] > 0) || (m->nlp_obj_flags && m->nlp_obj_flags[j] > 0);
    m->n_nlp_cons = rows;
    m->n_nlp_vars = cols;
}

void destroy_nlp_copies(KXmodel m)
{
    lmat_destroy(&m->nlp_mat1);
    lmat_destroy(&m->nlp_mat2);
    lmat_destroy(&m->nlp_mat3);
}

int delete_rows(KXmodel m, int n, const int *rows, int *map, char **names)
{
    const int nc = m->n_cons;
    for (int k = 0; k < n; ++k) {
        const int r = rows[k];
        if (r < 0 || r >= nc) return KXERR_INDEX_OUT_OF_RANGE;
        if (map[r] < 0) return KXERR_INDEX_DUPLICATE;
        map[r] = -1;
    }
    int next = 0;
    for (int i = 0; i < nc; ++i) {
        if (map[i] < 0) continue;
        map[i] = next;
        m->rhs[next] = m->rhs[i];
        m->con_type[next] = m->con_type[i];
        if (m->row_range) m->row_range[next] = m->row_range[i];
        if (m->nlp_row_flags) m->nlp_row_flags[next] = m->nlp_row_flags[i];
        ++next;
    }
    pack_names(m->con_name_pos, &m->con_names, *names, map, nc);
    *names = nullptr;
    if (m->qc_nnz != 0) compact_quadratic_rows(m, map);
    compact_columns(m, map);
    kxi_inst_drop_rows(m, map, nc);
    m->n_cons = next;
    m->con_type[next] = '\0';
    recount_nonlinear(m);
    m->conicTestCache = 0;
    const int rc = kxi_mod_forward_rebuild(
        m, [](const external_solver_ops *o) { return o->DeleteConstraints != nullptr; },
        [&](external_solver_ops *o) { return o->DeleteConstraints(m, m->ext_task, n, rows); });
    if (ModelSolution *s = m->sol) {
        if (s->primal_status != KXI_STATUS_UNLOADED) s->primal_status = KXI_STATUS_UNKNOWN;
        s->method = 0;
        if (s->basic_status == 14 || s->basic_status == 2) {
            s->basic_status = KXI_STATUS_LOADED;
            for (int i = 0; i < nc; ++i) {
                if (map[i] >= 0) {
                    s->row_status[map[i]] = s->row_status[i];
                } else if (s->row_status[i] < 0) {
                    s->basic_status = KXI_STATUS_UNLOADED;
                    s->ipm_status = KXI_STATUS_UNLOADED;
                    break;
                }
            }
        }
    }
    destroy_nlp_copies(m);
    if (m->mipsol && !kxi_mod_in_mip(m) && (m->mipsol->MIPstatus == 1 || m->mipsol->MIPstatus == 2))
        m->mipsol->MIPstatus = 5;
    if (m->bexpModel) KXdeleteModel(&m->bexpModel);
    kxi_mod_free_presolve(m);
    m->row_copy_valid = 0;
    KXfreeRowMemory(m);
    kxi_model_drop_hash(&m->con_hash, &m->con_hash_ready);
    KXdeleteJacobian(m);
    if (!kxi_mod_in_mip(m) && !kxi_mod_in_nlp(m)) {
        KXdeleteBlockInfo(&m->block_info);
        if (!kxi_mod_in_iis(m)) {
            KXdeleteIISInfo(&m->iis_info);
            KXdeleteIUSInfo(&m->ius_info);
        }
    }
    m->cut_flag = 0;
    kxi_mod_stats_stale(m);
    return rc;
}

}  // namespace

extern "C" {

void kxi_mod_release_quadratic(KXmodel m)
{
    freeQCmem(m);
    KXI_Free(&m->qc_row_map);
    m->qc_row_map_cap = 0;
    m->qc_nnz = m->qcNnzCapacity = m->qc_cursor = m->n_qc_rows = m->qcBlockCapacity = 0;
    m->conicTestCache = 0;
}

int KXdeleteConstraints(KXmodel m, int n, const int *rows)
{
    if (n == 0) return 0;
    if (!m) return KXERR_ILLEGAL_NULL_POINTER;
    if (int rc = kxi_model_in_use(m)) return rc;
    if (n < 0 || m->n_cons == 0) return 0;
    if (!rows) return KXERR_ILLEGAL_NULL_POINTER;
    int *map = nullptr;
    if (IntCalloc(&map, static_cast<uint64_t>(m->n_cons), __FILE__, __LINE__)) return KXERR_OUT_OF_MEMORY;
    char *names = nullptr;
    if (m->con_name_pos && m->con_names) {
        /* rows may share one name's bytes: the packed pool can be larger */
        int64_t bytes = 0;
        for (int i = 0; i < m->n_cons; ++i)
            bytes += static_cast<int64_t>(std::strlen(m->con_names + m->con_name_pos[i])) + 1;
        bytes = std::max<int64_t>(bytes, m->con_name_cap);
        if (bytes >= INT32_MAX || CharCalloc(&names, static_cast<uint64_t>(bytes) + 1, __FILE__, __LINE__)) {
            KXI_Free(&map);
            return KXERR_OUT_OF_MEMORY;
        }
        m->con_name_cap = static_cast<int>(bytes);
    }
    const int rc = delete_rows(m, n, rows, map, &names);
    KXI_Free(&names);
    KXI_Free(&map);
    return rc;
}

int KXdeleteNLPobj(KXmodel m, int n, const int *cols)
{
    if (n == 0) return 0;
    if (!m) return KXERR_ILLEGAL_NULL_POINTER;
    if (m->cone_nnz + m->qc_nnz != 0 || n < 0) return 0;
    if (!cols) return KXERR_ILLEGAL_NULL_POINTER;
    for (int k = 0; k < n; ++k)
        if (cols[k] < 0 || cols[k] >= m->n_vars) return KXERR_INDEX_OUT_OF_RANGE;
    if (!m->nlp_obj_flags || !m->nlp_obj_cols) return 0;
    int removed = 0;
    for (int k = 0; k < n; ++k) {
        const int j = cols[k];
        if (m->nlp_obj_flags[j] <= 0) continue;
        m->nlp_obj_flags[j] = 0;
        ++removed;
        if (!m->nlp_col_len || m->nlp_col_len[j] == 0) --m->n_nlp_vars;
    }
    if (removed == 0) return 0;
    int p = 0;
    for (int q = 0; q < m->n_nlp_obj; ++q) {
        const int j = m->nlp_obj_cols[q];
        if (m->nlp_obj_flags[j] <= 0) continue;
        m->nlp_obj_cols[p] = j;
        m->nlp_obj_flags[j] = ++p;
    }
    m->n_nlp_obj = p;
    if (m->cut_pool) m->cut_flag = 0;
    m->model_state = KXI_STATUS_LOADED;
    if (ModelSolution *s = m->sol) {
        s->model_status = KXI_STATUS_LOADED;
        if (s->basic_status != KXI_STATUS_UNLOADED) s->basic_status = KXI_STATUS_LOADED;
        if (s->primal_status != KXI_STATUS_UNLOADED) s->primal_status = KXI_STATUS_UNKNOWN;
        s->method = 0;
    }
    KXdeleteJacobian(m);
    if (m->prep_model) KXfreePresolvMemory(m);
    KXfreeSolverMemory(m);
    KXfreeNLPSolverMemory(m);
    if (kxi_mod_in_mip(m)) return 0;
    if (m->mipsol) m->mipsol->MIPstatus = KXI_STATUS_UNKNOWN;
    if (!kxi_mod_in_nlp(m)) {
        KXdeleteBlockInfo(&m->block_info);
        if (m->iis_info && !kxi_mod_in_iis(m)) {
            KXdeleteIISInfo(&m->iis_info);
            KXdeleteIUSInfo(&m->ius_info);
        }
    }
    return 0;
}

}  // extern "C"
