/* Root analyses of the branch and bound and the services it calls at the
 * top and in the tree: rounding candidates and chains, variable upper
 * bounds, the MIP problem class, the transport and rounding tests, the
 * occasional tree heuristics and the top re-optimisation, the work at node
 * solutions, coefficient reduction, objective-transfer tightening, the
 * reduced-cost row check, the probing helpers and GUB fixing.
 *
 * Every routine works on the working data of one bnb record; scratch
 * arrays of the record (col_scratch, row_scratch) are zero again on
 * return. */
#ifndef KORVA_MIP_ANALYSIS_ANALYSIS_H
#define KORVA_MIP_ANALYSIS_ANALYSIS_H

#include <stdint.h>

#include "korva.h"
#include "mip/bnb/bnb.h"

/* Problem classes of bnb_find_mip_prob_class (11 is set by the root
 * set-up when the transport test succeeds). */
enum {
    MIP_CLASS_NONE = 0,         /* no structure, some column neither class 3 nor 4 */
    MIP_CLASS_ROUNDABLE = 1,    /* no structure, every free column of class 3 or 4 */
    MIP_CLASS_ROWS = 3,         /* pure row structure without class-28 rows */
    MIP_CLASS_ROWS_INT = 4,     /* pure row structure with class-28 rows */
    MIP_CLASS_GUB = 5,          /* only GUB rows, one-signed columns outside equalities */
    MIP_CLASS_SET = 6,          /* mixed set rows, one-signed columns outside equalities */
    MIP_CLASS_SET_INT = 7,      /* the same with class-28 rows */
    MIP_CLASS_PARTITION = 8,    /* one-signed, at most one equality row per column */
    MIP_CLASS_GUB_ASSIGN = 9,   /* GUB assignment structure */
    MIP_CLASS_SWITCHED = 10,    /* binaries switching costed continuous columns */
    MIP_CLASS_TRANSPORT = 11,   /* fixed-charge transport problem */
    MIP_CLASS_SWITCHED0 = 12,   /* binaries switching cost-free continuous columns */
    MIP_CLASS_COVER = 13,       /* only covering rows */
    MIP_CLASS_KNAPSACK = 14     /* every row knapsack-like, some column not one-way */
};

/* ---- problem class and the transport and rounding tests ---- */

int bnb_find_mip_prob_class(bnb *b);
/* 1 for a fixed-charge transport problem (continuous columns then carry
 * column flag 0x8), else 0. */
int test_for_transport_problem(bnb *b);
/* 1 when rounding can keep every row but the equality GUB rows; proves
 * row flag 0x2000 on the rows no rounding can violate either way. */
int test_if_round_except_eq_gub(bnb *b);

/* ---- variable upper bounds ---- */

/* Finds the switches of every column and publishes vub_switch (vub_len n
 * or 2n, vub_switch2 its second half), vub_ratio, vub_single_row and
 * bigm_pairs; prio (n ints, or NULL) receives equality-row priorities.
 * 0, or 2001 when an allocation fails. */
int setup_ivbndup(bnb *b, int *prio);

/* ---- rounding candidates ---- */

/* Chain classes 21 and 22, row flag 0x400000 and the modified-cost list
 * of GUB levels (mod_cost_list, n_mod_cost, mod_cost_rank). */
void find_level_round_vars(bnb *b);
/* Classifies the columns that the rows of column j (held at its safe
 * bound) keep from violating a row; appends each to list[*count]. */
void check_j_rows_for_chain_round(bnb *b, int j, int *list, int *count, double tol);

/* ---- occasional tree heuristics and top re-optimisation ---- */

/* 1 when a reduced sub-MIP of the remaining problem is worth solving. */
int bnb_use_reduced_prg(bnb *b);
/* The node sub-MIP; *stop_code 3 on entry, then its stop code. */
int bnb_try_get_better_bound_ip_sol(bnb *b, int *stop_code);
/* Lifting of cut (-1: the objective cut) by a sub-MIP, at the root. */
int bnb_try_lift_cut(bnb *b, int *found, int cut, double bound);
/* Heuristic levels of a top round: the round's own (from heu_level) and
 * the model's KX_IPARAM_MIP_HEULEVEL during it (from its value h). */
void bnb_top_round_levels(bnb *b, int boost, int h, int *round_level, int *model_level);
/* A round of the top heuristics at the root. */
int bnb_try_get_better_bound_ip_sol2(bnb *b, int *found, int boost);
/* Share of the columns polishing keeps free, from the target share c
 * after idle fruitless calls in a row. */
double bnb_polish_share(double c, int idle);
/* Polishing of the incumbent at the root. */
int bnb_try_get_better_bound_ip_polish(bnb *b, int *found, int *ran, int idle);
/* Re-optimisation of the top with fixing, probing and cuts; leaves the
 * working model at the top (nnum = top_node, pnum = the former node). */
int bnb_do_reopt_top_tree(bnb *b, int *finished);
/* One top LP solve between two banner lines; always 0. */
int bnb_solve_opt_only(bnb *b, int *lp_status, const char *label);
/* Enumeration of the free binaries (at the root when level >= 1). */
int bnb_try_simple_enum_heu(bnb *b, int *stop_err, int *lp_result, int level, int *count);

/* ---- work at node solutions ---- */

int check_sol_add_cuts(bnb *b, int repeat, int *lp_status, int *stop, int *n_bin_free, double time_limit,
                       double local_step, int *n_gen_multi, int *n_cont_multi, int *n_fixed_gap, int *enum_request,
                       int *n_extra, int *n_weak, int *removed, int branch_col);
/* The dual-tightening ratio from the relative gap g, the node's dual
 * infeasibility, the objective step and R = redcost_fix_cutoff_tree. */
double bnb_vub_dual_ratio(double g, double lp_dinf, double prune_step, double R, int nonlinear);

/* ---- reformulations and fixing services of the tightening ---- */

/* Coefficient reduction in three phases; 0 nothing changed, else 1 (2
 * when an integer-coefficient pass deleted a coefficient). */
int bnb_try_coef_reduction(bnb *b, const double *lb, const double *ub, double *rhs, int *iwork, int iwork_len,
                           double *dwork, int dwork_len);
/* Objective-transfer tightening under the cutoff (model sense); 1 when a
 * bound or a coefficient changed.  iwork m + n ints, dwork 2m doubles. */
int obj_transfer_row_tighing(bnb *b, int *iwork, double *dwork, double *lb, double *ub, double cutoff);

/* One scratch item of the reduced-cost row check. */
struct rc_row_item {
    int32_t pos;
    double val;
};
/* Reduced-cost fixing of one row read as sg * row <= sg * rhs; the number
 * of columns fixed. */
int check_row_for_rcost(bnb *b, int i, int len, const int *cols, const double *vals, const double *rc, int sg,
                        double rhs, double gap, double scale, rc_row_item *items, const int *gub_mark);

/* ---- probing helpers and GUB fixing ---- */

/* Row marks of the rows of probed column j; column marks of the len
 * vertices of list. */
void setup_markers(bnb *b, int *row_marks, int *col_marks, const int *list, int j, int len);
/* Conflict edges for the implications of the probe of j that no marked
 * row states. */
void bnb_update_cgraph_probe(bnb *b, int j, const int *col_marks, const int *row_marks);
/* Records (flag != 0) or combines (flag 0) the bounds of two probes of j. */
void check_collist(bnb *b, int *count, int *cols, double *pairs, double *probe_lb, double *probe_ub,
                   int *saved_lb, int *saved_ub, int *nchange, int j, int flag, const double *x);
/* -1 when moving j up (side != 0) or down breaks the objective bound x
 * (kind 1 upper, 0 lower) with the GUB moves it forces, else 0. */
int probe_fix_j_imply_cost(int j, int side, bnb *b, const double *lb, const double *ub, int kind, double x,
                           int *list, int *col_marks, int *row_marks);
/* Fixes the other binaries of the GUB and plant-location rows of fixed
 * column j, at the top (nd -1) or as fixings of node nd.  0, or 2001 when
 * no binary-fixing entry is left. */
int gub_fixing(bnb *b, int j, int nd, int *count);

/* Releases what the analyses published in the record. */
void bnb_analysis_release(bnb *b);

#endif
