// The orientation chooser: whether an LP is solved directly or through its
// explicit dual, from the host's setting and the model's shape.
#include "model/model_stats.h"
#include "optimize/dual/dual.h"
#include "simplex/splex_pam.h"

extern "C" {

int kxi_choose_orient_shape(const kxi_orient_shape *s)
{
    const int P = s->prob_to_solve;
    if (s->method == KX_METHOD_BARRIER || s->external) return P == 2 && s->method != KX_METHOD_BARRIER ? 1 : 0;
    if (P != 0 || s->m <= 2500) return P == 2 ? 1 : 0;
    if (!s->stats || s->n <= 0) return 0;
    const ModelStats &st = *s->stats;
    const double m = s->m, n = s->n;
    const double dr = st.densest_row / n;
    const double dc = st.densest_col / m;
    bool rows_dominate = m > 3 * n;
    if (!rows_dominate && s->n > 100000) {
        const double rows_left = m - st.n_single_rows - st.n_eq_pair_rows - st.n_free_pair_cols;
        const double cols_left = n - st.n_single_cols - st.n_free_pair_cols - st.n_eq_pair_rows;
        const bool exception = n < static_cast<double>(st.n_fixed_cols) + st.n_boxed_cols + st.n_ranged_rows && m < 1.5 * n;
        rows_dominate = rows_left > 2 * cols_left && !exception;
    }
    const bool near_square = 0.9 * m < n && n < 1.1 * m;
    if (rows_dominate) {
        if (near_square && dc > 0.1) return dc > 10 * dr ? 0 : 1;
        return 1;
    }
    if (near_square && dr > 0.1) return dr > 10 * dc ? 1 : 0;
    return 0;
}

int KXI_choose_orient(KXmodel model, int method)
{
    const SplexPam *sp = model->SplexPam;
    if (!sp) return 0;
    int external = 0;
    (void)KXgetModelIntParameter(model, KX_IPARAM_SPLEX_USE_EXTERNAL, &external);
    kxi_orient_shape s{method, external != 0, sp->prob_to_solve, model->n_cons, model->n_vars, nullptr};
    // The shape is read only when the setting leaves the choice open; the
    // statistics are refreshed for it.
    if (!(method == KX_METHOD_BARRIER || external) && s.prob_to_solve == 0 && s.m > 2500 && model->stats &&
        KXI_LoadBaseStats(model) == 0)
        s.stats = model->stats;
    return kxi_choose_orient_shape(&s);
}

}  // extern "C"
