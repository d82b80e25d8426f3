/* Appending quadratic terms, cones and sets to a loaded model. */
#include <algorithm>
#include <cstring>
#include <vector>

#include "mip/bandb_pam.h"
#include "model/input_values.h"
#include "model/load_quadratic.h"
#include "model/model_release.h"
#include "model/model_results.h"
#include "model/model_stats.h"
#include "model/modify_rules.h"
#include "optimize/solver_memory.h"
#include "model/in_use.h"

namespace {

/* A solution record now describes an older model. */
int mark_solution(KXmodel m)
{
    ModelSolution *s = m->sol;
    if (!s) return 0;
    s->model_status = KXI_STATUS_LOADED;
    if (s->primal_status != KXI_STATUS_UNLOADED) s->primal_status = KXI_STATUS_UNKNOWN;
    s->method = 0;
    return KXreallocateSolution(m);
}

/* Bytes in use in the cone-name pool. */
uint64_t cone_names_used(const KXmodel m)
{
    if (!m->cone_name_pos || !m->cone_names || m->n_cones == 0) return 0;
    const int last = m->n_cones - 1;
    return static_cast<uint64_t>(m->cone_name_pos[last]) + std::strlen(m->cone_names + m->cone_name_pos[last]) + 1;
}

}  // namespace

extern "C" {

int KXaddQCterms(KXmodel m, int n, const int *rows, const int *cols1, const int *cols2, const double *vals)
{
    if (n == 0) return 0;
    if (!m) return KXERR_ILLEGAL_NULL_POINTER;
    if (int rc = kxi_model_in_use(m)) return rc;
    if (m->n_nlp_obj + m->nlp_nnz + m->cone_nnz > 0) return KXERR_ALREADY_LOADED;
    if (!rows || !cols1 || !cols2 || !vals) return KXERR_ILLEGAL_NULL_POINTER;
    if (n < 0) return KXERR_ERROR_IN_INPUT;
    if (kxi_any_nan(vals, n)) return KXERR_VALUES_OUT_OF_RANGE;
    /* terms dropped in place by a deletion are compacted first */
    if (m->qcCompressPending) compressQC(m);
    if (m->qc_nnz == 0) return KXloadQCData(m, n, rows, cols1, cols2, vals);

    int counted = 0;
    for (int k = 0; k < n; ++k) {
        const int r = rows[k] + 1;
        if (r < 0 || r > m->n_cons) return KXERR_ROW_INDEX_OUT_OF_RANGE;
        if (m->qc_row_map && r < m->qc_row_map_cap && m->qc_row_map[r] != 0) return KXERR_DATA_ALREADY_PRESENT;
        if (cols1[k] < 0 || cols1[k] >= m->n_vars || cols2[k] < 0 || cols2[k] >= m->n_vars)
            return KXERR_COLUMN_INDEX_OUT_OF_RANGE;
        if (vals[k] == 0.0) continue;
        if (rows[k] >= 0 && m->con_type[rows[k]] == 'E' && m->BandBPam) m->BandBPam->nlp_convex = 0;
        ++counted;
    }
    if (counted == 0) return 0;

    /* The stored terms and the new ones are grouped again together; the
     * stored ones are unique, so only the new rows merge repeats. */
    const size_t total = static_cast<size_t>(m->qc_nnz) + static_cast<size_t>(counted);
    std::vector<int> r(total), c1(total), c2(total);
    std::vector<double> v(total);
    size_t t = 0;
    for (int k = 0; k < m->qc_nnz; ++k) {
        if (m->qc_coef[k] == 0.0) continue;
        r[t] = m->qc_rows[k];
        c1[t] = m->qc_cols1[k];
        c2[t] = m->qc_cols2[k];
        v[t++] = m->qc_coef[k];
    }
    for (int k = 0; k < n; ++k) {
        if (vals[k] == 0.0) continue;
        r[t] = rows[k];
        c1[t] = std::min(cols1[k], cols2[k]);
        c2[t] = std::max(cols1[k], cols2[k]);
        v[t++] = vals[k];
    }
    const int convex = m->BandBPam ? m->BandBPam->nlp_convex : 1;
    const int state = m->model_state;
    int rc = KXloadQCData2(m, static_cast<int>(t), r.data(), c1.data(), c2.data(), v.data());
    if (rc) return rc;
    if (m->BandBPam) m->BandBPam->nlp_convex = std::min(convex, m->BandBPam->nlp_convex);
    m->model_state = state;
    rc = mark_solution(m);
    KXIapplyPostModifyCommonTasks(m, KXI_POST_DROP_MIP);
    KXdeleteJacobian(m);
    KXfreeSolverMemory(m);
    return rc;
}

int KXaddCones(KXmodel m, int n, const char *types, const double *alpha, const char *const *names, const int *beg,
               const int *cols)
{
    if (n == 0) return 0;
    if (!m) return KXERR_ILLEGAL_NULL_POINTER;
    if (int rc = kxi_model_in_use(m)) return rc;
    if (m->n_nlp_obj + m->nlp_nnz + m->qc_nnz > 0) return KXERR_ALREADY_LOADED;
    if (!types || !beg || !cols) return KXERR_ILLEGAL_NULL_POINTER;
    if (n < 0 || beg[0] < 0) return KXERR_ERROR_IN_INPUT;
    for (int i = 0; i < n; ++i)
        if (beg[i + 1] < beg[i]) return KXERR_ERROR_IN_INPUT;
    if (kxi_any_nan(alpha, n)) return KXERR_VALUES_OUT_OF_RANGE;
    const uint64_t vcap = static_cast<uint64_t>(std::max(m->n_vars_cap, m->n_vars));
    if (m->n_cones == 0 || !m->cone_count) {
        KXI_Free(&m->cone_count);
        if (kxi_resize(&m->cone_count, 0, vcap)) return KXERR_OUT_OF_MEMORY;
    }
    /* Validation; the marks set by a refused call are cleared again. */
    int rc = 0, i = 0;
    for (; rc == 0 && i < n; ++i) {
        const int k = beg[i + 1] - beg[i];
        const char t = types[i];
        if (t == 'P') rc = k != 3 ? KXERR_INVALID_COLUMN_LENGTHS : (!alpha ? KXERR_INVALID_CONSTRAINT_TYPE : 0);
        else if (t == 'Q') rc = k < 1 ? KXERR_INVALID_COLUMN_LENGTHS : 0;
        else if (t == 'R') rc = k < 2 ? KXERR_INVALID_COLUMN_LENGTHS : 0;
        else if (t == 'E') rc = k != 3 ? KXERR_INVALID_COLUMN_LENGTHS : 0;
        else rc = KXERR_INVALID_CONSTRAINT_TYPE;
        for (int p = beg[i]; rc == 0 && p < beg[i + 1]; ++p) {
            const int c = cols[p];
            if (c < 0 || c >= m->n_vars || m->cone_count[c]) rc = KXERR_COLUMN_INDEX_OUT_OF_RANGE;
            else m->cone_count[c] = 2;  /* set by this call */
        }
    }
    for (int q = 0; q < n && q <= i; ++q)
        for (int p = beg[q]; p < beg[q + 1]; ++p) {
            const int c = cols[p];
            if (c >= 0 && c < m->n_vars && m->cone_count[c] == 2) m->cone_count[c] = rc ? 0 : 1;
        }
    if (rc) return rc;

    const uint64_t nc = static_cast<uint64_t>(m->n_cones), add = static_cast<uint64_t>(n);
    /* new members go behind the last cone's slots, spare ones included */
    const uint64_t members = static_cast<uint64_t>(beg[n] - beg[0]);
    const uint64_t used = m->n_cones > 0 && m->cone_beg ? static_cast<uint64_t>(m->cone_beg[m->n_cones]) : 0;
    const uint64_t room = static_cast<uint64_t>(std::max(m->coneMemberAlloc, 0));
    if (kxi_resize(&m->cone_type, nc, nc + add) || kxi_resize(&m->cone_alpha, nc, nc + add) ||
        kxi_resize(&m->cone_beg, nc + 1, nc + add + 1) || kxi_resize(&m->cone_len, nc, nc + add) ||
        (room < used + members && kxi_resize(&m->cone_cols, used, used + members)))
        return KXERR_OUT_OF_MEMORY;
    m->coneMemberAlloc = static_cast<int>(std::max(room, used + members));
    /* Names: existing cones without names keep empty ones. */
    uint64_t at = 0;
    if (m->cone_name_pos || names) {
        uint64_t need = 0;
        for (int q = 0; q < n; ++q) need += (names && names[q] ? std::strlen(names[q]) : 0) + 1;
        const bool had = m->cone_name_pos != nullptr;
        at = had ? cone_names_used(m) : nc;
        if (kxi_resize(&m->cone_name_pos, had ? nc : 0, nc + add + 1) ||
            kxi_resize(&m->cone_names, had ? at : 0, at + need + 1))
            return KXERR_OUT_OF_MEMORY;
        if (!had)
            for (uint64_t q = 0; q < nc; ++q) m->cone_name_pos[q] = static_cast<int>(q);
    }
    int w = static_cast<int>(used);
    for (int q = 0; q < n; ++q) {
        const int c = m->n_cones + q;
        m->cone_type[c] = types[q];
        if (alpha) m->cone_alpha[c] = alpha[q];
        if (m->cone_name_pos) {
            m->cone_name_pos[c] = static_cast<int>(at);
            const char *s = names && names[q] ? names[q] : "";
            const size_t len = std::strlen(s);
            std::memcpy(m->cone_names + at, s, len + 1);
            at += len + 1;
        }
        m->cone_len[c] = beg[q + 1] - beg[q];
        m->cone_beg[c] = w;
        for (int p = beg[q]; p < beg[q + 1]; ++p) m->cone_cols[w++] = cols[p];
    }
    m->n_cones += n;
    m->cone_beg[m->n_cones] = w;
    m->cone_nnz += static_cast<int>(members);
    kxi_model_drop_hash(&m->cone_hash, &m->cone_hash_ready);
    m->model_state = KXI_STATUS_LOADED;
    rc = mark_solution(m);
    KXIapplyPostModifyCommonTasks(m, KXI_POST_DROP_MIP);
    KXfreeSolverMemory(m);
    return rc;
}

int KXaddSETS(KXmodel m, int n, const char *types, const int *card, const int *beg, const int *cols)
{
    if (n == 0) return 0;
    if (!m || !types || !beg || !cols) return KXERR_ILLEGAL_NULL_POINTER;
    if (int rc = kxi_model_in_use(m)) return rc;
    if (n < 0 || beg[0] < 0) return KXERR_ERROR_IN_INPUT;
    for (int i = 0; i < n; ++i)
        if (beg[i + 1] < beg[i]) return KXERR_ERROR_IN_INPUT;
    int rc = kxi_mod_work_ints(m);
    if (rc) return rc;
    int *mark = m->workInts + m->n_vars;
    bool any_card = false;
    for (int s = 1; rc == 0 && s <= n; ++s) {
        const int t = static_cast<unsigned char>(types[s - 1]);
        const int k = beg[s] - beg[s - 1];
        if (t < 1 || t > 4) rc = KXERR_INVALID_CONSTRAINT_TYPE;
        else if (t == 4 && !card) rc = KXERR_ILLEGAL_NULL_POINTER;
        else if (((t == 1 || t == 3) && k < 1) || (t == 2 && k < 2)) rc = KXERR_INVALID_COLUMN_LENGTHS;
        any_card = any_card || t == 4;
        for (int p = beg[s - 1]; rc == 0 && p < beg[s]; ++p) {
            const int c = cols[p];
            if (c < 0 || c >= m->n_vars || mark[c] == s) rc = KXERR_COLUMN_INDEX_OUT_OF_RANGE;
            else mark[c] = s;
        }
    }
    for (int p = beg[0]; p < beg[n]; ++p)
        if (cols[p] >= 0 && cols[p] < m->n_vars) mark[cols[p]] = 0;
    if (rc) return rc;

    const uint64_t ns = static_cast<uint64_t>(m->n_sets), add = static_cast<uint64_t>(n);
    /* new members go behind the last set's slots, spare ones included */
    const uint64_t members = static_cast<uint64_t>(beg[n] - beg[0]);
    const uint64_t used = m->n_sets > 0 && m->set_beg ? static_cast<uint64_t>(m->set_beg[m->n_sets]) : 0;
    const uint64_t room = static_cast<uint64_t>(std::max(m->set_nnz_alloc, 0));
    if (kxi_resize(&m->set_type, ns, ns + add) || kxi_resize(&m->set_beg, ns + 1, ns + add + 1) ||
        kxi_resize(&m->set_len, ns, ns + add) ||
        (room < used + members && kxi_resize(&m->set_cols, used, used + members)) ||
        ((m->set_card || any_card) && kxi_resize(&m->set_card, m->set_card ? ns : 0, ns + add)) ||
        (m->set_state && kxi_resize(&m->set_state, ns, ns + add)))
        return KXERR_OUT_OF_MEMORY;
    int w = static_cast<int>(used);
    for (int q = 0; q < n; ++q) {
        const int s = m->n_sets + q;
        m->set_type[s] = types[q];
        if (m->set_card) m->set_card[s] = card ? card[q] : 0;
        m->set_len[s] = beg[q + 1] - beg[q];
        m->set_beg[s] = w;
        for (int p = beg[q]; p < beg[q + 1]; ++p) m->set_cols[w++] = cols[p];
    }
    m->n_sets += n;
    m->n_sets_alloc = m->n_sets;
    m->set_beg[m->n_sets] = w;
    m->set_nnz += static_cast<int>(members);
    m->set_nnz_alloc = static_cast<int>(std::max(room, used + members));
    m->model_state = KXI_STATUS_LOADED;
    (void)mark_solution(m);
    KXIapplyPostModifyCommonTasks(m, KXI_POST_DROP_MIP);
    KXfreeSolverMemory(m);
    return KXI_LoadSETStats(m);
}

}  // extern "C"
