/* Integer tightening on small integer equality rows: in a knapsack
 * equality with coefficients of both signs one side must contribute at
 * least the smallest coefficient of the other, which raises lower bounds;
 * and when all coefficients but one share a divisor, that one column must
 * meet a congruence, which moves its bounds to admissible values.
 * Congruences found at the top hold in the whole tree and are kept. */
#include <algorithm>
#include <cmath>
#include <vector>

#include "env/memory.h"
#include "mip/bnb/bnb_services.h"
#include "mip/tighten/tighten.h"
#include "mip/tighten/tighten_int.h"
#include "mip/util/arith.h"

namespace {

constexpr int kLbInf = -2147483645, kUbInf = 2147483644;
constexpr int kMaxSide = 10;

struct Entry {
    int j, k;
    double a;
};

}  // namespace

void tighten_raise_lb(bnb *b, tighten_at &at, int k, int j, int newlb, int *counter)
{
    ipdata &ip = b->ipdata;
    int nnew = 0, nchg = 0;
    change_bounds(b, k, j, 1, 1, ip.ilb[k], newlb, ip.ilb[k], ip.ilb[k], 0, 0, ip.iub[k], ip.iub[k], ip.iub[k],
                  ip.iub[k], 0.5f, &at.curnode, &at.cur, &nnew, &nchg, counter, 0, at.markers_a, at.markers_b, at.lb,
                  at.ub);
}

void tighten_lower_ub(bnb *b, tighten_at &at, int k, int j, int newub, int *counter)
{
    ipdata &ip = b->ipdata;
    int nnew = 0, nchg = 0;
    change_bounds(b, k, j, 0, 0, ip.ilb[k], ip.ilb[k], ip.ilb[k], ip.ilb[k], 1, 1, ip.iub[k], newub, ip.iub[k],
                  ip.iub[k], 0.5f, &at.curnode, &at.cur, &nnew, &nchg, counter, 0, at.markers_a, at.markers_b, at.lb,
                  at.ub);
}

namespace {

/* Stores a congruence w x_j = 0 (mod m) found at the top. */
void store_congruence(bnb *b, int j, int w, int m)
{
    const int n = b->lpdata.n;
    if (!b->intstep_mul) {
        if (b->has_intstep) return; /* an earlier allocation failed */
        b->has_intstep = 1;
        if (KX_CALLOC(IntCalloc, b->intstep_mul, 2 * n + 1)) return;
        b->intstep_mod = b->intstep_mul + n;
    }
    b->intstep_mul[j] = w;
    b->intstep_mod[j] = m;
}

/* Moves column j's bounds to values with w x a multiple of m; false when
 * none is left. */
bool snap(bnb *b, tighten_at &at, int k, int j, int w, int m, int *counter)
{
    ipdata &ip = b->ipdata;
    if (at.cur < 0) store_congruence(b, j, w, m);
    int lo = ip.ilb[k], hi = ip.iub[k];
    if (lo >= kLbInf) bnb_improve_bound_use_frac2(b, w, m, &lo, nullptr, lo, hi);
    if (hi <= kUbInf) bnb_improve_bound_use_frac2(b, w, m, nullptr, &hi, lo, hi);
    if (lo > hi) return false;
    if (lo > ip.ilb[k]) tighten_raise_lb(b, at, k, j, lo, counter);
    if (hi < ip.iub[k]) tighten_lower_ub(b, at, k, j, hi, counter);
    return true;
}

/* 1 changed, 0 nothing, -1 infeasible. */
int knapsack_step(bnb *b, tighten_at &at, const std::vector<Entry> &row, double rhs, double ktol, double itol,
                  int *counter)
{
    ipdata &ip = b->ipdata;
    double bb = rhs, S = 0;
    int npos = 0, nneg = 0, nposfin = 0, nnegfin = 0;
    double amin_pos = 1e30, amin_neg = 1e30;
    std::vector<Entry> freecols;
    for (const Entry &e : row) {
        if (e.a == 0) continue;
        if (b->col_lb[e.j] == b->col_ub[e.j]) {
            bb -= e.a * b->col_lb[e.j];
            continue;
        }
        if (e.k < 0) return 0;
        const int lb = ip.ilb[e.k], ub = ip.iub[e.k];
        if (lb == ub) {
            bb -= e.a * lb;
            continue;
        }
        if (lb < kLbInf) return 0;
        S -= e.a * lb;
        if (e.a > 0) {
            ++npos;
            nposfin += ub <= kUbInf;
            amin_pos = std::min(amin_pos, e.a);
        } else {
            ++nneg;
            nnegfin += ub <= kUbInf;
            amin_neg = std::min(amin_neg, -e.a);
        }
        freecols.push_back(e);
    }
    if (npos < 1 || nneg < 1) return 0;
    if (!((npos <= kMaxSide && npos == nposfin) || (nneg <= kMaxSide && nneg == nnegfin))) return 0;
    double rpos = 0, rneg = 0;
    for (const Entry &e : freecols) {
        const int lb = ip.ilb[e.k], ub = ip.iub[e.k];
        const double range = ub > kUbInf ? 1e30 : static_cast<double>(ub) - lb;
        if (e.a > 0) rpos = std::min(1e30, rpos + e.a * range);
        else rneg = std::min(1e30, rneg - e.a * range);
    }
    double bs = bb + S;
    bool fixed_one = false;
    int changed = 0;
    /* one side must make up for the least the other side can add */
    auto side = [&](bool positive, double need, double &range_sum) -> int {
        for (const Entry &e : freecols) {
            if ((e.a > 0) != positive) continue;
            if (need < ktol) break;
            const int lb = ip.ilb[e.k], ub = ip.iub[e.k];
            const double a = std::fabs(e.a);
            const double x = (need - (range_sum - (static_cast<double>(ub) - lb) * a)) / a;
            long t = 0;
            if (x > 0) {
                t = static_cast<long>(std::trunc(x + 0.5));
                if (t < x - itol) ++t;
            }
            if (t == 0) continue;
            if (lb + t > ub) return -1;
            tighten_raise_lb(b, at, e.k, e.j, static_cast<int>(lb + t), counter);
            changed = 1;
            if (ip.ilb[e.k] == ip.iub[e.k]) fixed_one = true;
            need -= t * a;
            bs += positive ? -t * a : t * a;
            range_sum -= t * a;
        }
        return 0;
    };
    double e = (std::fabs(bs) + 1) * ktol;
    if (bs < -e && amin_neg + bs > ktol && npos == nposfin)
        if (side(true, amin_neg + bs, rpos) < 0) return -1;
    if (fixed_one) return changed;
    e = (std::fabs(bs) + 1) * ktol;
    if (bs > e && nneg == nnegfin && amin_pos - bs > ktol)
        if (side(false, amin_pos - bs, rneg) < 0) return -1;
    return changed;
}

/* 1 changed, 0 nothing, -1 infeasible. */
int divisor_step(bnb *b, tighten_at &at, const std::vector<Entry> &row, double rhs, int *counter)
{
    ipdata &ip = b->ipdata;
    const double ztol = b->tol.zero_tol;
    double bb = rhs;
    int g1 = 0, g2 = 0, s1 = 0, s2 = 0;
    Entry e1{-1, -1, 0}, e2{-1, -1, 0};
    for (const Entry &e : row) {
        if (e.a == 0) continue;
        if (e.k < 0) {
            /* a continuous column takes part only when it is fixed */
            if (b->col_lb[e.j] != b->col_ub[e.j]) return 0;
            bb -= e.a * b->col_lb[e.j];
            continue;
        }
        if (ip.ilb[e.k] == ip.iub[e.k]) {
            bb -= e.a * ip.ilb[e.k];
            continue;
        }
        const double abs_a = std::fabs(e.a);
        if (std::fabs(abs_a - std::round(abs_a)) > ztol || abs_a + ztol >= 2147483647.0) return 0;
        const int w = static_cast<int>(std::trunc(abs_a + ztol));
        if (s1 == 0) {
            g1 = w;
            s1 = 1;
            e1 = e;
        } else if (kxgcde(g1, w) >= 2) {
            g1 = kxgcde(g1, w);
            ++s1;
        } else if (s2 == 0) {
            g2 = w;
            s2 = 1;
            e2 = e;
        } else if (kxgcde(g2, w) >= 2) {
            g2 = kxgcde(g2, w);
            ++s2;
        } else {
            return 0;
        }
    }
    if (s1 + s2 < 2) return 0;
    if (std::fabs(bb - std::round(bb)) > ztol || std::fabs(bb) >= 2147483647.0) return 0;
    const int B = static_cast<int>(std::trunc(std::fabs(bb) + ztol));
    int changed = 0;
    auto one = [&](const Entry &e, int w, int g) -> int {
        const int m = B != 0 ? kxgcde(g, B) : g;
        if (m < 2) return 0;
        const int before = *counter;
        if (!snap(b, at, e.k, e.j, w, m, counter)) return -1;
        if (*counter != before) changed = 1;
        return 0;
    };
    if (s2 == 1 && s1 >= 1 && one(e2, g2, g1) < 0) return -1;
    if (s1 == 1 && s2 >= 1 && one(e1, g1, g2) < 0) return -1;
    return changed;
}

}  // namespace

void tighten_equality_rows(bnb *b, tighten_at &at, const double *rhs, const double *list, int *counter)
{
    lpdata &lp = b->lpdata;
    const ipdata &ip = b->ipdata;
    const lmat *rows = lp.arow;
    if (!rows) return;
    const double ktol = std::max(b->tol.int_tol, 1e-5);
    const double itol = std::max(10 * b->tol.int_tol, 1e-4);
    const double *ref = rhs ? rhs : b->row_rhs;
    const bnb_parts &pt = b->parts;
    const bool parts = pt.n_parts != 0 && pt.col_part;
    std::vector<Entry> row;
    for (int r = 0; r < lp.m; ++r) {
        if (lp.rtype[r] != LPD_ROW_E || (lp.rclass[r] != 25 && lp.rclass[r] != 36)) continue;
        if (lp.rflag[r] & (LPD_RF_REMOVED | LPD_RF_NONLIN)) continue;
        row.clear();
        bool other_tree = false;
        for (int p = rows->adjlist[r]; p < rows->adjlist[r + 1]; ++p) {
            const int j = rows->subs[p];
            if (parts && pt.col_part[j] != pt.cur_part + 1) other_tree = true;
            row.push_back({j, ip.col2int[j], rows->vals[p]});
        }
        if (other_tree) continue;
        if (lp.rflag[r] & LPD_RF_UNSAFE)
            lpdata_setup_rowbounds_irow(&lp, ref, at.lb, at.ub, ip.col2int, ip.ilb, ip.iub, r, nullptr);
        const int kn = knapsack_step(b, at, row, ref[r], ktol, itol, counter);
        if (kn < 0) {
            *counter = -1;
            return;
        }
        /* an integral row activity: the slack position carries an integer index */
        if (!list || ip.col2int[lp.n + r] < 0) continue;
        const int dv = divisor_step(b, at, row, ref[r], counter);
        if (dv < 0) {
            *counter = -1;
            return;
        }
        if (dv == 0) continue;
        /* a congruence moved a bound: the row's other columns follow, each
         * snapped to its own congruence; bounds that would cross end the
         * phase with nothing recorded for that column */
        for (const Entry &e : row) {
            if (e.k < 0 || ip.ilb[e.k] == ip.iub[e.k]) continue;
            if (tighten_int_column(b, at, e.k, counter) < 0) return;
        }
    }
}
