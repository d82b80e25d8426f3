/* Print levels of a model and the working-model test. */
#include <algorithm>
#include "model/model_params.h"
#include "model/model_stats.h"

namespace {

/* The nine print levels, in save order. */
constexpr int kLevels[9] = {KXI_P_LP_PRINTLEVEL,      KXI_P_MIP_PRINTLEVEL,   KXI_P_GOP_PRINTLEVEL,
                            KXI_P_STOC_PRINT_LEVEL,   KXI_P_NLP_PRINTLEVEL,   KXI_P_MIP_PREPRINTLEVEL,
                            KXI_P_MIP_PREHEU_PRINT_LEVEL, KXI_P_IIS_PRINT_LEVEL, KXI_P_BNP_PRINT_LEVEL};

int level_of(KXmodel m, int id)
{
    int v = 0;
    kxi_model_get_iparam(m, id, &v);
    return v;
}

}  // namespace

extern "C" {

int is_working_model(KXmodel model)
{
    return model != nullptr && (kxi_model_run_marks(model) != 0 || model->nlpcode_mark != 0);
}

int KXI_sav_printlevel(KXmodel model, int level)
{
    if (model == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    for (int k = 0; k < 9; ++k) model->saved_print_levels[k] = level_of(model, kLevels[k]);
    if (level != -2147483647 - 1)
        for (int id : kLevels) kxi_model_set_iparam(model, id, level);
    return 0;
}

int KXI_restore_printlevel(KXmodel model)
{
    if (model == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    for (int k = 0; k < 9; ++k) kxi_model_set_iparam(model, kLevels[k], model->saved_print_levels[k]);
    return 0;
}

int KXI_max_printlevel(KXmodel model)
{
    if (model == nullptr) return 0;
    for (int id : kLevels)
        if (id != KXI_P_IIS_PRINT_LEVEL && level_of(model, id) > 0) return 1;
    return 0;
}

void KXI_get_base_printlevel(KXmodel model, int *level)
{
    if (model == nullptr || level == nullptr) return;
    *level = std::max(*level, level_of(model, KXI_P_LP_PRINTLEVEL));
    if (!is_working_model(model)) {
        *level = std::max(*level, level_of(model, KXI_P_MIP_PRINTLEVEL));
        *level = std::max(*level, level_of(model, KXI_P_NLP_PRINTLEVEL));
    }
    const int pre = level_of(model, KXI_P_MIP_PREPRINTLEVEL);
    if (model->parent != nullptr && *level <= 5 && pre <= 1) *level = 0;
}

void KXI_getenv_base_printlevel(KXenv env, int *level)
{
    if (env == nullptr || level == nullptr) return;
    for (int id : {KXI_P_LP_PRINTLEVEL, KXI_P_MIP_PRINTLEVEL, KXI_P_NLP_PRINTLEVEL}) {
        int v = 0;
        if (kxi_env_get_iparam(env, id, &v) == 0) *level = std::max(*level, v);
    }
}

}  // extern "C"
