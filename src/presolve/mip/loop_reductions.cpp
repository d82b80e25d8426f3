/* Reductions the MIP presolve loop carries out itself: shifts of large and
 * small lower bounds, row scaling and tiny coefficients, fixing by column
 * class, binary shifts and the scan of rows with continuous doubletons.
 * Every change of a column's domain is recorded on the postsolve stack
 * through the toolkit before the data change. */
#include <algorithm>
#include <cmath>

#include "mip/branch/cgraph.h"
#include "presolve/mip/loop_internal.h"
#include "presolve/mip/pass_standin_calls.h"

namespace mippre {

namespace {

constexpr double kInf = 1e28;

bool protected_col(const lpdata *lp, int j) { return lp->cflag && (lp->cflag[j] & LPD_CF_NONLIN); }

void mark_unsafe(lpdata *lp, int i)
{
    if (!(lp->rflag[i] & LPD_RF_UNSAFE)) {
        lp->rflag[i] |= LPD_RF_UNSAFE;
        ++lp->nunsafe;
    }
}

void recompute_row(Loop &L, int i)
{
    mippre_data *mip = L.mip;
    const ipdata *ip = mip->ipdata;
    lpdata_setup_rowbounds_irow(mip->lpdata, mip->rhs, mip->lb, mip->ub, ip->col2int, ip->ilb, ip->iub, i,
                                mip->colstat);
}

} // namespace

int shift_large_lower_bounds(Loop &L, int *changed)
{
    mippre_data *mip = L.mip;
    lpdata *lp = mip->lpdata;
    const lmat *ac = lp->acol;
    for (int j = 0; j < lp->n; ++j) {
        const double lb = mip->lb[j];
        if (is_int(mip, j) || mip->colstat[j] <= 0 || lb <= 1000.0 || protected_col(lp, j)) continue;
        double big = 0.0;
        bool blocked = false;
        for (int p = ac->adjlist[j]; p < ac->adjlist[j + 1]; ++p) {
            const int i = ac->subs[p];
            if (ac->vals[p] == 0.0 || !row_live(lp, i) || lp->rclass[i] == 10 || lp->rtype[i] == LPD_ROW_N) continue;
            if (lp->rflag[i] & LPD_RF_NONLIN) {
                blocked = true;
                break;
            }
            big = std::max(big, std::fabs(ac->vals[p]) * lb);
        }
        if (blocked || big > lb || big > 1e6) continue;
        if (move_mul_j(mip, j, lp, mip->ipdata, mip->rhs, mip->cost, lb, 1.0, mip->lb, mip->ub, 0, L.pam, L.stack,
                       0, 0))
            return MIPPRE_NOSTACK;
        *changed = 1;
    }
    return 0;
}

int scale_tiny_rows(Loop &L, int *changed)
{
    mippre_data *mip = L.mip;
    lpdata *lp = mip->lpdata;
    lmat *ar = lp->arow;
    const double ztol = L.pam->coef_zero_tol;
    auto drop = [&](int i, int p) {
        ar->vals[p] = 0.0;
        --mip->colstat[ar->subs[p]];
        --L.size->nnz;
        mark_unsafe(lp, i);
        *changed = 1;
    };
    auto eligible = [&](int i) {
        return row_live(lp, i) && !(lp->rflag[i] & LPD_RF_NONLIN) && lp->rtype[i] != LPD_ROW_N && lp->rclass[i] != 10;
    };
    for (int i = 0; i < lp->m; ++i) {
        if (!eligible(i) || std::fabs(mip->rhs[i]) >= 100.0) continue;
        double amin = 1e300, amax = 0.0;
        int cnt = 0;
        for (int p = ar->adjlist[i]; p < ar->adjlist[i + 1]; ++p) {
            const int j = ar->subs[p];
            const double a = std::fabs(ar->vals[p]);
            if (a == 0.0 || mip->colstat[j] < 0 || mip->lb[j] == mip->ub[j]) continue;
            if (a < 1e-14) {
                drop(i, p);
                continue;
            }
            amin = std::min(amin, a);
            amax = std::max(amax, a);
            ++cnt;
        }
        if (cnt == 0 || amin >= 1e-8 || amax <= 1e-12 || amax >= 100.0) continue;
        double f = 100.0 / amax;
        if (std::fabs(mip->rhs[i]) >= 0.1) f = std::max(f, 100.0 / std::fabs(mip->rhs[i]));
        if (f <= 2.0) continue;
        double p2 = 2.0;
        while (p2 < f) p2 *= 2.0;
        for (int p = ar->adjlist[i]; p < ar->adjlist[i + 1]; ++p) ar->vals[p] *= p2;
        mip->rhs[i] *= p2;
        mark_unsafe(lp, i);
        *changed = 1;
    }
    for (int i = 0; i < lp->m; ++i) {
        if (!eligible(i)) continue;
        for (int p = ar->adjlist[i]; p < ar->adjlist[i + 1]; ++p) {
            const int j = ar->subs[p];
            const double a = std::fabs(ar->vals[p]);
            if (a == 0.0 || a > ztol || mip->colstat[j] < 0 || mip->lb[j] == mip->ub[j]) continue;
            drop(i, p);
        }
    }
    return 0;
}

int fix_by_column_class(Loop &L, int *fixed)
{
    mippre_data *mip = L.mip;
    lpdata *lp = mip->lpdata;
    ipdata *ip = mip->ipdata;
    const double ztol = L.pam->coef_zero_tol;
    for (int j = 0; j < lp->n; ++j) {
        if (mip->colstat[j] < 0 || !lp->colcla || protected_col(lp, j)) continue;
        const int cls = lp->colcla[j];
        const double c = lp->objsign * mip->cost[j];
        const bool down = cls == 3 && c > -ztol, up = cls == 4 && c < ztol;
        if (!down && !up) continue;
        const double ac = std::fabs(mip->cost[j]);
        const int e = ip->col2int[j];
        if (e < 0) {
            if (down) {
                if (mip->lb[j] <= -kInf) {
                    if (ac > ztol) return MIPPRE_UNBOUNDED;
                    continue;
                }
                lpdata_update_row_lp_ubound(lp, j, mip->ub[j], mip->lb[j]);
                mip->ub[j] = mip->lb[j];
            } else {
                if (mip->ub[j] >= kInf) {
                    if (ac > ztol) return MIPPRE_UNBOUNDED;
                    continue;
                }
                lpdata_update_row_lp_lbound(lp, j, mip->lb[j], mip->ub[j]);
                mip->lb[j] = mip->ub[j];
            }
            if (!remove_fixe_cont(mip, L.stack, j, L.size)) return MIPPRE_NOSTACK;
        } else {
            if (down) {
                if (ip->ilb[e] < -2147483645) {
                    if (ac <= ztol) continue;
                    if (ip->ilb[e] < -2147483646 || ip->ilb[e] == INT32_MIN) return MIPPRE_UNBOUNDED;
                    continue;
                }
                lpdata_update_row_ubound(lp, j, ip->iub[e], ip->ilb[e]);
                ip->iub[e] = ip->ilb[e];
                mip->ub[j] = mip->lb[j] = ip->ilb[e];
            } else {
                if (ip->iub[e] > 2147483644) {
                    if (ac <= ztol) continue;
                    return MIPPRE_UNBOUNDED;
                }
                lpdata_update_row_lbound(lp, j, ip->ilb[e], ip->iub[e]);
                ip->ilb[e] = ip->iub[e];
                mip->lb[j] = mip->ub[j] = ip->iub[e];
            }
            if (!remove_fixe_int(mip, L.stack, j, L.size, 1)) return MIPPRE_NOSTACK;
        }
        *fixed = 1;
    }
    return 0;
}

int shift_small_lower_bounds(Loop &L, int *changed)
{
    mippre_data *mip = L.mip;
    lpdata *lp = mip->lpdata;
    if (!lp->cflag) return 0;
    const lmat *ac = lp->acol;
    for (int j = 0; j < lp->n; ++j) {
        if (mip->colstat[j] < 0 || !(lp->cflag[j] & LPD_CF_SHORTROW) || (lp->cflag[j] & LPD_CF_NONLIN)) continue;
        const int e = mip->ipdata->col2int[j];
        const double lb = e >= 0 ? mip->ipdata->ilb[e] : mip->lb[j];
        if (lb == 0.0 || lb < -10000.0 || mip->lb[j] <= -kInf) continue;
        double big = 0.0;
        for (int p = ac->adjlist[j]; p < ac->adjlist[j + 1]; ++p)
            if (ac->vals[p] != 0.0 && row_live(lp, ac->subs[p])) big = std::max(big, std::fabs(ac->vals[p]));
        if (std::fabs(lb) * big >= 10000.0 || mip->ub[j] >= 10000.0) continue;
        if (move_mul_j(mip, j, lp, mip->ipdata, mip->rhs, mip->cost, lb, 1.0, mip->lb, mip->ub, 0, L.pam, L.stack,
                       0, 0))
            return MIPPRE_NOSTACK;
        *changed = 1;
    }
    return 0;
}

int shift_binaries(Loop &L, int *changed)
{
    mippre_data *mip = L.mip;
    lpdata *lp = mip->lpdata;
    ipdata *ip = mip->ipdata;
    const lmat *ac = lp->acol;
    for (int e = 0; e < ip->nint; ++e) {
        const int j = ip->intcol[e];
        if (j < 0 || mip->colstat[j] < 0 || (lp->cflag && (lp->cflag[j] & LPD_CF_NONLIN))) continue;
        const int k = ip->ilb[e];
        if (k == 0 || k == INT32_MIN || k < -2147483645 || ip->iub[e] != k + 1) continue;
        if (!store_post_bound_move(j, L.stack, mip, k)) {
            L.rows_stale = 1;
            return 0;
        }
        if (!mip->isbin[j]) {
            mip->isbin[j] = 1;
            ++L.size->nbin;
        }
        for (int p = ac->adjlist[j]; p < ac->adjlist[j + 1]; ++p) {
            const int i = ac->subs[p];
            if (ac->vals[p] != 0.0 && row_live(lp, i)) mip->rhs[i] -= ac->vals[p] * k;
        }
        if (mip->cgraph && j < mip->cgraph->ncols) cgraph_delete_vertex(mip->cgraph, j, 1);
        lp->objconst += mip->cost[j] * k;
        mip->lb[j] = 0.0;
        mip->ub[j] = 1.0;
        ip->ilb[e] = 0;
        ip->iub[e] = 1;
        L.rows_stale = 1;
        *changed = 1;
    }
    return 0;
}

namespace {

/* Minimum and maximum of a x over a column's bounds; infinite parts
 * reported through the flags. */
void term_range(double a, double lo, double up, double *mn, double *mx, bool *mn_inf, bool *mx_inf)
{
    const bool linf = lo <= -kInf, uinf = up >= kInf;
    if (a > 0) {
        *mn_inf = linf, *mx_inf = uinf;
        *mn = linf ? 0 : a * lo;
        *mx = uinf ? 0 : a * up;
    } else {
        *mn_inf = uinf, *mx_inf = linf;
        *mn = uinf ? 0 : a * up;
        *mx = linf ? 0 : a * lo;
    }
}

/* Live entries of row s to the front in increasing column order, the
 * free slots (index 0, value 0) behind them. */
void normalize_row(lmat *ar, int s)
{
    const int beg = ar->adjlist[s], end = ar->adjlist[s + 1];
    int w = beg;
    for (int p = beg; p < end; ++p)
        if (ar->vals[p] != 0.0) ar->subs[w] = ar->subs[p], ar->vals[w++] = ar->vals[p];
    for (int p = beg + 1; p < w; ++p)
        for (int q = p; q > beg && ar->subs[q - 1] > ar->subs[q]; --q) {
            std::swap(ar->subs[q - 1], ar->subs[q]);
            std::swap(ar->vals[q - 1], ar->vals[q]);
        }
    for (int p = w; p < end; ++p) ar->subs[p] = 0, ar->vals[p] = 0.0;
}

/* Implied bounds of the continuous columns j1, j2 of equality row i from
 * the rest of the row; tightened within +-10000 when better by t2. */
bool implied_pair_bounds(Loop &L, int i, int j1, int j2, double t2)
{
    mippre_data *mip = L.mip;
    lpdata *lp = mip->lpdata;
    const lmat *ar = lp->arow;
    double rmin = 0, rmax = 0;
    int nmin_inf = 0, nmax_inf = 0;
    double a1 = 0, a2 = 0;
    bool rest = false;
    for (int p = ar->adjlist[i]; p < ar->adjlist[i + 1]; ++p) {
        const int j = ar->subs[p];
        const double a = ar->vals[p];
        if (a == 0.0 || mip->colstat[j] < 0) continue;
        if (j == j1) a1 = a;
        if (j == j2) a2 = a;
        double mn, mx;
        bool mi, xi;
        term_range(a, mip->lb[j], mip->ub[j], &mn, &mx, &mi, &xi);
        rmin += mn, rmax += mx;
        nmin_inf += mi, nmax_inf += xi;
        if (j != j1 && j != j2) rest = true;
    }
    if (!rest || a1 == 0.0 || a2 == 0.0) return false;
    bool any = false;
    for (int side = 0; side < 2; ++side) {
        const int j = side ? j2 : j1;
        const double a = side ? a2 : a1;
        double mn, mx;
        bool mi, xi;
        term_range(a, mip->lb[j], mip->ub[j], &mn, &mx, &mi, &xi);
        /* a x_j = rhs - (others) with others in [omin, omax] */
        const int omin_inf = nmin_inf - mi, omax_inf = nmax_inf - xi;
        const double omin = rmin - mn, omax = rmax - mx;
        double lo = -1e30, up = 1e30;
        const double hi_v = omin_inf ? 1e30 : (mip->rhs[i] - omin) / a;
        const double lo_v = omax_inf ? -1e30 : (mip->rhs[i] - omax) / a;
        if (a > 0) {
            up = omin_inf ? 1e30 : hi_v;
            lo = omax_inf ? -1e30 : lo_v;
        } else {
            lo = omin_inf ? -1e30 : hi_v;
            up = omax_inf ? 1e30 : lo_v;
        }
        if (up < 1e30 && up < mip->ub[j] - t2 && std::fabs(up) <= 10000.0 && up >= mip->lb[j]) {
            lpdata_update_row_lp_ubound(lp, j, mip->ub[j], up);
            mip->ub[j] = up;
            any = true;
        }
        if (lo > -1e30 && lo > mip->lb[j] + t2 && std::fabs(lo) <= 10000.0 && lo <= mip->ub[j]) {
            lpdata_update_row_lp_lbound(lp, j, mip->lb[j], lo);
            mip->lb[j] = lo;
            any = true;
        }
    }
    return any;
}

/* The multiple of equality row i (continuous j1, j2 and one integer
 * column k) that removes j1 and j2 from every other row holding them in
 * the same ratio.  Works on the row matrix; true when a row changed. */
bool eliminate_pair_multiples(Loop &L, int i, int j1, int j2, int k, double a1, double a2, double ak)
{
    mippre_data *mip = L.mip;
    lpdata *lp = mip->lpdata;
    lmat *ar = lp->arow;
    const lmat *ac = lp->acol;
    const double ztol = L.pam->coef_zero_tol;
    bool any = false;
    for (int p = ac->adjlist[j1]; p < ac->adjlist[j1 + 1]; ++p) {
        const int s = ac->subs[p];
        if (s == i || ac->vals[p] == 0.0 || !row_live(lp, s) || (lp->rflag[s] & LPD_RF_NONLIN)) continue;
        const double c1 = ac->vals[p];
        const int q2 = mip_find_row_entry(lp, s, j2);
        if (q2 < 0) continue;
        const double c2 = ar->vals[q2];
        const double lam = c1 / a1;
        if (std::fabs(c2 - lam * a2) > 1e-9 * std::max(1.0, std::fabs(c2))) continue;
        int qk = mip_find_row_entry(lp, s, k);
        bool inserted = false;
        if (qk < 0) {
            /* one free slot at the row's end for column k */
            if (!make_room_row(lp, mip->colstat, s, 1)) continue;
            const int q1 = mip_find_row_entry(lp, s, j1);
            if (q1 < 0) continue;
            int slot = -1;
            for (int t = ar->adjlist[s]; t < ar->adjlist[s + 1]; ++t)
                if (ar->vals[t] == 0.0) slot = t;
            if (slot < 0) continue;
            ar->subs[slot] = k;
            ar->vals[slot] = 0.0;
            qk = slot;
            inserted = true;
            ++mip->colstat[k];
            ++L.size->nnz;
        }
        const int q1 = mip_find_row_entry(lp, s, j1);
        const int q2b = mip_find_row_entry(lp, s, j2);
        if (q1 < 0 || q2b < 0) continue;
        ar->vals[q1] = 0.0;
        ar->vals[q2b] = 0.0;
        mip->colstat[j1] -= 1;
        mip->colstat[j2] -= 1;
        L.size->nnz -= 2;
        const double nv = ar->vals[qk] - lam * ak;
        if (std::fabs(nv) < ztol) {
            if (ar->vals[qk] != 0.0 || inserted) {
                --mip->colstat[k];
                --L.size->nnz;
            }
            ar->vals[qk] = 0.0;
        } else {
            ar->vals[qk] = nv;
        }
        mip->rhs[s] -= lam * mip->rhs[i];
        normalize_row(ar, s);
        mark_unsafe(lp, s);
        any = true;
    }
    return any;
}

} // namespace

int scan_cont_doubletons(Loop &L, int *changed)
{
    mippre_data *mip = L.mip;
    lpdata *lp = mip->lpdata;
    ipdata *ip = mip->ipdata;
    const BandBPam *pam = L.pam;
    const double ztol = pam->coef_zero_tol, ftol = pam->feas_tol;
    const double t1 = std::min(ftol, 1e-8), t2 = std::max(ftol, 1e-6);
    const int ncols = lp->n;
    bool coef_changed = false;
    for (int i = 0; i < lp->m; ++i) {
        if (!row_live(lp, i) || (lp->rflag[i] & LPD_RF_NONLIN)) continue;
        const int cls = lp->rclass[i];
        if (!(cls == 16 || cls == 24 || cls == 2 || cls == 9 || cls == 25 || cls == 28 || cls == 36)) continue;
        if (lp->rflag[i] & LPD_RF_UNSAFE) recompute_row(L, i);
        int gi = 0, ncont = 0;
        double gr = 0.0;
        const int res = test_row_int_gcd(lp, ip, mip->colstat, &gi, &gr, i, ztol, pam->inttol, 0, &ncont, nullptr);
        const lmat *ar = lp->arow;
        int cont[2] = {-1, -1}, nint = 0, kint = -1, nlive = 0;
        double acont[2] = {0, 0}, aint = 0;
        for (int p = ar->adjlist[i]; p < ar->adjlist[i + 1]; ++p) {
            const int j = ar->subs[p];
            if (ar->vals[p] == 0.0 || mip->colstat[j] < 0) continue;
            ++nlive;
            if (ip->col2int[j] >= 0) {
                ++nint, kint = j, aint = ar->vals[p];
            } else {
                for (int s = 0; s < 2; ++s)
                    if (cont[s] < 0) {
                        cont[s] = j, acont[s] = ar->vals[p];
                        break;
                    }
            }
        }
        bool merged = false;
        const double rhs = mip->rhs[i];
        if (res >= 0 && ncont == 2 && lp->rtype[i] == LPD_ROW_E && res == 0 && cont[1] >= 0 &&
            std::fabs(rhs - std::nearbyint(rhs)) <= t1) {
            /* the pair merge */
            const int j1 = cont[0], j2 = cont[1];
            auto dir = [&](int j) { return mip->lb[j] <= -1e30 && mip->ub[j] < 1e30 ? -1.0 : 1.0; };
            const double d1 = dir(j1), d2 = dir(j2);
            auto bounded_ok = [&](int j, double d) {
                const double b = d > 0 ? mip->lb[j] : mip->ub[j], other = d > 0 ? mip->ub[j] : mip->lb[j];
                return std::fabs(b) <= 2147483645.0 && std::fabs(b - std::nearbyint(b)) <= ztol &&
                       std::fabs(other) >= 1e30;
            };
            if (std::fabs(acont[0] * d1 + acont[1] * d2) < ztol &&
                std::fabs(mip->cost[j1] * d1 + mip->cost[j2] * d2) < ztol && bounded_ok(j1, d1) &&
                bounded_ok(j2, d2) && check_cont_col2(ftol, d1, mip, j1, i, j2) &&
                check_cont_col2(ftol, d2, mip, j2, i, j1)) {
                for (int s = 0; s < 2; ++s) {
                    const int j = cont[s];
                    const double d = s ? d2 : d1, b = d > 0 ? mip->lb[j] : mip->ub[j];
                    if (d > 0 && b == 0.0) continue;
                    if (move_mul_j(mip, j, lp, ip, mip->rhs, mip->cost, b, d, mip->lb, mip->ub, 0, L.pam, L.stack, 0,
                                   0))
                        return MIPPRE_NOSTACK;
                }
                const int q = mip_find_row_entry(lp, i, j1);
                const double first = q >= 0 ? lp->arow->vals[q] : acont[0] * d1;
                const int keep = first <= 0.0 ? j2 : j1, dropc = keep == j1 ? j2 : j1;
                const int rc = convert_col2(mip, L.size, L.stack, L.iwork + ncols, L.dwork, keep, dropc, i);
                if (rc) return MIPPRE_NOSTACK;
                mip->cwork[keep] = 1;
                *changed = 1;
                merged = true;
            }
        }
        if (merged) continue;
        if (res >= 0 && ncont == 2 && nint == 1 && nlive == 3 && cont[1] >= 0 && lp->rtype[i] == LPD_ROW_E &&
            lp->arow->adjlist[lp->arow->nvec] < lp->arow->maxnnz) {
            if (eliminate_pair_multiples(L, i, cont[0], cont[1], kint, acont[0], acont[1], aint)) {
                coef_changed = true;
                *changed = 1;
            }
        } else if (res >= 0 && (ncont == 1 || ncont == 2)) {
            if (lp->rtype[i] != LPD_ROW_E) continue;
            if (ncont == 2 && cont[1] >= 0 && nlive > 2 && implied_pair_bounds(L, i, cont[0], cont[1], t2))
                *changed = 1;
        }
        bool to_seam = lp->rtype[i] == LPD_ROW_E;
        if (res < 0 && !to_seam && nlive >= 3) {
            for (int p = ar->adjlist[i]; p < ar->adjlist[i + 1] && !to_seam; ++p)
                to_seam = ar->vals[p] != 0.0 && mip->colstat[ar->subs[p]] == 2;
        }
        if (!to_seam) continue;
        const int rc = cont_redu_doubleton(mip, L.pam, L.size, L.stack, i, L.iwork + ncols, L.iwork, L.dwork,
                                           L.single_mode, L.dwork + ncols);
        if (rc == MIPPRE_NOSTACK) return MIPPRE_NOSTACK;
        if (rc < 0) return MIPPRE_INFEASIBLE;
        if (rc) *changed = 1;
        if (rc > 3) break;
    }
    if (coef_changed) remove_zeros_arow(lp, mip->colstat, 1);
    return 0;
}

} // namespace mippre
