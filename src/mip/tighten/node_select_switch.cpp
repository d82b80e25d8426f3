/* Switching the node order while the search runs: a memory guard that
 * turns to worst-bound order when the open nodes pile up (and back when
 * they have thinned out), and the alternation of the best-bound rules
 * between a best-bound phase (code 3) and a diving-like phase (code 5).
 * Every change installs the order and rebuilds every heap with it. */
#include <algorithm>
#include <cmath>

#include "mip/nodes/node_orders.h"
#include "mip/tighten/tighten.h"

namespace {

int waiting_nodes(const bnb *b)
{
    if (b->parts.n_parts == 0 || !b->parts.part_trees) return b->node_heap.count + b->node_heap.delay_len;
    int h = 0;
    for (int k = 0; k < b->parts.n_parts; ++k) h += b->parts.part_trees[k].count + b->parts.part_trees[k].delay_len;
    return h;
}

void install(bnb *b, node_order_fn order)
{
    b->node_cmp = order;
    if (b->parts.n_parts == 0 || !b->parts.part_trees) {
        heap_crossover(&b->node_heap, order, &b->node_pool);
        return;
    }
    for (int k = 0; k < b->parts.n_parts; ++k) heap_crossover(&b->parts.part_trees[k], order, &b->node_pool);
}

node_order_fn order_of_code(int code)
{
    switch (code) {
    case 1: return node_depthfirst_smallestBound;
    case 2: return node_largestBound;
    case 5: case 6: return node_bestEstimate;
    case 7: return node_worstEstimate;
    default: return node_smallestBound;
    }
}

}  // namespace

int set_node_select_rule(bnb *b, int *rule, int min_open, int ncalls, int lp_at_move, int lp_at_switch,
                         double gap_at_switch, int nodes_at_switch, int spare, int nswitches, int alt)
{
    (void)spare;
    const int H = waiting_nodes(b);
    b->node_pool.ref_bound = b->global_bound;
    const double sense = b->lpdata.objsign < 0 ? -1.0 : 1.0;
    const bool has_inc = b->search_status == 3;
    const bool has_ref = has_inc || b->strat.use_cutoff_obj >= 2;
    double G = 0;
    if (has_ref) {
        const double r = has_inc ? b->best_obj : b->strat.cutoff_obj;
        G = std::fabs(r - b->global_bound * sense) / (std::fabs(r) + 1);
    }
    const int A = b->strat.anodes_switch_df;
    const int open = b->node_count;

    /* memory guard */
    if (b->saved_sel_rule == -1 && b->node_cmp != node_largestBound && A >= 0 && open > A) {
        install(b, node_largestBound);
        b->saved_sel_rule = *rule;
        *rule = 1;
        return 0;
    }
    if (b->saved_sel_rule != -1 && *rule == 1) {
        if (A < 0) return 0;
        const long u = A >= 2000 ? 1000 : A / 2;
        if (10L * open >= std::max(9L * A, u)) return 0;
        *rule = b->saved_sel_rule;
        b->saved_sel_rule = -1;
        install(b, order_of_code(*rule));
        return 0;
    }

    /* alternation of the best-bound rules */
    if (b->strat.node_sel_rule != 4 && b->strat.node_sel_rule != 6) return 0;
    const int processed = b->Branch_count;
    const int L = b->LP_count;
    const int used = b->node_pool.used;
    if (*rule == 3) {
        if (processed - nodes_at_switch <= 2000) return 0;
        auto to_dive = [&](node_order_fn order) {
            install(b, order);
            *rule = 5;
            return 1;
        };
        if (G == 0 || G > 0.005 || used > 200000) {
            if (!has_ref) return 0;
            if (used > 500000) {
                if (open > 7500) return to_dive(node_largestBound);
                if (G <= 1e-4) return 0;
            } else if (G > 1e-4) {
                if (!(used > 100000 || open > 5000)) return 0;
            } else if (!(open > 20000)) {
                return 0;
            }
        } else {
            if (!(open > 20000)) return 0;
            if (!has_ref) return 0;
        }
        const int M = std::max(lp_at_switch, lp_at_move);
        if (static_cast<long>(lp_at_switch) + 999 >= L) return 0;
        if (static_cast<long>(L) <= static_cast<long>(M) + 9999) {
            if (used > 300000 && open > 10000) return to_dive(node_largestBound);
            if (static_cast<long>(L) <= static_cast<long>(M) + 3999) return 0;
        }
        return to_dive(open > 5000 || b->node_pool.capacity > 100000 ? node_largestBound : node_bestEstimate);
    }
    if (*rule != 5) return 0;
    if (!has_ref) return 0;
    auto to_bound = [&]() {
        install(b, alt ? node_smallestBound : node_smallestBound2);
        *rule = 3;
        return 1;
    };
    const long P = static_cast<long>(L) - std::max(lp_at_switch, b->lp_at_sol);
    const long K = std::max(1000, b->ipdata.nint);
    const long big = std::max(b->ipdata.nint, 10000);
    if (processed - nodes_at_switch > 5000) return to_bound();
    bool progress = true;
    if (2L * b->open_at_sol > H)
        progress = (P >= 4 * K && gap_at_switch > G) || (P >= K && open <= 99 && min_open < open) ||
                   (P >= big && (open <= 99 || std::max(10L * min_open, 1000L) < open)) ||
                   (P >= 10000 && ncalls > 100);
    const bool grown = (open <= 9999 && open - 10 > min_open) || (open > 10000 && open - 50 > min_open);
    if (progress && grown && nswitches != 0) return to_bound();
    const long since_move = static_cast<long>(L) - std::max(lp_at_move, lp_at_switch);
    if (since_move > 10000 && P > 10000 && since_move > 50L * (H - b->open_at_sol)) return to_bound();
    if (nswitches == 0 && P >= big) return to_bound();
    return 0;
}
