/* The two common trace lines of status changes and refactorisation
 * requests. */
#ifndef KORVA_SIMPLEX_SPX_TRACE_H
#define KORVA_SIMPLEX_SPX_TRACE_H

#include "simplex/glp.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Name of a refactorisation request code ("WFACT_..."). */
const char *kxi_wfact_name(int w);
/* Name of an exit status ("XSTAT_..."). */
const char *kxi_xstat_name(int s);
/* Requests refactorisation w: traces it when prtfg is non-zero, counts it
 * and stores it in wfact. */
void kxi_new_wfact(glp *glp, int w, const char *file, int line);
/* Sets xstat to s when it differs, with its trace line. */
void kxi_new_xstat(glp *glp, int s, const char *file, int line);

#ifdef __cplusplus
}
#endif

#endif
