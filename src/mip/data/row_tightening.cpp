/* Row-wise integer tightening on the equality rows of the general-integer
 * knapsack classes: when the right-hand side left over the lower bounds
 * cannot be met by the side of its sign without a unit of the other side,
 * the columns of that side must rise. */
#include <cmath>

#include "mip/data/lpdata.h"
#include "mip/data/tightening_int.h"

int lpdata_ip_row_tighing(lpdata *lp, KXmodel model, const int *col2int, int *ilb, int *iub, double tol,
                          const double *rhs, double *lb, double *ub, double *work, const int *colstat,
                          const int *colstat2, int *nfixed, int writeback, int modelwrite)
{
    if (!lpd_tight_data(lp, model, &rhs, &lb, &ub, work)) return 0;
    const double rtol5 = std::fmax(1e-5, tol);
    const lmat *ar = lp->arow;
    const auto gone = [&](int j) { return (colstat && colstat[j] < 0) || (colstat2 && colstat2[j] < 0); };
    int result = 0, fixed = 0;
    for (int i = 0; i < lp->m; ++i) {
        if (lp->rflag[i] & (LPD_RF_REMOVED | LPD_RF_NONLIN)) continue;
        if (lp->rtype[i] != LPD_ROW_E || (lp->rclass[i] != 25 && lp->rclass[i] != 36)) continue;
        if (lp->rflag[i] & LPD_RF_UNSAFE)
            lpdata_setup_rowbounds_irow(lp, rhs, lb, ub, col2int, ilb, iub, i, colstat);
        int P = 0, N = 0, Pf = 0, Nf = 0;
        double amin_p = 0.0, amin_n = 0.0, r = rhs[i];
        bool leave = false;
        for (int t = ar->adjlist[i]; t < ar->adjlist[i + 1] && !leave; ++t) {
            int j = ar->subs[t];
            if (j < 0) j = ~j;
            const double a = ar->vals[t];
            if (a == 0.0 || (colstat && colstat[j] < 0)) continue;
            const int k = col2int ? col2int[j] : -1;
            if (k < 0 || (ilb[k] != iub[k] && ilb[k] <= -2147483646)) {
                leave = true;
                break;
            }
            r -= a * ilb[k];
            if (ilb[k] == iub[k]) continue;
            const bool fin = iub[k] < 2147483645;
            if (a > 0) {
                ++P;
                if (fin) ++Pf;
                if (P == 1 || a < amin_p) amin_p = a;
            } else {
                ++N;
                if (fin) ++Nf;
                if (N == 1 || -a < amin_n) amin_n = -a;
            }
        }
        if (leave || P < 1 || N < 1 || !((P <= 10 && Pf == P) || (N <= 10 && Nf == N))) continue;
        /* ranges of the two sides: one summed, the other from the activity range */
        const bool sum_pos = (P <= N && Pf == P) || Nf != N;
        double sum = 0.0;
        for (int t = ar->adjlist[i]; t < ar->adjlist[i + 1]; ++t) {
            int j = ar->subs[t];
            if (j < 0) j = ~j;
            const double a = ar->vals[t];
            if (a == 0.0 || (colstat && colstat[j] < 0)) continue;
            const int k = col2int[j];
            if (ilb[k] == iub[k] || (sum_pos ? a < 0 : a > 0)) continue;
            sum += std::fabs(a) * (static_cast<double>(iub[k]) - ilb[k]);
        }
        const double range = lp->rres_min[i] - lp->rres_max[i];
        double Rp = sum_pos ? sum : range - sum;
        double Rn = sum_pos ? range - sum : sum;
        const bool raise_pos = r < -(std::fabs(r) + 1) * rtol5 && amin_n + r > rtol5 && Pf == P;
        const bool raise_neg = !raise_pos && r > (std::fabs(r) + 1) * rtol5 && amin_p - r > rtol5 && Nf == N;
        if (!raise_pos && !raise_neg) continue;
        double gap = raise_pos ? amin_n + r : amin_p - r;
        double &R = raise_pos ? Rp : Rn;
        for (int t = ar->adjlist[i]; t < ar->adjlist[i + 1]; ++t) {
            int j = ar->subs[t];
            if (j < 0) j = ~j;
            const double a = ar->vals[t];
            if (a == 0.0 || gone(j) || (raise_pos ? a < 0 : a > 0)) continue;
            const int k = col2int[j];
            if (ilb[k] == iub[k]) continue;
            const double aa = std::fabs(a);
            const double span = static_cast<double>(iub[k]) - ilb[k];
            const double tt = (gap - (R - aa * span)) / aa;
            double inc = 0.0;
            if (tt > 0) {
                inc = std::trunc(tt + 0.5);
                if (inc < tt - tol) inc += 1;
            }
            const double newilb = static_cast<double>(ilb[k]) + inc;
            if (newilb > iub[k]) return -1;
            if (newilb > ilb[k]) {
                lpd_write_int_bound(lp, model, j, k, false, static_cast<int>(newilb), ilb, iub, lb, ub, writeback,
                                    modelwrite);
                result = 1;
                gap -= aa * inc;
                R -= aa * inc;
                if (raise_pos) r -= a * inc;
                if (ilb[k] == iub[k]) ++fixed;
                if (gap < rtol5) break;
            }
        }
    }
    if (nfixed) *nfixed = fixed;
    return result;
}
