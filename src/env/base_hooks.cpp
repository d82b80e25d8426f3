// Base-service steps of the environment life cycle: Lua state, option
// dictionary, tuner and run-time libraries.  None of these services is built
// yet; the named release calls below do nothing and succeed.
#include "env/env_hooks.h"
#include "script/clopt_dict.h"
#include "script/lua_state.h"

extern "C" {

// Outside conic solver: deletes this environment's solver environment.
int KXI_mosek_free(KXenv) { return 0; }
// CLP relay: frees the process-wide pseudo environment.
int kxi_free_clp_env(void) { return 0; }
// Relay to another build: with NULL closes the process-wide copy.
int KXunloadLibraryKorvaAPI(KXenv, int) { return 0; }
// Toolbox: with an environment disposes of its toolbox environment, with
// NULL closes the process-wide library.
int KXunloadLibraryQuvex(KXenv) { return 0; }
// Tuner: empties the working state embedded in the environment.
int KXclearTuner(KXenv env) { return env == nullptr ? 2010 : 0; }

int kxi_hook_default_library_names(KXenv) { return 0; }
int kxi_hook_load_conic_solver(KXenv) { return 0; }
int kxi_hook_open_lua(KXenv env) { return kxi_lua_open(env); }
int kxi_hook_lua_startup(KXenv env) { return kxi_lua_extend_paths(env); }
int kxi_hook_load_toolbox(KXenv) { return 0; }
int kxi_hook_tuner_and_options(KXenv env) {
    KXclearTuner(env);
    return kxclopt_new_dict(env->luaState);
}
int kxi_hook_free_conic_env(KXenv env) { return KXI_mosek_free(env); }
int kxi_hook_close_lua(KXenv env) {
    kxi_lua_close(env);
    return 0;
}
int kxi_hook_clear_tuner(KXenv env) { return KXclearTuner(env); }
int kxi_hook_unload_libraries(KXenv env) {
    if (env->quvexEnv != nullptr) KXunloadLibraryQuvex(env);
    return 0;
}
int kxi_hook_exit_process_libraries(void) {
    KXunloadLibraryQuvex(nullptr);
    KXunloadLibraryKorvaAPI(nullptr, 0);
    kxi_free_clp_env();
    return 0;
}

} // extern "C"
