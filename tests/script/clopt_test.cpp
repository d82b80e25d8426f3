#include <gtest/gtest.h>

#include <string>
#include <vector>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include "script/clopt_dict.h"
#include "script/clopt_scan.h"

namespace {

struct ScanState {
    char *optArg = nullptr;
    int optReset = 0;
    int optInd = 1;
    int optErr = 1;
    int optOpt = 0;
    int optCluster = 0;
};

struct Step {
    int result;
    const char *arg;  // expected optArg after the step, or nullptr for "don't check"
};

struct ScanCase {
    std::vector<std::string> argv;
    const char *opts;
    std::vector<Step> steps;
    int final_ind;
    int final_opt;
    const char *stderr_text;
};

TEST(OptionScanner, ClustersArgumentsAndErrors) {
    const ScanCase cases[] = {
        {{"prog", "-ab", "-c", "val", "file"}, "abc:", {{'a', nullptr}, {'b', nullptr}, {'c', "val"}, {-1, nullptr}}, 4, 0, ""},
        {{"prog", "-cval", "x"}, "c:", {{'c', "x"}, {-1, nullptr}}, 3, 0, ""},
        {{"prog", "--", "-a"}, "a", {{-1, nullptr}}, 2, 0, ""},
        {{"prog", "-x"}, "ab", {{63, nullptr}}, 2, 'x', "Error in argument 1, char 2: option not found x\n"},
        {{"prog", "-c"}, "c:", {{63, nullptr}}, 2, 'c', "Error in argument 1, char 2: no argument for option c\n"},
        {{"prog", "-"}, "a", {{-1, nullptr}}, 1, 0, ""},
        {{"prog", "-a:b"}, "ab", {{'a', nullptr}, {63, nullptr}, {-1, nullptr}}, 2, ':', "Error in argument 1, char 3: : in flags\n"},
        {{"prog", "-xa", "f"}, "a", {{63, nullptr}, {'a', nullptr}, {-1, nullptr}}, 2, 'x', "Error in argument 1, char 2: option not found x\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.argv[1]);
        std::vector<char *> argv;
        std::vector<std::string> store = c.argv;
        for (auto &s : store) argv.push_back(s.data());
        ScanState st;
        testing::internal::CaptureStderr();
        for (const auto &step : c.steps) {
            EXPECT_EQ(kxi_clopt_scan(&st, (int)argv.size(), argv.data(), c.opts), step.result);
            if (step.arg) {
                EXPECT_STREQ(st.optArg, step.arg);
            }
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.stderr_text);
        EXPECT_EQ(st.optInd, c.final_ind);
        EXPECT_EQ(st.optOpt, c.final_opt);
    }
}

TEST(OptionDictionary, StoresNumbersAndTextsWithoutGrowingTheStack) {
    lua_State *L = luaL_newstate();
    ASSERT_NE(L, nullptr);
    EXPECT_EQ(kxi_clopt_setkv_d(L, "a", 1.0), 2015);  // no table yet
    EXPECT_EQ(kxclopt_new_dict(L), 0);
    EXPECT_EQ(kxclopt_new_dict(L), 2015);
    EXPECT_EQ(kxclopt_new_dict(nullptr), 2010);

    EXPECT_EQ(kxi_clopt_getkv_d(L, "unset"), -1e30);
    EXPECT_EQ(kxi_clopt_getkv_sz(L, "unset"), nullptr);
    EXPECT_EQ(kxi_clopt_setkv_d(L, "tol", 2.5), 0);
    EXPECT_EQ(kxi_clopt_getkv_d(L, "tol"), 2.5);
    EXPECT_STREQ(kxi_clopt_getkv_sz(L, "tol"), "2.5");
    EXPECT_EQ(kxi_clopt_setkv_sz(L, "t", "3.5"), 0);
    EXPECT_EQ(kxi_clopt_getkv_d(L, "t"), 3.5);
    EXPECT_EQ(kxi_clopt_setkv_sz(L, "s", "abc"), 0);
    EXPECT_EQ(kxi_clopt_getkv_d(L, "s"), -1e30);
    EXPECT_STREQ(kxi_clopt_getkv_sz(L, "s"), "abc");

    int top = lua_gettop(L);
    const char *kept = kxi_clopt_getkv_sz(L, "tol");
    for (int i = 0; i < 10000; i++) {
        kxi_clopt_getkv_d(L, "tol");
        kxi_clopt_getkv_sz(L, "s");
    }
    lua_gc(L, LUA_GCCOLLECT, 0);
    EXPECT_EQ(lua_gettop(L), top);
    EXPECT_STREQ(kept, "2.5");  // still valid: the key has not changed

    // Scripts see the same table.
    ASSERT_EQ(luaL_dostring(L, "clOptDict.fromScript = clOptDict.tol * 2"), 0);
    EXPECT_EQ(kxi_clopt_getkv_d(L, "fromScript"), 5.0);
    // A script that replaces the table by a number does not crash the getters.
    ASSERT_EQ(luaL_dostring(L, "clOptDict = 7"), 0);
    EXPECT_EQ(kxi_clopt_getkv_d(L, "tol"), -1e30);
    EXPECT_EQ(kxi_clopt_setkv_d(L, "tol", 1), 2015);
    lua_close(L);
}

} // namespace
