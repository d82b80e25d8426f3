/* Scan-back of an infeasible node: how far up the tree the infeasibility
 * of the node's own decision (a bound x_j <= v or x_j >= v) reaches.
 *
 * The decisions of the node's ancestors are relaxed one level at a time
 * while the node's decision stays in force, and each level is tested by
 * the rows' activity bounds, a dual bound from stored reduced costs, bound
 * tightening and, with a stored basis, an LP re-solve.  A level proven
 * infeasible (or no better than the incumbent) lets the opposite decision
 * hold above it: for the whole search when the proof reaches a child of the
 * root, else in a contra node hung in below the proven ancestor over its
 * subtree.  An LP re-solve that only raises the bound of the relaxed
 * region makes the node a new child of the proven ancestor with that bound.
 *
 * Every proof uses only the decisions still in force at its level; without
 * one the working LP is put back at the node as the caller had it.
 *
 * Work areas: the path buffer starts with the column and row statuses of
 * the node's basis when it has room for them (linear models only); the
 * bound buffer holds the saved integer bounds and the tightening's marks.
 * The working LP's integer bounds move through the bound stacks; the model
 * sees them only before an LP re-solve. */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "mip/bnb/bnb_incumbent.h"
#include "mip/bnb/bnb_services.h"
#include "mip/bnb/bnb_standin_calls.h"
#include "mip/bnb/node_loop.h"
#include "mip/bnb/node_lp.h"
#include "mip/branch/branching.h"
#include "mip/nodes/model_calls.h"
#include "mip/nodes/modification.h"
#include "mip/nodes/node_tree.h"
#include "mip/tighten/tighten.h"
#include "mip/tighten/top_tighten.h"
#include "model/model.h"

namespace {

thread_local int g_lp_solves = 0; /* LP re-solves of the last scan-back */
/* what the scan-backs of this thread did (test builds read them) */
thread_local int g_lp_max = 0, g_spliced = 0, g_rc_cuts = 0, g_global = 0, g_contra = 0, g_cand = 0;

constexpr int kMaxResolves = 10;

/* Kinds of proof (test builds count the proofs that exclude a watched
 * optimal point). */
enum ProofKind { kByRows, kByDuals, kByDualsParent, kByTightening, kByResolve, kByOwnDecision, kProofKinds };

#if defined(KORVA_TEST_HOOKS)
thread_local const double *g_watch_x = nullptr;
thread_local int g_watch_n = 0;
thread_local double g_watch_obj = 0;
thread_local int g_bad[kProofKinds] = {};
thread_local int g_proofs[kProofKinds] = {};

/* 1 when the watched point is still wanted and lies in the box of the
 * integer bounds; column j's bound in the node's direction is w when
 * parent_box is set. */
bool watched_in_box(const bnb *b, const int *ilb, const int *iub, int j, int kind, int w, bool parent_box)
{
    if (!g_watch_x || g_watch_n != b->lpdata.n) return false;
    const double s = b->lpdata.objsign;
    if (!(s * g_watch_obj < b->prune_obj - 1e-9 * (1 + std::fabs(b->prune_obj)))) return false;
    for (int c = 0; c < g_watch_n; ++c) {
        const int k = b->ipdata.col2int[c];
        if (k < 0) continue;
        double lo = ilb[k], up = iub[k];
        if (parent_box && c == j) (kind == MOD_LB ? lo : up) = w;
        if (g_watch_x[c] < lo - 1e-6 || g_watch_x[c] > up + 1e-6) return false;
    }
    return true;
}
#endif

node &nd_of(bnb *b, int i) { return b->node_pool.nodes[i]; }

int root_of(const bnb *b)
{
    if (b->parts.n_parts != 0 && b->parts.part_root) return b->parts.part_root[b->parts.cur_part];
    return b->top_node;
}

heap *cur_heap(bnb *b)
{
    return b->parts.n_parts != 0 && b->parts.part_trees ? &b->parts.part_trees[b->parts.cur_part] : &b->node_heap;
}

int nchild(const node &x) { return ((x.flags & NODE_HAS_LEFT) ? 1 : 0) + ((x.flags & NODE_HAS_RIGHT) ? 1 : 0); }

bool bound_kind(int kind) { return kind == MOD_UB || kind == MOD_LB; }

/* Entries of the path: an ancestor's index, complemented when its decision
 * on the node's column in the node's direction was relaxed. */
int entry_node(int e) { return e >= 0 ? e : ~e; }

/* True when x lies in the subtree of top. */
bool in_subtree(bnb *b, int x, int top)
{
    for (int t = x; t >= 0; t = nd_of(b, t).parent)
        if (t == top) return true;
    return false;
}

/* Dual bound (model sense) of the box of the integer bounds and the
 * current real bounds from reduced costs d and the row share c0; false
 * when a bound the reduced costs need is infinite. */
bool local_dual_bound(bnb *b, const double *d, double c0, double *out)
{
    const double s = b->lpdata.objsign;
    const double t = std::min(b->tol.feas_tol, 1e-7);
    const int *col2int = b->ipdata.col2int;
    const int *ilb = b->ipdata.ilb, *iub = b->ipdata.iub;
    double z = c0;
    for (int j = 0; j < b->lpdata.n; ++j) {
        const double dj = s * d[j];
        if (std::fabs(d[j]) <= 1e-12) continue;
        const int k = col2int[j];
        double v;
        if (k >= 0) {
            const int bd = dj < 0 ? iub[k] : ilb[k];
            if (bd >= 2147483645 || bd <= -2147483646) {
                if (std::fabs(dj) > t) return false;
                continue;
            }
            v = bd;
        } else {
            v = dj < 0 ? b->col_ub[j] : b->col_lb[j];
            if (std::fabs(v) >= 1e30) {
                if (std::fabs(dj) > t) return false;
                continue;
            }
        }
        z += d[j] * v;
    }
    *out = z;
    return true;
}

/* The opposite of node nd's decision as a bound of the whole search; the
 * working LP is at the root of the tree. */
int tighten_for_good(bnb *b, int nd)
{
    const node &x = nd_of(b, nd);
    const int j = x.mod_index, k = b->ipdata.col2int[j];
    const int v = x.mod_new.i;
    int *ilb = b->ipdata.ilb, *iub = b->ipdata.iub;
    int rc = 0;
    if (x.mod_kind == MOD_UB) {
        const int nv = v + 1;
        if (nv > ilb[k]) {
            if (ilb[k] == iub[k]) --b->n_fixed_ints;
            lpdata_update_row_lbound(&b->lpdata, j, ilb[k], nv);
            ilb[k] = nv;
            if (ilb[k] == iub[k]) ++b->n_fixed_ints;
        }
        b->col_lb[j] = std::max(b->col_lb[j], static_cast<double>(nv));
        if (bnb_model_lb(b, j) < nv) {
            const double d = nv;
            rc = bnb_KXmodifyLowerBounds(b, 1, &j, &d);
        }
    } else {
        const int nv = v - 1;
        if (nv < iub[k]) {
            if (ilb[k] == iub[k]) --b->n_fixed_ints;
            lpdata_update_row_ubound(&b->lpdata, j, iub[k], nv);
            iub[k] = nv;
            if (ilb[k] == iub[k]) ++b->n_fixed_ints;
        }
        b->col_ub[j] = std::min(b->col_ub[j], static_cast<double>(nv));
        if (bnb_model_ub(b, j) > nv) {
            const double d = nv;
            rc = bnb_KXmodifyUpperBounds(b, 1, &j, &d);
        }
    }
    if (b->ipdata.bbwork3) {
        const bool fixed = b->col_lb[j] >= b->col_ub[j];
        b->ipdata.bbwork3[k] |= fixed && b->parts.n_parts == 0 ? 0x20 : 0x40;
    }
    return rc;
}

/* One scan-back in progress. */
struct Scan {
    bnb *b;
    int nd;
    int kind, j, k, v;
    double s;
    int L;
    /* basis of the node (statuses in the path buffer) */
    int *cstat = nullptr, *rstat = nullptr;
    bool basis_loaded = false;
    /* the path: pth[0] the node, then its ancestors upward */
    int *pth = nullptr;
    int plen = 0, len = 0;
    /* saved integer bounds of the relaxed state and the tightening's marks */
    int *slo = nullptr, *sup = nullptr, *mark = nullptr;
    int mark_len = 0;
    bool all_bound = true;
    bool work_on = false;      /* tightening and LP re-solves switched on */
    bool tight_changed = true; /* the previous tightening changed something */
    int ntight = 0;
    double base = 0, gap = 0;
    int proven = -1;           /* path index of the highest proven level's top ancestor */
    bool cand = false;
    double cand_bound = 0;
    int *err = nullptr;

    /* A proof of the given kind on the current box (saved_box: the box
     * saved before the tightening; parent_box: also without the node's
     * decision, column j at w). */
    void note(ProofKind pk, bool saved_box, bool parent_box = false, int w = 0) const
    {
#if defined(KORVA_TEST_HOOKS)
        const int *lo = saved_box ? slo : b->ipdata.ilb, *up = saved_box ? sup : b->ipdata.iub;
        ++g_proofs[pk];
        if (watched_in_box(b, lo, up, j, kind, w, parent_box)) ++g_bad[pk];
#else
        (void)pk, (void)saved_box, (void)parent_box, (void)w;
#endif
    }

    int *ilb() const { return b->ipdata.ilb; }
    int *iub() const { return b->ipdata.iub; }

    /* The node's own decision goes out and comes back while ancestors'
     * decisions change around it: its undo must give back the bound of the
     * state it is applied in, so that bound is recorded at each apply. */
    void undo_own() { undo_modification(nd, b, 1, 0, 0); }
    int apply_own()
    {
        nd_of(b, nd).mod_old.i = bound_without();
        return apply_modification(nd, b, 1, 0, 0);
    }

    /* The node's column bound in its direction without its own decision. */
    int bound_without() const { return kind == MOD_UB ? iub()[k] : ilb()[k]; }

    /* Reduced-cost loss of giving column j back its bound w (integer,
     * without the node's decision); 1e30 when w is infinite. */
    double rc_gain(const double *d, int w) const
    {
        const double dj = d[j];
        if (kind == MOD_LB) {
            if (!(s * dj > 0)) return 0.0;
            if (w <= -2147483646) return 1e30;
            return (std::max(b->col_lb[j], static_cast<double>(w)) - ilb()[k]) * dj;
        }
        if (!(s * dj < 0)) return 0.0;
        if (w >= 2147483645) return 1e30;
        return (std::min(b->col_ub[j], static_cast<double>(w)) - iub()[k]) * dj;
    }

    /* Stored reduced costs bound a box only while the rows are those they
     * were computed on: bound decisions only, no row changed by a node;
     * and, as for the fixing by them, in a single tree. */
    bool rc_usable() const
    {
        return b->saved_rc && b->saved_rc_set && all_bound && !b->nonlinear && b->prune_obj < 1e30 &&
               b->n_node_row_mods == 0 && b->parts.n_parts == 0;
    }

    /* Dual test of the current box: 1 the box with the node's decision is
     * no better than the incumbent, 2 also the box without it (w the
     * column's bound there); 0 nothing proven. */
    int dual_test(int w) const
    {
        if (!rc_usable()) return 0;
        double D = 0;
        if (!local_dual_bound(b, b->saved_rc, b->saved_rc_obj, &D)) return 0;
        if (!(b->prune_obj <= s * D)) return 0;
        const double r = rc_gain(b->saved_rc, w);
        if (r < 1e30 && b->prune_obj <= s * (D + r)) return 2;
        return 1;
    }

    /* Puts every relaxed decision back (top-down) and the node's own on
     * top, then its binary fixings; the LP is at the node again. */
    void back_to_node(int bins_undone)
    {
        undo_own();
        for (int t = len - 1; t >= 1; --t) apply_modification(entry_node(pth[t]), b, 1, 0, 1);
        if (bins_undone) apply_bin_modification(nd, b, 1, 0);
        apply_own();
        b->top_sol_loaded = 3;
    }

    void save_bounds()
    {
        const int nint = b->ipdata.nint;
        std::memcpy(slo, ilb(), sizeof(int) * nint);
        std::memcpy(sup, iub(), sizeof(int) * nint);
    }

    bool bounds_moved() const
    {
        const int nint = b->ipdata.nint;
        return std::memcmp(slo, ilb(), sizeof(int) * nint) != 0 || std::memcmp(sup, iub(), sizeof(int) * nint) != 0;
    }

    /* Bound tightening on the relaxed box: true when it proves the box. */
    bool tighten()
    {
        const int cls = b->lpdata.colcla ? b->lpdata.colcla[j] : 0;
        if ((kind == MOD_UB && cls == 3) || (kind == MOD_LB && cls == 4)) return false;
        int nfix = 0;
        const int t = bnb_bound_tighting(b, &nfix, mark, mark_len, j, slo, sup, b->col_lb, b->col_ub);
        ++ntight;
        tight_changed = t > 0 || nfix > 0;
        if (t < 0) return true;
        /* the top's reduced costs go with the row share of their dual
         * bound, not with the top LP's objective */
        if (b->has_root_rcost && b->root_rcost &&
            bnb_try_fixe_on_local_use_dual(b, b->root_rcost, ilb(), iub(), b->col_lb, b->col_ub, b->root_rcost_obj) <
                0)
            return true;
        if (b->saved_rc && b->saved_rc_set && b->n_node_row_mods == 0 &&
            bnb_try_fixe_on_local_use_dual(b, b->saved_rc, ilb(), iub(), b->col_lb, b->col_ub, b->saved_rc_obj) < 0)
            return true;
        return false;
    }

    /* The tightened integer bounds onto the model for a re-solve. */
    void push_tightened()
    {
        const int nint = b->ipdata.nint;
        const int *intcol = b->ipdata.intcol;
        for (int q = 0; q < nint; ++q) {
            int j2 = intcol[q];
            if (ilb()[q] != slo[q]) {
                const double val = ilb()[q] <= -2147483646 ? -1e30 : ilb()[q];
                bnb_KXmodifyLowerBounds(b, 1, &j2, &val);
            }
            if (iub()[q] != sup[q]) {
                const double val = iub()[q] >= 2147483645 ? 1e30 : iub()[q];
                bnb_KXmodifyUpperBounds(b, 1, &j2, &val);
            }
        }
    }

    /* The LP re-solve of the relaxed box: -1 proven, 1 candidate recorded,
     * 0 nothing; *err may receive 2023. */
    int resolve(int first_level)
    {
        (void)first_level;
        if (const int rc = bnb_update_bounds_stack(b, b->dbl_work)) {
            *err = rc;
            return 0;
        }
        const bool tightened = bounds_moved();
        if (tightened) push_tightened();
        int result = 0, e = 0;
        double obj = 0, pobj = 0;
        ++g_lp_solves;
        bnb_opt_scanback(b, cstat, rstat, b->dbl_work, mark, &result, base, &e, 1, b->dbl_work_len, mark_len, &obj,
                         &pobj);
        if (tightened) bnb_restore_int_bounds(b, slo, sup, nullptr, nullptr, 1);
        if (e) {
            *err = e;
            return 0;
        }
        if (result == -1) return -1;
        if (result == 1) {
            const double z = s * obj;
            const double gb = b->parts.n_parts != 0 && b->parts.part_bound ? b->parts.part_bound[b->parts.cur_part]
                                                                           : b->global_bound;
            if (std::fabs(z - b->prune_obj) < 0.5 * gap && std::fabs(z - base) > 0.001 * (std::fabs(base) + 1) &&
                z > gb + 0.001 * (std::fabs(gb) + 1) && b->node_lp.lp_pinf <= b->tol.feas_tol &&
                b->node_lp.lp_dinf <= b->tol.feas_tol) {
                cand = true;
                cand_bound = b->parts.n_parts != 0 ? s * pobj : z;
                return 1;
            }
            return 0;
        }
        if (result == -2) {
            const double t = std::min(b->tol.feas_tol, 1e-6);
            if (b->saved_rc && b->node_sol.pinf < t && b->node_sol.dinf < t && !b->node_lp.node_dual_bound_unsafe) {
                std::memcpy(b->saved_rc, b->node_sol.dj, sizeof(double) * b->lpdata.n);
                b->saved_rc_obj = b->node_lp.node_dual_bound;
                b->saved_rc_set = 1;
            }
        }
        return 0;
    }
};

/* Splices out the single-child ancestors directly above the node: the
 * node takes their place, their decisions are undone (the node's own is
 * not in force meanwhile). */
void splice_up(Scan &sc)
{
    bnb *b = sc.b;
    const int nd = sc.nd;
    const int root = root_of(b);
    for (;;) {
        const int p = nd_of(b, nd).parent;
        if (p < 0 || p == root) break;
        const node &P = nd_of(b, p);
        const int g = P.parent;
        if (g < 0 || nchild(P) != 1) break;
        node &G = nd_of(b, g);
        if ((G.flags & NODE_HAS_LEFT) && G.left == p)
            G.left = nd;
        else if ((G.flags & NODE_HAS_RIGHT) && G.right == p)
            G.right = nd;
        else
            break;
        if (!bound_kind(nd_of(b, p).mod_kind)) sc.all_bound = false;
        undo_modification(p, b, 1, 0, 1);
        node &Pm = nd_of(b, p);
        Pm.flags &= static_cast<uint8_t>(~(NODE_HAS_LEFT | NODE_HAS_RIGHT));
        Pm.left = Pm.right = -1;
        nd_of(b, nd).parent = g;
        if (b->last_inserted == p) b->last_inserted = -1;
        node_remove(p, b);
        ++g_spliced;
    }
}

/* Removes the branch of ancestor t that does not lead to child c. */
void cut_other_branch(bnb *b, int t, int c)
{
    const node &T = nd_of(b, t);
    int other = -1;
    if ((T.flags & NODE_HAS_LEFT) && T.left != c) other = T.left;
    else if ((T.flags & NODE_HAS_RIGHT) && T.right != c) other = T.right;
    if (other < 0) return;
    if (b->next_node >= 0 && in_subtree(b, b->next_node, other)) b->next_node = -1;
    node_remove_sub_tree(b, other);
}

/* Hangs the opposite of the node's decision below the proven ancestor a
 * (over its subtree) and, with a candidate bound, the node itself as a's
 * second child.  The working LP is at a on entry and at a's parent on
 * return. */
int hang_contra(Scan &sc, int a)
{
    bnb *b = sc.b;
    const int nd = sc.nd;
    const int own_bound = sc.bound_without();
    int c = -1;
    if (node_make_contra_node(nd, b, &c, nd_of(b, a).depth) != 0) {
        undo_modification(a, b, 1, 0, 1);
        return KXERR_OUT_OF_MEMORY;
    }
    node_switch_children(a, c, b);
    {
        node &A = nd_of(b, a), &C = nd_of(b, c);
        C.parent = a;
        C.bound = A.bound;
        A.left = c;
        A.right = -1;
        A.flags = static_cast<uint8_t>((A.flags & ~NODE_HAS_RIGHT) | NODE_HAS_LEFT);
    }
    int rc = 0;
    if (sc.cand) {
        const int oldp = nd_of(b, nd).parent;
        node_removeChild(oldp, nd, &b->node_pool);
        /* the fixings were found under the old path: they go */
        for (int e = nd_of(b, nd).bin_list; e >= 0;) {
            const int nx = b->node_pool.bins[e].next;
            node_free_binNode(&b->node_pool, e);
            e = nx;
        }
        bnb_free_basic(b, nd);
        node &N = nd_of(b, nd);
        node &A = nd_of(b, a);
        N.bin_list = -1;
        N.parent = a;
        N.depth = A.depth + 1;
        N.mod_old.i = own_bound;
        N.bound = sc.cand_bound;
        N.flags &= static_cast<uint8_t>(~NODE_CLOSED);
        A.right = nd;
        A.flags |= NODE_HAS_RIGHT;
        ++b->node_count;
        if (sc.basis_loaded) bnb_storebasic_pool(b, nd, sc.cstat);
        if (heap_insert(cur_heap(b), nd, &b->node_pool)) {
            /* no room: the node is dropped, the contra node covers the rest */
            rc = KXERR_OUT_OF_MEMORY;
            nd_of(b, nd).flags |= NODE_CLOSED;
            --b->node_count;
        }
        /* an ancestor left without children holds nothing open */
        if (oldp >= 0 && nchild(nd_of(b, oldp)) == 0) node_fathom_dead(oldp, b);
    }
    undo_modification(a, b, 1, 0, 1);
    return rc;
}

}  // namespace

#if defined(KORVA_TEST_HOOKS)
extern "C" void kxi_test_scanback_watch(const double *x, int n, double obj)
{
    g_watch_x = x;
    g_watch_n = n;
    g_watch_obj = obj;
}
extern "C" void kxi_test_scanback_proofs(int *bad, int *all)
{
    for (int t = 0; t < kProofKinds; ++t) {
        bad[t] = g_bad[t], all[t] = g_proofs[t];
        g_bad[t] = g_proofs[t] = 0;
    }
}
extern "C" int kxi_test_scanback_lp_count(void) { return g_lp_solves; }
extern "C" void kxi_test_scanback_stats(int *out)
{
    out[0] = g_lp_max;
    out[1] = g_spliced;
    out[2] = g_rc_cuts;
    out[3] = g_global;
    out[4] = g_contra;
    out[5] = g_cand;
    g_lp_max = g_spliced = g_rc_cuts = g_global = g_contra = g_cand = 0;
}
#endif

int bnb_scanback_infeas(bnb *b, int nd, int *out_node, int use_basis, int force, int *err, int *path, int path_len,
                        int *bounds, int bound_len, int *out_removed)
{
    *out_removed = 0;
    *err = 0;
    g_lp_solves = 0;
    *out_node = nd;
    const int nint = b->ipdata.nint;
    if (!path || !bounds || nint <= 0 || bound_len - 2 * nint < nint) return 0;
    const int n = b->lpdata.n;
    const int mrows = b->model ? b->model->n_cons : b->lpdata.m;
    Scan sc{};
    sc.b = b;
    sc.nd = nd;
    sc.err = err;
    sc.s = b->lpdata.objsign;
    sc.L = b->strat.tree_reorder_level;
    sc.slo = bounds;
    sc.sup = bounds + nint;
    sc.mark = bounds + 2 * nint;
    sc.mark_len = bound_len - 2 * nint;
    const bool basis_room = use_basis && !b->nonlinear && path_len >= n + mrows + 2;
    if (basis_room) {
        sc.cstat = path;
        sc.rstat = path + n;
        sc.pth = path + n + mrows;
        sc.plen = path_len - n - mrows;
    } else {
        sc.pth = path;
        sc.plen = path_len;
    }
    if (sc.plen < 2) return 0;

    /* 1. the node's bounds and basis */
    if (const int rc = bnb_update_bounds_stack(b, b->dbl_work)) {
        *err = rc;
        return 0;
    }
    {
        const node &x = nd_of(b, nd);
        sc.kind = x.mod_kind;
        sc.j = x.mod_index;
        sc.v = x.mod_new.i;
    }
    if (!bound_kind(sc.kind) || sc.j < 0 || sc.j >= n) return 0;
    sc.k = b->ipdata.col2int[sc.j];
    if (basis_room && nd_of(b, nd).basis >= 0) {
        const int rc = bnb_loadbasic_pool(b, nd, sc.cstat, b->dbl_work, nullptr, 0);
        if ((rc == 0 || (rc > 0 && rc < 2000)) && KXgetBasis(b->model, sc.cstat, sc.rstat) == 0) {
            sc.basis_loaded = true;
            b->top_sol_loaded = 3;
            const int st = sc.cstat[sc.j];
            if ((sc.kind == MOD_UB && st == KX_BASTYPE_ATLO) || (sc.kind == MOD_LB && st == KX_BASTYPE_ATUP)) return 0;
        }
    }

    /* 2. preconditions */
    {
        const node &x = nd_of(b, nd);
        if (x.parent < 0 || nd == root_of(b)) return 0;
        if (sc.v == x.mod_old.i) return 0;
    }
    if (sc.k < 0) return 0;
    const int j = sc.j, v = sc.v, kind = sc.kind;
    if (!(b->col_lb[j] < b->col_ub[j])) return 0;
    if (kind == MOD_LB ? !(b->col_lb[j] < v && v <= b->col_ub[j]) : !(b->col_lb[j] <= v && v < b->col_ub[j]))
        return 0;

    /* 3. splicing: single-child ancestors go, the node takes their place */
    sc.undo_own();
    splice_up(sc);
    {
        node &x = nd_of(b, nd);
        x.depth = nd_of(b, x.parent).depth + 1;
        x.mod_old.i = sc.bound_without();
    }
    sc.apply_own();

    /* 4. depth rule */
    const node &x = nd_of(b, nd);
    const int L = sc.L, d = x.depth;
    const bool deep = d > 5 * L && (x.nfrac > 10 || d > 50 || d > 10 * L);
    if (deep && !force) return 0;
    sc.work_on = L > 1 && !deep;

    /* 5. margin of the parent's bound against the incumbent */
    const int parent = x.parent;
    sc.base = nd_of(b, parent).bound + bnb_cal_non_tree_objbound(b, b->parts.cur_part);
    sc.gap = b->prune_obj >= 1e30 ? 1e30 : b->prune_obj - sc.base;
    if (sc.gap <= (std::fabs(sc.base) + 1) * 1e-5) return 0;
    sc.undo_own();
    undo_bin_modification(nd, b, 1, 0);
    sc.apply_own();
    /* the reduced-cost cut: the parent's whole box is no better than the
     * incumbent, so its other subtree goes */
    if (nchild(nd_of(b, parent)) == 2 && sc.dual_test(nd_of(b, nd).mod_old.i) == 2) {
        sc.note(kByDualsParent, false, true, nd_of(b, nd).mod_old.i);
        cut_other_branch(b, parent, nd);
        ++g_rc_cuts;
        *out_removed = 1;
        sc.len = 1;
        sc.back_to_node(1);
        return 1;
    }

    /* 6. the walk up the ancestors */
    sc.pth[0] = nd;
    sc.len = 1;
    sc.save_bounds();
    const int root = root_of(b);
    int cur = nd, level = 0;
    bool full = false;
    while (sc.len < sc.plen - 1) {
        int a = nd_of(b, cur).parent;
        if (a < 0 || a == root) break;
        ++level;
        sc.undo_own();
        int top = a;
        /* the level: a and the single-child ancestors above it, up to the
         * next one with two children */
        for (;;) {
            if (sc.len >= sc.plen - 1) {
                full = true;
                break;
            }
            const node &A = nd_of(b, a);
            const bool same = A.mod_kind == kind && A.mod_index == j;
            if (!bound_kind(A.mod_kind)) sc.all_bound = false;
            undo_modification(a, b, 1, 0, 1);
            sc.pth[sc.len++] = same ? ~a : a;
            top = a;
            if (nchild(nd_of(b, a)) >= 2) break;
            const int up = nd_of(b, a).parent;
            if (up < 0 || up == root) break;
            a = up;
        }
        const int w = sc.bound_without();
        const int infeas = sc.apply_own();
        if (full) break;
        sc.save_bounds();
        const node &T = nd_of(b, top);
        const int tdepth = T.depth, tfrac = T.nfrac;
        bool prv = infeas > 0;
        if (prv) sc.note(kByOwnDecision, false);
        /* row test */
        if (!prv) {
            prv = bnb_test_infeas_rows(b, &b->lpdata, nullptr, b->col_lb, b->col_ub, 0, b->tol.feas_tol,
                                       b->tol.zero_tol) < 0;
            if (prv) sc.note(kByRows, false);
        }
        /* dual bound of the relaxed box */
        if (!prv) {
            const int dt = sc.dual_test(w);
            if (dt > 0) prv = true, sc.note(kByDuals, false);
            if (dt == 2) sc.note(kByDualsParent, false, true, w);
            if (dt == 2 && nchild(T) == 2) cut_other_branch(b, top, entry_node(sc.pth[sc.len - 2]));
            if (dt == 0 && !sc.work_on && L > 1 && (tdepth <= 5 * L || (tfrac <= 10 && tdepth <= 50 && tdepth <= 10 * L)))
                sc.work_on = true;
        }
        /* tightening */
        bool tightened = false;
        if (!prv && sc.work_on && sc.tight_changed &&
            ((sc.ntight < 5 && tdepth <= 2 * L) || tdepth <= L || tfrac <= 2)) {
            prv = sc.tighten();
            if (prv) sc.note(kByTightening, true);
            tightened = true;
        }
        /* LP re-solve */
        if (!prv && sc.work_on && sc.basis_loaded && g_lp_solves < kMaxResolves && !(tdepth > L && tfrac > 2) &&
            !(level == 1 && tdepth > 5)) {
            const int r = sc.resolve(level == 1);
            tightened = false; /* the re-solve put the saved bounds back */
            if (*err) {
                if (sc.bounds_moved()) bnb_restore_int_bounds(b, sc.slo, sc.sup, nullptr, nullptr, 0);
                break;
            }
            if (r < 0) prv = true, sc.note(kByResolve, true);
        }
        if (tightened && sc.bounds_moved()) bnb_restore_int_bounds(b, sc.slo, sc.sup, nullptr, nullptr, 0);
        g_lp_max = std::max(g_lp_max, g_lp_solves);
        if (prv || sc.cand) sc.proven = sc.len - 1;
        if (sc.cand) break;
        cur = top;
    }

    /* 7. outcome */
    if (full || *err || sc.proven <= 1) {
        sc.back_to_node(1);
        return 0;
    }
    const int a = entry_node(sc.pth[sc.proven]);
    const int above = nd_of(b, a).parent;
    /* the levels above the proof are put back, the proven ones and the
     * node's decision stay out: the LP goes to the ancestor above */
    sc.undo_own();
    for (int t = sc.len - 1; t > sc.proven; --t) apply_modification(entry_node(sc.pth[t]), b, 1, 0, 1);
    b->nnum = b->pnum = above;
    b->top_sol_loaded = 3;
    int rc = 0, answer = 0;
    if ((above == root || above < 0) && !sc.cand) {
        if ((rc = bnb_update_bounds_stack(b, b->dbl_work)) == 0) rc = tighten_for_good(b, nd);
        ++g_global;
        if (rc) *err = rc;
    } else {
        apply_modification(a, b, 1, 0, 1);
        rc = hang_contra(sc, a);
        ++g_contra;
        g_cand += sc.cand;
        if (rc) *err = rc;
        answer = sc.cand && rc == 0 ? 1 : 0;
    }
    return answer;
}
