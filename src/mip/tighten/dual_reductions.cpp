/* Dual reductions of a tightening pass: a column whose only active row
 * (the row test's verdicts) lets it move where its objective prefers is
 * fixed there; among the single-row members of a GUB, cover or
 * plant-location row one member makes another pointless; a cheaper
 * single-row GUB member makes the dearer members pointless; and the locks
 * of a column may allow it to sit at one bound.  Each keeps at least one
 * optimal point of the node's subproblem (dominance), not every point:
 * every rule below is an exchange of two literals that leaves the row
 * satisfied and the objective no worse. */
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

/* A row read as literals at the node: sum of w_i * lit_i against cap,
 * where lit_i is x_i when g * a_i > 0 and 1 - x_i otherwise, w_i = |a_i|,
 * and the fixed entries are moved into cap.  For a row read as "at most"
 * (g * activity <= g * rhs) cap is what the free literals may use; for
 * "at least" it is what they must reach. */
struct literal_row {
    bool binary = true;   /* every free entry a free binary */
    bool unit = true;     /* ... with |a| = 1 */
    double cap = 0;
    double free_w = 0;    /* sum of w over the free entries */
};

literal_row read_literal_row(bnb *b, int r, double g, double rhs)
{
    const lmat *arow = b->lpdata.arow;
    const ipdata &ip = b->ipdata;
    literal_row L;
    double rest = rhs;
    for (int p = arow->adjlist[r]; p < arow->adjlist[r + 1]; ++p) {
        const int q = arow->subs[p];
        const double a = arow->vals[p];
        if (a == 0) continue;
        const int kq = ip.col2int[q];
        if (kq >= 0 ? ip.ilb[kq] == ip.iub[kq] : b->col_lb[q] == b->col_ub[q]) {
            rest -= a * (kq >= 0 ? ip.ilb[kq] : b->col_lb[q]);
            continue;
        }
        if (kq < 0 || ip.ilb[kq] != 0 || ip.iub[kq] != 1) L.binary = false;
        if (std::fabs(a) != 1.0) L.unit = false;
        L.free_w += std::fabs(a);
        if (g * a < 0) L.cap += std::fabs(a);
    }
    L.cap += g * rest;
    return L;
}

}  // namespace

void tighten_dual_reductions(bnb *b, tighten_at &at, const int *row_flags, int *col_work, const double *rhs,
                             int *counter)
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
    auto row_rhs_of = [&](int r) { return rhs ? rhs[r] : b->row_rhs ? b->row_rhs[r] : 0.0; };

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
    auto free_bin = [&](int k) { return ip.ilb[k] == 0 && ip.iub[k] == 1; };
    /* a literal fixed: to 0 is x = 0 for a positive member, x = 1 for a
     * complemented one; to 1 the other way */
    auto set_literal = [&](int k, int j, bool positive, int value) {
        if (!free_bin(k)) return;
        if (positive == (value == 0)) tighten_lower_ub(b, at, k, j, 0, counter);
        else tighten_raise_lb(b, at, k, j, 1, counter);
    };
    auto fix_low = [&](int k, int j) {
        if (ip.ilb[k] >= kLbInf && ip.ilb[k] < ip.iub[k]) tighten_lower_ub(b, at, k, j, ip.ilb[k], counter);
    };
    auto fix_high = [&](int k, int j) {
        if (ip.iub[k] <= kUbInf && ip.ilb[k] < ip.iub[k]) tighten_raise_lb(b, at, k, j, ip.iub[k], counter);
    };
    const char *con_type = b->model ? b->model->con_type : nullptr;
    auto is_eq = [&](int r) { return (con_type && con_type[r] == 'E') || lp.rtype[r] == LPD_ROW_E || (lp.rflag[r] & LPD_RF_ASEQ); };
    /* k may leave its literal at 0 whatever its other active rows say */
    auto other_rows_allow = [&](int q, int r, bool positive) {
        const int cls = lp.colcla ? lp.colcla[q] : 0;
        if (cls == 3) return positive;
        if (cls == 4) return !positive;
        if (cls == 2 || cls == 5 || cls == 7) return false;
        const int nnz = m_b_get_acol_nnzj(b, q);
        const int *rows = m_b_get_acol_subj(b, q);
        const double *vals = m_b_get_acol_valj(b, q);
        for (int p = 0; p < nnz; ++p) {
            const int t = rows[p];
            if (t == r || !active(t) || vals[p] == 0) continue;
            if (is_eq(t) || lp.rtype[t] == LPD_ROW_N) return false;
            const double v = lp.rtype[t] * vals[p];
            if (positive ? v < 0 : v >= 0) return false;
        }
        return true;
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
                const int sgn = is_eq(r) ? 0 : lp.rtype[r];
                /* dual fixing of j */
                if (aj * sgn > 0 && cj >= 0) {
                    fix_low(k, j);
                    continue;
                }
                if (aj * sgn < 0 && cj <= 0) {
                    fix_high(k, j);
                    continue;
                }
                const int cls = lp.rclass[r];
                const bool gub = cls == 3 || cls == 15, cover = cls == 22 || cls == 4, plant = cls == 6;
                /* the orientation of the row's literals, and a row whose
                 * sense agrees with its class */
                double g = 0;
                if (gub) g = cls == 15 ? -1.0 : 1.0;
                else if (cover) g = cls == 22 ? -1.0 : 1.0;
                else if (plant) g = lp.rtype[r] == LPD_ROW_G ? -1.0 : 1.0;
                bool shaped = arow && g != 0 && aj != 0;
                if (shaped && gub) shaped = sgn == 0 || sgn == g;
                if (shaped && (cover || plant)) shaped = sgn == (cover ? -g : g);
                literal_row L;
                if (shaped) {
                    L = read_literal_row(b, r, g, row_rhs_of(r));
                    /* at most one literal (GUB), at least one (cover), or a
                     * row of binaries (plant location) */
                    shaped = L.binary && ((gub && L.unit && L.cap <= 1 + 1e-9) ||
                                          (cover && L.unit && L.cap <= 1 + 1e-9) || plant);
                }
                const bool jpos = g * aj > 0;
                const double ocj = jpos ? cj : -cj;
                int compatible = 0;
                if (arow)
                    for (int p = arow->adjlist[r]; p < arow->adjlist[r + 1]; ++p) {
                        /* the column itself counts among the compatible ones */
                        const int q = arow->subs[p];
                        if (!single_row(q)) continue;
                        const double cq = s * cost_of(b, q), aq = arow->vals[p];
                        if (sgn == 0 || (cq > 0 && aq * sgn < 0) || (cq < 0 && aq * sgn > 0)) ++compatible;
                    }
                /* pair rules between single-row members */
                if (shaped && compatible >= 2 && free_bin(k)) {
                    const double wj = std::fabs(aj);
                    for (int p = arow->adjlist[r]; p < arow->adjlist[r + 1] && free_bin(k); ++p) {
                        const int q = arow->subs[p];
                        const double aq = arow->vals[p];
                        if (q == j || aq == 0 || !single_row(q)) continue;
                        const int kq = ip.col2int[q];
                        if (!free_bin(kq)) continue;
                        const bool qpos = g * aq > 0;
                        const double cq = s * cost_of(b, q);
                        const double ocq = qpos ? cq : -cq;
                        if (gub) {
                            /* at most one literal: the dearer gives way */
                            if (ocq >= ocj) {
                                set_literal(kq, q, qpos, 0);
                            } else {
                                set_literal(k, j, jpos, 0);
                                break;
                            }
                        } else if (cover) {
                            /* at least one literal: a dearer one of non-negative
                             * cost is never needed next to the other */
                            if (ocq < ocj && ocj >= 0) {
                                set_literal(k, j, jpos, 0);
                                break;
                            }
                            if (ocq >= ocj && ocq >= 0) set_literal(kq, q, qpos, 0);
                        } else {
                            /* plant location: a literal that leaves no room for
                             * the other (their weights exceed the capacity) gives
                             * way to it when the other pays for itself and fits
                             * beside every remaining literal */
                            const double wq = std::fabs(aq);
                            const double tol = b->tol.feas_tol;
                            if (wq + wj > L.cap + tol) {
                                if (ocq >= ocj && ocj <= 0 && L.free_w - wq <= L.cap + 1e-9) {
                                    set_literal(kq, q, qpos, 0);
                                    set_literal(k, j, jpos, 1);
                                    break;
                                }
                                if (ocj >= ocq && ocq <= 0 && L.free_w - wj <= L.cap + 1e-9) {
                                    set_literal(k, j, jpos, 0);
                                    set_literal(kq, q, qpos, 1);
                                    break;
                                }
                            }
                        }
                    }
                }
                /* GUB dominance: a dearer member gives way to the cheaper
                 * single-row j when its other rows let its literal drop */
                if (shaped && gub && free_bin(k)) {
                    for (int p = arow->adjlist[r]; p < arow->adjlist[r + 1]; ++p) {
                        const int q = arow->subs[p];
                        const double aq = arow->vals[p];
                        if (q == j || aq == 0) continue;
                        const int kq = ip.col2int[q];
                        if (kq < 0 || !free_bin(kq) || excluded(q)) continue;
                        const bool qpos = g * aq > 0;
                        const double cq = s * cost_of(b, q);
                        const double ocq = qpos ? cq : -cq;
                        if (ocq > ocj && other_rows_allow(q, r, qpos)) set_literal(kq, q, qpos, 0);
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
