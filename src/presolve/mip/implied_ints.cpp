/* Implied integer columns by scaling: a continuous column (or a row's
 * slack) that is the only non-integral item of its row takes values of a
 * lattice when the other coefficients are multiples of its own; it is
 * shifted and scaled onto the integers (each move recorded), its bounds are
 * rounded to the lattice, and it is marked in the integrality marks, which
 * makes further rows eligible.  At the end the bounds of every marked
 * continuous column are rounded to integers. */
#include <cmath>

#include "presolve/mip/neighbours.h"
#include "presolve/mip/toolkit.h"

namespace {

bool above2(int rc) { return static_cast<unsigned>(rc) > 2u; }

struct Scan {
    mippre_data *pd;
    lpdata *lp;
    ipdata *ip;
    poststack *stack;
    const BandBPam *pam;
    uint8_t *mark;  /* n column bytes, then m row bytes */
    int *rowcnt;    /* m: non-integral items per row */
    int *queue;     /* m */
    int n, m, N; /* N: column room; a row's slack is item N + i */
    double z, t;
    bool transform;
    bool scaled = false, marked = false, rounded = false;

    bool truncation_integral(double x) const { return std::fabs(std::floor(x + z) - x) <= z; }
    bool row_live(int i) const { return !(lp->rflag[i] & (LPD_RF_REMOVED | LPD_RF_NONLIN)); }
    bool unmarked_item(int j, double a) const
    {
        return a != 0.0 && pd->colstat[j] >= 0 && !mark[j] && pd->lb[j] != pd->ub[j];
    }

    /* the row's non-integral item c and its coefficient; false when not eligible */
    bool item(int i, int *c, double *a) const
    {
        const lmat *ar = lp->arow;
        *c = -1;
        for (int p = ar->adjlist[i]; p < ar->adjlist[i + 1]; ++p)
            if (unmarked_item(ar->subs[p], ar->vals[p])) {
                *c = ar->subs[p];
                *a = ar->vals[p];
                break;
            }
        if (rowcnt[i] == 1) {
            if (*c < 0) *c = N + i, *a = 1.0;
            return true;
        }
        return rowcnt[i] == 2 && lp->rtype[i] != LPD_ROW_E && *c >= 0 && pd->colstat[*c] == 1;
    }

    struct Facts {
        bool rhs_integral = false;
        int nonint_ratios = 0;
        int G = 0;
        double g = 0.0, mn = 0.0;
    };

    Facts analyse(int i, int c, double a) const
    {
        Facts f;
        f.rhs_integral = truncation_integral(std::fabs(pd->rhs[i] / a));
        const lmat *ar = lp->arow;
        bool first = true;
        for (int p = ar->adjlist[i]; p < ar->adjlist[i + 1]; ++p) {
            const int k = ar->subs[p];
            const double ak = ar->vals[p];
            if (k == c || ak == 0.0 || pd->colstat[k] < 0 || !mark[k]) continue;
            const double aa = std::fabs(ak);
            if (first) {
                f.g = aa;
                f.mn = aa;
                first = false;
            } else {
                if (f.g != 0.0) f.g = kxgcdf(f.g, aa, 1e-7);
                f.mn = std::fmin(f.mn, aa);
            }
            const double r = std::fabs(ak / a);
            if (f.nonint_ratios == 0 && truncation_integral(r) && r < 2147483647.0)
                f.G = kxgcde(f.G, static_cast<int>(std::trunc(std::floor(r + z) + z)));
            else if (!truncation_integral(r))
                ++f.nonint_ratios;
        }
        return f;
    }

    void set_lb(int j, double v)
    {
        lpdata_update_row_lp_lbound(lp, j, pd->lb[j], v);
        pd->lb[j] = v;
        rounded = true;
    }
    void set_ub(int j, double v)
    {
        lpdata_update_row_lp_ubound(lp, j, pd->ub[j], v);
        pd->ub[j] = v;
        rounded = true;
    }

    /* bounds of c moved inward to values congruent to rhs/a modulo G */
    void lattice_round(int i, int c, double a, int G)
    {
        const double l = pd->lb[c];
        if (!(l > -1e8)) return;
        const double L = std::ceil(l - t);
        double q = pd->rhs[i] / a, u = pd->ub[c], base = L;
        const bool shifted = L < 0.0;
        if (shifted) {
            q -= L;
            if (u < 1e8) u -= L;
            base = 0.0;
        }
        if (q > 0.0) return;
        const double k = std::floor(z - q);
        const double r = std::fmod(base + k, G);
        if (r >= 1.0) {
            const double nl = base + G - r + (shifted ? L : 0.0);
            if (nl > l) set_lb(c, nl);
        }
        if (u < 1e8) {
            const double r2 = std::fmod(std::trunc(u) + k, G);
            if (r2 >= 1.0) {
                const double nu = u - r2 + (shifted ? L : 0.0);
                if (nu < pd->ub[c]) set_ub(c, nu);
            }
        }
    }

    /* scaling of step 3.5: 1 scaled (or the row divided), 0 given up, 3 failed */
    int scale(int i, int c, double *a, const Facts &f, bool from_queue)
    {
        if (!transform || !(f.mn > 1e-5) || f.g == 0.0) return 0;
        const double d = std::fmin(f.g, f.mn);
        if (!truncation_integral(std::fabs(pd->rhs[i] / d))) return 0;
        lmat *ar = lp->arow;
        for (int p = ar->adjlist[i]; p < ar->adjlist[i + 1]; ++p) {
            const int k = ar->subs[p];
            if (k == c || ar->vals[p] == 0.0 || pd->colstat[k] < 0) continue;
            const double r = std::fabs(ar->vals[p]) / d, tr = std::trunc(r + z);
            if (r > 1e8 || std::fabs(r - tr) > z * (1.0 + std::fabs(tr))) return 0;
        }
        const double fct = d / std::fabs(*a);
        if (!(fct < 1e4 && fct > (from_queue ? 0.01 : 0.1))) return 0;
        if (fct != 1.0 && c < n) {
            if (move_mul_j(pd, c, lp, ip, pd->rhs, pd->cost, 0.0, fct, pd->lb, pd->ub, 0, pam, stack, 0, 0))
                return MIPPRE_NOSTACK;
            scaled = true;
            *a *= fct;
        }
        if (d >= 0.01 && d < 1.0) {
            lmat *ac = lp->acol;
            for (int p = ar->adjlist[i]; p < ar->adjlist[i + 1]; ++p) {
                const int k = ar->subs[p];
                if (ar->vals[p] == 0.0 || pd->colstat[k] < 0) continue;
                ar->vals[p] /= d;
                for (int q = ac->adjlist[k]; q < ac->adjlist[k + 1]; ++q)
                    if (ac->subs[q] == i) ac->vals[q] /= d;
            }
            pd->rhs[i] /= d;
            *a /= d;
            if (!(lp->rflag[i] & LPD_RF_UNSAFE)) {
                lp->rflag[i] |= LPD_RF_UNSAFE;
                ++lp->nunsafe;
            }
        }
        return 1;
    }

    /* marks c and updates the counts of its rows; queues rows before `cur` */
    void mark_item(int i, int c, int cur, int *nq)
    {
        mark[c] = 1;
        if (lp->rclass[i] == 9 || lp->rclass[i] == 16 || lp->rclass[i] == 33) lp->rclass[i] = 25;
        if (c < n) {
            marked = true;
            const lmat *ac = lp->acol;
            for (int p = ac->adjlist[c]; p < ac->adjlist[c + 1]; ++p) {
                const int r = ac->subs[p];
                if (ac->vals[p] == 0.0 || !row_live(r) || rowcnt[r] <= 0) continue;
                if (--rowcnt[r] == 1 && r < cur) queue[(*nq)++] = r;
            }
        }
        rowcnt[i] = 0;
    }

    /* one visit of row i: 1 marked, 0 not, 3 a record failed */
    int visit(int i, int cur, bool from_queue, int *nq)
    {
        int c = -1;
        double a = 0.0;
        if (!row_live(i) || !item(i, &c, &a)) return 0;
        Facts f = analyse(i, c, a);
        if (transform && c < n && !(lp->cflag && (lp->cflag[c] & LPD_CF_NONLIN)) && f.nonint_ratios == 0 &&
            !f.rhs_integral) {
            const double q = pd->rhs[i] / a, aq = std::fabs(q);
            const double d = q >= 0.0 ? aq - std::floor(aq + z) : 1.0 - aq + std::floor(aq + z);
            const int rc = move_mul_j(pd, c, lp, ip, pd->rhs, pd->cost, d, 1.0, pd->lb, pd->ub, 0, pam, stack, 0, 0);
            if (above2(rc)) return rc;
            f.rhs_integral = truncation_integral(std::fabs(pd->rhs[i] / a));
        }
        if (f.rhs_integral && f.G > 1 && std::fabs(f.G - f.g) < z && lp->rtype[i] == LPD_ROW_E && c < n)
            lattice_round(i, c, a, f.G);
        if (!f.rhs_integral || f.nonint_ratios > 0) {
            const int rc = scale(i, c, &a, f, from_queue);
            if (rc == MIPPRE_NOSTACK) return rc;
            if (rc == 0) {
                rowcnt[i] = 0; /* given up */
                return 0;
            }
            f = analyse(i, c, a);
            if (!f.rhs_integral || f.nonint_ratios > 0) {
                rowcnt[i] = 0;
                return 0;
            }
        }
        if (rowcnt[i] == 1 || c >= n || lp->rtype[i] == LPD_ROW_E) {
            mark_item(i, c, cur, nq);
            return 1;
        }
        /* a singleton in an inequality row: its bounds must be integral */
        const double l = pd->lb[c], u = pd->ub[c];
        const bool lok = l <= -2147483646.0 || l == std::floor(l);
        const bool uok = u >= 2147483645.0 || u == std::floor(u);
        if (lok && uok) {
            mark_item(i, c, cur, nq);
            return 1;
        }
        rowcnt[i] = 0;
        return 0;
    }

    /* ---- second scan (purely linear models) ---- */
    int *rstate = nullptr; /* m: row states of the second scan */
    int *cstate = nullptr; /* n: visited marks, then column states */
    bool failed = false;   /* a shift or scaling of the second scan could not be recorded */

    bool rounding_integral(double x) const
    {
        x = std::fabs(x);
        return std::fabs(std::trunc(x + 0.5) - x) <= z;
    }
    bool marked_entry(int k, double ak) const { return ak != 0.0 && pd->colstat[k] >= 0 && mark[k]; }
    double coef_of(int i, int c) const
    {
        const lmat *ar = lp->arow;
        for (int p = ar->adjlist[i]; p < ar->adjlist[i + 1]; ++p)
            if (ar->subs[p] == c) return ar->vals[p];
        return 0.0;
    }
    /* every marked coefficient of row i divided by div passes the rounding test */
    bool marked_multiples(int i, double div) const
    {
        const lmat *ar = lp->arow;
        for (int p = ar->adjlist[i]; p < ar->adjlist[i + 1]; ++p)
            if (marked_entry(ar->subs[p], ar->vals[p]) && !rounding_integral(ar->vals[p] / div)) return false;
        return true;
    }
    bool divides_row(int i, double div) const
    {
        return rounding_integral(pd->rhs[i] / div) && marked_multiples(i, div);
    }
    bool move(int c, double d, double sc)
    {
        if (move_mul_j(pd, c, lp, ip, pd->rhs, pd->cost, d, sc, pd->lb, pd->ub, 0, pam, stack, 0, 0)) {
            failed = true;
            return false;
        }
        return true;
    }

    struct Facts2 {
        bool rhs_frac = false;
        int nfrac = 0;
        double g = 0.0, mn = 0.0;
    };
    Facts2 analyse2(int i, int c, double a) const
    {
        Facts2 f;
        f.rhs_frac = !rounding_integral(pd->rhs[i]);
        const lmat *ar = lp->arow;
        const double aa = std::fabs(a);
        bool first = true;
        if (cstate[c] || aa < 1.0) {
            f.g = aa;
            first = false;
        }
        bool any = false;
        for (int p = ar->adjlist[i]; p < ar->adjlist[i + 1]; ++p) {
            const int k = ar->subs[p];
            if (k == c || !marked_entry(k, ar->vals[p])) continue;
            const double ak = std::fabs(ar->vals[p]);
            if (first) {
                f.g = ak;
                first = false;
            } else if (f.g != 0.0) {
                f.g = kxgcdf(f.g, ak, 1e-7);
            }
            f.mn = any ? std::fmin(f.mn, ak) : ak;
            any = true;
            if (!rounding_integral(ak)) ++f.nfrac;
        }
        if (f.g < 0.01) f.g = 0.1;
        return f;
    }

    /* row i with one unmarked continuous column c */
    void single(int i, int c)
    {
        for (int round = 0; round < 4 && !failed; ++round) {
            double a = coef_of(i, c);
            if (a == 0.0) return;
            const Facts2 f = analyse2(i, c, a);
            if (transform && f.rhs_frac && f.nfrac == 0 && rounding_integral(a) && std::fabs(pd->rhs[i]) < 1e8) {
                const double R = std::copysign(std::nearbyint(std::fabs(pd->rhs[i])), pd->rhs[i]);
                if (!move(c, -(R - pd->rhs[i]) / a, 1.0)) return;
                continue;
            }
            if (f.rhs_frac || f.nfrac > 0) return;
            const double aa = std::fabs(a);
            if (pd->colstat[c] == 1 && aa < 1e3 && !cstate[c]) {
                const double sc = 1.0 / aa;
                if (transform && !marked_multiples(i, aa) && (sc >= 1.0 || sc * get_acol_aijmin(lp, c) > 0.001)) {
                    cstate[c] = 1;
                    if (!move(c, 0.0, sc)) return;
                    scaled_second = true;
                    continue;
                }
                if (aa >= 1.0 && divides_row(i, aa)) rstate[i] = 2;
                return;
            }
            bool whole = false;
            if (transform && f.mn > 1e-5 && f.g != 0.0 && !(lp->cflag && (lp->cflag[c] & LPD_CF_NONLIN))) {
                const double d = std::fmin(f.g, f.mn);
                if (general_divisible(i, c, d)) {
                    const double fct = d / aa;
                    if (fct > 0.01 && fct < 1e4 && !cstate[c]) {
                        cstate[c] = 1;
                        const double amin = get_acol_aijmin(lp, c);
                        const bool skip = fct == 1.0 || (fct < 1.0 && fct * amin < 0.001) ||
                                          (fct >= 1.0 && std::fabs(fct * pd->cost[c]) >= 1e7);
                        if (!skip) {
                            if (!move(c, 0.0, fct)) return;
                            scaled_second = true;
                            a = coef_of(i, c);
                        }
                    }
                    /* the row determines c on the lattice of d only when c's
                     * coefficient is d itself */
                    whole = std::fabs(std::fabs(a) - d) <= z * (1.0 + d);
                    if (whole) rstate[i] = 2;
                    if (truncation_integral(std::fabs(a) / d) && d >= 0.01 && d < 1.0) divide_row(i, d);
                }
            }
            if (!whole && divides_row(i, std::fabs(a))) rstate[i] = 2;
            return;
        }
    }

    bool general_divisible(int i, int c, double d) const
    {
        if (!truncation_integral(std::fabs(pd->rhs[i] / d))) return false;
        const lmat *ar = lp->arow;
        for (int p = ar->adjlist[i]; p < ar->adjlist[i + 1]; ++p) {
            const int k = ar->subs[p];
            if (k == c || ar->vals[p] == 0.0 || pd->colstat[k] < 0) continue;
            const double r = std::fabs(ar->vals[p]) / d, tr = std::trunc(r + z);
            if (r > 1e8 || std::fabs(r - tr) > z * (1.0 + std::fabs(tr))) return false;
        }
        return true;
    }

    void divide_row(int i, double d)
    {
        lmat *ar = lp->arow, *ac = lp->acol;
        for (int p = ar->adjlist[i]; p < ar->adjlist[i + 1]; ++p) {
            const int k = ar->subs[p];
            if (ar->vals[p] == 0.0 || pd->colstat[k] < 0) continue;
            ar->vals[p] /= d;
            for (int q = ac->adjlist[k]; q < ac->adjlist[k + 1]; ++q)
                if (ac->subs[q] == i) ac->vals[q] /= d;
        }
        pd->rhs[i] /= d;
        if (!(lp->rflag[i] & LPD_RF_UNSAFE)) {
            lp->rflag[i] |= LPD_RF_UNSAFE;
            ++lp->nunsafe;
        }
    }

    bool scaled_second = false;

    bool linear_model() const
    {
        if (lp->nqc > 0 || lp->ncone > 0 || lp->nposd > 0) return false;
        for (int j = 0; lp->cflag && j < n; ++j)
            if (pd->colstat[j] >= 0 && (lp->cflag[j] & LPD_CF_NONLIN)) return false;
        return true;
    }
    bool row_open(int i) const { return row_live(i) && lp->rtype[i] != LPD_ROW_N; }
    bool lb_ok(double l) const { return l <= -2147483646.0 || rounding_integral(l); }
    bool ub_ok(double u) const { return u >= 2147483645.0 || rounding_integral(u); }

    /* row states from the unmarked continuous columns of each row */
    void classify_rows()
    {
        const lmat *ar = lp->arow;
        for (int i = 0; i < m && !failed; ++i) {
            rstate[i] = 0;
            if (!row_open(i)) continue;
            int cnt = 0, c = -1;
            for (int p = ar->adjlist[i]; p < ar->adjlist[i + 1]; ++p)
                if (ar->vals[p] != 0.0 && pd->colstat[ar->subs[p]] >= 0 && !mark[ar->subs[p]]) {
                    ++cnt;
                    c = ar->subs[p];
                }
            if (cnt == 1) {
                single(i, c);
            } else if (cnt >= 2) {
                bool ok = rounding_integral(pd->rhs[i]);
                for (int p = ar->adjlist[i]; ok && p < ar->adjlist[i + 1]; ++p)
                    if (marked_entry(ar->subs[p], ar->vals[p]))
                        ok = rounding_integral(ar->vals[p]) && std::fabs(ar->vals[p]) <= 1e8;
                if (ok) rstate[i] = 1;
            }
        }
    }

    bool candidate(int j) const { return pd->colstat[j] >= 1 && !mark[j]; }

    /* one column of the acceptance sweeps: its new state */
    int judge(int j) const
    {
        const lmat *ac = lp->acol;
        if (pd->colstat[j] == 1) {
            int r = -1;
            double a = 0.0;
            for (int p = ac->adjlist[j]; p < ac->adjlist[j + 1]; ++p)
                if (ac->vals[p] != 0.0 && row_open(ac->subs[p])) {
                    r = ac->subs[p];
                    a = ac->vals[p];
                }
            if (r < 0 || std::fabs(std::fabs(a) - 1.0) > z || rstate[r] < 1) return -1;
            bool check_lb = true, check_ub = true;
            if (rstate[r] == 2 && lp->rtype[r] != LPD_ROW_E) {
                const double sigma = lp->rtype[r] * a, oc = lp->objsense * pd->cost[j];
                if (sigma > 0 && oc <= 0) check_lb = false;
                if (sigma < 0 && oc >= 0) check_ub = false;
            }
            if ((check_lb && !lb_ok(pd->lb[j])) || (check_ub && !ub_ok(pd->ub[j]))) return -1;
            return 1;
        }
        if (!lb_ok(pd->lb[j]) || !ub_ok(pd->ub[j])) return -1;
        for (int p = ac->adjlist[j]; p < ac->adjlist[j + 1]; ++p) {
            const int r = ac->subs[p];
            if (ac->vals[p] == 0.0 || !row_open(r)) continue;
            if (!(rstate[r] == 2 || (rstate[r] >= 1 && rounding_integral(ac->vals[p])))) return -1;
        }
        return 0;
    }

    void reject_rows(int j)
    {
        const lmat *ac = lp->acol;
        for (int p = ac->adjlist[j]; p < ac->adjlist[j + 1]; ++p)
            if (ac->vals[p] != 0.0 && row_open(ac->subs[p])) rstate[ac->subs[p]] = -1;
    }

    /* column acceptance: states 1, 2 and 3 are accepted */
    void accept_columns(int *ucount)
    {
        for (int j = 0; j < n; ++j) cstate[j] = 0;
        for (bool changed = true; changed;) {
            changed = false;
            for (int j = 0; j < n; ++j) {
                if (!candidate(j) || cstate[j] < 0) continue;
                const int st = judge(j);
                if (st == cstate[j]) continue;
                cstate[j] = st;
                changed = true;
                if (st < 0) reject_rows(j);
            }
        }
        const lmat *ac = lp->acol;
        for (int i = 0; i < m; ++i) ucount[i] = 0;
        for (int j = 0; j < n; ++j) {
            if (!candidate(j) || cstate[j] != 0) continue;
            for (int p = ac->adjlist[j]; p < ac->adjlist[j + 1]; ++p)
                if (ac->vals[p] != 0.0 && row_open(ac->subs[p])) ++ucount[ac->subs[p]];
        }
        for (int j = 0; j < n; ++j) {
            if (!candidate(j) || cstate[j] != 0) continue;
            int crowded = 0, row = -1;
            for (int p = ac->adjlist[j]; p < ac->adjlist[j + 1]; ++p)
                if (ac->vals[p] != 0.0 && row_open(ac->subs[p]) && ucount[ac->subs[p]] >= 2) {
                    ++crowded;
                    row = ac->subs[p];
                }
            if (crowded == 1) {
                cstate[j] = 3;
                --ucount[row];
            }
        }
        bool rejected = false;
        for (int j = 0; j < n; ++j) {
            if (!candidate(j) || cstate[j] != 0) continue;
            bool crowded = false;
            for (int p = ac->adjlist[j]; p < ac->adjlist[j + 1]; ++p)
                if (ac->vals[p] != 0.0 && row_open(ac->subs[p]) && ucount[ac->subs[p]] >= 2) crowded = true;
            if (crowded) {
                reject_rows(j);
                rejected = true;
            } else {
                cstate[j] = 2;
            }
        }
        if (!rejected) return;
        /* rows were downgraded: no column accepted on a single row keeps its
         * acceptance through them */
        for (int j = 0; j < n; ++j) {
            if (!candidate(j) || cstate[j] != 1) continue;
            bool bad = false;
            for (int p = ac->adjlist[j]; p < ac->adjlist[j + 1]; ++p)
                if (ac->vals[p] != 0.0 && row_open(ac->subs[p]) &&
                    (rstate[ac->subs[p]] < 0 || ucount[ac->subs[p]] >= 2))
                    bad = true;
            if (bad) cstate[j] = -1;
            reject_rows(j);
        }
    }

    /* final marking of accepted columns */
    void mark_accepted()
    {
        const lmat *ac = lp->acol;
        for (int j = 0; j < n; ++j) {
            if (!candidate(j) || cstate[j] < 1) continue;
            bool ok = true;
            for (int p = ac->adjlist[j]; ok && p < ac->adjlist[j + 1]; ++p) {
                const int r = ac->subs[p];
                if (ac->vals[p] == 0.0 || !row_open(r)) continue;
                if (rstate[r] < 0) ok = false;
                else if (lp->rtype[r] != LPD_ROW_E) {
                    const double sigma = lp->rtype[r] * ac->vals[p];
                    if (!rounding_integral(pd->rhs[r])) ok = false;
                    else if (sigma > 0 && pd->ub[j] < 1e8 && !rounding_integral(pd->ub[j])) ok = false;
                    else if (sigma < 0 && pd->lb[j] > -1e8 && !rounding_integral(pd->lb[j])) ok = false;
                }
            }
            if (ok) {
                mark[j] = 1;
                marked = true;
            }
        }
    }

    void second_scan(int *pairwork, int *ucount)
    {
        if (!pairwork || !linear_model()) return;
        rstate = pairwork;
        cstate = pairwork + m;
        for (int j = 0; j < n; ++j) cstate[j] = 0;
        classify_rows();
        if (failed) {
            marked = true; /* an unrecorded move counts as a change */
            return;
        }
        accept_columns(ucount);
        mark_accepted();
    }
};

} // namespace

extern "C" int mip_find_ints_scale(mippre_data *pd, poststack *stack, const BandBPam *pam, mippre_size *,
                                   uint8_t *intcand, int *rowwork, int *pairwork, int allow_transform)
{
    lpdata *lp = pd->lpdata;
    ipdata *ip = pd->ipdata;
    const int n = lp->n, m = lp->m;
    const double inttol = pam ? pam->inttol : 1e-6, feastol = pam ? pam->feas_tol : 1e-7;
    const int N = n + lp->ncol_extra;
    Scan S{pd, lp, ip, stack, pam, intcand, rowwork, rowwork + m, n, m, N, pam ? pam->coef_zero_tol : 1e-10,
           10.0 * inttol > 1e-5 ? 10.0 * inttol : 1e-4, allow_transform != 0};
    pd->w_reserved[0] = 1;
    for (int j = 0; j < n; ++j) intcand[j] = pd->colstat[j] >= 0 && ip->col2int[j] >= 0;
    for (int j = n; j < N; ++j) intcand[j] = 0;
    for (int i = 0; i < m; ++i) intcand[N + i] = 0;

    const lmat *ac = lp->acol;
    for (int i = 0; i < m; ++i) S.rowcnt[i] = !(lp->rflag[i] & LPD_RF_REMOVED) && lp->rtype[i] != LPD_ROW_E;
    for (int j = 0; j < n; ++j) {
        if (intcand[j] || pd->colstat[j] < 1 || pd->lb[j] == pd->ub[j]) continue;
        for (int p = ac->adjlist[j]; p < ac->adjlist[j + 1]; ++p)
            if (ac->vals[p] != 0.0 && !(lp->rflag[ac->subs[p]] & LPD_RF_REMOVED)) ++S.rowcnt[ac->subs[p]];
    }

    for (bool productive = true; productive;) {
        productive = false;
        int nq = 0;
        for (int i = 0; i < m; ++i) {
            const int rc = S.visit(i, i, false, &nq);
            if (above2(rc)) return rc;
            productive = productive || rc == 1;
        }
        for (int q = 0; q < nq; ++q) {
            const int i = S.queue[q];
            if (S.rowcnt[i] != 1) continue;
            const int rc = S.visit(i, m, true, &nq);
            if (above2(rc)) return rc;
            productive = productive || rc == 1;
        }
    }

    /* second scan of a linear model: rounding tests, scalings onto unit
     * coefficients and a joint acceptance of the remaining continuous
     * columns */
    S.second_scan(pairwork, S.rowcnt);

    /* final rounding of the marked continuous columns */
    for (int j = 0; j < n; ++j) {
        if (!intcand[j] || ip->col2int[j] >= 0 || pd->colstat[j] < 0) continue;
        if (pd->lb[j] > -1e8) {
            const double L = std::ceil(pd->lb[j] - S.t);
            if (L > pd->lb[j] + feastol) S.set_lb(j, L);
        }
        if (pd->ub[j] < 1e8) {
            const double U = std::floor(pd->ub[j] + S.t);
            if (U < pd->ub[j] - feastol) S.set_ub(j, U);
        }
    }
    const int R = S.rounded ? 1 : 0, SM = (S.scaled || S.scaled_second ? 1 : 0) + (S.marked ? 1 : 0);
    return R > SM ? R : SM;
}
