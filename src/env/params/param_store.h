/* Reading and storing fixed parameters in a set of parameter blocks.
 * The environment and model calls build a store over their own blocks and
 * apply the side effects that need the owner around these steps. */
#ifndef KORVA_ENV_PARAMS_PARAM_STORE_H
#define KORVA_ENV_PARAMS_PARAM_STORE_H

#include "env/params/param_catalogue.h"
#include "env/params/param_fixed.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Model-record fields that hold parameters, by PB_MODEL index. */
enum { PM_OBJ_SENSE = 0, PM_OBJ_PRINT_MUL, PM_SOL_REPORT_STYLE, PM_INSTRUCT_LOADTYPE, PM_STRING_LENLMT,
       PM_USE_NAMEDATA, PM_COUNT };

typedef struct KXI_ParStore {
    void *blocks[PB_COUNT];      /* block per PB_* (NULL when absent) */
    void *model_fields[PM_COUNT]; /* model record fields, NULL on an environment */
    int is_model;                /* 1: a model's store, 0: an environment's */
} KXI_ParStore;

/* Address of the field of a fixed parameter, or NULL when its block is absent. */
void *kxi_fixed_field(const KXI_ParStore *s, const KXI_FixedPar *f);

/* Block get of a known id: 0, 2009 (block absent, or the MIP cutoff while
 * unused) or 2029 (unsupported).  Writes an int or a double by the id. */
int kxi_fixed_get(const KXI_ParStore *s, const KXI_FixedPar *f, void *value);

/* Reads the caller's value (int or double by the id) and tests it against
 * the owner's accepted set: 0 with *v set, 2024, or 2007 for the objective
 * sense. */
int kxi_fixed_check(const KXI_ParStore *s, const KXI_FixedPar *f, const void *value, double *v);

/* Stores a checked value with its store conversion and the cutoff flags.
 * Returns the value as stored (after conversion). */
double kxi_fixed_store(KXI_ParStore *s, const KXI_FixedPar *f, double v);

/* Binds every fixed item of a table to its field in the store, except the
 * unbound ids; returns the number of items bound. */
int kxi_bind_items(par_list_t *items, int n, const KXI_ParStore *s);

#ifdef __cplusplus
}
#endif

#endif /* KORVA_ENV_PARAMS_PARAM_STORE_H */
