/* Implied-bound cuts from a strong-branching trial: in a row sum b_i x_i
 * <= beta (all b_i >= 0, all x_i >= 0) whose covered entries sit at their
 * upper bounds, a continuous entry x_i <= u_i z switched by binary z gives
 *   sum_covered b x + b x_i <= T + rest z
 * (T the covered entries' total at their bounds, rest = beta - T): with z
 * at 0 the entry vanishes, with z at 1 the row itself bounds the sum. */
#include <algorithm>
#include <cmath>

#include "korva.h"
#include "mip/bnb/bnb.h"
#include "mip/bnb/bnb_services.h"
#include "mip/branch/branching.h"
#include "mip/branch/cut_branch.h"
#include "mip/tighten/tighten.h"

namespace {

constexpr int ROW_GUB_LITERALS = 0x20000;

/* The binary literal that switches column i: its column (-1 none) and
 * whether it enters complemented. */
int switch_of(const bnb *b, int i, bool *complemented)
{
    *complemented = false;
    if (!b->vub_switch) return -1;
    const int n = b->lpdata.n;
    const int c = b->vub_switch[i];
    if (c == 0) return -1;
    /* codes beyond 2n sit at a binary and name the column it switches:
     * they are no switch of column i */
    const int idx = std::abs(c) - 1;
    if (idx >= 2 * n) return -1;
    const int z = idx >= n ? idx - n : idx;
    *complemented = idx >= n;
    if (b->int_index()[z] < 0) return -1;
    return z;
}

}  // namespace

int check_cut_jup(bnb *b, int branch_col, int col, const double *x, double *coef_work, int *idx_work, int len_limit_a,
                  int len_limit_b, int at_upper)
{
    const lpdata &lp = b->lpdata;
    if (lp.has_nl || !bnb_work_ok_for_add_onecut(b)) return 0;
    const int cnz = m_b_get_acol_nnzj(b, col);
    if (cnz <= 0 || !lp.arow || !lp.rflag) return 0;
    const int *crow = m_b_get_acol_subj(b, col);
    const double *cval = m_b_get_acol_valj(b, col);
    const double thr = b->tol.abs_cut_tol > 0 ? b->tol.abs_cut_tol : 0.055625;
    const double ub_col = b->col_ub[col];
    const int lim = std::min(len_limit_a, len_limit_b);
    const bool branch_single = m_b_get_acol_nnzj(b, branch_col) == 1;
    int added_total = 0;

    for (int t = 0; t < cnz; ++t) {
        const int r = crow[t];
        if (r < 0 || r >= lp.m || !(lp.rflag[r] & ROW_GUB_LITERALS)) continue;
        const int sense = lp.rtype[r];
        const double rhs = b->row_rhs[r];
        const double s = sense == LPD_ROW_G || (sense == LPD_ROW_E && rhs < 0) ? -1.0 : 1.0;
        const double beta = s * rhs;
        const double a = s * cval[t];
        if (a <= 0) continue;
        const int beg = lp.arow->adjlist[r], len = lp.arow->adjlist[r + 1] - beg;
        double rest, T, V;
        if (at_upper) {
            if (!(beta > a * ub_col + 0.001 && len + 1 < lim)) continue;
            rest = beta - a * ub_col;
            T = a * ub_col;
            V = a * x[col];
        } else {
            if (!(len + 1 < lim)) continue;
            rest = beta;
            T = V = 0;
        }

        /* first scan: coefficients of the covered entries, the best switched candidate */
        bool abandoned = false;
        double best = 0;
        for (int e = 0; e < len && !abandoned; ++e) {
            int i = lp.arow->subs[beg + e];
            if (i < 0) i = ~i;
            const double bi = s * lp.arow->vals[beg + e];
            bool comp = false;
            const int z = switch_of(b, i, &comp);
            /* the cover argument needs non-negative entries */
            if (bi < 0 || b->col_lb[i] < 0 || (z < 0 && branch_single)) {
                abandoned = true;
                break;
            }
            idx_work[e] = i;
            if (i == col) {
                coef_work[e] = at_upper ? bi : 0;
                continue;
            }
            const double ui = b->col_ub[i];
            if (x[i] >= 0.99 * ui - 0.001) {
                rest -= bi * ui;
                if (rest < 0.001) abandoned = true;
                T += bi * ui;
                V += bi * x[i];
                coef_work[e] = bi;
            } else {
                coef_work[e] = 0;
                if (z >= 0 && b->int_index()[i] < 0 && x[i] > 0.001) {
                    const double v = comp ? 1 - x[z] : x[z];
                    if (v * ui - x[i] < 0.1 * ui) best = std::max(best, bi * ui);
                }
            }
        }
        if (abandoned || !(best > 0)) continue;

        /* greedy cover of the rest */
        int clen = len;
        while (rest > 0.001 && clen < 50) {
            int pick = -1;
            double ratio = -1;
            bool early = false;
            for (int e = 0; e < len; ++e) {
                const int i = idx_work[e];
                if (i == col || coef_work[e] != 0) continue;
                const double bi = s * lp.arow->vals[beg + e];
                const double ui = b->col_ub[i];
                bool comp = false;
                const int z = switch_of(b, i, &comp);
                if (z >= 0 && b->int_index()[i] < 0 && x[i] > 0.001 && bi * ui > rest + 0.001) {
                    const double v = comp ? 1 - x[z] : x[z];
                    if ((x[i] * bi - v * rest) + (V - T) > thr) {
                        early = true;
                        break;
                    }
                }
                if (ui <= 2 * x[i] && rest - bi * ui > 0.001 && ui > 0 && x[i] / ui > ratio) {
                    ratio = x[i] / ui;
                    pick = e;
                }
            }
            if (early || pick < 0) break;
            const int i = idx_work[pick];
            const double bi = s * lp.arow->vals[beg + pick];
            rest -= bi * b->col_ub[i];
            T += bi * b->col_ub[i];
            V += bi * x[i];
            coef_work[pick] = bi;
            ++clen;
        }

        /* the cuts */
        if (!(rest + 0.001 < best && rest > 0.001)) continue;
        for (int e = 0; e < len; ++e) {
            const int i = idx_work[e];
            if (i == col || coef_work[e] != 0) continue;
            const double bi = s * lp.arow->vals[beg + e];
            const double ui = b->col_ub[i];
            bool comp = false;
            const int z = switch_of(b, i, &comp);
            if (z < 0 || b->int_index()[i] >= 0 || !(x[i] > 0.001) || !(bi * ui > rest + 0.001)) continue;
            const double v = comp ? 1 - x[z] : x[z];
            if (!((x[i] * bi - v * rest) + (V - T) > thr) || b->col_lb[z] != 0 || b->col_ub[z] != 1) continue;
            /* covered entries, entry i, and the switch */
            int nnz = 0;
            int *ind = idx_work + len;
            double *val = coef_work + len;
            double zval = 0;
            for (int q = 0; q < len; ++q) {
                const double cq = q == e ? bi : coef_work[q];
                if (cq == 0 || idx_work[q] == z) continue;
                ind[nnz] = idx_work[q];
                val[nnz++] = cq;
            }
            for (int q = 0; q < len; ++q)
                if (idx_work[q] == z) zval = coef_work[q];
            const double zc = comp ? rest : -rest;
            ind[nnz] = z;
            val[nnz++] = zval + zc;
            const double rrhs = comp ? T + rest : T;
            int added = 0;
            if (branch_add_cut(b, 1, 1, nnz, ind, val, b->tol.zero_tol, rrhs, &added, "IBOU") != 1 || added != 1)
                break;
            ++added_total;
            if (!bnb_work_ok_for_add_onecut(b)) return added_total;
        }
    }
    return added_total;
}
