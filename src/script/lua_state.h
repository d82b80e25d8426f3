/* The environment's Lua state: opened with the standard libraries and "bit",
 * its module paths extended from KORVAAPI_HOME, closed with the environment. */
#ifndef KORVA_SCRIPT_LUA_STATE_H
#define KORVA_SCRIPT_LUA_STATE_H

#include "korva.h"

/* Creates the state into env->luaState: 0 or 2001. */
int kxi_lua_open(KXenv env);
/* Appends the KORVAAPI_HOME folders to package.path and package.cpath when
 * the variable is set: 0, or 2015 when the paths could not be changed. */
int kxi_lua_extend_paths(KXenv env);
/* Closes the state and clears env->luaState. */
void kxi_lua_close(KXenv env);

#endif /* KORVA_SCRIPT_LUA_STATE_H */
