/* Presolved models: the reduced model a presolve makes of a model, and the
 * postsolve stack the model keeps with it. */
#ifndef KORVA_MODEL_PREP_MODEL_H
#define KORVA_MODEL_PREP_MODEL_H

#include "model/model.h"
#include "presolve/postsolve/poststack.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Frees a stack's contents and the record; stores NULL. */
void kxi_poststack_free(struct poststack **stack);
/* Lets a parent that keeps `model` as its presolved model drop it. */
void kxi_prep_detach(KXmodel model);

/* Reformulation of sets, semicontinuous and indicator constraints into
 * binaries and rows appended to the model, and its removal.  solution:
 * NULL, or the address of the caller's pointer to n column values, which
 * is replaced by a vector for the enlarged model. */
int bnb_add_sets_prob(KXmodel model, void *solution);
int bnb_del_sets_prob(KXmodel model);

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
