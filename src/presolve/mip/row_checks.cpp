/* Row checks after a column change: each row of a column's entry list is
 * examined once for emptiness, a single entry, forcing, a doubleton, bounds
 * implied on its short rows' columns, and redundancy or infeasibility. */
#include <cmath>

#include "presolve/mip/toolkit.h"

namespace {

bool above2(int rc) { return static_cast<unsigned>(rc) > 2u; }

struct Ctx {
    mippre_data *pd;
    lpdata *lp;
    ipdata *ip;
    poststack *stack;
    const BandBPam *pam;
    mippre_size *counts;
    double *lbrec, *ubrec;
    int *list_count, *list, *worklist;
    int wl_cap, mark;
    double inttol, feastol, zerotol, inttol2, ftol2, e;

    bool integer(int j) const { return ip->col2int[j] >= 0; }
    void record(int j)
    {
        if (lbrec) lbrec[j] = pd->lb[j];
        if (ubrec) ubrec[j] = pd->ub[j];
    }
    void set_lb(int j, double v)
    {
        if (integer(j)) {
            const int e = ip->col2int[j];
            lpdata_update_row_lbound(lp, j, ip->ilb[e], static_cast<int>(v));
            ip->ilb[e] = static_cast<int>(v);
        } else {
            lpdata_update_row_lp_lbound(lp, j, pd->lb[j], v);
        }
        pd->lb[j] = v;
    }
    void set_ub(int j, double v)
    {
        if (integer(j)) {
            const int e = ip->col2int[j];
            lpdata_update_row_ubound(lp, j, ip->iub[e], static_cast<int>(v));
            ip->iub[e] = static_cast<int>(v);
        } else {
            lpdata_update_row_lp_ubound(lp, j, pd->ub[j], v);
        }
        pd->ub[j] = v;
    }
    void list_col(int j)
    {
        if (!list) return;
        if (!mark) {
            list[(*list_count)++] = j;
        } else if (lp->colcla && lp->colcla[j] > 0) {
            lp->colcla[j] = static_cast<int16_t>(-lp->colcla[j]);
            list[(*list_count)++] = j;
        }
    }
    /* step 6: a fixed column leaves; 3 when its record fails */
    int fixing_test(int j)
    {
        if (pd->colstat[j] < 0 || std::fabs(pd->lb[j] - pd->ub[j]) >= zerotol) return 0;
        int ok = 1;
        if (integer(j)) {
            ok = remove_fixe_int(pd, stack, j, counts, 1);
        } else {
            pd->ub[j] = pd->lb[j];
            ok = remove_fixe_cont(pd, stack, j, counts);
        }
        if (!ok) return MIPPRE_NOSTACK;
        list_col(j);
        return 0;
    }
    void recompute(int r)
    {
        lpdata_setup_rowbounds_irow(lp, pd->rhs, pd->lb, pd->ub, ip->col2int, ip->ilb, ip->iub, r, pd->colstat);
    }
    int len(int r) const { return lp->rnterm[r] - std::abs(lp->rtype[r]); }
};

/* Step 5: a row with one live entry.  Result 1 changed, -1 infeasible,
 * other codes above 2 passed on. */
int singleton_row(Ctx &c, int r)
{
    mippre_data *pd = c.pd;
    lpdata *lp = c.lp;
    const lmat *ar = lp->arow;
    int j = -1;
    double aj = 0.0;
    for (int p = ar->adjlist[r]; p < ar->adjlist[r + 1]; ++p) {
        if (pd->colstat[ar->subs[p]] >= 0 && ar->vals[p] != 0.0) {
            j = ar->subs[p];
            aj = ar->vals[p];
            break;
        }
    }
    if (j < 0) return 0;
    const double b = pd->rhs[r], v = b / aj;
    const int sense = lp->rtype[r];
    const bool integer = c.integer(j);
    bool remove = true;
    int result = 0;
    if (sense == LPD_ROW_E) {
        double lo = (b - c.e) / aj, hi = (b + c.e) / aj;
        if (lo > hi) std::swap(lo, hi);
        const double t = std::fmin(1e-7, 0.1 * c.feastol);
        if (std::fabs(b - aj * pd->lb[j]) <= t && std::fabs(b - aj * pd->ub[j]) <= t) {
            delete_row(r, pd, c.counts, 0, c.wl_cap, c.worklist, nullptr, nullptr, 0);
            return c.fixing_test(j) ? MIPPRE_NOSTACK : MIPPRE_CHANGED;
        }
        if (std::fabs(aj) >= c.ftol2 || hi - lo <= 10.0 * c.ftol2) {
            if (v > pd->ub[j] + c.feastol || v < pd->lb[j] - c.feastol) return MIPPRE_INFEASIBLE;
            const double vc = std::fmin(std::fmax(v, pd->lb[j]), pd->ub[j]);
            if (!integer) {
                if (vc > pd->lb[j]) c.set_lb(j, vc);
                if (vc < pd->ub[j]) c.set_ub(j, vc);
                pd->lb[j] = pd->ub[j] = vc;
            } else {
                const double k = std::trunc(vc >= 0.0 ? vc + c.inttol2 : vc - c.inttol2);
                const int e = c.ip->col2int[j];
                if (std::fabs(b - aj * k) > c.feastol || std::fabs(k - vc) > c.inttol || k < c.ip->ilb[e] ||
                    k > c.ip->iub[e])
                    return MIPPRE_INFEASIBLE;
                if (k > c.ip->ilb[e]) c.set_lb(j, k);
                if (k < c.ip->iub[e]) c.set_ub(j, k);
            }
            c.record(j);
        } else {
            /* a tiny coefficient over a wide interval: the row becomes bounds */
            if (!integer) {
                if (hi < pd->ub[j]) c.set_ub(j, hi), c.record(j);
                if (lo > pd->lb[j]) c.set_lb(j, lo), c.record(j);
            } else {
                /* integer bounds rounded inward */
                const int e = c.ip->col2int[j];
                const double iu = std::floor(hi + c.inttol), il = std::ceil(lo - c.inttol);
                if (iu < c.ip->iub[e]) c.set_ub(j, iu);
                if (il > c.ip->ilb[e]) c.set_lb(j, il);
                c.record(j);
            }
            delete_row(r, pd, c.counts, 0, c.wl_cap, c.worklist, nullptr, nullptr, 0);
            return c.fixing_test(j) ? MIPPRE_NOSTACK : MIPPRE_CHANGED;
        }
    } else if (aj * sense <= 0.0) {
        double L = v;
        if (std::fabs(aj) <= 1e-5) L = std::fmax((b + c.e * sense) / aj, pd->lb[j]);
        if (pd->lb[j] < L && L <= pd->ub[j] && std::fabs(L) > 1e8) {
            remove = false;
        } else {
            if (L > pd->ub[j] + c.feastol) return MIPPRE_INFEASIBLE;
            if (L > pd->lb[j] + c.zerotol) {
                L = std::fmin(L, pd->ub[j]);
                if (!integer) {
                    c.set_lb(j, L);
                } else {
                    double k = std::floor(L);
                    if (k < L - c.inttol2) k += 1.0;
                    double s = (aj * k - b) * sense;
                    if (s > c.ftol2) k += 1.0, s = (aj * k - b) * sense;
                    remove = s <= c.feastol;
                    if (k > c.ip->ilb[c.ip->col2int[j]]) c.set_lb(j, k);
                }
                c.record(j);
                result = MIPPRE_CHANGED;
            }
        }
    } else {
        double U = v;
        if (std::fabs(aj) <= 1e-5) U = std::fmin((b + c.e * sense) / aj, pd->ub[j]);
        if (pd->lb[j] <= U && U < pd->ub[j] && std::fabs(U) > 1e8) {
            remove = false;
        } else {
            if (U < pd->lb[j] - c.feastol) return MIPPRE_INFEASIBLE;
            if (U < pd->ub[j] - c.zerotol) {
                U = std::fmax(U, pd->lb[j]);
                if (!integer) {
                    c.set_ub(j, U);
                } else {
                    double k = std::floor(U);
                    if (U + c.inttol2 > k + 1.0 && (aj * (k + 1.0) - b) * sense < c.ftol2) k += 1.0;
                    remove = (aj * k - b) * sense <= c.feastol;
                    if (k < c.ip->iub[c.ip->col2int[j]]) c.set_ub(j, k);
                }
                c.record(j);
                result = MIPPRE_CHANGED;
            }
        }
    }
    if (c.fixing_test(j)) return MIPPRE_NOSTACK;
    if (remove) {
        const int rc = delete_row(r, pd, c.counts, c.lbrec == nullptr, c.wl_cap, c.worklist, c.list_count, c.list,
                                  c.mark);
        if (above2(rc)) return rc;
        if (pd->colstat[j] >= 0) c.record(j);
        result = MIPPRE_CHANGED;
    }
    return result;
}

/* Step 7: bounds implied on the columns of a short row.  1 changed, 0 not,
 * 3 a record failed. */
int tighten_short_row(Ctx &c, int r, int skip)
{
    mippre_data *pd = c.pd;
    lpdata *lp = c.lp;
    const lmat *ar = lp->arow;
    if (lp->rflag[r] & LPD_RF_UNSAFE) c.recompute(r);
    const int sense = lp->rtype[r];
    const bool minside = (sense == LPD_ROW_L || sense == LPD_ROW_E) && lp->rnfin_min[r] >= lp->rnterm[r] - 1;
    const bool maxside = (sense == LPD_ROW_G || sense == LPD_ROW_E) && lp->rnfin_max[r] >= lp->rnterm[r] - 1;
    if (!minside && !maxside) return 0;
    int ncont = 0, nint = 0, nbin = 0, cont_col = -1;
    for (int p = ar->adjlist[r]; p < ar->adjlist[r + 1]; ++p) {
        const int j = ar->subs[p];
        if (ar->vals[p] == 0.0 || pd->colstat[j] < 0 || pd->lb[j] == pd->ub[j]) continue;
        if (c.integer(j)) {
            ++nint;
            nbin += pd->lb[j] == 0.0 && pd->ub[j] == 1.0;
        } else {
            ++ncont;
            cont_col = j;
        }
    }
    int result = 0;
    for (int p = ar->adjlist[r]; p < ar->adjlist[r + 1]; ++p) {
        const int j = ar->subs[p];
        const double a = ar->vals[p];
        if (j == skip || pd->colstat[j] <= 0 || std::fabs(a) <= 1e-8 || pd->lb[j] == pd->ub[j]) continue;
        if (lp->rflag[r] & LPD_RF_UNSAFE) c.recompute(r);
        const bool integer = c.integer(j);
        const bool structured = (nint == 1 && nbin == 1) || (pd->colstat[j] == 1 && ncont == 1 && cont_col == j);
        double l = pd->lb[j], u = pd->ub[j];
        bool lf = l > -LPD_REAL_INF, uf = u < LPD_REAL_INF;
        if (integer) {
            const int e = c.ip->col2int[j];
            l = c.ip->ilb[e], u = c.ip->iub[e];
            lf = c.ip->ilb[e] > -2147483646, uf = c.ip->iub[e] < 2147483645;
        }
        double rmin = lp->rres_min[r], rmax = lp->rres_max[r];
        int nmin = lp->rnfin_min[r], nmax = lp->rnfin_max[r];
        if (lf) {
            if (a > 0.0) rmin += a * l, --nmin;
            else rmax += a * l, --nmax;
        }
        if (uf) {
            if (a > 0.0) rmax += a * u, --nmax;
            else rmin += a * u, --nmin;
        }
        const int N = lp->rnterm[r];
        bool Uv = false, Lv = false;
        double U = 0.0, L = 0.0;
        if (sense != LPD_ROW_G && nmin == N - 1) {
            if (a > 0.0) Uv = true, U = rmin / a;
            else Lv = true, L = rmin / a;
        }
        if (sense != LPD_ROW_L && nmax == N - 1) {
            if (a > 0.0) Lv = true, L = rmax / a;
            else Uv = true, U = rmax / a;
        }
        const double lbj = pd->lb[j], ubj = pd->ub[j];
        const bool lbinf = integer ? !lf : lbj <= -LPD_REAL_INF, ubinf = integer ? !uf : ubj >= LPD_REAL_INF;
        const bool useU = Uv && ((!ubinf && U <= ubj) || (ubinf && U < 1e8));
        const bool useL = Lv && ((lbinf && L > -1e8) || (!lbinf && L >= lbj)) && L > lbj + c.feastol;
        if (useL) {
            if (integer) {
                double k = std::floor(L);
                if (k < L - c.inttol2) k += 1.0;
                const int e = c.ip->col2int[j];
                if (k > c.ip->ilb[e]) {
                    c.set_lb(j, k);
                    c.record(j);
                    result = 1;
                    if (k == c.ip->iub[e]) {
                        if (!remove_fixe_int(pd, c.stack, j, c.counts, 1)) return MIPPRE_NOSTACK;
                        c.list_col(j);
                        continue;
                    }
                }
            } else if ((!lbinf && std::fabs(L - ubj) < c.feastol) || (structured && L > -1e5)) {
                c.set_lb(j, L);
                c.record(j);
                result = 1;
                if (std::fabs(L - ubj) < c.feastol) {
                    pd->ub[j] = pd->lb[j];
                    if (!remove_fixe_cont(pd, c.stack, j, c.counts)) return MIPPRE_NOSTACK;
                    c.list_col(j);
                    continue;
                }
            }
        }
        if (useU && U < pd->ub[j] - c.feastol) {
            if (integer) {
                double k = std::floor(U);
                if (U + c.inttol2 > k + 1.0) k += 1.0;
                const int e = c.ip->col2int[j];
                if (k < c.ip->iub[e]) {
                    c.set_ub(j, k);
                    c.record(j);
                    result = 1;
                    if (k == c.ip->ilb[e]) {
                        if (!remove_fixe_int(pd, c.stack, j, c.counts, 1)) return MIPPRE_NOSTACK;
                        c.list_col(j);
                    }
                }
            } else {
                const double lnow = pd->lb[j];
                if ((lnow > -LPD_REAL_INF && std::fabs(U - lnow) < c.feastol) || (structured && U < 1e5)) {
                    c.set_ub(j, U);
                    c.record(j);
                    result = 1;
                    if (c.fixing_test(j)) return MIPPRE_NOSTACK;
                } else if (!c.lbrec && lp->cflag && (lp->cflag[j] & 0x1000) &&
                           (!(lp->cflag[j] & LPD_CF_NONLIN) || lp->ncone == 0) && U < 1e4) {
                    c.set_ub(j, U);
                    result = 1;
                } else if (c.lbrec && !structured && U < 1e5) {
                    c.set_ub(j, U);
                    result = 1;
                }
            }
        }
    }
    return result;
}

bool filter_passes(int filter, double v, int sense)
{
    if (filter == 0) return true;
    if (filter & 2) return (filter & 4) ? true : v * sense >= 0.0;
    if (filter == 4) return v * sense <= 0.0;
    return false;
}

} // namespace

extern "C" int check_sing_rows(mippre_data *pd, poststack *stack, const BandBPam *pam, mippre_size *counts,
                               int skip_column, int count, const int *rows, const double *values, double *lbrec,
                               double *ubrec, int *list_count, int *list, int *worklist, int wl_cap, int mark,
                               int max_length, int filter)
{
    lpdata *lp = pd->lpdata;
    const double inttol = pam ? pam->inttol : 1e-6, feastol = pam ? pam->feas_tol : 1e-7;
    Ctx c{pd, lp, pd->ipdata, stack, pam, counts, lbrec, ubrec, list_count, list, worklist, wl_cap, mark, inttol,
          feastol, pam ? pam->coef_zero_tol : 1e-10, std::fmax(1e-5, inttol), std::fmax(1e-5, feastol),
          0.1 * std::fmax(1e-5, feastol)};
    int result = 0;
    for (int k = 0; k < count; ++k) {
        const int r = rows[k];
        const double a = values[k];
        if (lp->rflag[r] & LPD_RF_REMOVED) continue;
        const int len = c.len(r);
        if (a == 0.0 && (len != 0 || (lp->rflag[r] & LPD_RF_NONLIN))) continue;
        if (lp->rflag[r] & LPD_RF_NONLIN) continue;
        if (len == 0) {
            const double b = pd->rhs[r];
            const int s = lp->rtype[r];
            if ((s == LPD_ROW_E && std::fabs(b) > feastol) || (s == LPD_ROW_L && b < -feastol) ||
                (s == LPD_ROW_G && b > feastol))
                return MIPPRE_INFEASIBLE;
            delete_row(r, pd, counts, 0, wl_cap, worklist, nullptr, nullptr, 0);
            result = 1;
            continue;
        }
        if (len == 1) {
            const int rc = singleton_row(c, r);
            if (above2(rc)) return rc;
            if (rc) result = 1;
        } else {
            int rc = mip_check_if_force_row(pd, stack, pam, counts, r, 0, 0, list_count, list, mark);
            if (above2(rc)) return rc;
            if (rc) result = 1;
            if (rc == 0 && len == 2) {
                rc = mip_eli_doubleton(pd, stack, pam, counts, r, lbrec, ubrec, lp->n <= wl_cap ? worklist : nullptr,
                                       wl_cap, 1, 1);
                if (above2(rc)) return rc;
                if (rc) result = 1;
            }
            if (rc == 0 && !(lp->rflag[r] & LPD_RF_REMOVED)) {
                const int l2 = c.len(r);
                if (l2 >= 2 && l2 <= max_length && filter_passes(filter, a, lp->rtype[r])) {
                    const int t = tighten_short_row(c, r, skip_column);
                    if (above2(t)) return t;
                    if (t) result = 1;
                }
            }
        }
        /* 8: closing test */
        if ((lp->rflag[r] & LPD_RF_REMOVED) || a == 0.0) continue;
        int verdict = 0;
        if (lp->rflag[r] & LPD_RF_UNSAFE) {
            c.recompute(r);
            verdict = mip_test_infeas_row(lp, r, feastol, c.zerotol);
        } else {
            verdict = mip_test_infeas_row(lp, r, feastol, c.zerotol);
            if (verdict) {
                c.recompute(r);
                verdict = mip_test_infeas_row(lp, r, feastol, c.zerotol);
            }
        }
        if (verdict < 0) return MIPPRE_INFEASIBLE;
        if (verdict == 0) continue;
        if (lbrec) {
            const lmat *ar = lp->arow;
            for (int p = ar->adjlist[r]; p < ar->adjlist[r + 1]; ++p) {
                const int j = ar->subs[p];
                const double aj = ar->vals[p];
                if (aj == 0.0 || pd->colstat[j] < 0) continue;
                const int s = lp->rtype[r];
                if ((s >= 1 && aj > 0.0) || (s <= -1 && aj < 0.0)) {
                    if (pd->ub[j] >= LPD_REAL_INF) break;
                    ubrec[j] = pd->ub[j];
                } else {
                    if (pd->lb[j] <= -LPD_REAL_INF) break;
                    lbrec[j] = pd->lb[j];
                }
            }
        }
        const int rc = delete_row(r, pd, counts, lbrec == nullptr, wl_cap, worklist, list_count, list, mark);
        if (above2(rc)) return rc;
        result = 1;
    }
    return result;
}
