/* Block-decomposed solves: a model whose matrix falls apart into
 * independent blocks is solved block by block (on OpenMP threads when
 * asked), the block solutions are written back into the whole model's
 * record, and the whole LP is re-optimised from the consolidated basis. */
#ifndef KORVA_OPTIMIZE_BLOCK_BLOCK_H
#define KORVA_OPTIMIZE_BLOCK_BLOCK_H

#include "korva.h"
#include "model/model.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Sub-model map entries: v >= 0 is v, v < 0 is -v-1; a decoded value of
 * KXI_BLOCK_NO_COUNTERPART marks a position to skip. */
#define KXI_BLOCK_NO_COUNTERPART 2147483646
int kxi_block_map_decode(int v);

/* Per-block result records of one decomposed solve. */
typedef struct kxi_block_records {
    ModelSolution *sol;  /* B records (index = block number) */
    GOPSolution *gop;    /* B records for method 7, else NULL */
    MIPSolution *mip;    /* B records for MIP decompositions, else NULL */
    int n_blocks;
} kxi_block_records;

int solve_lp_decompose(KXmodel model, int method);
int kxi_block_solve(KXmodel model, kxi_block_records *recs, int block, int n_blocks, int printLevel, int method);
int kxi_block_copy_sol(KXmodel model, int block, int printLevel, KXmodel blockModel, kxi_block_records *recs);
int kxi_block_copy_gopsol(KXmodel model, int block, int printLevel, KXmodel blockModel, kxi_block_records *recs);
int kxi_block_copy_mipsol(KXmodel model, int block, int printLevel, KXmodel blockModel, kxi_block_records *recs);
/* Frees the vectors a record copy holds (not the record). */
void kxi_block_records_free(kxi_block_records *recs);

/* Orders blocks 1..B-1 by ascending weight floor(sqrt(rows*cols)) + 1, ties
 * in block order, into order[0..B-2].  0 or 2001. */
int kxi_block_order(int n_blocks, const int *rows, const int *cols, int *order);
/* The contiguous chunk [*first, *last) of items that thread t of T takes
 * out of count items (the first count % T threads take one more). */
void kxi_block_chunk(int count, int threads, int t, int *first, int *last);

/* Services of other modules (stand-ins until they land). */
int KXfindBlockStructure(KXmodel model, int nBlocks, int linkType);
int KXIgetSubmodel(KXmodel model, KXmodel sub, int block, int linkPart);
int KXIgetSubNLPmodel2(KXmodel model, KXmodel sub, int block, int linkPart);
int KXsolveGOP(KXmodel model, int *status);

#if defined(KORVA_TEST_HOOKS)
/* Replaces the final re-optimisation of the whole model (NULL restores
 * KXoptimize). */
typedef int (*kxi_block_reopt_fn)(KXmodel model, int method, int *status);
void kxi_test_set_block_reopt(kxi_block_reopt_fn fn);
/* Simplex iterations of the last final re-optimisation (-1 when none). */
double kxi_test_block_reopt_iters(void);
/* Largest number of host routine calls seen running at once during the
 * last decomposed solve. */
#endif

#ifdef __cplusplus
}
#endif

#endif /* KORVA_OPTIMIZE_BLOCK_BLOCK_H */
