/* IIS and IUS parameter block of an environment or a model.
 * analysis_active is 1 while an IIS or IUS search runs on the model. */
#ifndef KORVA_IIS_IIS_PAM_H
#define KORVA_IIS_IIS_PAM_H

#include <stdint.h>

typedef struct IISPam {
    int32_t topopt; /* KX_IPARAM_IIS_TOPOPT; start 0 */
    int32_t reopt; /* KX_IPARAM_IIS_REOPT; start 0 */
    int32_t print_level; /* KX_IPARAM_IIS_PRINT_LEVEL; start 1 */
    int32_t use_sfilter; /* KX_IPARAM_IIS_USE_SFILTER; start 1 */
    int32_t use_efilter; /* KX_IPARAM_IIS_USE_EFILTER; start 0 */
    int32_t infeas_norm; /* KX_IPARAM_IIS_INFEAS_NORM; start 0 */
    double iter_limit; /* KX_DPARAM_IIS_ITER_LIMIT; start -1.0 */
    int32_t time_limit; /* KX_IPARAM_IIS_TIME_LIMIT; start -1 */
    int32_t analyze_level; /* KX_IPARAM_IIS_ANALYZE_LEVEL; start 1 */
    int32_t ius_analyze_level; /* KX_IPARAM_IUS_ANALYZE_LEVEL; start 2 */
    int32_t method; /* KX_IPARAM_IIS_METHOD; start 0 */
    int32_t use_gop; /* KX_IPARAM_IIS_USE_GOP; start 0 */
    int32_t analysis_active; /* start 0 */
    int32_t getmode; /* KX_IPARAM_IIS_GETMODE; start 0 */
} IISPam;

#ifdef __cplusplus
extern "C" {
#endif

int KXinitIISPam(IISPam **out);

#ifdef __cplusplus
}
#endif

#endif /* KORVA_IIS_IIS_PAM_H */
