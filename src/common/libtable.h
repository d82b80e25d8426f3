/* Run-time library table: library ids, file-name slots, default names and
 * the loaders and unloaders of the optional companion libraries. */
#ifndef KORVA_COMMON_LIBTABLE_H
#define KORVA_COMMON_LIBTABLE_H

#include "korva.h"

#define KXI_DLL_NAME_SIZE 255  /* bytes of each file-name slot */

#ifdef __cplusplus
extern "C" {
#endif

/* Writes this build's platform letter ('D'); returns 0. */
int GetProdArch(char *letter);

/* Default-name routines: write a file name (possibly empty) into buf. */
int KXgetMumpsDefaultDllName(char *buf);
/* The MUMPS file name for a platform letter. */
int kxi_mumps_dll_name(char letter, char *buf);
int KXgetMuParserDefaultDllName(char *buf);
int KXgetMYUSERDefaultDllName(char *buf);
int KXgetQuvexDefaultDllName(char *buf);
int KXgetLuaDefaultDllName(char *buf);
/* The platform's default names of the expression, user-function, toolbox and
 * Lua libraries into the environment's slots. */
int kxi_set_default_library_names(KXenv env);

/* Always 2081 (no name set) or 2080 (set): the interpreter is built in. */
int kxi_load_luadyn(KXenv env);
int KXloadLibraryMUMPS(KXenv env);
int KXunloadLibraryMUMPS(KXenv env);
void KXgetMUMPSDllName(char *buf);

/* Loaders and unloaders of the outside libraries (library_loaders.cpp). */
int KXloadLibraryMosek(KXenv env);
int KXloadLibraryGurobi(KXenv env, int id);
int KXloadLibraryOSI(KXenv env, int id);
int KXloadLibraryCLP(KXenv env, int id);
int KXloadLibraryConopt(KXenv env);
int KXloadLibraryHIGHS(KXenv env, int id);
int KXloadLibraryIpopt(KXenv env);
int KXloadLibraryCOPT(KXenv env, int id);
int KXloadLibraryMYUSER(KXenv env);
int KXloadLibraryQuvex(KXenv env);
int KXloadLibraryMuParser(KXenv env);
int KXloadLibraryKorvaAPI(KXenv env, int version);
int KXunloadLibraryGurobi(KXenv env);
int KXunloadLibraryMosek(KXenv env);
int KXunloadLibraryIpopt(KXenv env);
int KXunloadLibraryConopt(KXenv env);
int KXunloadLibraryMuParser(KXenv env);
int KXunloadLibraryOSI(KXenv env);
int KXunloadLibraryHIGHS(KXenv env);
int KXunloadLibraryMYUSER(KXenv env);
int KXunloadLibraryCOPT(KXenv env);
int KXunloadLibraryCLP(KXenv env);
/* With an environment: dispose of its toolbox environment; with NULL: close
 * the process-wide toolbox library. */
int KXunloadLibraryQuvex(KXenv env);
/* With NULL: close the process-wide copy of the other build. */
int KXunloadLibraryKorvaAPI(KXenv env, int version);
/* Releases this environment's outside conic solver environment. */
int KXI_mosek_free(KXenv env);
/* Frees the process-wide CLP pseudo environment. */
int kxi_free_clp_env(void);
const char *KXgetConoptDllName(void);
const char *KXgetGurobiDllName(void);
const char *KXgetHighsDllName(void);
int KXgetGurobiVersion(KXenv env, int *major, int *minor, int *technical);

/* Default-name routines of the outside libraries (library_loaders.cpp). */
int KXgetMosekDefaultDllName(char *buf, int major, int minor);
int KXgetGurobiDefaultDllName(char *buf, int version);
int KXgetCplexDefaultDllName(char *buf, int version);
int KXgetClpDefaultDllName(char *buf, long long version);
int KXgetConopt4DefaultDllName(char *buf);
int KXgetXprDefaultDllName(char *buf);
int KXgetHighsDefaultDllName(char *buf);
int KXgetIpoptDefaultDllName(char *buf);
int KXgetCoptDefaultDllName(char *buf, long long version);
int KXgetNLOPTDefaultDllName(char *buf);
int KXgetXKorvaDefaultDllName(char *buf, int major, int minor);

#if defined(KORVA_TEST_HOOKS)
/* Test entry point: the version the last load of the other build asked for. */
int kxi_test_korvaapi_version_asked(void);
#endif

#ifdef __cplusplus
}
#endif

#endif /* KORVA_COMMON_LIBTABLE_H */
