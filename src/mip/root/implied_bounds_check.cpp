/* The safeguard of bound propagation on the search's data: candidate
 * bounds of a column derived from a row's (or the objective's) stored
 * activity sums are checked against an exact recomputation whenever those
 * sums may have drifted, and the source is marked exact or wrong. */
#include <algorithm>
#include <cmath>

#include "mip/bnb/bnb.h"
#include "mip/root/root.h"

namespace {

constexpr int kObjSource = -2;

/* Values of a source without column j. */
struct Values {
    double lo = 0.0, up = 0.0;
    bool lo_ok = false, up_ok = false;
};

struct Ctx {
    bnb *b;
    const double *lb, *ub, *rhs;
    int j;
    double a_obj, cutoff, tz;
    int lo_finite, up_finite;
};

/* From the two sides (minimum-side slack smin, maximum-side slack smax)
 * and their usability, divided by the coefficient a. */
Values values_from_sides(double a, double smin, bool min_ok, double smax, bool max_ok)
{
    Values v;
    if (a > 0) {
        v.lo = smax / a;
        v.lo_ok = max_ok;
        v.up = smin / a;
        v.up_ok = min_ok;
    } else {
        v.lo = smin / a;
        v.lo_ok = min_ok;
        v.up = smax / a;
        v.up_ok = max_ok;
    }
    return v;
}

bool recompute(const Ctx &c, int src, Values *out)
{
    bnb *b = c.b;
    const lpdata &lp = b->lpdata;
    const ipdata &ip = b->ipdata;
    int nt = 0, nmax = 0, nmin = 0;
    double rmax = 0.0, rmin = 0.0;
    if (src >= 0) {
        double a = 0.0;
        lpdata_setup_rowbounds_irow2(&lp, c.rhs, c.lb, c.ub, ip.col2int, ip.ilb, ip.iub, src, nullptr, c.j, &nt,
                                     &nmax, &nmin, &rmax, &rmin, &a);
        if (a == 0.0) return false;
        *out = values_from_sides(a, rmin, nmin == nt, rmax, nmax == nt);
        return true;
    }
    if (c.a_obj == 0.0) return false;
    lpdata_setup_rowbounds_obj2(&lp, c.lb, c.ub, ip.col2int, ip.ilb, ip.iub, nullptr, c.j, &nt, &nmax, &nmin, &rmax,
                                &rmin);
    const double k = lp.objconst;
    const bool gb_ok = b->obj_step > 0 && !b->nonlinear && b->global_bound > -1e30;
    const double gb = b->global_bound;
    double side_min, side_max;
    bool min_ok = nmin == nt, max_ok = nmax == nt;
    if (lp.objsign > 0) {
        side_min = c.cutoff - k + rmin;
        side_max = rmax + gb - k;
        if (!gb_ok) max_ok = false;
    } else {
        side_max = c.cutoff - k + rmax;
        side_min = rmin - gb - k;
        if (!gb_ok) min_ok = false;
    }
    *out = values_from_sides(c.a_obj, side_min, min_ok, side_max, max_ok);
    return true;
}

/* Exact (flag 0x40 cleared) or wrong (flag 2 set) by the difference of a
 * recomputed value and the candidate it checks. */
void mark_source(bnb *b, int src, double value, double candidate)
{
    lpdata &lp = b->lpdata;
    const double diff = std::fabs(value - candidate);
    if (src >= 0) {
        if (diff < 1e-14) {
            lp.rflag[src] &= ~LPD_RF_BIGCHG;
        } else if (diff > 1e-9 && !(lp.rflag[src] & LPD_RF_UNSAFE)) {
            lp.rflag[src] |= LPD_RF_UNSAFE;
            ++lp.nunsafe;
        }
    } else {
        if (diff < 1e-14) lp.obj_flags &= ~0x40u;
        else if (diff > 1e-9) lp.obj_flags |= 0x2u;
    }
}

int row_stored_len(const lpdata &lp, int r)
{
    if (lp.arow) return lp.arow->adjlist[r + 1] - lp.arow->adjlist[r];
    return lp.rnterm ? lp.rnterm[r] : 0;
}

/* Whether a considered source is recomputed. */
bool needs_check(const Ctx &c, int src, double new_lo, double new_up)
{
    bnb *b = c.b;
    const lpdata &lp = b->lpdata;
    const ipdata &ip = b->ipdata;
    double a, slack_min, slack_max;
    int sense, size;
    bool marked;
    if (src >= 0) {
        switch (lp.rclass[src]) {
        case 15: case 1: case 3: case 4: case 6: case 22: case 26: case 28:
            return false;
        case 2: case 25: case 36:
            if (lp.rflag[src] & LPD_RF_INTCOEF) return false;
            break;
        default:
            break;
        }
        a = 0.0;
        if (lp.acol) {
            for (int p = lp.acol->adjlist[c.j]; p < lp.acol->adjlist[c.j + 1]; ++p)
                if (lp.acol->subs[p] == src) a = lp.acol->vals[p];
        } else if (lp.arow) {
            for (int p = lp.arow->adjlist[src]; p < lp.arow->adjlist[src + 1]; ++p)
                if (lp.arow->subs[p] == c.j) a = lp.arow->vals[p];
        }
        sense = lp.rtype[src];
        slack_min = lp.rres_min ? lp.rres_min[src] : 0.0;
        slack_max = lp.rres_max ? lp.rres_max[src] : 0.0;
        size = lp.rnterm ? lp.rnterm[src] : 0;
        marked = (lp.rflag[src] & LPD_RF_BIGCHG) != 0;
    } else {
        a = c.a_obj;
        /* the objective bounded above (minimise) reads its minimum side */
        sense = lp.objsign > 0 ? LPD_ROW_L : LPD_ROW_G;
        slack_min = lp.obj_res_min;
        slack_max = lp.obj_res_max;
        size = 0;
        marked = (lp.obj_flags & 0x40u) != 0;
    }
    bool unsafe = false;
    if (a != 0.0) {
        const int k = ip.col2int[c.j];
        const double lo = k >= 0 ? ip.ilb[k] : c.lb[c.j];
        const double up = k >= 0 ? ip.iub[k] : c.ub[c.j];
        auto test = [&](bool max_side) {
            const bool at_up = (a > 0) == max_side;
            double term;
            if (at_up) {
                if (!(c.up_finite & 1)) return;
                term = a * up;
            } else {
                if (!(c.lo_finite & 1)) return;
                term = a * lo;
            }
            const double slack = max_side ? slack_max : slack_min;
            if (std::fabs(term) > 1e8 && term * c.tz > std::fabs(slack + term)) unsafe = true;
        };
        if (sense == LPD_ROW_G || sense == LPD_ROW_E) test(true);
        if (sense == LPD_ROW_L || sense == LPD_ROW_E) test(false);
    }
    if (new_up < new_lo - c.tz) return true;
    if (std::fabs(new_lo - new_up) <= c.tz && size < 1000) return true;
    return (unsafe || marked) && size < 100;
}

/* Whether a source enters the checks at all (first filter). */
bool considered(const Ctx &c, int src, bool crossing)
{
    const lpdata &lp = c.b->lpdata;
    if (src >= 0)
        return (lp.rflag[src] & LPD_RF_BIGCHG) || row_stored_len(lp, src) < 50 || crossing;
    if (src == kObjSource)
        return c.b->prune_step == 0 && ((lp.obj_flags & 0x40u) || crossing);
    return false;
}

}  // namespace

void bnb_recal_new_bounds(bnb *b, const double *lb, const double *ub, const double *rhs, int *has_lo, int *has_up,
                          double cur_lo, double cur_up, double a_obj, double cutoff, double *new_lo, double *new_up,
                          int j, int r_lo, int r_up, int lo_finite, int up_finite)
{
    const Ctx c{b, lb, ub, rhs, j, a_obj, cutoff, std::max(b->tol.zero_tol, 1e-10), lo_finite, up_finite};
    bool up_settled = false;

    /* 1: the lower candidate */
    if (*has_lo && *new_lo > cur_lo && r_lo != -1) {
        if (considered(c, r_lo, *new_up < *new_lo)) {
            Values v;
            if (needs_check(c, r_lo, *new_lo, *new_up) && recompute(c, r_lo, &v)) {
                auto settle_up = [&]() {
                    if (*has_up) {
                        mark_source(b, r_lo, v.up, *new_up);
                        if (v.up <= *new_up || v.up < cur_up) {
                            *new_up = v.up;
                        } else {
                            *has_up = 0;
                            *new_up = cur_up;
                        }
                    } else {
                        *has_up = 0;
                        *new_up = cur_up;
                    }
                    up_settled = true;
                };
                if (r_up == r_lo) {
                    if (v.up_ok) {
                        settle_up();
                    } else {
                        *has_up = 0;
                        *new_up = cur_up;
                        up_settled = true;
                    }
                } else if (v.up_ok && v.up < *new_up) {
                    settle_up();
                }
                if (v.lo_ok && *has_lo) {
                    mark_source(b, r_lo, v.lo, *new_lo);
                    if (v.lo >= *new_lo || v.lo > cur_lo) {
                        *new_lo = v.lo;
                    } else {
                        *has_lo = 0;
                        *new_lo = cur_lo;
                    }
                } else {
                    *has_lo = 0;
                    *new_lo = cur_lo;
                }
            } else if (r_up == r_lo) {
                return;
            }
        }
    }

    /* 2: the upper candidate */
    if (up_settled || !*has_up || r_up == -1 || !(*new_up < cur_up)) return;
    if (!considered(c, r_up, *new_lo > *new_up)) return;
    Values v;
    if (!needs_check(c, r_up, *new_lo, *new_up) || !recompute(c, r_up, &v)) return;
    if (v.up_ok) {
        mark_source(b, r_up, v.up, *new_up);
        if (*new_up < v.up && !(cur_up > v.up)) {
            *has_up = 0;
            *new_up = cur_up;
        } else {
            *new_up = v.up;
        }
    } else {
        *has_up = 0;
        *new_up = cur_up;
    }
    if (v.lo_ok && *has_lo && v.lo > *new_lo) *new_lo = v.lo;
}
