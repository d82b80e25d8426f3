/* Steps of environment creation and deletion that belong to other areas.
 *
 * The environment's life cycle calls these in a fixed order.  Each returns 0
 * on success or an error code; where creation ignores a step's result the
 * comment says so.  Every release step must cope with fields still NULL,
 * because a failed creation is undone through KXdeleteEnv.
 *
 * param_hooks.cpp holds the parameter-block steps, base_hooks.cpp the Lua
 * state, option dictionary, tuner and run-time library steps.
 */
#ifndef KORVA_ENV_ENV_HOOKS_H
#define KORVA_ENV_ENV_HOOKS_H

#include "env/env.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- parameter blocks (param_hooks.cpp) ---- */
/* Allocates the blocks with their defaults in the order solver, simplex,
 * branch-and-bound, NLP, global, IIS, common, stochastic; 0 or 2001. */
int kxi_hook_load_param_blocks(KXenv env);
/* Writes the interior-point defaults into splexPam; 0 or an error code. */
int kxi_hook_load_ipm_defaults(KXenv env);
/* Counts, sorts (under the critical section delenv_universe), copies, binds
 * and indexes the parameter catalogue; 0, 2001 or 2015. */
int kxi_hook_prepare_catalogue(KXenv env);
/* Frees the parameter blocks (splexPam, bandbPam, nlpPam, gopPam, iisPam,
 * solverPam, commonPam, spPam), then AllPamItems and AllPamIndex, setting
 * each field to NULL. */
int kxi_hook_free_param_blocks(KXenv env);
/* The environment's KX_IPARAM_DIVIVIZ_LOG_LEVEL (0 without a solver block). */
int kxi_hook_diviviz_log_level(KXenv env);

/* ---- base services (base_hooks.cpp) ---- */
/* Writes the default library file names into commonPam. */
int kxi_hook_default_library_names(KXenv env);
/* Quietly tries to load the outside conic solver; result ignored. */
int kxi_hook_load_conic_solver(KXenv env);
/* Creates the Lua state with its libraries; 0 or 2001. */
int kxi_hook_open_lua(KXenv env);
/* When KORVAAPI_HOME is set, appends its module folders to package.path and
 * package.cpath through the Lua C API (never as Lua source); result ignored. */
int kxi_hook_lua_startup(KXenv env);
/* Loads the toolbox for this environment; the caller holds the critical
 * section load_quvex; result ignored. */
int kxi_hook_load_toolbox(KXenv env);
/* Empties the tuner and creates the option dictionary; result ignored. */
int kxi_hook_tuner_and_options(KXenv env);
/* Releases the outside conic solver's environment of this environment. */
int kxi_hook_free_conic_env(KXenv env);
/* Closes the Lua state and clears luaState. */
int kxi_hook_close_lua(KXenv env);
/* Empties the tuner state. */
int kxi_hook_clear_tuner(KXenv env);
/* Unloads every run-time library of this environment, then disposes of its
 * toolbox environment. */
int kxi_hook_unload_libraries(KXenv env);
/* At process exit: closes the process-wide toolbox library, the process-wide
 * copy of the other build and the CLP pseudo environment. */
int kxi_hook_exit_process_libraries(void);

#ifdef __cplusplus
}
#endif

#endif /* KORVA_ENV_ENV_HOOKS_H */
