/* Bounds on the objective raised to the values integer solutions can
 * reach, the bound of the other trees, and the objective cut made from
 * strong-branching trials at the top. */
#include <algorithm>
#include <climits>
#include <cmath>

#include "mip/bnb/bnb.h"
#include "mip/bnb/bnb_calls.h"
#include "mip/bnb/bnb_standin_calls.h"
#include "mip/branch/branching.h"
#include "mip/util/arith.h"

namespace {

double step_tol(const bnb *b) { return std::max(b->tol.int_tol, 1e-4); }

/* A step is used only when its thousandfold is a positive whole 32-bit
 * number; it is then taken as that number / 1000. */
bool usable_step(double s, double *exact)
{
    const double t = 1000.0 * s;
    if (!(t > 0.0) || t > static_cast<double>(INT_MAX)) return false;
    const int it = static_cast<int>(t);
    if (static_cast<double>(it) != t || it <= 0) return false;
    *exact = 0.001 * it;
    return true;
}

/* Smallest whole k with k >= q - tol, when it fits 32 bits. */
bool ceil_tol(double q, double tol, double *k)
{
    const double c = std::ceil(q - tol);
    if (!(std::fabs(c) < 2147483647.0)) return false;
    *k = c;
    return true;
}

}  // namespace

double bnb_local_bound_obj(bnb *b, double v)
{
    const double sense = b->lpdata.objsign;
    const double base = b->lpdata.objconst * sense;
    if (std::fabs(v) > 1e8 || std::fabs(v - base) > 1e8) return v;
    const double h = v - base;
    double r = v;
    double s;
    if (b->obj_step > 0 && usable_step(b->obj_step_exact, &s)) {
        const double h2 = h - (std::fabs(h) + 1) * 1e-6;
        double k;
        if (ceil_tol(h2 / s, step_tol(b), &k)) r = std::max(v, base + k * s);
    }
    if (b->two_step_obj()) {
        const double fixed = (b->lpdata.objconst + b->ipdata.objstep_val[2]) * sense;
        const double g = v - fixed;
        if (g > 0) {
            const double t = kxttngp_ge(b->ipdata.objstep_val[0], b->ipdata.objstep_val[1], g);
            if (t > g) r = std::max(r, fixed + t);
        }
    }
    return r;
}

double bnb_local_bound_obj_objstep(bnb *b, double v, double step)
{
    const double base = b->lpdata.objconst * b->lpdata.objsign;
    if (std::fabs(v) > 1e8 || std::fabs(v - base) > 1e8) return v;
    double s;
    if (!(step > 0) || !usable_step(step, &s)) return v;
    double k;
    if (!ceil_tol((v - base) / s, step_tol(b), &k)) return v;
    return std::max(v, base + k * s);
}

double bnb_global_bound_obj(bnb *b, double v)
{
    double s;
    if (!(b->obj_step > 0) || !usable_step(b->obj_step_exact, &s)) return v;
    if (!(std::fabs(v) < 1e30)) return v;
    const double base = b->lpdata.objconst * b->lpdata.objsign;
    const double h = v - base;
    const double q = h / s;
    const double tol = step_tol(b);
    if (!(std::fabs(q) < 2147483647.0)) return v;
    double k = h >= 0 ? std::trunc(q) : std::trunc(q - tol);
    if (k > q + tol) k -= 1;
    return std::max(v, base + k * s);
}

double bnb_cal_non_tree_objbound(bnb *b, int tree)
{
    const bnb_parts &p = b->parts;
    if (p.n_parts <= 0) return 0.0;
    double r = (b->lpdata.objconst + p.part_fixed_obj) * b->lpdata.objsign;
    for (int t = 0; t < p.n_parts; ++t)
        if (t != tree) r += p.part_bound[t];
    return r;
}

/* The objective cut after strong branching at the top.  With a single
 * objective column the trials of one binary give a two-column cut "BOBJ":
 * the internal objective is at least the down branch's bound when the
 * binary is 0 and at least the up branch's when it is 1.  With several
 * objective columns the best bound every branch of the chosen column
 * keeps becomes the global bound and the pool's objective cut follows. */
int add_obj_cut(bnb *b, const sb_log *log, int col, int depth, double z)
{
    const lpdata &lp = b->lpdata;
    if (!log || log->count <= 0 || (lp.obj_flags & 0x10) || b->obj_step == 0) return 0;
    if (b->obj_step > 0 && lp.nobjcla == 1 && lp.obj_nnz != 1) return 0;
    const double sense = lp.objsign;
    const double si = lp.objsense;
    /* the score of an entry: the rise of both branches over z, weighted by
     * the distance to each branch */
    auto score_of = [&](const sb_log_entry &e) {
        double s = 0;
        if (e.down.valid) s += (1 - e.frac) * (si * bnb_local_bound_obj(b, si * e.down.bound) - z);
        if (e.up.valid) s += e.frac * (si * bnb_local_bound_obj(b, si * e.up.bound) - z);
        return si * s;
    };
    int lead = -1, down_lead = -1, up_lead = -1, own = -1;
    double S = 0;
    for (int i = 0; i < log->count && i < SB_LOG_CAP; ++i) {
        const sb_log_entry &e = log->entries[i];
        const double s = score_of(e);
        if (lead < 0 || s > S) {
            lead = i;
            S = s;
        }
        if (e.down.valid && (down_lead < 0 || sense * e.down.bound > sense * log->entries[down_lead].down.bound))
            down_lead = i;
        if (e.up.valid && (up_lead < 0 || sense * e.up.bound > sense * log->entries[up_lead].up.bound)) up_lead = i;
        if (own < 0 && e.column == col) own = i;
    }
    double v = sense * z;
    if (own >= 0) {
        const sb_log_entry &e = log->entries[own];
        if (e.down.valid && e.up.valid)
            v = std::min(sense * e.down.bound, sense * e.up.bound);
        else if (e.down.valid)
            v = sense * e.down.bound;
        else if (e.up.valid)
            v = std::min(sense * e.up.bound, sense * z);
    }

    if (lp.obj_nnz == 1) {
        if (down_lead < 0 || up_lead < 0) return 0;
        const double top = std::max(sense * log->entries[down_lead].down.bound, sense * log->entries[up_lead].up.bound);
        if (!(top > sense * z + (std::fabs(z) + 1) * 1e-5)) return 0;
        const double g = lp.obj_val ? lp.obj_val[0] : 0.0;
        const double A = score_of(log->entries[up_lead]), B = score_of(log->entries[down_lead]);
        if (!(std::max(S, std::max(A, B)) > 0.0055625 * std::max(std::fabs(g), 1.0))) return 0;
        int pick;
        if (A > B && A > S)
            pick = up_lead;
        else if (B > A && S > A)
            pick = down_lead;
        else
            pick = own;
        if (pick < 0 || depth != 0) return 0;
        const sb_log_entry &e = log->entries[pick];
        const int c = e.column, xo = lp.obj_ind[0];
        if (c < 0 || c >= lp.n || c == xo) return 0;
        if (b->col_lb[c] != 0 || b->col_ub[c] != 1 || e.ip != 0 || !(e.frac > 0)) return 0;
        /* a half without a valid trial has no bound to give */
        if (!e.down.valid || !e.up.valid) return 0;
        const double vu = bnb_local_bound_obj(b, sense * e.up.bound);
        const double vd = bnb_local_bound_obj(b, sense * e.down.bound);
        int ind[2];
        double val[2];
        const double a_obj = sense * g, a_c = vd - vu;
        if (xo < c) {
            ind[0] = xo, val[0] = a_obj, ind[1] = c, val[1] = a_c;
        } else {
            ind[0] = c, val[0] = a_c, ind[1] = xo, val[1] = a_obj;
        }
        int added = 0;
        const int rc = branch_add_cut(b, 1, -1, 2, ind, val, b->tol.zero_tol, vd - sense * lp.objconst, &added, "BOBJ");
        return rc == 1 ? 1 : 0;
    }

    if (depth != 0) return 0;
    if (std::fabs(v) < 1e8 && v > sense * z + (std::fabs(z) + 1) * 0.01 && lp.obj_nnz > 1 && b->parts.n_parts == 0) {
        bnb_update_global_bound(b, nullptr, nullptr, 0, 0, -10, v, -1.0);
        return bnb_add_objcut(b);
    }
    return 0;
}
