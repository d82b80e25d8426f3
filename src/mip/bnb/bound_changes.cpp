/* Bound changes of the search outside the node mechanism: one integer
 * bound, a fixing, continuous bounds put back after a probe, rounding of
 * implied-integer columns; and the tree's own implied bounds of one
 * integer column. */
#include <cmath>

#include "mip/bnb/bnb_services.h"
#include "mip/data/lpdata.h"
#include "mip/nodes/model_calls.h"

namespace {

void count_fixed(bnb *b)
{
    ++b->n_fixed_ints;
    ++b->n_fixed_node;
}

}  // namespace

int change_bound2(bnb *b, int j, int upper, int *plb, int *pub, int value)
{
    ipdata &ip = b->ipdata;
    const int k = ip.col2int[j];
    const double v = value;
    int rc;
    if (upper) {
        if (value < ip.iub[k]) {
            lpdata_update_row_ubound(&b->lpdata, j, ip.iub[k], value);
            ip.iub[k] = value;
        }
        if (pub) pub[k] = value;
        b->col_ub[j] = v;
        rc = bnb_KXmodifyUpperBounds(b, 1, &j, &v);
    } else {
        if (value > ip.ilb[k]) {
            lpdata_update_row_lbound(&b->lpdata, j, ip.ilb[k], value);
            ip.ilb[k] = value;
        }
        if (plb) plb[k] = value;
        b->col_lb[j] = v;
        rc = bnb_KXmodifyLowerBounds(b, 1, &j, &v);
    }
    const bool fixed = plb && pub ? plb[k] == pub[k] : ip.ilb[k] == ip.iub[k];
    if (fixed) count_fixed(b);
    return rc;
}

int fixe_var(bnb *b, int j, int atlower, int *plb, int *pub)
{
    ipdata &ip = b->ipdata;
    const int k = ip.col2int[j];
    const int v = atlower ? plb[k] : pub[k];
    lpdata_update_row_lbound(&b->lpdata, j, ip.ilb[k], v);
    lpdata_update_row_ubound(&b->lpdata, j, ip.iub[k], v);
    ip.ilb[k] = ip.iub[k] = v;
    (atlower ? pub : plb)[k] = v;
    const double dv = v;
    int rc;
    if (atlower) {
        b->col_ub[j] = dv;
        rc = bnb_KXmodifyUpperBounds(b, 1, &j, &dv);
    } else {
        b->col_lb[j] = dv;
        rc = bnb_KXmodifyLowerBounds(b, 1, &j, &dv);
    }
    count_fixed(b);
    return rc;
}

void restore_cont_bounds(bnb *b, double *lb, double *ub)
{
    const int *col2int = b->ipdata.col2int;
    for (int j = 0; j < b->lpdata.n; ++j) {
        if (col2int && col2int[j] >= 0) continue;
        if (lb[j] > b->col_lb[j]) {
            lpdata_update_row_lp_lbound(&b->lpdata, j, lb[j], b->col_lb[j]);
            lb[j] = b->col_lb[j];
        }
        if (ub[j] < b->col_ub[j]) {
            lpdata_update_row_lp_ubound(&b->lpdata, j, ub[j], b->col_ub[j]);
            ub[j] = b->col_ub[j];
        }
    }
}

namespace {

bool implied_integer(const bnb *b, int j)
{
    return (!b->ipdata.col2int || b->ipdata.col2int[j] < 0) && b->lpdata.cflag &&
           (b->lpdata.cflag[j] & LPD_CF_PRODBIN);
}

double round_lb(double l, double rtol)
{
    if (!(l > -2147483646.0) || l == std::floor(l)) return l;
    const double f = std::floor(l);
    return l >= f + rtol ? f + 1.0 : l;
}

double round_ub(double u, double rtol)
{
    if (!(u < 2147483645.0) || u == std::floor(u)) return u;
    const double f = std::floor(u);
    return u >= f + 1.0 - rtol ? u : f;
}

}  // namespace

void check_imp_int_j(bnb *b, int j, double *lbj, double *ubj)
{
    if (!implied_integer(b, j)) return;
    const double rtol = std::fmax(1e-5, b->tol.feas_tol);
    *lbj = round_lb(*lbj, rtol);
    *ubj = round_ub(*ubj, rtol);
}

int check_imp_ints(bnb *b, double *lb, double *ub, double *lb2, double *ub2, int tomodel)
{
    const double rtol = std::fmax(1e-5, b->tol.feas_tol);
    int changed = 0;
    for (int j = 0; j < b->lpdata.n; ++j) {
        if (!implied_integer(b, j) || lb[j] == ub[j]) continue;
        const double nl = round_lb(lb[j], rtol), nu = round_ub(ub[j], rtol);
        if (nl != lb[j]) {
            lpdata_update_row_lp_lbound(&b->lpdata, j, lb[j], nl);
            lb[j] = nl;
            changed = 1;
            if (tomodel) {
                if (lb2) lb2[j] = nl;
                bnb_KXmodifyLowerBounds(b, 1, &j, &nl);
            }
        }
        if (nu != ub[j]) {
            lpdata_update_row_lp_ubound(&b->lpdata, j, ub[j], nu);
            ub[j] = nu;
            changed = 1;
            if (tomodel) {
                if (ub2) ub2[j] = nu;
                bnb_KXmodifyUpperBounds(b, 1, &j, &nu);
            }
        }
    }
    return changed;
}

namespace {

constexpr int kObjectiveSource = -2;

/* One source with the column's own contributions taken out. */
struct Src {
    double a = 0.0;
    int count = 0, fmin = 0, fmax = 0;
    double rmin = 0.0, rmax = 0.0;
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

struct Out {
    int *haslb, *hasub, *lbrow, *ubrow, *special;
    double *newlb, *newub;
};

void take(const Src &s, int src, bool gub, Out &o)
{
    const double aa = std::fabs(s.a);
    if ((s.a > 0 ? s.fmin : s.fmax) == s.count) {
        const double U = (s.a > 0 ? s.rmin : s.rmax) / s.a;
        bool ok = U < 2147483645.0 && ((!*o.hasub && U < 1e8) || U < *o.newub);
        ok = ok && !(U != 0.0 && aa < 1e-6 && std::fabs(U * s.a) < 1e-6);
        if (ok) {
            *o.newub = U, *o.hasub = 1, *o.ubrow = src;
            if (gub) *o.special = 1;
        }
    }
    if ((s.a > 0 ? s.fmax : s.fmin) == s.count) {
        const double L = (s.a > 0 ? s.rmax : s.rmin) / s.a;
        bool ok = L > -2147483646.0 && ((!*o.haslb && L > -1e8) || L > *o.newlb);
        ok = ok && !(L != 0.0 && aa < 1e-6 && std::fabs(L * s.a) < 1e-6);
        if (ok) {
            *o.newlb = L, *o.haslb = 1, *o.lbrow = src;
            if (gub) *o.special = 1;
        }
    }
}

}  // namespace

void bnb_find_imply_bounds_int(int first, bnb *b, const double *lb, const double *ub, const double *rowref, int nnz,
                               const int *rows, const double *coefs, double a, double objhi, double curlb,
                               double curub, int lbfin, int ubfin, int *haslb, int *hasub, int *lbrow, int *ubrow,
                               double *newlb, double *newub, int *special)
{
    lpdata *lp = &b->lpdata;
    const ipdata &ip = b->ipdata;
    *haslb = *hasub = 0;
    *lbrow = *ubrow = -1;
    *newlb = curlb;
    *newub = curub;
    *special = 0;
    Out o{haslb, hasub, lbrow, ubrow, special, newlb, newub};

    const auto objective = [&]() {
        if (lp->obj_flags & LPD_RF_UNSAFE) lpdata_setup_rowbounds_obj(lp, lb, ub, ip.col2int, ip.ilb, ip.iub, nullptr);
        const bool maximise = lp->objsense == -1;
        const bool bound_on = b->best_bound_on > 0;
        const double objlo = bound_on ? b->best_bound : (maximise ? 1e30 : -1e30);
        const double up = maximise ? objlo : objhi;   /* limit on the minimum side */
        const double down = maximise ? objhi : objlo; /* limit on the maximum side */
        Src s;
        s.a = a;
        s.count = lp->obj_nterm;
        s.fmin = lp->obj_nfin_min + (std::fabs(up) < 1e30 ? 1 : 0);
        s.fmax = lp->obj_nfin_max + (std::fabs(down) < 1e30 ? 1 : 0);
        s.rmin = lp->obj_res_min + up - lp->objconst;
        s.rmax = lp->obj_res_max + down - lp->objconst;
        remove_own(s, curlb, curub, lbfin, ubfin);
        take(s, kObjectiveSource, false, o);
    };
    if (first < 0 && a != 0.0) objective();
    for (int k = first < 0 ? 0 : first; k < nnz; ++k) {
        const int r = rows[k];
        if (r < 0) {
            if (first >= 0 && a != 0.0) objective();
            continue;
        }
        const double c = coefs[k];
        if (!(std::fabs(c) > 1e-8) || lp->rtype[r] < -1 || (lp->rflag[r] & (LPD_RF_REMOVED | LPD_RF_NONLIN))) continue;
        if (lp->rflag[r] & LPD_RF_UNSAFE) {
            if (rowref)
                lpdata_setup_rowbounds_irow(lp, rowref, lb, ub, ip.col2int, ip.ilb, ip.iub, r, nullptr);
            else
                lpdata_setup_rowbounds_irow_prob(b->model, lp, lb, ub, nullptr, ip.col2int, ip.ilb, ip.iub, r);
        }
        Src s;
        s.a = c;
        s.count = lp->rnterm[r] - 1;
        s.fmin = lp->rnfin_min[r];
        s.fmax = lp->rnfin_max[r];
        s.rmin = lp->rres_min[r];
        s.rmax = lp->rres_max[r];
        remove_own(s, curlb, curub, lbfin, ubfin);
        take(s, r, lp->rclass[r] == 3 || lp->rclass[r] == 15, o);
    }
}
