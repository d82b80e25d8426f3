/* KKT solution pool: distinct solutions of one model, compared by a
 * distance in a chosen norm.  Kind 1 (LP solution pool, also kinds 2 and 3
 * for continuous solutions), 5 (MIP solution pool), 6 (multistart pool). */
#ifndef KORVA_OPTIMIZE_KKT_POOL_H
#define KORVA_OPTIMIZE_KKT_POOL_H

#include "model/model.h"

#ifdef __cplusplus
extern "C" {
#endif

struct ObjPool;

/* Flag word bits. */
enum {
    KXI_KKT_BASIC_SOLS = 2, /* the pool collects basic solutions */
    KXI_KKT_FULL = 4        /* the pool takes no more objectives */
};

/* One stored continuous solution. */
typedef struct KKT_sol {
    int model_status, primal_status, dual_status, basic_status;
    double pobj, dobj, pinfeas, dinfeas;
    double sim_iter, bar_iter, nlp_iter;
    int method;
    double time_found;        /* seconds since the caller's stamp, 1e30 without one */
    int n, m;                 /* columns and rows covered */
    double *x, *dj;           /* n each, allocated on first use */
    double *y, *slack;        /* m each */
    int *col_status;          /* n; pools with an objective-pool record only */
    int *row_status;          /* m */
} KKT_sol;

/* Multistart record (kind 6). */
typedef struct KKT_msw {
    int best_slot;            /* -1 while empty */
    int best_worker;          /* worker of the best solution, less 1 */
    int *hits;                /* per slot */
    int max_hits;
    double *radii;            /* per slot */
    double *max_duals;        /* max(m, 1): largest |dual| seen per row */
    int n_duals;
    double **start_points;    /* per slot: n values, or NULL */
} KKT_msw;

/* Iteration counters the multistart solver fills. */
typedef struct KKT_stats {
    double sim_iter, bar_iter, nlp_iter, aux_iter;
} KKT_stats;

typedef int (*KKT_sol_callback)(KXmodel model, int a, int b, int *added);

struct KKT_pool {
    KKT_msw *msw;             /* kind 6 only */
    struct ObjPool *objpool;  /* kinds 1 and 5 only */
    int kind;
    int cap;                  /* entry slots, a multiple of 10 */
    int n_sols;               /* stored solutions, slots 0..n_sols-1 */
    MIPSolution **mip_sols;   /* cap entries (kind 5) */
    KKT_sol **sols;           /* cap entries (continuous kinds) */
    KKT_stats *stats;
    int sense;                /* the model's sense at creation */
    int flags;                /* KXI_KKT_* bits */
    KKT_sol_callback sol_callback;
    int level_cursor;         /* objective level the lexicographic solve works on */
    int marker;               /* slot handed out last by the next-best search, 0 = resident */
};

struct KKT_pool *KKT_create_pool(KXmodel model, int kind, int *err);
/* Modes: 6 multistart record, 1 and 5 objective-pool record, -2 entries
 * (pool kept, emptied), -1 everything and the pool (reference cleared). */
int KKT_delete(struct KKT_pool **pool, int mode);
int KKT_getSize(const struct KKT_pool *pool);
double KKT_getObjAt(const struct KKT_pool *pool, int i);
int KKT_getCompositeIterCnt(const struct KKT_pool *pool, int kind);
double KKT_dist(int p, const double *x, const double *y, int n);
int KKT_load_sol2kkt(KXmodel model, ModelSolution *sol, struct KKT_pool *pool, int worker, int level, int *slot,
                     const lt_time *stamp);
int KKT_load_mipsol2kkt(KXmodel model, MIPSolution *mipsol, struct KKT_pool *pool, int level, int *slot);
int KKT_add_sol2pool(KXmodel model, int level, ModelSolution *sol, struct ObjPool *rec, int *added,
                     const lt_time *stamp);
int KKT_add_mipsol2pool(KXmodel model, int level, MIPSolution *mipsol, struct ObjPool *rec, int *added);
int KKT_load_kkt2sol(KXmodel model, struct KKT_pool *pool, int i);
int KKT_load_kkt2mipsol(KXmodel model, struct KKT_pool *pool, int i);

#ifdef __cplusplus
}
#endif

#endif
