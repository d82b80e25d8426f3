/* Bounds on the objective raised to the values integer solutions can
 * reach, the bound of the other trees, and the objective cut made from
 * strong-branching trials at the top. */
#include <algorithm>
#include <climits>
#include <cmath>

#include "mip/bnb/bnb.h"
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

/* The objective cut needs the cut driver's row insertion, which is not
 * built yet: no cut is made and the pool is left alone. */
int add_obj_cut(bnb *, const sb_log *, int, int, double) { return 0; }
