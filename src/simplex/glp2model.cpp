/* Turning a simplex instance back into an ordinary model. */
#include <cstdint>

#include "env/memory.h"
#include "model/model.h"
#include "model/model_results.h"
#include "simplex/spx_diag.h"

extern "C" KXmodel glp2model(glp *g, int *err)
{
    int code = 0;
    KXmodel model = KXcreateModel(g && g->model ? g->model->env : nullptr, &code);
    if (!model) {
        if (err) *err = 2010;
        return nullptr;
    }
    const int m = g->m, n = g->n;
    int64_t nnz = 0;
    for (int j = 0; j < n; ++j) nnz += g->col[j].len;
    int *rows = nullptr, *beg = nullptr;
    double *vals = nullptr;
    char *types = nullptr;
    code = 0;
    if ((nnz > 0 && KX_CALLOC(IntMalloc, rows, nnz)) || KX_CALLOC(IntMalloc, beg, n + 1) ||
        KX_CALLOC(DoubleMalloc, vals, nnz + m > 0 ? nnz + m : 1) || KX_CALLOC(CharMalloc, types, m > 0 ? m : 1))
        code = 2001;
    if (!code) {
        int64_t p = 0;
        for (int j = 0; j < n; ++j) {
            beg[j] = static_cast<int>(p);
            for (int k = 0; k < g->col[j].len; ++k, ++p) {
                rows[p] = g->col[j].ind[k];
                vals[p] = g->col[j].val[k];
            }
        }
        beg[n] = static_cast<int>(p);
        double *rhs = vals + nnz;
        for (int i = 0; i < m && !code; ++i) {
            rhs[i] = g->rhs[i];
            const int s = n + i;
            if (g->cub[s] == 0.0) {
                types[i] = 'E';
            } else if (g->cub[s] == g->infinity) {
                types[i] = (g->col[s].len > 0 && g->col[s].val[0] < 0) ? 'G' : 'L';
                if (g->clb[s] == -g->infinity) types[i] = 'N';
            } else {
                code = 2015;
            }
        }
        if (!code)
            code = KXloadLPData(model, m, n, g->objsense, g->objconst, g->cost, rhs, types, static_cast<int>(nnz), beg,
                                nullptr, vals, rows, g->clb, g->cub);
        if (!code && !model->sol) code = KXallocateSolution(model);
        if (!code) {
            model->sol->model_status = 14;
            for (int j = 0; j < n; ++j) {
                const int s = g->cbas[j];
                int v;
                if (s >= 0) v = s;
                else if (s == -1 || s == -2) v = s;
                else if (s == -3 || s == -5) v = -3;
                else if (s == -4) v = g->dj[j] < 0 ? -2 : -1;
                else v = -1;
                model->sol->col_status[j] = v;
            }
            for (int i = 0; i < m && !code; ++i) {
                const int s = g->cbas[n + i];
                int v = s;
                if (s == -1 || s == -4) {
                    v = -1;
                } else if (s == -2) {
                    v = -1;
                    if (types[i] != 'E' && g->xstat <= 5) code = 2015;
                } else if (s == -3) {
                    v = -1;
                    if (types[i] != 'N' && g->xstat > 5) code = 2015;
                }
                model->sol->row_status[i] = v;
            }
        }
    }
    KXI_Free(&rows);
    KXI_Free(&beg);
    KXI_Free(&vals);
    KXI_Free(&types);
    if (err) *err = code;
    return model;
}
