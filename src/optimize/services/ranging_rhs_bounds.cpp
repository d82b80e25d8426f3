/* Right-hand-side and bound ranging: one ratio test over the FTRAN column
 * of each row's unit vector or each nonbasic column, limited by the bounds
 * of the basic variables that the move changes. */
#include <cmath>

#include "model/model.h"
#include "optimize/services/ranging.h"

using namespace kxi_ranging;

namespace {

struct Helper {
    Context &c;
    Buf<int> ind, oind;    /* m: FTRAN input and output indices */
    Buf<double> val, oval; /* m: FTRAN input and output values */
    explicit Helper(Context &cc) : c(cc) {}
    bool make() { return ind.make(c.m) && val.make(c.m) && oind.make(c.m) && oval.make(c.m); }
};

/* Ratio test of one row k (k >= 0) or column j (given as ~j); the two
 * amounts into *dec and *inc.  Returns the FTRAN error. */
int clsrngr(Helper &h, int k, double *dec_out, double *inc_out)
{
    Context &c = h.c;
    const KXmodel md = c.model;
    const ModelSolution *S = md->sol;
    const double *x = S->x, *s = S->slack;
    double dec = kInf, inc = kInf;
    int cnt = 0;
    if (k >= 0) {
        h.ind[0] = k;
        h.val[0] = -1.0;
        cnt = 1;
    } else {
        const int j = ~k;
        if (j >= c.n) {
            *dec_out = 0.0;
            *inc_out = kInf;
            return 0;
        }
        const int st = S->col_status[j];
        const double lb = md->lower[j], ub = md->upper[j];
        if (st >= 0 || st == -3) {
            *dec_out = ub >= kInf ? kInf : ub - x[j];
            *inc_out = lb <= -kInf ? kInf : x[j] - lb;
            return 0;
        }
        if (st == -1) {
            inc = ub >= kInf ? kInf : ub - lb;
            if (ub >= kInf) dec = kInf;
        } else if (st == -2) {
            dec = lb <= -kInf ? kInf : ub - lb;
            if (lb <= -kInf) inc = kInf;
        }
        for (int e = md->col_beg[j]; e < md->col_beg[j] + md->col_len[j]; ++e) {
            h.ind[cnt] = md->row_ndx[e];
            h.val[cnt++] = md->coef[e];
        }
    }
    int outcnt = 0;
    if (cnt > 0)
        if (int rc = KXdoFTRAN(md, &cnt, h.ind.p, h.val.p, &outcnt, h.oind.p, h.oval.p)) return rc;
    for (int t = 0; t < outcnt; ++t) {
        const double r = h.oval[t];
        if (!(std::fabs(r) > c.pivtol)) continue;
        const int v = c.posvar[h.oind[t]] - 1;
        if (v < 0) continue;
        double o, lo = -kInf, hi = kInf;
        bool has_lo = false, has_hi = false;
        if (v < c.n) {
            if (!c.col_nl.empty() && c.col_nl[v]) {
                dec = inc = 0.0;
                break;
            }
            o = x[v];
            lo = md->lower[v];
            hi = md->upper[v];
            has_lo = lo > -kInf;
            has_hi = hi < kInf;
        } else {
            const int i = v - c.n;
            if (!c.row_nl.empty() && c.row_nl[i]) {
                dec = inc = 0.0;
                break;
            }
            o = s[i];
            const char type = md->con_type[i];
            if (type == 'L' || type == 'G') {
                /* the slack of an 'L' row and the surplus of a 'G' row:
                 * both at least 0, with the rate as returned */
                lo = 0.0;
                has_lo = true;
            } else if (type != 'N') {
                dec = inc = 0.0;
                continue;
            }
        }
        if (!has_lo && !has_hi) continue;
        const double tlo = has_lo ? (o - lo) / std::fabs(r) : kInf;
        const double thi = has_hi ? (hi - o) / std::fabs(r) : kInf;
        if (r > 0) {
            inc = std::fmin(inc, tlo);
            dec = std::fmin(dec, thi);
        } else {
            dec = std::fmin(dec, tlo);
            inc = std::fmin(inc, thi);
        }
    }
    *dec_out = dec;
    *inc_out = inc;
    return 0;
}

int run(KXmodel model, Kind kind, double *dec, double *inc)
{
    Context c;
    const int first = begin(model, kind, dec, inc, c);
    if (first >= 0) return first;
    Helper h(c);
    if (!h.make()) return finish(c, kind, KXERR_OUT_OF_MEMORY);
    const int count = kind == kConstraint ? c.m : c.n;
    for (int k = 0; k < count; ++k) {
        double d = 0, u = 0;
        const int rc = clsrngr(h, kind == kConstraint ? k : ~k, &d, &u);
        if (rc) return finish(c, kind, rc);
        dec[k] = out(d);
        inc[k] = out(u);
    }
    return finish(c, kind, 0);
}

} // namespace

extern "C" {

int KXgetConstraintRanges(KXmodel model, double *dec, double *inc) { return run(model, kConstraint, dec, inc); }

int KXgetBoundRanges(KXmodel model, double *dec, double *inc) { return run(model, kBound, dec, inc); }

} // extern "C"
