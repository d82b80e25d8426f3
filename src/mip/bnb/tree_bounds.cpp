/* Bound changes learnt at a node, recorded in the tree so that they hold
 * for the node's subtree only: a modification node inserted above the
 * current node, or a binary-fixing entry on its chain.  Without a current
 * node the change goes straight into the search's state. */
#include <algorithm>

#include "mip/bnb/bnb_services.h"
#include "mip/nodes/model_calls.h"
#include "mip/nodes/modification.h"

namespace {

/* Applies a node's own bound modification to the search's state. */
int apply_own_bound(bnb *b, node *rec)
{
    int infeas = 0;
    switch (rec->mod_kind) {
    case MOD_UB:
        return upperbound_apply(rec, b, 0, 0, &infeas);
    case MOD_LB:
        return lowerbound_apply(rec, b, 0, 0, &infeas);
    case MOD_UB_CONT:
        return upperbound_cont_apply(rec, b);
    case MOD_LB_CONT:
        return lowerbound_cont_apply(rec, b);
    default:
        return 0;
    }
}

/* A new node above cur, initialised from it and flagged as a carrier of
 * one bound change: its index, or -1 when the pool has none. */
int new_carrier(bnb *b, int cur)
{
    int idx = -1;
    if (node_get_freeNode(&b->node_pool, &idx)) return -1;
    node_pool &pool = b->node_pool;
    const int depth = pool.nodes[cur].depth;
    node *nd = node_initialize(idx, cur, depth, &pool);
    nd->parent = -1;
    nd->basis = -1;
    nd->flags = NODE_CONTRA;
    nd->marks = 0xFFFFFFFFu;
    nd->bin_list = -1;
    return idx;
}

void set_int_mod(node *nd, int kind, int oldv, int newv, int j)
{
    nd->mod_kind = static_cast<uint8_t>(kind);
    nd->mod_old.i = oldv;
    nd->mod_new.i = newv;
    nd->mod_index = j;
}

}  // namespace

int modify_int_bound_tree(bnb *b, int k, int j, int upper, int newval, int cur, int *lownode, int *upnode,
                          node **curnode)
{
    ipdata &ip = b->ipdata;
    if (ip.bbwork3) ip.bbwork3[k] |= BNB_INT_TREE_BOUND;
    const int kind = upper ? MOD_UB : MOD_LB;
    const int oldv = upper ? ip.iub[k] : ip.ilb[k];
    node_pool &pool = b->node_pool;

    if (cur < 0) {
        node rec{};
        set_int_mod(&rec, kind, oldv, newval, j);
        rec.parent = -2;
        apply_own_bound(b, &rec);
        (upper ? b->col_ub : b->col_lb)[j] = newval;
        return 0;
    }
    int *map = upper ? upnode : lownode;
    if (map && map[k] > 0) {
        node &held = pool.nodes[map[k] - 1];
        const int32_t first_old = held.mod_old.i;
        set_int_mod(&held, kind, oldv, newval, j);
        apply_own_bound(b, &held);
        pool.nodes[map[k] - 1].mod_old.i = first_old;
        if (curnode) *curnode = &pool.nodes[cur];
        return 0;
    }
    node &cn = pool.nodes[cur];
    if (cn.mod_kind == kind && cn.mod_index == j) {
        if (upper) {
            cn.mod_old.i = std::max(cn.mod_old.i, oldv);
            cn.mod_new.i = std::min(cn.mod_new.i, newval);
        } else {
            cn.mod_old.i = std::min(cn.mod_old.i, oldv);
            cn.mod_new.i = std::max(cn.mod_new.i, newval);
        }
        apply_own_bound(b, &cn);
        if (curnode) *curnode = &pool.nodes[cur];
        return 0;
    }
    const int idx = new_carrier(b, cur);
    if (idx < 0) return KXERR_OUT_OF_MEMORY;
    set_int_mod(&pool.nodes[idx], kind, oldv, newval, j);
    node_insert_parent(cur, idx, b, 1);
    b->last_inserted = idx;
    apply_own_bound(b, &pool.nodes[idx]);
    if (curnode) *curnode = &pool.nodes[cur];
    return 0;
}

int make_cont_node(bnb *b, int j, int upper, int cur, node **curnode, double newval, double oldval)
{
    if (cur < 0) {
        if (upper) {
            lpdata_update_row_lp_ubound(&b->lpdata, j, b->col_ub[j], newval);
            b->col_ub[j] = newval;
            return bnb_KXmodifyUpperBounds(b, 1, &j, &newval);
        }
        lpdata_update_row_lp_lbound(&b->lpdata, j, b->col_lb[j], newval);
        b->col_lb[j] = newval;
        return bnb_KXmodifyLowerBounds(b, 1, &j, &newval);
    }
    node_pool &pool = b->node_pool;
    const int idx = new_carrier(b, cur);
    if (idx < 0) return KXERR_OUT_OF_MEMORY;
    node_insert_parent(cur, idx, b, 0);
    node &nd = pool.nodes[idx];
    nd.mod_kind = upper ? MOD_UB_CONT : MOD_LB_CONT;
    nd.mod_old.d = oldval;
    nd.mod_new.d = newval;
    nd.mod_index = j;
    nd.marks = 0;
    const int rc = apply_own_bound(b, &nd);
    if (curnode) *curnode = &pool.nodes[cur];
    return rc;
}

namespace {

struct Side {
    bool upper;
    int oldv, newv;
    double x;
    int *map;
};

void record_side(bnb *b, int k, int j, const Side &sd, float estimate, node **curnode, int *cur, int *nnewnodes,
                 int *nchanges, int *status, int xtest, double *lb, double *ub)
{
    ipdata &ip = b->ipdata;
    node_pool &pool = b->node_pool;
    const int kind = sd.upper ? MOD_UB : MOD_LB;
    const double itol = b->tol.int_tol;
    if (*cur < 0 || (pool.nodes[*cur].flags & NODE_CONTRA)) {
        node rec{};
        set_int_mod(&rec, kind, sd.oldv, sd.newv, j);
        rec.parent = -2;
        apply_own_bound(b, &rec);
        *status = 1;
        (sd.upper ? ub : lb)[j] = sd.newv;
        if (ip.ilb[k] == ip.iub[k]) ++b->n_fixed_node;
        return;
    }
    if (ip.bbwork3) ip.bbwork3[k] |= BNB_INT_TREE_BOUND;
    const bool cuts_off = sd.upper ? sd.newv < sd.x - itol : sd.newv > sd.x + itol;
    if (xtest && !cuts_off) return;

    if (b->col_lb[j] == 0.0 && b->col_ub[j] == 1.0) {
        int e = -1;
        if (node_get_freebinNode(&pool, &e)) return;
        pool.bins[e].code = sd.upper ? ~j : j;
        pool.bins[e].next = pool.nodes[*cur].bin_list;
        pool.nodes[*cur].bin_list = e;
        int infeas = 0;
        apply_bin_node_modification(e, b, 0, 0, &infeas);
        ++*nchanges;
        *status = std::max(*status, 1);
        return;
    }
    if (!sd.map) return;
    const auto raise_status = [&] {
        *status = std::max(*status, 1);
        if (cuts_off) ++*status;
    };
    if (sd.map[k] == 0) {
        const int idx = new_carrier(b, *cur);
        if (idx < 0) return;
        sd.map[k] = idx + 1;
        ++*nchanges;
        ++*nnewnodes;
        raise_status();
        node &nd = pool.nodes[idx];
        set_int_mod(&nd, kind, sd.oldv, sd.newv, j);
        nd.estimate = estimate;
        node_insert_parent(*cur, idx, b, 0);
        if (*cur == b->nnum) {
            b->last_inserted = idx;
            apply_own_bound(b, &pool.nodes[idx]);
        }
    } else {
        ++*nchanges;
        raise_status();
        node &held = pool.nodes[sd.map[k] - 1];
        held.mod_new.i = sd.newv;
        b->last_reused_kind = sd.upper ? 4 : 3;
        apply_own_bound(b, &held);
    }
    if (curnode) *curnode = &pool.nodes[*cur];
}

}  // namespace

void change_bounds(bnb *b, int k, int j, int dolower, int checklower, int oldlb, int newlb, double curlb,
                   double xlower, int doupper, int checkupper, int oldub, int newub, double curub, double xupper,
                   float estimate, node **curnode, int *cur, int *nnewnodes, int *nchanges, int *status, int xtest,
                   int *lownode, int *upnode, double *lb, double *ub)
{
    if (dolower && (!checklower || curlb < newlb))
        record_side(b, k, j, Side{false, oldlb, newlb, xlower, lownode}, estimate, curnode, cur, nnewnodes, nchanges,
                    status, xtest, lb, ub);
    if (doupper && (!checkupper || newub < curub))
        record_side(b, k, j, Side{true, oldub, newub, xupper, upnode}, estimate, curnode, cur, nnewnodes, nchanges,
                    status, xtest, lb, ub);
    if (curnode && *cur >= 0) *curnode = &b->node_pool.nodes[*cur];
}
