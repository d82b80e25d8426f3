/* Pseudocosts: the first observation of a direction replaces the value,
 * later ones are averaged with a weight; values are capped by the gap to
 * the cutoff, and infeasible children inflate them. */
#include "mip/nodes/pseudocosts.h"

#include <algorithm>
#include <cmath>

#include "mip/bnb/bnb.h"

namespace {

struct reference {
    bool has_cutoff;
    double cf;
    double cap;
};

reference reference_values(const bnb *b)
{
    reference r{false, 1e30, 1e20};
    if (b->search_status == 3) {
        r.has_cutoff = true;
        r.cf = b->prune_obj;
    } else if (b->strat.use_cutoff_obj) {
        r.has_cutoff = true;
        r.cf = b->strat.cutoff_obj * b->lpdata.objsign;
    }
    if (r.has_cutoff) {
        const double gap = std::fabs(b->global_bound - r.cf);
        r.cap = gap >= 1e17 ? 1e20 : 1000.0 * gap;
    }
    return r;
}

/* Stores one observation into the direction's arrays. */
void store(float *pc, float *gain_pair, double gain, double value)
{
    if (gain_pair[1] >= 0.0f) gain_pair[0] = gain_pair[1];
    gain_pair[1] = static_cast<float>(gain);
    *pc = static_cast<float>(value);
}

}  // namespace

void node_update_pseudocosts(int nd, bnb *b, int src)
{
    const node &c = b->node_pool.nodes[nd];
    if (c.parent < 0 || (c.mod_kind != MOD_UB && c.mod_kind != MOD_LB)) return;
    const int j = c.mod_index;
    const int k = j >= 0 ? b->int_index()[j] : -1;
    if (k < 0) return;
    const node &p = b->node_pool.nodes[c.parent];
    reference ref = reference_values(b);
    const double d = c.bound - p.bound;
    const double gp = ref.has_cutoff ? std::fabs(p.bound - ref.cf) : 1e20;
    const double gg = ref.has_cutoff ? std::fabs(b->global_bound - ref.cf) : 1e20;
    const bool up = c.mod_kind == MOD_LB;
    const int bit = up ? INTF_PC_UP : INTF_PC_DOWN;
    int &flags = b->int_flags()[k];
    double w;
    double gain = 0.0, extra = 0.0, mult = 1.0;
    const double dist = std::max(static_cast<double>(c.frac), 1e-5);
    bool solved_gain = true;
    if (!(flags & bit)) {
        if (src == -1) {
            if (!ref.has_cutoff) return;
            if (c.depth < 11) ref.cap *= 2.0;
        }
        flags |= bit;
        w = 1.0;
    } else {
        w = b->tol.pscost_factor;
        if (src == -1) {
            solved_gain = false;
            gain = 0.0;
            extra = ref.has_cutoff ? gg : std::fabs(c.bound) * 0.1 + 1.0;
            mult = (b->int_ub()[k] - static_cast<long long>(b->int_lb()[k])) < 21 ? 2.0 : 1.0;
        }
    }
    if (solved_gain) {
        if (!ref.has_cutoff) {
            gain = d / dist;
        } else if (gp > 0.01 * (std::fabs(ref.cf) + 1.0)) {
            gain = d * ref.cap / (dist * gp);
        } else {
            gain = d / dist;
            if (gp < 1e-6 * (std::fabs(ref.cf) + 1.0)) gain *= 10.0;
        }
        if (gain < -1e-8) gain = 0.0;
        extra = 0.0;
        mult = 1.0;
    }
    float *pc = up ? &b->pc_up()[k] : &b->pc_down()[k];
    float *pair = up ? &b->pc_up_gain()[2 * k] : &b->pc_down_gain()[2 * k];
    const double v = std::min(((extra + *pc) * (1.0 - w) + gain * w) * mult, ref.cap);
    store(pc, pair, gain, v);
}

void node_update_pseudocosts2(bnb *b, int k, int src, int dir, double parent_obj, double child_obj, double dist,
                              double weight)
{
    if (k < 0) return;
    const bool up = dir == 1;
    const int bit = up ? INTF_PC_UP : INTF_PC_DOWN;
    int &flags = b->int_flags()[k];
    const reference ref = reference_values(b);
    const double dd = std::max(dist, 1e-5);
    double w, a, mult = 1.0;
    if (!(flags & bit)) {
        if (src == -1) return;
        flags |= bit;
        w = 1.0;
    } else {
        w = weight;
    }
    if (src == -1) {
        if (ref.has_cutoff) {
            a = 2.0 * std::min(std::fabs(ref.cf - parent_obj * b->lpdata.objsign) / dd, ref.cap);
            mult = 1.1;
        } else {
            a = 0.0;
            mult = 2.0;
        }
    } else {
        a = std::fabs(child_obj - parent_obj) / dd;
        if (a < -1e-8) a = 0.0;
        if (a / (std::fabs(parent_obj) + 1.0) < 1e-9) w = std::max(w, 0.999);
    }
    float *pc = up ? &b->pc_up()[k] : &b->pc_down()[k];
    float *pair = up ? &b->pc_up_gain()[2 * k] : &b->pc_down_gain()[2 * k];
    const double v = std::min(((1.0 - w) * *pc + w * a) * mult, ref.cap);
    store(pc, pair, a, v);
    int *cnt = up ? b->pc_up_count() : b->pc_down_count();
    ++cnt[k];
}
