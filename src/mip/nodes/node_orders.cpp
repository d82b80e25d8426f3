/* Node-selection orders as sequences of rules; each rule answers "a
 * first", "b first" or nothing, and the first rule that decides holds. */
#include "mip/nodes/node_orders.h"

#include <algorithm>
#include <cmath>

#include "mip/bnb/bnb.h"
#include "model/model.h"

namespace {

constexpr int kA = 1, kB = 0, kNone = -1;

bool is_var_branch(const node *n)
{
    return n->mod_kind == MOD_UB || n->mod_kind == MOD_LB;
}

bool same_column(const node *a, const node *b)
{
    return is_var_branch(a) && is_var_branch(b) && a->mod_index == b->mod_index;
}

bool int_column(const node_pool *pool, int j)
{
    return j >= 0 && pool->int_index && pool->int_index[j] >= 0;
}

int benign_rule(const node *a, const node *b)
{
    const bool ba = a->flags & NODE_BENIGN, bb = b->flags & NODE_BENIGN;
    if (ba == bb) return kNone;
    return ba ? kB : kA;
}

/* The incumbent's value of column j, when the search has one. */
bool incumbent_value(const bnb *o, int j, double *x)
{
    if (!o || !o->model || !o->model->mipsol || !o->model->mipsol->x) return false;
    if (j >= o->model->mipsol->x_len) return false;
    *x = o->model->mipsol->x[j];
    return true;
}

int sibling_incumbent_rule(const node *a, const node *b, const node_pool *pool, bool cond)
{
    const bnb *o = pool->owner;
    if (!cond || !o || !same_column(a, b) || !int_column(pool, a->mod_index)) return kNone;
    if (a->parent != b->parent || o->search_status != 3 || a->bound != b->bound) return kNone;
    double x;
    if (!incumbent_value(o, a->mod_index, &x)) return kNone;
    const auto keeps = [x](const node *n) {
        return n->mod_kind == MOD_UB ? x <= n->mod_new.i : x >= n->mod_new.i;
    };
    if (keeps(b)) return kB;
    if (keeps(a)) return kA;
    return kNone;
}

int fraction_count_rule(const node *a, const node *b)
{
    const int m = std::min(a->nfrac, b->nfrac);
    const int margin = m <= 24 ? 5 : 15;
    if (a->nfrac < b->nfrac - margin) return kA;
    if (b->nfrac < a->nfrac - margin) return kB;
    return kNone;
}

int gub_sibling_rule(const node *a, const node *b, const node_pool *pool, bool int_test)
{
    const bnb *o = pool->owner;
    if (!same_column(a, b) || a->mod_index < 0 || a->depth != b->depth) return kNone;
    if (!o || !o->gub_row_of_col) return kNone;
    if (int_test && !int_column(pool, a->mod_index)) return kNone;
    const int g = o->gub_row_of_col[a->mod_index];
    if (g == 0) return kNone;
    if ((g > 0 && a->mod_kind == MOD_LB) || (g < 0 && a->mod_kind == MOD_UB)) return kA;
    return kB;
}

int direction_rule(const node *a, const node *b, const node_pool *pool)
{
    const float fa = std::fabs(a->frac), fb = std::fabs(b->frac);
    const bool a_up = a->mod_kind == MOD_LB, b_up = b->mod_kind == MOD_LB;
    switch (pool->branch_dir) {
    case 1: return a_up && (fb < fa || !b_up);
    case 2: return !a_up && (b_up || fb < fa);
    case 0:
    case 3: return fb < fa;
    default: return 0;
    }
}

double rel_tol(const node_pool *pool)
{
    return pool->owner ? pool->owner->tol.rel_opt_tol : 0.0;
}

double gbound(const node_pool *pool)
{
    return pool->owner ? pool->owner->global_bound : -1e30;
}

int branch_rule(const node_pool *pool)
{
    return pool->owner ? pool->owner->strat.branch_rule : 0;
}

/* Condition of the sibling-incumbent rule in best bound and depth first. */
bool smallest_cond(const node *a, const node_pool *pool)
{
    const int d = pool->branch_dir;
    const double gb = gbound(pool);
    return d == 3 || (d == 0 && std::fabs(a->bound - gb) < (std::fabs(gb) + 1.0) * rel_tol(pool));
}

}  // namespace

int node_smallestBound(const node *a, const node *b, const node_pool *pool)
{
    int r = sibling_incumbent_rule(a, b, pool, smallest_cond(a, pool));
    if (r != kNone) return r;
    const double A = a->bound, B = b->bound;
    const double eps = (std::max(std::fabs(A), std::fabs(B)) + 1.0) * std::min(rel_tol(pool), 1e-8);
    if (std::fabs(A - B) > eps) return A < B;
    const bool at_ref = std::min(A, B) <= pool->ref_bound + eps;
    /* 1 when a has the preferred depth, 0 when b has it, -1 equal depths */
    int pref = kNone;
    if (a->depth != b->depth) pref = (a->depth < b->depth) == at_ref ? kA : kB;
    if (a->nfrac != b->nfrac && branch_rule(pool) == 2) return a->nfrac < b->nfrac;
    if (std::abs(a->depth - b->depth) > 10) return pref;
    if ((r = fraction_count_rule(a, b)) != kNone) return r;
    if ((r = gub_sibling_rule(a, b, pool, true)) != kNone) return r;
    if (pref == kA) return 1;
    return direction_rule(a, b, pool);
}

int node_largestBound(const node *a, const node *b, const node_pool *pool)
{
    int r = benign_rule(a, b);
    if (r != kNone) return r;
    const int d = pool->branch_dir;
    const double A = a->bound, B = b->bound, gb = gbound(pool), tol = rel_tol(pool);
    r = sibling_incumbent_rule(a, b, pool, d == 3 || (d == 0 && std::fabs(A - gb) <= tol));
    if (r != kNone) return r;
    const double cutoff = pool->owner ? pool->owner->prune_obj : 1e30;
    if (cutoff < 1e30) {
        const double t = std::max(std::min(1e-4, tol), 1e-6);
        const double lim = cutoff - (std::fabs(cutoff) + 1.0) * t * 50.0;
        const bool ain = A >= lim, bin = B >= lim;
        if (ain != bin) return !ain;
    }
    const float fa = std::fabs(a->frac), fb = std::fabs(b->frac);
    if (a->depth == b->depth && (B < A || (B == A && fb < fa))) return direction_rule(a, b, pool);
    if (std::fabs(A - B) >= std::fabs(gb) * tol + tol) return A > B;
    return a->depth > b->depth;
}

int node_depthfirst_smallestBound(const node *a, const node *b, const node_pool *pool)
{
    if (a->depth != b->depth) return a->depth > b->depth;
    const double A = a->bound, B = b->bound;
    if (A == B) {
        int r = sibling_incumbent_rule(a, b, pool, smallest_cond(a, pool));
        if (r != kNone) return r;
        if (a->nfrac == b->nfrac || branch_rule(pool) != 2) {
            if ((r = fraction_count_rule(a, b)) != kNone) return r;
            if ((r = gub_sibling_rule(a, b, pool, true)) != kNone) return r;
            return direction_rule(a, b, pool);
        }
        return a->nfrac < b->nfrac;
    }
    return A < B;
}

int node_smallestBound2(const node *a, const node *b, const node_pool *pool)
{
    int r = benign_rule(a, b);
    if (r != kNone) return r;
    const double A = a->bound, B = b->bound;
    if (A != B) return A < B;
    if (!is_var_branch(a) || !is_var_branch(b)) return 0;
    const int d = pool->branch_dir;
    const bnb *o = pool->owner;
    const bool cond = d == 3 || (d == 0 && o && o->search_status == 3 && std::fabs(A - gbound(pool)) < rel_tol(pool));
    if ((r = sibling_incumbent_rule(a, b, pool, cond)) != kNone) return r;
    if (a->mod_index >= 0 && b->mod_index >= 0) {
        if (a->depth != b->depth) return a->depth < b->depth;
        if ((r = gub_sibling_rule(a, b, pool, false)) != kNone) return r;
        return direction_rule(a, b, pool);
    }
    return 0;
}

int node_bestEstimate(const node *a, const node *b, const node_pool *pool)
{
    int r = benign_rule(a, b);
    if (r != kNone) return r;
    if ((r = sibling_incumbent_rule(a, b, pool, pool->branch_dir == 3)) != kNone) return r;
    const double ka = a->bound + a->estimate, kb = b->bound + b->estimate;
    if (ka == kb) {
        if (a->depth > b->depth) return 1;
        if (a->depth == b->depth && std::fabs(b->frac) < std::fabs(a->frac)) return direction_rule(a, b, pool);
        return 0;
    }
    return ka < kb;
}

int node_worstEstimate(const node *a, const node *b, const node_pool *pool)
{
    int r = benign_rule(a, b);
    if (r != kNone) return r;
    const double ka = a->bound + a->estimate, kb = b->bound + b->estimate;
    if (ka == kb &&
        (a->depth < b->depth || (a->depth == b->depth && std::fabs(b->frac) < std::fabs(a->frac))))
        return direction_rule(a, b, pool);
    return ka > kb;
}
