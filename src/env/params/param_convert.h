/* Conversions between the double fields and integer views of parameters. */
#ifndef KORVA_ENV_PARAMS_PARAM_CONVERT_H
#define KORVA_ENV_PARAMS_PARAM_CONVERT_H

#include <math.h>

/* A double read as an int32: truncated toward zero, clamped to the int32
 * range; NaN reads 0. */
static inline int kxi_double_to_int(double v) {
    if (isnan(v)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    return (int)v;
}

#endif /* KORVA_ENV_PARAMS_PARAM_CONVERT_H */
