/* Singleton and short columns: lock classes and objective fixing of short
 * columns; for a column with one live entry, fixing by the objective sign,
 * turning its row into an equality, substituting an implied free column out
 * with its row, the doubleton row, the one-sided substitution that turns an
 * equality into an inequality, and the duplicate-singleton stage. */
#include <cmath>

#include "presolve/mip/neighbours.h"
#include "presolve/mip/toolkit.h"

namespace {

constexpr int kShortColumn = 20;

bool above2(int rc) { return static_cast<unsigned>(rc) > 2u; }

struct Ctx {
    mippre_data *pd;
    lpdata *lp;
    ipdata *ip;
    poststack *stack;
    const BandBPam *pam;
    mippre_size *counts;
    double z;
    int j;
    bool integer() const { return ip->col2int[j] >= 0; }
    int e() const { return ip->col2int[j]; }
};

/* Fixes column j at its upper (or lower) bound and removes it: 2, 3, or
 * 0 / -2 when the bound is infinite. */
int fix_by_objective(Ctx &c, bool at_upper)
{
    mippre_data *pd = c.pd;
    const int j = c.j;
    const double cost = std::fabs(pd->cost[j]);
    if (c.integer()) {
        const int e = c.e();
        int &ilb = c.ip->ilb[e], &iub = c.ip->iub[e];
        if (at_upper) {
            if (iub > 2147483644) {
                if (cost <= c.z) return 0;
                if (iub > 2147483645) return MIPPRE_UNBOUNDED;
            }
            lpdata_update_row_lbound(c.lp, j, ilb, iub);
            ilb = iub;
            pd->lb[j] = pd->ub[j] = iub;
        } else {
            if (ilb < -2147483645) {
                if (cost <= c.z) return 0;
                if (ilb < -2147483646) return MIPPRE_UNBOUNDED;
            }
            lpdata_update_row_ubound(c.lp, j, iub, ilb);
            iub = ilb;
            pd->lb[j] = pd->ub[j] = ilb;
        }
        return remove_fixe_int(pd, c.stack, j, c.counts, 1) ? MIPPRE_COLUMN : MIPPRE_NOSTACK;
    }
    if (at_upper) {
        if (pd->ub[j] >= LPD_REAL_INF) return cost > c.z ? MIPPRE_UNBOUNDED : 0;
        lpdata_update_row_lp_lbound(c.lp, j, pd->lb[j], pd->ub[j]);
        pd->lb[j] = pd->ub[j];
    } else {
        if (pd->lb[j] <= -LPD_REAL_INF) return cost > c.z ? MIPPRE_UNBOUNDED : 0;
        lpdata_update_row_lp_ubound(c.lp, j, pd->ub[j], pd->lb[j]);
        pd->ub[j] = pd->lb[j];
    }
    return remove_fixe_cont(pd, c.stack, j, c.counts) ? MIPPRE_COLUMN : MIPPRE_NOSTACK;
}

int lock_path(Ctx &c)
{
    lpdata *lp = c.lp;
    const int j = c.j;
    if (lp->cflag && (lp->cflag[j] & LPD_CF_NONLIN)) return 0;
    const lmat *ac = lp->acol;
    int up = 0, down = 0;
    for (int p = ac->adjlist[j]; p < ac->adjlist[j + 1]; ++p) {
        const int i = ac->subs[p];
        const double a = ac->vals[p];
        if (a == 0.0 || (lp->rflag[i] & LPD_RF_REMOVED)) continue;
        if (lp->rtype[i] == LPD_ROW_E) {
            lp->colcla[j] = 7;
            return 0;
        }
        if (a * lp->rtype[i] > 0.0) ++up;
        else ++down;
    }
    const double o = lp->objsign * c.pd->cost[j];
    if (up == 0) {
        lp->colcla[j] = 4;
        return o >= c.z ? 0 : fix_by_objective(c, true);
    }
    if (down > 0) {
        lp->colcla[j] = 6;
        return 0;
    }
    lp->colcla[j] = 3;
    return o <= -c.z ? 0 : fix_by_objective(c, false);
}

/* Integrality of the singleton's row for an integer column (steps 9 and
 * 11): 1 passes, 0 fails, other values from mip_make_j_int passed on
 * through *rc. */
int row_integral(Ctx &c, int i, double a, int *rc)
{
    mippre_data *pd = c.pd;
    *rc = 0;
    const double q = pd->rhs[i] / a;
    const double r = q >= 0.0 ? std::trunc(q + c.z) : std::trunc(q - c.z);
    if (!(std::fabs(q) < 1e8) || std::fabs(r - q) >= c.z) return 0;
    double g = 1.0;
    int ncand = 0;
    const double inttol = c.pam ? c.pam->inttol : 1e-6;
    if (test_row_int_data(c.lp, c.ip, pd->cwork ? mippre_intcand(pd) : nullptr, pd->colstat, &g, i, c.z, inttol, -1,
                          &ncand) != 2 ||
        std::fabs(std::fabs(g) - std::fabs(a)) >= c.z)
        return 0;
    if (ncand == 0) return 1;
    if (ncand != 1) return 0;
    const lmat *ar = c.lp->arow;
    for (int p = ar->adjlist[i]; p < ar->adjlist[i + 1]; ++p) {
        const int k = ar->subs[p];
        if (ar->vals[p] == 0.0 || pd->colstat[k] < 0 || c.ip->col2int[k] >= 0) continue;
        if (c.lp->cflag && (c.lp->cflag[k] & LPD_CF_NONLIN)) return 0;
        if (pd->ub[k] - pd->lb[k] > std::fmax(pd->ub[c.j] - pd->lb[c.j], 1.5)) return 0;
        const int m = mip_make_j_int(k, pd, c.stack, c.pam, c.counts);
        if (above2(m)) {
            *rc = m;
            return 0;
        }
        return m != 0;
    }
    return 0;
}

void drop_counts(Ctx &c)
{
    mippre_data *pd = c.pd;
    if (!c.counts) return;
    --c.counts->nvars;
    if (c.integer()) {
        --c.counts->nint;
        if (pd->isbin && pd->isbin[c.j]) {
            pd->isbin[c.j] = 0;
            --c.counts->nbin;
        }
    }
}

int dup_stage(Ctx &c, int i, int dup_check, int wl_cap, int *worklist, double *lbrec, double *ubrec, bool changed)
{
    mippre_data *pd = c.pd;
    lpdata *lp = c.lp;
    const int none = changed ? MIPPRE_CHANGED : 0;
    if (lp->rnterm[i] > 1000 || wl_cap < lp->n || !worklist || !dup_check) return none;
    const lmat *ar = lp->arow;
    int n = 0;
    for (int p = ar->adjlist[i]; p < ar->adjlist[i + 1]; ++p) {
        const int k = ar->subs[p];
        if (ar->vals[p] != 0.0 && pd->colstat[k] == 1 && std::fabs(pd->lb[k] - pd->ub[k]) > c.z) worklist[n++] = k;
    }
    if (n < 2 || n > 99) return none;
    const int rc = mippre_check_dup_sing(pd, c.stack, c.pam, c.counts, n, worklist, nullptr, 0);
    if (above2(rc)) return rc;
    if (rc == 0) return none;
    if (lbrec) {
        for (int p = ar->adjlist[i]; p < ar->adjlist[i + 1]; ++p) {
            const int k = ar->subs[p];
            lbrec[k] = pd->lb[k];
            ubrec[k] = pd->ub[k];
        }
    }
    return MIPPRE_COLUMN;
}

} // namespace

extern "C" int mip_check_singleton_col(mippre_data *pd, poststack *stack, const BandBPam *pam, mippre_size *counts,
                                       int allow_subst, int j, int dup_check, int wl_cap, int *worklist, double *lbrec,
                                       double *ubrec)
{
    lpdata *lp = pd->lpdata;
    ipdata *ip = pd->ipdata;
    Ctx c{pd, lp, ip, stack, pam, counts, pam ? pam->coef_zero_tol : 1e-10, j};
    const int cnt = pd->colstat[j];
    if (cnt < 0 || cnt > kShortColumn) return 0;
    if (cnt != 1) return lock_path(c);
    if (lp->cflag && (lp->cflag[j] & LPD_CF_NONLIN)) return 0;

    /* 1-3: the live entry and its row */
    const lmat *ac = lp->acol;
    int i = -1;
    double a = 0.0;
    for (int p = ac->adjlist[j]; p < ac->adjlist[j + 1]; ++p) {
        if (ac->vals[p] == 0.0 || (lp->rflag[ac->subs[p]] & LPD_RF_REMOVED)) continue;
        i = ac->subs[p];
        a = ac->vals[p];
        break;
    }
    if (i < 0) return 0;
    if ((lp->rflag[i] & LPD_RF_NONLIN) || std::fabs(a) <= c.z)
        return dup_stage(c, i, dup_check, wl_cap, worklist, lbrec, ubrec, false);
    if (lp->rflag[i] & LPD_RF_UNSAFE)
        lpdata_setup_rowbounds_irow(lp, pd->rhs, pd->lb, pd->ub, ip->col2int, ip->ilb, ip->iub, i, pd->colstat);

    /* 4: residual activity without j */
    const bool integer = c.integer();
    const double l = pd->lb[j], u = pd->ub[j];
    const bool lfin = l > -LPD_REAL_INF && (!integer || ip->ilb[c.e()] >= -2147483645);
    const bool ufin = u < LPD_REAL_INF && (!integer || ip->iub[c.e()] <= 2147483644);
    const double lv = integer && lfin ? ip->ilb[c.e()] : l, uv = integer && ufin ? ip->iub[c.e()] : u;
    double rmin = lp->rres_min[i], rmax = lp->rres_max[i];
    int nmin = lp->rnfin_min[i], nmax = lp->rnfin_max[i];
    const int nmin0 = nmin, nmax0 = nmax;
    if (lfin) {
        if (a > 0.0) rmin += a * lv, --nmin;
        else rmax += a * lv, --nmax;
    }
    if (ufin) {
        if (a < 0.0) rmin += a * uv, --nmin;
        else rmax += a * uv, --nmax;
    }
    const int n = lp->rnterm[i];

    /* 5: implied sides (2 lower, 4 upper) */
    int flags = 0;
    if (!lfin && l <= -1e30) flags |= 2;
    if (!ufin && u >= 1e30) flags |= 4;
    if (!(flags & 2)) {
        bool have = false;
        double L = 0.0;
        if (a > 0.0 && nmax == n - 1) have = true, L = rmax / a;
        else if (a < 0.0 && nmin == n - 1) have = true, L = rmin / a;
        if (have && L >= l && (L >= -1e8 || L >= 1e-8 * l) && (!lbrec || L > l + (std::fabs(L) + 1.0) * 1e-5))
            flags |= 2;
    }
    if (!(flags & 4)) {
        bool have = false;
        double U = 0.0;
        if (a < 0.0 && nmax == n - 1) have = true, U = rmax / a;
        else if (a > 0.0 && nmin == n - 1) have = true, U = rmin / a;
        if (have && U <= u && (U <= 1e8 || U <= 1e-8 * u) && (!ubrec || U < u - (std::fabs(U) + 1.0) * 1e-5))
            flags |= 4;
    }

    /* 6-7: objective sign on an inequality row */
    bool changed = false;
    const int s = lp->rtype[i];
    if (s == LPD_ROW_L || s == LPD_ROW_G) {
        const double o = lp->objsign * pd->cost[j];
        const double as = a * s;
        bool make_eq = false;
        if (as < 0.0) {
            if (o <= 0.0) {
                if (u < LPD_REAL_INF) pd->lb[j] = u;
                else if (std::fabs(pd->cost[j]) > c.z) return MIPPRE_UNBOUNDED;
            } else if (!integer && l <= -LPD_REAL_INF) {
                make_eq = true;
            }
        } else {
            if (o >= 0.0) {
                if (l > -LPD_REAL_INF) pd->ub[j] = l;
                else if (std::fabs(pd->cost[j]) > c.z) return MIPPRE_UNBOUNDED;
            } else if (!integer && u >= LPD_REAL_INF) {
                make_eq = true;
            }
        }
        if (make_eq) {
            if (s < 0) lp->rnfin_max[i] = nmax0 - 1;
            else lp->rnfin_min[i] = nmin0 - 1;
            lp->rtype[i] = LPD_ROW_E;
            --lp->rnterm[i];
            changed = true;
        }
    }

    /* 8: fixed column */
    if (pd->lb[j] == pd->ub[j]) {
        const double v = pd->lb[j];
        if (integer) {
            const int e = c.e();
            if (v == l) {
                lpdata_update_row_ubound(lp, j, ip->iub[e], static_cast<int>(v));
                ip->iub[e] = static_cast<int>(v);
            } else {
                lpdata_update_row_lbound(lp, j, ip->ilb[e], static_cast<int>(v));
                ip->ilb[e] = static_cast<int>(v);
            }
            return remove_fixe_int(pd, stack, j, counts, 1) ? MIPPRE_COLUMN : MIPPRE_NOSTACK;
        }
        if (v == l) lpdata_update_row_lp_ubound(lp, j, u, v);
        else lpdata_update_row_lp_lbound(lp, j, l, v);
        return remove_fixe_cont(pd, stack, j, counts) ? MIPPRE_COLUMN : MIPPRE_NOSTACK;
    }

    /* 9 and 12: implied free column */
    bool free_subst = false;
    if (flags == 6) {
        if (!integer) {
            free_subst = true;
        } else {
            int rc = 0;
            free_subst = row_integral(c, i, a, &rc) != 0;
            if (rc) return rc;
        }
    }
    if (free_subst) {
        if (lbrec && ubrec) {
            const lmat *ar = lp->arow;
            for (int p = ar->adjlist[i]; p < ar->adjlist[i + 1]; ++p) {
                const int k = ar->subs[p];
                const double ak = ar->vals[p];
                if (k == j || ak == 0.0 || pd->colstat[k] < 0) continue;
                const bool lf = pd->lb[k] > -LPD_REAL_INF, uf = pd->ub[k] < LPD_REAL_INF;
                if (ak * a < 0.0) {
                    if (lf) lbrec[k] = pd->lb[k];
                    if (uf) ubrec[k] = pd->ub[k];
                } else if (lf && uf) {
                    lbrec[k] = pd->lb[k];
                    ubrec[k] = pd->ub[k];
                } else if (lf || uf) {
                    break;
                }
            }
        }
        const double y = -pd->cost[j] / a;
        const int sense = lp->rtype[i];
        if ((y * lp->objsign < 0.0 && sense >= 1) || (y * lp->objsign > 0.0 && sense <= -1)) return MIPPRE_UNBOUNDED;
        if (!store_elimination_row(pd, stack, lp, pd->lb, pd->ub, pd->cost, a, pd->rhs, pd->colstat, 1, i, j, counts,
                                   0))
            return MIPPRE_NOSTACK;
        if (counts) {
            --counts->nnz;
            --counts->ncons;
        }
        drop_counts(c);
        if (y != 0.0) lp->obj_flags |= LPD_RF_UNSAFE;
        pd->colstat[j] = -1;
        lp->rflag[i] |= LPD_RF_REMOVED;
        lp->rclass[i] = 10;
        lp->objconst -= y * pd->rhs[i];
        return MIPPRE_COLUMN;
    }

    /* 10: doubleton row */
    if (lp->rnterm[i] - std::abs(lp->rtype[i]) == 2) {
        const int rc = mip_eli_doubleton(pd, stack, pam, counts, i, lbrec, ubrec, worklist, wl_cap, 1, 1);
        if (rc == 1 || rc == 2) return MIPPRE_COLUMN;
        if (rc) return rc;
    }

    /* 11: one-sided substitution in an equality row */
    const double lc = pd->lb[j], uc = pd->ub[j];
    if (lp->rtype[i] == LPD_ROW_E && flags && (lc > -LPD_REAL_INF || uc < LPD_REAL_INF)) {
        int variant = 0; /* +1 less-or-equal, -1 greater-or-equal */
        double b = 0.0;
        if (lc > -1e8 && (flags & 4) && a > 0.0) variant = 1, b = lc;
        else if (uc < 1e8 && (flags & 2) && a < 0.0) variant = 1, b = uc;
        else if (lc > -1e8 && (flags & 4) && a < 0.0) variant = -1, b = lc;
        else if (uc < 1e8 && (flags & 2) && a > 0.0) variant = -1, b = uc;
        if (variant && allow_subst && std::fabs(pd->cost[j]) < 1e8) {
            bool ok = !integer;
            if (integer) {
                int rc = 0;
                ok = row_integral(c, i, a, &rc) != 0;
                if (rc) return rc;
            }
            if (ok) {
                if (!store_elimination_row(pd, stack, lp, pd->lb, pd->ub, pd->cost, a, pd->rhs, pd->colstat, 0, i, j,
                                           counts, 0))
                    return MIPPRE_NOSTACK;
                if (pd->cost[j] != 0.0) lp->obj_flags |= LPD_RF_UNSAFE;
                pd->colstat[j] = -1;
                lp->rtype[i] = variant;
                lp->rflag[i] &= ~LPD_RF_ASEQ;
                lp->objconst += pd->cost[j] * pd->rhs[i] / a;
                if (counts) --counts->nnz;
                drop_counts(c);
                /* bookkeeping: j's finite contributions leave, the slack enters */
                const double lvc = integer ? ip->ilb[c.e()] : lc, uvc = integer ? ip->iub[c.e()] : uc;
                const bool lf = lc > -LPD_REAL_INF, uf = uc < LPD_REAL_INF;
                if (lf) {
                    if (a > 0.0) lp->rres_min[i] += a * lvc, --lp->rnfin_min[i];
                    else lp->rres_max[i] += a * lvc, --lp->rnfin_max[i];
                }
                if (uf) {
                    if (a < 0.0) lp->rres_min[i] += a * uvc, --lp->rnfin_min[i];
                    else lp->rres_max[i] += a * uvc, --lp->rnfin_max[i];
                }
                pd->rhs[i] -= a * b;
                lp->rres_min[i] -= a * b;
                lp->rres_max[i] -= a * b;
                if (variant > 0) ++lp->rnfin_min[i];
                else ++lp->rnfin_max[i];
                return MIPPRE_CHANGED;
            }
        }
    }

    /* 13-14 */
    return dup_stage(c, i, dup_check, wl_cap, worklist, lbrec, ubrec, changed);
}
