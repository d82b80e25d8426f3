/* Applying a row and column ordering to a model's own data (direction 1)
 * and putting it back (direction -1). */
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "model/model.h"

namespace {

/* 1 when p is a permutation of 0 .. n-1. */
bool is_perm(const int *p, int n)
{
    std::vector<char> seen(static_cast<size_t>(n), 0);
    for (int k = 0; k < n; ++k) {
        if (p[k] < 0 || p[k] >= n || seen[static_cast<size_t>(p[k])]) return false;
        seen[static_cast<size_t>(p[k])] = 1;
    }
    return true;
}

/* Moves arr so that new position k holds old entry from[k]. */
template <class T> void permute(T *arr, const std::vector<int> &from)
{
    if (!arr) return;
    std::vector<T> old(arr, arr + from.size());
    for (size_t k = 0; k < from.size(); ++k) arr[k] = old[static_cast<size_t>(from[k])];
}

std::vector<std::string> names(const char *pool, const int *pos, int count)
{
    std::vector<std::string> v;
    for (int k = 0; k < count; ++k) v.emplace_back(pool + pos[k]);
    return v;
}

}  // namespace

extern "C" {

int KXapplyLtf(KXmodel model, int *colPerm, int *rowPerm, int *colPos, int *rowPos, int direction)
{
    if (!model || !colPerm || !rowPerm || !colPos || !rowPos) return KXERR_ILLEGAL_NULL_POINTER;
    if (direction != 1 && direction != -1) return KXERR_NOT_SUPPORTED;
    if (model->qc_nnz > 0 || model->n_cones > 0 || model->n_sets > 0 || model->n_sc > 0 || model->inst_loaded)
        return KXERR_NOT_SUPPORTED;
    const int n = model->n_vars, m = model->n_cons;
    if (!is_perm(colPerm, n) || !is_perm(rowPerm, m)) return KXERR_INDEX_OUT_OF_RANGE;
    try {
        /* from[k]: the current index whose data goes to position k. */
        std::vector<int> cfrom(static_cast<size_t>(n)), rfrom(static_cast<size_t>(m));
        for (int k = 0; k < n; ++k) {
            if (direction == 1)
                cfrom[static_cast<size_t>(k)] = colPerm[k];
            else
                cfrom[static_cast<size_t>(colPerm[k])] = k;
        }
        for (int k = 0; k < m; ++k) {
            if (direction == 1)
                rfrom[static_cast<size_t>(k)] = rowPerm[k];
            else
                rfrom[static_cast<size_t>(rowPerm[k])] = k;
        }
        std::vector<int> rto(static_cast<size_t>(m));
        for (int k = 0; k < m; ++k) rto[static_cast<size_t>(rfrom[static_cast<size_t>(k)])] = k;
        const bool rowNames = model->con_names && model->con_name_pos;
        const bool colNames = model->var_names && model->var_name_pos;
        std::vector<std::string> rn = rowNames ? names(model->con_names, model->con_name_pos, m) : std::vector<std::string>();
        std::vector<std::string> cn = colNames ? names(model->var_names, model->var_name_pos, n) : std::vector<std::string>();
        /* matrix */
        std::vector<std::vector<std::pair<int, double>>> cols(static_cast<size_t>(n));
        for (int k = 0; k < n; ++k) {
            const int j = cfrom[static_cast<size_t>(k)];
            const int b = model->col_beg[j], len = model->col_len ? model->col_len[j] : model->col_beg[j + 1] - b;
            auto &c = cols[static_cast<size_t>(k)];
            for (int p = b; p < b + len; ++p) c.emplace_back(rto[static_cast<size_t>(model->row_ndx[p])], model->coef[p]);
        }
        KXfreeSolverMemory(model);
        int at = 0;
        for (int k = 0; k < n; ++k) {
            model->col_beg[k] = at;
            for (const auto &e : cols[static_cast<size_t>(k)]) {
                model->row_ndx[at] = e.first;
                model->coef[at] = e.second;
                ++at;
            }
            if (model->col_len) model->col_len[k] = static_cast<int>(cols[static_cast<size_t>(k)].size());
        }
        model->col_beg[n] = at;
        permute(model->obj_coef, cfrom);
        permute(model->lower, cfrom);
        permute(model->upper, cfrom);
        permute(model->var_type, cfrom);
        permute(model->iis_col_priority, cfrom);
        permute(model->priority, cfrom);
        permute(model->start_x, cfrom);
        permute(model->rhs, rfrom);
        permute(model->con_type, rfrom);
        permute(model->row_range, rfrom);
        permute(model->iis_row_priority, rfrom);
        if (ModelSolution *s = model->sol) {
            if (s->cols_cap >= n) {
                permute(s->x, cfrom);
                permute(s->dj, cfrom);
                permute(s->col_status, cfrom);
            }
            if (s->rows_cap >= m) {
                permute(s->y, rfrom);
                permute(s->slack, rfrom);
                permute(s->row_status, rfrom);
            }
        }
        model->row_copy_valid = 0;
        model->instance_stale = 1;
        if (rowNames || colNames) {
            std::vector<std::string> rn2, cn2;
            for (int k = 0; rowNames && k < m; ++k) rn2.push_back(rn[static_cast<size_t>(rfrom[static_cast<size_t>(k)])]);
            for (int k = 0; colNames && k < n; ++k) cn2.push_back(cn[static_cast<size_t>(cfrom[static_cast<size_t>(k)])]);
            std::vector<char *> rp, cp;
            for (auto &s : rn2) rp.push_back(s.data());
            for (auto &s : cn2) cp.push_back(s.data());
            if (int rc = KXloadNameData(model, nullptr, nullptr, nullptr, nullptr, nullptr, rowNames ? rp.data() : nullptr,
                                        colNames ? cp.data() : nullptr, nullptr))
                return rc;
        }
    } catch (...) {
        return KXERR_OUT_OF_MEMORY;
    }
    return 0;
}

}  // extern "C"
