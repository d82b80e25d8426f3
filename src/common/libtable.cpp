/* The run-time library table: which id names which library, where its file
 * name is kept, where its default name comes from and which loader runs. */
#include "common/libtable.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "env/env.h"
#include "env/params/common_pam.h"
#include "model/model_stats.h"

namespace {

const char kProdArch = 'D';  /* Linux on x86-64 */

enum Slot {
    SLOT_NONE, SLOT_MOSEK, SLOT_GUROBI, SLOT_OSI, SLOT_CLP, SLOT_CONOPT, SLOT_HIGHS, SLOT_IPOPT,
    SLOT_COPT, SLOT_NLOPT, SLOT_MYUSER, SLOT_QUVEX, SLOT_MUMPS, SLOT_MUPARSER, SLOT_LUA, SLOT_XKORVA
};

char *slot_of(CommonPam *cp, Slot slot) {
    switch (slot) {
    case SLOT_MOSEK: return cp->mosek_dll;
    case SLOT_GUROBI: return cp->gurobi_dll;
    case SLOT_OSI: return cp->osi_dll;
    case SLOT_CLP: return cp->clp_dll;
    case SLOT_CONOPT: return cp->conopt_dll;
    case SLOT_HIGHS: return cp->highs_dll;
    case SLOT_IPOPT: return cp->ipopt_dll;
    case SLOT_COPT: return cp->copt_dll;
    case SLOT_NLOPT: return cp->nlopt_dll;
    case SLOT_MYUSER: return cp->myuser_dll;
    case SLOT_QUVEX: return cp->quvex_dll;
    case SLOT_MUMPS: return cp->mumps_dll;
    case SLOT_MUPARSER: return cp->muparser_dll;
    case SLOT_LUA: return cp->lua_dll;
    case SLOT_XKORVA: return cp->xkorva_dll;
    default: return nullptr;
    }
}

Slot slot_for_id(int id) {
    switch (id) {
    case 1: case 9: return SLOT_MOSEK;
    case 2: case 4: return SLOT_GUROBI;
    case 5: case 6: case 7: case 12: case 13: case 19: return SLOT_OSI;
    case 8: return SLOT_CLP;
    case 10: return SLOT_CONOPT;
    case 14: case 16: return SLOT_HIGHS;
    case 15: return SLOT_IPOPT;
    case 17: case 18: return SLOT_COPT;
    case 20: return SLOT_NLOPT;
    case 94: return SLOT_MYUSER;
    case 95: return SLOT_QUVEX;
    case 96: return SLOT_MUMPS;
    case 97: return SLOT_MUPARSER;
    case 98: return SLOT_LUA;
    case 99: return SLOT_XKORVA;
    default: return SLOT_NONE;
    }
}

void copy_name(char *slot, const char *name) {
    std::snprintf(slot, KXI_DLL_NAME_SIZE, "%s", name ? name : "");
}

/* Major version of the other build, read from its file name. */
int version_from_name(const char *name) {
    static const struct {
        const char *text;
        int version;
    } marks[] = {{"14", 14}, {"13", 13}, {"12", 12}, {"11", 11}, {"10", 10}, {"9", 9}};
    for (const auto &m : marks)
        if (std::strstr(name, m.text) != nullptr) return m.version;
    return 15;
}

int call_loader(KXenv env, int id) {
    switch (id) {
    case 1: case 9: return KXloadLibraryMosek(env);
    case 2: case 4: return KXloadLibraryGurobi(env, id);
    case 5: case 6: case 7: case 12: case 13: case 19: return KXloadLibraryOSI(env, id);
    case 8: return KXloadLibraryCLP(env, 8);
    case 10: return KXloadLibraryConopt(env);
    case 14: case 16: return KXloadLibraryHIGHS(env, id);
    case 15: return KXloadLibraryIpopt(env);
    case 17: case 18: return KXloadLibraryCOPT(env, id);
    case 94: return KXloadLibraryMYUSER(env);
    case 95: return KXloadLibraryQuvex(env);
    case 96: return KXloadLibraryMUMPS(env);
    case 97: return KXloadLibraryMuParser(env);
    case 99: return KXloadLibraryKorvaAPI(env, version_from_name(env->commonPam->xkorva_dll));
    default: return 2091;
    }
}

} // namespace

extern "C" {

int GetProdArch(char *letter) {
    if (letter != nullptr) *letter = kProdArch;
    return 0;
}

int kxi_mumps_dll_name(char letter, char *buf) {
    if (buf == nullptr) return 2010;
    const char *name = "? (unknown)";
    if (letter != '\0' && std::strchr("DGLP", letter)) name = "libdmumps.so";
    else if (letter != '\0' && std::strchr("BKW", letter)) name = "libdmumps.dll";
    else if (letter != '\0' && std::strchr("HJO", letter)) name = "libdmumps.dylib";
    else if (letter != '\0' && std::strchr("CEFIMS", letter)) name = "";
    std::strcpy(buf, name);
    return 0;
}

int KXgetMumpsDefaultDllName(char *buf) {
    char c;
    GetProdArch(&c);
    return kxi_mumps_dll_name(c, buf);
}

/* The four names the environment writes at creation, by platform letter. */
static int platform_name(char *buf, int which) {
    static const char *const names[4][4] = {
        {"libkorvaexpr.dll", "myuser.dll", "libquvex32.dll", "lua51.dll"},       /* W */
        {"libkorvaexpr.dll", "myuser.dll", "libquvex64.dll", "lua51.dll"},       /* B */
        {"libkorvaexpr.so", "myuser.so", "libquvex64.so", "liblua.so"},          /* D, G */
        {"libkorvaexpr.dylib", "myuser.dylib", "libquvex64.dylib", "liblua.dylib"}, /* H, J */
    };
    if (buf == nullptr) return 2010;
    char c;
    GetProdArch(&c);
    int row = c == 'W' ? 0 : c == 'B' ? 1 : (c == 'D' || c == 'G') ? 2 : (c == 'H' || c == 'J') ? 3 : -1;
    std::strcpy(buf, row < 0 ? "" : names[row][which]);
    return 0;
}

int KXgetMuParserDefaultDllName(char *buf) { return platform_name(buf, 0); }
int KXgetMYUSERDefaultDllName(char *buf) { return platform_name(buf, 1); }
int KXgetQuvexDefaultDllName(char *buf) { return platform_name(buf, 2); }
int KXgetLuaDefaultDllName(char *buf) { return platform_name(buf, 3); }

int kxi_set_default_library_names(KXenv env) {
    if (env == nullptr || env->commonPam == nullptr) return 2010;
    CommonPam *cp = env->commonPam;
    KXgetMuParserDefaultDllName(cp->muparser_dll);
    KXgetMYUSERDefaultDllName(cp->myuser_dll);
    KXgetQuvexDefaultDllName(cp->quvex_dll);
    KXgetLuaDefaultDllName(cp->lua_dll);
    return 0;
}

int kxi_load_luadyn(KXenv env) {
    if (env == nullptr) return 2010;
    (void)std::getenv("LUA_LIBRARY");
    if (env->commonPam == nullptr || env->commonPam->lua_dll[0] == '\0') return 2081;
    return 2080;
}

int KXloadLibraryMUMPS(KXenv) { return 2029; }
int KXunloadLibraryMUMPS(KXenv) { return 2029; }
void KXgetMUMPSDllName(char *) {}

KX_API int KXgetPlatformSpecificDllName(int id, char *buf) {
    if (buf == nullptr) return 2010;
    buf[0] = '\0';
    switch (id) {
    case 1: case 9: KXgetMosekDefaultDllName(buf, 11, 0); break;
    case 2: case 4: KXgetGurobiDefaultDllName(buf, 46); break;
    case 5: case 6: KXgetCplexDefaultDllName(buf, 2211); break;
    case 8: KXgetClpDefaultDllName(buf, 2147483649LL); break;
    case 10: KXgetConopt4DefaultDllName(buf); break;
    case 13: case 19: KXgetXprDefaultDllName(buf); break;
    case 14: case 16: KXgetHighsDefaultDllName(buf); break;
    case 15: KXgetIpoptDefaultDllName(buf); break;
    case 17: case 18: KXgetCoptDefaultDllName(buf, 2147483649LL); break;
    case 20: KXgetNLOPTDefaultDllName(buf); break;
    case 94: KXgetMYUSERDefaultDllName(buf); break;
    case 95: KXgetQuvexDefaultDllName(buf); break;
    case 96: KXgetMumpsDefaultDllName(buf); break;
    case 97: KXgetMuParserDefaultDllName(buf); break;
    case 99: KXgetXKorvaDefaultDllName(buf, 15, 0); break;
    default: return 2009;
    }
    return std::strlen(buf) < 3 ? 2009 : 0;
}

KX_API int KXsetDIvivizLibrary(KXenv env, int id, const char *name) {
    if (env == nullptr) return 2010;
    int base = 0;
    KXI_getenv_base_printlevel(env, &base);
    const int level = base > 0 ? 1 : 0;
    std::fflush(stdout);
    const bool absent = name == nullptr || name[0] == '\0' || name[0] == ' ';
    const Slot slot = (id < 0 || id > 99) ? SLOT_NONE : slot_for_id(id);
    if (slot == SLOT_NONE) return 2091;
    if (env->commonPam == nullptr) return 2015;
    char *dest = slot_of(env->commonPam, slot);

    if (!absent) {
        copy_name(dest, name);
    } else if (id == 98) {
        dest[0] = '\0';
    } else if (id == 7 || id == 12) {
        copy_name(dest, "cbc");
    } else {
        char def[KXI_DLL_NAME_SIZE] = "";
        int default_id = id == 1 ? 9 : id == 2 ? 4 : id == 5 ? 6 : id == 19 ? 13 : id == 16 ? 14 : id == 18 ? 17 : id;
        KXgetPlatformSpecificDllName(default_id, def);
        copy_name(dest, def);
    }

    if (id == 98) return 0;
    int rc = (id == 20) ? 2091 : call_loader(env, id);
    if ((id == 1 || id == 9) && rc == 2081) return 2081;
    if (rc != 0) {
        KXlogenv(env, level, "\nError %d: Failed to set external library #%d 'xdll=%s'\n", rc, id, dest);
        return rc;
    }
    KXlogenv(env, level, "\nSet external library #%d 'xdll=%s'\n", id, dest);
    return 0;
}

KX_API int KXgetDIvivizLibrary(KXenv env, int id, char *buffer) {
    if (env == nullptr || buffer == nullptr) return 2010;
    const char *name;
    switch (id) {
    case 2: case 4: name = KXgetGurobiDllName(); break;
    case 10: name = KXgetConoptDllName(); break;
    case 14: case 16: name = KXgetHighsDllName(); break;
    default: return 2029;
    }
    if (name == nullptr) return 2009;
    copy_name(buffer, name);
    return 0;
}

KX_API int KXgetDIvivizVersion(KXenv env, int id, int *major, int *minor, int *technical) {
    if (env == nullptr) return 2010;
    if (id >= 2 && id <= 4) return KXgetGurobiVersion(env, major, minor, technical);
    return 0;
}

KX_API void *KXgetQuvexEnv(KXenv env) { return env == nullptr ? nullptr : env->quvexEnv; }

} // extern "C"
