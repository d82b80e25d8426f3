/* Removing fixed columns: the column's contribution moves into the
 * right-hand sides and the objective constant, the live counts shrink and a
 * record restores its value; an integer column fixed at 0 or 1 also forces
 * the binaries that the conflict graph and tight GUB rows imply. */
#include <cmath>

#include "presolve/mip/toolkit.h"

namespace {

constexpr int kIntInf = 2147483645;
constexpr int kMaxGraphFixings = 100;

bool nl_terms_used(const mippre_data *pd, int j)
{
    const lpdata *lp = pd->lpdata;
    return lp->cflag && (lp->cflag[j] & LPD_CF_NONLIN) && !lp->nl_ignore;
}

/* Objective and nonlinear row counts of a removed column; returns the number
 * of j's nonlinear rows listed in stack->nl_rows (0 when none are read). */
int remove_objective(mippre_data *pd, poststack *stack, int j, double v)
{
    lpdata *lp = pd->lpdata;
    const double c = pd->cost[j];
    if (std::fabs(c) > lp->zerotol) {
        --lp->obj_nterm;
        --lp->obj_nfin_min;
        --lp->obj_nfin_max;
        lp->obj_res_min += c * v;
        lp->obj_res_max += c * v;
    }
    int nnl = 0;
    if (lp->cflag && (lp->cflag[j] & LPD_CF_NONLIN)) {
        if (!((lp->obj_flags & LPD_RF_NONLIN) && !lp->nl_ignore)) lp->objconst += c * v;
        if (stack && stack->nl_rowcount && stack->nl_rows && stack->nl_model) {
            if (KXgetNLPVariableDataj(stack->nl_model, j, &nnl, stack->nl_rows, nullptr)) nnl = 0;
            for (int q = 0; q < nnl; ++q) --stack->nl_rowcount[stack->nl_rows[q]];
        }
    } else {
        lp->objconst += c * v;
    }
    return nnl;
}

/* Entry (i, a) of a removed column at value v; nl walks j's sorted
 * nonlinear rows along with the column. */
void remove_entry(mippre_data *pd, poststack *stack, int j, int i, double a, double v, mippre_size *counts,
                  int nnl, int *nlpos)
{
    lpdata *lp = pd->lpdata;
    if (a == 0.0 || (lp->rflag[i] & LPD_RF_REMOVED)) return;
    bool nonlinear = false;
    if ((lp->rflag[i] & LPD_RF_NONLIN) && nl_terms_used(pd, j) && nnl > 0) {
        while (*nlpos < nnl && stack->nl_rows[*nlpos] < i) ++*nlpos;
        nonlinear = *nlpos < nnl && stack->nl_rows[*nlpos] == i;
    }
    if (!nonlinear) pd->rhs[i] -= a * v;
    --lp->rnterm[i];
    --lp->rnfin_min[i];
    --lp->rnfin_max[i];
    if (counts) --counts->nnz;
}

bool live_binary(const mippre_data *pd, int k)
{
    const ipdata *ip = pd->ipdata;
    const int e = ip->col2int[k];
    return pd->colstat[k] >= 0 && e >= 0 && ip->ilb[e] == 0 && ip->iub[e] == 1;
}

void fix_binary(mippre_data *pd, int k, int value)
{
    ipdata *ip = pd->ipdata;
    const int e = ip->col2int[k];
    if (value == 1) {
        lpdata_update_row_lbound(pd->lpdata, k, ip->ilb[e], 1);
        ip->ilb[e] = 1;
        pd->lb[k] = 1.0;
    } else {
        lpdata_update_row_ubound(pd->lpdata, k, ip->iub[e], 0);
        ip->iub[e] = 0;
        pd->ub[k] = 0.0;
    }
}

/* Tight GUB rows of a column just fixed at v: 1 done, 0 a removal failed. */
int propagate_rows(mippre_data *pd, poststack *stack, int j, mippre_size *counts, int propagate, double v)
{
    lpdata *lp = pd->lpdata;
    const lmat *ac = lp->acol;
    const lmat *ar = lp->arow;
    for (int p = ac->adjlist[j]; p < ac->adjlist[j + 1]; ++p) {
        const int i = ac->subs[p];
        double a = ac->vals[p];
        const int cls = lp->rclass[i];
        if (a == 0.0 || (cls != 3 && cls != 15) || (lp->rflag[i] & LPD_RF_REMOVED)) continue;
        const double s = (lp->rtype[i] < 0 || (cls == 15 && lp->rtype[i] == LPD_ROW_E)) ? -1.0 : 1.0;
        a *= s;
        if (!((a > 0.0 && v == 1.0) || (a < 0.0 && v == 0.0))) continue;
        if (propagate <= 0) {
            lp->rclass[i] = 2;
            continue;
        }
        double C = s * pd->rhs[i];
        bool all_binary = true, any = false;
        for (int q = ar->adjlist[i]; q < ar->adjlist[i + 1]; ++q) {
            const int k = ar->subs[q];
            if (ar->vals[q] == 0.0 || pd->colstat[k] < 0) continue;
            any = true;
            if (!live_binary(pd, k)) all_binary = false;
            if (s * ar->vals[q] < 0.0) C -= s * ar->vals[q];
        }
        if (!all_binary) {
            lp->rclass[i] = 9;
            continue;
        }
        lp->rclass[i] = 2;
        if (std::fabs(C) >= 1e-10 || !any) continue;
        for (int q = ar->adjlist[i]; q < ar->adjlist[i + 1]; ++q) {
            const int k = ar->subs[q];
            if (ar->vals[q] == 0.0 || pd->colstat[k] < 0 || pd->lb[k] == pd->ub[k]) continue;
            fix_binary(pd, k, s * ar->vals[q] < 0.0 ? 1 : 0);
            if (!remove_fixe_int(pd, stack, k, counts, 1)) return 0;
        }
    }
    return 1;
}

} // namespace

extern "C" {

void remove_var(mippre_data *pd, poststack *stack, int j, mippre_size *counts, double v)
{
    if (pd->cgraph && j < pd->cgraph->ncols) cgraph_delete_vertex(pd->cgraph, j, 1);
    const int nnl = remove_objective(pd, stack, j, v);
    pd->colstat[j] = -1;
    const lmat *ac = pd->lpdata->acol;
    int nlpos = 0;
    for (int p = ac->adjlist[j]; p < ac->adjlist[j + 1]; ++p)
        remove_entry(pd, stack, j, ac->subs[p], ac->vals[p], v, counts, nnl, &nlpos);
}

void remove_var2(mippre_data *pd, poststack *stack, int j, mippre_size *counts, const mip_spvec *col, double v)
{
    if (pd->cgraph && j < pd->cgraph->ncols) cgraph_delete_vertex(pd->cgraph, j, 1);
    if (pd->cost[j] != 0.0) pd->lpdata->obj_flags |= LPD_RF_UNSAFE;
    const int nnl = remove_objective(pd, stack, j, v);
    pd->colstat[j] = -1;
    int nlpos = 0;
    for (int p = 0; p < col->n; ++p) remove_entry(pd, stack, j, col->ind[p], col->val[p], v, counts, nnl, &nlpos);
}

double get_acol_aijmin(const lpdata *lp, int j)
{
    const lmat *ac = lp->acol;
    double best = 0.0;
    bool found = false;
    for (int p = ac->adjlist[j]; p < ac->adjlist[j + 1]; ++p) {
        if (lp->rflag[ac->subs[p]] & LPD_RF_REMOVED) continue;
        const double a = std::fabs(ac->vals[p]);
        if (!found || a < best) best = a;
        found = true;
    }
    return found ? best : 1.0;
}

int remove_fixe_cont(mippre_data *pd, poststack *stack, int j, mippre_size *counts)
{
    if (counts) --counts->nvars;
    if (!store_post_fixed_real(stack, j, pd->lb[j])) return 0;
    remove_var(pd, stack, j, counts, pd->lb[j]);
    return 1;
}

int remove_fixe_cont2(mippre_data *pd, poststack *stack, int j, mippre_size *counts, const mip_spvec *col)
{
    if (counts) --counts->nvars;
    if (!store_post_fixed_real(stack, j, pd->lb[j])) return 0;
    remove_var2(pd, stack, j, counts, col, pd->lb[j]);
    return 1;
}

/* Steps shared by both forms: counts, the escape for huge values and the
 * record.  1 pushed, 0 failed, 2 removed as a real-valued column. */
static int fixe_int_head(mippre_data *pd, poststack *stack, int j, mippre_size *counts, const mip_spvec *col)
{
    if (counts) --counts->nint;
    if (pd->isbin && pd->isbin[j]) {
        pd->isbin[j] = 0;
        if (counts) --counts->nbin;
    }
    if (std::fabs(pd->lb[j]) > kIntInf) {
        const int rc = col ? remove_fixe_cont2(pd, stack, j, counts, col) : remove_fixe_cont(pd, stack, j, counts);
        return rc ? 2 : 0;
    }
    if (counts) --counts->nvars;
    return store_post_fixed_int(stack, j, pd->ipdata->ilb[pd->ipdata->col2int[j]]);
}

int remove_fixe_int(mippre_data *pd, poststack *stack, int j, mippre_size *counts, int propagate)
{
    if (pd->colstat[j] < 0) return 1;
    const int head = fixe_int_head(pd, stack, j, counts, nullptr);
    if (head != 1) return head ? 1 : 0;
    if (propagate != 0 && std::fabs(pd->cost[j]) > 1e-10)
        if (!check_cgraph_fixed(pd, stack, j, counts, propagate)) return 0;
    const double v = pd->lb[j];
    remove_var(pd, stack, j, counts, v);
    return propagate_rows(pd, stack, j, counts, propagate, v);
}

int remove_fixe_int2(mippre_data *pd, poststack *stack, int j, mippre_size *counts, const mip_spvec *col)
{
    if (pd->colstat[j] < 0) return 1;
    const int head = fixe_int_head(pd, stack, j, counts, col);
    if (head != 1) return head ? 1 : 0;
    remove_var2(pd, stack, j, counts, col, pd->lb[j]);
    return 1;
}

int check_cgraph_fixed(mippre_data *pd, poststack *stack, int j, mippre_size *counts, int propagate)
{
    const double x = pd->lb[j];
    cgraph *g = pd->cgraph;
    if ((x != 0.0 && x != 1.0) || !g || j >= g->ncols) return 1;
    const int n = g->ncols;
    const int lit = x == 1.0 ? j : j + n;
    int first = -1, *next = nullptr, *to = nullptr;
    cgraph_get_prt_adj_edges(g, lit, &first, &next, &to);
    int fixed[kMaxGraphFixings];
    int nfixed = 0;
    for (int s = first; s != -1 && nfixed < kMaxGraphFixings; s = next[s]) {
        const int w = to[s];
        const int k = w < n ? w : w - n;
        if (k == j || !live_binary(pd, k)) continue;
        fix_binary(pd, k, w < n ? 0 : 1);
        fixed[nfixed++] = k;
    }
    const int saved = pd->colstat[j];
    pd->colstat[j] = -1;
    int rc = 1;
    for (int q = 0; q < nfixed && rc; ++q)
        if (pd->colstat[fixed[q]] >= 0) rc = remove_fixe_int(pd, stack, fixed[q], counts, propagate);
    pd->colstat[j] = saved;
    return rc;
}

} // extern "C"
