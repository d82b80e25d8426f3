/* Bounds implied by one strong-branching branch's objective.  The LP value
 * as a function of the branch bound is convex: from the node point
 * (ip + f, objective z) to the branch (ip + 1 or ip, objective zc) it
 * rises at least linearly, so beyond the point where that line reaches
 * the cutoff no solution better than the cutoff lies. */
#include <cmath>

#include "korva.h"
#include "mip/bnb/bnb.h"
#include "mip/branch/branching.h"

namespace {

/* The cutoff in the model's sense, or false when there is none. */
bool cutoff_of(const bnb *b, double *zstar)
{
    if (b->search_status == 3) {
        *zstar = b->prune_obj * b->lpdata.objsign;
        return true;
    }
    if (b->strat.use_cutoff_obj) {
        *zstar = b->strat.cutoff_obj;
        return true;
    }
    return false;
}

bool rises_enough(const bnb *b, double zc, double z, double f)
{
    const double s = b->lpdata.objsign;
    if (!(s * zc > s * z + 100 * std::fabs(z) * b->tol.rel_opt_tol) || !(f > 0)) return false;
    return !b->nonlinear;
}

}  // namespace

int bnb_find_imply_ub(bnb *b, int j, int ip, int *out, double zc, double z, double f)
{
    double zs;
    if (!cutoff_of(b, &zs) || !rises_enough(b, zc, z, f)) return 0;
    const int k = b->int_index()[j];
    if (k < 0) return 0;
    const int ub = b->int_ub()[k];
    const double xs = ip + f + (zs - z) * (1 - f) / (zc - z);
    if (!(xs < 0.99 * ub - b->tol.int_tol)) return 0;
    /* the next whole value below (floor, also for negative values) */
    const double o = std::floor(xs + 0.001);
    if (!(o < ub)) return 0;
    return record_int_bound(b, *out, j, 1, static_cast<int>(o)) == KXERR_OUT_OF_MEMORY ? -1 : 1;
}

int bnb_find_imply_lb(bnb *b, int j, int ip, int *out, double zc, double z, double f)
{
    double zs;
    if (!cutoff_of(b, &zs) || !rises_enough(b, zc, z, f)) return 0;
    const int k = b->int_index()[j];
    if (k < 0) return 0;
    const int lb = b->int_lb()[k];
    const double xs = ip + f + (zs - z) * f / (z - zc);
    if (!(0.99 * xs > lb + b->tol.int_tol)) return 0;
    /* the next whole value above: floor(x + 0.99), never the truncation,
     * which for negative values would exclude the value in between */
    const double o = std::floor(xs + 0.99);
    if (!(o > lb)) return 0;
    return record_int_bound(b, *out, j, 0, static_cast<int>(o)) == KXERR_OUT_OF_MEMORY ? -1 : 1;
}
