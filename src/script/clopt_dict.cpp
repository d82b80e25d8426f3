/* The command-line option dictionary in the Lua state. */
#include "script/clopt_dict.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

namespace {

const char *const kDictName = "clOptDict";
/* Registry table that keeps the texts handed out by the getter alive. */
const char *const kTextsKey = "korva.clOptTexts";

/* Pushes the dictionary; false (nothing pushed) when it is not a table. */
bool push_dict(lua_State *L) {
    lua_getglobal(L, kDictName);
    if (lua_istable(L, -1)) return true;
    lua_pop(L, 1);
    return false;
}

/* Pushes the stored value of name (nil when absent); false when no table. */
bool push_value(lua_State *L, const char *name) {
    if (!push_dict(L)) return false;
    lua_pushstring(L, name);
    lua_rawget(L, -2);
    lua_remove(L, -2);
    return true;
}

} // namespace

int kxclopt_new_dict(lua_State *L) {
    if (L == nullptr) return 2010;
    lua_getglobal(L, kDictName);
    bool exists = !lua_isnil(L, -1);
    lua_pop(L, 1);
    if (exists) return 2015;
    lua_newtable(L);
    lua_setglobal(L, kDictName);
    return 0;
}

int kxi_clopt_setkv_d(lua_State *L, const char *name, double value) {
    if (L == nullptr) return 2015;
    if (name == nullptr) return 2010;
    if (!push_dict(L)) return 2015;
    lua_pushstring(L, name);
    lua_pushnumber(L, value);
    lua_rawset(L, -3);
    lua_pop(L, 1);
    return 0;
}

int kxi_clopt_setkv_sz(lua_State *L, const char *name, const char *text) {
    if (L == nullptr) return 2015;
    if (name == nullptr || text == nullptr) return 2010;
    if (!push_dict(L)) return 2015;
    lua_pushstring(L, name);
    lua_pushstring(L, text);
    lua_rawset(L, -3);
    lua_pop(L, 1);
    return 0;
}

double kxi_clopt_getkv_d(lua_State *L, const char *name) {
    if (L == nullptr || name == nullptr) return -1e30;
    int top = lua_gettop(L);
    double result = -1e30;
    if (push_value(L, name) && lua_isnumber(L, -1)) result = lua_tonumber(L, -1);
    lua_settop(L, top);
    return result;
}

const char *kxi_clopt_getkv_sz(lua_State *L, const char *name) {
    if (L == nullptr || name == nullptr) return nullptr;
    int top = lua_gettop(L);
    const char *result = nullptr;
    if (push_value(L, name) && (lua_type(L, -1) == LUA_TSTRING || lua_type(L, -1) == LUA_TNUMBER)) {
        /* A number becomes its text form on the stack: keep that string in
         * the registry table under the name, then hand out its characters. */
        lua_pushvalue(L, -1);
        const char *text = lua_tostring(L, -1);
        lua_getfield(L, LUA_REGISTRYINDEX, kTextsKey);
        if (!lua_istable(L, -1)) {
            lua_pop(L, 1);
            lua_newtable(L);
            lua_pushvalue(L, -1);
            lua_setfield(L, LUA_REGISTRYINDEX, kTextsKey);
        }
        lua_pushstring(L, name);
        lua_pushvalue(L, -3);
        lua_rawset(L, -3);
        result = text;
    }
    lua_settop(L, top);
    return result;
}
