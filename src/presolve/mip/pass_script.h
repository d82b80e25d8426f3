/* Test builds: scripted answers of the presolve reductions' least forms. */
#ifndef KORVA_PRESOLVE_MIP_PASS_SCRIPT_H
#define KORVA_PRESOLVE_MIP_PASS_SCRIPT_H

#ifdef __cplusplus
extern "C" {
#endif

#if defined(KORVA_TEST_HOOKS)
struct mippre_data;
struct mippre_size;
struct poststack;

/* A test double of a least form: called with the run's work record, size
 * record and stack and one int argument of the call (the eliminator's fill
 * limit, else 0); its result is the answer.  The eliminator and the integer
 * equality rows take doubles. */
typedef int (*kxi_pass_double)(struct mippre_data *mip, struct mippre_size *size, struct poststack *stack, int arg);
/* Installs fn in place of the scripts of `name` (NULL removes it); the
 * calls are still counted. */
void kxi_test_set_pass_double(const char *name, kxi_pass_double fn);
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
