/* Patches of a model's kept simplex instance.  The instance holds the LP in
 * its own form: columns divided by their scale factors (bounds) or
 * multiplied by them (costs), rows multiplied by theirs, a column bounded
 * only above stored negated ("mirrored"), costs minimised, and, under the
 * raw load, 'G' rows stored negated.  The slack of row i is variable n + i
 * with one coefficient, +1 or -1 for a 'G' row under the default load. */
#include "model/instance_patch.h"

#include <cmath>

#include "env/memory.h"
#include "model/modify_rules.h"
#include "simplex/glp.h"

namespace {

double col_scale(const glp *g, int j) { return g->cscal ? g->cscal[j] : 1.0; }
double row_scale(const glp *g, int i) { return g->rscal ? g->rscal[i] : 1.0; }

/* The instance stands for exactly the model's rows and columns and shows
 * no objective row, so model indices are instance indices. */
bool patchable(const glp *g, KXmodel m)
{
    return !g->noPatch && !(g->spxflags & SPXF_OBJROW_ADDED) && !g->costorig && !g->objvar && g->n == m->n_vars &&
           g->m == m->n_cons && g->cneg && g->cneglist;
}

void touched(glp *g)
{
    if (iGLP_CLEAR_STATE) g->cachedState = 0;
    g->dataChanged = 1;
}

/* Value of column j in row r of the row-wise copy, or NULL. */
double *row_entry(glp *g, int r, int j)
{
    if (!g->rowmat) return nullptr;
    colrec &row = g->rowmat[r];
    for (int k = row.len - 1; k >= 0; --k)
        if (row.ind[k] == j) return &row.val[k];
    return nullptr;
}

/* Stores column j negated from now on: its lower bound went to -inf while
 * its upper bound is finite. */
void mirror(glp *g, int j)
{
    const double inf = g->infinity;
    g->clb[j] = g->clb0[j] = -g->cub[j];
    g->cub[j] = g->cub0[j] = inf;
    colrec &c = g->col[j];
    for (int k = 0; k < c.len; ++k) {
        c.val[k] = -c.val[k];
        if (double *v = row_entry(g, c.ind[k], j)) *v = -*v;
    }
    g->cost[j] = -g->cost[j];
    g->cneg[j] = 1;
    g->cneglist[g->ncneg++] = j;
}

/* Working status and preferred bound of nonbasic column j (solution
 * status s) after its instance bounds moved. */
void restatus(glp *g, int j, int s)
{
    const double inf = g->infinity, L = g->clb[j], U = g->cub[j];
    const bool mirrored = g->cneg[j] != 0;
    int &st = g->cbas[j];
    int32_t *pref = g->boundPref;
    if (L == U) st = CBAS_FIXED;
    else if (s == KX_BASTYPE_ATLO) st = mirrored ? CBAS_UPPER : CBAS_LOWER;
    else if (s == KX_BASTYPE_ATUP) st = mirrored ? CBAS_LOWER : CBAS_UPPER;
    else if (s == KX_BASTYPE_FNUL) st = CBAS_FREE;
    else if (L > -inf && U < inf) st = std::fabs(L) <= std::fabs(U) ? CBAS_LOWER : CBAS_UPPER;
    else if (L > -inf) st = CBAS_LOWER;
    else if (U < inf) st = CBAS_UPPER;
    else {
        st = CBAS_FREE;
        pref[j] = CBAS_FREE;
        return;
    }
    if (L <= -inf && U >= inf) st = pref[j] = CBAS_FREE;
    else pref[j] = std::fabs(U) > std::fabs(L) ? CBAS_LOWER : CBAS_UPPER;
}

} // namespace

extern "C" {

void kxi_patch_drop_instance(KXmodel m)
{
    if (m->glp) kxi_mod_free_solver_memory(m, 1);
}

void kxi_patch_bounds(KXmodel m, int n, const int *cols, const double *values, int lower)
{
    glp *g = m->glp;
    if (!g) return;
    /* without a solution record the instance's statuses cannot follow */
    if (!m->sol || !patchable(g, m)) {
        kxi_patch_drop_instance(m);
        return;
    }
    const int N = g->n + g->m;
    if (!g->boundPref && KX_CALLOC(IntCalloc, g->boundPref, N > 0 ? N : 1)) {
        kxi_patch_drop_instance(m);
        return;
    }
    const double inf = g->infinity;
    const int *sol_status = m->sol->col_status;
    for (int k = 0; k < n; ++k) {
        const int j = cols[k];
        const double v = values[k];
        const double L0 = g->clb[j], U0 = g->cub[j];
        if (lower) {
            const double s = v <= -inf ? -inf : v / col_scale(g, j);
            if (g->cneg[j]) {
                g->cub[j] = g->cub0[j] = -s;
            } else {
                g->clb[j] = g->clb0[j] = s;
                if (s <= -inf && g->cub[j] < inf) mirror(g, j);
            }
        } else {
            const double s = v >= inf ? inf : v / col_scale(g, j);
            if (g->cneg[j]) {
                /* a mirrored column cannot lose its finite upper bound */
                if (s >= inf) {
                    kxi_patch_drop_instance(m);
                    return;
                }
                g->clb[j] = g->clb0[j] = -s;
            } else {
                g->cub[j] = g->cub0[j] = s;
            }
        }
        if (g->clb[j] == L0 && g->cub[j] == U0) continue;
        if (sol_status && sol_status[j] < 0) restatus(g, j, sol_status[j]);
    }
    touched(g);
}

int kxi_patch_rhs(KXmodel m, int n, const int *rows, const double *values)
{
    glp *g = m->glp;
    if (!g) return 0;
    if (!patchable(g, m)) {
        kxi_patch_drop_instance(m);
        return 0;
    }
    for (int k = 0; k < n; ++k) {
        const int i = rows[k];
        double v = values[k] * row_scale(g, i);
        if (g->rawload && m->con_type[i] == 'G') v = -v;
        g->rhs[i] = v;
    }
    touched(g);
    g->rowDataChanged = 1;
    return 1;
}

int kxi_patch_row_type(KXmodel m, int i, char from, char to)
{
    glp *g = m->glp;
    if (!g) return 0;
    if (!patchable(g, m)) {
        kxi_patch_drop_instance(m);
        return 2;
    }
    const double inf = g->infinity;
    const int k = g->n + i;
    if (iGLP_CLEAR_STATE) g->cachedState = 0;
    if (g->rawload) {
        /* 'G' rows are stored negated, coefficients included: a change to
         * or from 'G', from or to 'E', or to 'N' needs a rebuilt instance */
        if (from == 'G' || to == 'G' || from == 'E' || to == 'E' || to == 'N') return 1;
        /* from 'N' to 'L' */
        g->clb[k] = g->clb0[k] = 0.0;
        if (g->cbas[k] < 0) g->cbas[k] = CBAS_LOWER;
        if (g->ctype) g->ctype[i] = to;
        return 0;
    }
    double lo = 0.0, up = inf, coef = 1.0;
    int st = CBAS_LOWER;
    switch (to) {
    case 'G': coef = -1.0; break;
    case 'E':
        up = 0.0;
        st = CBAS_FIXED;
        break;
    case 'N':
        lo = -inf;
        st = CBAS_FREE;
        break;
    default: break;
    }
    g->clb[k] = g->clb0[k] = lo;
    g->cub[k] = g->cub0[k] = up;
    colrec &c = g->col[k];
    for (int e = 0; e < c.len; ++e)
        if (c.ind[e] == i) c.val[e] = coef;
    if (double *v = row_entry(g, i, k)) *v = coef;
    if (g->cbas[k] < 0) g->cbas[k] = st;
    if (g->ctype) g->ctype[i] = to;
    return 0;
}

void kxi_patch_costs(KXmodel m, int n, const int *cols, const double *values)
{
    glp *g = m->glp;
    if (!g) return;
    if (!patchable(g, m)) {
        kxi_patch_drop_instance(m);
        return;
    }
    const double osc = g->oscal > 0.0 ? g->oscal : 1.0;
    for (int k = 0; k < n; ++k) {
        const int j = cols[k];
        double v = col_scale(g, j) * values[k] * osc;
        if (g->cneg[j]) v = -v;
        if (g->objsense == -1) v = -v;
        g->cost[j] = v;
    }
    touched(g);
}

} // extern "C"
