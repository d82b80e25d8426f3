/* One row of a profiler table: start stamp, accumulated time, call count,
 * id and context name (the model's profiler row). */
#ifndef KORVA_LU_PROFILER_ROW_H
#define KORVA_LU_PROFILER_ROW_H

#include "model/profiler_entry.h"

#endif /* KORVA_LU_PROFILER_ROW_H */
