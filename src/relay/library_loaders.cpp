/* Loaders of the outside libraries.  None of the relays is built yet: every
 * loader here loads nothing and reports the library as absent, every
 * unloader has nothing to do, and the name routines know no default name.
 * The HiGHS bridge has its own loader (highs_loader.cpp). */
#include <atomic>
#include <cstring>

#include "common/libtable.h"
#include "env/env.h"
#include "env/params/common_pam.h"

namespace {
std::atomic<int> g_korvaapi_version_asked{0};
}

extern "C" {

int KXloadLibraryMosek(KXenv env) {
    if (env == nullptr || env->commonPam == nullptr) return 2010;
    return env->commonPam->mosek_dll[0] == '\0' ? 2081 : 2080;
}
int KXloadLibraryGurobi(KXenv, int) { return 2080; }
int KXloadLibraryOSI(KXenv, int) { return 2080; }
int KXloadLibraryCLP(KXenv, int) { return 2080; }
int KXloadLibraryConopt(KXenv) { return 2080; }
int KXloadLibraryIpopt(KXenv) { return 2080; }
int KXloadLibraryCOPT(KXenv, int) { return 2080; }
int KXloadLibraryMYUSER(KXenv) { return 2080; }
int KXloadLibraryMuParser(KXenv) { return 2080; }
int KXloadLibraryQuvex(KXenv env) {
    if (env != nullptr) env->quvexEnv = nullptr;
    return 2080;
}
int KXloadLibraryKorvaAPI(KXenv, int version) {
    g_korvaapi_version_asked = version;
    return 2080;
}

int KXunloadLibraryGurobi(KXenv) { return 0; }
int KXunloadLibraryMosek(KXenv) { return 0; }
int KXunloadLibraryIpopt(KXenv) { return 0; }
int KXunloadLibraryConopt(KXenv) { return 0; }
int KXunloadLibraryMuParser(KXenv) { return 0; }
int KXunloadLibraryOSI(KXenv) { return 0; }
int KXunloadLibraryMYUSER(KXenv) { return 0; }
int KXunloadLibraryCOPT(KXenv) { return 0; }
int KXunloadLibraryCLP(KXenv) { return 0; }
int KXunloadLibraryQuvex(KXenv) { return 0; }
int KXunloadLibraryKorvaAPI(KXenv, int) { return 0; }
int KXI_mosek_free(KXenv) { return 0; }
int kxi_free_clp_env(void) { return 0; }

const char *KXgetConoptDllName(void) { return nullptr; }
const char *KXgetGurobiDllName(void) { return nullptr; }
const char *KXgetHighsDllName(void) { return nullptr; }
int KXgetGurobiVersion(KXenv, int *, int *, int *) { return 2084; }

static int empty_name(char *buf) {
    if (buf != nullptr) buf[0] = '\0';
    return 0;
}
int KXgetMosekDefaultDllName(char *buf, int, int) { return empty_name(buf); }
int KXgetGurobiDefaultDllName(char *buf, int) { return empty_name(buf); }
int KXgetCplexDefaultDllName(char *buf, int) { return empty_name(buf); }
int KXgetClpDefaultDllName(char *buf, long long) { return empty_name(buf); }
int KXgetConopt4DefaultDllName(char *buf) { return empty_name(buf); }
int KXgetXprDefaultDllName(char *buf) { return empty_name(buf); }
int KXgetHighsDefaultDllName(char *buf) { return empty_name(buf); }
int KXgetIpoptDefaultDllName(char *buf) { return empty_name(buf); }
int KXgetCoptDefaultDllName(char *buf, long long) { return empty_name(buf); }
int KXgetNLOPTDefaultDllName(char *buf) { return empty_name(buf); }
int KXgetXKorvaDefaultDllName(char *buf, int, int) { return empty_name(buf); }

#if defined(KORVA_TEST_HOOKS)
int kxi_test_korvaapi_version_asked(void) { return g_korvaapi_version_asked; }
#endif

} // extern "C"
