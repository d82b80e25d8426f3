#include "simplex/tolerances.h"

#include <algorithm>
#include <cmath>

#include "model/model.h"
#include "simplex/reject_lists.h"
#include "simplex/splex_pam.h"
#include "simplex/spx_standins.h"
#include "simplex/spx_trace.h"

extern "C" {

int kxi_init_expcyc(glp *g)
{
    if (!g->expand) return g->expand;
    if (g->pord == 0) {
        g->reps = 0.01 * g->reps0;
        g->repsstep = 0.98 * g->reps0 / g->expperiod;
    } else if (g->pord == 1) {
        g->ceps = 0.01 * g->ceps0;
        g->cepsstep = 0.98 * g->ceps0 / g->expperiod;
    }
    return g->expand;
}

void kxi_set_dynreps(glp *g)
{
    if (g->expand && g->pord == 0) {
        if (g->niter / g->expperiod > g->expmaxcyc) g->expand = 0;
        const double x = g->reps + g->repsstep;
        if (x <= g->reps0) {
            g->reps = x;
        } else if (g->fiter == 0) {
            kxi_init_expcyc(g);
            if (g->npshift) kxi_remove_pshifts(g);
        }
        return;
    }
    g->reps = g->reps0;
    if (g->fiter == 0 && g->nfact % (g->expperiod + 1) == 1 && g->shiftreset && g->npshift) kxi_remove_pshifts(g);
}

void kxi_set_dynceps(glp *g)
{
    if (g->expand && g->pord == 1) {
        const double x = g->ceps + g->cepsstep;
        if (x <= g->ceps0) g->ceps = x;
        else if (g->fiter == 0) kxi_init_expcyc(g);
    } else {
        g->ceps = g->ceps0;
    }
    if (g->ynormceps) {
        const double v = std::clamp(0.001 * g->ynorm * g->ceps, g->min_opttol, g->max_opttol);
        if (v > g->min_opttol) {
            g->ceps = v;
            if (g->prtfg)
                KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f : set ceps:%e, fiter=%d, file=%s(%d)", kxi_trc_char(g),
                         g->nfact, g->niter, g->ceps, g->fiter, __FILE__, __LINE__);
        }
    }
}

void kxi_set_dynpvteps(glp *g)
{
    const double p = g->pvteps0;
    if (g->fiter > 10) g->pvteps = 1000.0 * p;
    else if (g->fiter >= 6) g->pvteps = 100.0 * p;
    else if (g->fiter >= 1) g->pvteps = p;
    else g->pvteps = g->niter <= 100 ? 0.1 * p : p;
}

void kxi_do_eps2cond(glp *g)
{
    KXmodel model = g->model;
    if ((model && model->SplexPam && model->SplexPam->mip_mode) || kxi_gop_noeps2cond(model)) {
        g->noeps2cond = 1;
        return;
    }
    if (!(g->spxflags & SPXF_REOPT) || g->noeps2cond) return;
    const int e = static_cast<int>(std::floor(std::log10(2.220446049250313e-16 * g->cond1est_B)));
    const double gv = e <= -2 ? std::pow(10.0, e + 1) : 0.1;
    const double cn = std::max(g->ceps, gv) + 4.440892098500626e-16;
    const double rn = std::max(g->reps, gv) + 4.440892098500626e-16;
    /* The solution record's reference values: the final primal and dual
     * infeasibilities of the run being reoptimised. */
    if (model && model->sol && cn > model->sol->pinfeas && cn > model->sol->dinfeas && rn > model->sol->pinfeas &&
        rn > model->sol->dinfeas) {
        KXlogmod(model, g->prtfg, "\nTemporarily switching to cond(B) based reps=%g, ceps=%g", rn, cn);
        g->spxflags |= SPXF_EPS2COND;
        g->reps = rn;
        g->ceps = cn;
    }
}

void kxi_undo_eps2cond(glp *g)
{
    g->reps = g->reps0;
    g->ceps = g->ceps0;
    if (g->wfact == WFACT_NO && g->xstat == XSTAT_CONT) kxi_new_wfact(g, WFACT_CHKFSB, __FILE__, __LINE__);
    g->spxflags &= ~SPXF_EPS2COND;
}

} // extern "C"
