/* Incremental activity-bound updates after one column bound moved.  A row
 * or the objective whose result could be wrong is flagged stale (0x02)
 * instead of being trusted; stale rows are skipped until a reader
 * recomputes them. */
#include <cmath>

#include "mip/data/lpdata.h"
#include "mip/data/lpdata_int.h"

namespace {

/* Classes whose rows hold only binaries or integers with small integral
 * coefficients: updates there never get the large-change mark. */
bool integral_class(int c)
{
    switch (c) {
    case 1: case 2: case 3: case 4: case 6: case 15: case 22: case 23: case 26: case 28:
        return true;
    default:
        return false;
    }
}

/* |x - trunc(x + 1e-6)| with the integer part taken as a 32-bit integer:
 * magnitudes of 2^31 or more are never integral. */
bool non_integral(double x)
{
    const double k = std::trunc(x + 1e-6);
    if (!(k < 2147483648.0) || !(k > -2147483649.0)) return true;
    return std::fabs(x - k) > 1e-6;
}

bool large_change(double d, double t, double a)
{
    return (d > 1000.0 && non_integral(std::fabs(t))) || std::fabs(a) > 1e8;
}

struct Step {
    double d = 0.0;
    int k = 0;
    bool both_inf = false;
};

Step classify(bool old_inf, bool new_inf, double oldv, double newv)
{
    Step s;
    if (!old_inf && !new_inf) s.d = oldv - newv;
    else if (!old_inf) s.d = oldv, s.k = -1;
    else if (!new_inf) s.d = -newv, s.k = 1;
    else s.both_inf = true;
    return s;
}

int objective_limit(const lpdata *lp)
{
    return lp->obj_nnz < 40000 ? 10000 : lp->obj_nnz / 4;
}

/* The side a change touches: max side for an upper bound with a > 0 or a
 * lower bound with a < 0. */
bool touches_max(bool upper, double a)
{
    return upper ? a > 0.0 : a < 0.0;
}

void apply_row(lpdata *lp, int i, bool maxside, double t, int k)
{
    if (maxside) {
        lp->rres_max[i] += t;
        lp->rnfin_max[i] += k;
    } else {
        lp->rres_min[i] += t;
        lp->rnfin_min[i] += k;
    }
}

void apply_obj(lpdata *lp, bool maxside, double t, int k)
{
    if (maxside) {
        lp->obj_res_max += t;
        lp->obj_nfin_max += k;
    } else {
        lp->obj_res_min += t;
        lp->obj_nfin_min += k;
    }
}

void update_int(lpdata *lp, int j, int oldv, int newv, bool upper)
{
    const bool old_inf = upper ? oldv >= LPD_INT_UB_INF : oldv < LPD_INT_LB_INF;
    const bool new_inf = upper ? newv >= LPD_INT_UB_INF : newv < LPD_INT_LB_INF;
    const Step s = classify(old_inf, new_inf, oldv, newv);
    if (s.both_inf) return;
    const lpd::Col c = lpd::column(lp, lp->model, j);
    for (int p = 0; p < c.len; ++p) {
        const int i = c.rows[p];
        const double a = c.vals[p];
        if (i < 0 || a == 0.0 || (lp->rflag[i] & (LPD_RF_UNSAFE | LPD_RF_REMOVED)) || lp->rtype[i] == LPD_ROW_N)
            continue;
        const double t = a * s.d;
        if (!integral_class(lp->rclass[i]) && !new_inf && large_change(s.d, t, a)) lp->rflag[i] |= LPD_RF_BIGCHG;
        ++lp->rnupd[i];
        if (!new_inf && std::fabs(t) > 1e8) {
            ++lp->nunsafe;
            lp->rflag[i] |= LPD_RF_UNSAFE;
        }
        apply_row(lp, i, touches_max(upper, a), t, s.k);
    }

    const double cj = lpd::obj_coef(lp, j);
    if (std::fabs(cj) <= lp->zerotol || (lp->obj_flags & LPD_RF_UNSAFE)) return;
    ++lp->obj_nupd;
    const double t = cj * s.d;
    const bool large = !new_inf && large_change(s.d, t, cj);
    if (lp->obj_nupd > objective_limit(lp) && (!upper || lp->obj_nnz > 10)) {
        lp->obj_flags |= LPD_RF_UNSAFE;
        if (large) lp->obj_flags |= LPD_RF_BIGCHG;
        return;
    }
    const bool maxside = touches_max(upper, cj);
    if (!new_inf) {
        if (large) lp->obj_flags |= LPD_RF_BIGCHG;
        const double res = maxside ? lp->obj_res_max : lp->obj_res_min;
        if (std::fabs(t) > 1e8 && std::fabs(res + t) < 1e-5 * std::fabs(t)) lp->obj_flags |= LPD_RF_UNSAFE;
    }
    apply_obj(lp, maxside, t, s.k);
}

bool dangerous_jump(bool old_inf, bool new_inf, double oldv, double newv)
{
    if (!old_inf && !new_inf) {
        const double p = std::fabs(oldv), q = std::fabs(newv);
        if (p > 1e-10 && q > 1e-10) {
            const double hi = std::fmax(p, q), lo = std::fmin(p, q);
            return hi > 1e13 * lo || (hi > 1e8 && hi > 1e5 * lo);
        }
        return false;
    }
    if (!old_inf && new_inf) return std::fabs(oldv) > 1e13;
    return false;
}

void update_real(lpdata *lp, int j, double oldv, double newv, bool upper)
{
    const bool old_inf = upper ? oldv >= LPD_REAL_INF : oldv <= -LPD_REAL_INF;
    const bool new_inf = upper ? newv >= LPD_REAL_INF : newv <= -LPD_REAL_INF;
    const Step s = classify(old_inf, new_inf, oldv, newv);
    const bool danger = dangerous_jump(old_inf, new_inf, oldv, newv);
    const bool below_huge = upper ? newv < 1e30 : newv > -1e30;
    const lpd::Col c = lpd::column(lp, lp->model, j);
    for (int p = 0; p < c.len; ++p) {
        const int i = c.rows[p];
        const double a = c.vals[p];
        if (i < 0 || a == 0.0) continue;
        if (danger) lp->rflag[i] |= LPD_RF_UNSAFE;
        if ((lp->rflag[i] & (LPD_RF_UNSAFE | LPD_RF_REMOVED)) || lp->rtype[i] == LPD_ROW_N) continue;
        const double t = a * s.d;
        if (below_huge && large_change(s.d, t, a)) lp->rflag[i] |= LPD_RF_BIGCHG;
        const bool maxside = touches_max(upper, a);
        const double before = maxside ? lp->rres_max[i] : lp->rres_min[i];
        if (!new_inf) {
            const bool jump = !old_inf && std::fabs(oldv - newv) > 1e8 && std::fabs(a) > 0.001;
            const bool cancel = std::fabs(t) > 1e8 && std::fabs(s.d) <= 1e5 && std::fabs(before) < 100.0 * std::fabs(t);
            if (jump || cancel) {
                ++lp->nunsafe;
                lp->rflag[i] |= LPD_RF_UNSAFE;
            }
        }
        ++lp->rnupd[i];
        apply_row(lp, i, maxside, t, s.k);
        if (!(lp->rflag[i] & LPD_RF_UNSAFE)) {
            const double after = maxside ? lp->rres_max[i] : lp->rres_min[i];
            const double small = std::fmin(std::fabs(before), std::fabs(after));
            if (std::fabs(t) > 2e8 * std::fmax(1.0, small)) {
                ++lp->nunsafe;
                lp->rflag[i] |= LPD_RF_UNSAFE;
            }
        }
    }

    const double cj = lpd::obj_coef(lp, j);
    if (std::fabs(cj) <= lp->zerotol) return;
    if (danger) lp->obj_flags |= LPD_RF_UNSAFE;
    const double t = cj * s.d;
    if (below_huge && large_change(s.d, t, cj)) lp->obj_flags |= LPD_RF_BIGCHG;
    ++lp->obj_nupd;
    if (lp->obj_flags & LPD_RF_UNSAFE) return;
    if (lp->obj_nupd > objective_limit(lp)) {
        lp->obj_flags |= LPD_RF_UNSAFE;
        return;
    }
    const bool maxside = touches_max(upper, cj);
    if (!new_inf) {
        const double res = maxside ? lp->obj_res_max : lp->obj_res_min;
        if (std::fabs(t) > 1e6 && std::fabs(res + t) < 1e-5 * std::fabs(t)) lp->obj_flags |= LPD_RF_UNSAFE;
    }
    apply_obj(lp, maxside, t, s.k);
}

}  // namespace

void lpdata_update_row_ubound(lpdata *lp, int j, int oldv, int newv)
{
    update_int(lp, j, oldv, newv, true);
}

void lpdata_update_row_lbound(lpdata *lp, int j, int oldv, int newv)
{
    update_int(lp, j, oldv, newv, false);
}

void lpdata_update_row_lp_ubound(lpdata *lp, int j, double oldv, double newv)
{
    update_real(lp, j, oldv, newv, true);
}

void lpdata_update_row_lp_lbound(lpdata *lp, int j, double oldv, double newv)
{
    update_real(lp, j, oldv, newv, false);
}
