/* The node pre-check: before a node's LP (and again after it when the
 * fixings are to be re-derived) prove the node infeasible or tighten it
 * without an LP: crossing integer bounds, the row test, fixings from the
 * node's own branching change (GUB rows, conflict graph), dual-bound
 * fixing with the kept reduced costs, and repeated integer tightening.
 * The expensive part runs only on some nodes: the first of a plunge,
 * shallow ones, every freq-th of a plunge, or when forced. */
#include <algorithm>

#include "mip/analysis/analysis.h"
#include "mip/tighten/tighten.h"
#include "mip/tighten/tighten_standin_calls.h"

namespace {

/* Bits of the tree presolve level that switch the pre-check on. */
constexpr int kLevelSimple = 2, kLevelDual = 32, kLevelBinRows = 128;
constexpr int kMaxPasses = 11;
constexpr int kShallowDepth = 9;

bool is_tree_root(const bnb *b, int nd)
{
    if (nd < 0) return false;
    if (b->parts.n_parts != 0 && b->parts.part_root && b->parts.cur_part >= 0)
        return nd == b->parts.part_root[b->parts.cur_part];
    return nd == b->top_node;
}

}  // namespace

int simple_check_prob(bnb *b, int hint, int freq, node **nd, node **prev, int force, int *err, int *full, int last)
{
    (void)last;
    *err = 0;
    *full = 0;
    int count = 0;
    ipdata &ip = b->ipdata;
    lpdata &lp = b->lpdata;
    node_pool &pool = b->node_pool;
    for (int k = 0; k < ip.nint; ++k)
        if (ip.iub[k] < ip.ilb[k]) return -1;
    const int level = b->strat.pre_level_tree;
    if (!(level & (kLevelSimple | kLevelDual | kLevelBinRows))) return 0;

    auto reread = [&]() {
        *nd = node_get_pool_node(&pool, b->nnum);
        *prev = node_get_pool_node(&pool, b->pnum);
    };
    const int m = lp.m, nint = ip.nint, n = lp.n;
    int *row_flags = b->int_work;
    const bool room_flags = b->int_work && b->int_work_len >= m;
    auto row_test = [&]() {
        return bnb_test_infeas_rows(b, &lp, room_flags ? row_flags : nullptr, b->col_lb, b->col_ub, 0,
                                    b->tol.feas_tol, b->tol.zero_tol);
    };
    const int cur = b->nnum;
    const node *curnode = node_get_pool_node(&pool, cur);
    const int depth = curnode ? curnode->depth : 0;
    const bool freq_hit = freq > 0 && b->plunge_count % freq == 0;
    const bool wanted = b->plunge_count == 1 || force || freq_hit || (curnode && depth <= kShallowDepth);
    const int open1 = b->node_count + 1;
    const bool bins_oversized = pool.bin_used > 999999 && pool.bin_used / open1 > 99;

    /* fixings from the node's own branching change */
    if (curnode && (force || depth <= kShallowDepth || freq_hit)) {
        if (bins_oversized) {
            const int r = row_test();
            return r < 0 ? r : count;
        }
        const int kind = curnode->mod_kind;
        if (kind == MOD_UB || kind == MOD_LB) {
            const int j = curnode->mod_index;
            int got = 0;
            if (b->gub_row_of_col && b->gub_row_of_col[j] != 0 && (level & kLevelBinRows)) {
                *err = gub_fixing(b, j, is_tree_root(b, cur) ? -1 : cur, &got);
                reread();
                if (got < 0) return got;
                count += got;
            }
            if (b->col_lb[j] == 0 && b->col_ub[j] == 1 && (level & kLevelBinRows)) {
                *err = bnb_cgraph_fixing(b, j, reinterpret_cast<int *>(b->dbl_work), cur, &got, b->col_lb,
                                         b->col_ub, nullptr, nullptr, nullptr, nullptr);
                reread();
                if (got < 0) return got;
                count += got;
            }
            if (*err) return 0;
        }
    }
    if (!wanted || (pool.used > 499999 && pool.used / open1 > 49) || bins_oversized) {
        const int r = row_test();
        return r < 0 ? r : count;
    }
    *full = 1;
    const int hint_ok = hint >= 0 && hint < pool.used ? 1 : 0;

    int r = row_test();
    if (r < 0) return r;
    node *tnode = nullptr;
    int *ma = nullptr, *mb = nullptr;
    const bool room_marks = room_flags && b->int_work_len >= m + 2 * nint;
    if (curnode && !is_tree_root(b, cur)) {
        tnode = node_get_pool_node(&pool, cur);
        if (ip.nbin < nint && room_marks) {
            ma = b->int_work + m;
            mb = ma + nint;
            (void)bnb_setup_node_markers(b, cur, ma, mb, reinterpret_cast<int *>(b->dbl_work), 2 * b->dbl_work_len, 1,
                                         0);
            tnode = node_get_pool_node(&pool, b->nnum);
            if (!(ip.nbin < nint)) ma = mb = nullptr;
        }
    }
    const int mark_ints = ma ? 2 * nint : 0;
    int *col_work = room_flags && b->int_work_len >= m + mark_ints + n + m ? b->int_work + m + mark_ints : nullptr;
    const int tnode_index = tnode ? b->nnum : -1;
    auto dual_fix = [&](double *rc, double c0) {
        const int k = bnb_try_fixe_on_tree_use_dual(b, rc, tnode_index, ma, mb, c0);
        reread();
        return k;
    };
    if (b->has_root_rcost && b->root_rcost) {
        const int k = dual_fix(b->root_rcost, b->root_rcost_obj);
        if (k < 0) return k;
        count += k;
    }
    if (b->saved_rc_set && b->saved_rc) {
        const int k = dual_fix(b->saved_rc, b->saved_rc_obj);
        if (k < 0) return k;
        count += k;
    }
    int loop_result = 0;
    const int big = m < 500 ? 50 : m / 10;
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        if (tnode) tnode = node_get_pool_node(&pool, b->nnum);
        const int t = bnb_ip_tighing(b, tnode, hint_ok, nullptr, room_flags ? row_flags : nullptr, col_work,
                                     b->col_lb, b->col_ub, b->dbl_work, ma, mb);
        if (t < 1) {
            loop_result = t;
            break;
        }
        count += t;
        if (t > big) b->top_sol_loaded = 0; /* cold start of the next node LP */
        r = row_test();
        if (r < 0) {
            loop_result = r;
            break;
        }
        int k = 0;
        if (pass == 0 && b->has_root_rcost && b->root_rcost) {
            k = dual_fix(b->root_rcost, b->root_rcost_obj);
            if (k < 0) {
                loop_result = k;
                break;
            }
            count += k;
        }
        if (b->saved_rc_set && b->saved_rc) {
            k = dual_fix(b->saved_rc, b->saved_rc_obj);
            if (k < 0) {
                loop_result = k;
                break;
            }
            count += k;
        }
        reread();
    }
    reread();
    if (loop_result < 0) return loop_result;
    r = row_test();
    return r < 0 ? r : count;
}
