/* The model's objective of an instance and the secondary objectives that
 * replace it while a basis is polished.  The model's objective lives in
 * cost (ORIGOBJ_ON) or in costorig with objconst0 (ORIGOBJ_SAVED), nowhere
 * else.  With the objective row the last structural is z, whose cost these
 * routines never write. */
#include <cstring>

#include "env/memory.h"
#include "lu/basis_recovery.h"
#include "simplex/int_lists.h"
#include "simplex/objrow.h"
#include "simplex/primal.h"
#include "simplex/spx_diag.h"

namespace {

int nobj(const glp *g) { return g->objrow ? g->n - 1 : g->n; }

} // namespace

extern "C" {

double kxi_objv_backup(glp *g, const double *obj, int flag, double c0)
{
    if (flag == 1 && (g->spxflags & SPXF_ORIGOBJ_SAVED)) return c0;
    if (!g->costorig &&
        KXI_BytesCalloc(reinterpret_cast<void **>(&g->costorig),
                        sizeof(double) * (static_cast<size_t>(g->n) + g->m + 1), __FILE__, __LINE__))
        return c0;
    const int k = nobj(g);
    if (obj != g->costorig) std::memcpy(g->costorig, obj, sizeof(double) * static_cast<size_t>(k));
    g->objconst0 = c0;
    if (flag == 1) g->spxflags |= SPXF_ORIGOBJ_SAVED;
    else g->spxflags &= ~SPXF_ORIGOBJ_SAVED;
    return c0;
}

void kxi_objv_install(glp *g, const double *obj, int flag, double c0)
{
    if (flag == 1 && (g->spxflags & SPXF_ORIGOBJ_ON)) return;
    const int k = nobj(g);
    if (obj) std::memcpy(g->cost, obj, sizeof(double) * static_cast<size_t>(k));
    else std::memset(g->cost, 0, sizeof(double) * static_cast<size_t>(k));
    g->objconst = c0;
    if (flag == 1) g->spxflags |= SPXF_ORIGOBJ_ON;
    else g->spxflags &= ~SPXF_ORIGOBJ_ON;
}

int kxi_objv_restore_orig(glp *g)
{
    if (g->spxflags & SPXF_ORIGOBJ_ON) return 0;
    if (g->spxflags & SPXF_ORIGOBJ_SAVED) {
        kxi_objv_install(g, g->costorig, 1, g->objconst0);
        g->dynobj = nullptr;
        KXlogmod(g->model, g->prtfg, "\nRestored original model function");
        return 0;
    }
    KXlogmod(g->model, g->prtfg, "\nError: Cannot restore original model function");
    return 2015;
}

int kxi_objv_zeroout(glp *g)
{
    if (!(g->spxflags & SPXF_ORIGOBJ_SAVED)) return -1;
    std::memset(g->cost, 0, sizeof(double) * static_cast<size_t>(g->n + g->m));
    g->objconst = 0.0;
    return 0;
}

int kxi_objv_driver(glp *g)
{
    if (!(g->spxflags & SPXF_ORIGOBJ_SAVED)) {
        if (!(g->spxflags & SPXF_ORIGOBJ_ON)) return 2015;
        kxi_objv_backup(g, g->cost, 1, g->objconst);
    }
    if (g->dynobjmode < 1 || g->dynobjmode > 3) return -2;
    const int k = nobj(g);
    const char *line = nullptr, *tag = nullptr;
    switch (g->dynobjmode) {
    case 1:
        for (int j = 0; j < k; ++j) g->cost[j] = KXgetDoubleRV(g->rg) + static_cast<double>(j) / k;
        g->dynobj = kxi_fxobj_rand;
        line = "\nInstalled a fixed random objective";
        tag = "fxobj_rand";
        break;
    case 2:
        std::memset(g->cost, 0, sizeof(double) * static_cast<size_t>(k));
        g->dynobj = kxi_dynobj_fracmin;
        line = "\nInstalled a frac-minimizing dynamic objective";
        tag = "dynobj_fracmin";
        break;
    default:
        std::memset(g->cost, 0, sizeof(double) * static_cast<size_t>(k));
        g->dynobj = kxi_dynobj_normx;
        line = "\nInstalled a norm-minimizing dynamic objective";
        tag = "dynobj_norm";
        break;
    }
    KXlogmod(g->model, g->prtfg, "%s", line);
    if (g->dbgexport) fwrite_glp(g, tag, 0, 1);
    g->spxflags &= ~SPXF_ORIGOBJ_ON;
    g->objconst = 0.0;
    return 0;
}

int kxi_fxobj_rand(glp *g)
{
    g->nintvio = kxi_count_frac(g);
    if (g->nintvio < g->fracbest) {
        g->fracbest = g->nintvio;
        if (!g->polbas.cbas &&
            KXI_BytesCalloc(reinterpret_cast<void **>(&g->polbas.cbas),
                            sizeof(int32_t) * static_cast<size_t>(g->n + g->m), __FILE__, __LINE__))
            return 0;
        KXI_spx_save_curbas(g, &g->polbas);
    }
    if (g->nintvio == 0)
        KXlogmod(g->model, g->prtfg, "\nWarning: no fractional integer variables were found in the basic solution");
    return 0;
}

int kxi_dynobj_fracmin(glp *g)
{
    g->nintvio = kxi_count_frac_b(g);
    if (g->nintvio == 0) {
        KXlogmod(g->model, g->prtfg, "\nWarning: no fractional integer variables were found in the basic solution");
        return 0;
    }
    const int r = kxi_objv_zeroout(g);
    if (r) {
        KXlogmod(g->model, g->prtfg, "\nWarning: cannot zero-out obj vector, original was not backed up");
        return r;
    }
    const int k = nobj(g);
    for (int t = 0; t < g->nintvio && t < g->fraclist.nnz; ++t) {
        const int j = g->fraclist.ind[t];
        if (j < 0 || j >= k) continue;
        g->cost[j] = kxi_calc_dfdx(g, g->dynof, kxi_var_value(g, j));
    }
    return 0;
}

int kxi_dynobj_normx(glp *g)
{
    if (!(g->spxflags & SPXF_ORIGOBJ_SAVED)) {
        if (!(g->spxflags & SPXF_ORIGOBJ_ON)) return -3;
        kxi_objv_backup(g, g->cost, 1, g->objconst);
    }
    g->nintvio = kxi_count_frac_b(g);
    const int k = nobj(g);
    /* an all-zero objective has no largest coefficient: divide by 1 */
    const double scale = g->maxoc != 0.0 ? g->maxoc : 1.0;
    for (int j = 0; j < k; ++j) g->cost[j] = kxi_var_value(g, j) / scale;
    g->spxflags &= ~SPXF_ORIGOBJ_ON;
    g->objconst = 0.0;
    if (g->dbgexport) fwrite_glp(g, "objx", 0, 1);
    g->ystate = 0;
    return 0;
}

} // extern "C"
