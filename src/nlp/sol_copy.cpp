/* Copies between continuous solution records. */
#include "nlp/sol_copy.h"

#include <algorithm>
#include <cstring>

namespace {

template <class T> void put(T *dst, const T *src, int k)
{
    if (dst && src && k > 0 && dst != src) std::memmove(dst, src, sizeof(T) * static_cast<size_t>(k));
}

} // namespace

extern "C" int load_sol2sol(const ModelSolution *s, ModelSolution *d, int scols, int tcols, int srows, int trows)
{
    if (!s || !d) return KXERR_ILLEGAL_NULL_POINTER;
    d->model_status = s->model_status;
    d->primal_status = s->primal_status;
    d->dual_status = s->dual_status;
    d->basic_status = s->basic_status;
    d->pobj = s->pobj;
    d->dobj = s->dobj;
    d->pinfeas = s->pinfeas;
    d->dinfeas = s->dinfeas;
    const int n = std::min({scols, tcols, s->cols_cap > 0 ? s->cols_cap : scols, d->cols_cap > 0 ? d->cols_cap : tcols});
    const int m = std::min({srows, trows, s->rows_cap > 0 ? s->rows_cap : srows, d->rows_cap > 0 ? d->rows_cap : trows});
    put(d->x, s->x, n);
    put(d->dj, s->dj, n);
    put(d->col_status, s->col_status, n);
    put(d->y, s->y, m);
    put(d->slack, s->slack, m);
    put(d->row_status, s->row_status, m);
    return 0;
}
