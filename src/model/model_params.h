/* Parameter access of the model module: the model's integer parameters by
 * id and the run marks its parameter blocks carry. */
#ifndef KORVA_MODEL_MODEL_PARAMS_H
#define KORVA_MODEL_MODEL_PARAMS_H

#include "model/model.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Parameter ids read here. */
enum {
    KXI_P_LP_PRINTLEVEL = 4035,
    KXI_P_MIP_PRINTLEVEL = 5320,
    KXI_P_GOP_PRINTLEVEL = 6416,
    KXI_P_STOC_PRINT_LEVEL = 6607,
    KXI_P_NLP_PRINTLEVEL = 2503,
    KXI_P_MIP_PREPRINTLEVEL = 5321,
    KXI_P_MIP_PREHEU_PRINT_LEVEL = 5392,
    KXI_P_IIS_PRINT_LEVEL = 1555,
    KXI_P_BNP_PRINT_LEVEL = 8012,
    KXI_P_LP_PRTFG = 4079,
    KXI_P_LP_XMODE = 4082
};

/* Bit of KX_IPARAM_LP_XMODE that asks for the nonzero ranking. */
#define KXI_XMODE_NNZ_RANK 8

int kxi_model_get_iparam(KXmodel model, int id, int *value);
int kxi_model_set_iparam(KXmodel model, int id, int value);
int kxi_env_get_iparam(KXenv env, int id, int *value);
/* Non-zero when one of the run marks of the model's parameter blocks is set. */
int kxi_model_run_marks(KXmodel model);
/* Non-zero while a MIP solve runs on the model. */
int kxi_model_mip_mode(KXmodel model);
/* Process CPU time in seconds. */
double kxi_model_tic(void);

#ifdef __cplusplus
}
#endif

#endif
