/* The objective row of an instance: row m-1 holds the objective
 * coefficients (the last entry of every column flagged COLF_OBJROW) and the
 * entry -1 of the objective variable z = n-1.  Showing and hiding the row
 * changes column lengths only.  The objective cut fixes z at 0 and sets the
 * row's right-hand side to the optimal objective, which keeps later bases
 * on the optimal face. */
#include "simplex/objrow.h"

#include <cmath>

#include "simplex/bases.h"
#include "simplex/lu_calls.h"
#include "simplex/primal.h"
#include "simplex/spx_diag.h"
#include "simplex/spx_trace.h"

namespace {

constexpr double kEps = 2.220446049250313e-16;

/* Changes the length of every column that carries an objective entry, and
 * of z, by delta. */
void resize_objcols(glp *g, int delta)
{
    const int z = g->n - 1;
    for (int j = 0; j < z; ++j)
        if (g->colflag[j] & COLF_OBJROW) g->col[j].len += delta;
    g->col[z].len += delta;
}

void refactor_request(glp *g, int line) { kxi_new_wfact(g, WFACT_INIT, "common", line); }

void critical_pivin(glp *g, int j) { KXlogmod(g->model, g->prtfg, "\nCritical: failed to pivot-in objvar %d ('z')", j); }

} // namespace

extern "C" {

int kxi_isstate(glp *g, int mask) { return g->spxflags & mask; }

int kxi_add_objrow(glp *g)
{
    if (!g->objrow) return -1;
    if (g->spxflags & SPXF_OBJROW_ADDED) return 0;
    g->m += 1;
    g->nzmax += g->n + 1;
    resize_objcols(g, 1);
    g->spxflags |= SPXF_OBJROW_ADDED;
    KXlogmod(g->model, g->prtfg, "\nAdded objective row");
    return 0;
}

int kxi_remove_objrow(glp *g, int remmode)
{
    if (!g->objrow) return 0;
    const bool shown = (g->spxflags & SPXF_OBJROW_ADDED) != 0;
    if (remmode == 2) {
        KXI_lu_delete(g);
        if (!shown) return KXI_lu_create(g);
    } else {
        if (!shown) return 0;
        if (remmode == 1) {
            const int code = KXI_lu_redim(g, g->m - 1);
            if (code) return code;
        }
    }
    g->m -= 1;
    g->nzmax -= g->n + 1;
    resize_objcols(g, -1);
    KXlogmod(g->model, g->prtfg, "\nRemoved objective row (remmode:%d) by adjusting sparse cols, m:%d, n:%d, nonz:%d",
             remmode, g->m, g->n, g->nzmax);
    g->cbas[g->n - 1] = CBAS_FREE;
    g->spxflags &= ~SPXF_OBJROW_ADDED;
    return remmode == 2 ? KXI_lu_create(g) : 0;
}

void kxi_verify_objrow_bas(glp *g)
{
    if ((g->spxflags & SPXF_POLISHING) || !g->objvar) return;
    const int v = (g->spxflags & SPXF_OBJCUT_ACTIVE) ? g->n + g->m - 1 : g->n - 1;
    const int last = g->m - 1;
    if (g->cbas[v] >= 0 && g->cbas[v] != last) kxi_assign_basic2row(g, v, last);
}

int kxi_pivout_objvar(glp *g)
{
    KXlogmod(g->model, g->prtfg, "\nPivoting out objvar 'z' from the basis");
    if (!g->objvar) return -1;
    const int z = g->n - 1, s = g->n + g->m - 1, last = g->m - 1;
    if (g->cbas[z] >= 0 && g->cbas[z] != last) kxi_assign_basic2row(g, z, last);
    g->cbas[s] = last;
    g->rbas[last] = s;
    g->cbas[z] = CBAS_FREE;
    KXlogmod(g->model, g->prtfg, "\nkxi_pivout_objvar: pi_m=%g, cbas[%d]=%d, rbas[%d]=%d", g->ydual ? g->ydual[last] : 0.0,
             z, g->cbas[z], last, g->rbas[last]);
    return 0;
}

int kxi_objcut_actv(glp *g, int on)
{
    if (!g->objvar) return 2009;
    const bool active = (g->spxflags & SPXF_OBJCUT_ACTIVE) != 0;
    const int z = g->n - 1, last = g->m - 1;
    if (on) {
        if (active) return 0;
        if (kxi_pivout_objvar(g) < 0) return 2009;
        const double c0 = (g->spxflags & SPXF_ORIGOBJ_SAVED) ? g->objconst0 : g->objconst;
        g->clb[z] = g->cub[z] = 0.0;
        g->cost[z] = 0.0;
        g->cbas[z] = CBAS_FIXED;
        g->rhs[last] = g->upobj - c0;
        g->rhsf[last] = 'N';
        g->xbas[last] = g->rhs[last];
        g->xstat = XSTAT_CONT;
        refactor_request(g, 4358);
        g->spxflags |= SPXF_OBJCUT_ACTIVE;
        if (g->dbgexport) fwrite_glp(g, "objcut-on", 0, 1);
        KXlogmod(g->model, g->prtfg, "\nActivated objective cut, rhs[%d]=%g, obj=%g, objconst=%g", last, g->rhs[last],
                 g->upobj, g->objconst);
        return 0;
    }
    if (!active) return 0;
    g->clb[z] = -1e30;
    g->cub[z] = 1e30;
    g->cbas[z] = CBAS_FREE;
    g->rhs[last] = 0.0;
    g->rhsf[last] = 'N';
    g->xbas[last] = 0.0;
    g->xstat = XSTAT_CONT;
    refactor_request(g, __LINE__);
    g->spxflags &= ~SPXF_OBJCUT_ACTIVE;
    if (g->dbgexport) fwrite_glp(g, "objcut-off", 0, 1);
    KXlogmod(g->model, g->prtfg, "\nDeactivated objective cut, rhs[%d]=%g, obj=%g, objconst=%g", last, g->rhs[last],
             g->upobj, g->objconst);
    return 0;
}

int kxi_spx_ppivotin(glp *g, int j)
{
    const int N = g->n + g->m;
    if (j < 0 || j >= N) return 2049;
    if (g->cbas[j] >= 0) return 2043;
    int code = 0;
    g->pivj = j;
    g->pivdir = g->cbas[j] == CBAS_UPPER ? 1 : 0;
    if (pgetcol(g, j) < 0) {
        code = 2019;
    } else {
        g->pivi = pchuzr2(g);
        if (g->pivi == -3) {
            code = 2019;
        } else {
            if (g->pivi == -2) KXlogmod(g->model, g->prtfg, "\nWarning: no leaving variable for pivj=%d", j);
            if (j < g->n) KXlogmod(g->model, g->prtfg, "\nPivoting in structural col x[%d], minrat=%g", j, g->mrat);
            else KXlogmod(g->model, g->prtfg, "\nPivoting in slack of row %d, minrat=%g", j - g->n, g->mrat);
            if (g->pivi >= 0 && g->mrat != g->infinity) {
                /* the step either brings j into the basis or fails: a pivot
                 * refused for its size, or a leaving variable whose new bound
                 * is infinite, leaves the basis as it was */
                const int xstat = g->xstat;
                const int u = ppivot(g);
                if (u == 2 || u == 3) {
                    code = 2019;
                } else if (g->pivj != j || g->cbas[j] < 0) {
                    g->xstat = xstat;
                    code = 2019;
                } else {
                    if (u == 1) kxi_new_wfact(g, WFACT_REFACT, "common", __LINE__);
                    KXlogmod(g->model, g->prtfg, " vleave=%d, pivi=%d", g->vleave, g->pivi);
                    g->xstat = XSTAT_CONT;
                    return 0;
                }
            } else {
                /* no leaving row, or j reaches its other bound first: it
                 * cannot enter */
                code = 2019;
            }
        }
    }
    KXlogmod(g->model, g->prtfg, "\nWarning: failed to pivot-in %d, basis remains unchanged! cbas[%d]=%d", j, j,
             g->cbas[j]);
    return code;
}

int kxi_objcut_remove(glp *g, int remmode, double tol)
{
    if (!(g->spxflags & SPXF_ORIGOBJ_SAVED)) return 2015;
    const int z = g->n - 1, last = g->m - 1, s = g->n + g->m - 1;
    const int j = g->rbas[last];
    const double b = g->xbas[last], lb = g->clb[j], ub = g->cub[j];
    int code = kxi_objcut_actv(g, 0);
    if (code) {
        critical_pivin(g, j);
        return code;
    }
    if (j == s) {
        code = kxi_spx_baschg(g, z, j, CBAS_LOWER, nullptr);
        if (code) {
            critical_pivin(g, j);
            return code;
        }
    } else if (j != z) {
        if (g->cbas[z] >= 0) {
            kxi_assign_basic2row(g, z, last);
        } else if (g->cbas[s] >= 0) {
            kxi_assign_basic2row(g, s, last);
        } else {
            const bool degen = std::fabs(b - lb) < tol || std::fabs(b - ub) < tol;
            KXlogmod(g->model, g->prtfg, "\nWarning: objrow is covered by x[%d]=%g, lb,ub = (%g,%g) degen=%d %s", j, b,
                     lb, ub, degen ? 1 : 0, j >= g->n ? "(*slk*)" : "");
            if (kxi_spx_ppivotin(g, z) == 0) {
                kxi_assign_basic2row(g, z, last);
            } else {
                bool done = false;
                if (degen) {
                    KXlogmod(g->model, g->prtfg,
                             "\nChanging the basis by replacing degenerate basic col %d with objvar ('z') col %d", j, z);
                    const int st = std::fabs(b - lb) < tol ? CBAS_LOWER : CBAS_UPPER;
                    if (g->cbas[j] >= 0 && kxi_spx_baschg(g, z, j, st, nullptr) == 0) done = true;
                    else KXlogmod(g->model, g->prtfg, "\nCritical: failed to replace the degenerate basic col %d with 'z'", j);
                } else {
                    KXlogmod(g->model, g->prtfg, "\nWarning: x[%d]=%g is *NOT* degenerate. lb,ub = (%g,%g)", j, b, lb,
                             ub);
                }
                if (!done) {
                    critical_pivin(g, z);
                    return 2015;
                }
            }
        }
    }
    if (remmode == 0) return 0;
    code = kxi_remove_objrow(g, remmode);
    if (code) critical_pivin(g, z);
    return code;
}

void kxi_scan_for_degen_basic(glp *g, int *pos_out, int *jdeg_out, double tol)
{
    KXlogmod(g->model, g->prtfg, "\nWarning: scanning for degenerate basic var to cover the objrow");
    const double *c = (g->spxflags & SPXF_ORIGOBJ_SAVED) ? g->costorig : g->cost;
    int pos = 0, found = -1;
    for (; pos < g->m - 1; ++pos) {
        const int j = g->rbas[pos];
        if (j < 0 || j >= g->n || std::fabs(c[j]) < kEps) continue;
        const double x = g->xbas[pos];
        if (std::fabs(x - g->clb[j]) < tol || std::fabs(x - g->cub[j]) < tol) {
            found = j;
            break;
        }
    }
    if (pos_out) *pos_out = found < 0 ? g->m - 1 : pos;
    if (jdeg_out) *jdeg_out = found;
    if (found < 0) KXlogmod(g->model, g->prtfg, "\nCritical: no degenerate basic vars were found");
    else KXlogmod(g->model, g->prtfg, "\nWarning:  found a degenerate basic var, redo with new jdeg=%d", found);
}

} // extern "C"
