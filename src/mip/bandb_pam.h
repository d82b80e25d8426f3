/* MIP parameter block of an environment or a model.  Time limits in seconds,
 * -1 meaning no limit. */
#ifndef KORVA_MIP_BANDB_PAM_H
#define KORVA_MIP_BANDB_PAM_H

#include <stdint.h>

typedef struct BandBPam {
    double timlim; /* KX_DPARAM_MIP_TIMLIM; start -1.0 */
    int32_t prelevel; /* KX_IPARAM_MIP_PRELEVEL; start 3070 */
    int32_t pre_elim_fill; /* KX_IPARAM_MIP_PRE_ELIM_FILL; start 100 */
    int32_t prelevel_tree; /* KX_IPARAM_MIP_PRELEVEL_TREE; start 686 */
    int32_t general_mode; /* KX_IPARAM_MIP_GENERAL_MODE; start 2 */
    int32_t nodeselrule; /* KX_IPARAM_MIP_NODESELRULE; start 4 */
    double inttol; /* KX_DPARAM_MIP_INTTOL; start 1e-06 */
    double relinttol; /* KX_DPARAM_MIP_RELINTTOL; start 8e-06 */
    double relopttol; /* KX_DPARAM_MIP_RELOPTTOL; start 1e-06 */
    double absopttol; /* KX_DPARAM_MIP_ABSOPTTOL; start 0.0 */
    double obj_threshold; /* KX_DPARAM_MIP_OBJ_THRESHOLD; start -1e+30 */
    double minabsobjstep; /* KX_DPARAM_MIP_MINABSOBJSTEP; start 0.0 */
    double peropttol; /* KX_DPARAM_MIP_PEROPTTOL; start 1e-05 */
    double coef_zero_tol; /* start 1e-10 */
    double feas_tol; /* start 1e-07 */
    double branch_score_factor; /* start 0.5 */
    double pseudocost_weigt; /* KX_DPARAM_MIP_PSEUDOCOST_WEIGT; start 6.25 */
    double cut_tol; /* start 1e-06 */
    double redcostfix_cutoff; /* KX_DPARAM_MIP_REDCOSTFIX_CUTOFF; start 0.99 */
    double redcostfix_cutoff_tree; /* KX_DPARAM_MIP_REDCOSTFIX_CUTOFF_TREE; start 0.9 */
    double bigm_for_inttol; /* KX_DPARAM_MIP_BIGM_FOR_INTTOL; start 100000000.0 */
    int32_t pseudocost_rule; /* KX_IPARAM_MIP_PSEUDOCOST_RULE; start 0 */
    double aopttimlim; /* KX_DPARAM_MIP_AOPTTIMLIM; start -1.0 */
    double lsoltimlim; /* KX_DPARAM_MIP_LSOLTIMLIM; start -1.0 */
    int32_t nodepool_size; /* start 32000 */
    int32_t maxcutpass_top; /* KX_IPARAM_MIP_MAXCUTPASS_TOP; start 100 */
    int32_t maxcutpass_tree; /* KX_IPARAM_MIP_MAXCUTPASS_TREE; start 2 */
    int32_t makecut_inactive_count; /* KX_IPARAM_MIP_MAKECUT_INACTIVE_COUNT; start 20 */
    double addcutper; /* KX_DPARAM_MIP_ADDCUTPER; start 0.75 */
    double addcutper_tree; /* KX_DPARAM_MIP_ADDCUTPER_TREE; start 0.75 */
    double addcutobjtol; /* KX_DPARAM_MIP_ADDCUTOBJTOL; start 1.5625e-05 */
    int32_t topopt; /* KX_IPARAM_MIP_TOPOPT; start 0 */
    int32_t topopt_auto; /* start 2 */
    int32_t concurrent_topoptmode; /* KX_IPARAM_MIP_CONCURRENT_TOPOPTMODE; start 0 */
    int32_t reopt; /* KX_IPARAM_MIP_REOPT; start 0 */
    int32_t concurrent_reoptmode; /* KX_IPARAM_MIP_CONCURRENT_REOPTMODE; start 0 */
    double abscuttol; /* KX_DPARAM_MIP_ABSCUTTOL; start -1.0 */
    int32_t cutlevel_top; /* KX_IPARAM_MIP_CUTLEVEL_TOP; start 57342 */
    int32_t cutlevel_tree; /* KX_IPARAM_MIP_CUTLEVEL_TREE; start 53246 */
    int32_t cutdepth; /* KX_IPARAM_MIP_CUTDEPTH; start 5 */
    int32_t cutfreq; /* KX_IPARAM_MIP_CUTFREQ; start 10 */
    int32_t bascuts_donum; /* KX_IPARAM_MIP_BASCUTS_DONUM; start 3 */
    int32_t aggcutlim_top; /* KX_IPARAM_MIP_AGGCUTLIM_TOP; start -1 */
    int32_t aggcutlim_tree; /* KX_IPARAM_MIP_AGGCUTLIM_TREE; start 3 */
    double cutoffobj; /* KX_DPARAM_MIP_CUTOFFOBJ; start 1e+30 */
    int32_t usecutoffobj; /* KX_IPARAM_MIP_USECUTOFFOBJ; start 0 */
    int32_t branchdir; /* KX_IPARAM_MIP_BRANCHDIR; start 0 */
    int32_t strongbranchlevel; /* KX_IPARAM_MIP_STRONGBRANCHLEVEL; start 10 */
    int32_t strongbranchdonum; /* KX_IPARAM_MIP_STRONGBRANCHDONUM; start 3 */
    int32_t treereorderlevel; /* KX_IPARAM_MIP_TREEREORDERLEVEL; start 10 */
    int32_t treereordermode; /* KX_IPARAM_MIP_TREEREORDERMODE; start 1 */
    int32_t localbranchnum; /* KX_IPARAM_MIP_LOCALBRANCHNUM; start 0 */
    int32_t heulevel; /* KX_IPARAM_MIP_HEULEVEL; start 3 */
    int32_t heu_mode; /* KX_IPARAM_MIP_HEU_MODE; start 0 */
    int32_t enum_heumode; /* KX_IPARAM_MIP_ENUM_HEUMODE; start 4 */
    int32_t heu_drop_obj; /* KX_IPARAM_MIP_HEU_DROP_OBJ; start 0 */
    double branch_top_val_diff_weight; /* KX_DPARAM_MIP_BRANCH_TOP_VAL_DIFF_WEIGHT; start 1.0 */
    int32_t use_cuts_heu; /* KX_IPARAM_MIP_USE_CUTS_HEU; start -1 */
    int32_t fp_mode; /* KX_IPARAM_MIP_FP_MODE; start -1 */
    int32_t fp_heu_mode; /* KX_IPARAM_MIP_FP_HEU_MODE; start 1 */
    double fp_weight; /* KX_DPARAM_MIP_FP_WEIGHT; start 1.0 */
    int32_t fp_opt_method; /* KX_IPARAM_MIP_FP_OPT_METHOD; start 0 */
    int32_t fp_projection; /* KX_IPARAM_MIP_FP_PROJECTION; start 0 */
    double fp_timlim; /* KX_DPARAM_MIP_FP_TIMLIM; start 1800.0 */
    int32_t fp_itrlim; /* KX_IPARAM_MIP_FP_ITRLIM; start 500 */
    int32_t use_partialsol_level; /* KX_IPARAM_MIP_USE_PARTIALSOL_LEVEL; start 2 */
    int32_t maxnum_mip_sol_storage; /* KX_IPARAM_MIP_MAXNUM_MIP_SOL_STORAGE; start 10 */
    int32_t polish_num_branch_next; /* KX_IPARAM_MIP_POLISH_NUM_BRANCH_NEXT; start 4000 */
    int32_t polish_max_branch_count; /* KX_IPARAM_MIP_POLISH_MAX_BRANCH_COUNT; start 2000 */
    double polish_alpha_target; /* KX_DPARAM_MIP_POLISH_ALPHA_TARGET; start 0.6 */
    int32_t branchrule; /* KX_IPARAM_MIP_BRANCHRULE; start 0 */
    int32_t printlevel; /* KX_IPARAM_MIP_PRINTLEVEL; start 2 */
    int32_t preprintlevel; /* KX_IPARAM_MIP_PREPRINTLEVEL; start 0 */
    int32_t solvertype; /* KX_IPARAM_MIP_SOLVERTYPE; start 0 */
    double heumintimlim; /* KX_DPARAM_MIP_HEUMINTIMLIM; start 0.0 */
    int32_t maxnonimp_cutpass; /* KX_IPARAM_MIP_MAXNONIMP_CUTPASS; start 3 */
    double cuttimlim; /* KX_DPARAM_MIP_CUTTIMLIM; start -1.0 */
    int32_t branch_prio; /* KX_IPARAM_MIP_BRANCH_PRIO; start 0 */
    int32_t branch_limit; /* KX_IPARAM_MIP_BRANCH_LIMIT; start -1 */
    double itrlim; /* KX_DPARAM_MIP_ITRLIM; start -1.0 */
    double itrlim_sim; /* KX_DPARAM_MIP_ITRLIM_SIM; start -1.0 */
    double itrlim_ipm; /* KX_DPARAM_MIP_ITRLIM_IPM; start -1.0 */
    double itrlim_nlp; /* KX_DPARAM_MIP_ITRLIM_NLP; start -1.0 */
    int32_t scaling_bound; /* KX_IPARAM_MIP_SCALING_BOUND; start 10000 */
    int32_t keepinmem; /* KX_IPARAM_MIP_KEEPINMEM; start 1 */
    int32_t nlp_convex; /* KX_IPARAM_NLP_CONVEX; start 1 */
    double lbigm; /* KX_DPARAM_MIP_LBIGM; start 100000.0 */
    double delta; /* KX_DPARAM_MIP_DELTA; start 1e-06 */
    int32_t dual_solution; /* KX_IPARAM_MIP_DUAL_SOLUTION; start 0 */
    double switchfac_sim_ipm_iter; /* KX_DPARAM_MIP_SWITCHFAC_SIM_IPM_ITER; start -1.0 */
    double switchfac_sim_ipm_time; /* KX_DPARAM_MIP_SWITCHFAC_SIM_IPM_TIME; start -1.0 */
    int32_t anodes_switch_df; /* KX_IPARAM_MIP_ANODES_SWITCH_DF; start 50000 */
    int32_t use_int_zero_tol; /* KX_IPARAM_MIP_USE_INT_ZERO_TOL; start 0 */
    int32_t preheu_level; /* KX_IPARAM_MIP_PREHEU_LEVEL; start -1 */
    int32_t preheu_pre_level; /* KX_IPARAM_MIP_PREHEU_PRE_LEVEL; start 10 */
    int32_t preheu_print_level; /* KX_IPARAM_MIP_PREHEU_PRINT_LEVEL; start 0 */
    int32_t preheu_tc_iterlim; /* KX_IPARAM_MIP_PREHEU_TC_ITERLIM; start 20000000 */
    int32_t preheu_dfe_vstlim; /* KX_IPARAM_MIP_PREHEU_DFE_VSTLIM; start 200 */
    int32_t preheu_var_seq; /* KX_IPARAM_MIP_PREHEU_VAR_SEQ; start -1 */
    int32_t num_threads; /* KX_IPARAM_MIP_NUM_THREADS; start 1 */
    int32_t concurrent_strategy; /* KX_IPARAM_MIP_CONCURRENT_STRATEGY; start -1 */
    double bnp_infbnd; /* KX_DPARAM_BNP_INFBND; start 100000.0 */
    int32_t bnp_level; /* KX_IPARAM_BNP_LEVEL; start 1 */
    int32_t bnp_print_level; /* KX_IPARAM_BNP_PRINT_LEVEL; start 2 */
    double bnp_box_size; /* KX_DPARAM_BNP_BOX_SIZE; start 0.0 */
    double bnp_col_lmt; /* KX_DPARAM_BNP_COL_LMT; start -1.0 */
    double bnp_timlim; /* KX_DPARAM_BNP_TIMLIM; start -1.0 */
    double bnp_itrlim_sim; /* KX_DPARAM_BNP_ITRLIM_SIM; start -1.0 */
    double bnp_itrlim_ipm; /* KX_DPARAM_BNP_ITRLIM_IPM; start -1.0 */
    double bnp_itrlim; /* KX_DPARAM_BNP_ITRLIM; start -1.0 */
    int32_t bnp_branch_limit; /* KX_IPARAM_BNP_BRANCH_LIMIT; start -1 */
    int32_t bnp_num_threads; /* KX_IPARAM_BNP_NUM_THREADS; start 1 */
    double bnp_sub_itrlmt; /* KX_DPARAM_BNP_SUB_ITRLMT; start -1.0 */
    int32_t bnp_find_blk; /* KX_IPARAM_BNP_FIND_BLK; start 1 */
    int32_t bnp_prelevel; /* KX_IPARAM_BNP_PRELEVEL; start 0 */
    int32_t bnp_block; /* start -1 */
    int32_t para_sub; /* KX_IPARAM_MIP_PARA_SUB; start 1 */
    int32_t para_itr_mode; /* KX_IPARAM_MIP_PARA_ITR_MODE; start 1 */
    double para_rnd_itrlmt; /* KX_DPARAM_MIP_PARA_RND_ITRLMT; start 2.0 */
    double para_init_node; /* KX_DPARAM_MIP_PARA_INIT_NODE; start -1.0 */
    int32_t para_fp; /* KX_IPARAM_MIP_PARA_FP; start 1 */
    int32_t para_fp_mode; /* KX_IPARAM_MIP_PARA_FP_MODE; start 0 */
    int32_t perspective_reform; /* KX_IPARAM_MIP_PERSPECTIVE_REFORM; start 1 */
    int32_t diviviz; /* KX_IPARAM_MIP_DIVIVIZ; start 0 */
    int32_t bnb_try_bnp; /* KX_IPARAM_MIP_BNB_TRY_BNP; start 0 */
    double work_scale_a; /* start -1.0 */
    double work_scale_b; /* start -1.0 */
    int32_t find_symmetry_level; /* KX_IPARAM_FIND_SYMMETRY_LEVEL; start -1 */
    int32_t find_symmetry_print_level; /* KX_IPARAM_FIND_SYMMETRY_PRINT_LEVEL; start 0 */
    int32_t symmetry_mode; /* KX_IPARAM_MIP_SYMMETRY_MODE; start -1 */
    int32_t symmetry_nonz; /* KX_IPARAM_MIP_SYMMETRY_NONZ; start 50000 */
    int32_t fixinit_itrlim; /* KX_IPARAM_MIP_FIXINIT_ITRLIM; start -1 */
    int32_t kbest_use_gop; /* KX_IPARAM_MIP_KBEST_USE_GOP; start 0 */
    int32_t alldiff_method; /* KX_IPARAM_MIP_ALLDIFF_METHOD; start -1 */
    int32_t sollim; /* KX_IPARAM_MIP_SOLLIM; start -1 */
} BandBPam;

#ifdef __cplusplus
extern "C" {
#endif

int KXinitBandBPam(BandBPam **out);

#ifdef __cplusplus
}
#endif

#endif /* KORVA_MIP_BANDB_PAM_H */
