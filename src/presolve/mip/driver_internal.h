/* The state of one MIP presolve run, shared by the driver and its own
 * reductions. */
#ifndef KORVA_PRESOLVE_MIP_DRIVER_INTERNAL_H
#define KORVA_PRESOLVE_MIP_DRIVER_INTERNAL_H

#include "mip/data/root_analyses.h"
#include "presolve/mip/loop_internal.h"

namespace mippre {

struct Run {
    KXmodel model = nullptr;
    poststack *stack = nullptr;
    int level = 0;
    lt_time start{};
    double saved_inttol = 0, saved_relinttol = 0;
    int init_status = 13;
    double init_obj = 1e30;
    int use_cutoff = 0;
    double cutoff = 0;
    int ontop = 0;
    int print_level = 0;
    double timlim = 0;
    int max_fill = 0;
    int two_stage = 0;

    int n = 0, m = 0, nlnz = 0, N = 0, M = 0, xcols = 0, xrows = 0;
    int dwork_len = 0, iwork_len = 0, bounds_changed = 0, nbin = 0;
    int reductions_made = 0, scale_changed = 0, cgraph_dirty = 1, caller_pass = 0;

    lpdata lp{};
    ipdata ip{};
    bool lp_made = false, ip_made = false;
    mippre_data mip{};
    mippre_size size{};
    SClist sclist{};
    cgraph *graph = nullptr;

    double *darea1 = nullptr; /* M right-hand sides, then N costs */
    int *iarea1 = nullptr;    /* colstat, rowstat, colwork, rowwork, xnz_list */
    double *dwork = nullptr;
    int *iwork = nullptr;
    uint8_t *cwork = nullptr;
    void *colkey = nullptr;
    int16_t *tags = nullptr;
    int *ilist = nullptr;
    int *cone_work = nullptr;
    qp_transfer qpt{};
    double *rhs = nullptr, *cost = nullptr;

    Run() = default;
    Run(const Run &) = delete;
    Run &operator=(const Run &) = delete;
    ~Run();
};

/* ---- the driver's own reductions (driver_reductions.cpp) ---- */
/* Quadratic dual fixing before the loop: 0, or 2001. */
int quadratic_dual_fixing(Run &R);
/* The loop passes with the inequality-to-equality pass between them: the
 * run status (0, 1, 2, or a code that ends presolve). */
int loop_passes(Run &R);
/* The closing passes: the run status. */
int closing_passes(Run &R, int run_status);
/* Objective scaling of continuous columns at the root: 0, or 3. */
int scale_objective(Run &R);

} // namespace mippre

#endif
