/* Branching on GUB rows: the survey of the GUB rows the fractional
 * columns meet, the choice of a row through the branching column with the
 * two halves of its members, and the two children that fix one half each. */
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "env/memory.h"
#include "korva.h"
#include "mip/bnb/bnb.h"
#include "mip/bnb/bnb_services.h"
#include "mip/branch/branching.h"
#include "mip/data/lpdata.h"
#include "mip/nodes/basic_pool.h"
#include "mip/nodes/heap.h"
#include "mip/nodes/model_calls.h"
#include "model/model.h"

namespace {

bool free_binary(const bnb *b, int c)
{
    const int p = b->int_index()[c];
    return p >= 0 && b->int_lb()[p] == 0 && b->int_ub()[p] == 1;
}

bool free_integer(const bnb *b, int c)
{
    const int p = b->int_index()[c];
    return p >= 0 && b->int_lb()[p] != b->int_ub()[p];
}

double row_sign(const lpdata &lp, int r) { return lp.rclass[r] == 15 ? -1.0 : 1.0; }

/* An inequality row that may carry a slack entry. */
bool slack_row(bnb *b, int r)
{
    const lpdata &lp = b->lpdata;
    const int rs = lp.rtype[r];
    if ((rs != 1 && rs != -1) || (lp.rflag[r] & LPD_RF_ASEQ)) return false;
    return !(b->model->con_type && b->model->con_type[r] == 'E');
}

}  // namespace

int compare_w_sort_gub(const void *a, const void *b)
{
    const branch_wpair *x = static_cast<const branch_wpair *>(a);
    const branch_wpair *y = static_cast<const branch_wpair *>(b);
    return x->weight > y->weight ? -1 : x->weight < y->weight ? 1 : 0;
}

void setup_clique_frac_reduced(bnb *b, int count, const int *cols, const double *fracs)
{
    b->ngub_cand = 0;
    if (b->ngub == 0 || !b->gub_work || !b->gub_stat) return;
    const lpdata &lp = b->lpdata;
    const int n = lp.n, m = lp.m;
    std::fill(b->gub_work, b->gub_work + n, 0);
    for (int k = 0; k < b->ngub; ++k) {
        b->gub_stat[k].frac_count = 0;
        b->gub_stat[k].max_value = 0.0f;
        b->gub_weight[k] = 0.0f;
    }
    for (int i = 0; i < count; ++i) {
        const int j = cols[i];
        if (!free_integer(b, j) || !b->gub_row_of_col || b->gub_row_of_col[j] == 0) continue;
        const int u = std::abs(b->gub_row_of_col[j]);
        if (u > m || b->gub_pos[u - 1] <= 0) continue;
        b->gub_work[j] = i + 1;
        const int nz = m_b_get_acol_nnzj(b, j);
        const int *rows = m_b_get_acol_subj(b, j);
        const double *vals = m_b_get_acol_valj(b, j);
        for (int t = 0; t < nz; ++t) {
            const int r = rows[t];
            if (b->gub_pos[r] <= 0) continue;
            bnb_gub_stat &st = b->gub_stat[b->gub_pos[r] - 1];
            ++st.frac_count;
            const float v = static_cast<float>(row_sign(lp, r) * vals[t] > 0 ? fracs[i] : 1 - fracs[i]);
            st.max_value = std::max(st.max_value, v);
        }
    }
    const double *dj = b->node_sol.dj;
    const double *dual = b->node_sol.dual;
    const double *slack = b->node_sol.slack;
    for (int k = 0; k < b->ngub; ++k) {
        bnb_gub_stat &st = b->gub_stat[k];
        const int r = b->gub_rows[k];
        if (st.frac_count < 2 || !lp.arow) continue;
        const int beg = lp.arow->adjlist[r], end = lp.arow->adjlist[r + 1];
        if (end - beg <= 2) continue;
        int nfree = 0;
        double d = 0.0;
        for (int e = beg; e < end; ++e) {
            const int c = lp.arow->subs[e];
            if (!free_integer(b, c) || b->gub_work[c] != 0) continue;
            const double rc = dj ? std::fabs(dj[c]) : 0.0;
            d = nfree == 0 ? rc : std::min(d, rc);
            ++nfree;
        }
        st.free_count = nfree;
        if (slack_row(b, r) && dual && slack && slack[r] < b->tol.feas_tol) d = std::min(d, std::fabs(dual[r]));
        b->gub_weight[k] = static_cast<float>(d);
        b->gub_cand[b->ngub_cand++] = k;
    }
}

int find_gub_frac_feas(bnb *b, int col, int *mark_work, branch_wpair *rec_work, int count, const int *cols,
                       const double *fracs, int *slack_side_out, int *col_side_out)
{
    if (slack_side_out) *slack_side_out = 0;
    if (!free_binary(b, col) || !b->gub_row_of_col || b->gub_row_of_col[col] == 0 || !b->gub_work) return -1;
    const lpdata &lp = b->lpdata;
    if (!lp.arow || !lp.rclass) return -1;
    const int n = lp.n;
    std::fill(mark_work, mark_work + n, 0);
    for (int i = 0; i < count; ++i) mark_work[cols[i]] = i + 1;
    const auto value_in = [&](int r, int e, int c) {
        const double f = fracs[mark_work[c] - 1];
        return row_sign(lp, r) * lp.arow->vals[e] > 0 ? f : 1 - f;
    };

    int best = -1, bnf = 0, bnb_ = 0;
    double bmin = 0, bmax = 0;
    const int nz = m_b_get_acol_nnzj(b, col);
    const int *rows = m_b_get_acol_subj(b, col);
    for (int t = 0; t < nz; ++t) {
        const int r = rows[t];
        if (lp.rclass[r] != 3 && lp.rclass[r] != 15) continue;
        int nb = 0, nf = 0;
        double vmin = 0, vmax = 0;
        for (int e = lp.arow->adjlist[r]; e < lp.arow->adjlist[r + 1]; ++e) {
            const int c = lp.arow->subs[e];
            if (c == col || !free_binary(b, c)) continue;
            ++nb;
            if (!mark_work[c]) continue;
            const double v = value_in(r, e, c);
            ++nf;
            if (nf == 2) {
                vmin = vmax = v;
            } else if (nf > 2) {
                vmin = std::min(vmin, v);
                vmax = std::max(vmax, v);
            }
        }
        if (nf < 2) continue;
        if (best < 0 || nf > bnf || (nf == bnf && ((vmax < bmax && vmin > bmin) || bnb_ < nb - 10))) {
            best = r;
            bnf = nf;
            bnb_ = nb;
            bmin = vmin;
            bmax = vmax;
        }
    }
    if (best < 0 || bnb_ < 5) return -1;

    const int r = best;
    const int beg = lp.arow->adjlist[r], end = lp.arow->adjlist[r + 1];
    int k = 0;
    for (int e = beg; e < end; ++e) {
        const int c = lp.arow->subs[e];
        if (c == col && col_side_out) *col_side_out = row_sign(lp, r) * lp.arow->vals[e] > 0 ? 1 : 0;
        b->gub_work[e - beg] = 0;
        if (c == col || !free_binary(b, c) || !mark_work[c]) continue;
        const double v = value_in(r, e, c);
        rec_work[k].index = e - beg;
        rec_work[k].weight = static_cast<float>(v > 0.5 ? 1 - v : v);
        ++k;
    }
    qsort(rec_work, static_cast<size_t>(k), sizeof(branch_wpair), compare_w_sort_gub);
    int P = 0, Q = 0;
    for (int t = 0; t < k; ++t) {
        int side;
        if (t == 0) {
            side = 1;
        } else if (k < bnb_) {
            side = 1;
        } else if (t == 1) {
            side = -1;
        } else if (Q <= P) {
            side = -1;
        } else {
            side = 1;
        }
        if (t >= 2) (side > 0 ? P : Q) += 1;
        if (t == 1) P = Q = 1;
        b->gub_work[rec_work[t].index] = side;
    }
    for (int e = beg; e < end; ++e) {
        const int c = lp.arow->subs[e];
        if (c != col && free_binary(b, c) && !mark_work[c]) b->gub_work[e - beg] = -1;
    }
    if (slack_side_out && slack_row(b, r)) *slack_side_out = (P < Q && k == bnb_) ? 1 : -1;
    return r;
}

int make_gub_sons(bnb *b, int nd, int nfrac, int col, int row, int slack_side)
{
    node_pool &pool = b->node_pool;
    int L, R;
    if (take_two_children(b, nd, &L, &R)) return KXERR_OUT_OF_MEMORY;
    const lpdata &lp = b->lpdata;
    const int n = lp.n, m = lp.m;
    const int16_t nf = static_cast<int16_t>(std::min(nfrac, 32767));
    for (int c : {L, R}) {
        node &ch = pool.nodes[c];
        ch.frac = 0.5f;
        ch.nfrac = nf;
        ch.estimate = 0.0f;
        ch.mod_kind = MOD_GUB_FIX;
        ch.mod_old.i = ch.mod_new.i = 0;
        ch.mod_index = c == L ? ~row : ~(row + m);
    }
    if (!b->no_basis_store)
        for (int c : {L, R})
            if (pool.nodes[c].basis >= 0) node_inc_usebasic(&b->basic_pool, pool.nodes[c].basis);

    const auto push = [&](int child, int code) {
        int e;
        if (node_get_freebinNode(&pool, &e)) return false;
        pool.bins[e].code = code;
        pool.bins[e].next = pool.nodes[child].bin_list;
        pool.nodes[child].bin_list = e;
        return true;
    };
    const int beg = lp.arow->adjlist[row], end = lp.arow->adjlist[row + 1];
    for (int e = beg; e < end; ++e) {
        const int c = lp.arow->subs[e];
        if (c == col || !free_binary(b, c)) continue;
        const bool itself = row_sign(lp, row) * lp.arow->vals[e] > 0;
        if (!push(b->gub_work[e - beg] == 1 ? L : R, itself ? ~c : c)) return KXERR_OUT_OF_MEMORY;
    }
    if (slack_side != 0 && slack_row(b, row))
        if (!push(slack_side > 0 ? L : R, n + row)) return KXERR_OUT_OF_MEMORY;

    double v = b->ref_obj;
    if (b->strat.use_cutoff_obj) v = std::max(v, b->strat.cutoff_obj * lp.objsign);
    const double t = b->parts.n_parts > 0 ? bnb_cal_non_tree_objbound(b, b->parts.cur_part) : 0.0;
    const bool to_heap =
        (v < t + pool.nodes[nd].bound && b->global_bound < v && b->search_status != 3) || b->n_child > 2;
    for (int c : {L, R}) {
        if (to_heap || b->n_child >= 4) {
            heap *h = b->parts.n_parts > 0 && b->parts.part_trees ? &b->parts.part_trees[b->parts.cur_part]
                                                                  : &b->node_heap;
            if (heap_insert(h, c, &pool)) return KXERR_OUT_OF_MEMORY;
        } else {
            b->child_list[b->n_child++] = c;
            pool.nodes[c].flags |= NODE_IN_LIST;
        }
    }
    return 0;
}

namespace {

template <class T>
int calloc_as(T **p, int64_t count)
{
    char *c = nullptr;
    const int rc = CharCalloc(&c, static_cast<uint64_t>(count) * sizeof(T), __FILE__, __LINE__);
    *p = reinterpret_cast<T *>(c);
    return rc;
}

}  // namespace

void bnb_release_gub_lists(bnb *b)
{
    KXI_Free(&b->gub_rows);
    KXI_Free(&b->gub_pos);
    KXI_Free(&b->gub_stat);
    KXI_Free(&b->gub_weight);
    KXI_Free(&b->gub_cand);
    KXI_Free(&b->gub_work);
    b->ngub = 0;
    b->ngub_cand = 0;
}

int bnb_setup_gub_lists(bnb *b)
{
    bnb_release_gub_lists(b);
    const lpdata &lp = b->lpdata;
    const int n = lp.n, m = lp.m;
    if (!lp.rclass || !lp.rtype) return 0;
    int k = 0;
    for (int r = 0; r < m; ++r)
        if ((lp.rclass[r] == 3 || lp.rclass[r] == 15) && lp.rtype[r] != LPD_ROW_N) ++k;
    if (k == 0) return 0;
    if (KX_CALLOC(IntCalloc, b->gub_rows, k) || KX_CALLOC(IntCalloc, b->gub_pos, m) ||
        calloc_as(&b->gub_stat, k) || calloc_as(&b->gub_weight, k) || KX_CALLOC(IntCalloc, b->gub_cand, k) ||
        KX_CALLOC(IntCalloc, b->gub_work, n)) {
        bnb_release_gub_lists(b);
        return KXERR_OUT_OF_MEMORY;
    }
    for (int r = 0; r < m; ++r) {
        if ((lp.rclass[r] != 3 && lp.rclass[r] != 15) || lp.rtype[r] == LPD_ROW_N) continue;
        b->gub_rows[b->ngub] = r;
        b->gub_pos[r] = ++b->ngub;
    }
    return 0;
}
