/* Stochastic parameter block of an environment, a model or stochastic data. */
#ifndef KORVA_STOCH_SP_PAM_H
#define KORVA_STOCH_SP_PAM_H

#include <stdint.h>

typedef struct SPPam {
    int32_t topopt; /* KX_IPARAM_STOC_TOPOPT; start 0 */
    int32_t reopt; /* KX_IPARAM_STOC_REOPT; start 0 */
    int32_t method; /* KX_IPARAM_STOC_METHOD; start -1 */
    int32_t deqopt; /* KX_IPARAM_STOC_DEQOPT; start 0 */
    int32_t deteq_type; /* KX_IPARAM_STOC_DETEQ_TYPE; start -1 */
    int32_t print_level; /* KX_IPARAM_STOC_PRINT_LEVEL; start 2 */
    int32_t saved_lp_print_level; /* start 0 */
    int32_t saved_mip_print_level; /* start 0 */
    int32_t iter_lim; /* KX_IPARAM_STOC_ITER_LIM; start -1 */
    int32_t bucket_size; /* KX_IPARAM_STOC_BUCKET_SIZE; start -1 */
    int32_t max_numscens; /* KX_IPARAM_STOC_MAX_NUMSCENS; start 40000 */
    int32_t share_begstage; /* KX_IPARAM_STOC_SHARE_BEGSTAGE; start -1 */
    int32_t nodelp_prelevel; /* KX_IPARAM_STOC_NODELP_PRELEVEL; start 0 */
    int32_t nsample_stage; /* KX_IPARAM_STOC_NSAMPLE_STAGE; start -1 */
    int32_t nsample_spar; /* KX_IPARAM_STOC_NSAMPLE_SPAR; start -1 */
    int32_t rg_seed; /* KX_IPARAM_STOC_RG_SEED; start 1031 */
    int32_t calc_evpi; /* KX_IPARAM_STOC_CALC_EVPI; start 1 */
    int32_t debug_mask; /* KX_IPARAM_STOC_DEBUG_MASK; start 0 */
    int32_t samp_cont_only; /* KX_IPARAM_STOC_SAMP_CONT_ONLY; start 0 */
    int32_t varcontrol_method; /* KX_IPARAM_STOC_VARCONTROL_METHOD; start 1 */
    int32_t correlation_type; /* KX_IPARAM_STOC_CORRELATION_TYPE; start 0 */
    int32_t wsbas; /* KX_IPARAM_STOC_WSBAS; start -1 */
    int32_t ald_inner_iter_lim; /* KX_IPARAM_STOC_ALD_INNER_ITER_LIM; start 1000 */
    int32_t ald_outer_iter_lim; /* KX_IPARAM_STOC_ALD_OUTER_ITER_LIM; start 200 */
    int32_t core_order_by_stage; /* KX_IPARAM_CORE_ORDER_BY_STAGE; start 1 */
    int32_t namedata_level; /* KX_IPARAM_STOC_NAMEDATA_LEVEL; start 0 */
    int32_t map_mpi2lp; /* KX_IPARAM_STOC_MAP_MPI2LP; start 0 */
    int32_t nbd_walk_step; /* start 1 */
    int32_t autoaggr; /* KX_IPARAM_STOC_AUTOAGGR; start 1 */
    int32_t benchmark_scen; /* KX_IPARAM_STOC_BENCHMARK_SCEN; start -2 */
    int32_t add_mpi; /* KX_IPARAM_STOC_ADD_MPI; start 0 */
    int32_t elim_fxvar; /* KX_IPARAM_STOC_ELIM_FXVAR; start 1 */
    int32_t sbd_numcandid; /* KX_IPARAM_STOC_SBD_NUMCANDID; start -1 */
    int32_t sbd_objcutflag; /* KX_IPARAM_STOC_SBD_OBJCUTFLAG; start 1 */
    int32_t sbd_maxcuts; /* KX_IPARAM_STOC_SBD_MAXCUTS; start -1 */
    int32_t ds_subform; /* KX_IPARAM_STOC_DS_SUBFORM; start -1 */
    int32_t num_threads; /* KX_IPARAM_STOC_NUM_THREADS; start 0 */
    int32_t deteq_nblocks; /* KX_IPARAM_STOC_DETEQ_NBLOCKS; start -1 */
    int32_t mt_debug_flag; /* start 0 */
    double relopttol; /* KX_DPARAM_STOC_RELOPTTOL; start 1e-07 */
    double absopttol; /* KX_DPARAM_STOC_ABSOPTTOL; start 1e-07 */
    double time_lim; /* KX_DPARAM_STOC_TIME_LIM; start -1.0 */
    double feastol; /* start 1e-07 */
    double rel_psteptol; /* KX_DPARAM_STOC_REL_PSTEPTOL; start 1e-08 */
    double rel_dsteptol; /* KX_DPARAM_STOC_REL_DSTEPTOL; start 1e-07 */
    double infbnd; /* KX_DPARAM_STOC_INFBND; start 1000000000.0 */
    double bigm; /* KX_DPARAM_STOC_BIGM; start 100000000.0 */
    double ald_dual_steplen; /* KX_DPARAM_STOC_ALD_DUAL_STEPLEN; start 0.9 */
    double ald_primal_steplen; /* KX_DPARAM_STOC_ALD_PRIMAL_STEPLEN; start 0.5 */
    double ald_primal_feastol; /* KX_DPARAM_STOC_ALD_PRIMAL_FEASTOL; start 0.0001 */
    double ald_dual_feastol; /* KX_DPARAM_STOC_ALD_DUAL_FEASTOL; start 0.0001 */
    double sbd_objcutval; /* KX_DPARAM_STOC_SBD_OBJCUTVAL; start -1e+30 */
    char fmt_node_name[255]; /* KX_SPARAM_STOC_FMT_NODE_NAME; start "_ND%06d" */
    char fmt_scenario_name[255]; /* KX_SPARAM_STOC_FMT_SCENARIO_NAME; start "_SC%06d" */
} SPPam;

#ifdef __cplusplus
extern "C" {
#endif

int KXinitSPPam(SPPam **out);

#ifdef __cplusplus
}
#endif

#endif /* KORVA_STOCH_SP_PAM_H */
