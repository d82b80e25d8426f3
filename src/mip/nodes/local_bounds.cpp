/* Raising node bounds along the tree: an interior node's bound is the
 * smallest bound among its children. */
#include "mip/nodes/local_bounds.h"

#include <algorithm>

#include "mip/bnb/bnb.h"
#include "mip/bnb/bnb_calls.h"
#include "mip/nodes/model_calls.h"

namespace {

bool multi(const bnb *b)
{
    return b->parts.n_parts != 0;
}

double cutoff(const bnb *b)
{
    if (multi(b) && b->parts.part_prune) return b->parts.part_prune[b->parts.cur_part];
    return b->prune_obj;
}

bool in_band(const bnb *b, double d)
{
    return d >= (1.0 - b->tol.rel_opt_tol) * cutoff(b);
}

/* Steps up from a with the bound v; limit: clamp stored bounds to ±1e30. */
int propagate(bnb *b, int a, int *cut_node, double v, bool limit, int reason)
{
    node *nodes = b->node_pool.nodes;
    while (a >= 0) {
        const node &p = nodes[a];
        double d = v;
        if (p.flags & NODE_HAS_LEFT) d = std::min(d, nodes[p.left].bound);
        if (p.flags & NODE_HAS_RIGHT) d = std::min(d, nodes[p.right].bound);
        if (d <= p.bound) return 0;
        if (in_band(b, d)) *cut_node = a;
        nodes[a].bound = limit ? std::clamp(d, -1e30, 1e30) : d;
        v = d;
        a = p.parent;
    }
    if (!multi(b)) {
        if (v > b->global_bound) {
            bnb_update_global_bound(b, nullptr, nullptr, 0, 0, reason, v, 0.0);
            return 1;
        }
        return 0;
    }
    const int t = b->parts.cur_part;
    if (v > b->parts.part_bound[t]) {
        double nb = v;
        if (b->parts.part_status && (b->parts.part_status[t] == 3 || b->parts.part_status[t] == 4))
            nb = std::min(nb, b->parts.part_best[t] * b->lpdata.objsign);
        b->parts.part_bound[t] = nb;
        return 1;
    }
    return 0;
}

}  // namespace

int bound_updateLocalBounds(bnb *b, int nd, int *cut_node, double v)
{
    *cut_node = -1;
    return propagate(b, b->node_pool.nodes[nd].parent, cut_node, v, true, 6);
}

int bound_dead_updateLocalBounds(bnb *b, int nd, int *cut_node)
{
    *cut_node = -1;
    node *nodes = b->node_pool.nodes;
    int t = nd;
    for (;;) {
        const int p = nodes[t].parent;
        if (p < 0) break;
        const node &pp = nodes[p];
        const bool both = (pp.flags & NODE_HAS_LEFT) && (pp.flags & NODE_HAS_RIGHT);
        if (both) break;
        t = p;
    }
    if (t != nd) *cut_node = t;
    const int p = nodes[t].parent;
    if (p < 0) return 0;
    node &pp = nodes[p];
    const bool t_left = (pp.flags & NODE_HAS_LEFT) && pp.left == t;
    const int s = t_left ? pp.right : pp.left;
    if (!(pp.flags & (t_left ? NODE_HAS_RIGHT : NODE_HAS_LEFT))) return 0;
    pp.bound = nodes[s].bound;
    return propagate(b, pp.parent, cut_node, pp.bound, false, 7);
}

void bnb_setup_sc_constrains(bnb *b)
{
    const lpdata &lp = b->lpdata;
    for (int i = 0; i < lp.m; ++i)
        if ((lp.rflag[i] & LPD_RF_ASEQ) && (lp.rtype[i] == 1 || lp.rtype[i] == -1)) bnb_modify_contype(b, i, 'E');
}

int bnb_restore_sc_constrains(bnb *b)
{
    const lpdata &lp = b->lpdata;
    int changed = 0;
    for (int i = 0; i < lp.m; ++i)
        if ((lp.rflag[i] & LPD_RF_ASEQ) && (lp.rtype[i] == 1 || lp.rtype[i] == -1)) {
            bnb_modify_contype(b, i, lp.rtype[i] == 1 ? 'L' : 'G');
            changed = 1;
        }
    return changed;
}
