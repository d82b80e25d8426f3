/* Optimum watch of the test builds: given a known optimal point and value,
 * checks at named places of a search that the optimum has not been lost:
 * either the incumbent is optimal within the search's tolerances, or the
 * point satisfies the rows and lies in the box of the LP's node or of an
 * open node.  Steps that may remove some optimal points on purpose turn
 * the watch off for the run. */
#ifndef KORVA_MIP_NODES_OPTWATCH_H
#define KORVA_MIP_NODES_OPTWATCH_H

#if defined(KORVA_TEST_HOOKS)

struct bnb;

/* Arms the watch with x (n values) and its objective z (model sense). */
void kxi_test_optwatch_set(const double *x, int n, double z);
/* Disarms it and forgets its messages. */
void kxi_test_optwatch_clear(void);
/* 1 when the optimum is still reachable (or the watch is not armed or
 * off), 0 when it was lost; the message then names where. */
int kxi_test_optwatch_check(bnb *b, const char *where);
/* A step that keeps some optimal point but not every one: the watch stops
 * for the run and records why. */
void kxi_test_optwatch_off(bnb *b, const char *where);
/* The last failure, or why the watch is off; "" when none. */
const char *kxi_test_optwatch_message(void);

#endif

#endif
