/* Norms and extremes of typed dense vectors and of sparse work vectors. */
#ifndef KORVA_SIMPLEX_VEC_NORMS_H
#define KORVA_SIMPLEX_VEC_NORMS_H

#include "simplex/glp.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Element type is the text "int" or "double"; any other measures nothing. */
double vec_normp(const void *v, int n, const char *type, double p);
double vec_absmax(const void *v, int n, const char *type, int skipzero);
double vec_absmin(const void *v, int n, const char *type, int skipzero);
double kxi_spvec_norm2(const sparsv *v, int d);

#ifdef __cplusplus
}
#endif

#endif
