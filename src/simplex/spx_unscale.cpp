/* Unscaling an instance in place and reoptimising it on the data as
 * loaded. */
#include <cstring>

#include "model/model.h"
#include "simplex/primal.h"
#include "simplex/reject_lists.h"
#include "simplex/scaling.h"
#include "simplex/spx_solve.h"
#include "simplex/spx_trace.h"

extern "C" {

int kxi_unscale_opt(glp *g, int reopt, int needopt)
{
    if (!g) return 2010;
    g->spxflags &= ~SPXF_SCALED;
    if (g->scal == 0) return 0;
    KXlogmod(g->model, g->prtfg, "\nUnscaling row and col structures");

    /* Shifted bounds go back to their backup; without shifts the backup may
     * predate the run, so only the shift arrays are cleared. */
    if (g->npshift) {
        kxi_remove_pshifts(g);
    } else {
        const int N = g->n + g->m;
        for (int j = 0; j < N; ++j) {
            g->shift[j] = 0.0;
            g->shiftflag[j] = 0;
        }
    }

    const int m = g->m, n = g->n;
    const double inf = g->infinity;
    const double *R = g->rscal, *S = g->cscal;
    if (R && S) {
        for (int i = 0; i < m; ++i) {
            g->rhs[i] /= R[i];
            if (!g->rowmat) continue;
            colrec &r = g->rowmat[i];
            for (int k = 0; k < r.len; ++k)
                if (r.ind[k] < n) r.val[k] = r.val[k] / S[r.ind[k]] / R[i];
        }
        for (int j = 0; j < n; ++j) {
            colrec &c = g->col[j];
            for (int k = 0; k < c.len; ++k) c.val[k] = c.val[k] / S[j] / R[c.ind[k]];
            if (g->clb[j] > -inf) g->clb[j] *= S[j];
            if (g->cub[j] < inf) g->cub[j] *= S[j];
            g->cost[j] /= S[j] * g->oscal;
        }
        for (int i = 0; i < m; ++i) g->rscal[i] = 1.0;
        for (int j = 0; j < n; ++j) g->cscal[j] = 1.0;
    }
    /* the true bounds kept beside the working ones follow */
    kxi_backup_bnds(g);
    g->scal = 0;
    int err = KXI_spx_mscale(g);
    if (err) return err;
    if (!reopt) return 0;

    KXlogmod(g->model, g->prtfg, "\nReoptimizing unscaled model");
    g->pord = 0;
    g->xstat = XSTAT_CONT;
    kxi_new_wfact(g, WFACT_INIT, "common", __LINE__);
    g->pprice = 0;
    g->stpedg = 0;
    const kxi_spx_solve_ops *ops = kxi_spx_get_solve_ops();
    const int rc = psimplex(g);
    err = ops->ret2err(g, rc);
    if (err) return err;
    if (g->xstat == XSTAT_SWITCH) {
        err = ops->switch_loop(g);
        if (err) return err;
    }
    if (!needopt) return 0;
    return g->xstat == XSTAT_OPT ? 0 : 2009;
}

} // extern "C"
