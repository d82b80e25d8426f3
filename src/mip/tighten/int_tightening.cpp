/* One pass of integer bound tightening from rows at a node (changes
 * recorded on the node) or at the top (global changes): for every free
 * integer column the bounds its rows and the objective cutoff imply,
 * rounded with a tolerance, snapped to the column's congruence, then the
 * conflict-graph fixings of columns that became fixed. */
#include <algorithm>
#include <cassert>
#include <cmath>

#include "mip/bnb/bnb_services.h"
#include "mip/root/root.h"
#include "mip/tighten/tighten.h"
#include "mip/tighten/tighten_int.h"
#include "mip/tighten/tighten_standin_calls.h"
#include "model/model.h"

namespace {

constexpr int kLbInf = -2147483645; /* integer lower bounds below: -infinite */
constexpr int kUbInf = 2147483644;  /* integer upper bounds above: +infinite */

/* Bit 2 of the tree presolve level: simple presolving (the column pass);
 * bit 128: binary row presolving (conflict-graph fixing). */
constexpr int kLevelSimple = 2;
constexpr int kLevelBinRows = 128;
constexpr int kLevelDual = 32;

double column_cost(bnb *b, int j)
{
    const lpdata &lp = b->lpdata;
    if (lp.obj_dense) return lp.obj_dense[j];
    if (b->model && b->model->obj_coef && j < b->model->n_vars) return b->model->obj_coef[j];
    return 0.0;
}

}  // namespace

int tighten_int_column(bnb *b, tighten_at &at, int k, int *counter)
{
    lpdata &lp = b->lpdata;
    ipdata &ip = b->ipdata;
    const double itol = std::max(10 * b->tol.int_tol, 1e-4);
    const double s = lp.objsign < 0 ? -1.0 : 1.0;
    const int j = ip.intcol[k];
    int &ilb = ip.ilb[k];
    int &iub = ip.iub[k];
    const double cj = column_cost(b, j);
    const int objrow = at.has_cutoff && std::fabs(cj) > b->tol.zero_tol && lp.obj_nnl == 0 ? -1 : 0;
    const int nnz = m_b_get_acol_nnzj(b, j);
    const int *rows = m_b_get_acol_subj(b, j);
    const double *vals = m_b_get_acol_valj(b, j);
    const bool lbfin = ilb >= kLbInf, ubfin = iub <= kUbInf;
    const double curlb = lbfin ? ilb : -1e30, curub = ubfin ? iub : 1e30;
    int haslb = 0, hasub = 0, lbrow = -1, ubrow = -1, special = 0;
    double L = curlb, U = curub;
    bnb_find_imply_bounds_int(objrow, b, at.lb, at.ub, nullptr, nnz, rows, vals, objrow < 0 ? cj : 0.0,
                              at.has_cutoff ? at.cutoff : (s > 0 ? 1e30 : -1e30), curlb, curub, lbfin, ubfin, &haslb,
                              &hasub, &lbrow, &ubrow, &L, &U, &special);
    /* candidates from rows whose stored activity may have drifted are
     * checked against an exact recomputation */
    if (haslb || hasub)
        bnb_recal_new_bounds(b, at.lb, at.ub, b->row_rhs, &haslb, &hasub, curlb, curub, objrow < 0 ? cj : 0.0,
                             at.has_cutoff ? at.cutoff : (s > 0 ? 1e30 : -1e30), &L, &U, j, lbrow, ubrow,
                             lbfin ? 1 : 0, ubfin ? 1 : 0);
    int newlb = ilb, newub = iub;
    bool dolb = false, doub = false;
    if (haslb && (!lbfin || ilb < L)) {
        const double f = std::floor(L);
        const double v = f < L - (std::fabs(L) + 1) * itol ? f + 1 : f;
        if (v >= -2147483646.0 && v > ilb) {
            newlb = static_cast<int>(v);
            dolb = true;
        }
    }
    if (hasub && (!ubfin || iub > U)) {
        const double f = std::floor(U);
        const double v = f + 1 < U + (std::fabs(U) + 1) * itol ? f + 1 : f;
        if (v < 2147483646.0 && v < iub) {
            newub = static_cast<int>(v);
            doub = true;
        }
    }
    if (b->intstep_mul && b->intstep_mod && b->intstep_mul[j] >= 1) {
        const int mul = b->intstep_mul[j], mod = b->intstep_mod[j];
        const int oldl = newlb, oldu = newub;
        if (newlb >= kLbInf) bnb_improve_bound_use_frac2(b, mul, mod, &newlb, nullptr, newlb, newub);
        if (newub <= kUbInf) bnb_improve_bound_use_frac2(b, mul, mod, nullptr, &newub, newlb, newub);
        dolb = dolb || newlb != oldl;
        doub = doub || newub != oldu;
    }
    if ((newlb >= kLbInf || dolb) && newub < newlb) return -1;
    if (!dolb && !doub) return 0;
    int nnew = 0, nchg = 0;
    /* Measured against the real implied bounds: with hint_ok a node
     * records only what the rounding gained over them. */
    const int xtest = at.hint_ok && at.cur >= 0 ? 1 : 0;
    const double xl = haslb ? L : curlb;
    const double xu = hasub ? U : curub;
    change_bounds(b, k, j, dolb ? 1 : 0, 1, ilb, newlb, ilb, xl, doub ? 1 : 0, 1, iub, newub, iub, xu, 0.5f,
                  &at.curnode, &at.cur, &nnew, &nchg, counter, xtest, at.markers_a, at.markers_b, at.lb, at.ub);
    return 1;
}

int bnb_ip_tighing(bnb *b, node *tnode, int hint_ok, const double *rhs, const int *row_flags, int *col_work,
                   double *lb, double *ub, double *list, int *markers_a, int *markers_b)
{
    lpdata &lp = b->lpdata;
    ipdata &ip = b->ipdata;
    const int n = lp.n;
    const double s = lp.objsign < 0 ? -1.0 : 1.0;
    bool has_cutoff = false;
    double cutoff = 0;
    if (b->search_status == 3) {
        has_cutoff = true;
        cutoff = b->prune_obj * s;
    } else if (b->strat.use_cutoff_obj) {
        has_cutoff = true;
        cutoff = b->strat.cutoff_obj;
    }
    int cur = -1;
    node *curnode = nullptr;
    if (tnode && tnode->parent >= 0) {
        cur = static_cast<int>(tnode - b->node_pool.nodes);
        curnode = tnode;
    }
    /* a contra mark on a node below the top would send its changes into the
     * global bounds */
    assert(cur < 0 || !(b->node_pool.nodes[cur].flags & NODE_CONTRA));
    if (col_work)
        for (int j = 0; j < n; ++j) col_work[j] = -1;

    /* The conflict-graph queue lies behind what the callers keep in the
     * integer work area: the row words (m), the node marks (2 per integer)
     * and the column work (n + m).  Without room the graph step is left
     * out. */
    const int64_t qoff = 2 * int64_t{lp.m} + 2 * int64_t{ip.nint} + n;
    int *queue = int64_t{b->int_work_len} - qoff >= 2 * int64_t{n} + 1 ? b->int_work + qoff : nullptr;

    int counter = 0;
    const int level = b->strat.pre_level_tree;
    tighten_at at{cur, curnode, markers_a, markers_b, lb, ub, hint_ok, has_cutoff, cutoff};
    const bool parts = b->parts.n_parts != 0 && b->parts.col_part;
    const bool linear_obj = lp.obj_nnl == 0;
    if (level & kLevelSimple) {
        for (int k = 0; k < ip.nint; ++k) {
            const int j = ip.intcol[k];
            int &ilb = ip.ilb[k];
            int &iub = ip.iub[k];
            if (ilb == iub) continue;
            if (parts && b->parts.col_part[j] != b->parts.cur_part + 1) continue;
            const double cj = column_cost(b, j);
            const int objrow = has_cutoff && std::fabs(cj) > b->tol.zero_tol && linear_obj ? -1 : 0;
            const int nnz = m_b_get_acol_nnzj(b, j);
            const int *rows = m_b_get_acol_subj(b, j);
            if (!row_flags) {
                if (!(objrow < nnz)) continue;
            } else {
                int live = 0;
                for (int p = 0; p < nnz; ++p)
                    if (rows[p] < lp.m && row_flags[rows[p]] != 1) ++live;
                if (col_work) col_work[j] = live;
                if (live == 0) {
                    const bool down = s * cj >= 0;
                    const bool finite = down ? ilb >= kLbInf : iub <= kUbInf;
                    if (finite) continue;
                }
            }
            const int moved = tighten_int_column(b, at, k, &counter);
            if (moved < 0) return -1;
            if (moved == 0) continue;
            if (ip.ilb[k] == ip.iub[k] && (level & kLevelBinRows)) {
                int cnt = 0;
                bnb_cgraph_fixing(b, j, queue, at.cur, &cnt, lb, ub,
                                  nullptr, nullptr, nullptr, nullptr);
                if (cnt < 0) return -1;
                counter += cnt;
            }
        }
    }
    /* small integer equality rows, while the tree is not large */
    if (hint_ok == 0) tighten_equality_rows(b, at, rhs, list, &counter);
    /* dual reductions on the rows the row test left active */
    if (row_flags && (level & kLevelDual)) {
        const int before = counter;
        tighten_dual_reductions(b, at, row_flags, col_work, rhs, &counter);
        if (before < 0) counter = -1;
    }
    return counter;
}
