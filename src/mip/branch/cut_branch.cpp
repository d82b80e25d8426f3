/* Branching on a row of objective literals: the literal row put into the
 * cut pool ("BRANCH", flag 8, inactive except while a node that uses it is
 * solved), the trial LP of one side, and the two children of a cut
 * branch, which carry the sides as cut modifications (or, when the lower
 * side forces every literal to its favourable bound, those fixings). */
#include <algorithm>
#include <cmath>

#include "korva.h"
#include "mip/bnb/bnb.h"
#include "mip/branch/branch_standin_calls.h"
#include "mip/branch/branching.h"
#include "mip/cuts/cut_pool.h"
#include "mip/nodes/basic_pool.h"
#include "mip/nodes/node_tree.h"

namespace {

heap *cut_heap(bnb *b)
{
    if (b->parts.n_parts > 0 && b->parts.part_trees) return &b->parts.part_trees[b->parts.cur_part];
    return &b->node_heap;
}

/* A child that is split again on the column at once: kept out of the
 * open nodes. */
void set_rebranched(bnb *b, int c)
{
    node &x = b->node_pool.nodes[c];
    x.flags |= NODE_CONTRA;
    if (!b->no_basis_store && x.basis >= 0) node_dec_usebasic(&b->basic_pool, x.basis);
    --b->node_count;
}

/* The short list takes a child while it has a free slot; otherwise the
 * heap does. */
int queue_child(bnb *b, int c, bool to_list)
{
    if (to_list && b->n_child < 4) {
        b->child_list[b->n_child++] = c;
        b->node_pool.nodes[c].flags |= NODE_IN_LIST;
        return 0;
    }
    return heap_insert(cut_heap(b), c, &b->node_pool) ? KXERR_OUT_OF_MEMORY : 0;
}

}  // namespace

int add_cut_son(bnb *b, int count, const int *lits, int *idx_out, double *coef_out, int *cut_out)
{
    *cut_out = -1;
    if (count <= 0) return 0;
    double rhs = 1;
    for (int t = 0; t < count; ++t) {
        const int j = lits[t] >= 0 ? lits[t] : ~lits[t];
        idx_out[t] = j;
        coef_out[t] = lits[t] >= 0 ? 1.0 : -1.0;
        const int k = b->int_index()[j];
        if (k < 0) continue;
        rhs += lits[t] >= 0 ? b->int_lb()[k] : -static_cast<double>(b->int_ub()[k]);
    }
    int added = 0;
    if (branch_add_cut(b, 1, -1, count, idx_out, coef_out, b->tol.zero_tol, rhs, &added, "BRANCH") != 1 ||
        added != 1)
        return 0;
    int ncuts = 0;
    KXgetCutsInfo(b->model, &ncuts, nullptr);
    if (ncuts <= 0) return 0;
    const int pos = ncuts - 1;
    const unsigned char flag = 8;
    KXsetCutsFlag(b->model, 1, &pos, &flag);
    KXunsetCutsActive(b->model, 1, &pos);
    *cut_out = pos;
    return 1;
}

int make_cut_sons(bnb *b, int nd, int cut, int nfrac, int to_heap, int rebranch_down, double down_rhs, double up_rhs,
                  double down_bound, double up_bound, int rebranch_up, int down_is_eq, int up_is_eq,
                  int down_fixes_all, int *left_out, int *right_out)
{
    *left_out = *right_out = -1;
    node_pool &pool = b->node_pool;
    int L, R;
    if (take_two_children(b, nd, &L, &R)) return KXERR_OUT_OF_MEMORY;
    *left_out = L;
    *right_out = R;
    const double sense = b->lpdata.objsign;
    const int m = b->lpdata.m;
    {
        node &l = pool.nodes[L], &r = pool.nodes[R];
        l.bound = std::max(sense * down_bound, l.bound);
        r.bound = std::max(sense * up_bound, r.bound);
        if (!b->no_basis_store) {
            if (l.basis >= 0) node_inc_usebasic(&b->basic_pool, l.basis);
            if (r.basis >= 0) node_inc_usebasic(&b->basic_pool, r.basis);
        }
        const int16_t nf = static_cast<int16_t>(std::min(nfrac, 32767));
        l.nfrac = r.nfrac = nf;
        l.mod_index = r.mod_index = m + cut;
        l.mod_kind = down_is_eq ? MOD_CUT_EQ : MOD_CUT_LE;
        l.mod_new.i = static_cast<int32_t>(down_rhs);
        r.mod_kind = up_is_eq ? MOD_CUT_EQ : MOD_CUT_GE;
        r.mod_new.i = static_cast<int32_t>(up_rhs);
    }

    if (down_fixes_all) {
        int nnz = 0, *ind = nullptr;
        double *val = nullptr, rhs = 0;
        KXgetCutPrt(b->model, cut, nullptr, nullptr, nullptr, &nnz, &ind, &val, &rhs);
        const int *ilb = b->int_lb(), *iub = b->int_ub();
        double G = 0;
        bool finite = nnz > 0;
        for (int t = 0; t < nnz && finite; ++t) {
            const int k = b->int_index()[ind[t]];
            if (k < 0) {
                finite = false;
                break;
            }
            G += val[t] > 0 ? val[t] * ilb[k] : val[t] * iub[k];
        }
        if (finite && std::fabs(G - down_rhs) < b->tol.zero_tol) {
            bool first = true;
            for (int t = 0; t < nnz; ++t) {
                /* the pool's arrays may move when the node store grows:
                 * read them again for every entry */
                KXgetCutPrt(b->model, cut, nullptr, nullptr, nullptr, &nnz, &ind, &val, &rhs);
                const int j = ind[t];
                const double a = val[t];
                const int k = b->int_index()[j];
                if (k < 0 || b->int_lb()[k] == b->int_ub()[k]) continue;
                if (b->int_flags()) b->int_flags()[k] |= INTF_BRANCHED;
                const bool down = a > 0; /* to the lower bound */
                if (first) {
                    node &l = pool.nodes[L];
                    l.mod_kind = down ? MOD_UB : MOD_LB;
                    l.mod_index = j;
                    l.mod_old.i = down ? b->int_ub()[k] : b->int_lb()[k];
                    l.mod_new.i = down ? b->int_lb()[k] : b->int_ub()[k];
                    l.estimate = 0.5f * (down ? b->pc_down()[k] : b->pc_up()[k]);
                    l.frac = 0.5f;
                    first = false;
                } else if (b->col_lb[j] != 0 || b->col_ub[j] != 1) {
                    int w;
                    if (node_get_freeNode(&pool, &w)) return KXERR_OUT_OF_MEMORY;
                    node *x = node_initialize(w, -1, pool.nodes[L].depth, &pool);
                    x->flags |= NODE_CONTRA;
                    x->basis = -1;
                    x->frac = 0.5f;
                    x->estimate = pool.nodes[L].estimate;
                    x->mod_kind = down ? MOD_UB : MOD_LB;
                    x->mod_index = j;
                    x->mod_old.i = down ? b->int_ub()[k] : b->int_lb()[k];
                    x->mod_new.i = down ? b->int_lb()[k] : b->int_ub()[k];
                    node_insert_parent(L, w, b, 0);
                } else {
                    int e;
                    if (node_get_freebinNode(&pool, &e)) return KXERR_OUT_OF_MEMORY;
                    pool.bins[e].code = down ? ~j : j;
                    pool.bins[e].next = pool.nodes[L].bin_list;
                    pool.nodes[L].bin_list = e;
                }
            }
        }
    }

    /* queueing: the short list only while it had at most two entries */
    const bool to_list = !to_heap && b->n_child <= 2;
    int rc = 0;
    if (rebranch_up) {
        set_rebranched(b, R);
        if (rebranch_down)
            set_rebranched(b, L);
        else
            rc = queue_child(b, L, to_list);
        return rc;
    }
    rc = queue_child(b, R, to_list);
    if (rc) return rc;
    if (rebranch_down)
        set_rebranched(b, L);
    else
        rc = queue_child(b, L, to_list);
    return rc;
}

int reload_basis(bnb *b, int nd, int solved, int *iwork, double *dwork)
{
    if (b->no_basis_store || !solved) return 0;
    int at = nd;
    if (at < 0) at = b->parts.n_parts > 0 && b->parts.part_root ? b->parts.part_root[b->parts.cur_part] : b->top_node;
    if (at < 0) return 0;
    return bnb_loadbasic_pool(b, at, iwork, dwork, nullptr, 0);
}
