/* Start points: full and partial primal points, full and partial MIP
 * points, and the dispatcher that picks the store by the column types. */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "model/input_values.h"
#include "model/load_common.h"
#include "model/model_params.h"
#include "model/model_query.h"
#include "model/model_release.h"

using kxi_load::alloc_copy;
using kxi_load::alloc_zero;

namespace {

int load_full(KXmodel m, double **store, const double *x)
{
    if (m == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    if (x == nullptr) {
        KXI_Free(store);
        return 0;
    }
    if (kxi_any_nan(x, m->n_vars)) return KXERR_VALUES_OUT_OF_RANGE;
    if (*store == nullptr &&
        alloc_zero(store, static_cast<uint64_t>(std::max(m->n_vars_cap, m->n_vars))) != 0)
        return KXERR_OUT_OF_MEMORY;
    if (m->n_vars > 0) std::memcpy(*store, x, sizeof(double) * static_cast<size_t>(m->n_vars));
    return 0;
}

int get_full(KXmodel m, const double *store, double *x)
{
    if (m == nullptr || x == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    if (store == nullptr) return KXERR_INFO_NOT_AVAILABLE;
    if (m->n_vars > 0) std::memcpy(x, store, sizeof(double) * static_cast<size_t>(m->n_vars));
    return 0;
}

/* Partial store: indices checked first, the earlier store kept on any
 * failure.  Values are kept as doubles for both kinds. */
template <class V>
int load_partial(KXmodel m, int *count_field, int **ndx_field, double **val_field, int count, const int *cols,
                 const V *vals)
{
    if (m == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    if (count < 0) return KXERR_ERROR_IN_INPUT;
    if (count == 0) {
        KXI_Free(ndx_field);
        KXI_Free(val_field);
        *count_field = 0;
        return 0;
    }
    if (!cols || !vals) return KXERR_ILLEGAL_NULL_POINTER;
    for (int k = 0; k < count; ++k) {
        if (cols[k] < 0 || cols[k] >= m->n_vars) return KXERR_INDEX_OUT_OF_RANGE;
        if constexpr (std::is_floating_point_v<V>)
            if (std::isnan(vals[k])) return KXERR_VALUES_OUT_OF_RANGE;
    }
    int *ndx = nullptr;
    double *val = nullptr;
    if (alloc_copy(&ndx, cols, static_cast<uint64_t>(count)) || alloc_zero(&val, static_cast<uint64_t>(count))) {
        KXI_Free(&ndx);
        KXI_Free(&val);
        return KXERR_OUT_OF_MEMORY;
    }
    for (int k = 0; k < count; ++k) val[k] = static_cast<double>(vals[k]);
    KXI_Free(ndx_field);
    KXI_Free(val_field);
    *ndx_field = ndx;
    *val_field = val;
    *count_field = count;
    return 0;
}

template <class V> int get_partial(KXmodel m, int n, const int *ndx, const double *val, int *count, int *cols, V *vals)
{
    if (m == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    if (n == 0) return KXERR_INFO_NOT_AVAILABLE;
    if (!count || !cols || !vals) return KXERR_ILLEGAL_NULL_POINTER;
    *count = n;
    for (int k = 0; k < n; ++k) {
        cols[k] = ndx[k];
        vals[k] = static_cast<V>(val[k]);
    }
    return 0;
}

/* Integer value of a MIP start entry: the nearest integer when within the
 * integrality tolerance of it, else truncated toward zero. */
int to_int(double v, double tol)
{
    const double r = std::nearbyint(v);
    const double t = std::fabs(v - r) <= tol ? r : std::trunc(v);
    if (!(t > -2147483648.0)) return INT32_MIN;
    if (!(t < 2147483647.0)) return INT32_MAX;
    return static_cast<int>(t);
}

}  // namespace

extern "C" {

int KXloadVarStartPoint(KXmodel pModel, const double *padPrimal)
{
    const int rc = load_full(pModel, pModel ? &pModel->start_x : nullptr, padPrimal);
    /* A presolved copy cannot take the point until the presolve stack can
     * be replayed forward: it is dropped, and the next solve presolves
     * again from the new point. */
    if (rc == 0 && padPrimal && pModel->poststack) KXfreePresolvMemory(pModel);
    return rc;
}

int KXgetVarStartPoint(KXmodel pModel, double *padPrimal)
{
    return get_full(pModel, pModel ? pModel->start_x : nullptr, padPrimal);
}

int KXloadMIPVarStartPoint(KXmodel pModel, const double *padPrimal)
{
    return load_full(pModel, pModel ? &pModel->mip_start_x : nullptr, padPrimal);
}

int KXgetMIPVarStartPoint(KXmodel pModel, double *padPrimal)
{
    return get_full(pModel, pModel ? pModel->mip_start_x : nullptr, padPrimal);
}

int KXloadVarStartPointPartial(KXmodel pModel, int nCols, const int *paiCols, const double *padPrimal)
{
    if (pModel == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    return load_partial(pModel, &pModel->n_start_part, &pModel->start_part_ndx, &pModel->start_part_val, nCols,
                        paiCols, padPrimal);
}

int KXloadMIPVarStartPointPartial(KXmodel pModel, int nCols, const int *paiCols, const int *paiPrimal)
{
    if (pModel == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    return load_partial(pModel, &pModel->n_mip_start_part, &pModel->mip_start_part_ndx,
                        &pModel->mip_start_part_val, nCols, paiCols, paiPrimal);
}

int KXgetVarStartPointPartial(KXmodel pModel, int *pnCols, int *paiCols, double *padPrimal)
{
    if (pModel == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    return get_partial(pModel, pModel->n_start_part, pModel->start_part_ndx, pModel->start_part_val, pnCols,
                       paiCols, padPrimal);
}

int KXgetMIPVarStartPointPartial(KXmodel pModel, int *pnCols, int *paiCols, int *paiPrimal)
{
    if (pModel == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    return get_partial(pModel, pModel->n_mip_start_part, pModel->mip_start_part_ndx, pModel->mip_start_part_val,
                       pnCols, paiCols, paiPrimal);
}

int KXloadPrimalStartPoint(KXmodel pModel, int nCols, const int *paiCols, const double *padPrimal)
{
    if (pModel == nullptr || padPrimal == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    KXmodel m = pModel;
    const int n = m->n_vars;
    int n_cont = 0, n_bin = 0, n_int = 0;
    int rc = KXgetVarTypeCount(m, &n_cont, &n_bin, &n_int);
    if (rc != 0) return rc;
    if (nCols > n) return KXERR_ERROR_IN_INPUT;
    const char *name = nullptr;
    if (n_cont == n) {
        if (paiCols) {
            name = "KXloadVarStartPointPartial";
            rc = KXloadVarStartPointPartial(m, nCols, paiCols, padPrimal);
        } else {
            name = "KXloadVarStartPoint";
            rc = KXloadVarStartPoint(m, padPrimal);
        }
    } else if (paiCols == nullptr || nCols == n) {
        name = "KXloadMIPVarStartPoint";
        rc = KXloadMIPVarStartPoint(m, padPrimal);
        if (rc == 0) KXloadVarStartPoint(m, padPrimal);
    } else {
        name = "KXloadMIPVarStartPointPartial";
        if (nCols < 0) return KXERR_ERROR_IN_INPUT;
        if (kxi_any_nan(padPrimal, nCols)) return KXERR_VALUES_OUT_OF_RANGE;
        double tol = 1e-6;
        KXgetModelDouParameter(m, KX_DPARAM_MIP_INTTOL, &tol);
        std::vector<int> ints(static_cast<size_t>(nCols));
        for (int k = 0; k < nCols; ++k) ints[k] = to_int(padPrimal[k], tol);
        rc = KXloadMIPVarStartPointPartial(m, nCols, paiCols, nCols > 0 ? ints.data() : nullptr);
    }
    if (rc == 0) {
        int level = 0;
        kxi_model_get_iparam(m, KXI_P_LP_PRINTLEVEL, &level);
        KXlogmod(m, level, "\nLoaded primal starting point through '%s'", name);
    }
    return rc;
}

}  // extern "C"
