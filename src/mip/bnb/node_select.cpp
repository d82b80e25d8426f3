/* Node selection: the pools, heaps and roots of the search, the choice of
 * the next node among the child list, the delay list and the heap, and the
 * end of long dives. */
#include <algorithm>
#include <cmath>

#include "mip/bnb/bnb_calls.h"
#include "mip/bnb/bnb_services.h"
#include "mip/bnb/bnb_standin_calls.h"
#include "mip/bnb/node_loop.h"
#include "mip/branch/branching.h"
#include "mip/tighten/tighten.h"
#include "mip/cuts/cut_pool.h"
#include "mip/nodes/basic_pool.h"
#include "mip/nodes/heap.h"
#include "mip/nodes/node_orders.h"
#include "model/model.h"

namespace {

int mip_print_level(const bnb *b)
{
    int lv = 0;
    if (b->model && KXgetModelIntParameter(b->model, KX_IPARAM_MIP_PRINTLEVEL, &lv)) lv = 0;
    return lv;
}

double sense_of(const bnb *b) { return b->lpdata.objsense < 0 ? -1.0 : 1.0; }

int n_cuts(const bnb *b)
{
    int u = 0;
    if (KXgetCutsInfo(b->model, &u, nullptr) != 0) u = 0;
    return u;
}

/* The delay pool keys of the heaps: distance of the current bounds from
 * the incumbent. */
int key_single(bnb *b, int, int) { return bnb_cal_LB_val(b); }
int key_parts(bnb *b, int, int) { return bnb_cal_LB_val_indep(b); }

node &nd_of(bnb *b, int i) { return b->node_pool.nodes[i]; }

heap *cur_heap(bnb *b)
{
    if (b->parts.n_parts != 0 && b->parts.part_trees) return &b->parts.part_trees[b->parts.cur_part];
    return &b->node_heap;
}

void clear_in_list(bnb *b, int i) { nd_of(b, i).flags &= static_cast<uint8_t>(~NODE_IN_LIST); }

/* Makes room for need more entries in the delay list: first the
 * backtrack-pool reduction, then, when still full, its oldest entries go
 * to the heap. */
int room_in_delay(bnb *b, int need)
{
    if (b->n_delay + need <= 4) return 0;
    b->bt_pool = b->delay_list;
    b->bt_len = b->n_delay;
    const int rc = b->parts.n_parts != 0 ? reduce_backtrac_pool_ipt(b, 1, b->parts.cur_part)
                                         : reduce_backtrac_pool(b, 1);
    b->n_delay = b->bt_len;
    if (rc) return rc;
    while (b->n_delay + need > 4) {
        const int x = b->delay_list[0];
        clear_in_list(b, x);
        if (heap_insert(cur_heap(b), x, &b->node_pool)) {
            nd_of(b, x).flags |= NODE_IN_LIST;
            return KXERR_OUT_OF_MEMORY;
        }
        for (int t = 1; t < b->n_delay; ++t) b->delay_list[t - 1] = b->delay_list[t];
        --b->n_delay;
    }
    return 0;
}

/* Sets a node aside: into the delay list while the pool is small, else
 * into the heap. */
int set_aside(bnb *b, int x)
{
    if (b->node_pool.used < 100000) {
        if (const int rc = room_in_delay(b, 1)) return rc;
        b->delay_list[b->n_delay++] = x;
        nd_of(b, x).flags |= NODE_IN_LIST;
        return 0;
    }
    clear_in_list(b, x);
    return heap_insert(cur_heap(b), x, &b->node_pool) ? KXERR_OUT_OF_MEMORY : 0;
}

bool take_from(int32_t *list, int32_t &len, int x)
{
    for (int t = 0; t < len; ++t)
        if (list[t] == x) {
            for (int r = t + 1; r < len; ++r) list[r - 1] = list[r];
            --len;
            return true;
        }
    return false;
}

bool preferred(bnb *b, int a, int c) { return b->node_cmp(&nd_of(b, a), &nd_of(b, c), &b->node_pool) != 0; }

/* The two children of one column: the branch direction the GUB row of the
 * column asks for, or -1 when it does not decide. */
int gub_choice(bnb *b, int c1, int c2)
{
    if (!b->gub_row_of_col || b->parts.n_parts != 0 || b->strat.branch_rule == 2) return -1;
    const node &a = nd_of(b, c1), &c = nd_of(b, c2);
    if (a.mod_index != c.mod_index) return -1;
    if ((a.mod_kind != MOD_UB && a.mod_kind != MOD_LB) || (c.mod_kind != MOD_UB && c.mod_kind != MOD_LB)) return -1;
    const int j = a.mod_index;
    if (j < 0 || j >= b->lpdata.n) return -1;
    const int v = b->gub_row_of_col[j];
    if (v == 0 || std::abs(v) > b->lpdata.m) return -1;
    const int want = v > 0 ? MOD_UB : MOD_LB;
    return a.mod_kind == want ? c1 : c2;
}

/* Whether child 0 of three is clearly better than child 1. */
bool clearly_better(bnb *b)
{
    const double b0 = nd_of(b, b->child_list[0]).bound, b1 = nd_of(b, b->child_list[1]).bound;
    const double d = std::fabs(b0 - b1);
    const int f0 = nd_of(b, b->child_list[0]).nfrac, f1 = nd_of(b, b->child_list[1]).nfrac;
    if (b->parts.n_parts != 0) return d > 0.001 * std::fabs(b0);
    if (b->prune_obj >= 1e30) return d > 0.001 * std::fabs(b0) && f0 <= f1 + 5;
    return (d > 0.5 * (std::fabs(b0 - b->prune_obj) + 1) || d > 0.001 * std::fabs(b0)) && f0 <= f1 + 100;
}

}  // namespace

int bnb_init_loop(bnb *b, int update_bound)
{
    KXmodel model = b->model;
    const int n = b->lpdata.n, m = b->lpdata.m;
    int rc = 0;
    if (node_create_NodePool(&b->node_pool, b->strat.node_pool_init > 0 ? b->strat.node_pool_init : 32000,
                             b->print_level, b->strat.branch_dir, b->ipdata.nbin, model))
        return KXERR_OUT_OF_MEMORY;
    b->node_pool.int_index = b->ipdata.col2int;
    b->node_pool.owner = b;
    b->node_pool.ref_bound = b->global_bound;
    if (bnb_increase_work(b)) return KXERR_OUT_OF_MEMORY;
    if (bnb_setup_gub_lists(b)) return KXERR_OUT_OF_MEMORY;
    if (update_bound)
        rc = bnb_update_global_bound(b, b->node_sol.x, nullptr, 1, 0, 3, sense_of(b) * b->node_sol.obj,
                                     b->lim.time_limit);
    if (!b->nonlinear) {
        const long long den = (m / 8 + n / 4 + 4) / 4;
        const long long num = 25LL * (n + m) + 5LL * b->row_nnz;
        const long long slots = std::max(100LL, den > 0 ? num / den : num);
        const long long u = n_cuts(b);
        long long o = std::max({400LL, u, (m + u) / 1000});
        const long long ns = b->ns_cuts;
        if (ns <= 1000)
            o = std::max(o, u + ns / 10);
        else if (ns <= 9999)
            o += ns / 10;
        else
            o += 1000;
        if (100 * o < b->max_cut_rows && o <= 99999) o *= 100;
        if (node_create_BasicPool(&b->basic_pool, static_cast<int>(std::min(slots, 1LL << 28)), n,
                                  static_cast<int>(m + u), static_cast<int>(o)))
            return KXERR_OUT_OF_MEMORY;
        b->basis_rows_cap = static_cast<int>(m + u + o);
    }
    node_order_fn cmp = node_smallestBound;
    switch (b->strat.node_sel_rule) {
    case 1: cmp = node_depthfirst_smallestBound; break;
    case 2: cmp = node_largestBound; break;
    case 5:
    case 6: cmp = node_bestEstimate; break;
    case 7: cmp = node_worstEstimate; break;
    default: break;
    }
    const int lbn = b->strat.local_branch_num;
    bnb_parts &p = b->parts;
    if (p.n_parts > 0 && p.part_trees && p.part_root) {
        for (int k = 0; k < p.n_parts; ++k) {
            int r = -1;
            if (node_get_freeNode(&b->node_pool, &r)) return KXERR_OUT_OF_MEMORY;
            node_initialize(r, -1, 0, &b->node_pool)->bound = -1e30;
            p.part_root[k] = r;
            if (heap_initialize(&p.part_trees[k], cmp, key_parts, lbn)) return KXERR_OUT_OF_MEMORY;
        }
        b->node_cmp = cmp;
        nd_of(b, p.part_root[0]).flags |= NODE_IN_LIST;
        for (int k = 1; k < p.n_parts; ++k)
            if (heap_insert(&p.part_trees[k], p.part_root[k], &b->node_pool)) return KXERR_OUT_OF_MEMORY;
        b->n_child = 1;
        b->child_list[0] = p.part_root[0];
        b->n_delay = 0;
        b->node_count = p.n_parts;
        b->node_pool.ref_bound = p.part_bound ? p.part_bound[0] : b->global_bound;
    } else {
        int r = -1;
        if (node_get_freeNode(&b->node_pool, &r)) return KXERR_OUT_OF_MEMORY;
        node_initialize(r, -1, 0, &b->node_pool);
        b->top_node = r;
        if (heap_initialize(&b->node_heap, cmp, key_single, lbn)) return KXERR_OUT_OF_MEMORY;
        b->node_cmp = cmp;
        node &root = nd_of(b, r);
        root.flags |= NODE_IN_LIST;
        root.bound = -1e30;
        root.nfrac = 1;
        b->child_list[0] = r;
        b->n_child = 1;
        b->n_delay = 0;
        b->node_count = 1;
    }
    b->bt_pool = b->delay_list;
    b->bt_len = 0;
    b->nnum = b->pnum = -1;
    KXresetSlackCounter(model);
    b->simple_enum_ok = bnb_check_if_simple_enum(b, b->int_work, b->int_work ? b->int_work + n : nullptr);
    b->polish_mark = b->Branch_count;
    return rc;
}

int bnb_selectNode(bnb *b, int restart, int *load_basic)
{
    const int s = b->top_sol_loaded;
    b->top_sol_loaded = 0;
    *load_basic = 0;
    b->pnum = b->nnum;
    heap *h = cur_heap(b);
    const double sense = sense_of(b);
    int sel = -1;
    bool from_child = false, child0 = false, was_next = false;
    int rc = 0;

    if (b->next_node >= 0) {
        const int x = b->next_node;
        if (take_from(b->child_list, b->n_child, x) || take_from(b->delay_list, b->n_delay, x)) {
            clear_in_list(b, x);
            ++b->dive_count;
            sel = x;
            was_next = true;
        }
    }
    if (sel < 0 && restart) {
        for (int t = 0; t < b->n_child && rc == 0; ++t) {
            clear_in_list(b, b->child_list[t]);
            if (heap_insert(h, b->child_list[t], &b->node_pool)) {
                nd_of(b, b->child_list[t]).flags |= NODE_IN_LIST;
                /* keep what did not reach the heap */
                for (int r = t; r < b->n_child; ++r) b->child_list[r - t] = b->child_list[r];
                b->n_child -= t;
                rc = KXERR_OUT_OF_MEMORY;
            }
        }
        if (rc == 0) {
            b->n_child = 0;
            double t = 0.01 * sense * b->best_obj + 0.99 * b->global_bound;
            if (b->parts.n_parts != 0 && b->parts.part_best && b->parts.part_bound) {
                const int k = b->parts.cur_part;
                t = 0.01 * sense * b->parts.part_best[k] + 0.99 * b->parts.part_bound[k];
            }
            int kept = 0;
            for (int r = 0; r < b->n_delay; ++r) {
                const int x = b->delay_list[r];
                if (rc == 0 && nd_of(b, x).bound >= t) {
                    clear_in_list(b, x);
                    if (heap_insert(h, x, &b->node_pool) == 0) continue;
                    nd_of(b, x).flags |= NODE_IN_LIST;
                    rc = KXERR_OUT_OF_MEMORY;
                }
                b->delay_list[kept++] = x;
            }
            b->n_delay = kept;
        }
    } else if (sel < 0) {
        if (b->n_child == 4) {
            int *c = b->child_list;
            const bool first_best = preferred(b, c[0], c[1]) && preferred(b, c[0], c[2]) && preferred(b, c[0], c[3]);
            const double b0 = nd_of(b, c[0]).bound, b1 = nd_of(b, c[1]).bound;
            if (!first_best || std::fabs(b0 - b1) <= 0.001 * std::fabs(b0)) {
                const int x = c[0];
                c[0] = c[1], c[1] = c[2], c[2] = c[3];
                b->n_child = 3;
                rc = set_aside(b, x);
            } else if (!preferred(b, c[2], c[3])) {
                const int x = c[2];
                c[2] = c[3];
                b->n_child = 3;
                rc = set_aside(b, x);
            } else {
                b->n_child = 3;
                rc = set_aside(b, c[3]);
            }
        }
        if (rc == 0 && b->n_child == 3) {
            int *c = b->child_list;
            if (preferred(b, c[0], c[1]) && preferred(b, c[0], c[2]) && clearly_better(b)) {
                /* dive into the first, the other two set aside */
                const int x0 = c[0], x1 = c[1], x2 = c[2];
                b->n_child = 0;
                if ((rc = room_in_delay(b, 2)) == 0 && (rc = set_aside(b, x1)) == 0) rc = set_aside(b, x2);
                sel = x0;
                child0 = true;
            } else {
                const int x0 = c[0], x1 = c[1], x2 = c[2];
                b->n_child = 0;
                rc = set_aside(b, x0);
                int pick = gub_choice(b, x1, x2);
                if (pick < 0) pick = preferred(b, x1, x2) ? x1 : x2;
                sel = pick;
                b->child_list[0] = pick == x1 ? x2 : x1;
                b->n_child = 1;
            }
            from_child = true;
        } else if (rc == 0 && b->n_child == 2) {
            const int x0 = b->child_list[0], x1 = b->child_list[1];
            sel = preferred(b, x0, x1) ? x0 : x1;
            /* either child of the node just solved continues the dive */
            child0 = true;
            b->child_list[0] = sel == x0 ? x1 : x0;
            b->n_child = 1;
            from_child = true;
        } else if (rc == 0 && b->n_child == 1) {
            sel = b->child_list[0];
            b->n_child = 0;
            from_child = true;
            child0 = true;
        }
        if (rc == 0 && sel >= 0) {
            clear_in_list(b, sel);
            ++b->dive_count;
        }
    }
    if (rc == 0 && sel < 0) {
        b->dive_count = 1;
        if (b->n_delay > 0) {
            sel = b->delay_list[--b->n_delay];
            clear_in_list(b, sel);
        } else {
            rc = heap_extractBest(h, &sel, &b->node_pool);
            if (rc) sel = -1;
        }
    }
    if (rc) {
        if (mip_print_level(b) > 10) KXlogmod(b->model, 1, "\nFailed to selected next node (%d), err:%d", -1, rc);
        b->pnum = b->nnum;
        return rc;
    }
    b->nnum = sel;
    b->next_node = -1;
    const node &x = nd_of(b, sel);
    if (s == 4 && ((from_child && child0) || (was_next && x.basis < 0)))
        b->top_sol_loaded = 2;
    else if (x.parent == -1 && (s == 1 || s == 2 || s == 4))
        b->top_sol_loaded = 2;
    else
        *load_basic = 1;
    if (mip_print_level(b) > 10)
        KXlogmod(b->model, 1, "\nSelected next node (%d), var:%d, depth:%d, load_basic:%d", b->nnum, x.mod_index,
                 x.depth, *load_basic);
    return 0;
}

int bnb_test_local_pool(bnb *b, int k)
{
    const int d = b->dive_count;
    const bool has_inc = b->search_status == 3;
    if (!((k < d && has_inc && k < b->LP_count - b->lp_at_sol) || 10LL * k < d)) return 0;
    heap *h = cur_heap(b);
    for (int *list : {b->child_list, b->delay_list}) {
        int32_t &len = list == b->child_list ? b->n_child : b->n_delay;
        for (int t = 0; t < len; ++t) {
            clear_in_list(b, list[t]);
            if (heap_insert(h, list[t], &b->node_pool)) {
                nd_of(b, list[t]).flags |= NODE_IN_LIST;
                for (int r = t; r < len; ++r) list[r - t] = list[r];
                len -= t;
                return KXERR_OUT_OF_MEMORY;
            }
        }
        len = 0;
    }
    return 0;
}
