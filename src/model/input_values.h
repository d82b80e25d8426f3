/* Checks and normal forms of the numbers a host hands to the loading and
 * modifying calls: NaN is refused (2047) before anything changes, and a
 * bound or right-hand side at or beyond 1e30 in magnitude means "no limit"
 * and is stored as +-1e30. */
#ifndef KORVA_MODEL_INPUT_VALUES_H
#define KORVA_MODEL_INPUT_VALUES_H

#include <math.h>
#include <stdint.h>

#include "model/model.h"

#ifdef __cplusplus
extern "C" {
#endif

/* 1 when one of the n values (NULL: none) is NaN. */
static inline int kxi_any_nan(const double *v, int64_t n)
{
    if (!v) return 0;
    for (int64_t k = 0; k < n; ++k)
        if (isnan(v[k])) return 1;
    return 0;
}

/* 1 when a coefficient of one of the n columns is NaN; column j holds
 * len[j] entries from beg[j] (len NULL: beg[j + 1] - beg[j]), and the free
 * room behind a column is not read. */
static inline int kxi_any_nan_cols(const double *coef, const int *beg, const int *len, int n)
{
    if (!coef || !beg) return 0;
    for (int j = 0; j < n; ++j) {
        const int l = len ? len[j] : beg[j + 1] - beg[j];
        if (l > 0 && kxi_any_nan(coef + beg[j], l)) return 1;
    }
    return 0;
}

/* The value clipped to [-1e30, 1e30]. */
static inline double kxi_clip_inf(double v) { return v > KXI_INF ? KXI_INF : v < -KXI_INF ? -KXI_INF : v; }

#ifdef __cplusplus
}
#endif

#endif
