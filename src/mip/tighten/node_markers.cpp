/* Node markers: for every integer column, the node on the current path
 * that holds its lower-bound and its upper-bound modification, so that a
 * fixing made at the node rewrites that node instead of inserting one
 * more.  Only the part of the path that belongs to the node's subtree
 * alone is marked: a node above the first branching point also holds the
 * sibling's subproblem, and rewriting it would change that too. */
#include <algorithm>

#include "mip/nodes/model_calls.h"
#include "mip/tighten/tighten.h"
#include "model/model.h"

namespace {

int children(const node &v)
{
    return ((v.flags & NODE_HAS_LEFT) ? 1 : 0) + ((v.flags & NODE_HAS_RIGHT) ? 1 : 0);
}

}  // namespace

int bnb_setup_node_markers(bnb *b, int nd, int *mark_lb, int *mark_ub, int *buf, int buflen, int tidy_depth,
                           int hoist)
{
    (void)buf;
    (void)buflen;
    (void)tidy_depth;
    (void)hoist;
    node_pool &pool = b->node_pool;
    const int nint = b->ipdata.nint;
    const int *col2int = b->int_index();
    const bool marking = mark_lb && mark_ub;
    if (marking) {
        std::fill(mark_lb, mark_lb + nint, 0);
        std::fill(mark_ub, mark_ub + nint, 0);
    }
    if (nd < 0) return 0;
    auto mark = [&](int v) {
        const node &r = pool.nodes[v];
        if (r.mod_kind != MOD_UB && r.mod_kind != MOD_LB) return;
        const int j = r.mod_index;
        const int k = j >= 0 && j < b->lpdata.n ? col2int[j] : -1;
        if (k < 0 || !marking) return;
        int *m = r.mod_kind == MOD_UB ? mark_ub : mark_lb;
        if (m[k] == 0) m[k] = v + 1;
    };
    mark(nd);
    for (int v = pool.nodes[nd].parent; v >= 0;) {
        const node &r = pool.nodes[v];
        if (children(r) >= 2) break;
        if (r.parent < 0) break; /* the root's own modification holds for the whole tree */
        if ((r.mod_kind == MOD_UB || r.mod_kind == MOD_LB) && r.mod_old.i != r.mod_new.i) {
            const int j = r.mod_index;
            const int k = j >= 0 && j < b->lpdata.n ? col2int[j] : -1;
            if (k < 0) {
                /* a column out of the integer list: its change must stay
                 * within the top bounds */
                if (r.mod_kind == MOD_UB && r.mod_new.i < b->col_lb[j] - 0.1) return -1;
                if (r.mod_kind == MOD_LB && r.mod_new.i > b->col_ub[j] + 0.1) return -1;
            } else {
                mark(v);
            }
        }
        v = r.parent;
    }
    return 0;
}

void apply_bin_modification_top(int nd, bnb *b)
{
    node_pool &pool = b->node_pool;
    lpdata &lp = b->lpdata;
    ipdata &ip = b->ipdata;
    const int n = lp.n;
    for (int e = pool.nodes[nd].bin_list; e >= 0; e = pool.bins[e].next) {
        const int code = pool.bins[e].code;
        if (code >= n) {
            /* the slack of row code - n fixed: the row holds as an equality */
            int r = code - n;
            if (r < lp.m && lp.rtype[r] != LPD_ROW_E && lp.rtype[r] != LPD_ROW_N && !(lp.rflag[r] & LPD_RF_ASEQ)) {
                lp.rflag[r] |= LPD_RF_ASEQ;
                char e_type = 'E';
                (void)KXmodifyConstraintType(b->model, 1, &r, &e_type);
            }
            continue;
        }
        const int j = code >= 0 ? code : ~code;
        const int k = ip.col2int[j];
        if (k < 0 || b->col_lb[j] == b->col_ub[j]) continue;
        ++b->nfix_pending;
        if (code < 0) {
            b->col_ub[j] = 0;
            if (ip.iub[k] >= 1) {
                lpdata_update_row_ubound(&lp, j, ip.iub[k], 0);
                ip.iub[k] = 0;
                const double v = 0;
                bnb_KXmodifyUpperBounds(b, 1, &j, &v);
            }
        } else {
            b->col_lb[j] = 1;
            if (ip.ilb[k] <= 0) {
                lpdata_update_row_lbound(&lp, j, ip.ilb[k], 1);
                ip.ilb[k] = 1;
                const double v = 1;
                bnb_KXmodifyLowerBounds(b, 1, &j, &v);
            }
        }
    }
}
