/* Exact solver for one bounded knapsack, and its general entry for one
 * linear row over bounded integer columns with a cost to minimise.
 *
 * Nothing is allocated: the caller lends every work area, and their size
 * limits the number of dynamic-programming states.  Results are 0, 2017
 * (time limit) or 2023 (interrupt); the outcome of a solve is reported
 * apart (best value -1 in the core, a status in the general entry). */
#ifndef KORVA_MIP_UTIL_KNAPSACK_H
#define KORVA_MIP_UTIL_KNAPSACK_H

#include "env/timer.h"
#include "korva.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Statuses of bnb_simple_knap_solver. */
enum {
    KNAP_SOLVED = 0,
    KNAP_STATE_LIMIT = 1,  /* no result within the state limit */
    KNAP_SHORT_WORK = 2,   /* work space too small */
    KNAP_NO_SOLUTION = 8   /* no feasible or no finite solution */
};

/* Maximises sum profit[id] * amount[id] over the ids of list (count of
 * them; reordered, given back holding the same ids) subject to
 * sum weight[id] * amount[id] <= capacity, amounts integer in
 * 0..upper[id] (0..1 without upper).  Weights are positive.  best_value is
 * -1 when no selection was produced (state limit, or a negative capacity);
 * amounts are meaningful otherwise.  dwork holds 2*limit doubles, iwork
 * 2*limit ints.  A time limit of -2 or below means no time checks. */
int kxknap(KXmodel model, int count, const double *weight, const double *profit, const int *upper, int *list,
           double capacity, double time_limit, double cap_tol, double round_off, int *amount, double *best_value,
           double *best_bound, int limit, double *dwork, int *iwork, lt_time start);

/* Minimises sum cost[j] x[j] subject to sum coef[j] x[j] <= rhs (sense >= 0)
 * or >= rhs (sense < 0), x[j] integer in 0..upper[j] (0..1 without upper).
 * coef is only read.  The solution and objective count only with result 0
 * and status KNAP_SOLVED.  Work: dwork of dsize doubles, iwork of isize
 * ints; the state limit is (min(dsize, isize) - 2n) / 2. */
int bnb_simple_knap_solver(KXmodel model, int sense, int n, const double *coef, const double *cost, const int *upper,
                           double rhs, double time_limit, double zero_tol, double cap_tol, double round_off,
                           double *solution, double *dwork, int *iwork, int dsize, int isize, double *objective,
                           int *status, lt_time start);

/* Sort records of the core: two doubles each, the key first. */
int compare_real_key(const void *a, const void *b);

/* Multiplicity of pass t (t = 0, 1, ...) of an item with amount limit u:
 * 1, 2, 4, ... and a last remainder part adding up to u; 0 when the item
 * has no pass t. */
int kxknap_part(int u, int t);

#if defined(KORVA_TEST_HOOKS)
/* Number of sorts the core made since the last reset. */
long kxi_test_knap_sorts(int reset);
#endif

#ifdef __cplusplus
}
#endif

#endif /* KORVA_MIP_UTIL_KNAPSACK_H */
