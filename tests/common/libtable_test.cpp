#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/libtable.h"
#include "env/env.h"
#include "env/params/common_pam.h"
#include "korva.h"

namespace {

std::vector<std::string> *g_lines = nullptr;
void collect(KXenv, const char *line, void *) { g_lines->push_back(line); }

struct EnvFixture : testing::Test {
    KXenv env = nullptr;
    std::vector<std::string> lines;
    void SetUp() override {
        int err;
        env = KXcreateEnv(&err, nullptr);
        ASSERT_NE(env, nullptr);
        g_lines = &lines;
        KXsetEnvLogfunc(env, collect, nullptr);
    }
    void TearDown() override { KXdeleteEnv(&env); }
};

using LibraryTable = EnvFixture;

TEST_F(LibraryTable, SetLibraryResultsSlotsAndLogLines) {
    ASSERT_EQ(KXsetEnvIntParameter(env, KX_IPARAM_LP_PRINTLEVEL, 1), 0);
    CommonPam *cp = env->commonPam;
    struct Case {
        int id;
        const char *name;
        int want;
        const char *slot_name;
        std::string slot_want;
        std::string log;
    } cases[] = {
        {98, "x.so", 0, "lua_dll", "x.so", ""},
        {98, nullptr, 0, "lua_dll", "", ""},
        {21, "a.so", 2091, nullptr, "", ""},
        {100, "a.so", 2091, nullptr, "", ""},
        {-1, "a.so", 2091, nullptr, "", ""},
        {20, "n.so", 2091, "nlopt_dll", "n.so", "\nError 2091: Failed to set external library #20 'xdll=n.so'\n"},
        {96, nullptr, 2029, "mumps_dll", "libdmumps.so", "\nError 2029: Failed to set external library #96 'xdll=libdmumps.so'\n"},
        {15, "libnothere.so", 2080, "ipopt_dll", "libnothere.so",
         "\nError 2080: Failed to set external library #15 'xdll=libnothere.so'\n"},
        {9, " ", 2081, "mosek_dll", "", ""},
        {95, "", 2080, "quvex_dll", "libquvex64.so", "\nError 2080: Failed to set external library #95 'xdll=libquvex64.so'\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        lines.clear();
        CommonPam before = *cp;
        EXPECT_EQ(KXsetDIvivizLibrary(env, c.id, c.name), c.want);
        std::string log;
        for (auto &l : lines) log += l;
        EXPECT_EQ(log, c.log);
        if (c.slot_name == nullptr) {
            EXPECT_EQ(std::memcmp(&before, cp, sizeof before), 0) << "a slot changed";
        } else {
            const char *slot = std::strcmp(c.slot_name, "lua_dll") == 0     ? cp->lua_dll
                               : std::strcmp(c.slot_name, "nlopt_dll") == 0  ? cp->nlopt_dll
                               : std::strcmp(c.slot_name, "mumps_dll") == 0  ? cp->mumps_dll
                               : std::strcmp(c.slot_name, "ipopt_dll") == 0  ? cp->ipopt_dll
                               : std::strcmp(c.slot_name, "mosek_dll") == 0  ? cp->mosek_dll
                                                                             : cp->quvex_dll;
            EXPECT_EQ(std::string(slot), c.slot_want);
        }
    }
    EXPECT_EQ(KXsetDIvivizLibrary(nullptr, 98, "x"), 2010);

    // Print levels all 0: no line, even on failure.
    ASSERT_EQ(KXsetEnvIntParameter(env, KX_IPARAM_LP_PRINTLEVEL, 0), 0);
    KXsetEnvIntParameter(env, KX_IPARAM_MIP_PRINTLEVEL, 0);
    KXsetEnvIntParameter(env, KX_IPARAM_NLP_PRINTLEVEL, 0);
    lines.clear();
    EXPECT_EQ(KXsetDIvivizLibrary(env, 15, "libnothere.so"), 2080);
    EXPECT_TRUE(lines.empty());

    // The other build: the version asked for follows the file name.
    const struct {
        const char *name;
        int version;
    } versions[] = {{"libkorva12.so", 12}, {"libkorva14.so", 14}, {"lib9x.so", 9}, {"libkorva.so", 15}};
    for (const auto &v : versions) {
        EXPECT_EQ(KXsetDIvivizLibrary(env, 99, v.name), 2080);
        EXPECT_EQ(kxi_test_korvaapi_version_asked(), v.version) << v.name;
    }
}

TEST_F(LibraryTable, NamesVersionsAndCreationDefaults) {
    char buf[256];
    struct {
        int id;
        int rc;
        const char *name;
    } names[] = {{96, 0, "libdmumps.so"}, {97, 0, "libkorvaexpr.so"}, {94, 0, "myuser.so"}, {95, 0, "libquvex64.so"},
                 {3, 2009, nullptr},      {9, 2009, nullptr},          {4, 2009, nullptr},   {99, 2009, nullptr},
                 {20, 2009, nullptr}};
    for (const auto &n : names) {
        EXPECT_EQ(KXgetPlatformSpecificDllName(n.id, buf), n.rc) << n.id;
        if (n.name) {
            EXPECT_STREQ(buf, n.name);
        }
    }
    char letter = 0;
    EXPECT_EQ(GetProdArch(&letter), 0);
    EXPECT_EQ(letter, 'D');

    EXPECT_EQ(KXgetDIvivizLibrary(env, 2, buf), 2009);
    EXPECT_EQ(KXgetDIvivizLibrary(env, 3, buf), 2029);
    EXPECT_EQ(KXgetDIvivizLibrary(nullptr, 2, buf), 2010);
    EXPECT_EQ(KXgetDIvivizLibrary(env, 2, nullptr), 2010);
    int a = -1, b = -1, c = -1;
    for (int id = 2; id <= 4; id++) EXPECT_EQ(KXgetDIvivizVersion(env, id, &a, &b, &c), 2084);
    EXPECT_EQ(KXgetDIvivizVersion(env, 5, &a, &b, &c), 0);
    EXPECT_EQ(a, -1);

    EXPECT_EQ(kxi_load_luadyn(nullptr), 2010);
    EXPECT_EQ(kxi_load_luadyn(env), 2080);  // "liblua.so" is set at creation
    KXsetDIvivizLibrary(env, 98, nullptr);
    EXPECT_EQ(kxi_load_luadyn(env), 2081);

    // Creation wrote the four default names and nothing else.
    int err;
    KXenv fresh = KXcreateEnv(&err, nullptr);
    ASSERT_NE(fresh, nullptr);
    CommonPam *cp = fresh->commonPam;
    EXPECT_STREQ(cp->muparser_dll, "libkorvaexpr.so");
    EXPECT_STREQ(cp->myuser_dll, "myuser.so");
    EXPECT_STREQ(cp->quvex_dll, "libquvex64.so");
    EXPECT_STREQ(cp->lua_dll, "liblua.so");
    for (const char *slot : {cp->gurobi_dll, cp->mosek_dll, cp->conopt_dll, cp->mumps_dll, cp->xkorva_dll,
                             cp->osi_dll, cp->highs_dll, cp->ipopt_dll, cp->reserved_dll, cp->copt_dll,
                             cp->clp_dll, cp->nlopt_dll})
        EXPECT_STREQ(slot, "");
    EXPECT_EQ(KXgetQuvexEnv(fresh), nullptr);
    KXdeleteEnv(&fresh);
    fresh = KXcreateEnvProdCodeMask(&err, nullptr, nullptr, nullptr, 524288);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(KXgetQuvexEnv(fresh), nullptr);
    KXdeleteEnv(&fresh);
    EXPECT_EQ(KXgetQuvexEnv(nullptr), nullptr);
}

TEST(LibraryNames, MumpsLettersAndQuietCreation) {
    char buf[64];
    EXPECT_EQ(KXgetMumpsDefaultDllName(buf), 0);
    EXPECT_STREQ(buf, "libdmumps.so");
    const struct {
        const char *letters;
        const char *name;
    } groups[] = {{"DGLP", "libdmumps.so"}, {"BKW", "libdmumps.dll"}, {"HJO", "libdmumps.dylib"},
                  {"CEFIMS", ""}, {"AQZ", "? (unknown)"}};
    for (const auto &g : groups)
        for (const char *l = g.letters; *l; l++) {
            EXPECT_EQ(kxi_mumps_dll_name(*l, buf), 0);
            EXPECT_STREQ(buf, g.name) << *l;
        }
    // Creating an environment with a log callback installed by the debug
    // hook path logs nothing for the quiet conic-solver offer.
    testing::internal::CaptureStdout();
    int err;
    KXenv env = KXcreateEnv(&err, nullptr);
    ASSERT_NE(env, nullptr);
    KXdeleteEnv(&env);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

} // namespace
