/* Fixing by a dual bound: with reduced costs d and their constant c0 from
 * some LP solve, the dual bound of a box is c0 + sum d_j b_j (b_j the
 * bound where the reduced cost holds column j).  Every integer column
 * whose reduced cost alone would spend the gap to the cutoff after one
 * unit of movement is fixed at the bound where the LP holds it, and every
 * semicontinuous switch whose setting would force such a cost is fixed.
 * Three variants: the top bounds, the tree (global at a tree root,
 * recorded on the node's path elsewhere), and the caller's own arrays. */
#include <algorithm>
#include <cmath>

#include "mip/bnb/bnb_services.h"
#include "mip/nodes/model_calls.h"
#include "mip/nodes/modification.h"
#include "mip/tighten/tighten.h"

namespace {

constexpr int kIntUbInf = 2147483644;   /* above: +infinite */
constexpr int kIntLbInf = -2147483645;  /* below: -infinite */

double sense_of(const bnb *b) { return b->lpdata.objsign < 0 ? -1.0 : 1.0; }

enum Variant { kTop, kTree, kLocal };

struct Prep {
    double U = 0, l = 0, G = 0, f = 0, T = 0;
};

/* Eligibility, cutoff, gap and threshold; false when nothing may be done.
 * *infeasible is set when the box is proven infeasible (top and local). */
bool prepare(bnb *b, Variant v, double z, Prep &p, bool *infeasible)
{
    *infeasible = false;
    const lpdata &lp = b->lpdata;
    const double s = sense_of(b);
    const bool has_cut = b->search_status == 3 || b->strat.use_cutoff_obj > 0;
    if (has_cut) {
        if (lp.has_nl && !lp.nlp_convex) return false;
    } else if (lp.has_nl || lp.obj_nnz != 0) {
        return false;
    }
    const double F = v == kTree ? b->strat.redcost_fix_cutoff_tree : b->strat.redcost_fix_cutoff;
    if (!(F > 0)) return false;
    if (v == kLocal && b->parts.n_parts != 0) return false;

    if (lp.obj_nnz == 0 && !lp.has_nl) p.U = lp.objconst;
    else if (b->search_status == 3)
        p.U = s * (b->strat.use_cutoff_obj ? std::min(b->prune_obj, s * b->strat.cutoff_obj) : b->prune_obj);
    else p.U = b->strat.cutoff_obj;
    p.l = std::min(1e-5 * std::sqrt(std::max(1.0, b->obj_norm / (lp.n + 1))), 0.1);
    if (v == kTree) {
        p.G = std::fabs(p.U - z);
    } else {
        p.G = (p.U - z) * s;
        if (p.G < -1e-4) {
            *infeasible = true;
            return false;
        }
        if (v == kLocal) p.G = std::max(p.G, 0.0);
    }
    const double r = p.G / (std::fabs(p.U) + 1);
    const bool nl = lp.has_nl != 0;
    double f;
    if (r < 1e-4) f = nl ? 0.6499999999999999 : 0.85;
    else if (r < 1e-3) f = nl ? 0.7 : 0.9;
    else if (r < 1e-2) f = nl ? 0.75 : 0.95;
    else f = nl ? 0.79 : 0.99;
    p.f = std::min(f, F);
    if (v == kLocal && p.f == 0) return false;
    p.T = p.l * std::max(1.0, p.G) + p.G;
    return true;
}

bool at_tree_root(const bnb *b, int nd)
{
    if (nd < 0) return true;
    if (b->parts.n_parts != 0 && b->parts.part_root && b->parts.cur_part >= 0)
        return nd == b->parts.part_root[b->parts.cur_part];
    return nd == b->top_node;
}

/* Fixes integer position k (column j) globally at its other bound:
 * upward raises the lower bound to `to`.  1 when the bound changed. */
int fix_top(bnb *b, int k, int j, bool upward, double to, bool *crossed)
{
    ipdata &ip = b->ipdata;
    const int v = static_cast<int>(std::trunc(to));
    int changed = 0;
    if (upward) {
        b->col_lb[j] = v;
        if (v > ip.ilb[k]) {
            lpdata_update_row_lbound(&b->lpdata, j, ip.ilb[k], v);
            ip.ilb[k] = v;
            const double val = v;
            bnb_KXmodifyLowerBounds(b, 1, &j, &val);
            changed = 1;
        }
    } else {
        b->col_ub[j] = v;
        if (v < ip.iub[k]) {
            lpdata_update_row_ubound(&b->lpdata, j, ip.iub[k], v);
            ip.iub[k] = v;
            const double val = v;
            bnb_KXmodifyUpperBounds(b, 1, &j, &val);
            changed = 1;
        }
    }
    if (ip.iub[k] < ip.ilb[k]) *crossed = true;
    return changed;
}

/* Records a fixing of integer position k at node nd: the marked path node,
 * a binary fixing on the node's chain, the node's own modification or a
 * node inserted above it, in that order.  false when no record could be
 * had. */
bool record_at_node(bnb *b, int nd, int k, int j, bool upward, int *mark_lb, int *mark_ub)
{
    ipdata &ip = b->ipdata;
    node_pool &pool = b->node_pool;
    const int target = upward ? ip.iub[k] : ip.ilb[k];
    int *marks = upward ? mark_lb : mark_ub;
    if (!(marks && marks[k] > 0) && b->col_lb[j] == 0.0 && b->col_ub[j] == 1.0) {
        int e = -1;
        if (node_get_freebinNode(&pool, &e)) return false;
        pool.bins[e].code = upward ? j : ~j;
        pool.bins[e].next = pool.nodes[nd].bin_list;
        pool.nodes[nd].bin_list = e;
        int infeas = 0;
        apply_bin_node_modification(e, b, 1, 1, &infeas);
        return true;
    }
    node *cur = nullptr;
    return modify_int_bound_tree(b, k, j, upward ? 0 : 1, target, nd, mark_lb, mark_ub, &cur) == 0;
}

}  // namespace

double bnb_cal_dual_obj_top(bnb *b, const double *d, double c0)
{
    const double s = sense_of(b);
    double z = c0;
    for (int j = 0; j < b->lpdata.n; ++j) z += d[j] * (s * d[j] < 0 ? b->col_ub[j] : b->col_lb[j]);
    return z;
}

namespace {

double dual_obj(bnb *b, const double *d, const int *ilb, const int *iub, const double *lb, const double *ub,
                double c0, int *ninf, bool local)
{
    const double s = sense_of(b);
    const double t = std::min(b->tol.feas_tol, 1e-7);
    const int *col2int = b->int_index();
    double z = c0;
    *ninf = 0;
    for (int j = 0; j < b->lpdata.n; ++j) {
        const double dj = s * d[j];
        if (local && std::fabs(d[j]) <= 1e-12) continue;
        const int k = col2int ? col2int[j] : -1;
        if (k >= 0) {
            const int bound = dj < 0 ? iub[k] : ilb[k];
            if (bound > kIntUbInf || bound < kIntLbInf) {
                if (std::fabs(dj) > t) ++*ninf;
                continue;
            }
            z += d[j] * bound;
        } else {
            const double bound = dj < 0 ? ub[j] : lb[j];
            if (std::fabs(bound) >= 1e30) continue;
            z += d[j] * bound;
        }
    }
    return z;
}

}  // namespace

double bnb_cal_var_dual_obj_tree(bnb *b, const double *d, int *ninf, double c0)
{
    return dual_obj(b, d, b->int_lb(), b->int_ub(), b->col_lb, b->col_ub, c0, ninf, false);
}

double bnb_cal_var_dual_obj_local(bnb *b, const double *d, const int *ilb, const int *iub, const double *lb,
                                  const double *ub, double c0, int *ninf)
{
    return dual_obj(b, d, ilb, iub, lb, ub, c0, ninf, true);
}

int bnb_try_fixe_on_top_use_dual(bnb *b, double *d, double c0)
{
    Prep p;
    bool infeasible = false;
    const double z = bnb_cal_dual_obj_top(b, d, c0);
    if (!prepare(b, kTop, z, p, &infeasible)) return infeasible ? -1 : 0;
    const double s = sense_of(b);
    ipdata &ip = b->ipdata;
    int count = 0;
    bool crossed = false;
    const SClist &sc = b->sc_list;
    for (int e = 0; e < sc.len; ++e) {
        const int sw = sc.entries[e].swcol, kc = sc.entries[e].sccol;
        const int ks = b->int_index()[sw];
        if (ks < 0 || b->col_lb[kc] != 0 || b->col_lb[sw] != 0 || b->col_ub[sw] != 1) continue;
        const double dk = s * d[kc];
        if (dk < 0 && std::fabs(dk) * b->col_ub[kc] * p.f > p.T) count += fix_top(b, ks, sw, true, 1, &crossed);
        else if (dk > 0 && std::fabs(dk) * p.f * sc.entries[e].loratio > p.T)
            count += fix_top(b, ks, sw, false, 0, &crossed);
    }
    for (int k = 0; k < ip.nint; ++k) {
        const int j = ip.intcol[k];
        const double dj = s * d[j];
        if (dj == 0 || b->col_lb[j] == b->col_ub[j] || p.f <= 0) continue;
        if (!(std::fabs(dj) * p.f > p.T)) continue;
        const double to = dj < 0 ? b->col_ub[j] : b->col_lb[j];
        if (std::fabs(to) >= 1e30) continue;
        count += fix_top(b, k, j, dj < 0, to, &crossed);
        ++b->n_fixed_ints;
        ++b->nfix_pending;
    }
    return crossed ? -1 : count;
}

int bnb_try_fixe_on_tree_use_dual(bnb *b, double *d, int nd, int *mark_lb, int *mark_ub, double c0)
{
    int ninf = 0;
    const double z = bnb_cal_var_dual_obj_tree(b, d, &ninf, c0);
    if (ninf > 0) return 0;
    Prep p;
    bool infeasible = false;
    if (!prepare(b, kTree, z, p, &infeasible)) return 0;
    const double s = sense_of(b);
    ipdata &ip = b->ipdata;
    const bool top = at_tree_root(b, nd);
    const bool parts = b->parts.n_parts != 0 && b->parts.col_part;
    int count = 0;
    bool crossed = false, stop = false;

    /* One fixing decision: upward raises the lower bound to the upper. */
    auto fix = [&](int k, int j, bool upward, double dj_abs) -> bool {
        if (top) {
            fix_top(b, k, j, upward, upward ? ip.iub[k] : ip.ilb[k], &crossed);
            ++b->n_fixed_ints;
            ++b->nfix_pending;
            ++count;
            return true;
        }
        if (stop && dj_abs > 0.5 * p.T) return true;
        if (!record_at_node(b, nd, k, j, upward, mark_lb, mark_ub)) return false;
        ++count;
        return true;
    };

    const SClist &sc = b->sc_list;
    for (int e = 0; e < sc.len; ++e) {
        const int sw = sc.entries[e].swcol, kc = sc.entries[e].sccol;
        const int ks = b->int_index()[sw];
        if (ks < 0 || b->col_lb[kc] != 0 || ip.ilb[ks] != 0 || ip.iub[ks] != 1) continue;
        const double dk = s * d[kc];
        bool ok = true;
        if (dk < 0 && std::fabs(dk) * b->col_ub[kc] * p.f > p.T) ok = fix(ks, sw, true, 0);
        else if (dk > 0 && std::fabs(dk) * p.f * sc.entries[e].loratio > p.T) ok = fix(ks, sw, false, 0);
        if (!ok) return crossed ? -1 : count;
    }
    const double extra = p.l * std::max(1.0, p.G) + b->obj_step + p.G;
    const long guard_cap = std::max(500000L, 10L * b->lpdata.n);
    for (int k = 0; k < ip.nint; ++k) {
        const int j = ip.intcol[k];
        const double dj = s * d[j];
        if (dj == 0 || ip.ilb[k] == ip.iub[k] || p.f <= 0) continue;
        if (parts && b->parts.col_part[j] != b->parts.cur_part + 1) continue;
        if (!(std::fabs(dj) * p.f > p.T || b->strat.redcost_fix_cutoff_tree * std::fabs(dj) > extra)) continue;
        if (!fix(k, j, dj < 0, std::fabs(dj))) break;
        if (b->node_pool.nfree < 1000 && b->node_pool.capacity > guard_cap) stop = true;
    }
    return crossed ? -1 : count;
}

int bnb_try_fixe_on_local_use_dual(bnb *b, double *d, int *ilb, int *iub, double *lb, double *ub, double c0)
{
    if (b->parts.n_parts != 0) return 0;
    int ninf = 0;
    const double z = bnb_cal_var_dual_obj_local(b, d, ilb, iub, lb, ub, c0, &ninf);
    if (ninf > 0) return 0;
    Prep p;
    bool infeasible = false;
    if (!prepare(b, kLocal, z, p, &infeasible)) return infeasible ? -1 : 0;
    const double s = sense_of(b);
    const ipdata &ip = b->ipdata;
    lpdata *lp = &b->lpdata;
    int count = 0;
    auto fix = [&](int k, int j, bool upward) {
        if (upward) {
            lpdata_update_row_lbound(lp, j, ilb[k], iub[k]);
            ilb[k] = iub[k];
        } else {
            lpdata_update_row_ubound(lp, j, iub[k], ilb[k]);
            iub[k] = ilb[k];
        }
        ++count;
    };
    const SClist &sc = b->sc_list;
    for (int e = 0; e < sc.len; ++e) {
        const int sw = sc.entries[e].swcol, kc = sc.entries[e].sccol;
        const int ks = b->int_index()[sw];
        if (ks < 0 || b->col_lb[kc] != 0 || ilb[ks] != 0 || iub[ks] != 1) continue;
        const double dk = s * d[kc];
        if (dk < -1e-5 && std::fabs(dk) * ub[kc] * p.f > p.T) fix(ks, sw, true);
        else if (dk > 1e-5 && std::fabs(dk) * p.f * sc.entries[e].loratio > p.T) fix(ks, sw, false);
    }
    for (int k = 0; k < ip.nint; ++k) {
        const int j = ip.intcol[k];
        const double dj = s * d[j];
        if (std::fabs(dj) <= 1e-5 || ilb[k] == iub[k] || p.f <= 0) continue;
        if (std::fabs(dj) * p.f > p.T) fix(k, j, dj < 0);
    }
    return count;
}
