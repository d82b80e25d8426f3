/* The exported option calls: the scanner over the environment's state and
 * the option store in the environment's Lua state. */
#include "env/env.h"
#include "korva.h"
#include "script/clopt_dict.h"
#include "script/clopt_scan.h"

int kxclopt_setkv_d(KXenv env, const char *name, double value) {
    if (env == nullptr) return 2010;
    return kxi_clopt_setkv_d(env->luaState, name, value);
}

double kxclopt_getkv_d(KXenv env, const char *name) {
    if (env == nullptr) return -1e30;
    return kxi_clopt_getkv_d(env->luaState, name);
}

int kxclopt_setkv_sz(KXenv env, const char *name, const char *text) {
    if (env == nullptr) return 2010;
    return kxi_clopt_setkv_sz(env->luaState, name, text);
}

const char *kxclopt_getkv_sz(KXenv env, const char *name) {
    if (env == nullptr) return nullptr;
    return kxi_clopt_getkv_sz(env->luaState, name);
}

extern "C" {

KX_API int KXgetCLOpt(KXenv env, int argc, char **argv, const char *optstring) {
    if (env == nullptr) return 2010;
    return kxi_clopt_scan(&env->opt, argc, argv, optstring);
}

KX_API int KXgetCLOptArg(KXenv env, char **arg) {
    if (env == nullptr || arg == nullptr) return 2010;
    *arg = env->opt.optArg;
    return 0;
}

KX_API int KXgetCLOptInd(KXenv env, int *ind) {
    if (env == nullptr || ind == nullptr) return 2010;
    *ind = env->opt.optInd;
    return 0;
}

KX_API int KXsetCLOptKVd(KXenv env, const char *key, double value) { return kxclopt_setkv_d(env, key, value); }
KX_API double KXgetCLOptKVd(KXenv env, const char *key) { return kxclopt_getkv_d(env, key); }
KX_API int KXsetCLOptKVsz(KXenv env, const char *key, const char *text) { return kxclopt_setkv_sz(env, key, text); }
KX_API const char *KXgetCLOptKVsz(KXenv env, const char *key) { return kxclopt_getkv_sz(env, key); }

} // extern "C"
