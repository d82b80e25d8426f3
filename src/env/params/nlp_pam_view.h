/* Reads of a model's NLP derivative settings. */
#ifndef KORVA_ENV_PARAMS_NLP_PAM_VIEW_H
#define KORVA_ENV_PARAMS_NLP_PAM_VIEW_H

#include "model/model.h"
#include "nlp/nlp_pam.h"

static inline int kxi_model_autoderiv(KXmodel m) { return m->NLPPam ? m->NLPPam->autoderiv : 0; }
static inline int kxi_model_autohess(KXmodel m) { return m->NLPPam ? m->NLPPam->autohess : 0; }

#endif /* KORVA_ENV_PARAMS_NLP_PAM_VIEW_H */
