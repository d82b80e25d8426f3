/* Fixings that follow from one fixed column: through the conflict graph
 * (directly at the top, or recorded at a node of the tree) and through the
 * GUB and plant-location rows of the column at the top. */
#include <algorithm>
#include <cmath>

#include "mip/bnb/bnb.h"
#include "mip/bnb/bnb_services.h"
#include "mip/branch/cgraph.h"
#include "mip/nodes/model_calls.h"
#include "mip/nodes/modification.h"
#include "mip/nodes/node_pool.h"
#include "mip/root/root.h"

int bnb_get_probe_graph_fixed_j(bnb *b, int j, int *list, int *count, const int *int_lb, const int *int_ub)
{
    *count = 0;
    const cgraph *g = b->cgraph;
    const int n = b->lpdata.n;
    const int *col2int = b->int_index();
    if (!g || j < 0 || j >= n || col2int[j] < 0) return 0;
    const int k = col2int[j];
    if (int_lb[k] != int_ub[k] || (int_lb[k] != 0 && int_lb[k] != 1)) return 0;
    int first = -1, *next = nullptr, *to = nullptr;
    cgraph_get_prt_adj_edges(g, int_lb[k] == 1 ? j : j + n, &first, &next, &to);
    for (int e = first; e >= 0; e = next[e]) {
        const int v = to[e];
        const bool at_one = v < n;
        const int u = at_one ? v : v - n;
        const int ku = col2int[u];
        if (ku < 0) continue;
        if (int_lb[ku] == 0 && int_ub[ku] == 1) {
            /* the adjacent literal must be false */
            list[(*count)++] = at_one ? u : ~u;
        } else if (int_lb[ku] == int_ub[ku] && b->col_lb[u] != b->col_ub[u]) {
            const int val = int_lb[ku];
            const int low = static_cast<int>(b->col_lb[u]);
            if ((at_one && val > low) || (!at_one && val == low)) return -1;
        }
    }
    return *count > 0 ? 1 : 0;
}

namespace {

/* The root of the tree being searched. */
int tree_root(const bnb *b)
{
    const bnb_parts &pt = b->parts;
    if (pt.n_parts != 0 && pt.cur_part >= 0 && pt.part_root) return pt.part_root[pt.cur_part];
    return b->top_node;
}

/* Node mode, case (c): a new node between nd and its parent carrying the
 * bound change.  0 or 2001. */
int insert_change_node(bnb *b, int nd, int kind, int oldv, int newv, int u)
{
    node_pool &pool = b->node_pool;
    int idx = -1;
    if (node_get_freeNode(&pool, &idx)) return KXERR_OUT_OF_MEMORY;
    const int depth = pool.nodes[nd].depth;
    node *w = node_initialize(idx, nd, depth, &pool);
    w->parent = -1;
    w->bound = pool.nodes[nd].bound;
    w->flags = NODE_CONTRA;
    w->estimate = 0.5f;
    w->frac = 0.5f;
    w->basis = -1;
    w->bin_list = -1;
    w->mod_kind = static_cast<uint8_t>(kind);
    w->mod_old.i = oldv;
    w->mod_new.i = newv;
    w->mod_index = u;
    node_insert_parent(nd, idx, b, 0);
    b->pnum = idx;
    apply_modification(idx, b, 0, 0, 0);
    return 0;
}

}  // namespace

int bnb_cgraph_fixing(bnb *b, int j, int *queue, int nd, int *count, double *lb_vals, double *ub_vals,
                      int *ilb_copy, int *iub_copy, int *nout, int *out_list)
{
    if (nout) *nout = 0;
    *count = 0;
    ipdata &ip = b->ipdata;
    const int n = b->lpdata.n;
    if (!queue || j < 0 || j >= n) return 0;
    const int kj = ip.col2int[j];
    if (kj < 0 || ip.ilb[kj] != ip.iub[kj]) return 0;
    const bool node_mode = nd != -1 && nd != tree_root(b);
    const bnb_parts &pt = b->parts;
    const bool split = pt.n_parts != 0 && pt.cur_part >= 0 && pt.col_part;

    queue[0] = j;
    int len = 1;
    for (int q = 0; q < len; ++q) {
        int got = 0;
        if (bnb_get_probe_graph_fixed_j(b, queue[q], queue + len, &got, ip.ilb, ip.iub) < 0) {
            *count = -1;
            return 0;
        }
        for (int t = len; t < len + got; ++t) {
            const int code = queue[t];
            const bool to_one = code < 0;
            const int u = to_one ? ~code : code;
            queue[t] = u;
            if (split && pt.col_part[u] != pt.cur_part + 1) continue;
            const int k = ip.col2int[u];
            /* fixed by an earlier entry: the other way is a conflict */
            if (ip.ilb[k] == ip.iub[k]) {
                if (ip.ilb[k] != (to_one ? 1 : 0)) {
                    *count = -1;
                    return 0;
                }
                continue;
            }
            ++*count;
            if (ip.bbwork3) ip.bbwork3[k] |= 0x10;
            const int kind = to_one ? MOD_LB : MOD_UB;
            const int oldv = to_one ? ip.ilb[k] : ip.iub[k];
            const int newv = to_one ? ip.iub[k] : ip.ilb[k];
            if (!node_mode) {
                node rec{};
                rec.parent = -2;
                rec.mod_kind = static_cast<uint8_t>(kind);
                rec.mod_old.i = oldv;
                rec.mod_new.i = newv;
                rec.mod_index = u;
                int infeas = 0;
                if (to_one) lowerbound_apply(&rec, b, 0, 0, &infeas);
                else upperbound_apply(&rec, b, 0, 0, &infeas);
                ++b->top_change_count;
                if (lb_vals) lb_vals[u] = ip.ilb[k];
                if (ub_vals) ub_vals[u] = ip.iub[k];
                if (out_list && nout) out_list[(*nout)++] = u;
                else if (nout) ++*nout;
                if (ilb_copy && iub_copy) {
                    ilb_copy[k] = ip.ilb[k];
                    iub_copy[k] = ip.iub[k];
                }
                continue;
            }
            node_pool &pool = b->node_pool;
            if (b->col_lb[u] == 0.0 && b->col_ub[u] == 1.0) {
                /* (a) a binary free at the top: an entry on the node's chain */
                int e = -1;
                if (node_get_freebinNode(&pool, &e)) return KXERR_OUT_OF_MEMORY;
                pool.bins[e].code = to_one ? u : ~u;
                pool.bins[e].next = pool.nodes[nd].bin_list;
                pool.nodes[nd].bin_list = e;
                int infeas = 0;
                apply_bin_node_modification(e, b, 0, 0, &infeas);
            } else if (pool.nodes[nd].mod_index == u && pool.nodes[nd].mod_kind == kind) {
                /* (b) the node's own change on u: strengthened */
                node &own = pool.nodes[nd];
                const int32_t kept_old = own.mod_old.i;
                own.mod_old.i = oldv;
                own.mod_new.i = newv;
                int infeas = 0;
                if (to_one) lowerbound_apply(&own, b, 0, 0, &infeas);
                else upperbound_apply(&own, b, 0, 0, &infeas);
                pool.nodes[nd].mod_old.i = kept_old;
            } else if (const int rc = insert_change_node(b, nd, kind, oldv, newv, u)) {
                /* (c) one more node between nd and its former parent */
                return rc;
            }
            /* the value arrays and copies hold top values: a node's change
             * stays in the node */
        }
        len += got;
    }
    return 0;
}

int bnb_fixe_on_int_j_top(int j, bnb *b, int *queue, int *ilb_copy, int *iub_copy)
{
    lpdata &lp = b->lpdata;
    ipdata &ip = b->ipdata;
    const int kj = ip.col2int[j];
    if (kj < 0 || !lp.arow) return 0;
    const int lo = ip.ilb[kj], up = ip.iub[kj];
    if (lo != up) return 0;
    int count = 0;
    const int *rows = m_b_get_acol_subj(b, j);
    const double *vals = m_b_get_acol_valj(b, j);
    const int nz = m_b_get_acol_nnzj(b, j);
    for (int p = 0; p < nz; ++p) {
        const int i = rows[p];
        const double a = vals[p];
        const int cls = lp.rclass[i];
        if (cls != 3 && cls != 6 && cls != 15) continue;
        const double l = (lp.rtype[i] == LPD_ROW_G || cls == 15) ? -1.0 : 1.0;
        if (!((lo == 1 && a * l > 0) || (lo == 0 && a * l < 0))) continue;
        for (int t = lp.arow->adjlist[i]; t < lp.arow->adjlist[i + 1]; ++t) {
            const int u = lp.arow->subs[t];
            if (u == j || u < 0 || u >= lp.n) continue;
            const int k = ip.col2int[u];
            if (k < 0) continue;
            const double v = lp.arow->vals[t];
            if (cls == 6 && std::fabs(a) < 1.5 && std::fabs(v) <= 1.5) continue;
            if (ip.ilb[k] == ip.iub[k]) {
                if (b->col_lb[u] != b->col_ub[u] &&
                    ((ip.iub[k] == 0 && v * l < 0) || (ip.ilb[k] == 1 && v * l > 0)))
                    return -1;
                continue;
            }
            if (v * l < 0) {
                const int nv = ip.iub[k];
                lpdata_update_row_lbound(&lp, u, ip.ilb[k], nv);
                ip.ilb[k] = nv;
                if (ilb_copy) ilb_copy[k] = nv;
                b->col_lb[u] = nv;
                const double d = nv;
                bnb_KXmodifyLowerBounds(b, 1, &u, &d);
            } else {
                const int nv = ip.ilb[k];
                lpdata_update_row_ubound(&lp, u, ip.iub[k], nv);
                ip.iub[k] = nv;
                if (iub_copy) iub_copy[k] = nv;
                b->col_ub[u] = nv;
                const double d = nv;
                bnb_KXmodifyUpperBounds(b, 1, &u, &d);
            }
            ++b->n_fixed_ints;
            ++b->top_change_count;
            ++count;
            if (b->strat.pre_level_tree & 0x80) {
                int got = 0;
                bnb_cgraph_fixing(b, u, queue, -1, &got, b->col_lb, b->col_ub, ilb_copy, iub_copy, nullptr,
                                  nullptr);
                if (got < 0) return -1;
                count += got;
            }
        }
    }
    return count;
}
