/* Time stamps and timers.
 * lt_time is passed by value: whole seconds, then milliseconds 0..999.
 * lt_get_cputime reads the wall clock (the time limits are wall-clock
 * limits); lt_get_cputime2 and lt_tic_cputime read process CPU time. */
#ifndef KORVA_ENV_TIMER_H
#define KORVA_ENV_TIMER_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct lt_time {
    int32_t sec;  /* whole seconds */
    int32_t msec; /* milliseconds, 0..999 when normalised */
} lt_time;

lt_time lt_get_realtime(void);
lt_time lt_get_cputime(void);
lt_time lt_get_cputime2(void);
lt_time lt_diff_time(const lt_time *a, const lt_time *b);
lt_time lt_add_time(const lt_time *a, const lt_time *b);
lt_time lt_max_time(lt_time a, lt_time b);
int lt_get_sec(lt_time t);
int lt_get_hsec(lt_time t);
double lt_get_dsec(lt_time t);
void lt_set_time(lt_time *target, const lt_time *source);
double lt_tic_cputime(void);

#ifdef __cplusplus
}
#endif

#endif /* KORVA_ENV_TIMER_H */
