// Base-service steps of the environment life cycle: run-time library names
// and loads, the Lua state with its option dictionary, and the release of
// all of them.
#include <initializer_list>

#include "common/libtable.h"
#include "env/env_hooks.h"
#include "script/clopt_dict.h"
#include "script/lua_state.h"

extern "C" {

// Tuner: empties the working state embedded in the environment.
int KXclearTuner(KXenv env) { return env == nullptr ? 2010 : 0; }

int kxi_hook_default_library_names(KXenv env) { return kxi_set_default_library_names(env); }

int kxi_hook_load_conic_solver(KXenv env) {
    const int saved = env->quietLibLoad;
    int level = 0;
    for (int id : {KX_IPARAM_NLP_PRINTLEVEL, KX_IPARAM_LP_PRINTLEVEL, KX_IPARAM_MIP_PRINTLEVEL}) {
        int v = 0;
        if (KXgetEnvIntParameter(env, id, &v) == 0 && v > level) level = v;
    }
    if (level <= 3) env->quietLibLoad = 1;
    KXsetDIvivizLibrary(env, 9, nullptr);
    env->quietLibLoad = saved;
    return 0;
}

int kxi_hook_open_lua(KXenv env) { return kxi_lua_open(env); }
int kxi_hook_lua_startup(KXenv env) { return kxi_lua_extend_paths(env); }
int kxi_hook_load_toolbox(KXenv env) { return KXloadLibraryQuvex(env); }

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
    KXunloadLibraryGurobi(env);
    KXunloadLibraryMosek(env);
    KXunloadLibraryIpopt(env);
    KXunloadLibraryConopt(env);
    KXunloadLibraryMuParser(env);
    KXunloadLibraryMUMPS(env);
    KXunloadLibraryOSI(env);
    KXunloadLibraryHIGHS(env);
    KXunloadLibraryMYUSER(env);
    KXunloadLibraryCOPT(env);
    KXunloadLibraryCLP(env);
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
