/* Semicontinuous thresholds of integer columns: in an integer equality row
 * that is tight at the lower bounds, a column either stays at its lower
 * bound or moves far enough for the other side to follow. */
#include <climits>
#include <cmath>
#include <cstdint>

#include "mip/data/lpdata_int.h"
#include "mip/data/root_analyses.h"

namespace {

inline int row_col(int j) { return j < 0 ? ~j : j; }

/* Sums of one side of a row (coefficients taken by magnitude). */
struct Side {
    int cnt = 0, nlfin = 0, nufin = 0, nbin = 0;
    double amax = 0.0, amin = 0.0;
    double lsum = 0.0, usum = 0.0; /* sum |a|*ilb over finite lower bounds, |a|*iub over finite upper ones */
    void add(double a, int l, int u)
    {
        if (cnt == 0 || a > amax) amax = a;
        if (cnt == 0 || a < amin) amin = a;
        ++cnt;
        if (l >= LPD_INT_LB_INF) lsum += a * l, ++nlfin;
        if (u < LPD_INT_UB_INF) usum += a * u, ++nufin;
        if (l == 0 && u == 1) ++nbin;
    }
};

/* A 64-bit value stored within the int range. */
inline int clamp_int(int64_t v) { return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v); }

/* trunc of a double as a 64-bit value, saturated. */
inline int64_t trunc64(double v)
{
    if (!(v < 9.2e18)) return INT64_MAX;
    if (!(v > -9.2e18)) return INT64_MIN;
    return static_cast<int64_t>(v);
}

/* Raises the thresholds (and lowers the companion values) of one side's
 * columns; true when every column of the side got a threshold above its
 * lower bound.  other_min is the smallest coefficient of the other side,
 * other_max its largest, F the right-hand side less the fixed columns. */
bool work_side(const lpdata *lp, const ipdata *ip, int r, bool positive, const Side &own, const Side &other, double F,
               double tau, const int *colstat, int *thr, int *thrub, bool *changed)
{
    const lmat *ar = lp->arow;
    int counted = 0;
    for (int q = ar->adjlist[r]; q < ar->adjlist[r + 1]; ++q) {
        const int j = row_col(ar->subs[q]);
        const double a0 = ar->vals[q];
        if (a0 == 0.0 || (positive ? a0 < 0.0 : a0 > 0.0)) continue;
        if (colstat && colstat[j] < 0) continue;
        const int k = ip->col2int[j];
        const int l = ip->ilb[k], u = ip->iub[k];
        if (l == u) continue;
        if (!(static_cast<int64_t>(l) < static_cast<int64_t>(u) - 1)) continue;
        const double a = std::fabs(a0);
        const double raw = (other.amin - (own.usum - a * u) + (own.lsum - a * l)) / a - tau;
        const double q_up = std::fabs(raw) >= 4503599627370496.0 ? raw : std::ceil(raw);
        const int64_t step = trunc64(q_up + tau);
        const int64_t cand = step >= 0 ? static_cast<int64_t>(l) + step : l;
        if (cand > thr[k]) {
            thr[k] = clamp_int(cand);
            *changed = true;
        }
        if (cand > l) ++counted;
        if (thrub) {
            /* positive side: (wmax + v + F - (o - a*l))/a - l; negative: (o + hmax - F - (v - |a|*l))/|a| - l */
            const double mu = positive ? (other.amax + other.lsum + F - (own.lsum - a * l)) / a - l
                                       : (other.lsum + other.amax - F - (own.lsum - a * l)) / a - l;
            int64_t val = trunc64(mu + 0.5);
            if (mu - tau > static_cast<double>(val)) ++val;
            val += l;
            if (val < thrub[k]) {
                thrub[k] = clamp_int(val);
                *changed = true;
            }
        }
    }
    return counted == own.cnt;
}

}  // namespace

int lpdata_int_SC_lj(const lpdata *lp, const ipdata *ip, const double *rhs, const SClist *sc, int *thr, int *thrub,
                     double tol, int *rowmark, const int *colstat)
{
    if (!ip || ip->nint == 0) return 0;
    for (int k = 0; k < ip->nint; ++k) {
        thr[k] = ip->ilb[k];
        if (thrub) thrub[k] = ip->iub[k];
    }
    const int m = lp->m;
    for (int r = 0; r < m; ++r) rowmark[r] = 0;
    const double tau = std::fmax(1e-5, tol);
    const lmat *ar = lp->arow;
    bool changed = false;
    for (int r = 0; r < m; ++r) {
        if ((lp->rflag[r] & (LPD_RF_REMOVED | LPD_RF_NONLIN)) || lp->rtype[r] != LPD_ROW_E) continue;
        if ((lp->rclass[r] != 25 && lp->rclass[r] != 36) || ar->adjlist[r] == ar->adjlist[r + 1]) continue;
        Side P, N;
        double F = rhs[r];
        bool usable = true;
        for (int q = ar->adjlist[r]; q < ar->adjlist[r + 1]; ++q) {
            const int j = row_col(ar->subs[q]);
            const double a = ar->vals[q];
            if (a == 0.0 || (colstat && colstat[j] < 0)) continue;
            const int k = ip->col2int[j];
            if (k < 0) {
                usable = false;
                break;
            }
            if (ip->ilb[k] == ip->iub[k]) {
                F -= a * ip->ilb[k];
                continue;
            }
            (a > 0.0 ? P : N).add(std::fabs(a), ip->ilb[k], ip->iub[k]);
        }
        if (!usable || P.cnt == 0 || N.cnt == 0 || P.nlfin != P.cnt || N.nlfin != N.cnt) continue;
        if (!(std::fabs(F + N.lsum - P.lsum) <= lp->zerotol)) continue;
        if (P.cnt != P.nbin && P.nufin == P.cnt &&
            work_side(lp, ip, r, true, P, N, F, tau, colstat, thr, thrub, &changed))
            rowmark[r] |= 2;
        if (N.cnt != N.nbin && N.nufin == N.cnt &&
            work_side(lp, ip, r, false, N, P, F, tau, colstat, thr, thrub, &changed))
            rowmark[r] |= 4;
    }
    if (!changed) return 0;
    if (sc) {
        for (int e = 0; e < sc->len; ++e) {
            const int x = sc->entries[e].sccol;
            const int k = ip->col2int[x];
            if (k < 0) continue;
            const int64_t lift = trunc64(sc->entries[e].loratio);
            if (lift > thr[k]) thr[k] = clamp_int(lift);
        }
    }
    return 1;
}
