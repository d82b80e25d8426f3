/* Reduced-cost records of the search: per column how much the objective
 * must at least grow when the column moves up or down one unit, per
 * inequality row the same for its slack, strengthened from switch pairs
 * and the conflict graph; the node keys of the heaps; one column's best
 * objective contribution. */
#include <climits>
#include <cmath>

#include "mip/bnb/bnb_services.h"
#include "mip/branch/cgraph.h"
#include "model/model.h"

namespace {

constexpr int kNoLb = -2147483646;
constexpr int kNoUb = 2147483645;

struct Carry {
    double sigma, z, zref;
    /* an old value v carried to the new LP value z */
    double operator()(double v) const
    {
        if (sigma * (z + v) <= sigma * zref) return 0.0;
        if (sigma * z < sigma * zref) return std::fmax(z + v - zref, 0.0);
        return std::fmax(v, 0.0);
    }
};

}  // namespace

void update_rc(bnb *b, const double *rc, const int *rowflag, double *rcup, double *rcdn, double *rowrc, double z,
               int mode)
{
    const lpdata &lp = b->lpdata;
    const ipdata &ip = b->ipdata;
    const double sigma = lp.objsign, zref = b->rc_ref_obj;
    const Carry carry{sigma, z, zref};
    int p = 0; /* position in the tracked list, walked in step with the columns */
    for (int j = 0; j < lp.n; ++j) {
        const double lo = b->col_lb[j], up = b->col_ub[j];
        double r = sigma * rc[j];
        if ((r < 0.0 && up >= 1e30) || (r > 0.0 && lo <= -1e30)) r = 0.0;
        while (p < b->rc_ntrack && b->rc_track_cols[p] < j) ++p;
        const bool tracked = p < b->rc_ntrack && b->rc_track_cols[p] == j;
        if (lo == up) {
            rcup[j] = rcdn[j] = 0.0;
            continue;
        }
        if (!ip.col2int || ip.col2int[j] < 0) {
            if (mode == 1) {
                rcup[j] = rcdn[j] = 0.0;
                (r < 0.0 ? rcdn : rcup)[j] = r;
            }
            continue;
        }
        if (!tracked) {
            rcup[j] = std::fmax(r, carry(rcup[j]));
            rcdn[j] = std::fmin(r, -carry(-rcdn[j]));
            continue;
        }
        int &slb = b->rc_track_lb[p], &sub = b->rc_track_ub[p];
        double oldup;
        if (slb > kNoLb) {
            const double y = z + (lo + 1.0 - slb) * rcup[j];
            if (sigma * y <= sigma * zref)
                oldup = 0.0;
            else if (sigma * z < sigma * zref)
                oldup = std::fmax(y - std::fmax(y - rcup[j], zref), 0.0);
            else
                oldup = std::fmax(rcup[j], 0.0);
        } else {
            oldup = carry(rcup[j]);
        }
        if (lo > kNoLb && lo < 2147483647.0) slb = static_cast<int>(lo);
        rcup[j] = std::fmax(r, oldup);
        double olddn;
        if (sub < kNoUb) {
            const double e = z + ((up - 1.0) - sub) * rcdn[j];
            if (sigma * e <= sigma * zref)
                olddn = 0.0;
            else if (sigma * z < sigma * zref)
                olddn = std::fmin(std::fmax(e + rcdn[j], zref) - e, 0.0);
            else
                olddn = std::fmin(0.0, rcdn[j]);
        } else {
            olddn = -carry(-rcdn[j]);
        }
        if (up < kNoUb && up > -2147483648.0) sub = static_cast<int>(up);
        rcdn[j] = std::fmin(r, olddn);
    }
    if (!rowflag || !rowrc) return;
    for (int i = 0; i < lp.m; ++i) {
        const int s = lp.rtype[i];
        if (!(rowflag[i] & LPD_RF_INTCOEF) || (s != LPD_ROW_L && s != LPD_ROW_G)) {
            rowrc[i] = 0.0;
            continue;
        }
        const double t = sigma * (b->row_duals ? b->row_duals[i] : 0.0);
        const bool allowed = s == LPD_ROW_G ? t >= 0.0 : t <= 0.0;
        const double D = allowed ? std::fabs(t) : 0.0;
        const double w = z + sigma * std::fabs(rowrc[i]);
        double c;
        if (sigma * w <= sigma * zref)
            c = 0.0;
        else if (sigma * z < sigma * zref)
            c = std::fabs(zref - w);
        else
            c = std::fabs(rowrc[i]);
        const double mag = std::fmax(D, c);
        rowrc[i] = s == LPD_ROW_G ? mag : -mag;
    }
}

void update_rc_use_sc(bnb *b, const double *rc, double *rcup, double *rcdn)
{
    const double sigma = b->lpdata.objsign;
    const SClist &sc = b->sc_list;
    for (int e = 0; e < sc.len; ++e) {
        const int s = sc.entries[e].swcol, c = sc.entries[e].sccol;
        if (b->col_lb[s] != 0.0 || b->col_ub[s] != 1.0 || b->col_lb[c] != 0.0) continue;
        const double v = sigma * rc[c];
        if (v > 1e-8) rcup[s] = std::fmax(rcup[s], v * sc.entries[e].loratio);
        if (v < -1e-8 && b->col_ub[c] < 1e8) rcdn[s] = std::fmin(rcdn[s], v * b->col_ub[c]);
    }
}

void improve_rc_use_probe_graph(bnb *b, int j, int *buf, const double *rc, double *cost0, double *cost1, int *marks,
                                int *list, int *nlist, int consume)
{
    const ipdata &ip = b->ipdata;
    const cgraph *g = b->cgraph;
    const int k = ip.col2int[j];
    if (!g || k < 0 || ip.ilb[k] != 0 || ip.iub[k] != 1) return;
    const int n = b->lpdata.n;
    const double sigma = b->lpdata.objsign;
    for (int side = 0; side < 2; ++side) {
        double *acc = side == 0 ? cost0 : cost1;
        int cnt = 0;
        cgraph_get_adj_edges(g, side == 0 ? j + n : j, &cnt, buf);
        for (int t = 0; t < cnt; ++t) {
            const int vtx = buf[t];
            const bool at_one = vtx < n;
            const int i = at_one ? vtx : vtx - n;
            const int ki = ip.col2int[i];
            if (ki < 0 || ip.ilb[ki] >= ip.iub[ki]) continue;
            if (marks && (consume ? marks[i] < 0 : marks[i] != 0)) continue;
            const double v = sigma * rc[i];
            double add = 0.0;
            if (at_one && v < -1e-5) add = -v;
            if (!at_one && v > 1e-5) add = v;
            if (add == 0.0) continue;
            *acc += add;
            if (marks) marks[i] = consume ? (marks[i] == 0 ? -(n + 1) : -marks[i]) : 1;
            list[(*nlist)++] = i;
        }
    }
}

namespace {

int lb_key(bnb *b, bool block_only)
{
    if (b->search_status != 3 || !b->model || !b->model->mipsol || !b->model->mipsol->x) return 0;
    const double *xs = b->model->mipsol->x;
    const ipdata &ip = b->ipdata;
    const double itol = b->tol.int_tol;
    int64_t sum = 0;
    for (int k = 0; k < ip.nint; ++k) {
        const int j = ip.intcol[k];
        if (block_only && (!b->col_block || b->col_block[j] != b->cur_block + 1)) continue;
        const double lo = std::fmax(xs[j], b->col_lb[j]), hi = std::fmin(xs[j], b->col_ub[j]);
        double d = 0.0;
        if (ip.ilb[k] - itol > lo)
            d = ip.ilb[k] - lo + itol;
        else if (hi > ip.iub[k] + itol)
            d = hi - ip.iub[k] + itol;
        sum += d >= 9.2e18 ? INT64_MAX / 4 : static_cast<int64_t>(d);
        if (sum >= INT_MAX) return INT_MAX;
    }
    return static_cast<int>(sum);
}

}  // namespace

int bnb_cal_LB_val(bnb *b) { return lb_key(b, false); }

int bnb_cal_LB_val_indep(bnb *b) { return lb_key(b, true); }

double remove_j3_rub_obj(bnb *b, const double *lb, const double *ub, double *acc, int j)
{
    const double c = b->lpdata.objsign * (b->model->obj_coef ? b->model->obj_coef[j] : 0.0);
    const int k = b->ipdata.col2int ? b->ipdata.col2int[j] : -1;
    if (c < 0.0) {
        if (k < 0) {
            if (ub[j] < 1e28) *acc += ub[j] * c;
        } else if (b->ipdata.iub[k] <= 2147483644) {
            *acc += b->ipdata.iub[k] * c;
        }
    } else {
        if (k < 0) {
            if (lb[j] > -1e28) *acc += lb[j] * c;
        } else if (b->ipdata.ilb[k] >= -2147483645) {
            *acc += b->ipdata.ilb[k] * c;
        }
    }
    return c;
}
