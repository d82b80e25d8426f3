/* The command-line option dictionary: the global table "clOptDict" of an
 * environment's Lua state, holding numbers and texts by name, shared by the
 * host's option calls and by scripts. */
#ifndef KORVA_SCRIPT_CLOPT_DICT_H
#define KORVA_SCRIPT_CLOPT_DICT_H

#include "korva.h"

struct lua_State;

/* Creates the empty table: 0; 2015 when it exists; 2010 for a NULL state. */
int kxclopt_new_dict(struct lua_State *L);

/* The same operations on a given state; the environment forms below use the
 * environment's state.  Setters: 0, 2015 without state or table, 2010 for a
 * NULL name or text.  The getters leave the stack as they found it: returned
 * texts are kept alive in a registry table until the key is read again after
 * a change. */
int kxi_clopt_setkv_d(struct lua_State *L, const char *name, double value);
double kxi_clopt_getkv_d(struct lua_State *L, const char *name);
int kxi_clopt_setkv_sz(struct lua_State *L, const char *name, const char *text);
const char *kxi_clopt_getkv_sz(struct lua_State *L, const char *name);

/* The environment's store (what the exported option calls forward to). */
int kxclopt_setkv_d(KXenv env, const char *name, double value);
double kxclopt_getkv_d(KXenv env, const char *name);
int kxclopt_setkv_sz(KXenv env, const char *name, const char *text);
const char *kxclopt_getkv_sz(KXenv env, const char *name);

#endif /* KORVA_SCRIPT_CLOPT_DICT_H */
