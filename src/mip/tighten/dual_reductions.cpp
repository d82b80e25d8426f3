/* Dual reductions of a tightening pass: a column whose only active row
 * (the row test's verdicts) lets it move where its objective prefers is
 * fixed there; among the single-row members of a GUB row the cheaper one
 * makes the others pointless; and the locks of a column may allow it to
 * sit at one bound.  Each keeps at least one optimal point of the node's
 * subproblem (dominance), not every point. */
#include <algorithm>
#include <cmath>

#include "mip/bnb/bnb_services.h"
#include "mip/tighten/tighten.h"
#include "mip/tighten/tighten_int.h"
#include "mip/tighten/tighten_standin_calls.h"
#include "model/model.h"

namespace {

constexpr int kLbInf = -2147483645, kUbInf = 2147483644;

double cost_of(bnb *b, int j)
{
    if (b->lpdata.obj_dense) return b->lpdata.obj_dense[j];
    if (b->model && b->model->obj_coef && j < b->model->n_vars) return b->model->obj_coef[j];
    return 0.0;
}

}  // namespace

void tighten_dual_reductions(bnb *b, tighten_at &at, const int *row_flags, int *col_work, int *counter)
{
    lpdata &lp = b->lpdata;
    ipdata &ip = b->ipdata;
    const int n = lp.n, m = lp.m;
    if (!col_work) return;
    const double s = lp.objsign < 0 ? -1.0 : 1.0;
    const bnb_parts &pt = b->parts;
    const bool parts = pt.n_parts != 0 && pt.col_part;
    const int *cflag = lp.cflag;
    auto excluded = [&](int j) {
        return (cflag && (cflag[j] & LPD_CF_NONLIN)) || (parts && pt.col_part[j] != pt.cur_part + 1);
    };
    auto active = [&](int r) { return r < m && row_flags[r] < 1; };

    std::fill(col_work + n, col_work + n + m, 0);
    for (int k = 0; k < ip.nint; ++k) {
        const int j = ip.intcol[k];
        if (ip.ilb[k] == ip.iub[k] || excluded(j)) continue;
        const int nnz = m_b_get_acol_nnzj(b, j);
        const int *rows = m_b_get_acol_subj(b, j);
        int cnt = 0;
        for (int p = 0; p < nnz; ++p) cnt += active(rows[p]);
        col_work[j] = cnt;
    }
    auto single_row = [&](int j) {
        const int k = ip.col2int[j];
        return k >= 0 && ip.ilb[k] != ip.iub[k] && !excluded(j) && col_work[j] == 1 && m_b_get_acol_nnzj(b, j) >= 2;
    };
    /* literal of a GUB member fixed to 0: x = 0 for a positive member, x = 1
     * for a complemented one */
    auto literal_to_zero = [&](int k, int j, bool positive) {
        if (ip.ilb[k] != 0 || ip.iub[k] != 1) return;
        if (positive) tighten_lower_ub(b, at, k, j, 0, counter);
        else tighten_raise_lb(b, at, k, j, 1, counter);
    };
    auto fix_low = [&](int k, int j) {
        if (ip.ilb[k] >= kLbInf && ip.ilb[k] < ip.iub[k]) tighten_lower_ub(b, at, k, j, ip.ilb[k], counter);
    };
    auto fix_high = [&](int k, int j) {
        if (ip.iub[k] <= kUbInf && ip.ilb[k] < ip.iub[k]) tighten_raise_lb(b, at, k, j, ip.iub[k], counter);
    };

    const lmat *arow = lp.arow;
    for (int k = 0; k < ip.nint; ++k) {
        const int j = ip.intcol[k];
        if (ip.ilb[k] == ip.iub[k] || excluded(j)) continue;
        const double cj = s * cost_of(b, j);
        if (single_row(j)) {
            const int nnz = m_b_get_acol_nnzj(b, j);
            const int *rows = m_b_get_acol_subj(b, j);
            const double *vals = m_b_get_acol_valj(b, j);
            int r = -1;
            double aj = 0;
            for (int p = 0; p < nnz && r < 0; ++p)
                if (active(rows[p])) r = rows[p], aj = vals[p];
            if (r >= 0 && lp.rtype[r] >= -1 && !(lp.rflag[r] & LPD_RF_NONLIN)) {
                const char letter = b->model && b->model->con_type ? b->model->con_type[r] : 'L';
                const int sgn = letter == 'E' || (lp.rflag[r] & LPD_RF_ASEQ) ? 0 : lp.rtype[r];
                if (aj * sgn > 0 && cj >= 0) {
                    fix_low(k, j);
                    continue;
                }
                if (aj * sgn < 0 && cj <= 0) {
                    fix_high(k, j);
                    continue;
                }
                /* pair rules in GUB rows with two or more compatible members */
                const int cls = lp.rclass[r];
                if (arow && (cls == 3 || cls == 15)) {
                    int compatible = 0;
                    for (int p = arow->adjlist[r]; p < arow->adjlist[r + 1]; ++p) {
                        /* the column itself counts among the compatible ones */
                        const int q = arow->subs[p];
                        if (!single_row(q)) continue;
                        const double cq = s * cost_of(b, q), aq = arow->vals[p];
                        if (sgn == 0 || (cq > 0 && aq * sgn < 0) || (cq < 0 && aq * sgn > 0)) ++compatible;
                    }
                    if (compatible >= 2) {
                        const double g = cls == 15 ? -1.0 : 1.0;
                        const double ocj = g * aj < 0 ? -cj : cj;
                        for (int p = arow->adjlist[r]; p < arow->adjlist[r + 1]; ++p) {
                            const int q = arow->subs[p];
                            const double aq = arow->vals[p];
                            if (q == j || aq == 0 || !single_row(q)) continue;
                            const int kq = ip.col2int[q];
                            const double cq = s * cost_of(b, q);
                            const double ocq = g * aq < 0 ? -cq : cq;
                            if (ocq >= ocj) {
                                literal_to_zero(kq, q, g * aq > 0);
                            } else {
                                literal_to_zero(k, j, g * aj > 0);
                                break;
                            }
                        }
                    }
                }
            }
        }
        /* lock-based dual fixing */
        if (ip.ilb[k] == ip.iub[k]) continue;
        const int cls = lp.colcla ? lp.colcla[j] : 0;
        if (cls == 3 || cls == 4) continue;
        const int t = check_if_round_col(b, j, row_flags);
        if (t == 1) fix_low(k, j);
        else if (t == -1) fix_high(k, j);
    }
}
