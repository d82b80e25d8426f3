/* Internal parts of the sparse inverse. */
#ifndef KORVA_LINALG_SPARSE_INVERSE_H
#define KORVA_LINALG_SPARSE_INVERSE_H

#include <cstdint>

/* 0 when an n x n matrix with `kept` entries fits the sparse matrix
 * record's int32 fields, else 2025. */
int kxi_sinv_size_check(int n, int64_t kept);

#if defined(KORVA_TEST_HOOKS)
/* The engine's nonzero tolerance as set by the last call. */
extern double kxi_test_sinv_eps_nonz;
#endif

#endif
