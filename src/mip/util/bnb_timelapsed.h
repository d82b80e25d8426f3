/* Run-control check of the branch-and-bound and its helpers. */
#ifndef KORVA_MIP_UTIL_BNB_TIMELAPSED_H
#define KORVA_MIP_UTIL_BNB_TIMELAPSED_H

#include "env/timer.h"
#include "korva.h"

#ifdef __cplusplus
extern "C" {
#endif

/* 0 to go on, positive when the time limit (seconds since start; negative:
 * none) is reached, negative when the callback or an interrupt asks to
 * stop.  A negative answer is latched in the model: every later call
 * answers -1 at once.  flag 1 lets the progress callback run. */
int bnb_timelapsed(KXmodel model, lt_time start, int location, int flag, double limit);

#if defined(KORVA_TEST_HOOKS)
/* Number of bnb_timelapsed calls since the last reset. */
long kxi_test_bnb_timelapsed_calls(int reset);
#endif

#ifdef __cplusplus
}
#endif

#endif /* KORVA_MIP_UTIL_BNB_TIMELAPSED_H */
