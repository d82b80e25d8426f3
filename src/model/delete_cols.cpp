/* Deleting columns of a loaded model: every structure that holds column
 * indices is compacted and renumbered in the same call, and the matrix is
 * packed without free slots on the way. */
#include <algorithm>
#include <cstring>

#include "korva.h"
#include "linalg/lmat.h"
#include "model/model_release.h"
#include "model/model_results.h"
#include "model/modify_rules.h"
#include "model/modify_instruct.h"
#include "model/modify_structures.h"
#include "nlp/gop_pam.h"
#include "model/in_use.h"

namespace {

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

bool nonlinear_col(KXmodel m, int j)
{
    return (m->nlp_col_len && m->nlp_col_len[j] > 0) || (m->nlp_obj_flags && m->nlp_obj_flags[j] > 0);
}

void compact_columns(KXmodel m, int *map)
{
    int k = 0, p = 0, nl = 0;
    for (int j = 0; j < m->n_vars; ++j) {
        if (map[j] < 0) continue;
        map[j] = k;
        m->obj_coef[k] = m->obj_coef[j];
        if (m->var_type) m->var_type[k] = m->var_type[j];
        m->lower[k] = m->lower[j];
        m->upper[k] = m->upper[j];
        if (m->priority) m->priority[k] = m->priority[j];
        if (m->nlp_col_len) {
            m->nlp_col_len[k] = m->nlp_col_len[j];
            if (m->nlp_col_len[j] != 0) m->nlp_col_beg[k] = m->nlp_col_beg[j];
            nl += m->nlp_col_len[j];
        }
        const int s = m->col_beg[j], len = m->col_len[j];
        for (int q = 0; q < len; ++q) {
            m->row_ndx[p + q] = m->row_ndx[s + q];
            m->coef[p + q] = m->coef[s + q];
        }
        m->col_len[k] = len;
        m->col_beg[k] = p;
        p += len;
        ++k;
    }
    if (m->col_beg) m->col_beg[k] = p; /* a model built from rows alone has no column storage */
    m->n_nonz = p;
    if (m->nlp_col_len) m->nlp_nnz = nl;
}

void compact_objective_list(KXmodel m, const int *map)
{
    int q = 0;
    for (int k = 0; k < m->n_nlp_obj; ++k) {
        const int j = m->nlp_obj_cols[k];
        m->nlp_obj_flags[j] = 0;
        if (map[j] < 0) continue;
        m->nlp_obj_cols[q] = map[j];
        m->nlp_obj_flags[map[j]] = ++q;
    }
    m->n_nlp_obj = q;
}

void compact_quadratic(KXmodel m, const int *map)
{
    if (m->n_qc_rows < 1) {
        kxi_mod_release_quadratic(m);
        return;
    }
    int b = 0, t = 0;
    for (int k = 0; k < m->n_qc_rows; ++k) {
        const int start = m->qc_row_beg[k], first = t;
        for (int q = start; q < start + m->qc_row_len[k]; ++q) {
            const int a = map[m->qc_cols1[q]], c = map[m->qc_cols2[q]];
            if (a < 0 || c < 0) continue;
            m->qc_rows[t] = m->qc_rows[q];
            m->qc_cols1[t] = a;
            m->qc_cols2[t] = c;
            m->qc_coef[t] = m->qc_coef[q];
            ++t;
        }
        if (t == first) continue;
        m->qc_row_ndx[b] = m->qc_row_ndx[k];
        m->qc_row_aux[b] = m->qc_row_aux[k];
        if (m->qc_shift) m->qc_shift[b] = m->qc_shift[k];
        m->qc_row_beg[b] = first;
        m->qc_row_len[b] = t - first;
        ++b;
    }
    m->n_qc_rows = b;
    m->qc_nnz = t;
    m->conicTestCache = 0;
    if (m->qc_row_map) {
        std::fill(m->qc_row_map, m->qc_row_map + m->qc_row_map_cap, 0);
        for (int k = 0; k < b; ++k)
            if (m->qc_row_ndx[k] + 1 < m->qc_row_map_cap) m->qc_row_map[m->qc_row_ndx[k] + 1] = k + 1;
    }
    if (t == 0) kxi_mod_release_quadratic(m);
}

/* Cones: a cone is removed when it loses a defining member ('Q': the
 * first, 'R': the first or second, 'E' and 'P': any), else pruned inside
 * its own slots.  The removal is that of cone deletion; then the members
 * take their new column numbers. */
void compact_cones(KXmodel m, const int *map, int n_old_vars, int *dead, char *names)
{
    const int nc = m->n_cones;
    int count = 0;
    for (int c = 0; c < nc; ++c) {
        const int b = m->cone_beg[c], len = m->cone_len[c];
        const char type = m->cone_type[c];
        bool gone = false;
        for (int q = 0; q < len; ++q) {
            if (map[m->cone_cols[b + q]] >= 0) continue;
            if (type == 'E' || type == 'P' || q == 0 || (type == 'R' && q == 1)) gone = true;
        }
        dead[c] = gone;
        if (gone) {
            ++count;
            continue;
        }
        int w = 0;
        for (int q = 0; q < len; ++q) {
            const int j = m->cone_cols[b + q];
            if (map[j] >= 0) m->cone_cols[b + w++] = j;
        }
        m->cone_len[c] = w;
    }
    int nnz = 0;
    for (int c = 0; c < nc; ++c)
        if (!dead[c]) nnz += m->cone_len[c];
    m->cone_nnz = nnz;
    if (count > 0) {
        kxi_remove_cones(m, dead, count, names);
    } else {
        KXI_Free(&names);
    }
    if (m->cone_count) std::fill(m->cone_count, m->cone_count + n_old_vars, 0);
    for (int c = 0; c < m->n_cones; ++c)
        for (int q = 0; q < m->cone_len[c]; ++q) {
            int &j = m->cone_cols[m->cone_beg[c] + q];
            j = map[j];
            if (m->cone_count) m->cone_count[j] = 1;
        }
}

void compact_semicont(KXmodel m, const int *map)
{
    int s = 0;
    for (int k = 0; k < m->n_sc; ++k) {
        const int j = m->sc_cols[k];
        if (m->sc_pos) m->sc_pos[j] = 0;
        if (map[j] < 0) continue;
        m->sc_cols[s] = map[j];
        m->sc_lower[s] = m->sc_lower[k];
        ++s;
    }
    if (m->sc_pos)
        for (int k = 0; k < s; ++k) m->sc_pos[m->sc_cols[k]] = k + 1;
    m->n_sc = s;
}

/* Sets are renumbered and packed across; then a type-1 set with at most
 * one member, a type-2 set with at most two and an empty type-3/4 set are
 * removed as set deletion removes them. */
void compact_sets(KXmodel m, const int *map, int *dead)
{
    int at = 0, count = 0;
    for (int s = 0; s < m->n_sets; ++s) {
        const int b = m->set_beg[s];
        const int len = m->set_len ? m->set_len[s] : m->set_beg[s + 1] - b;
        const int first = at;
        for (int q = b; q < b + len; ++q)
            if (map[m->set_cols[q]] >= 0) m->set_cols[at++] = map[m->set_cols[q]];
        const int cnt = at - first;
        m->set_beg[s] = first;
        if (m->set_len) m->set_len[s] = cnt;
        const int type = m->set_type[s];
        dead[s] = (type == 1 && cnt <= 1) || (type == 2 && cnt <= 2) || ((type == 3 || type == 4) && cnt == 0);
        count += dead[s];
    }
    m->set_beg[m->n_sets] = at;
    m->set_nnz = at;
    if (count > 0) kxi_remove_sets(m, dead, count);
}

void compact_linked(KXmodel m, const int *map)
{
    auto *lb = static_cast<KXI_LinkedBounds *>(m->linkedBounds);
    if (!lb || !lb->map) return;
    int k = 0;
    for (int j = 0; j < lb->n_cols && j < m->n_vars; ++j)
        if (map[j] >= 0) lb->map[k++] = lb->map[j];
    lb->n_cols = k;
}

int delete_cols(KXmodel m, int n, const int *cols, int *map, int *dead, char **names, char **cone_names)
{
    const int nv = m->n_vars;
    int count = 0;
    for (int k = 0; k < n; ++k) {
        const int j = cols[k];
        if (j < 0 || j >= nv || map[j] < 0) continue;
        map[j] = -1;
        ++count;
    }
    /* nonlinear columns of an instruction-list model cannot follow */
    if (m->inst_loaded && m->inst && m->n_nlp_obj + m->nlp_nnz > 0 && !(m->GOPPam && m->GOPPam->gop_active))
        for (int j = 0; j < nv; ++j)
            if (map[j] < 0 && nonlinear_col(m, j)) return KXERR_NOT_SUPPORTED;
    for (int j = 0; j < nv; ++j)
        if (map[j] < 0 && nonlinear_col(m, j)) --m->n_nlp_vars;
    compact_linked(m, map);
    compact_columns(m, map);
    pack_names(m->var_name_pos, &m->var_names, *names, map, nv);
    *names = nullptr;
    if (m->n_nlp_obj != 0 && m->nlp_obj_cols && m->nlp_obj_flags) compact_objective_list(m, map);
    if (m->qc_nnz != 0) compact_quadratic(m, map);
    if (m->n_cones != 0) {
        compact_cones(m, map, nv, dead, *cone_names);
        *cone_names = nullptr;
    }
    if (m->n_sc > 0 && m->sc_loading == 0) compact_semicont(m, map);
    if (m->n_sets > 0 && m->setsExpanded == 0) compact_sets(m, map, dead);
    m->n_vars -= count;
    int rc = 0;
    if (m->ext_task)
        rc = kxi_mod_forward_rebuild(
            m, [](const external_solver_ops *o) { return o->DeleteVariables != nullptr; },
            [&](external_solver_ops *o) { return o->DeleteVariables(m, m->ext_task, n, cols); });
    else if (m->glp)
        KXfreeSolverMemory(m);
    m->model_state = KXI_STATUS_LOADED;
    if (ModelSolution *s = m->sol) {
        if (s->primal_status != KXI_STATUS_UNLOADED) s->primal_status = KXI_STATUS_UNKNOWN;
        s->model_status = KXI_STATUS_UNKNOWN;
        s->method = 0;
        if (s->basic_status == 14 || s->basic_status == 2) {
            s->basic_status = KXI_STATUS_LOADED;
            for (int j = 0; j < nv; ++j) {
                if (map[j] >= 0) {
                    s->col_status[map[j]] = s->col_status[j];
                } else if (s->col_status[j] >= 0) {
                    s->basic_status = KXI_STATUS_UNLOADED;
                    s->ipm_status = KXI_STATUS_UNLOADED;
                }
            }
        }
    }
    if (count > 0) {
        KXI_Free(&m->start_x);
        lmat_destroy(&m->nlp_mat1);
        lmat_destroy(&m->nlp_mat2);
        lmat_destroy(&m->nlp_mat3);
        KXIapplyPostModifyCommonTasks(m, KXI_POST_DROP_MIP);
        if (!kxi_mod_in_mip(m)) {
            KXI_Free(&m->mip_start_x);
            KXI_Free(&m->mip_start_part_ndx);
            KXI_Free(&m->mip_start_part_val);
            m->n_mip_start_part = 0;
            KXI_Free(&m->start_part_ndx);
            KXI_Free(&m->start_part_val);
            m->n_start_part = 0;
        }
    }
    KXfreeRowMemory(m);
    kxi_model_drop_hash(&m->var_hash, &m->var_hash_ready);
    KXdeleteJacobian(m);
    m->row_copy_valid = 0;
    KXdeleteBlockInfo(&m->block_info);
    kxi_mod_free_presolve(m);
    /* the instruction list follows the new numbering */
    const int listed = kxi_inst_delete_columns(m, map, nv);
    if (listed > 0) return listed;
    if (listed == 0) rc = 0;
    m->cut_flag = 0;
    kxi_mod_stats_stale(m);
    return rc;
}

}  // namespace

extern "C" int KXdeleteVariables(KXmodel m, int n, const int *cols)
{
    if (!m) return KXERR_ILLEGAL_NULL_POINTER;
    if (int rc = kxi_model_in_use(m)) return rc;
    if (n > 0 && !cols) return KXERR_ILLEGAL_NULL_POINTER;
    if (kxi_mod_no_data(m)) return 0;
    if (n < 0) n = 0;
    const int nv = std::max(m->n_vars, 0);
    int *map = nullptr;
    char *names = nullptr, *cone_names = nullptr;
    int rc = 0;
    const uint64_t lists = static_cast<uint64_t>(std::max({m->n_cones, m->n_sets, 0})) + 1;
    if (IntCalloc(&map, static_cast<uint64_t>(nv) + lists, __FILE__, __LINE__)) rc = KXERR_OUT_OF_MEMORY;
    if (!rc && m->var_name_pos && m->var_names) {
        /* items may share one name's bytes: the packed pool can be larger */
        int64_t bytes = 0;
        for (int j = 0; j < nv; ++j) bytes += static_cast<int64_t>(std::strlen(m->var_names + m->var_name_pos[j])) + 1;
        bytes = std::max<int64_t>(bytes, m->var_name_cap);
        if (bytes >= INT32_MAX || CharCalloc(&names, static_cast<uint64_t>(bytes) + 1, __FILE__, __LINE__))
            rc = KXERR_OUT_OF_MEMORY;
        else
            m->var_name_cap = static_cast<int>(bytes);
    }
    if (!rc && m->n_cones > 0) {
        const uint64_t bytes = kxi_cone_name_bytes(m);
        if (bytes > 0 && CharCalloc(&cone_names, bytes, __FILE__, __LINE__)) rc = KXERR_OUT_OF_MEMORY;
    }
    if (!rc) rc = delete_cols(m, n, cols, map, map + nv, &names, &cone_names);
    KXI_Free(&names);
    KXI_Free(&cone_names);
    KXI_Free(&map);
    return rc;
}
