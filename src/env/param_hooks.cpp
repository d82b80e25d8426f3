// Parameter-block steps of the environment life cycle.  The blocks and the
// catalogue are not built yet: every step succeeds without doing anything.
#include "env/env_hooks.h"

extern "C" int kxi_hook_load_param_blocks(KXenv) { return 0; }
extern "C" int kxi_hook_load_ipm_defaults(KXenv) { return 0; }
extern "C" int kxi_hook_prepare_catalogue(KXenv) { return 0; }
extern "C" int kxi_hook_free_param_blocks(KXenv) { return 0; }
extern "C" int kxi_hook_diviviz_log_level(KXenv) { return 0; }
