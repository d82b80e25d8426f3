/* Nonlinear parameter block of an environment or a model. */
#ifndef KORVA_NLP_NLP_PAM_H
#define KORVA_NLP_NLP_PAM_H

#include <stdint.h>

typedef struct NLPPam {
    double itrlmt; /* KX_DPARAM_NLP_ITRLMT; start 2147483647.0 */
    int32_t errlim_factor; /* start 5 */
    int32_t solver; /* KX_IPARAM_NLP_SOLVER; start 7 */
    int32_t print_level; /* KX_IPARAM_NLP_PRINTLEVEL; start 1 */
    int32_t solve_as_lp; /* KX_IPARAM_NLP_SOLVE_AS_LP; start 0 */
    int32_t pre_level; /* KX_IPARAM_NLP_PRELEVEL; start 0 */
    double penalty_weight; /* start 256.0 */
    double inf; /* KX_DPARAM_NLP_INF; start 1e+30 */
    double pstep_finitediff; /* KX_DPARAM_NLP_PSTEP_FINITEDIFF; start 5e-07 */
    double jac_zero_tol; /* start 1e-10 */
    int32_t deriv_difftype; /* KX_IPARAM_NLP_DERIV_DIFFTYPE; start 0 */
    double max_retry; /* start 6.0 */
    int32_t subsolver; /* KX_IPARAM_NLP_SUBSOLVER; start 0 */
    int32_t use_adv_crash; /* KX_IPARAM_NLP_USE_KORVA_CRASH; start 0 */
    int32_t iters_per_logline; /* KX_IPARAM_NLP_ITERS_PER_LOGLINE; start 50 */
    int32_t opt_cursor; /* start 27 */
    int32_t opt_count; /* start 27 */
    double feastol; /* KX_DPARAM_NLP_FEASTOL; start 1e-06 */
    double redgtol; /* KX_DPARAM_NLP_REDGTOL; start 1e-07 */
    double obj_reltol; /* start 1e-08 */
    int32_t stall_itrlmt; /* KX_IPARAM_NLP_STALL_ITRLMT; start 100 */
    int32_t use_crash; /* KX_IPARAM_NLP_USE_CRASH; start 0 */
    int32_t use_steepedge; /* KX_IPARAM_NLP_USE_STEEPEDGE; start 0 */
    int32_t use_slp; /* KX_IPARAM_NLP_USE_SLP; start 1 */
    int32_t use_selconeval; /* KX_IPARAM_NLP_USE_SELCONEVAL; start 0 */
    int32_t xsmode; /* KX_IPARAM_NLP_XSMODE; start 197152 */
    double bound_tol; /* start 1e-07 */
    int32_t ipm2grg; /* KX_IPARAM_NLP_IPM2GRG; start 1 */
    int32_t use_sdp; /* KX_IPARAM_NLP_USE_SDP; start 1 */
    int32_t linearz; /* KX_IPARAM_NLP_LINEARZ; start 0 */
    int32_t linearz_cv_consistent; /* KX_IPARAM_NLP_LINEARZ_WB_CONSISTENT; start 0 */
    int32_t linearity; /* KX_IPARAM_NLP_LINEARITY; start 0 */
    int32_t autoderiv; /* KX_IPARAM_NLP_AUTODERIV; start 2 */
    int32_t autohess; /* KX_IPARAM_NLP_AUTOHESS; start 0 */
    int32_t quadchk; /* KX_IPARAM_NLP_QUADCHK; start 1 */
    int32_t conic_reform; /* KX_IPARAM_NLP_CONIC_REFORM; start 1 */
    int32_t qp_reform_level; /* KX_IPARAM_NLP_QP_REFORM_LEVEL; start 31 */
    int32_t startpoint; /* KX_IPARAM_NLP_STARTPOINT; start 1 */
    int32_t convexrelax; /* KX_IPARAM_NLP_CONVEXRELAX; start 0 */
    int32_t is_convex; /* start 0 */
    int32_t cr_alg_reform; /* KX_IPARAM_NLP_CR_ALG_REFORM; start 0 */
    int32_t maxlocalsearch; /* KX_IPARAM_NLP_MAXLOCALSEARCH; start 5 */
    int32_t feaschk; /* KX_IPARAM_NLP_FEASCHK; start 0 */
    int32_t conopt_ver; /* KX_IPARAM_NLP_CONOPT_VER; start 3 */
    int32_t maxsup; /* KX_IPARAM_NLP_MAXSUP; start -1 */
    int32_t msw_solidx; /* KX_IPARAM_NLP_MSW_SOLIDX; start 0 */
    int32_t msw_norm; /* KX_IPARAM_NLP_MSW_NORM; start 2 */
    int32_t msw_maxpop; /* KX_IPARAM_NLP_MSW_MAXPOP; start -1 */
    int32_t msw_popsize; /* KX_IPARAM_NLP_MSW_POPSIZE; start -1 */
    int32_t msw_maxnoimp; /* KX_IPARAM_NLP_MSW_MAXNOIMP; start -1 */
    int32_t msw_filtmode; /* KX_IPARAM_NLP_MSW_FILTMODE; start -1 */
    double msw_poxdist_thres; /* KX_DPARAM_NLP_MSW_POXDIST_THRES; start 0.01 */
    double msw_eucdist_thres; /* KX_DPARAM_NLP_MSW_EUCDIST_THRES; start 0.001 */
    double msw_xnulrad_factor; /* KX_DPARAM_NLP_MSW_XNULRAD_FACTOR; start 0.5 */
    double msw_xkktrad_factor; /* KX_DPARAM_NLP_MSW_XKKTRAD_FACTOR; start 0.85 */
    int32_t partialsol_level; /* KX_IPARAM_SOLVER_PARTIALSOL_LEVEL; start 0 */
    int32_t maxlocalsearch_tree; /* KX_IPARAM_NLP_MAXLOCALSEARCH_TREE; start 1 */
    int32_t msw_num_threads; /* KX_IPARAM_NLP_MSW_NUM_THREADS; start 1 */
    int32_t msw_rg_seed; /* KX_IPARAM_NLP_MSW_RG_SEED; start 1019 */
    int32_t msw_prepmode; /* KX_IPARAM_NLP_MSW_PREPMODE; start -1 */
    int32_t msw_rmapmode; /* KX_IPARAM_NLP_MSW_RMAPMODE; start -1 */
    double msw_overlap_ratio; /* KX_DPARAM_NLP_MSW_OVERLAP_RATIO; start 0.1 */
    double cutoffobj; /* KX_DPARAM_NLP_CUTOFFOBJ; start -1e+30 */
    int32_t usecutoffobj; /* KX_IPARAM_NLP_USECUTOFFOBJ; start 0 */
    int32_t nlopt_algo; /* KX_IPARAM_NLP_NLOPT_ALGO; start 25 */
} NLPPam;

#ifdef __cplusplus
extern "C" {
#endif

int KXloadNLPPam(int unused, NLPPam **out);

#ifdef __cplusplus
}
#endif

#endif /* KORVA_NLP_NLP_PAM_H */
