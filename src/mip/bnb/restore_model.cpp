/* Putting the working model back to the state its working data saved, and
 * turning one row free. */
#include <algorithm>
#include <vector>

#include "mip/bnb/bnb_load.h"
#include "mip/bnb/bnb_services.h"
#include "mip/nodes/local_bounds.h"
#include "mip/nodes/model_calls.h"
#include "model/model.h"
#include "model/model_load.h"

namespace {

/* Keeps the first failing code and logs it. */
void note(bnb *b, int *first, int rc, const char *what)
{
    if (rc == 0) return;
    if (*first == 0) *first = rc;
    if (b->model && b->model->log_func)
        KXlogmod(b->model, b->print_level, "\nRestoring the working model: %s failed (%d)", what, rc);
}


void restore_bounds_rows(bnb *b, int *first)
{
    const lpdata &lp = b->lpdata;
    KXmodel model = b->model;
    const int n = lp.n, m = lp.m;
    if (b->int_work && b->int_work_len >= n && b->int_work_len >= m) {
        int *idx = b->int_work;
        for (int j = 0; j < n; ++j) idx[j] = j;
        note(b, first, n ? bnb_KXmodifyLowerBounds(b, n, idx, lp.lb0) : 0, "lower bounds");
        note(b, first, n ? bnb_KXmodifyUpperBounds(b, n, idx, lp.ub0) : 0, "upper bounds");
        for (int i = 0; i < m; ++i) idx[i] = i;
        if (m) {
            note(b, first, KXmodifyRHS(model, m, idx, lp.rhs0), "right-hand sides");
            note(b, first, KXmodifyConstraintType(model, m, idx, lp.rtype0), "row types");
        }
        return;
    }
    for (int j = 0; j < n; ++j) {
        note(b, first, bnb_KXmodifyLowerBounds(b, 1, &j, &lp.lb0[j]), "a lower bound");
        note(b, first, bnb_KXmodifyUpperBounds(b, 1, &j, &lp.ub0[j]), "an upper bound");
    }
    for (int i = 0; i < m; ++i) {
        if (model->con_type[i] != lp.rtype0[i])
            note(b, first, KXmodifyConstraintType(model, 1, &i, &lp.rtype0[i]), "a row type");
        if (model->rhs[i] != lp.rhs0[i]) note(b, first, KXmodifyRHS(model, 1, &i, &lp.rhs0[i]), "a right-hand side");
    }
}

void zero_added_coefs(bnb *b, int *first)
{
    const lpdata &lp = b->lpdata;
    const int cnt = lp.nachg;
    const double zero = 0.0;
    const bool grouped = b->int_work && b->dbl_work && b->int_work_len >= cnt && b->dbl_work_len >= cnt;
    for (int k = 0; k < cnt;) {
        const int j = lp.achg[2 * k];
        if (!grouped) {
            note(b, first, bnb_KXmodifyAj(b->model, lp.acol, j, &lp.achg[2 * k + 1], &zero), "an added coefficient");
            ++k;
            continue;
        }
        int len = 0;
        for (; k < cnt && lp.achg[2 * k] == j; ++k) {
            b->int_work[len] = lp.achg[2 * k + 1];
            b->dbl_work[len++] = 0.0;
        }
        note(b, first, bnb_KXmodifyAj(b->model, lp.acol, j, len, b->int_work, b->dbl_work), "added coefficients");
    }
}

void restore_matrix(bnb *b, int *first)
{
    KXmodel model = b->model;
    const lmat *saved = b->lpdata.aimpl;
    if (!model->row_copy_valid) note(b, first, KXtransposeA(model), "the row copy");
    std::vector<int> rows;
    std::vector<double> vals;
    const int n = std::min(saved->nvec, b->lpdata.n);
    for (int j = 0; j < n; ++j) {
        const int s0 = saved->adjlist[j], s1 = saved->adjlist[j + 1];
        /* removal of rows the saved column lacks */
        rows.clear();
        int s = s0;
        for (int q = model->col_beg[j]; q < model->col_beg[j] + model->col_len[j]; ++q) {
            const int i = model->row_ndx[q];
            while (s < s1 && saved->subs[s] < i) ++s;
            if (s >= s1 || saved->subs[s] != i) rows.push_back(i);
        }
        if (!rows.empty()) {
            if (b->int_work) {
                note(b, first, bnb_KXdeleteAj(model, b->lpdata.acol, j, static_cast<int>(rows.size()), rows.data()),
                     "a coefficient removal");
            } else {
                for (int i : rows) note(b, first, bnb_KXdeleteAj(model, b->lpdata.acol, j, &i), "a coefficient removal");
            }
        }
        /* restoration of the saved entries */
        int q = model->col_beg[j];
        const int qend = model->col_beg[j] + model->col_len[j];
        for (s = s0; s < s1; ++s) {
            const int i = saved->subs[s];
            while (q < qend && model->row_ndx[q] < i) ++q;
            if (q < qend && model->row_ndx[q] == i) {
                if (model->coef[q] != saved->vals[s])
                    note(b, first, KXmodifyAj(model, j, 1, &saved->subs[s], &saved->vals[s]), "a coefficient");
                continue;
            }
            note(b, first, KXmodifyAj(model, j, s1 - s, &saved->subs[s], &saved->vals[s]), "coefficients");
            break;
        }
    }
}

}  // namespace

int restore_bounds(bnb *b)
{
    if (!b || !b->model) return 0;
    int first = 0;
    const lpdata &lp = b->lpdata;
    if (lp.lb0 && lp.ub0 && lp.rhs0 && lp.rtype0) restore_bounds_rows(b, &first);
    if (lp.nachg > 0 && lp.achg) zero_added_coefs(b, &first);
    if (lp.aimpl) restore_matrix(b, &first);
    bnb_restore_sc_constrains(b);
    return first;
}

void make_irow2_free(bnb *b, int i)
{
    lpdata &lp = b->lpdata;
    lp.rtype[i] = LPD_ROW_N;
    lp.rclass[i] = 10;
    lp.rflag[i] |= LPD_RF_REMOVED;
    const char n_type = 'N';
    KXmodifyConstraintType(b->model, 1, &i, &n_type);
    if (!b->gub_row_of_col || !lp.arow) return;
    const lmat *ar = lp.arow;
    for (int q = ar->adjlist[i]; q < ar->adjlist[i + 1]; ++q) {
        const int k = ar->subs[q];
        int &entry = b->gub_row_of_col[k];
        if (entry != i + 1 && entry != -(i + 1)) continue;
        entry = 0; /* no other GUB row: the column belongs to none */
        const int nz = m_b_get_acol_nnzj(b, k);
        const int *sub = m_b_get_acol_subj(b, k);
        const double *val = m_b_get_acol_valj(b, k);
        for (int t = 0; t < nz; ++t) {
            const int r = sub[t];
            if (r == i || (lp.rclass[r] != 3 && lp.rclass[r] != 15)) continue;
            const double a = lp.rclass[r] == 15 ? -val[t] : val[t];
            entry = a < 0 ? -(r + 1) : r + 1;
            break;
        }
    }
}
