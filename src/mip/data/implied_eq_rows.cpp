/* Implied equality rows: inequality rows that an optimal solution can
 * always meet with equality, proven by a vote over the row's columns, by a
 * continuous singleton that closes the gap, or by an integer column that
 * the objective pushes against a GUB row that alone stops it. */
#include <cmath>

#include "mip/data/lpdata_int.h"
#include "mip/data/root_analyses.h"

namespace {

constexpr int kFixed = -1;    /* fixed or removed column */
constexpr int kExcluded = -2; /* column that no row may lean on */

inline int row_col(int j) { return j < 0 ? ~j : j; }

struct Ctx {
    const lpdata *lp;
    const int *colstat;
    const double *cost;
    const int *w;       /* down-lock values */
    const int *len;     /* column lengths, or NULL: read per call */
    double tau;
    KXmodel model;
};

inline double H(const Ctx &c, int j) { return c.cost[j] * c.lp->objsign; }

inline int col_len(const Ctx &c, int j) { return lpd::column(c.lp, c.model, j).len; }

/* Screening of one row entry: -1 the row fails, 0 skipped, 1 gives way,
 * 2 resists. */
int screen(const Ctx &c, int j, double a, int sigma)
{
    const int w = c.w[j];
    if (a == 0.0 || w < 0) return w == kExcluded ? -1 : 0;
    const double h = H(c, j);
    if (w == 0 && h < -c.tau) return -1;
    const int L = col_len(c, j);
    const int K = c.colstat ? c.colstat[j] : L;
    const bool alldown = L == w || (c.colstat && c.colstat[j] == w);
    if (alldown && h > c.tau) return -1;
    if (sigma * a > 0.0) {
        const int U = K - w;
        if (U > 1) return -1;
        if (U == 1 || K == 1) return h > c.tau ? -1 : 1;
        return 2;
    }
    if (w > 1) return -1;
    if (w == 1) return h < -c.tau ? -1 : 1;
    return 2;
}

bool vote(const Ctx &c, int r, double rhs)
{
    const lmat *ar = c.lp->arow;
    const int sigma = c.lp->rtype[r] < 0 ? -1 : 1;
    int V = 0;
    for (int q = ar->adjlist[r]; q < ar->adjlist[r + 1]; ++q) {
        const int v = screen(c, row_col(ar->subs[q]), ar->vals[q], sigma);
        if (v < 0) return false;
        if (v == 1) ++V;
        if (v == 2) --V;
    }
    return V >= sigma * rhs;
}

bool singleton(const Ctx &c, int r, double rhs, const int *col2int, const double *lb, const double *ub)
{
    const lpdata *lp = c.lp;
    const lmat *ar = lp->arow;
    const int sigma = lp->rtype[r] < 0 ? -1 : 1;
    int h = -1;
    for (int q = ar->adjlist[r]; q < ar->adjlist[r + 1]; ++q) {
        const int j = row_col(ar->subs[q]);
        if (ar->vals[q] == 0.0 || (c.colstat && c.colstat[j] < 0)) continue;
        if (col2int[j] >= 0 && lb[j] == 0.0 && ub[j] == 1.0) continue;
        if (h >= 0 || col_len(c, j) != 1) return false;
        h = j;
    }
    if (h < 0 || col2int[h] >= 0) return false;
    double rho = rhs, ah = 0.0;
    int nint = 0;
    for (int q = ar->adjlist[r]; q < ar->adjlist[r + 1]; ++q) {
        const int j = row_col(ar->subs[q]);
        const double a = ar->vals[q];
        if (j == h) {
            ah = a;
            continue;
        }
        const int v = screen(c, j, a, sigma);
        if (v < 0 || v == 2) return false;
        if (v == 0) continue;
        if (col2int[j] >= 0) ++nint;
        rho -= sigma * a > 0.0 ? a * lb[j] : a * ub[j];
    }
    if (nint > 0) {
        const int entries = ar->adjlist[r + 1] - ar->adjlist[r];
        if (nint != entries - 1 || !(lp->rflag[r] & LPD_RF_INTCOEF)) return false;
        const double ab = std::fabs(rhs);
        if (!(std::fabs(std::trunc(ab + 0.5) - ab) < c.tau)) return false;
    }
    if (ah == 0.0) return false;
    const double hh = H(c, h);
    if (sigma * ah > 0.0 && hh < c.tau && rho / ah <= ub[h]) return true;
    return sigma * ah < 0.0 && hh > -c.tau && rho / ah >= lb[h];
}

}  // namespace

int lpdata_rowcla_eq(lpdata *lp, const uint8_t *rowcls, const int16_t *colcla, int nint, const int * /*ilb*/,
                     const int * /*iub*/, double /*ftol*/, double ztol, const int *col2int, const int *intcol,
                     int *neqrow, const int *colstat, const double *cost, const double *lb, const double *ub,
                     const double *rhs, int *work)
{
    const int n = lp->n, m = lp->m;
    *neqrow = 0;
    KXmodel model = lp->model;

    /* down-lock value of every column */
    for (int j = 0; j < n; ++j) {
        work[j] = 0;
        if (lb[j] == ub[j] || (colstat && colstat[j] <= 0)) {
            work[j] = kFixed;
            continue;
        }
        const int cls = colcla[j];
        if (cls == 2 || cls == 5 || cls == 7 || cls == 16) {
            work[j] = kExcluded;
            continue;
        }
        if (cls == 3) continue;
        if (cls == 4) {
            work[j] = colstat ? colstat[j] : lpd::column(lp, model, j).len;
            continue;
        }
        const lpd::Col cj = lpd::column(lp, model, j);
        for (int t = 0; t < cj.len; ++t) {
            const int r = cj.rows[t];
            const double a = cj.vals[t];
            if (a == 0.0 || r < 0 || r >= m || (lp->rflag[r] & LPD_RF_REMOVED)) continue;
            const int s = lp->rtype[r];
            if (s == LPD_ROW_E || (lp->rflag[r] & LPD_RF_NONLIN)) {
                work[j] = kExcluded;
                break;
            }
            if (a * s < 0.0) ++work[j];
        }
    }

    const Ctx c{lp, colstat, cost, work, nullptr, ztol, model};
    const auto mark = [&](int r) {
        lp->rflag[r] |= LPD_RF_ASEQ;
        ++*neqrow;
    };
    for (int r = 0; r < m; ++r) {
        lp->rflag[r] &= ~LPD_RF_ASEQ;
        if (lp->rtype[r] == LPD_ROW_E) continue;
        const int t = rowcls[r];
        if (t == 1 || t == 3 || t == 4 || t == 15 || t == 22) {
            if (vote(c, r, rhs[r])) mark(r);
        } else if (t == 9 || t == 33) {
            if (singleton(c, r, rhs[r], col2int, lb, ub)) mark(r);
        }
    }

    for (int p = 0; p < nint; ++p) {
        const int j = intcol[p];
        if (colstat && colstat[j] <= 1) continue;
        const int cls = lp->colcla[j];
        if (cls == 2 || cls == 3 || cls == 4 || cls == 5) continue;
        const lpd::Col cj = lpd::column(lp, model, j);
        int ndn = 0, nup = 0, rdn = -1, rup = -1;
        bool eq = false;
        for (int t = 0; t < cj.len; ++t) {
            const int r = cj.rows[t];
            const double a = cj.vals[t];
            if (a == 0.0 || r < 0 || r >= m || (lp->rflag[r] & LPD_RF_REMOVED)) continue;
            const int s = lp->rtype[r];
            if (s == LPD_ROW_E) {
                eq = true;
                break;
            }
            if (a * s < 0.0) ++ndn, rdn = r;
            if (a * s > 0.0) ++nup, rup = r;
        }
        if (eq) continue;
        const double h = H(c, j);
        int target = -1;
        if (ndn == 1 && (lp->rclass[rdn] == 3 || lp->rclass[rdn] == 15) && h > ztol)
            target = rdn;
        else if (nup == 1 && (lp->rclass[rup] == 3 || lp->rclass[rup] == 15) && h < -ztol)
            target = rup;
        if (target >= 0 && !(lp->rflag[target] & LPD_RF_ASEQ)) mark(target);
    }
    return 0;
}
