/* Time stamp of the model records: the timer module's lt_time. */
#ifndef KORVA_MODEL_MODEL_TIME_H
#define KORVA_MODEL_MODEL_TIME_H
#include "env/timer.h"
#endif
