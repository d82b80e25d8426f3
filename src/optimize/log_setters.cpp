// Installing the model, environment and debug log routines.
#include "korva.h"

#include "env/env.h"
#include "env/log.h"
#include "model/model.h"

extern "C" {

// The relay installed as a model's log entry while the host gave a routine:
// model queries are refused (busy negative) on internal models for the
// duration of the host's routine.
void internal_LOG(KXmodel model, const char *line, void *userData) {
    model->busy = model->cbQueryMode;
    if (line != nullptr && model->log_func != nullptr) model->log_func(model, line, userData);
    model->busy = 0;
}

int KXsetEnvLogfunc(KXenv env, KXenvLogFunc func, void *userData) {
    if (env == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    env->envLogCallback = func;
    env->envLogUserData = userData;
    return 0;
}

int KXsetModelLogfunc(KXmodel model, KXmodelLogFunc func, void *userData) {
    if (model == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    model->log_func = func;
    model->log_data = userData;
    model->log_relay = func != nullptr ? internal_LOG : nullptr;
    return 0;
}

int KXsetDbgLogfunc(KXenvLogFunc func, void *userData) {
    if (func == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    kxi_set_debug_hook(func, userData);
    return 0;
}

} // extern "C"
