/* Bounds implied by one strong-branching branch's objective.  The LP value
 * as a function of the branch bound is convex: from the node point
 * (ip + f, objective z) to the branch (ip + 1 or ip, objective zc) it
 * rises at least linearly, so beyond the point where that line reaches
 * the cutoff no solution better than the cutoff lies. */
#include <algorithm>
#include <cmath>

#include "korva.h"
#include "mip/bnb/bnb.h"
#include "mip/branch/branching.h"
#include "mip/nodes/model_calls.h"
#include "mip/nodes/modification.h"
#include "mip/nodes/node_pool.h"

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

/* One integer bound recorded at *out (-1: at once, for the whole search). */
int record(bnb *b, int j, int side, int value, int *out)
{
    int rec = -1;
    const int nd = *out;
    if (make_node_mod_bound(nd, side, j, value, b, &rec, nd >= 0 ? 1 : 0)) return -1;
    if (nd < 0) {
        node_free_Node(&b->node_pool, rec);
        double v = value;
        if (side) {
            b->col_ub[j] = std::min(b->col_ub[j], v);
            bnb_KXmodifyUpperBounds(b, 1, &j, &v);
        } else {
            b->col_lb[j] = std::max(b->col_lb[j], v);
            bnb_KXmodifyLowerBounds(b, 1, &j, &v);
        }
    }
    bnb_update_bounds_stack(b, b->dbl_work);
    return 1;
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
    return record(b, j, 1, static_cast<int>(o), out);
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
    return record(b, j, 0, static_cast<int>(o), out);
}
