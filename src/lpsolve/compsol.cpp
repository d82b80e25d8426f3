/* Full primal vector of a simplex instance in the units of the LP it was
 * built from: basic values by position, nonbasic variables at their bound,
 * scaling undone and negated columns turned back. */
#include "lpsolve/spx_driver.h"

extern "C" {

double *compsol(glp *g, const double *basicValues, double *x)
{
    if (!g || !x) return x;
    const int n = g->n, m = g->m, N = n + m;
    for (int k = 0; k < N; ++k) {
        const int s = g->cbas[k];
        double v;
        if (s >= 0) v = basicValues ? basicValues[s] : 0.0;
        else if (s == CBAS_LOWER) v = g->clb[k];
        else if (s == CBAS_UPPER || s == CBAS_FIXED) v = g->cub[k];
        else v = 0.0;
        x[k] = v;
    }
    if ((g->spxflags & SPXF_SCALED) && g->cscal && g->rscal) {
        for (int j = 0; j < n; ++j) x[j] *= g->cscal[j];
        for (int i = 0; i < m; ++i) x[n + i] /= g->rscal[i];
    }
    for (int k = 0; k < g->ncneg; ++k) {
        const int j = g->cneglist[k];
        x[j] = -x[j];
    }
    return x;
}

} // extern "C"
