/* Environment-only block: sampling settings, the default seed and the file
 * names of libraries loaded at run time (empty when not set). */
#ifndef KORVA_ENV_PARAMS_COMMON_PAM_H
#define KORVA_ENV_PARAMS_COMMON_PAM_H

#include <stdint.h>

typedef struct CommonPam {
    int32_t samp_ncm_method; /* KX_IPARAM_SAMP_NCM_METHOD; bit mask of NCM methods; start 5 */
    int32_t samp_ncm_dstorage; /* KX_IPARAM_SAMP_NCM_DSTORAGE; start -1 */
    double samp_ncm_cutobj; /* KX_DPARAM_SAMP_NCM_CUTOBJ; start -1e+30 */
    double samp_cdsinc; /* KX_DPARAM_SAMP_CDSINC; start 1e-06 */
    int32_t samp_scale; /* KX_IPARAM_SAMP_SCALE; start 0 */
    int32_t samp_ncm_iterlim; /* KX_IPARAM_SAMP_NCM_ITERLIM; start 100 */
    double samp_ncm_opttol; /* KX_DPARAM_SAMP_NCM_OPTTOL; start 1e-07 */
    double samp_cdsmax; /* KX_DPARAM_SAMP_CDSMAX; start 0.01 */
    int32_t samp_num_threads; /* KX_IPARAM_SAMP_NUM_THREADS; start 0 */
    int32_t samp_rg_buffer_size; /* KX_IPARAM_SAMP_RG_BUFFER_SIZE; start 0 */
    int32_t default_seed; /* KX_IPARAM_DEFAULT_SEED; start 1031 */
    char gurobi_dll[255]; /* library file name; start "" */
    char mosek_dll[255]; /* library file name; start "" */
    char conopt_dll[255]; /* library file name; start "" */
    char quvex_dll[255]; /* library file name; start "" */
    char muparser_dll[255]; /* library file name; start "" */
    char mumps_dll[255]; /* library file name; start "" */
    char xkorva_dll[255]; /* library file name; start "" */
    char osi_dll[255]; /* library file name; start "" */
    char lua_dll[255]; /* library file name; start "" */
    char highs_dll[255]; /* library file name; start "" */
    char ipopt_dll[255]; /* library file name; start "" */
    char myuser_dll[255]; /* library file name; start "" */
    char reserved_dll[255]; /* library file name; start "" */
    char copt_dll[255]; /* library file name; start "" */
    char clp_dll[255]; /* library file name; start "" */
    char nlopt_dll[255]; /* library file name; start "" */
} CommonPam;

#ifdef __cplusplus
extern "C" {
#endif

int KXinitCommonPam(CommonPam **out);

#ifdef __cplusplus
}
#endif

#endif /* KORVA_ENV_PARAMS_COMMON_PAM_H */
