/* Postsolve of the simplex-own LP presolve: the solution and basis of the
 * reduced LP's instance expressed in terms of the LP before the presolve. */
#include "lpsolve/lp_presolve.h"
#include "lpsolve/spx_driver.h"

extern "C" void postsol(glp *g, int m, int n, const rinfo *info, int *basis, double *x)
{
    const int n2 = g->n;
    const double *xr = compsol(g, g->xbas, g->xsol);

    /* inverse row map: reduced row (basis position) -> row before */
    int *inv = g->iwork2;
    for (int p = 0; p < g->m; ++p) inv[p] = -1;
    for (int i = 0; i < m; ++i) {
        const int u = info->rowmap[i];
        if (u >= 0) inv[u] = i;
    }
    const auto owner = [&](int s) { return s < g->m ? inv[s] : -1; };

    for (int j = 0; j < n; ++j) {
        const int t = info->colmap[j];
        if (t >= 0) {
            const int s = g->cbas[t];
            x[j] = xr[t];
            basis[j] = s < 0 ? s : owner(s);
        } else if (t <= -3) {
            basis[j] = -t - 3;
            x[j] = 0.0;
        } else {
            basis[j] = -1;
            x[j] = 0.0;
        }
    }
    for (int i = 0; i < m; ++i) {
        const int u = info->rowmap[i];
        if (u >= 0) {
            const int s = g->cbas[n2 + u];
            if (s < 0) {
                basis[n + i] = s;
                x[n + i] = 0.0;
            } else {
                basis[n + i] = owner(s);
                x[n + i] = xr[n2 + u];
            }
        } else if (u == -3) {
            basis[n + i] = -1;
            x[n + i] = 0.0;
        } else {
            basis[n + i] = i;
            x[n + i] = 0.0;
        }
    }

    /* undo the records, the last first */
    for (int k = info->nrec - 1; k >= 0; --k) {
        const int b = info->start[k], e = info->start[k + 1];
        double v = info->val[b];
        for (int p = b + 1; p < e; ++p) v += info->val[p] * x[info->ind[p]];
        x[info->ind[b]] = v;
    }
}
