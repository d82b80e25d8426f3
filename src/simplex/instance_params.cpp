/* The simplex instance is not built yet: no model holds one, so this is
 * never reached and does nothing. */
#include "simplex/instance_params.h"

extern "C" void kxi_glp_param_changed(struct glp *instance, KXmodel model, int id) {
    (void)instance;
    (void)model;
    (void)id;
}
