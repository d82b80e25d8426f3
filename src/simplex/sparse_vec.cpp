#include "simplex/sparse_vec.h"

int kxi_sparsv_pack(double *d, int m, sparsv *v)
{
    v->nnz = 0;
    v->flags = 0;
    for (int i = 0; i < m; ++i) {
        if (d[i] != 0.0) {
            v->ind[v->nnz] = i;
            v->val[v->nnz++] = d[i];
            d[i] = 0.0;
        }
    }
    return v->nnz;
}

void kxi_sparsv_scatter(const sparsv *v, int m, double *d)
{
    if (v->nnz < 0) {
        for (int i = 0; i < m; ++i) d[i] = v->val[i];
    } else {
        for (int k = 0; k < v->nnz; ++k) d[v->ind[k]] = v->val[k];
    }
}
