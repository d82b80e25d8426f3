/* Children of a branched column, nodes inserted above others to carry a
 * change on the path, single bound changes recorded as nodes, and the dual
 * tightening of a fresh child. */
#include <algorithm>
#include <cassert>
#include <cmath>

#include "korva.h"
#include "mip/bnb/bnb.h"
#include "mip/bnb/bnb_services.h"
#include "mip/branch/branch_standin_calls.h"
#include "mip/branch/branching.h"
#include "mip/nodes/basic_pool.h"
#include "mip/nodes/heap.h"
#include "mip/nodes/modification.h"
#include "mip/nodes/model_calls.h"
#include "mip/nodes/node_tree.h"

namespace {

heap *tree_heap(bnb *b)
{
    if (b->parts.n_parts > 0 && b->parts.part_trees) return &b->parts.part_trees[b->parts.cur_part];
    return &b->node_heap;
}

/* An open child goes to the short list while it has room, else to the
 * heap (a full list never takes a fifth entry). */
int place_in_list(bnb *b, int nd)
{
    if (b->n_child < 4) {
        b->child_list[b->n_child++] = nd;
        b->node_pool.nodes[nd].flags |= NODE_IN_LIST;
        return 0;
    }
    return heap_insert(tree_heap(b), nd, &b->node_pool) ? KXERR_OUT_OF_MEMORY : 0;
}

void count_basis(bnb *b, int nd)
{
    if (b->no_basis_store) return;
    const int s = b->node_pool.nodes[nd].basis;
    if (s >= 0) node_inc_usebasic(&b->basic_pool, s);
}

void mark_branched(bnb *b, int k)
{
    if (k >= 0 && b->int_flags()) b->int_flags()[k] |= INTF_BRANCHED;
}

/* A contra node at depth hung above child (merge 0), not applied now. */
int hang_above(bnb *b, int child, int kind, int col, mod_word oldv, mod_word newv)
{
    int idx;
    if (node_get_freeNode(&b->node_pool, &idx)) return -1;
    node *c = &b->node_pool.nodes[child];
    const int depth = c->depth;
    node *w = node_initialize(idx, -1, depth, &b->node_pool);
    w->flags |= NODE_CONTRA;
    w->frac = 0.5f;
    w->basis = -1;
    w->mod_kind = static_cast<uint8_t>(kind);
    w->mod_index = col;
    w->mod_old = oldv;
    w->mod_new = newv;
    node_insert_parent(child, idx, b, 0);
    return idx;
}

/* Step 10 of make_sons: implications of branching column col (left child
 * up, right child down).  Sets *stop when a node was made or a record
 * could not be had. */
void make_implications(bnb *b, int col, int left, int right, int *stop)
{
    const lpdata &lp = b->lpdata;
    const int n = lp.n;
    const int *cflag = lp.cflag;
    if (!cflag || (cflag[col] & LPD_CF_NONLIN)) return;
    if (!(b->col_lb[col] > -2147483646.0 && b->col_ub[col] < 2147483645.0)) return;
    double g = 0.0;
    for (int t = 0; t < lp.obj_nnz; ++t)
        if (lp.obj_ind[t] == col) g = lp.obj_val[t];
    const bool dirlock = (cflag[col] & LPD_CF_DIRLOCK) != 0;
    const int v = b->vub_switch ? b->vub_switch[col] : 0;

    /* literal implication */
    const bool lit_only = !dirlock || std::fabs(g) <= 1e-5;
    if (lit_only && !(v > 2 * n)) return;
    if (b->vub_switch && b->int_index()[col] >= 0 && std::abs(v) > 2 * n) {
        const int k = std::abs(v) - 2 * n - 1;
        const int pk = k < n ? b->int_index()[k] : -1;
        if (pk >= 0 && b->int_lb()[pk] == 0) {
            mod_word o, w;
            o.i = 0;
            w.i = 1;
            if (hang_above(b, v > 0 ? left : right, MOD_LB, k, o, w) < 0) {
                *stop = 1;
                return;
            }
            *stop = 1;
            return;
        }
    }
    if (lit_only) return;

    /* variable-bound implication */
    const int nz = m_b_get_acol_nnzj(b, col);
    const int *rows = m_b_get_acol_subj(b, col);
    const double *vals = m_b_get_acol_valj(b, col);
    int lower_row = -1, upper_row = -1, nlower = 0, nupper = 0;
    for (int t = 0; t < nz; ++t) {
        const int r = rows[t];
        const double a = vals[t];
        if (a == 0.0) continue;
        const int rs = lp.rtype[r];
        const int rf = lp.rflag[r];
        if ((rs == 0 && !(rf & 0x180)) || (rf & 0x20)) return;
        if (rs == -2) continue;
        const int s = (rf & 0x80) ? -1 : (rf & 0x100) ? 1 : rs;
        if (a * s <= 0) {
            if (nlower++ == 0) lower_row = r;
        } else if (nupper++ == 0) {
            upper_row = r;
        }
    }
    const double sense = lp.objsign;
    const double itol = b->tol.int_tol;
    auto vb_node = [&](int q, int child, bool down_side) {
        if (!(lp.rflag[q] & 0x180) || !lp.arow) return false;
        const lmat *rm = lp.arow;
        int k = -1;
        double ak = 0.0, aj = 0.0;
        for (int t = rm->adjlist[q]; t < rm->adjlist[q + 1]; ++t) {
            const int c = rm->subs[t];
            if (c == col) aj = rm->vals[t];
            if (k < 0 && (cflag[c] & LPD_CF_SLACK)) {
                k = c;
                ak = rm->vals[t];
            }
        }
        if (k < 0 || !(b->col_lb[k] <= -1e30 || b->col_ub[k] >= 1e30) || ak == 0.0) return false;
        const double vv = std::fabs(aj / ak);
        const bool up_kind = (ak < 0 && (lp.rflag[q] & 0x80)) || (ak > 0 && (lp.rflag[q] & 0x100));
        mod_word o, w;
        if (up_kind) {
            if (bnb_model_ub(b, k) < 1e30) return false;
            const double wv = std::max(0.0, vv + b->col_lb[k]);
            if (!(wv < 1e8)) return true;
            o.d = 1e30;
            w.d = wv;
            if (hang_above(b, child, MOD_UB_CONT, k, o, w) < 0) return true;
        } else {
            if (bnb_model_lb(b, k) > -1e30) return false;
            const double wv = std::min(0.0, vv + b->col_ub[k]);
            if (!(wv > -1e8)) return true;
            o.d = -1e30;
            w.d = wv;
            if (hang_above(b, child, MOD_LB_CONT, k, o, w) < 0) return true;
        }
        (void)down_side;
        (void)itol;
        return true;
    };
    if (nlower == 1 && g * sense > 1e-6) {
        if (vb_node(lower_row, left, false)) *stop = 1;
        return;
    }
    if (nupper == 1 && g * sense <= -1e-6) {
        if (vb_node(upper_row, right, true)) *stop = 1;
    }
}

}  // namespace

int take_two_children(bnb *b, int nd, int *left, int *right)
{
    node_pool &pool = b->node_pool;
    int L, R;
    if (node_get_freeNode(&pool, &L)) return KXERR_OUT_OF_MEMORY;
    if (node_get_freeNode(&pool, &R)) {
        node_free_Node(&pool, L);
        return KXERR_OUT_OF_MEMORY;
    }
    const int depth = pool.nodes[nd].depth + 1;
    node_initialize(L, nd, depth, &pool);
    node_initialize(R, nd, depth, &pool);
    b->node_count += 2;
    node &p = pool.nodes[nd];
    p.flags |= NODE_HAS_LEFT | NODE_HAS_RIGHT;
    p.left = L;
    p.right = R;
    *left = L;
    *right = R;
    return 0;
}

int record_int_bound(bnb *b, int nd, int j, int side, int value)
{
    int out = -1;
    if (make_node_mod_bound(nd, side, j, value, b, &out, nd >= 0 ? 1 : 0)) return KXERR_OUT_OF_MEMORY;
    int rc = 0;
    if (nd < 0) {
        node_free_Node(&b->node_pool, out);
        double v = value;
        if (side) {
            b->col_ub[j] = std::min(b->col_ub[j], v);
            rc = bnb_KXmodifyUpperBounds(b, 1, &j, &v);
        } else {
            b->col_lb[j] = std::max(b->col_lb[j], v);
            rc = bnb_KXmodifyLowerBounds(b, 1, &j, &v);
        }
    }
    if (bnb_update_bounds_stack(b, b->dbl_work)) rc = KXERR_INTERNAL_ERROR;
    return rc ? KXERR_INTERNAL_ERROR : 0;
}

int make_sons(bnb *b, int nd, int nfrac, int col, int floor_val, const sb_outcome *outcome, double f, int *stop)
{
    if (stop) *stop = 0;
    node_pool &pool = b->node_pool;
    const int k = b->int_index()[col];
    const int ilb = b->int_lb()[k];
    const int iub = b->int_ub()[k];
    const float pcu = b->pc_up() ? b->pc_up()[k] : 0.0f;
    const float pcd = b->pc_down() ? b->pc_down()[k] : 0.0f;
    const int16_t nf = static_cast<int16_t>(std::min(nfrac, 32767));

    int L;
    if (node_get_freeNode(&pool, &L)) return KXERR_OUT_OF_MEMORY;
    if (ilb == iub) {
        node *l = node_initialize(L, nd, pool.nodes[nd].depth + 1, &pool);
        l->nfrac = nf;
        l->mod_kind = MOD_LB;
        l->mod_index = col;
        l->mod_old.i = ilb;
        l->mod_new.i = iub;
        l->estimate = static_cast<float>(std::fabs(1.0 - f) * pcu);
        l->marks |= NODE_MARK_INTBRANCH;
        node &p = pool.nodes[nd];
        p.flags |= NODE_HAS_LEFT;
        p.left = L;
        ++b->node_count;
        mark_branched(b, k);
        count_basis(b, L);
        return place_in_list(b, L);
    }
    int R;
    if (node_get_freeNode(&pool, &R)) {
        node_free_Node(&pool, L);
        return KXERR_OUT_OF_MEMORY;
    }
    const int depth = pool.nodes[nd].depth + 1;
    node_initialize(L, nd, depth, &pool);
    node_initialize(R, nd, depth, &pool);
    {
        node &p = pool.nodes[nd];
        p.flags |= NODE_HAS_LEFT | NODE_HAS_RIGHT;
        p.left = L;
        p.right = R;
    }
    b->node_count += 2;

    double h = b->dive_bound;
    if (b->strat.use_cutoff_obj) h = std::max(h, b->strat.cutoff_obj * b->lpdata.objsign);
    const double t = b->parts.n_parts > 0 ? bnb_cal_non_tree_objbound(b, b->parts.cur_part) : 0.0;

    node *l = &pool.nodes[L];
    node *r = &pool.nodes[R];
    if (outcome && b->prune_obj < 1e30 && b->parts.n_parts == 0) {
        if (outcome->up.valid && outcome->up.bound - l->bound > (std::fabs(l->bound - b->prune_obj) + 1) * 0.001)
            l->bound = outcome->up.bound;
        if (outcome->down.valid &&
            outcome->down.bound - r->bound > (std::fabs(r->bound - b->prune_obj) + 1) * 0.001)
            r->bound = outcome->down.bound;
    }
    count_basis(b, R);
    count_basis(b, L);
    l->nfrac = r->nfrac = nf;
    if (outcome) {
        if (outcome->up.valid) l->nfrac = static_cast<int16_t>(std::min(outcome->up.nfrac, 32767));
        if (outcome->down.valid) r->nfrac = static_cast<int16_t>(std::min(outcome->down.nfrac, 32767));
    }
    l->estimate = static_cast<float>(std::fabs(1.0 - f) * pcu);
    r->estimate = static_cast<float>(std::fabs(f) * pcd);
    l->mod_kind = MOD_LB;
    r->mod_kind = MOD_UB;
    l->mod_old.i = ilb;
    r->mod_old.i = iub;
    l->mod_index = r->mod_index = col;
    mark_branched(b, k);
    l->marks |= NODE_MARK_INTBRANCH;
    r->marks |= NODE_MARK_INTBRANCH;
    if (f >= 0 || floor_val <= ilb) {
        l->mod_new.i = floor_val + 1;
        r->mod_new.i = floor_val;
        l->frac = static_cast<float>(f);
        r->frac = static_cast<float>(1 - f);
    } else {
        l->mod_new.i = floor_val;
        r->mod_new.i = floor_val - 1;
        l->frac = static_cast<float>(1 - std::fabs(f));
        r->frac = static_cast<float>(std::fabs(f));
    }

    const double nb = pool.nodes[nd].bound;
    if (t + nb > h && h > b->global_bound && b->search_status != 3) {
        heap *hp = tree_heap(b);
        if (heap_insert(hp, L, &pool) || heap_insert(hp, R, &pool)) return KXERR_OUT_OF_MEMORY;
    } else {
        int rc = place_in_list(b, L);
        if (!rc) rc = place_in_list(b, R);
        if (rc) return rc;
    }
    if (stop) make_implications(b, col, L, R, stop);
    return 0;
}

void node_insert_parent(int nd, int newn, bnb *b, int merge)
{
    node_pool &pool = b->node_pool;
    node &n = pool.nodes[nd];
    node &w = pool.nodes[newn];
    const int p = n.parent;
    w.parent = p;
    n.parent = newn;
    if (merge > 0 && w.mod_index == n.mod_index && w.mod_kind == n.mod_kind &&
        (n.mod_kind == MOD_UB || n.mod_kind == MOD_LB)) {
        int m;
        if (n.mod_kind == MOD_UB) {
            w.mod_old.i = std::max(w.mod_old.i, n.mod_old.i);
            m = std::min(w.mod_new.i, n.mod_new.i);
        } else {
            w.mod_old.i = std::min(w.mod_old.i, n.mod_old.i);
            m = std::max(w.mod_new.i, n.mod_new.i);
        }
        w.mod_new.i = m;
        n.mod_old.i = n.mod_new.i = m;
    }
    if (p >= 0) {
        node &pp = pool.nodes[p];
        if ((pp.flags & NODE_HAS_LEFT) && pp.left == nd)
            pp.left = newn;
        else if ((pp.flags & NODE_HAS_RIGHT) && pp.right == nd)
            pp.right = newn;
    } else if (b->top_node == nd) {
        b->top_node = newn;
    }
    w.flags = static_cast<uint8_t>((w.flags & ~NODE_HAS_RIGHT) | NODE_HAS_LEFT);
    w.left = nd;
    w.right = -1;
    w.bound = n.bound;
}

int make_node_mod_bound(int nd, int side, int col, int value, bnb *b, int *out, int mode)
{
    node_pool &pool = b->node_pool;
    *out = nd;
    const int k = b->int_index()[col];
    if (nd >= 0 && mode == 1) {
        node &own = pool.nodes[nd];
        if (own.mod_index == col && ((own.mod_kind == MOD_UB && side != 0) || (own.mod_kind == MOD_LB && side == 0))) {
            const int32_t keep = own.mod_old.i;
            own.mod_old.i = side != 0 ? b->int_ub()[k] : b->int_lb()[k];
            own.mod_new.i = value;
            apply_modification(nd, b, 1, 0, 0);
            pool.nodes[nd].mod_old.i = keep;
            return 0;
        }
    }
    int B;
    if (node_get_freeNode(&pool, &B)) return KXERR_OUT_OF_MEMORY;
    node *w;
    if (nd >= 0 && mode == 0) {
        const int depth = pool.nodes[nd].depth;
        w = node_initialize(B, nd, depth, &pool);
        node &p = pool.nodes[nd];
        p.flags |= NODE_HAS_LEFT;
        p.left = B;
        w->lp_code = p.lp_code;
    } else if (nd >= 0) {
        w = node_initialize(B, nd, pool.nodes[nd].depth, &pool);
        w->basis = -1;
        w->mod_kind = MOD_NONE;
        w->mod_index = -1;
        node_insert_parent(nd, B, b, -1);
        b->pnum = B;
        w = &pool.nodes[B];
    } else {
        w = node_initialize(B, -1, 0, &pool);
        w->parent = -2;
        w->bound = -1e30;
        *out = B;
    }
    w->flags |= NODE_CONTRA;
    w->frac = 0.5f;
    mark_branched(b, k);
    w->mod_index = col;
    w->mod_new.i = value;
    if (side == 0) {
        w->mod_kind = MOD_LB;
        w->mod_old.i = b->int_lb()[k];
    } else {
        w->mod_kind = MOD_UB;
        w->mod_old.i = b->int_ub()[k];
    }
    if (nd >= 0 && mode == 0) {
        *out = B;
        pool.nodes[nd].basis = -1;
        b->nnum = B;
        b->pnum = nd;
    }
    apply_modification(B, b, 1, 0, 1);
    return 0;
}

namespace {

/* Records one tightened bound of integer position k at child. */
int record_child_bound(bnb *b, int child, int k, int upper, int value)
{
    node_pool &pool = b->node_pool;
    const int j = b->int_cols()[k];
    if (b->col_lb[j] == 0.0 && b->col_ub[j] == 1.0) {
        int e;
        if (node_get_freebinNode(&pool, &e)) return -2;
        pool.bins[e].code = upper ? ~j : j;
        pool.bins[e].next = pool.nodes[child].bin_list;
        pool.nodes[child].bin_list = e;
        {
            int inf = 0;
            apply_bin_node_modification(e, b, 1, 1, &inf);
        }
        return 1;
    }
    node &c = pool.nodes[child];
    if (c.mod_index == j && c.mod_kind == (upper ? MOD_UB : MOD_LB)) {
        const int32_t keep = c.mod_old.i;
        c.mod_old.i = upper ? b->int_ub()[k] : b->int_lb()[k];
        c.mod_new.i = value;
        apply_modification(child, b, 1, 0, 0);
        pool.nodes[child].mod_old.i = keep;
        return 1;
    }
    int idx;
    if (node_get_freeNode(&pool, &idx)) return -2;
    node *w = node_initialize(idx, child, pool.nodes[child].depth, &pool);
    w->flags |= NODE_CONTRA;
    w->basis = -1;
    w->frac = 0.5f;
    w->mod_kind = upper ? MOD_UB : MOD_LB;
    w->mod_index = j;
    w->mod_old.i = upper ? b->int_ub()[k] : b->int_lb()[k];
    w->mod_new.i = value;
    node_insert_parent(child, idx, b, 0);
    b->pnum = idx;
    apply_modification(idx, b, 1, 1, 1);
    return 1;
}

}  // namespace

int do_dual_tig_node(bnb *b, int child, int passes, int *save, int *work, int work_cap)
{
    const int nint = b->ipdata.nint;
    const int from = b->nnum;
    int conflict = -1;
    const int moved = node_constructLP(from, child, b, &conflict);
    b->nnum = child;
    const auto move_back = [&]() {
        node_constructLP(child, from, b, nullptr);
        b->nnum = from;
    };
    if (moved || conflict != -1) {
        move_back();
        return 0;
    }
    int *ilb = b->int_lb();
    int *iub = b->int_ub();
    std::copy(ilb, ilb + nint, save);
    std::copy(iub, iub + nint, save + nint);
    const int K = std::max(1, passes);
    int count = 0;
    bool infeasible = false;
    const int col = b->node_pool.nodes[child].mod_index;
    for (int pass = 0;; ++pass) {
        int nch = 0;
        const int t = bnb_bound_tighting(b, &nch, work, work_cap, col, save, save + nint, b->col_lb, b->col_ub);
        if (t < 0) {
            infeasible = true;
            break;
        }
        if (b->has_root_rcost && (t > 0 || pass > 0) && b->root_rcost) {
            if (bnb_try_fixe_on_local_use_dual(b, b->root_rcost, ilb, iub, b->col_lb, b->col_ub, b->root_rcost_obj) <
                0) {
                infeasible = true;
                break;
            }
        }
        if (pass == 0) std::copy(save, save + 2 * nint, save + 2 * nint);
        if (!(b->saved_rc && b->saved_rc_set)) break;
        const int r = bnb_try_fixe_on_local_use_dual(b, b->saved_rc, ilb, iub, b->col_lb, b->col_ub,
                                                     b->saved_rc_obj);
        if (r < 0) {
            infeasible = true;
            break;
        }
        if (r == 0) break;
        if (++count >= K) break;
    }
    if (infeasible || count == 0) {
        bnb_restore_int_bounds(b, save, save + nint, nullptr, nullptr, 0);
        move_back();
        return infeasible ? -1 : 0;
    }
    /* keep the tightened bounds, put the saved ones back, then record */
    std::copy(ilb, ilb + nint, work);
    std::copy(iub, iub + nint, work + nint);
    bnb_restore_int_bounds(b, save, save + nint, nullptr, nullptr, 0);
    int recorded = 0;
    for (int k = 0; k < nint; ++k) {
        if (save[k] < work[k]) {
            const int v = std::min(work[k], iub[k]);
            if (v != ilb[k]) {
                const int r = record_child_bound(b, child, k, 0, v);
                if (r < 0) {
                    move_back();
                    return -2;
                }
                ++recorded;
            }
        }
        if (save[nint + k] > work[nint + k]) {
            const int v = std::max(work[nint + k], ilb[k]);
            if (v != iub[k]) {
                const int r = record_child_bound(b, child, k, 1, v);
                if (r < 0) {
                    move_back();
                    return -2;
                }
                ++recorded;
            }
        }
    }
    move_back();
    return recorded;
}
