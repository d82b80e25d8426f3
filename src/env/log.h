/* Log routing shared by the library's modules.  The printf-like routines
 * themselves are public (korva.h). */
#ifndef KORVA_ENV_LOG_H
#define KORVA_ENV_LOG_H

#include "korva.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Sets the process-wide debug hook and its value (read without a lock). */
void kxi_set_debug_hook(KXenvLogFunc func, void *userData);

#ifdef __cplusplus
}
#endif

#endif /* KORVA_ENV_LOG_H */
