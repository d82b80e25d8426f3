/* Shared rules of the calls that change a loaded model: the
 * post-modification tasks, the idle test, the solution-record updates, the
 * forwarding of a change to an installed outside solver, and the scratch
 * and array helpers the modifying calls share. */
#ifndef KORVA_MODEL_MODIFY_RULES_H
#define KORVA_MODEL_MODIFY_RULES_H

#include <stdint.h>
#include <string.h>

#include "env/memory.h"
#include "model/model.h"

struct external_solver_ops;

#ifdef __cplusplus
extern "C" {
#endif

/* Post-modification flags. */
enum { KXI_POST_DROP_MIP = 1, KXI_POST_MIP_UNKNOWN = 2 };

/* Bit 1 drops the MIP record, bit 2 marks it unknown (not while a MIP solve
 * works on the model); a cached binary-expanded copy is always released.
 * Always 0. */
int KXIapplyPostModifyCommonTasks(KXmodel model, int flags);

/* Releases every quadratic array and the nonlinear solvers' copies. */
void kxi_mod_release_quadratic(KXmodel model);

/* One-entry form of KXmodifyAj. */
int KXmodifyAij(KXmodel model, int i, int j, double v);

/* 1 while the model holds no data (created, or cleared by a failed load):
 * the deleting calls then have nothing to remove and change nothing, so
 * the model is not marked loaded. */
int kxi_mod_no_data(KXmodel model);

/* 1 when no compound run uses the model as its working model. */
int kxi_mod_idle(KXmodel model);
/* Marks the statistics stale on an idle model. */
void kxi_mod_stats_stale(KXmodel model);
/* Block record, then IIS and IUS records, unless a run keeps them. */
void kxi_mod_analysis_rule(KXmodel model);
/* The standard solution-record update, and model status 14. */
void kxi_mod_sol_std(KXmodel model);
/* 1 while a MIP solve works on the model. */
int kxi_mod_in_mip(KXmodel model);
/* 1 while an NLP solve works on the model. */
int kxi_mod_in_nlp(KXmodel model);
/* 1 during an IIS analysis. */
int kxi_mod_in_iis(KXmodel model);

/* The outside-solver table when the model has an outside copy, else NULL. */
struct external_solver_ops *kxi_mod_outside(KXmodel model);
/* Drops the outside copy through the table's delete operation (or just
 * forgets it when the table has none). */
void kxi_mod_drop_outside(KXmodel model);
/* Result of a forwarded change: a refused change also drops the outside
 * copy so that the next outside solve rebuilds it; the code is returned. */
int kxi_mod_forwarded(KXmodel model, int rc);
/* Tail of the rebuild form: releases the model's own solver memory, keeping
 * the outside copy aside when the change was forwarded to it. */
void kxi_mod_free_solver_memory(KXmodel model, int forwarded);
/* Releases presolve data when present. */
void kxi_mod_free_presolve(KXmodel model);

/* Scratch of 3 x n_vars ints kept in the model; the first two thirds are
 * zero between calls.  0 or 2001. */
int kxi_mod_work_ints(KXmodel model);
/* The same scratch with at least need ints, all zero beyond the first
 * 3 x n_vars; callers clear what they used.  0 or 2001. */
int kxi_mod_work_ints_at_least(KXmodel model, int need);

/* Replaces *p by a zero-filled block of n_new elements holding the first
 * n_keep elements of the old one; the old block stays untouched on failure.
 * n_new 0 releases the block.  0 or 2001. */
int kxi_mod_resize(void **p, size_t elem, uint64_t n_keep, uint64_t n_new);

#ifdef __cplusplus
}

template <class T> inline int kxi_resize(T **p, uint64_t n_keep, uint64_t n_new)
{
    return kxi_mod_resize(reinterpret_cast<void **>(p), sizeof(T), n_keep, n_new);
}
#endif

#endif

#ifdef __cplusplus
#include "env/env.h"
#include "optimize/external_ops.h"

/* Bound copy of a branch-and-bound search that uses the model as its node
 * model (the model's linkedBounds, not owned): model column j maps to
 * map[j], and columns below n_cols receive the raw new bounds. */
struct KXI_LinkedBounds {
    int n_cols;
    int *map;
    double *lower;
    double *upper;
};

/* Patch form of forwarding: the operation's code (a refusal also drops the
 * outside copy); without the operation the copy is dropped and 0 results.
 * call(ops) invokes the operation and returns its code. */
template <class F> int kxi_mod_forward_patch(KXmodel m, bool has_slot(const external_solver_ops *), F call)
{
    if (!m->ext_task) return 0;
    external_solver_ops *ops = kxi_mod_outside(m);
    if (ops && has_slot(ops)) return kxi_mod_forwarded(m, call(ops));
    kxi_mod_drop_outside(m);
    return 0;
}
#endif

#ifdef __cplusplus
extern "C" void KXfreeSolverMemory(KXmodel model);

/* Rebuild form of forwarding: with the operation, its code (a refusal also
 * drops the outside copy) and the model's own solver memory released with
 * the copy kept aside; without it, the copy is dropped, the solver memory
 * released and 0 results. */
template <class F> int kxi_mod_forward_rebuild(KXmodel m, bool has_slot(const external_solver_ops *), F call)
{
    external_solver_ops *ops = kxi_mod_outside(m);
    if (m->ext_task && ops && has_slot(ops)) {
        const int rc = call(ops);
        kxi_mod_free_solver_memory(m, 1);
        return kxi_mod_forwarded(m, rc);
    }
    kxi_mod_drop_outside(m);
    KXfreeSolverMemory(m);
    return 0;
}
#endif
