/* Side effects of the derivative and objective-sense parameters on a model.
 * They act only on models that hold an instruction list. */
#include "env/params/nlp_hooks.h"

#include "env/params/nlp_pam_view.h"
#include "model/model.h"

extern "C" {

int kxi_model_autoderiv_changed(KXmodel m, int value) {
    if (value != 0 && m->inst_loaded) return KXsetGradcalc(m, KXGradcalcNLPCode, NULL, 0, NULL);
    if (value == 0 && kxi_model_autoderiv(m) != 0 && m->inst_loaded)
        return KXsetGradcalc(m, NULL, NULL, 0, NULL);
    return 0;
}

int kxi_model_autohess_changed(KXmodel m, int value) {
    if ((value & 1) && m->inst_loaded) return KXsetHessdccalc(m, KXHessdccalcNLPCode, NULL);
    if (value == 0 && (kxi_model_autohess(m) & 1) && m->inst_loaded) return KXsetHessdccalc(m, NULL, NULL);
    return 0;
}

void kxi_model_objsense_changed(KXmodel m) {
    /* No instruction list can be held yet: nothing to rewrite. */
    (void)m;
}

}  // extern "C"
