/* Test builds: scripted answers of the presolve reductions' least forms. */
#ifndef KORVA_PRESOLVE_MIP_PASS_SCRIPT_H
#define KORVA_PRESOLVE_MIP_PASS_SCRIPT_H

#ifdef __cplusplus
extern "C" {
#endif

#if defined(KORVA_TEST_HOOKS)
/* The least form `name` answers `code` on its next `times` calls (-1:
 * every call); the data are never changed by a scripted answer. */
void kxi_test_script_pass(const char *name, int code, int times);
/* Calls of the least form `name` since the last reset. */
int kxi_test_pass_calls(const char *name);
/* Clears every script and count. */
void kxi_test_reset_passes(void);
#endif

#ifdef __cplusplus
}
#endif

#endif
