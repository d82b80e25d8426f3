/* Implied column bounds: what a column's rows and the objective row, over
 * their stored activity bounds, leave for the column; and the exact
 * re-check of a candidate whose source may have drifted. */
#include <cmath>

#include "mip/data/lpdata.h"
#include "mip/data/lpdata_int.h"

namespace {

constexpr int kObjective = -1;
constexpr int kNone = -2;

/* Quantities of one source after the column's own contributions left. */
struct Src {
    double a = 0.0;
    int count = 0, fmin = 0, fmax = 0;
    double rmin = 0.0, rmax = 0.0;

    bool ub_valid() const { return a > 0 ? fmin == count : fmax == count; }
    bool lb_valid() const { return a > 0 ? fmax == count : fmin == count; }
    double U() const { return (a > 0 ? rmin : rmax) / a; }
    double L() const { return (a > 0 ? rmax : rmin) / a; }
};

void remove_own(Src &s, double curlb, double curub, int lbfin, int ubfin)
{
    if (lbfin) {
        if (s.a > 0) --s.fmin, s.rmin += s.a * curlb;
        else --s.fmax, s.rmax += s.a * curlb;
    }
    if (ubfin) {
        if (s.a < 0) --s.fmin, s.rmin += s.a * curub;
        else --s.fmax, s.rmax += s.a * curub;
    }
}

/* Objective limits added to objective quantities (stored or exact): the
 * objective row reads objlo <= c.x + objconst <= objhi when minimising, and
 * with the limits trading places when maximising.  A limit of magnitude
 * 1e30 or more is absent. */
void add_limits(const lpdata *lp, Src &s, int nfin_min, int nfin_max, double res_min, double res_max, double objlo,
                double objhi)
{
    const bool maximise = lp->objsense == -1;
    const double up = maximise ? objlo : objhi;   /* limit on the minimum side */
    const double down = maximise ? objhi : objlo; /* limit on the maximum side */
    s.fmin = nfin_min + (std::fabs(up) < 1e30 ? 1 : 0);
    s.fmax = nfin_max + (std::fabs(down) < 1e30 ? 1 : 0);
    s.rmin = res_min + up - lp->objconst;
    s.rmax = res_max + down - lp->objconst;
}

Src objective_source(lpdata *lp, double c, double objlo, double objhi)
{
    Src s;
    s.a = c;
    s.count = lp->obj_nterm;
    add_limits(lp, s, lp->obj_nfin_min, lp->obj_nfin_max, lp->obj_res_min, lp->obj_res_max, objlo, objhi);
    return s;
}

struct Cand {
    int *haslb, *hasub;
    double *newlb, *newub;
    int *lbrow, *ubrow;
};

void test_source(bool cont, const Src &s, int src, double rhsv, double curlb, double curub, Cand &o)
{
    const double aa = std::fabs(s.a);
    if (s.ub_valid()) {
        const double U = s.U();
        bool ok = cont ? (U < curub && (*o.hasub ? U < *o.newub : U < 1e8)) : (U < 1e8 && (!*o.hasub || U < *o.newub));
        if (src >= 0) ok = ok && std::fabs(rhsv) < 1e8 * std::fmax(1.0, std::fabs(U));
        ok = ok && !(aa < 1e-6 && U != 0.0 && std::fabs(U * s.a) < 1e-6);
        if (ok) *o.newub = U, *o.hasub = 1, *o.ubrow = src;
    }
    if (s.lb_valid()) {
        const double L = s.L();
        bool ok = cont ? (L > curlb && (*o.haslb ? L > *o.newlb : L > -1e8)) : (L > -1e8 && (!*o.haslb || L > *o.newlb));
        if (src >= 0) ok = ok && std::fabs(rhsv) < 1e8 * std::fmax(1.0, std::fabs(L));
        ok = ok && !(aa < 1e-6 && L != 0.0 && std::fabs(L * s.a) < 1e-6);
        if (ok) *o.newlb = L, *o.haslb = 1, *o.lbrow = src;
    }
}

bool objective_usable(const lpdata *lp)
{
    return lp->obj_nnl == 0 || (lp->nlp_convex && lp->nqc);
}

void find_common(bool cont, int j, lpdata *lp, const double *lb, const double *ub, const double *rhs,
                 const int *col2int, double objlo, double objhi, double curlb, double curub, double cmin,
                 const int *ilb, const int *iub, int useobj, int nrows, const int *rows, const double *coefs,
                 const int *colstat, int lbfin, int ubfin, Cand o)
{
    *o.newlb = curlb;
    *o.newub = curub;
    *o.haslb = *o.hasub = 0;
    *o.lbrow = *o.ubrow = kNone;
    const double c = lpd::obj_coef(lp, j);
    const auto objective = [&]() {
        if (lp->obj_flags & LPD_RF_UNSAFE) lpdata_setup_rowbounds_obj(lp, lb, ub, col2int, ilb, iub, colstat);
        Src s = objective_source(lp, c, objlo, objhi);
        remove_own(s, curlb, curub, lbfin, ubfin);
        test_source(cont, s, kObjective, 0.0, curlb, curub, o);
    };
    if (useobj && std::fabs(c) > cmin && objective_usable(lp)) objective();
    if (nrows < 0) return;
    for (int k = 0; k < nrows; ++k) {
        const int r = rows[k];
        if (r == kObjective) {
            if (c != 0.0) objective();
            continue;
        }
        const double a = coefs[k];
        if ((lp->rflag[r] & (LPD_RF_REMOVED | LPD_RF_NONLIN)) || lp->rtype[r] == LPD_ROW_N) continue;
        double thr = 1e-8;
        if (cont && lp->rabsmax && lp->rabsmax[r] > 1) thr = 1e-8 * std::sqrt(lp->rabsmax[r]);
        if (!(std::fabs(a) > thr)) continue;
        if (lp->rflag[r] & LPD_RF_UNSAFE)
            lpdata_setup_rowbounds_irow(lp, rhs, lb, ub, col2int, ilb, iub, r, colstat);
        Src s;
        s.a = a;
        s.count = lp->rnterm[r] - 1;
        s.fmin = lp->rnfin_min[r];
        s.fmax = lp->rnfin_max[r];
        s.rmin = lp->rres_min[r];
        s.rmax = lp->rres_max[r];
        remove_own(s, curlb, curub, lbfin, ubfin);
        test_source(cont, s, r, rhs[r], curlb, curub, o);
    }
}

bool never_checked(const lpdata *lp, int r)
{
    const int c = lp->rclass[r];
    if (c == 15 || c == 1 || c == 3 || c == 4 || c == 6 || c == 22 || c == 26 || c == 28) return true;
    return (c == 2 || c == 25 || c == 36) && (lp->rflag[r] & LPD_RF_INTCOEF);
}

int source_terms(const lpdata *lp, int src)
{
    return src == kObjective ? lp->obj_nterm : lp->rnterm[src];
}

int row_entries(const lpdata *lp, int r)
{
    return lp->arow->adjlist[r + 1] - lp->arow->adjlist[r];
}

/* Whether the candidate of a source is examined at all (step 1). */
bool examine(const lpdata *lp, int src, bool crossing, double curlb, double curub, const double *rhs)
{
    if (src == kObjective) return lp->obj_step == 0.0 && ((lp->obj_flags & LPD_RF_BIGCHG) || crossing);
    if (never_checked(lp, src)) return false;
    return (lp->rflag[src] & LPD_RF_BIGCHG) || row_entries(lp, src) <= 49 || crossing ||
           (curub > 1e8 && curub < 1e30) || (curlb > -1e30 && curlb < -1e8) || std::fabs(rhs[src]) > 1e8;
}

/* Cancellation risk of the column's included contributions (step 2). */
bool cancel_risk(const lpdata *lp, int src, double a, double curlb, double curub, int lbfin, int ubfin, double nu)
{
    bool test_max, test_min;
    double rmin, rmax;
    if (src == kObjective) {
        test_min = lp->objsense != -1;
        test_max = !test_min;
        rmin = lp->obj_res_min;
        rmax = lp->obj_res_max;
    } else {
        const int t = lp->rtype[src];
        test_max = t == LPD_ROW_E || t == LPD_ROW_G || t == LPD_ROW_N;
        test_min = t == LPD_ROW_E || t == LPD_ROW_L;
        rmin = lp->rres_min[src];
        rmax = lp->rres_max[src];
    }
    const auto risky = [&](double v, bool minside) {
        if (minside ? !test_min : !test_max) return false;
        const double res = minside ? rmin : rmax;
        return std::fabs(v) > 1e8 && std::fabs(v) * nu > std::fabs(res + v);
    };
    if (lbfin && risky(a * curlb, a > 0)) return true;
    if (ubfin && risky(a * curub, a < 0)) return true;
    return false;
}

/* Exact quantities of a source without column j. */
Src exact_source(lpdata *lp, int src, int j, bool for_lower, const double *lb, const double *ub, const double *rhs,
                 const int *col2int, const int *ilb, const int *iub, const int *colstat, double objlo, double objhi)
{
    Src s;
    int nt = 0, fmax = 0, fmin = 0;
    double rmax = 0, rmin = 0;
    if (src == kObjective) {
        s.a = lpd::obj_coef(lp, j);
        const bool dense = lp->obj_dense && (!for_lower || lp->obj_nnz == 0);
        if (dense)
            lpdata_setup_rowbounds_obj3(lp, lb, ub, lp->obj_dense, col2int, ilb, iub, colstat, j, &nt, &fmax, &fmin,
                                        &rmax, &rmin);
        else
            lpdata_setup_rowbounds_obj2(lp, lb, ub, col2int, ilb, iub, colstat, j, &nt, &fmax, &fmin, &rmax, &rmin);
        add_limits(lp, s, fmin, fmax, rmin, rmax, objlo, objhi);
        /* a limit is one more term of the objective row */
        s.count = nt + 1;
        return s;
    }
    double askip = 0.0;
    lpdata_setup_rowbounds_irow2(lp, rhs, lb, ub, col2int, ilb, iub, src, colstat, j, &nt, &fmax, &fmin, &rmax, &rmin,
                                 &askip);
    s.a = askip;
    s.count = nt;
    s.fmin = fmin;
    s.fmax = fmax;
    s.rmin = rmin;
    s.rmax = rmax;
    return s;
}

void flag_source(lpdata *lp, int src, int bit, bool set)
{
    if (src == kObjective) {
        if (set) lp->obj_flags |= bit;
        else lp->obj_flags &= ~static_cast<uint32_t>(bit);
    } else {
        if (set) lp->rflag[src] |= bit;
        else lp->rflag[src] &= ~bit;
    }
}

/* Settles a candidate against its exact value; upper when `upper`. */
void settle(lpdata *lp, int src, bool upper, double exact, int *has, double *cand, double cur)
{
    if (*has) {
        const double diff = std::fabs(exact - *cand);
        if (diff < 1e-14) flag_source(lp, src, LPD_RF_BIGCHG, false);
        if (diff > 1e-9) flag_source(lp, src, LPD_RF_UNSAFE, true);
        const bool weaker = upper ? exact > *cand : exact < *cand;
        const bool better = upper ? exact < cur : exact > cur;
        if (weaker && !better) {
            *has = 0;
            *cand = cur;
        } else {
            *cand = exact;
        }
    } else {
        *cand = cur;
    }
}

}  // namespace

void find_imply_bounds_cont(int j, lpdata *lp, const double *lb, const double *ub, const double *rhs,
                            const int *col2int, double objlo, double objhi, double curlb, double curub,
                            const int *ilb, const int *iub, int useobj, int nrows, const int *rows,
                            const double *coefs, const int *colstat, int lbfin, int ubfin, int *haslb, int *hasub,
                            double *newlb, double *newub, int *lbrow, int *ubrow)
{
    find_common(true, j, lp, lb, ub, rhs, col2int, objlo, objhi, curlb, curub, 1e-6, ilb, iub, useobj, nrows, rows,
                coefs, colstat, lbfin, ubfin, {haslb, hasub, newlb, newub, lbrow, ubrow});
}

void find_imply_bounds_int(int j, lpdata *lp, const double *lb, const double *ub, const double *rhs,
                           const int *col2int, double objlo, double objhi, double curlb, double curub, double cmin,
                           const int *ilb, const int *iub, int useobj, int nrows, const int *rows,
                           const double *coefs, const int *colstat, int lbfin, int ubfin, int *haslb, int *hasub,
                           double *newlb, double *newub, int *lbrow, int *ubrow)
{
    find_common(false, j, lp, lb, ub, rhs, col2int, objlo, objhi, curlb, curub, cmin, ilb, iub, useobj, nrows, rows,
                coefs, colstat, lbfin, ubfin, {haslb, hasub, newlb, newub, lbrow, ubrow});
}

void recal_new_bounds(lpdata *lp, const double *lb, const double *ub, const double *rhs, const int *col2int,
                      const int *ilb, double curlb, double curub, double objlo, double objhi, const int *iub,
                      const int *colstat, int *haslb, int *hasub, double *newlb, double *newub, int j, int lbrow,
                      int ubrow, int lbfin, int ubfin)
{
    const double nu = std::fmax(lp->zerotol, 1e-10);
    bool upper_settled = false;
    /* Recompute-and-verify of one source; returns false when it was left alone. */
    const auto verify = [&](int src, bool lower_first) {
        const bool crossing = *newlb > *newub;
        if (!examine(lp, src, crossing, curlb, curub, rhs)) return false;
        const double a = src == kObjective ? lpd::obj_coef(lp, j) : 0.0;
        double acoef = a;
        if (src != kObjective) {
            const lmat *ar = lp->arow;
            for (int t = ar->adjlist[src]; t < ar->adjlist[src + 1]; ++t) {
                int c = ar->subs[t];
                if (c < 0) c = ~c;
                if (c == j) acoef = ar->vals[t];
            }
        }
        const bool risk = cancel_risk(lp, src, acoef, curlb, curub, lbfin, ubfin, nu);
        const int terms = source_terms(lp, src);
        const bool bigchg = src == kObjective ? (lp->obj_flags & LPD_RF_BIGCHG) : (lp->rflag[src] & LPD_RF_BIGCHG);
        const bool recompute = (*newlb - nu > *newub) || (std::fabs(*newlb - *newub) <= nu && terms < 1000) ||
                               (terms <= 99 && (bigchg || risk));
        if (!recompute) return false;
        const Src ex = exact_source(lp, src, j, lower_first, lb, ub, rhs, col2int, ilb, iub, colstat, objlo, objhi);
        const bool uv = ex.a != 0.0 && ex.ub_valid(), lv = ex.a != 0.0 && ex.lb_valid();
        const double U = uv ? ex.U() : 0.0, L = lv ? ex.L() : 0.0;
        if (lower_first) {
            if (!upper_settled && (ubrow == src || (uv && U < *newub))) {
                if (ubrow == src && !uv) {
                    *hasub = 0;
                    *newub = curub;
                } else {
                    settle(lp, src, true, U, hasub, newub, curub);
                }
                upper_settled = true;
            }
            if (lv) settle(lp, src, false, L, haslb, newlb, curlb);
            else *haslb = 0, *newlb = curlb;
        } else {
            if (uv) settle(lp, src, true, U, hasub, newub, curub);
            else *hasub = 0, *newub = curub;
            upper_settled = true;
            if (lv && *haslb && L > *newlb) *newlb = L;
        }
        return true;
    };
    if (*haslb && *newlb > curlb) verify(lbrow, true);
    if (!upper_settled && *hasub && *newub < curub) {
        /* the objective's upper candidate: obj_step 0 and a mark or a crossing */
        verify(ubrow, false);
    }
}
