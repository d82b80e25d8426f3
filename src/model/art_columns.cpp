/* Artificial penalty columns that make every row feasible at the point
 * nearest to zero within the bounds; the simplex driver appends them before
 * a sifting solve and removes them afterwards.  They are always the last
 * n_art_cols columns of the model. */
#include "model/art_columns.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "io/mps_neighbours.h"
#include "linalg/lmat.h"
#include "model/model_results.h"
#include "model/modify_rules.h"
#include "nlp/objective_slacks.h"

extern "C" {

int add_penalties_prob(KXmodel m, int *count, int mask, const double *slacks, double penalty)
{
    if (!m || !count) return KXERR_ILLEGAL_NULL_POINTER;
    *count = 0;
    if (!(mask & 1) || !slacks) return 0;
    std::vector<int> beg, rows;
    std::vector<double> coef;
    for (int i = 0; i < m->n_cons; ++i) {
        const char t = m->con_type[i];
        double c = 0.0;
        if ((t == 'L' || t == 'E') && slacks[i] < 0.0) c = -1.0;
        else if ((t == 'G' || t == 'E') && slacks[i] > 0.0) c = 1.0;
        else continue;
        beg.push_back(static_cast<int>(rows.size()));
        rows.push_back(i);
        coef.push_back(c);
    }
    const int k = static_cast<int>(rows.size());
    int rc = 0;
    if (k > 0) {
        beg.push_back(k);
        const double cost_value = (m->obj_sense < 0 ? -1.0 : 1.0) * std::fabs(penalty);
        std::vector<double> cost(static_cast<size_t>(k), cost_value), lo(static_cast<size_t>(k), 0.0),
            up(static_cast<size_t>(k), KXI_INF);
        /* The MIP record and the nonlinear row copy stay as they are. */
        MIPSolution *mip = m->mipsol;
        struct lmat *rowwise = m->nlp_mat1;
        m->mipsol = nullptr;
        m->nlp_mat1 = nullptr;
        rc = KXaddVariables(m, k, nullptr, nullptr, beg.data(), nullptr, coef.data(), rows.data(), cost.data(),
                            lo.data(), up.data());
        if (m->mipsol) KXmipdeleteSolution(&m->mipsol);
        m->mipsol = mip;
        if (m->nlp_mat1) lmat_destroy(&m->nlp_mat1);
        m->nlp_mat1 = rowwise;
        if (rc == 0) *count = k;
    }
    KXlogmod(m, 1, "\nAdded penalty variables, mask=%d, n_pen=%d (err=%d)", mask, *count, rc);
    return rc;
}

int delete_penalties(KXmodel m, int n)
{
    if (!m) return KXERR_ILLEGAL_NULL_POINTER;
    if (n <= 0) return 0;
    if (n > m->n_vars) return KXERR_INDEX_OUT_OF_RANGE;
    std::vector<int> cols(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) cols[static_cast<size_t>(k)] = m->n_vars - n + k;
    return KXdeleteVariables(m, n, cols.data());
}

int KXaddArtColumns(KXmodel m, int flags, double penalty)
{
    if (!m) return KXERR_ILLEGAL_NULL_POINTER;
    if (m->n_art_cols != 0) return KXERR_DATA_ALREADY_PRESENT;
    const double pen = penalty <= 0.0 ? 1e8 : penalty;
    const int rows = m->n_cons, n = m->n_vars;
    double *work = nullptr;
    if (kxi_resize(&work, 0, static_cast<uint64_t>(rows) + static_cast<uint64_t>(n) + 1)) return KXERR_OUT_OF_MEMORY;
    double *x = work + rows;
    for (int j = 0; j < n; ++j) x[j] = m->lower[j] > 0.0 ? m->lower[j] : std::min(m->upper[j], 0.0);
    (void)KXcalSlacks(m, x, work, nullptr, 0, 0);
    int count = 0;
    const int rc = add_penalties_prob(m, &count, 1, work, pen);
    if (rc == 0) {
        m->n_art_cols = count;
        if (flags & 0x02) (void)KXwriteKORVAFile(m, "pmodel_artvars.kvt");
        KXlogmod(m, 1, "\nAdded %d artificial cols with penalty '%g'", count, penalty);
    }
    KXI_Free(&work);
    return rc;
}

int KXdelArtColumns(KXmodel m, int flags)
{
    if (!m) return KXERR_ILLEGAL_NULL_POINTER;
    if (m->n_art_cols == 0) return KXERR_INFO_NOT_AVAILABLE;
    const int removed = m->n_art_cols;
    const int rc = delete_penalties(m, removed);
    m->n_art_cols = 0;
    if (flags & 0x02) (void)KXwriteKORVAFile(m, "pmodel_delart.kvt");
    if (rc == 0) KXlogmod(m, 1, "\nRemoved artificial %d cols", removed);
    return rc;
}

}  // extern "C"
