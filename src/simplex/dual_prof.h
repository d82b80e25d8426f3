/* Profiler rows of the dual simplex: each timed step adds its CPU time and
 * one call to its row of the model's profiler table while the instance's
 * proflevel has bit value 1. */
#ifndef KORVA_SIMPLEX_DUAL_PROF_H
#define KORVA_SIMPLEX_DUAL_PROF_H

#include "env/timer.h"
#include "model/profiler_entry.h"
#include "simplex/glp.h"

enum {
    KXI_PROF_UPDATE_BASIS_SWAP = 10,
    KXI_PROF_DCHUZR = 11,
    KXI_PROF_DUAL_PIVROW = 12,
    KXI_PROF_DUAL_RATIO = 13,
    KXI_PROF_GETCOL = 14,
    KXI_PROF_GETROW = 15,
    KXI_PROF_UPDATE_REDCOST = 16,
    KXI_PROF_UPDATE_RHS = 17,
    KXI_PROF_ROW_UPDATE = 32,
    KXI_PROF_CHECK_TERMINATE = 33,
    KXI_PROF_COMPUTE_RHS = 34,
    KXI_PROF_COMPUTE_PINFEAS = 35,
    KXI_PROF_COMPUTE_DINFEAS = 36,
    KXI_PROF_COMPUTE_REDCOST = 37,
    KXI_PROF_DCHUZR_SCAN = 42,
};

#ifdef __cplusplus
/* Times one step from construction to destruction (or stop()). */
struct kxi_dual_prof {
    profiler_entry *row = nullptr;
    double start = 0.0;
    kxi_dual_prof(glp *g, int id)
    {
        if (g == nullptr || !(g->proflevel & 1) || g->profrec == nullptr) return;
        row = static_cast<profiler_entry *>(g->profrec) + id;
        row->calls += 1;
        start = lt_tic_cputime();
    }
    void stop()
    {
        if (row) row->cpu += lt_tic_cputime() - start;
        row = nullptr;
    }
    ~kxi_dual_prof() { stop(); }
    kxi_dual_prof(const kxi_dual_prof &) = delete;
    kxi_dual_prof &operator=(const kxi_dual_prof &) = delete;
};
#endif

#endif /* KORVA_SIMPLEX_DUAL_PROF_H */
