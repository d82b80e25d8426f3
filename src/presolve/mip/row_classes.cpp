/* Row classes of the MIP presolve: the all-rows pass (fixed columns out,
 * matrices tidied, the working data's row and column classifiers, class 26
 * turned into 6) and the presolve's own classifier of one row, whose rules
 * are tried in order, the first that applies deciding. */
#include <cmath>

#include "presolve/mip/neighbours.h"
#include "presolve/mip/toolkit.h"

namespace {

struct Counts {
    int nb = 0, nn = 0, ni = 0, nc = 0, ne = 0, nu = 0, nbp = 0, nbm = 0, nbx = 0;
    double f0 = 0.0;    /* activity of the fixed columns */
    double b = 0.0;     /* coefficient of the (last) binary */
    double c = 0.0;     /* coefficient of the (last) binary with |a| != 1 */
    double first_ne = -1.0;
    bool fractional = false;
};

bool is_binary(const mippre_data *pd, int j)
{
    const ipdata *ip = pd->ipdata;
    const int e = ip->col2int[j];
    return e >= 0 && ip->ilb[e] == 0 && ip->iub[e] == 1;
}

int by_kind(const Counts &k) { return k.nc > 0 ? 8 : k.nu == k.ni ? 28 : 25; }

} // namespace

extern "C" {

int mip_rowclass_irow(mippre_data *pd, const BandBPam *pam, int *status, int *flags, int i)
{
    lpdata *lp = pd->lpdata;
    const ipdata *ip = pd->ipdata;
    const double z = pam ? pam->coef_zero_tol : 1e-10, t = pam ? pam->feas_tol : 1e-7;
    int dummy_status = 0, dummy_flags = 0;
    if (!status) status = &dummy_status;
    if (!flags) flags = &dummy_flags;
    *status = 0;
    const int sense = lp->rtype[i];
    if (sense == LPD_ROW_N) return 10;
    if (lp->rflag[i] & LPD_RF_NONLIN) return 18;
    if (lp->rflag[i] & LPD_RF_REMOVED) return 10;
    if (lp->rflag[i] & LPD_RF_UNSAFE)
        lpdata_setup_rowbounds_irow(lp, pd->rhs, pd->lb, pd->ub, ip->col2int, ip->ilb, ip->iub, i, pd->colstat);

    const lmat *ar = lp->arow;
    const int beg = ar->adjlist[i], end = ar->adjlist[i + 1];
    bool any = false, all_slots_live = true;
    double fixed = 0.0;
    for (int p = beg; p < end; ++p) {
        const int j = ar->subs[p];
        const bool live = ar->vals[p] != 0.0 && pd->colstat[j] >= 0;
        all_slots_live = all_slots_live && live;
        any = any || (live && pd->lb[j] != pd->ub[j]);
        if (live) fixed += ar->vals[p] * pd->lb[j];
    }
    if (!any) {
        /* nothing left to move: the row holds only when its fixed activity does */
        const double r = fixed - pd->rhs[i], tol = t * std::fmax(1.0, std::fabs(pd->rhs[i]));
        if ((sense == LPD_ROW_E && std::fabs(r) > tol) || (sense == LPD_ROW_L && r > tol) ||
            (sense == LPD_ROW_G && r < -tol))
            *status = -1;
        return 10;
    }

    const int N = lp->rnterm[i], fmin = lp->rnfin_min[i], fmax = lp->rnfin_max[i];
    const double rmin = lp->rres_min[i], rmax = lp->rres_max[i];
    if (!(lp->rflag[i] & LPD_RF_UNSAFE)) {
        if (sense == LPD_ROW_E && fmin == N && fmax == N) {
            if (rmin < rmax - t || rmin < -t || rmax > t) *status = -1;
            if (std::fabs(rmin - rmax) < z) return 10;
        } else if (sense == LPD_ROW_L) {
            if ((fmin == N && rmin < -t) || (fmin == N && fmax == N - 1 && rmax - t > rmin)) *status = -1;
            if (fmax == N - 1 && rmax > -0.01 * t) return 10;
        } else if (sense == LPD_ROW_G) {
            if ((fmax == N && rmax > t) || (fmax == N && fmin == N - 1 && rmax - t > rmin)) *status = -1;
            if (fmin == N - 1 && rmin < 0.01 * t) return 10;
        }
    }
    const double f = sense == LPD_ROW_G ? -1.0 : 1.0;

    Counts k;
    bool all_fit = true;
    double S = 0.0;
    for (int p = beg; p < end; ++p) {
        const int j = ar->subs[p];
        const double a = ar->vals[p];
        if (a == 0.0 || pd->colstat[j] < 0) continue;
        if (pd->lb[j] == pd->ub[j]) {
            k.f0 += a * pd->lb[j];
            continue;
        }
        const double aa = std::fabs(a);
        const bool unit = aa == 1.0;
        const bool frac = std::fabs(aa - std::trunc(aa + 1e-6)) > z;
        k.nu += unit;
        if (is_binary(pd, j)) {
            ++k.nb;
            ++k.ni;
            k.b = a;
            if (a == 1.0) ++k.nbp;
            else if (a == -1.0) ++k.nbm;
            else {
                ++k.nbx;
                k.c = a;
                k.fractional = k.fractional || frac;
            }
            continue;
        }
        ++k.nn;
        k.fractional = k.fractional || frac;
        if (ip->col2int[j] >= 0) {
            ++k.ni;
        } else {
            ++k.nc;
            if (k.first_ne < 0.0) k.first_ne = aa;
            const bool restricted = f * a > 0.0 ? pd->lb[j] > -1e30 : pd->ub[j] < 1e30;
            if (std::fabs(aa - k.first_ne) <= z && restricted) ++k.ne;
        }
        if (f * a > 0.0 && pd->lb[j] == 0.0 && pd->ub[j] < LPD_REAL_INF) S += f * a * pd->ub[j];
        else all_fit = false;
    }
    if (!k.fractional) *flags |= 1;

    if (k.nn + k.nb == 1) return 11;
    if (k.nn + k.nb == 0) return 10;
    if (k.nb == 1 && k.nn == 1) return 12;
    if (k.nn > 0 && k.nb == 1) {
        if (sense != LPD_ROW_E && all_slots_live && all_fit) {
            double r = f * (pd->rhs[i] - k.f0);
            if (f * k.b > 0.0) r -= f * k.b;
            const double ab = std::fabs(k.b);
            if (std::fabs(S - ab) < z && std::fabs(r) < z) return 19;
            if (r <= 0.0 && ab >= S) return 7;
            if (r <= 0.0 && ab < S) return 27;
            return by_kind(k);
        }
        const bool activity = (fmax == N && (sense != LPD_ROW_L || fmin == N)) ||
                              (fmax != N && fmin == N && sense != LPD_ROW_G);
        if (!activity || k.ni != 1) return by_kind(k);
        const int cand = k.nc > 0 ? 8 : k.nu == 1 ? 28 : 25;
        const double m = k.b <= 0.0 ? rmin + k.b : rmin;
        return fmin == N && sense != LPD_ROW_G && std::fabs(m) <= z ? 20 : cand;
    }
    if (k.nn > 0) {
        if (k.ni == 0) return k.nc == k.ne ? 24 : 16;
        if (k.nb == 0 && k.ni == 1) return k.nn == 2 ? 17 : 33;
        return k.nc > 0 ? 9 : k.nu == k.ni ? 28 : 25;
    }

    /* binaries only */
    const double r = pd->rhs[i] - k.f0;
    if (std::fabs(std::fabs(r) - std::trunc(t + std::fabs(r))) > z) return 2;
    if (k.nbx >= 2) return 2;
    if (k.nbx == 1) {
        const double g = sense == LPD_ROW_G ? -1.0 : 1.0, ac = std::fabs(k.c);
        double v = g < 0.0 ? k.nbp - r : k.nbm + r;
        if (g * k.c < 0.0) v -= g * k.c;
        const bool size_ok = ac - (k.nb - 1) < z;
        if (std::fabs(v - ac) < z && size_ok) return 6;
        if (sense != LPD_ROW_E) return 23;
        double w = k.nbp - r;
        if (k.c > 0.0) w += k.c;
        return std::fabs(w - ac) < z && size_ok ? 26 : 23;
    }
    const double P = std::fabs(k.nbm + r - 1.0), Q = std::fabs(k.nbp - r - 1.0);
    if (sense == LPD_ROW_L) return P <= z ? 3 : Q < z ? 22 : 1;
    if (sense == LPD_ROW_G) return Q <= z ? 15 : P < z ? 4 : 1;
    return P <= z ? 3 : Q <= z ? 15 : 1;
}

int mip_rowclass_irow2(mippre_data *pd, const BandBPam *pam, int *status, int *flags, int i)
{
    return mip_rowclass_irow(pd, pam, status, flags, i);
}

int mip_rowclass(mippre_data *pd, poststack *stack, const BandBPam *pam, mippre_size *counts, int *p, double *q,
                 int *status, int, int)
{
    lpdata *lp = pd->lpdata;
    ipdata *ip = pd->ipdata;
    const int n = lp->n, m = lp->m;
    if (stack) {
        for (int j = 0; j < n; ++j) {
            if (pd->colstat[j] < 0 || pd->lb[j] != pd->ub[j] || (lp->cflag && (lp->cflag[j] & LPD_CF_NONLIN)))
                continue;
            const int rc = ip->col2int[j] >= 0 ? remove_fixe_int(pd, stack, j, counts, 0)
                                               : remove_fixe_cont(pd, stack, j, counts);
            if (!rc) return MIPPRE_NOSTACK;
            ++pd->nfixrm;
        }
    }
    bool dead_slots = false;
    for (int j = 0; j < n && !dead_slots; ++j)
        dead_slots = pd->colstat[j] < 0 && lp->acol->adjlist[j + 1] > lp->acol->adjlist[j];
    if (dead_slots) {
        const int rc1 = remove_zeros_a_no_compress(lp, pd->colstat);
        const int rc2 = remove_zeros_arow_no_compress(lp, pd->colstat);
        if (rc1 < 0 || rc2 < 0) remove_zeros_a(lp, pd->colstat, 1);
    }

    int ngub = 0, maxgub = 0, infeas = 0;
    const double feastol = pam ? pam->feas_tol : 1e-7, zerotol = pam ? pam->coef_zero_tol : 1e-10;
    int *colmark = p, *gubrow = p + n;
    lpdata_rowcla(lp, nullptr, lp->rclass, lp->rtype_chr, &ngub, &maxgub, feastol, zerotol, 1, ip->col2int, ip->ilb,
                  ip->iub, ip->nint, colmark, &infeas, pd->lb, pd->ub, pd->rhs, 0, q, gubrow);
    *status = infeas;
    lpdata_set_rmax(lp, lp->rabsmax, pd->colstat);

    if (infeas >= 0) {
        bool turned = false;
        lmat *ar = lp->arow;
        for (int i = 0; i < m; ++i) {
            if (lp->rclass[i] != 26) continue;
            lp->rclass[i] = 6;
            for (int t = ar->adjlist[i]; t < ar->adjlist[i + 1]; ++t) ar->vals[t] = -ar->vals[t];
            pd->rhs[i] = -pd->rhs[i];
            if (!(lp->rflag[i] & LPD_RF_UNSAFE)) {
                lp->rflag[i] |= LPD_RF_UNSAFE;
                ++lp->nunsafe;
            }
            turned = true;
        }
        if (turned) {
            lp->acol->nvec = n;
            lmat_transpose(ar, lp->acol);
        }
    }
    lpdata_colcla(nullptr, lp, lp->colcla, lp->rclass, ip->col2int, pd->colstat, pd->lb, pd->ub, pd->cost, pd->rhs,
                  p, 1, 1);
    return 0;
}

} // extern "C"
