/* Run-time loading of the HiGHS bridge library: the search over the
 * candidate file names, the lazy lookup of its functions, the version check,
 * the environment's library record and its release. */
#include <dlfcn.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/libtable.h"
#include "common/strmap.h"
#include "env/env.h"
#include "env/memory.h"
#include "env/params/common_pam.h"
#include "relay/highs_loader.h"

namespace {

constexpr int kExpectedMajor = 1100;

void print_debug(const char *origin, const char *format, ...)
{
    const char *on = std::getenv("DEBUG_KORVA_DYNLOADER");
    if (!on || !*on) return;
    std::fprintf(stderr, "\n%s: ", origin);
    va_list ap;
    va_start(ap, format);
    std::vfprintf(stderr, format, ap);
    va_end(ap);
    std::fflush(stderr);
}

int default_failure_callback(const char *name)
{
    std::fprintf(stderr, "\n%s: ", "default_failure_callback");
    std::fprintf(stderr, "the symbol %s could not be found!", name);
    std::fflush(stderr);
    return 1;
}

/* Lazy resolution of one bridge function into its slot; null when the
 * library lacks it (the failure callback has then spoken). */
void *resolve(KXlibHandle *rec, void **slot, const char *name)
{
    if (*slot) return *slot;
    if (rec->lib_handle) {
        *slot = dlsym(rec->lib_handle, name);
        if (*slot) {
            print_debug("lzy_highs_load_symbol_or_err", "successfully imported the symbol %s.", name);
            return *slot;
        }
    }
    default_failure_callback(name);
    return nullptr;
}

int call_int(KXlibHandle *rec, void **slot, const char *name)
{
    auto fn = reinterpret_cast<int (*)(void)>(resolve(rec, slot, name));
    return fn ? fn() : -1;
}

const char *call_text(KXlibHandle *rec, void **slot, const char *name)
{
    auto fn = reinterpret_cast<const char *(*)(void)>(resolve(rec, slot, name));
    return fn ? fn() : nullptr;
}

int print_flag(KXenv env)
{
    int best = 0;
    for (int id : {KX_IPARAM_LP_PRINTLEVEL, KX_IPARAM_NLP_PRINTLEVEL, KX_IPARAM_MIP_PRINTLEVEL}) {
        int v = 0;
        if (KXgetEnvIntParameter(env, id, &v) == 0) best = std::max(best, v);
    }
    return best > 0 ? 1 : 0;
}

/* First load: the record, then the first candidate that opens. */
int candidate_search(KXenv env, int *loaded_at)
{
    const char *var = std::getenv("DIVIVIZ_HIGHS");
    const char *cands[5] = {env->commonPam->highs_dll, var ? var : "", "libkorvahighs.dll", "libkorvahighs.so",
                            "libkorvahighs.dylib"};
    KXlibHandle *rec = nullptr;
    if (KXI_BytesCalloc(reinterpret_cast<void **>(&rec), sizeof(KXlibHandle), __FILE__, __LINE__) || !rec)
        return KXERR_OUT_OF_MEMORY;
    env->highsLib = rec;
    print_debug("lzy_highs_load_library", "Looking for a suitable library.");
    *loaded_at = -1;
    for (int k = 0; k < 5; ++k) {
        if (!cands[k][0]) continue; /* an empty name would open the program itself */
        print_debug("lzy_highs_load_library", "Trying to load %s...", cands[k]);
        rec->lib_handle = dlopen(cands[k], RTLD_NOW);
        if (rec->lib_handle) {
            *loaded_at = k;
            std::snprintf(rec->pending_name, sizeof rec->pending_name, "%s", cands[k]);
            break;
        }
    }
    print_debug("lzy_highs_load_library",
                rec->lib_handle ? "Success!" : "Library lookup failed! Check the manual to customize the lookup.");
    if (!rec->lib_handle) return KXERR_LIBRARY_LOAD;
    rec->owner_env = env;
    return 0;
}

int load(KXenv env, int id)
{
    int loaded_at = -1;
    if (!env->highsLib) {
        if (int rc = candidate_search(env, &loaded_at)) return rc;
    } else if (!env->highsLib->lib_handle) {
        return KXERR_LIBRARY_LOAD;
    }
    KXlibHandle *rec = env->highsLib;
    const int major = call_int(rec, &rec->fn_version_major, "Highs_versionMajor");
    if (major == -1) {
        KXlogenv(env, 1, "\nError: incompatible Highs library, expecting %d..", kExpectedMajor);
        return KXERR_LIBRARY_FUNCTION_NOT_INSTALLED;
    }
    const int minor = call_int(rec, &rec->fn_version_minor, "Highs_versionMinor");
    const int patch = call_int(rec, &rec->fn_version_patch, "Highs_versionPatch");
    char githash[64], date[32], number[48];
    if (const char *h = call_text(rec, &rec->fn_githash, "Highs_githash"))
        std::snprintf(githash, sizeof githash, "%.31s", h);
    else
        std::snprintf(githash, sizeof githash, "GITHASH: %s", "unknown");
    if (const char *d = call_text(rec, &rec->fn_compilation_date, "Highs_compilationDate"))
        std::snprintf(date, sizeof date, "%.15s", d);
    else
        std::snprintf(date, sizeof date, "%s", "unknown");
    std::snprintf(number, sizeof number, "%d.%d.%d", major, minor, patch);
    std::snprintf(rec->version_text, 255, "%s %s (%s-%s)", "_HiGHS-korva", number, githash, date);
    if (loaded_at >= 0) std::snprintf(rec->lib_name, sizeof rec->lib_name, "%s", rec->pending_name);
    if (!rec->model_map) rec->model_map = kxz_map_new(DICTCOUNT_T_MAX);
    if (!rec->model_map) return KXERR_LIBRARY_ENV_NOT_CREATED;
    KXlogenv(env, print_flag(env), "\nLoaded %s", rec->version_text);
    return kxi_highs_install_set(env, id, rec);
}

} // namespace

extern "C" {

int KXloadLibraryHIGHS(KXenv env, int id)
{
    if (!env || !env->commonPam) return KXERR_ILLEGAL_NULL_POINTER;
    const int rc = load(env, id);
    if (rc != 0) {
        KXunloadLibraryHIGHS(env);
        KXlogenv(env, 1, "\nWarning: Solver library %s failed to load or does not exist (error:%d).",
                 env->commonPam->highs_dll, rc);
    }
    return rc;
}

int KXunloadLibraryHIGHS(KXenv env)
{
    if (!env || !env->highsLib) return 0;
    KXlibHandle *rec = env->highsLib;
    if (rec->model_map) kxz_map_free(&rec->model_map);
    if (rec->lib_handle) dlclose(rec->lib_handle);
    KXI_Free(&rec);
    env->highsLib = nullptr;
    return 0;
}

/* The HiGHS operation set is not built yet: the bridge is found and checked,
 * but nothing is installed. */
int kxi_highs_install_set(KXenv, int, KXlibHandle *) { return KXERR_LIBRARY_NOT_INSTALLED; }

} // extern "C"
