/* General presolve of LP, QP and NLP models: builds a reduced copy of a
 * model with its postsolve stack, and maps the copy's solution back. */
#ifndef KORVA_PRESOLVE_GEN_PRESOLVE_H
#define KORVA_PRESOLVE_GEN_PRESOLVE_H

#include "model/model.h"

#ifdef __cplusplus
extern "C" {
#endif

struct poststack;

/* Presolves `model` into *reduced and fills `state`.  *verdict: -1 proven
 * infeasible, other negative proven unbounded, 0 nothing reduced, positive
 * a reduced copy was built (or the whole model removed, *reduced NULL).
 * The five options are, for the LP road: restart (2 or 0), 1, 1, the
 * infeasible-or-unbounded switch and 1. */
int gen_pre(KXmodel model, KXmodel *reduced, struct poststack *state, int level, int elim_fill, int print_level,
            double time_limit, int *verdict, int opt1, int opt2, int opt3, int opt4, int opt5);
/* Maps the reduced copy's solution into the model's solution record. */
int genpre_postsolv_prob(KXmodel reduced, KXmodel model, struct poststack *state, int code);

#if defined(KORVA_TEST_HOOKS)
/* Test seams: a scripted presolver and postsolve.  NULL restores the
 * built-in behaviour. */
typedef int (*kxi_genpre_fn)(KXmodel model, KXmodel *reduced, struct poststack *state, int level, int *verdict,
                             const int opts[5]);
typedef int (*kxi_genpost_fn)(KXmodel reduced, KXmodel model, struct poststack *state, int code);
void kxi_test_set_gen_pre(kxi_genpre_fn pre, kxi_genpost_fn post);
/* The number of gen_pre calls since the process started. */
int kxi_test_gen_pre_calls(void);
#endif

#ifdef __cplusplus
}
#endif

#endif
