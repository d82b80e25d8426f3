/* LP diagnostics: histograms of per-column and per-row integer vectors and
 * the simplex instance's own log line. */
#ifndef KORVA_OPTIMIZE_LP_DIAGNOSTICS_H
#define KORVA_OPTIMIZE_LP_DIAGNOSTICS_H

#include "simplex/glp.h"
#include "stoch/histogram.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Logs histograms of colvec (the model's n columns) and rowvec (its m
 * rows) when prtsw is set; nothing otherwise.  0. */
int kxi_glp_whist(KXmodel model, const int *colvec, const char *coltitle, int colopt, const int *rowvec,
                  const char *rowtitle, double colgm, double rowgm, kxi_histwork work, int prtsw, int mode);
/* The same over explicit lengths (instances whose sizes differ from the
 * model's). */
int kxi_glp_whist_n(KXmodel model, const int *colvec, int n, const char *coltitle, int colopt, const int *rowvec,
                    int m, const char *rowtitle, double colgm, double rowgm, int prtsw, int mode);
/* Formats a line to the instance's log routine; the length, or 0. */
int kxi_spx_log(glp *instance, int sw, const char *fmt, ...);

#ifdef __cplusplus
}
#endif

#endif
