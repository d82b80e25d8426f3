/* The node LP solve: every relaxation the search solves on its working
 * model goes through bnb_optimizeLP, which picks the method, puts the
 * limits and the cutoff of the moment on the model, repeats doubtful
 * solves and maps the result to the search's own code (lp_status).  The
 * stored bases and the node log are the node loop's other services. */
#ifndef KORVA_MIP_BNB_NODE_LP_H
#define KORVA_MIP_BNB_NODE_LP_H

#include "mip/bnb/bnb.h"
#include "mip/bnb/node_log.h"
#include "mip/bnb/stored_bases.h"

/* Result codes left in lp_status by bnb_optimizeLP (besides 2001 memory,
 * 2016 iteration limit, 2017 time limit and 2023 interrupt). */
enum {
    BNB_LP_OPTIMAL = 1,
    BNB_LP_BASIC_OPTIMAL = 2,
    BNB_LP_INFEASIBLE = 3,
    BNB_LP_UNBOUNDED = 4,
    BNB_LP_CUTOFF = 10,
    BNB_LP_UNUSABLE = 20,
    BNB_LP_NOT_CONVEX = 40,
    BNB_LP_INACCURATE = 50,
    BNB_LP_METHOD_REFUSED = 60
};

/* Situations of the caller (kind). */
enum {
    BNB_LPKIND_CARD_PROBE = 3,
    BNB_LPKIND_TOP = 2,
    BNB_LPKIND_NODE = 4,
    BNB_LPKIND_CUT_RESOLVE = 10,
    BNB_LPKIND_SCANBACK = 12
};

/* Solves the relaxation held by the working model.
 *   lp_status: out, the result code above.
 *   kind: the caller's situation (2 top, 4 node or heuristic, 3, 10, 12).
 *   bound_work: dbl_work, or NULL: pushes the pending bound changes before
 *     the solve and serves the cut check after it.
 *   accuracy: 0 to 3, how strictly the result is checked.
 *   suspect: out, 1 when the result was checked or re-solved for doubt.
 *   time_limit: absolute, seconds from start_time; -1 none.
 *   sim_limit: simplex iteration limit of this solve; -1 none.
 *   expected_bound, check_bound: the bound (internal sense) the objective
 *     should reach, and whether to check it.
 *   use_cutoff: put the incumbent's cutoff on the solve.
 *   gwhere: the caller's place code (traces). */
void bnb_optimizeLP(bnb *b, int *lp_status, int kind, double *bound_work, int accuracy, int *suspect,
                    double time_limit, double sim_limit, double expected_bound, int check_bound, int use_cutoff,
                    int gwhere);
/* One solve with method (1 primal, 2 dual, 3 barrier, 4 NLP); with the
 * flags, the time allowance, the MIP iteration budgets and the orientation
 * are put on the model first.  The solver's code; sim_iters (or NULL)
 * receives the simplex iterations of the search so far. */
int bnb_do_the_opt(bnb *b, int method, int set_time, int set_iters, int set_orientation, int gwhere,
                   double time_limit, double *sim_iters);
/* Calls of bnb_optimizeLP on this thread, those begun warm (from a node's
 * basis or the last optimal one), the seconds spent in them and inside the
 * LP solver itself.  Take returns them and starts again. */
struct bnb_lp_profile {
    long long calls;
    long long warm_calls;
    double call_time;
    double solver_time;
};
void bnb_lp_profile_take(bnb_lp_profile *out);
/* Moves to the model the pending bounds of continuous columns that the
 * model's primal point violates; the number of bounds changed. */
int check_cont_bounds_cutoff(bnb *b);

#endif
