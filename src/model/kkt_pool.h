/* Solution pool of a model (least form until the optimisation services
 * bring the full pool): stored solutions with their statuses, objectives,
 * vectors and basis, a flag word, the solution callback and, for the
 * objective-pool kinds, the objective-pool record. */
#ifndef KORVA_MODEL_KKT_POOL_H
#define KORVA_MODEL_KKT_POOL_H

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

/* One stored solution. */
typedef struct KKT_sol {
    int model_status, primal_status, dual_status, basic_status;
    double pobj, dobj, pinfeas, dinfeas;
    int n, m;                 /* columns and rows covered */
    double *x, *dj;           /* n each */
    double *y, *slack;        /* m each */
    int *col_status;          /* n */
    int *row_status;          /* m */
} KKT_sol;

typedef int (*KKT_sol_callback)(KXmodel model, int a, int b, int *added);

struct KKT_pool {
    int kind;                 /* 1 LP objective pool, 5 MIP objective pool */
    int flags;                /* KXI_KKT_* bits */
    KKT_sol_callback sol_callback;
    int n_sols, cap;
    KKT_sol **sols;           /* n_sols stored solutions (owned) */
    struct ObjPool *objpool;  /* kinds 1 and 5 (owned) */
    int level_cursor;         /* objective level the lexicographic solve works on */
};

struct KKT_pool *KKT_create_pool(KXmodel model, int kind, int *err);
int KKT_delete(struct KKT_pool **pool, int which);
int KKT_getSize(const struct KKT_pool *pool);
int KKT_add_sol2pool(KXmodel model, int level, ModelSolution *sol, struct ObjPool *rec, int *added,
                     const lt_time *stamp);
int KKT_load_kkt2sol(KXmodel model, struct KKT_pool *pool, int i);
int KKT_load_kkt2mipsol(KXmodel model, struct KKT_pool *pool, int i);

#ifdef __cplusplus
}
#endif

#endif
