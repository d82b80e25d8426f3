/* Presolved models: the reduced model a presolve makes of a model, and the
 * postsolve stack the model keeps with it. */
#ifndef KORVA_MODEL_PREP_MODEL_H
#define KORVA_MODEL_PREP_MODEL_H

#include "model/model.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Postsolve stack (least form until the presolvers fill it). */
struct poststack {
    int general_presolve;     /* 0 after the simplex road's class, 1 otherwise */
    int n_cols[2];            /* column counts stored by the MIP road */
    void *records;            /* presolver-owned contents */
    int level;                /* presolve level the reduced model was built with */
    int stale;                /* set when the model changed since */
    int check_flag;           /* postsolved solutions are checked against the tolerances */
};

/* Frees a stack's contents and the record; stores NULL. */
void kxi_poststack_free(struct poststack **stack);
/* Lets a parent that keeps `model` as its presolved model drop it. */
void kxi_prep_detach(KXmodel model);

/* Neighbours of the presolve road (least forms). */
int bnb_add_sets_prob(KXmodel model, void *aux);
int bnb_del_sets_prob(KXmodel model);
int deallocate_poststack(struct poststack *stack);

#if defined(KORVA_TEST_HOOKS)
/* Test hook: replaces every presolver.  It receives the model, the stack
 * and the chosen level, and returns its code with the reduced model (parent
 * already set by it) and the presolve status.  NULL restores the
 * presolvers. */
typedef int (*kxi_presolver_hook)(KXmodel model, struct poststack *stack, int level, KXmodel *reduced,
                                  int *status);
void kxi_test_set_presolver(kxi_presolver_hook hook);
#endif

#ifdef __cplusplus
}
#endif

#endif
