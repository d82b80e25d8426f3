/* Artificial penalty columns that make every row feasible at the point
 * nearest to zero within the bounds; the simplex driver appends them before
 * a sifting solve and removes them afterwards.  They are always the last
 * n_art_cols columns of the model. */
#include <cmath>
#include <vector>

#include "env/memory.h"
#include "model/model.h"
#include "io/mps_neighbours.h"
#include "model/art_columns.h"
#include "nlp/objective_slacks.h"

extern "C" {

int KXaddArtColumns(KXmodel model, char flags, double penalty)
{
    if (!model) return 2010;
    if (model->n_art_cols != 0) return 2062;
    const double pen = penalty <= 0.0 ? 1e8 : penalty;
    const int m = model->n_cons, n = model->n_vars;
    double *work = nullptr;
    if (KX_CALLOC(DoubleCalloc, work, static_cast<int64_t>(m) + n + 1)) return 2001;
    double *x = work + m;
    for (int j = 0; j < n; ++j) x[j] = model->lower[j] > 0.0 ? model->lower[j] : std::min(model->upper[j], 0.0);
    (void)KXcalSlacks(model, x, work, nullptr, 0, 0);

    /* one column per violated row: -1 for a short 'L'/'E' row, +1 for an
     * 'E'/'G' row whose activity falls short of its right-hand side */
    std::vector<int> beg, rows;
    std::vector<double> val, cost;
    const double c = model->obj_sense * std::fabs(pen);
    for (int i = 0; i < m; ++i) {
        const char t = model->con_type[i];
        const double s = work[i];
        double a = 0.0;
        if ((t == 'L' || t == 'E') && s < 0.0) a = -1.0;
        else if ((t == 'G' || t == 'E') && s > 0.0) a = 1.0;
        if (a == 0.0) continue;
        beg.push_back(static_cast<int>(rows.size()));
        rows.push_back(i);
        val.push_back(a);
        cost.push_back(c);
    }
    KXI_Free(&work);
    const int k = static_cast<int>(cost.size());
    int code = 0;
    if (k > 0) {
        beg.push_back(static_cast<int>(rows.size()));
        code = KXaddVariables(model, k, nullptr, nullptr, beg.data(), nullptr, val.data(), rows.data(), cost.data(),
                              nullptr, nullptr);
    }
    if (code) return code;
    model->n_art_cols = k;
    if (flags & 0x02) KXwriteKORVAFile(model, "pmodel_artvars.kvt");
    KXlogmod(model, 1, "\nAdded %d artificial cols with penalty '%g'", k, penalty);
    return 0;
}

int KXdelArtColumns(KXmodel model, char flags)
{
    if (!model) return 2010;
    const int k = model->n_art_cols;
    if (k == 0) return 2009;
    std::vector<int> cols(static_cast<size_t>(k));
    for (int i = 0; i < k; ++i) cols[i] = model->n_vars - k + i;
    const int code = KXdeleteVariables(model, k, cols.data());
    model->n_art_cols = 0;
    if (flags & 0x02) KXwriteKORVAFile(model, "pmodel_delart.kvt");
    if (!code) KXlogmod(model, 1, "\nRemoved artificial %d cols", k);
    return code;
}

} // extern "C"
