/* Least forms of the later services the tree-time operations call (weak:
 * the modules that own them replace them).  None answers "found",
 * "settled" or a normal stop of a sub-search. */
#include "mip/analysis/analysis_standin_calls.h"

#define KX_WEAK __attribute__((weak))

KX_WEAK int bnb_add_cuts_top(bnb *, int *, int *, int, int, int, int, int *err, int *, int)
{
    if (err) *err = 0;
    return 0;
}

KX_WEAK int bnb_add_cuts_tree(bnb *, int *, int *, int, int, int, int, int *err, int *)
{
    if (err) *err = 0;
    return 0;
}

KX_WEAK int bnb_add_simple_cuts_tree(bnb *, int *, int *, int, int, int, int, int *err, int *, int)
{
    if (err) *err = 0;
    return 0;
}

KX_WEAK int delete_slack_cuts(double, bnb *, int *, double *, int, const double *, int, int) { return 0; }

KX_WEAK int bnb_top_cuts_heu(bnb *, int *, int *, int, int, int, int, int, int *err, int, int, int *found)
{
    if (err) *err = 0;
    if (found) *found = 0;
    return 0;
}

KX_WEAK int bnb_try_round_solution(bnb *, const double *, const double *, int, int, int, double, int, const int *,
                                   int *found, int *, int, double *, int, int, int)
{
    if (found) *found = 0;
    return 0;
}

KX_WEAK int bnb_polishing_heu_tree(bnb *, const double *, int, int, int *err, int *, double, int *ran)
{
    if (err) *err = 0;
    if (ran) *ran = 0;
    return 0;
}

/* A failed sub-search (stop code 3): a normal end would settle the node. */
KX_WEAK int bnb_solve_reduced_problem_node(bnb *, int *stop_code, int)
{
    if (stop_code) *stop_code = 3;
    return 0;
}

KX_WEAK int bnb_solve_reduced_problem_cut(bnb *, int, int *found, double)
{
    if (found) *found = 0;
    return 0;
}

KX_WEAK int bnb_enum_bin_heu(bnb *, int *, int, int, int *, int *err, int *, int)
{
    if (err) *err = 0;
    return 0;
}

