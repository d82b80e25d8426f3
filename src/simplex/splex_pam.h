/* Simplex, LU and interior-point parameter block of an environment or a model.
 * Run marks (lp_drv .. nlp_ranging) are set by compound runs around their
 * use of a model as a working model; no parameter reaches them.
 * The interior-point fields are written by the environment's loader. */
#ifndef KORVA_SIMPLEX_SPLEX_PAM_H
#define KORVA_SIMPLEX_SPLEX_PAM_H

#include <stdint.h>

typedef struct SplexPam {
    int32_t lp_prelevel; /* KX_IPARAM_LP_PRELEVEL; bit 8192 selects the low-memory road; start 254 */
    int32_t pre_elim_fill; /* KX_IPARAM_SOLVER_PRE_ELIM_FILL; start 1000 */
    double lp_itrlmt; /* KX_DPARAM_LP_ITRLMT; -1 no limit; integer view 4030; start -1.0 */
    int32_t lp_oprfree; /* KX_IPARAM_LP_OPRFREE; operator flags; start 16468 */
    int32_t lp_palloc; /* KX_IPARAM_LP_PALLOC; start 5 */
    int32_t refacfrq; /* KX_IPARAM_SPLEX_REFACFRQ; start 200 */
    int32_t presolve_mode; /* 0 off, 2 presolve, solve reduced, warm-start full; start 0 */
    int32_t presolve_fill; /* start 10 */
    int32_t presolve_subst; /* start 1 */
    int32_t presolve_dual; /* start 1 */
    int32_t presolve_relax; /* start 2 */
    int32_t lp_scale; /* KX_IPARAM_LP_SCALE; start -1 */
    int32_t ppricing; /* KX_IPARAM_SPLEX_PPRICING; start -1 */
    int32_t dpricing; /* KX_IPARAM_SPLEX_DPRICING; start -1 */
    int32_t lp_ppartial; /* KX_IPARAM_LP_PPARTIAL; start 0 */
    int32_t lp_dpswitch; /* KX_IPARAM_LP_DPSWITCH; start 1 */
    double lp_infinity; /* KX_DPARAM_LP_INFINITY; read only; start 1e+30 */
    double lp_bndinf; /* KX_DPARAM_LP_BNDINF; start 1000000000000000.0 */
    double pert_feastol; /* KX_DPARAM_SOLVER_PERT_FEASTOL; start 1e-12 */
    double feastol; /* KX_DPARAM_SOLVER_FEASTOL; start 1e-07 */
    double opttol; /* KX_DPARAM_SOLVER_OPTTOL; start 1e-07 */
    double min_feastol; /* KX_DPARAM_LP_MIN_FEASTOL; start 1e-09 */
    double min_opttol; /* KX_DPARAM_LP_MIN_OPTTOL; start 1e-09 */
    double max_feastol; /* KX_DPARAM_LP_MAX_FEASTOL; start 1e-05 */
    double max_opttol; /* KX_DPARAM_LP_MAX_OPTTOL; start 1e-05 */
    double min_pivtol; /* KX_DPARAM_LP_MIN_PIVTOL; start 1e-10 */
    double max_pivtol; /* KX_DPARAM_LP_MAX_PIVTOL; start 1e-05 */
    double piv_zerotol; /* KX_DPARAM_LP_PIV_ZEROTOL; start 1e-08 */
    double piv_bigtol; /* KX_DPARAM_LP_PIV_BIGTOL; start 1e-05 */
    double aij_zerotol; /* KX_DPARAM_LP_AIJ_ZEROTOL; start 2.220446049250313e-16 */
    int32_t lp_ratrange; /* KX_IPARAM_LP_RATRANGE; start 4 */
    double lp_bigm; /* KX_DPARAM_LP_BIGM; phase 1 and sifting artificials; start 1000000.0 */
    int32_t lp_prtfg; /* KX_IPARAM_LP_PRTFG; simplex trace level; start 0 */
    int32_t iusol; /* KX_IPARAM_SOLVER_IUSOL; start 0 */
    int32_t restart; /* KX_IPARAM_SOLVER_RESTART; cold restart; start 0 */
    int32_t use_cutoffval; /* KX_IPARAM_SOLVER_USECUTOFFVAL; 1 while the cutoff applies; start 0 */
    double cutoffval; /* KX_DPARAM_SOLVER_CUTOFFVAL; start -1e+30 */
    int32_t lp_printlevel; /* KX_IPARAM_LP_PRINTLEVEL; start 2 */
    double callbackfreq; /* KX_DPARAM_CALLBACKFREQ; seconds; start 0.5 */
    int32_t scaled_mark; /* written by the scaling routine; start 0 */
    int32_t run_mode; /* bit 134217728 while alternative optima are enumerated; start 0 */
    int32_t lp_drv; /* run mark: LP solve routine runs the simplex; start 0 */
    int32_t mip_mode; /* run mark: MIP node or sub-problem solve; start 0 */
    int32_t bnp_sub; /* run mark: branch-and-bound / branch-and-price; start 0 */
    int32_t nlp_sub; /* run mark: sub-problem of an NLP solver (1 or -1); start 0 */
    int32_t dual_sub; /* run mark: explicit dual solve; start 0 */
    int32_t aggr_sub; /* run mark: multistart worker; start 0 */
    int32_t sbd_sub; /* run mark: block-decomposition or deterministic-equivalent solve; start 0 */
    int32_t stoc_sub; /* run mark: model built by the stochastic solver; start 0 */
    int32_t ga_sub; /* run mark: genetic algorithm; start 0 */
    int32_t prealg_sub; /* run mark: MIP pre-algorithm; start 0 */
    int64_t cc_master; /* run mark: concurrent member (1 or 0); start 0 */
    int64_t sdp_master; /* run mark: MIP-SDP solution (1 or 0); start 0 */
    int32_t allow_cntrlbreak; /* KX_IPARAM_ALLOW_CNTRLBREAK; start 1 */
    int32_t ipmsol; /* KX_IPARAM_SOLVER_IPMSOL; start 0 */
    int32_t check_for_errors; /* KX_IPARAM_CHECK_FOR_ERRORS; start 0 */
    int32_t barrier_solver; /* KX_IPARAM_BARRIER_SOLVER; start 4 */
    int32_t prob_to_solve; /* KX_IPARAM_PROB_TO_SOLVE; primal or dual orientation; start 0 */
    int32_t instance_reused; /* set when a solve reused the resident instance; start 0 */
    int32_t lp_dratio; /* KX_IPARAM_LP_DRATIO; start 1 */
    int32_t mps_obj_writestyle; /* KX_IPARAM_MPS_OBJ_WRITESTYLE; start 2 */
    int32_t dual_phase; /* KX_IPARAM_SPLEX_DUAL_PHASE; start 0 */
    int32_t internal_switch_a; /* copied into every simplex instance; start 1 */
    int32_t internal_switch_b; /* copied into every simplex instance; start 1 */
    int32_t lp_sprint_sub; /* KX_IPARAM_LP_SPRINT_SUB; start 0 */
    int32_t concurrent_optmode; /* KX_IPARAM_SOLVER_CONCURRENT_OPTMODE; start 0 */
    double ipm_tol_infeas; /* KX_DPARAM_IPM_TOL_INFEAS; interior-point loader; start 1e-10 */
    double ipm_co_tol_infeas; /* KX_DPARAM_IPM_CO_TOL_INFEAS; interior-point loader; start 1e-10 */
    double ipm_tol_path; /* KX_DPARAM_IPM_TOL_PATH; interior-point loader; start 1e-08 */
    double ipm_co_tol_pfeas; /* KX_DPARAM_IPM_CO_TOL_PFEAS; interior-point loader; start 1e-08 */
    double ipm_tol_pfeas; /* KX_DPARAM_IPM_TOL_PFEAS; interior-point loader; start 1e-08 */
    double ipm_tol_rel_step; /* KX_DPARAM_IPM_TOL_REL_STEP; interior-point loader; start 0.9999 */
    double ipm_tol_psafe; /* KX_DPARAM_IPM_TOL_PSAFE; interior-point loader; start 1.0 */
    double ipm_tol_dfeas; /* KX_DPARAM_IPM_TOL_DFEAS; interior-point loader; start 1e-08 */
    double ipm_co_tol_dfeas; /* KX_DPARAM_IPM_CO_TOL_DFEAS; interior-point loader; start 1e-08 */
    double ipm_tol_dsafe; /* KX_DPARAM_IPM_TOL_DSAFE; interior-point loader; start 1.0 */
    double ipm_tol_mu_red; /* KX_DPARAM_IPM_TOL_MU_RED; interior-point loader; start 1e-16 */
    double ipm_co_tol_mu_red; /* KX_DPARAM_IPM_CO_TOL_MU_RED; interior-point loader; start 1e-08 */
    double ipm_basis_rel_tol_s; /* KX_DPARAM_IPM_BASIS_REL_TOL_S; interior-point loader; start 1e-12 */
    double ipm_basis_tol_s; /* KX_DPARAM_IPM_BASIS_TOL_S; interior-point loader; start 1e-07 */
    double ipm_basis_tol_x; /* KX_DPARAM_IPM_BASIS_TOL_X; interior-point loader; start 1e-07 */
    double ipm_bi_lu_tol_rel_piv; /* KX_DPARAM_IPM_BI_LU_TOL_REL_PIV; interior-point loader; start 0.01 */
    int32_t ipm_num_threads; /* KX_IPARAM_IPM_NUM_THREADS; start 1 */
    int32_t ipm_max_iterations; /* KX_IPARAM_IPM_MAX_ITERATIONS; interior-point loader; start 1000 */
    int32_t ipm_off_col_trh; /* KX_IPARAM_IPM_OFF_COL_TRH; interior-point loader; start 40 */
    int32_t ipm_check_convexity; /* KX_IPARAM_IPM_CHECK_CONVEXITY; interior-point loader; start 1 */
    int32_t lu_num_candits; /* KX_IPARAM_LU_NUM_CANDITS; start 4 */
    int32_t lu_max_updates; /* KX_IPARAM_LU_MAX_UPDATES; start 500 */
    int32_t lu_print_level; /* KX_IPARAM_LU_PRINT_LEVEL; start 0 */
    int32_t lu_update_type; /* KX_IPARAM_LU_UPDATE_TYPE; start 1 */
    int32_t lu_mode; /* KX_IPARAM_LU_MODE; start 0 */
    int32_t lu_pivmod; /* KX_IPARAM_LU_PIVMOD; start 0 */
    double lu_eps_diag; /* KX_DPARAM_LU_EPS_DIAG; start 2.220446049250313e-16 */
    double lu_eps_nonz; /* KX_DPARAM_LU_EPS_NONZ; start 2.220446049250313e-16 */
    double lu_eps_pivabs; /* KX_DPARAM_LU_EPS_PIVABS; start 1e-08 */
    double lu_eps_pivrel; /* KX_DPARAM_LU_EPS_PIVREL; start 0.5 */
    double lu_ini_rcond; /* KX_DPARAM_LU_INI_RCOND; start 0.01 */
    double lu_spvtol_update; /* KX_DPARAM_LU_SPVTOL_UPDATE; start 0.001 */
    double lu_spvtol_ftran; /* KX_DPARAM_LU_SPVTOL_FTRAN; start 0.2 */
    double lu_spvtol_btran; /* KX_DPARAM_LU_SPVTOL_BTRAN; start 0.1 */
    int32_t use_external; /* KX_IPARAM_SPLEX_USE_EXTERNAL; start 0 */
    int32_t decomposition_type; /* KX_IPARAM_DECOMPOSITION_TYPE; start 1 */
    int32_t find_block; /* KX_IPARAM_FIND_BLOCK; start 0 */
    int32_t fmt_issql; /* KX_IPARAM_FMT_ISSQL; start 0 */
    int32_t copy_mode; /* KX_IPARAM_COPY_MODE; start 0 */
    int32_t sbd_num_threads; /* KX_IPARAM_SBD_NUM_THREADS; start 1 */
    int32_t num_threads; /* KX_IPARAM_NUM_THREADS; start 1 */
    int32_t multithread_mode; /* KX_IPARAM_MULTITHREAD_MODE; start -1 */
    int32_t profiler_level; /* KX_IPARAM_PROFILER_LEVEL; bit mask; start 0 */
    int32_t instruct_readmode; /* KX_IPARAM_INSTRUCT_READMODE; start 1 */
    int32_t instruct_subout; /* KX_IPARAM_INSTRUCT_SUBOUT; start -1 */
    int32_t lp_xmode; /* KX_IPARAM_LP_XMODE; bit 16: sifting; start 192 */
    int32_t lp_pcolal_factor; /* KX_IPARAM_LP_PCOLAL_FACTOR; start 0 */
    int32_t lp_maxmerge; /* KX_IPARAM_LP_MAXMERGE; start 0 */
    double lp_pertfact; /* KX_DPARAM_LP_PERTFACT; start 0.0 */
    double lp_dynobjfact; /* KX_DPARAM_LP_DYNOBJFACT; start 0.75 */
    int32_t solpool_lim; /* KX_IPARAM_SOLPOOL_LIM; start 20 */
    int32_t solver_mode; /* KX_IPARAM_SOLVER_MODE; start 0 */
    int32_t lp_dynobjmode; /* KX_IPARAM_LP_DYNOBJMODE; start 0 */
    double lp_mergefact; /* KX_DPARAM_LP_MERGEFACT; start 0.7 */
    int32_t lu_core; /* KX_IPARAM_LU_CORE; 0 the default engine; start 0 */
    int32_t lp_umode; /* KX_IPARAM_LP_UMODE; start 30 */
    int32_t sprint_maxpass; /* KX_IPARAM_LP_SPRINT_MAXPASS; start 100 */
    int32_t sprint_colfact; /* KX_IPARAM_LP_SPRINT_COLFACT; start 10 */
    int32_t basrecov_method; /* KX_IPARAM_LP_BASRECOV_METHOD; start 0 */
    int32_t baspolish_itrlmt; /* KX_IPARAM_LP_BASPOLISH_ITRLMT; start 0 */
    int32_t baspolish_depth; /* KX_IPARAM_LP_BASPOLISH_DEPTH; start 0 */
    int32_t baspolish_mode; /* KX_IPARAM_LP_BASPOLISH_MODE; start 0 */
    int32_t mip_dual_sub; /* run mark: MIP dual solution; start 0 */
    int32_t nlp_ranging; /* run mark: NLP ranging; start 0 */
    int32_t nosol_mark; /* set when a simplex solve ended without a primal vector; start 0 */
} SplexPam;

/* Bit of run_mode set while alternative optima of an LP are enumerated. */
#define KXI_RUN_POOL_SEARCH 134217728

#ifdef __cplusplus
extern "C" {
#endif

int KXloadSplexPam(void *env, SplexPam **out);

#ifdef __cplusplus
}
#endif

#endif /* KORVA_SIMPLEX_SPLEX_PAM_H */
