/* Time stamp of the model records until the timer module provides it. */
#ifndef KORVA_MODEL_MODEL_TIME_H
#define KORVA_MODEL_MODEL_TIME_H
typedef struct lt_time {
    int sec;  /* whole seconds */
    int msec; /* milliseconds 0..999 */
} lt_time;
#endif
