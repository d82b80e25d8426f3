/* Objective pool: the records the lexicographic solves read and the calls
 * that keep them. */
#ifndef KORVA_MODEL_OBJ_POOL_H
#define KORVA_MODEL_OBJ_POOL_H

#include "optimize/kkt_pool.h"

#ifdef __cplusplus
extern "C" {
#endif

#define KXI_OBJPOOL_EPS 2.220446049250313e-16

/* Item identifiers of KXsetObjPoolParam and KXgetObjPoolParam. */
enum {
    KXI_OBJPOOL_RANK = 11073,
    KXI_OBJPOOL_WEIGHT = 11074,
    KXI_OBJPOOL_SENSE = 11075,
    KXI_OBJPOOL_RELTOL = 11076,
    KXI_OBJPOOL_ABSTOL = 11077,
    KXI_OBJPOOL_TIMLIM = 11078,
    KXI_OBJPOOL_VALUE = 11201,
    KXI_OBJPOOL_MIPVALUE = 11301
};

typedef struct ObjPoolEntry {
    KKT_sol **level_sols;     /* stored solutions reached at this level (not owned) */
    int *level_slots;         /* their slots in the solution pool */
    int level_cap;
    int n_level_sols;
    int sense;                /* 1 minimise, -1 maximise */
    int rank;                 /* -1 for the model's own objective */
    char *entry_name;         /* 33 bytes */
    double *obj_coefs;        /* n, in the model's orientation */
    double obj_value;
    double obj_weight;
    double abstol;
    double scale;
    double reltol;
    double time_limit;
} ObjPoolEntry;

typedef struct ObjPool {
    struct cut_pool *lex_cuts;
    ObjPoolEntry *entries;
    int *cut_cols;            /* 2n */
    double *cut_vals;         /* 2n */
    double *work_dual;
    double *work_x;
    double *work_cost;
    int levels_done;
    int work_len;
    double sim_iter_base;     /* simplex iterations before the current pass */
    int n_objs;
    int objs_cap;
    int lex_marks[2];
} ObjPool;

/* Releases the record's entries and work arrays and the record. */
void kxi_objpool_free(ObjPool **rec);
/* Lists stored solution `slot` under entry `level`; *listed 1 when new. */
int kxi_objpool_list_sol(ObjPool *rec, int level, KKT_sol *s, int slot, int *listed);
/* Pool the calls work on: obj_pool when it exists, else mip_pool. */
struct KKT_pool *kxi_objpool_active(KXmodel model);
/* Information items 11064 (objectives) and 11065 (stored solutions);
 * 0, or -1 for another item. */
int kxi_objpool_info(KXmodel model, int item, int *value);

int cbObjPoolLoadSol(KXmodel model, int a, int b, int *added);
int cbObjPoolLoadMipSol(KXmodel model, int a, int b, int *added);
int kxi_load_sol_at(KXmodel model, int i);

#ifdef __cplusplus
}
#endif

#endif
