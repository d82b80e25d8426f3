/* Opening and closing the environment's Lua state. */
#include "script/lua_state.h"

#include <cstdlib>
#include <string>

#include "env/env.h"

extern "C" {
#include <lauxlib.h>
#include <lua-bitop.h>
#include <lua.h>
#include <lualib.h>
}

namespace {

int open_libraries(lua_State *L) {
    luaL_openlibs(L);
    lua_pushcfunction(L, luaopen_bit);
    lua_pushstring(L, "bit");
    lua_call(L, 1, 0);
    return 0;
}

struct PathExtension {
    const char *home;
};

/* package[field] = package[field] .. suffix, through the C API only: the
 * folder name is data, never Lua source. */
void append_field(lua_State *L, const char *field, const std::string &suffix) {
    lua_getfield(L, -1, field);
    std::string value = lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
    lua_pop(L, 1);
    value += suffix;
    lua_pushlstring(L, value.data(), value.size());
    lua_setfield(L, -2, field);
}

int extend_paths(lua_State *L) {
    auto *ext = static_cast<PathExtension *>(lua_touserdata(L, 1));
    const std::string home = ext->home;
    lua_getglobal(L, "package");
    if (!lua_istable(L, -1)) return luaL_error(L, "no package table");
    append_field(L, "path",
                 ";;./?.lua;;../../appl/lua/?.lua;;../../../appl/lua/?.lua;;" + home + "/lua/?.lua;;" + home +
                     "/lua/?/?.lua;;" + home + "/lua/?/init.lua");
    append_field(L, "cpath", ";;" + home + "/lua/?.dll");
    lua_pop(L, 1);
    return 0;
}

} // namespace

int kxi_lua_open(KXenv env) {
    lua_State *L = luaL_newstate();
    if (L == nullptr) return 2001;
    lua_gc(L, LUA_GCSTOP, 0);
    int rc = lua_cpcall(L, open_libraries, nullptr);
    lua_gc(L, LUA_GCRESTART, 0);
    if (rc != 0) {
        lua_close(L);
        return 2001;
    }
    env->luaState = L;
    return 0;
}

int kxi_lua_extend_paths(KXenv env) {
    const char *home = std::getenv("KORVAAPI_HOME");
    if (home == nullptr || env->luaState == nullptr) return 0;
    PathExtension ext{home};
    lua_State *L = env->luaState;
    int rc = lua_cpcall(L, extend_paths, &ext);
    if (rc != 0) {
        lua_pop(L, 1);
        return 2015;
    }
    return 0;
}

void kxi_lua_close(KXenv env) {
    if (env->luaState != nullptr) lua_close(env->luaState);
    env->luaState = nullptr;
}
