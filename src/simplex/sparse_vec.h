/* Moving values between the instance's sparse work vectors and dense
 * arrays. */
#ifndef KORVA_SIMPLEX_SPARSE_VEC_H
#define KORVA_SIMPLEX_SPARSE_VEC_H

#include "simplex/glp.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Packs the nonzeros of the dense m-vector d into v, zeroing d; returns
 * their count. */
int kxi_sparsv_pack(double *d, int m, sparsv *v);
/* Scatters v into the dense m-vector d (assumed zero); a negative count
 * means v holds all m values densely. */
void kxi_sparsv_scatter(const sparsv *v, int m, double *d);

#ifdef __cplusplus
}
#endif

#endif
