/* Reductions of the MIP presolve loop that other modules provide (row and
 * column reductions, bound tightening and elimination, duplicates and dual
 * fixing, GUB reasoning, probing, rounding).  Until those modules land,
 * weak least forms in pass_standins.cpp reduce nothing and find nothing;
 * the modules' own definitions replace them.
 *
 * The activity-based bound tightening and the implied-integer check of the
 * presolve take names of their own here (mippre_bound_tighing,
 * mippre_check_imp_ints): the search has functions of those roles with
 * other arguments and results. */
#ifndef KORVA_PRESOLVE_MIP_PASS_STANDIN_CALLS_H
#define KORVA_PRESOLVE_MIP_PASS_STANDIN_CALLS_H

#include "presolve/mip/mip_pre.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- row and column reductions ---- */
int mip_check_rows(mippre_data *mip, poststack *stack, BandBPam *pam, mippre_size *size, double *dwork, int *iwork,
                   int a7, int a8, int pass, int a10, int a11, int dwork_len, int iwork_len, int parity);
int check_for_empty_and_singleton_cols(mippre_data *mip, poststack *stack, BandBPam *pam, int mode, int *more,
                                       mippre_size *size, int *iwork, int iwork_len);
int mip_pre_one_row_knap(mippre_data *mip, BandBPam *pam, poststack *stack, mippre_size *size, double *dwork,
                         int *iwork);
int check_int_eq_rows(double sign, mippre_data *mip, BandBPam *pam, mippre_size *size, poststack *stack,
                      double *dwork, int *iwork);
int tighten_rhs(mippre_data *mip, mippre_size *size, poststack *stack, int *iwork, BandBPam *pam, int mode, int coef);
int dup_row_col(double timlim, mippre_data *mip, BandBPam *pam, poststack *stack, double *dwork, int *iwork,
                int level, int *cnt_row, int *cnt_col, int *period_row, int *period_col, int *last_stage,
                int *rows_stale, int *matrix_clean, int *dual_settled, int *more, int *pass_changed,
                int *scale_changed, int prlevel, mippre_size *size, lt_time start, int *first_a, int *first_b,
                int *any_changed);
int do_probe(double timlim, mippre_data *mip, BandBPam *pam, mippre_size *size, poststack *stack, int *pass_changed,
             int *probe_off, int prlevel, int level, int coef, int max_pass, int gub_window, int *rows_stale,
             int *probe_count, int *fixed_ints, int *aux, double *dwork, int *iwork, int dwork_len, int mode,
             lt_time start);
int check_transfer_cons(mippre_data *mip, BandBPam *pam, mippre_size *size, int *iwork);
int cont_redu_doubleton(mippre_data *mip, BandBPam *pam, mippre_size *size, poststack *stack, int row,
                        int *iwork_cols, int *iwork, double *dwork, int mode, double *dwork_cols);
int convert_col2(mippre_data *mip, mippre_size *size, poststack *stack, int *iwork_part, double *dwork, int keep,
                 int drop, int row);
int check_for_zero_coefs(double zero_tol, double feas_tol, mippre_data *mip, mippre_size *size);
int mippre_check_imp_ints(mippre_data *mip, BandBPam *pam, mippre_size *size, poststack *stack, int *iwork);
int check_for_doubleton_rows(mippre_data *mip, poststack *stack, BandBPam *pam, mippre_size *size, int *iwork,
                             double *dwork, int level, int mode, int first);
int check_for_doubleton_int_cols(mippre_data *mip, poststack *stack, BandBPam *pam, mippre_size *size, int *iwork,
                                 double *dwork);
int check_cones(mippre_data *mip, KXmodel model, mippre_size *size, poststack *stack, int *cone_work, int *iwork,
                BandBPam *pam);
int check_qp_transfer_vars(mippre_data *mip, KXmodel model, mippre_size *size, poststack *stack, int *iwork,
                           double *dwork, BandBPam *pam, qp_transfer *qpt);

/* ---- bound tightening and elimination ---- */
int mippre_bound_tighing(mippre_data *mip, BandBPam *pam, double *dwork, poststack *stack, int step,
                         mippre_size *size, int *iwork, int coefmode, int *coef_rows, int *rows_done, int first);
int bound_tighing_only_new(mippre_data *mip, BandBPam *pam, poststack *stack, mippre_size *size, double *dwork,
                           int *iwork, int *coef_rows);
int try_coef_reduction(mippre_data *mip, BandBPam *pam, mippre_size *size, poststack *stack, int a5, int a6);
int kx_rows_tighting(mippre_data *mip, BandBPam *pam, mippre_size *size, poststack *stack, int *iwork,
                     double *dwork);
int check_cont_col2(double feas_tol, double d, mippre_data *mip, int j1, int row, int j2);
int mip_eliminator(mippre_data *mip, lpdata *lp, ipdata *ip, double *lb, double *ub, double *cost, double *rhs,
                   int *colstat, int *iwork2, double *dwork, BandBPam *pam, poststack *stack, mippre_size *size,
                   int *iwork, uint8_t *cwork, int mode_a, int mode_b, int clean, int max_fill, int *fail,
                   int many_cont, int *stop);
int mip_elim_doubleton_cons(mippre_data *mip, int *iwork_rows, double *dwork, int dwork_len, BandBPam *pam,
                            poststack *stack, mippre_size *size, int *iwork, int count);

/* ---- duplicates, dominance and dual fixing ---- */
int mip_dual_fixing(mippre_data *mip, poststack *stack, BandBPam *pam, mippre_size *size, int *iwork, double *dwork,
                    int iwork_len, int dwork_len, int mode);
int mip_dup_check_onebin_rows(mippre_data *mip, BandBPam *pam, mippre_size *size, int *iwork, double *dwork,
                              int iwork_len, int dwork_len, poststack *stack);
int mip_dup_check_semibin_cols(mippre_data *mip, BandBPam *pam, mippre_size *size, int *iwork, double *dwork,
                               int iwork_len, int dwork_len, poststack *stack);
int mip_dup_row2(mippre_data *mip, BandBPam *pam, mippre_size *size, double *dwork, int *iwork, int iwork_len,
                 double timlim, int dwork_len, lt_time start);

/* ---- GUB rows ---- */
int mip_gub_fixing(mippre_data *mip, poststack *stack, BandBPam *pam, mippre_size *size, int *iwork, double *dwork,
                   int iwork_len, int dwork_len, int changed, int coef, int settled, int limit, int step);
int mip_check_cgraph(mippre_data *mip, poststack *stack, BandBPam *pam, mippre_size *size, int *iwork,
                     double *dwork, int stale, int marker);
int mip_gub_tightning(mippre_data *mip, poststack *stack, BandBPam *pam, mippre_size *size, int *iwork,
                      double *dwork, int a7, int coef, int level, int hard, int a11);
int mip_glb_tightning(mippre_data *mip, poststack *stack, BandBPam *pam, mippre_size *size, int *iwork,
                      double *dwork, int a7, int coef);
int mip_gub_fixing_simple(mippre_data *mip, poststack *stack, BandBPam *pam, mippre_size *size, int *iwork,
                          double *dwork, int iwork_len, int dwork_len, int *stale, int gub_done);

/* ---- rounding ---- */
int mip_try_get_round_mip_solution(double timlim, lpdata *lp, ipdata *ip, double *lb, double *ub, double *rhs,
                                   double *cost, BandBPam *pam, int *colwork, int *rowwork, double *dwork,
                                   int *iwork, int dwork_len, int iwork_len, int print_level, KXmodel model,
                                   int *use_cutoff, double *cutoff, const lt_time *start, int root, int a21,
                                   int a22, int a23, int a24, int a25, int a26, int a27);

#ifdef __cplusplus
}
#endif

#endif
