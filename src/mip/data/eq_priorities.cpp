/* Branching priorities from the structure of equality rows: in each
 * suitable row one column is promoted below every other priority. */
#include <climits>
#include <cmath>
#include <cstdint>

#include "mip/data/lpdata_int.h"
#include "mip/data/root_analyses.h"

namespace {

inline int row_col(int j) { return j < 0 ? ~j : j; }

bool first_pass_class(int t)
{
    switch (t) {
    case 1: case 2: case 3: case 5: case 6: case 15: case 23: case 25: case 26: case 28: case 36:
        return true;
    default:
        return false;
    }
}

struct Prio {
    const lpdata *lp;
    const ipdata *ip;
    KXmodel model;
    const double *xval;

    int length(int j) const { return lpd::column(lp, model, j).len; }
    double H(int j) const
    {
        const double c = model && model->obj_coef ? model->obj_coef[j] : lpd::obj_coef(lp, j);
        return c * lp->objsign;
    }
    /* Integer range; a continuous column has range 0, so it never wins on range. */
    int64_t range(int j) const
    {
        const int k = ip && ip->col2int ? ip->col2int[j] : -1;
        if (k < 0) return 0;
        return static_cast<int64_t>(ip->iub[k]) - ip->ilb[k];
    }
    double J(int j) const
    {
        const double x = xval[j];
        return x <= 0.5 ? x : 1.0 - x;
    }
};

struct Best {
    int col = -1;
    int64_t w = 0;
    double H = 0.0, J = 1.0;
    int L;
};

}  // namespace

void lpdata_set_varpriority_eq(const lpdata *lp, const ipdata *ip, const double *lb, const double *ub,
                               KXmodel model, const uint8_t *rowcls, int *prio, const double *xval)
{
    if (!prio) return;
    const int n = lp->n, m = lp->m;
    if (n == 0) return;
    int e = INT_MAX;
    for (int j = 0; j < n; ++j)
        if (prio[j] < e) e = prio[j];
    const int64_t promoted64 = static_cast<int64_t>(e) - 1;
    if (promoted64 < INT_MIN) return; /* no room below the smallest priority */
    const int promoted = static_cast<int>(promoted64);
    const Prio pr{lp, ip, model, xval};
    const lmat *ar = lp->arow;

    /* equality rows */
    for (int r = 0; r < m; ++r) {
        if (!(lp->rtype[r] == LPD_ROW_E || (lp->rflag[r] & LPD_RF_ASEQ)) || (lp->rflag[r] & LPD_RF_NOPRIO)) continue;
        const int t = rowcls[r];
        if (!first_pass_class(t)) continue;
        const bool unit_only = t == 6 || t == 23 || t == 26;
        const auto takes_part = [&](int q, int j) {
            return lb[j] != ub[j] && !(unit_only && std::fabs(ar->vals[q]) > 1.5);
        };
        int k = 0, ce = 0, cp = 0, cl = 0, neg = 0;
        bool haveP = false;
        int P = 0;
        Best b;
        b.L = m + 1;
        for (int q = ar->adjlist[r]; q < ar->adjlist[r + 1]; ++q) {
            const int c = row_col(ar->subs[q]);
            if (!takes_part(q, c)) continue;
            const double a = ar->vals[q];
            const int pc = prio[c];
            ++k;
            if (pc == e) {
                ++ce;
            } else if (pc == promoted) {
                ++cp;
            } else {
                if (!haveP) haveP = true, P = pc;
                if (pc == P) ++cl;
            }
            if (pc < 0 && pc != promoted) ++neg;

            const int64_t R = pr.range(c);
            const int L = pr.length(c);
            const double h = std::fabs(pr.H(c));
            double J = 1.0;
            if (xval) {
                J = pr.J(c);
                if (t == 3) J = a < 0.0 ? 1.0 - xval[c] : xval[c];
                if (t == 15) J = a > 0.0 ? 1.0 - xval[c] : xval[c];
            }
            bool preferred;
            if (xval)
                preferred = (J < b.J && L < b.L) ||
                            (std::fabs(J - b.J) < 1e-4 && (h > std::fabs(b.H) || (h == std::fabs(b.H) && L < b.L)));
            else
                preferred = L < b.L || (L == b.L && h > std::fabs(b.H));
            if (preferred && pc != promoted && std::fabs(a) == 1.0 && R == b.w && (!xval || J > 1e-5)) {
                b.col = c, b.H = h, b.J = J, b.L = L;
            } else if (R > b.w) {
                b.col = c, b.H = h, b.J = J, b.L = L, b.w = R;
            }
        }
        if (neg > 0) continue;
        if (cl > 0 && k == ce + cp + cl) {
            for (int q = ar->adjlist[r]; q < ar->adjlist[r + 1]; ++q) {
                const int c = row_col(ar->subs[q]);
                if (takes_part(q, c) && prio[c] == e) prio[c] = P;
            }
        } else if (k != ce + cp) {
            continue;
        }
        if (b.col >= 0) prio[b.col] = promoted;
    }

    /* inequality rows of the general-integer classes */
    for (int r = 0; r < m; ++r) {
        if (lp->rtype[r] == LPD_ROW_E || (lp->rflag[r] & LPD_RF_ASEQ)) continue;
        const int t = rowcls[r];
        if (t != 25 && t != 28 && t != 36) continue;
        int u = 0, ce = 0, cp = 0, T = -1;
        bool haveP = false, leave = false;
        int P = 0;
        Best b;
        b.L = m + 1;
        for (int q = ar->adjlist[r]; q < ar->adjlist[r + 1]; ++q) {
            const int c = row_col(ar->subs[q]);
            if (lb[c] == ub[c]) continue;
            const int pc = prio[c];
            if (pc == promoted) {
                leave = true;
                break;
            }
            const int cls = lp->colcla[c];
            if (cls != 3 && cls != 4) continue;
            ++u;
            if (pc == e) {
                ++ce;
                T = c;
            } else {
                if (!haveP) haveP = true, P = pc;
                if (pc == P) ++cp;
            }
            if (std::fabs(ar->vals[q]) != 1.0) continue;
            const int L = pr.length(c);
            const double h = pr.H(c);
            bool better;
            if (xval) {
                const double J = pr.J(c);
                better = J < b.J || (J == b.J && (h > b.H || (h == b.H && L < b.L)));
                if (better) b.J = J;
            } else {
                better = L < b.L || (L == b.L && std::fabs(h) > std::fabs(b.H));
            }
            if (better) b.col = c, b.H = h, b.L = L;
        }
        if (leave) continue;
        if (!((ce <= 1 && u == ce + cp) || u == ce || u == cp)) continue;
        if (b.col < 0 || b.L > 2 || pr.range(b.col) < 2 || ip->col2int[b.col] < 0) continue;
        if (ce == 1 && cp > 0) prio[T] = P;
        prio[b.col] = promoted;
    }
}
