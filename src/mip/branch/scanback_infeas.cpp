/* Scan-back of a branch that strong branching found infeasible or cut off
 * at node N: the modifications of N's ancestors are taken away one level
 * at a time while the failed branch M stays imposed, and the LP of each
 * level is solved again from N's basis.  The fixing F (the other branch)
 * then hangs as high in the tree as the failed branch stays infeasible or
 * cut off; at the top it becomes a global bound.  When at some level the
 * failed branch is feasible but clearly worse than the rest, it becomes
 * an open node of its own beside F.
 *
 * Every change to the working LP and to the integer bounds is undone
 * before the call returns: the LP is in N's state, plus F when F was
 * placed. */
#include <algorithm>
#include <cmath>
#include <vector>

#include "korva.h"
#include "mip/bnb/bnb.h"
#include "mip/bnb/stored_bases.h"
#include "mip/bnb/node_loop.h"
#include "mip/branch/branch_standin_calls.h"
#include "mip/branch/branching.h"
#include "mip/nodes/model_calls.h"
#include "mip/nodes/modification.h"
#include "mip/tighten/tighten.h"
#include "mip/tighten/top_tighten.h"
#include "model/model.h"

namespace {

bool is_bound_kind(int kind) { return kind == MOD_UB || kind == MOD_LB; }

bool both_children(const node &x) { return (x.flags & NODE_HAS_LEFT) && (x.flags & NODE_HAS_RIGHT); }

heap *current_heap(bnb *b)
{
    if (b->parts.n_parts > 0 && b->parts.part_trees) return &b->parts.part_trees[b->parts.cur_part];
    return &b->node_heap;
}

/* Node x changed M's column on M's side: by its own modification or by a
 * binary-fixing entry. */
bool changes_same_side(bnb *b, int x, int kind, int col)
{
    const node &nx = b->node_pool.nodes[x];
    if (nx.mod_kind == kind && nx.mod_index == col) return true;
    const int want = kind == MOD_LB ? col : ~col;
    for (int e = nx.bin_list; e >= 0; e = b->node_pool.bins[e].next)
        if (b->node_pool.bins[e].code == want) return true;
    return false;
}

/* Integer bounds that differ from the saved ones go into the working
 * model (the level's own bounds are pushed first). */
int push_int_bounds(bnb *b, const int *saved_lo, const int *saved_up, double *work)
{
    int rc = bnb_update_bounds_stack(b, work);
    const ipdata &ip = b->ipdata;
    for (int k = 0; k < ip.nint && rc == 0; ++k) {
        int j = ip.intcol[k];
        if (ip.ilb[k] != saved_lo[k] && ip.ilb[k] > -2147483646) {
            const double v = std::max(static_cast<double>(ip.ilb[k]), b->col_lb[j]);
            if (v > bnb_model_lb(b, j)) rc = bnb_KXmodifyLowerBounds(b, 1, &j, &v);
        }
        if (rc == 0 && ip.iub[k] != saved_up[k] && ip.iub[k] < 2147483645) {
            const double v = std::min(static_cast<double>(ip.iub[k]), b->col_ub[j]);
            if (v < bnb_model_ub(b, j)) rc = bnb_KXmodifyUpperBounds(b, 1, &j, &v);
        }
    }
    return rc;
}

}  // namespace

int node_scanback_infeas2(bnb *b, int N, int M, int F, int *err, int *iscratch, double *dscratch, int iscratch_size,
                          int dscratch_size, int *out, int cutoff)
{
    *out = 0;
    *err = 0;
    node_pool &pool = b->node_pool;
    const lpdata &lp = b->lpdata;
    const int n = lp.n, m = lp.m, nint = b->ipdata.nint;
    if (N < 0 || M < 0 || F < 0 || !iscratch) return 0;

    /* 1. work space: the basis, the path, the saved bounds */
    int ncuts = 0;
    if (KXgetCutsInfo(b->model, &ncuts, nullptr) != 0) ncuts = 0;
    int *cstat = nullptr, *rstat = nullptr, *P = iscratch;
    int cap = iscratch_size;
    if (static_cast<long>(n) + m + ncuts <= iscratch_size && !b->no_basis_store) {
        if (KXgetBasis(b->model, iscratch, iscratch + n) == 0) {
            cstat = iscratch;
            rstat = iscratch + n;
            P = iscratch + n + m + ncuts;
            cap = iscratch_size - (n + m + ncuts);
        }
    }
    int *saved_lo = nullptr, *saved_up = nullptr;
    double *lp_work = dscratch;
    int lp_work_len = dscratch_size;
    if (dscratch && dscratch_size > nint) {
        saved_lo = reinterpret_cast<int *>(dscratch);
        saved_up = saved_lo + nint;
        lp_work = dscratch + nint;
        lp_work_len = dscratch_size - nint;
    }
    double *stack_work = lp_work && lp_work_len >= n ? lp_work : b->dbl_work;

    const node &mrec = pool.nodes[M];
    const int mkind = mrec.mod_kind, mcol = mrec.mod_index;
    const bool m_bound = is_bound_kind(mkind);
    if (cstat && m_bound && mcol >= 0 && mcol < n) {
        if ((cstat[mcol] == -1 && mkind == MOD_UB) || (cstat[mcol] == -2 && mkind == MOD_LB)) return 0;
    }
    if (cap < 3) return 0;
    if (!m_bound && mkind != MOD_GUB_FIX) return 0;
    if (pool.nodes[N].parent < 0) return 0;
    if (saved_lo) {
        std::copy(b->int_lb(), b->int_lb() + nint, saved_lo);
        std::copy(b->int_ub(), b->int_ub() + nint, saved_up);
    }
    int mode = 0;
    if (m_bound && lp.colcla) {
        const int cls = lp.colcla[mcol];
        if (cls == 3 || cls == 4) mode = (mkind == MOD_LB && cls == 4) || (mkind == MOD_UB && cls == 3) ? 2 : 1;
    }
    P[0] = M;
    int len = 1;
    apply_modification(M, b, 1, 0, 0);
    const double nb = pool.nodes[N].bound + bnb_cal_non_tree_objbound(b, b->parts.cur_part);
    const double g = b->prune_obj >= 1e30 ? 1e30 : b->prune_obj - nb;
    const double h = b->prune_obj >= 1e30 ? 5e29 : g / 2;
    const int L = b->strat.tree_reorder_level;
    const double sense = lp.objsign;

    /* 2. the walk */
    int proved_end = 0;  /* end (in P) of the highest proved level; 0 none */
    int lp_levels = 0, rounds = 0, level_no = 0;
    bool tighten_ok = true, bounds_only = true, push = false, abandoned = false;
    double push_obj = 0;
    int A = N;
    for (;;) {
        if (A < 0 || pool.nodes[A].parent < 0) break;
        /* 2.2 the level: A alone when it has both children, else the chain
         * of single-child ancestors above it */
        int level_end, next;
        const int start = len;
        if (both_children(pool.nodes[A])) {
            if (len + 1 > cap) {
                abandoned = true;
                break;
            }
            P[len++] = A;
            level_end = A;
            next = pool.nodes[A].parent;
        } else {
            int cnt = 1;
            int x = pool.nodes[A].parent;
            while (x >= 0 && pool.nodes[x].parent >= 0 && !both_children(pool.nodes[x])) {
                ++cnt;
                x = pool.nodes[x].parent;
            }
            if (len + cnt > cap) {
                abandoned = true;
                break;
            }
            for (int y = A; y != x; y = pool.nodes[y].parent) P[len++] = y;
            level_end = x;
            next = x;
        }
        if (!is_bound_kind(pool.nodes[A].mod_kind)) bounds_only = false;
        /* 2.3 take the level away; re-impose M over a same-side change */
        bool marked = false;
        for (int t = start; t < len; ++t) {
            const int x = P[t];
            undo_modification(x, b, 1, 0, 1);
            if (m_bound && changes_same_side(b, x, mkind, mcol)) {
                P[t] = ~x;
                marked = true;
            }
        }
        if (marked) apply_modification(M, b, 1, 0, 0);
        if (saved_lo) {
            std::copy(b->int_lb(), b->int_lb() + nint, saved_lo);
            std::copy(b->int_ub(), b->int_ub() + nint, saved_up);
        }
        const int d = level_end >= 0 ? pool.nodes[level_end].depth : 0;
        const int q = level_end >= 0 ? pool.nodes[level_end].nfrac : 0;
        ++level_no;

        /* 2.4 tests that end the walk at this level */
        if (bnb_test_infeas_rows(b, &b->lpdata, nullptr, b->col_lb, b->col_ub, 0, b->tol.feas_tol, b->tol.zero_tol) <
            0)
            break;
        const solution &ns = b->node_sol;
        if (bounds_only && cutoff && ns.cut_flag == 0 && ns.dj && ns.dinf < std::min(1e-6, b->tol.feas_tol)) {
            int ninf = 0;
            const double v = bnb_cal_var_dual_obj_local(b, ns.dj, b->int_lb(), b->int_ub(), b->col_lb, b->col_ub,
                                                        ns.cut_value, &ninf);
            if (ninf == 0 && v >= b->prune_obj) break;
        }
        bool tightened = false, infeasible = false;
        if (tighten_ok && saved_lo) {
            const bool skip = mode == 2 || ((rounds > 4 || d > 2 * L) && d > L && q > 2);
            if (!skip) {
                ++rounds;
                int nfix = 0;
                int r = bnb_bound_tighting(b, &nfix, nullptr, 0, -1, saved_lo, saved_up, b->col_lb, b->col_ub);
                if (r < 0) infeasible = true;
                int r2 = 0;
                if (!infeasible && b->has_root_rcost && bounds_only && b->root_rcost) {
                    r2 = bnb_try_fixe_on_local_use_dual(b, b->root_rcost, b->int_lb(), b->int_ub(), b->col_lb,
                                                        b->col_ub, b->root_rcost_obj);
                    if (r2 < 0) infeasible = true;
                }
                tightened = infeasible || r > 0 || r2 > 0;
                tighten_ok = !infeasible && (r > 0 || r2 > 0);
            }
        }
        auto untighten = [&](bool pushed) {
            if (tightened) bnb_restore_int_bounds(b, saved_lo, saved_up, nullptr, nullptr, pushed ? 1 : 0);
        };
        if (infeasible) {
            untighten(false);
            break;
        }
        /* LP stage */
        if (!cstat || L < 2 || lp_levels >= 10 || (d > L && q > 2)) {
            untighten(false);
            break;
        }
        if (level_no == 1 && d >= 6) {
            untighten(false);
            if (len >= cap - 2) break;
            A = next;
            continue;
        }
        bool pushed = false;
        if (tightened) {
            if (const int rc = push_int_bounds(b, saved_lo, saved_up, stack_work)) {
                *err = rc;
                untighten(true);
                break;
            }
            pushed = true;
        }
        ++lp_levels;
        int res = 0;
        double obj = 0, obj2 = 0;
        bnb_opt_scanback(b, cstat, rstat, lp_work, nullptr, &res, nb, err, 0, lp_work_len, 0, &obj, &obj2);
        untighten(pushed);
        if (*err) break;
        /* 2.5 */
        if (res < 0) {
            proved_end = len;
            if (len >= cap - 2) break;
            A = next;
            continue;
        }
        if (res == 1) {
            const double o1 = sense * obj;
            const double o = b->parts.n_parts > 0 ? sense * obj2 : o1;
            bool rises;
            if (b->parts.n_parts > 0) {
                const double bN = pool.nodes[N].bound;
                const double tb = b->parts.part_bound ? b->parts.part_bound[b->parts.cur_part] : -1e30;
                rises = std::fabs(o - bN) > (std::fabs(bN) + 1) * 0.001 && o - tb > (std::fabs(tb) + 1) * 0.001;
            } else {
                const double gb = b->global_bound;
                rises = std::fabs(o - nb) > (std::fabs(nb) + 1) * 0.001 && o > gb + (std::fabs(gb) + 1) * 0.001;
            }
            if (level_end >= 0 && pool.nodes[level_end].parent >= 0 && g < 1e30 && std::fabs(o1 - b->prune_obj) < h &&
                rises && b->node_lp.lp_pinf <= b->tol.feas_tol && b->node_rel_dual_infeas <= b->tol.feas_tol) {
                proved_end = len;
                push = true;
                push_obj = o;
            }
        }
        break;
    }
    (void)abandoned;

    /* 3.1 M taken away, and once more every same-side change it covered */
    undo_modification(M, b, 1, 0, 0);
    for (int t = 1; t < len; ++t) {
        if (P[t] < 0) {
            P[t] = ~P[t];
            if (m_bound) undo_modification_j(P[t], b, 1, 0, 1, mcol);
        }
    }
    auto reapply = [&](int from, int to) { /* P[from - 1] down to P[to], top-down */
        for (int t = from - 1; t >= to; --t) apply_modification(P[t], b, 1, 0, 1);
    };
    if (proved_end == 0 || *err) {
        reapply(len, 1);
        if (const int rc = bnb_update_bounds_stack(b, stack_work)) *err = rc;
        b->top_sol_loaded = 3;
        return 0;
    }
    /* 3.3 back to A', the node above the highest proved level */
    reapply(len, proved_end);
    const int Ap = pool.nodes[P[proved_end - 1]].parent;
    int result = 0;
    node &f = pool.nodes[F];
    const int fkind = f.mod_kind, fcol = f.mod_index;
    const int fk = fcol >= 0 && fcol < n ? b->int_index()[fcol] : -1;
    if (Ap >= 0 && (pool.nodes[Ap].parent >= 0 || push)) {
        /* 3.4 F below A', over A''s former children */
        if (fk >= 0 && is_bound_kind(fkind)) f.mod_old.i = fkind == MOD_LB ? b->int_lb()[fk] : b->int_ub()[fk];
        f.depth = pool.nodes[Ap].depth;
        f.bound = pool.nodes[Ap].bound;
        node_switch_children(Ap, F, b);
        pool.nodes[F].parent = Ap;
        pool.nodes[Ap].left = F;
        pool.nodes[Ap].flags |= NODE_HAS_LEFT;
        if (push) {
            *out = 1;
            node &a = pool.nodes[Ap];
            a.right = M;
            a.flags |= NODE_HAS_RIGHT;
            ++b->node_count;
            node &mm = pool.nodes[M];
            mm.flags &= static_cast<uint8_t>(~NODE_CONTRA);
            mm.parent = Ap;
            mm.bound = push_obj;
            const int mk = b->int_index()[mcol];
            if (mk >= 0) mm.mod_old.i = mkind == MOD_LB ? b->int_lb()[mk] : b->int_ub()[mk];
            mm.depth = a.depth + 1;
            if (cstat) {
                mm.basis = -1;
                bnb_storebasic_pool(b, M, cstat);
            }
            if (heap_insert(current_heap(b), M, &pool)) *err = KXERR_OUT_OF_MEMORY;
        }
        apply_modification(F, b, 1, 0, 1);
        result = 1;
    } else if (is_bound_kind(fkind) && fk >= 0) {
        /* 3.5 F holds for the whole search */
        int *ilb = b->int_lb(), *iub = b->int_ub();
        int j = fcol;
        const int v = f.mod_new.i;
        const bool was_fixed = ilb[fk] == iub[fk];
        int rc = 0;
        if (fkind == MOD_UB) {
            if (v < iub[fk]) {
                lpdata_update_row_ubound(&b->lpdata, j, iub[fk], v);
                iub[fk] = v;
            }
            const double dv = v;
            b->col_ub[j] = std::min(b->col_ub[j], dv);
            if (bnb_model_ub(b, j) > dv) rc = bnb_KXmodifyUpperBounds(b, 1, &j, &dv);
        } else {
            if (v > ilb[fk]) {
                lpdata_update_row_lbound(&b->lpdata, j, ilb[fk], v);
                ilb[fk] = v;
            }
            const double dv = v;
            b->col_lb[j] = std::max(b->col_lb[j], dv);
            if (bnb_model_lb(b, j) < dv) rc = bnb_KXmodifyLowerBounds(b, 1, &j, &dv);
        }
        if (!was_fixed && ilb[fk] == iub[fk]) ++b->n_fixed_ints;
        /* 0x20 of the per-integer flags marks columns whose bounds are
         * handled as real bounds here, so a global change is marked 0x40 */
        if (b->int_flags()) b->int_flags()[fk] |= 0x40;
        if (rc) *err = rc;
        node_free_Node(&pool, F);
        result = 1;
    }
    /* 3.6 back to N (plus F) */
    reapply(proved_end, 1);
    if (const int rc = bnb_update_bounds_stack(b, stack_work)) *err = *err ? *err : rc;
    b->top_sol_loaded = 3;
    return result;
}
