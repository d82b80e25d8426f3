/* Run control: the interrupt flag with its SIGINT handler, and the check
 * that solver loops poll (time limit, progress callbacks, interrupt). */
#ifndef KORVA_ENV_RUN_CONTROL_H
#define KORVA_ENV_RUN_CONTROL_H

#include "env/timer.h"
#include "korva.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Clears the interrupt flag and installs the SIGINT handler. */
void KXresetctrlc(void);
/* The interrupt flag: 1 after a SIGINT arrived, 0 after KXresetctrlc. */
int KXcheckctrlc(void);
/* The SIGINT handler: sets the flag (it stays installed). */
void KXcheckuserbreak(int sig);

/* 1: the time limit is reached; negative: a stop was asked for; 0: go on.
 * limit in wall-clock seconds since start, negative for none. */
int timelapsed(KXmodel model, lt_time start, int location, int force, double limit);
/* The same without the second progress hook and the MIP hooks. */
int timelapsed0(KXmodel model, lt_time start, int location, int force, double limit);

#ifdef __cplusplus
}
#endif

#endif /* KORVA_ENV_RUN_CONTROL_H */
