/* Global-optimiser parameter block of an environment or a model.
 * gop_active and gop_nest_level are working fields of a running search. */
#ifndef KORVA_NLP_GOP_PAM_H
#define KORVA_NLP_GOP_PAM_H

#include <stdint.h>

typedef struct GOPPam {
    double relopttol; /* KX_DPARAM_GOP_RELOPTTOL; start 1e-05 */
    double absopttol; /* KX_DPARAM_GOP_ABSOPTTOL; start 1e-06 */
    double main_tol; /* start 1e-05 */
    double flttol; /* KX_DPARAM_GOP_FLTTOL; start 1e-10 */
    double dup_dist; /* start 0.05 */
    double boxtol; /* KX_DPARAM_GOP_BOXTOL; start 1e-06 */
    double widtol; /* KX_DPARAM_GOP_WIDTOL; start 0.0001 */
    double deltatol; /* KX_DPARAM_GOP_DELTATOL; start 1e-07 */
    double internal_a; /* start 0.0 */
    double rep_rat; /* start 0.6 */
    double tighten_ratio; /* start 0.9999 */
    double bndlim; /* KX_DPARAM_GOP_BNDLIM; start 10000000000.0 */
    double obj_threshold; /* KX_DPARAM_GOP_OBJ_THRESHOLD; start -1e+30 */
    int32_t bndlim_mode; /* KX_IPARAM_GOP_BNDLIM_MODE; start 2 */
    double obj_upper; /* start 1e+30 */
    double obj_lower; /* start -1e+30 */
    int32_t printlevel; /* KX_IPARAM_GOP_PRINTLEVEL; start 1 */
    int32_t opt_model_mode; /* KX_IPARAM_GOP_OPT_MODE; start 1 */
    int32_t optchkmd; /* KX_IPARAM_GOP_OPTCHKMD; start 2 */
    int32_t branchmd; /* KX_IPARAM_GOP_BRANCHMD; start 5 */
    int32_t maxwidmd; /* KX_IPARAM_GOP_MAXWIDMD; start 0 */
    int32_t prelevel; /* KX_IPARAM_GOP_PRELEVEL; start 1022 */
    int32_t corelevel; /* KX_IPARAM_GOP_CORELEVEL; start 30 */
    int32_t postlevel; /* KX_IPARAM_GOP_POSTLEVEL; start 14 */
    int32_t bbsrchmd; /* KX_IPARAM_GOP_BBSRCHMD; start 1 */
    int32_t decompptmd; /* KX_IPARAM_GOP_DECOMPPTMD; start 1 */
    int32_t algreformmd; /* KX_IPARAM_GOP_ALGREFORMMD; start 18 */
    int32_t relbrndmd; /* KX_IPARAM_GOP_RELBRNDMD; start 0 */
    int32_t lpsopt; /* KX_IPARAM_GOP_LPSOPT; start 0 */
    int32_t nlp_method; /* start 4 */
    int32_t gop_active; /* start 0 */
    int32_t gop_nest_level; /* start 0 */
    int32_t heu_mode; /* KX_IPARAM_GOP_HEU_MODE; start 0 */
    int32_t subout_mode; /* KX_IPARAM_GOP_SUBOUT_MODE; start 1 */
    int32_t use_nlpsolve; /* KX_IPARAM_GOP_USE_NLPSOLVE; start 1 */
    int32_t lsolbranlim; /* KX_IPARAM_GOP_LSOLBRANLIM; start -1 */
    int32_t quadmd; /* KX_IPARAM_GOP_QUADMD; start 0 */
    int32_t quad_method; /* KX_IPARAM_GOP_QUAD_METHOD; start -1 */
    int32_t multilinear; /* KX_IPARAM_GOP_MULTILINEAR; start 1 */
    int32_t lim_mode; /* KX_IPARAM_GOP_LIM_MODE; start 4 */
    int32_t linearz; /* KX_IPARAM_GOP_LINEARZ; start -1 */
    int32_t conic_reform; /* KX_IPARAM_GOP_CONIC_REFORM; start 1 */
    int32_t cminlp; /* KX_IPARAM_GOP_CMINLP; start 0 */
    double timlim; /* KX_DPARAM_GOP_TIMLIM; start -1.0 */
    double pseudo_timlim; /* start -1.0 */
    double internal_b; /* start -1.0 */
    double branch_limit; /* KX_DPARAM_GOP_BRANCH_LIMIT; start -1.0 */
    double itrlim; /* KX_DPARAM_GOP_ITRLIM; start -1.0 */
    double itrlim_sim; /* KX_DPARAM_GOP_ITRLIM_SIM; start -1.0 */
    double itrlim_ipm; /* KX_DPARAM_GOP_ITRLIM_IPM; start -1.0 */
    double itrlim_nlp; /* KX_DPARAM_GOP_ITRLIM_NLP; start -1.0 */
    int32_t sollim; /* KX_IPARAM_GOP_SOLLIM; start -1 */
    int32_t num_threads; /* KX_IPARAM_GOP_NUM_THREADS; start 1 */
} GOPPam;

#ifdef __cplusplus
extern "C" {
#endif

int KXinitGOPPam(GOPPam **out);

#ifdef __cplusplus
}
#endif

#endif /* KORVA_NLP_GOP_PAM_H */
