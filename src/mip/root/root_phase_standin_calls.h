/* Services of neighbouring modules that the root phase calls before those
 * modules exist; their least forms are in root_phase_standins.cpp.  None of them
 * reports a result it has not found: a missing pass does nothing and the
 * search stays exact. */
#ifndef KORVA_MIP_ROOT_ROOT_PHASE_STANDIN_CALLS_H
#define KORVA_MIP_ROOT_ROOT_PHASE_STANDIN_CALLS_H

#include "korva.h"
#include "mip/analysis/analysis.h"
#include "mip/probe/probe.h"
#include "mip/tighten/top_tighten.h"

struct bnb;

/* ---- rounding ---- */
/* Rounds the k listed fractional columns of point x (row slacks slack);
 * installs an integer-feasible result; *found 1 then. */
int bnb_try_round_solution(bnb *b, const double *x, const double *slack, int node, int k, int flag, double objval,
                           int flag2, const int *list, int *found, int *iwork, int iwork_len, double *dwork,
                           int dwork_len, int effort, int mode);

/* ---- small-problem solvers ---- */
int bnb_kxlvdp(bnb *b, int *more, double time_limit);
int bnb_find_linking_columns_solve(bnb *b);
int bnb_simple_enumerator(bnb *b, const double *xref, const double *dj, int *status, int *iwork, double *dwork,
                          int iwork_len, int dwork_len, int stop_first, int pool_mode, int *found, double *rhs,
                          double *best_obj, double *best_x);
int bnb_simple_enumerator_list(bnb *b, int nlist, const int *list, const double *xref, const double *dj, int *status,
                               int *iwork, double *dwork, int iwork_len, int dwork_len, int stop_first,
                               double time_allow);
int bnb_link_col_heu(bnb *b, const double *x, int *res, double time_limit);

/* ---- pumps ---- */
int bnb_coef_change_fp_heu(bnb *b, int mode, int *pump_state, int *iwork, double *dwork, int iwork_len,
                           int dwork_len, int *changed, double time_limit);
int bnb_gint_bound_change_fp_heu(bnb *b, int mode, int *pump_state, int *iwork, double *dwork, int iwork_len,
                                 int dwork_len, int *changed, double time_limit);
int bnb_fake_obj_heu(bnb *b, int *pump_state, int a, int c, double t_fp, double t_ref, double t_fp2, double t_est);
int bnb_heu_feas_pump(bnb *b, int *pump_state, int a, int c, int d, int big, int only_one, int e, int f, int g,
                      int h, double t_fp, double t_ref, double t_fp2, double t_est);
int bnb_para_heu_feas_pump(bnb *b, int *pump_state, int a, int c, int d, int big, int only_one, int e, int f, int g,
                           int h, double t_fp, double t_ref, double t_fp2, double t_est);

/* ---- cut rounds and the heuristics around them ---- */
int bnb_top_cuts_heu(bnb *b, int *a, int *c, int cut_cap, int ns_cap, int max_pass, int cut_level, int heu_level,
                     int *err, int flag1, int flag2, int *found);
int bnb_lift_obj_heu(bnb *b, int *cut_count, int cut_room, int resolve, int time_factor, int reserved, int *err,
                     int *stop, int second_pass);

/* ---- symmetry ---- */
/* The symmetry information of the model (NULL with the code in *err). */
void *KXIsearchSymInfo(KXmodel model, int *err);
void KXIdeleteSymInfo(void **info);
int KXIgetNumberOfGenerators(void *info);
int KXIgetNumberOfOrbits(void *info);
int KXIgetNumberOfIntOrbits(void *info);
int KXIgetOrbitFirstIndex(void *info, int orbit);
int KXIgetOrbitInfo(void *info, int orbit, int *members, int *size, int *mode);

/* ---- cut pool ---- */
/* Adds one cut row: 1 added, 2 nothing added, -1 refused. */
int bnb_add_cut(bnb *b, int maxcut, int sense, int nnz, const int *ind, const double *val, double sig_tol, double rhs,
                int *count, int keep_all, double *row_rhs, int tableau, const char *tag);

#endif
