/* Reading cuts and their attributes, tagging them with flags and classes,
 * and measuring their violation at a point. */
#include <algorithm>
#include <cmath>

#include "mip/cuts/cut_pool_int.h"

using namespace cutpool;

namespace {

/* Applies f(i, k) to every valid listed position. */
template <class F> void each_valid(KXmodel model, int n, const int *positions, F f)
{
    const cut_pool *cp = pool_of(model);
    if (!cp || n <= 0 || !positions) return;
    for (int k = 0; k < n; ++k)
        if (valid(cp, positions[k])) f(positions[k], k);
}

} // namespace

extern "C" {

int KXgetCutsInfo(KXmodel model, int *ncuts, char *status)
{
    const cut_pool *cp = pool_of(model);
    if (ncuts) *ncuts = cp ? cp->ncuts : 0;
    if (cp && status && cp->ncuts > 0) std::memcpy(status, cp->status, static_cast<size_t>(cp->ncuts));
    return 0;
}

int KXgetCut(KXmodel model, int pos, char *status, unsigned char *flag, unsigned char *cls, char *type, int *nnz,
             int *ind, double *val, double *rhs)
{
    if (nnz) *nnz = 0;
    const cut_pool *cp = pool_of(model);
    if (!valid(cp, pos)) return 0;
    if (rhs) *rhs = cp->rhs[pos];
    const int b = beg_of(cp, pos), len = nnz_of(cp, pos);
    if (nnz) *nnz = len;
    if (ind && len > 0) std::memcpy(ind, cp->cuts->subs + b, sizeof(int) * static_cast<size_t>(len));
    if (val && len > 0) std::memcpy(val, cp->cuts->vals + b, sizeof(double) * static_cast<size_t>(len));
    if (status) *status = cp->status[pos];
    if (flag) *flag = cp->flag[pos];
    if (cls) *cls = cp->cut_class[pos];
    if (type) *type = cp->type[pos];
    return 0;
}

void KXgetCutPrt(KXmodel model, int pos, char *status, char *type, unsigned char *cls, int *nnz, int **ind,
                 double **val, double *rhs)
{
    const cut_pool *cp = pool_of(model);
    if (!valid(cp, pos)) {
        if (nnz) *nnz = 0;
        return;
    }
    const int b = beg_of(cp, pos);
    if (status) *status = cp->status[pos];
    if (type) *type = cp->type[pos];
    if (cls) *cls = cp->cut_class[pos];
    if (nnz) *nnz = nnz_of(cp, pos);
    if (ind) *ind = cp->cuts ? cp->cuts->subs + b : nullptr;
    if (val) *val = cp->cuts ? cp->cuts->vals + b : nullptr;
    if (rhs) *rhs = cp->rhs[pos];
}

void cp_get_cut(const cut_pool *cp, int pos, int *nnz, int *ind, double *val, double *rhs, int *sense)
{
    *nnz = 0;
    *rhs = 0.0;
    *sense = 0;
    if (!valid(cp, pos)) return;
    *sense = cp->type[pos] == 'G' ? -1 : cp->type[pos] == 'L' ? 1 : 0;
    *rhs = cp->rhs[pos];
    for (int p = beg_of(cp, pos); p < beg_of(cp, pos + 1); ++p) {
        if (cp->cuts->vals[p] == 0.0) continue;
        ind[*nnz] = cp->cuts->subs[p];
        val[*nnz] = cp->cuts->vals[p];
        ++*nnz;
    }
}

int KXsetCutsFlag(KXmodel model, int n, const int *positions, const unsigned char *values)
{
    cut_pool *cp = pool_of(model);
    each_valid(model, n, positions, [&](int i, int k) { cp->flag[i] |= values[k]; });
    return 0;
}

int KXunsetCutsFlag(KXmodel model, int n, const int *positions, const unsigned char *values)
{
    cut_pool *cp = pool_of(model);
    each_valid(model, n, positions,
               [&](int i, int k) { cp->flag[i] = static_cast<unsigned char>(cp->flag[i] & ~values[k]); });
    return 0;
}

void KXgetCutsFlag(KXmodel model, int n, const int *positions, unsigned char *values)
{
    const cut_pool *cp = pool_of(model);
    each_valid(model, n, positions, [&](int i, int k) { values[k] = cp->flag[i]; });
}

int KXsetCutsClass(KXmodel model, int n, const int *positions, const unsigned char *values)
{
    cut_pool *cp = pool_of(model);
    each_valid(model, n, positions, [&](int i, int k) { cp->cut_class[i] = values[k]; });
    return 0;
}

void KXgetCutsClass(KXmodel model, int n, const int *positions, unsigned char *values)
{
    const cut_pool *cp = pool_of(model);
    each_valid(model, n, positions, [&](int i, int k) { values[k] = cp->cut_class[i]; });
}

int KXgetCutsConsType(KXmodel model, int n, const int *positions, char *values)
{
    const cut_pool *cp = pool_of(model);
    each_valid(model, n, positions, [&](int i, int k) { values[k] = cp->type[i]; });
    return 0;
}

int KXgetCutsRHS(KXmodel model, int n, const int *positions, double *values)
{
    const cut_pool *cp = pool_of(model);
    each_valid(model, n, positions, [&](int i, int k) { values[k] = cp->rhs[i]; });
    return 0;
}

void cp_mark_cut_as_notouch(KXmodel model, int pos)
{
    cut_pool *cp = pool_of(model);
    if (!valid(cp, pos) || (cp->flag[pos] & CUT_FLAG_NOTOUCH)) return;
    cp->flag[pos] |= CUT_FLAG_NOTOUCH;
    ++cp->notouch_count;
}

int KXgetCutsViolation(KXmodel model, int n, const int *positions, const double *x, double *viol, int scaled)
{
    const cut_pool *cp = pool_of(model);
    if (n <= 0 || !positions || !viol) return 0;
    for (int k = 0; k < n; ++k) {
        viol[k] = 0.0;
        const int i = positions[k];
        if (!valid(cp, i)) continue;
        double act = 0.0, g = 1e-8;
        for (int p = beg_of(cp, i); p < beg_of(cp, i + 1); ++p) {
            act += cp->cuts->vals[p] * x[cp->cuts->subs[p]];
            g = std::max(g, std::fabs(cp->cuts->vals[p]));
        }
        double d = cp->rhs[i] - act;
        if (cp->type[i] == 'L') d = -d;
        if (scaled) d /= g;
        viol[k] = std::max(d, 0.0);
    }
    return 0;
}

} // extern "C"
