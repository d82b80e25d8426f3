#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include "env/env.h"
#include "korva.h"

namespace {

std::string lua_string(lua_State *L, const char *chunk) {
    if (luaL_dostring(L, chunk) != 0) {
        std::string err = lua_tostring(L, -1);
        lua_pop(L, 1);
        return "error: " + err;
    }
    std::string out = lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
    lua_pop(L, 1);
    return out;
}

struct EnvVar {
    std::string name, saved;
    bool had;
    EnvVar(const char *n, const char *value) : name(n) {
        const char *old = std::getenv(n);
        had = old != nullptr;
        if (had) saved = old;
        if (value)
            setenv(n, value, 1);
        else
            unsetenv(n);
    }
    ~EnvVar() {
        if (had)
            setenv(name.c_str(), saved.c_str(), 1);
        else
            unsetenv(name.c_str());
    }
};

TEST(LuaState, LibrariesOptionTableAndModulePaths) {
    struct Case {
        const char *home;
        std::string want_path_tail;
        std::string want_cpath_tail;
    } cases[] = {
        {nullptr, "", ""},
        {"/opt/k",
         ";;./?.lua;;../../appl/lua/?.lua;;../../../appl/lua/?.lua;;/opt/k/lua/?.lua;;/opt/k/lua/?/?.lua;;"
         "/opt/k/lua/?/init.lua",
         ";;/opt/k/lua/?.dll"},
        {"x\"]] os.exit(3) --",
         ";;./?.lua;;../../appl/lua/?.lua;;../../../appl/lua/?.lua;;x\"]] os.exit(3) --/lua/?.lua;;"
         "x\"]] os.exit(3) --/lua/?/?.lua;;x\"]] os.exit(3) --/lua/?/init.lua",
         ";;x\"]] os.exit(3) --/lua/?.dll"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.home ? c.home : "(unset)");
        EnvVar home("KORVAAPI_HOME", c.home);
        int err = -1;
        KXenv env = KXcreateEnv(&err, nullptr);
        ASSERT_NE(env, nullptr);
        EXPECT_EQ(err, 0);
        lua_State *L = env->luaState;
        ASSERT_NE(L, nullptr);
        EXPECT_EQ(lua_string(L, "return tostring(bit.band(6, 3))"), "2");
        EXPECT_EQ(lua_string(L, "return type(clOptDict)"), "table");
        std::string path = lua_string(L, "return package.path");
        std::string cpath = lua_string(L, "return package.cpath");
        if (!c.want_path_tail.empty()) {
            ASSERT_GE(path.size(), c.want_path_tail.size());
            EXPECT_EQ(path.substr(path.size() - c.want_path_tail.size()), c.want_path_tail);
            EXPECT_EQ(cpath.substr(cpath.size() - c.want_cpath_tail.size()), c.want_cpath_tail);
        } else {
            EXPECT_EQ(path.find("appl/lua"), std::string::npos);
        }
        EXPECT_EQ(KXdeleteEnv(&env), 0);
    }
}

TEST(LuaState, OptionCallsThroughTheEnvironment) {
    int err;
    KXenv env = KXcreateEnv(&err, nullptr);
    ASSERT_NE(env, nullptr);
    EXPECT_EQ(KXgetCLOptKVd(env, "k"), -1e30);
    EXPECT_EQ(KXsetCLOptKVd(env, "k", 2.5), 0);
    EXPECT_EQ(KXgetCLOptKVd(env, "k"), 2.5);
    EXPECT_STREQ(KXgetCLOptKVsz(env, "k"), "2.5");
    EXPECT_EQ(KXsetCLOptKVsz(env, "name", "abc"), 0);
    EXPECT_STREQ(KXgetCLOptKVsz(env, "name"), "abc");
    EXPECT_EQ(KXgetCLOptKVd(env, "name"), -1e30);

    char prog[] = "prog", ab[] = "-ab", file[] = "file";
    char *argv[] = {prog, ab, file};
    EXPECT_EQ(KXgetCLOpt(env, 3, argv, "ab"), 'a');
    EXPECT_EQ(KXgetCLOpt(env, 3, argv, "ab"), 'b');
    EXPECT_EQ(KXgetCLOpt(env, 3, argv, "ab"), -1);
    int ind = 0;
    EXPECT_EQ(KXgetCLOptInd(env, &ind), 0);
    EXPECT_EQ(ind, 2);
    char *arg = ab;
    EXPECT_EQ(KXgetCLOptArg(env, &arg), 0);
    EXPECT_EQ(arg, nullptr);

    EXPECT_EQ(KXgetCLOpt(nullptr, 3, argv, "ab"), 2010);
    EXPECT_EQ(KXgetCLOptArg(env, nullptr), 2010);
    EXPECT_EQ(KXgetCLOptInd(env, nullptr), 2010);
    EXPECT_EQ(KXgetCLOptInd(nullptr, &ind), 2010);
    EXPECT_EQ(KXsetCLOptKVd(nullptr, "k", 1), 2010);
    EXPECT_EQ(KXgetCLOptKVsz(nullptr, "k"), nullptr);
    EXPECT_EQ(KXdeleteEnv(&env), 0);
}

} // namespace
