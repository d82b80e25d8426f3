/* The internal sub-MIP solve: a sub-model that a heuristic of the tree
 * search has built is optionally presolved and searched by a tree of its
 * own, nested in the caller's search, with reduced effort. */
#ifndef KORVA_MIP_ENTRY_INTERNAL_SUBMIP_H
#define KORVA_MIP_ENTRY_INTERNAL_SUBMIP_H

#include <stdint.h>

#include "korva.h"
#include "mip/bnb/bnb.h"

struct cgraph;

/* What the caller asks of one sub-MIP solve (filled on its own stack). */
typedef struct submip_settings {
    int32_t mode;             /* 2: the iteration limit comes from the caller's recorded work */
    int32_t fp_mode;          /* feasibility pump request of the child tree */
    double iter_cap;          /* cap of the derived work when positive */
    double iter_limit;        /* iteration limit when work_time is negative */
    double iter_limit_sim;    /* per-method limits of the child tree (mode 2) */
    double iter_limit_nlp;
    double iter_limit_ipm;
    int32_t branch_limit;     /* branch limit of the child tree (mode 2) */
    double time_limit;        /* seconds; armed above -1 */
    double time_limit2;       /* stored beside it in the child tree */
    int32_t load_flag;        /* print level handed to the tree loader */
    int32_t ref_mode;         /* cutoff kind: 0 none, 1 given, 2 from a point of the sub-MIP's presolve */
    double ref_obj;           /* the cutoff objective */
    double cutoff;            /* upper cap of the child tree's cutoff bound (minimisation form) */
    int32_t outer_open_nodes; /* handed to the child tree */
    int32_t level;            /* nesting: 0 from the root heuristics, 1 from the tree, 2 or more deeper */
    int32_t nodesel_switch;   /* node-selection rule 4 may become 6 */
    void *solution_callback;  /* not read here */
    int32_t open_node_limit;  /* stored in the child tree */
    int32_t inherited_flag;   /* stored in the child tree */
    double aopt_slot;         /* two values stored in the child tree */
    double aopt_time;         /* above -1: the child tree's approximate-optimality time */
    double aopt_gap;
    int32_t presolve_level;   /* 0 skips presolve */
    int32_t cutoff_flag;      /* parent incumbent: 0 none, 1 known without objective, 2+ with inherited_obj */
    double inherited_obj;
    double work_time;         /* factor of the derived work; negative: iter_limit */
    int32_t inherited_count;  /* stored in the child tree */
} submip_settings;

#ifdef __cplusplus
extern "C" {
#endif

/* Solves `model` as a sub-MIP.  Work counters (LP and branch counts,
 * simplex, barrier and NLP iterations, three further counters) grow by the
 * sub-search's work; *bound is the bound handed in and may be raised;
 * early_stop 1 when the tree ended in its approximate-stop state;
 * presolve_flag 1 when presolve solved the sub-MIP; val1/val2 are updated
 * unless mode is -1; avg/avg_count: the caller's running average of derived
 * iteration limits.  The sub-model's six search settings come back as they
 * were.  0, 2001, 2017, 2023 or the code of presolve, load or search. */
int internal_bnbSolve(KXmodel model, submip_settings *set, int *lp_count, int *branch_count, double *sim_iter,
                      double *bar_iter, double *nlp_iter, int *aux1, int *aux2, int *aux3, double *bound,
                      int *early_stop, int *presolve_flag, double *val1, double *val2, struct cgraph *cg, bnb *parent,
                      double pass1, double pass2, int mode, double *avg, int *avg_count);

/* Effort of a child tree below nesting 2: strong-branching level s and
 * count d of a linear model. */
void kxi_submip_reduced_effort(int *s, int *d);

#ifdef __cplusplus
}
#endif

#endif
