/* Wall-clock and CPU time stamps. */
#include "env/timer.h"

#include <sys/time.h>
#include <time.h>

#include "korva.h"

extern "C" {

lt_time lt_get_realtime(void) {
    struct timeval tv;
    gettimeofday(&tv, NULL);
    lt_time t = {(int32_t)tv.tv_sec, (int32_t)(tv.tv_usec / 1000)};
    return t;
}

lt_time lt_get_cputime(void) { return lt_get_realtime(); }

lt_time lt_get_cputime2(void) {
    double x = (double)clock() / 1000000.0;
    lt_time t;
    t.sec = (int32_t)x;
    t.msec = (int32_t)((x - t.sec) * 1000.0);
    return t;
}

lt_time lt_diff_time(const lt_time *a, const lt_time *b) {
    lt_time t = {a->sec - b->sec, a->msec - b->msec};
    if (a->msec < b->msec) {
        t.sec -= 1;
        t.msec += 1000;
    }
    return t;
}

lt_time lt_add_time(const lt_time *a, const lt_time *b) {
    lt_time t = {a->sec + b->sec, a->msec + b->msec};
    if (t.msec > 999) {
        t.sec += 1;
        t.msec -= 1000;
    }
    return t;
}

lt_time lt_max_time(lt_time a, lt_time b) {
    if (b.sec > a.sec || (b.sec == a.sec && b.msec > a.msec)) return b;
    return a;
}

int lt_get_sec(lt_time t) { return t.sec; }
int lt_get_hsec(lt_time t) { return t.sec * 100 + t.msec / 10; }
double lt_get_dsec(lt_time t) { return t.sec + t.msec / 1000.0; }
void lt_set_time(lt_time *target, const lt_time *source) { *target = *source; }
double lt_tic_cputime(void) { return (double)clock() / 1000000.0; }

double KXgetTic(void) { return lt_tic_cputime(); }

}  // extern "C"
