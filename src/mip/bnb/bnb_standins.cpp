/* Least forms of services of neighbouring parts of the MIP engine. */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "env/memory.h"
#include "mip/bnb/bnb_bounds.h"
#include "mip/bnb/bnb_services.h"
#include "mip/bnb/node_loop.h"
#include "mip/bnb/node_lp.h"
#include "mip/branch/branching.h"
#include "mip/tighten/tighten.h"
#include "mip/nodes/basic_pool.h"
#include "mip/nodes/heap.h"
#include "mip/nodes/solution.h"

#include "env/run_control.h"
#include "mip/bnb/bnb.h"
#include "mip/bnb/bnb_standin_calls.h"
#include "model/model.h"

int bnb_add_objcut(bnb *) { return 0; }

int bnb_delete_all_cuts(bnb *) { return 0; }

/* ---- least forms of the branching, tightening, root-phase and
 * node-heuristic services the tree search calls (weak: the modules that
 * own them replace them) ---- */


#define KX_WEAK __attribute__((weak))

KX_WEAK int bnb_restart_available(bnb *) { return 0; }
KX_WEAK int bnb_check_if_simple_enum(bnb *, int *, int *) { return 0; }

KX_WEAK int bnb_loop_para(bnb *b, int top, int, double time_limit)
{
    ++b->loop_para_count;
    return bnb_loop(b, top, time_limit);
}

KX_WEAK int bnb_try_round_int_solution(bnb *, double *, double, double *, int, int *, int, int) { return 0; }

KX_WEAK int bnb_check_sol_indep(bnb *, const double *, int, int, double, int, int *err)
{
    if (err) *err = 0;
    return 0;
}

KX_WEAK double bnb_ipt_objval(bnb *b, int, const double *x) { return cal_tree_obj(b, x); }

