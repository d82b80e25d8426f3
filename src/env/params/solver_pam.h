/* General solver parameter block of an environment or a model. */
#ifndef KORVA_ENV_PARAMS_SOLVER_PAM_H
#define KORVA_ENV_PARAMS_SOLVER_PAM_H

#include <stdint.h>

typedef struct SolverPam {
    double time_limit; /* KX_DPARAM_SOLVER_TIMLMT; seconds; -1 no limit; also the integer view 1252; start -1.0 */
    int32_t tuner_print_level; /* KX_IPARAM_TUNER_PRINT_LEVEL; start 1 */
    int32_t solver_method; /* KX_IPARAM_SOLVER_METHOD; 0 free choice; start 0 */
    int32_t dual_solution; /* KX_IPARAM_SOLVER_DUALSOL; start 1 */
    int32_t diviviz_log_level; /* KX_IPARAM_DIVIVIZ_LOG_LEVEL; log level of outside solvers; start 0 */
} SolverPam;

#ifdef __cplusplus
extern "C" {
#endif

int KXloadSolverPam(int unused, SolverPam **out);

#ifdef __cplusplus
}
#endif

#endif /* KORVA_ENV_PARAMS_SOLVER_PAM_H */
