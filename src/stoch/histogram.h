/* Histograms of integer vectors: equal-width bins (at most 100) over the
 * range of the values, and their display through a model's log. */
#ifndef KORVA_STOCH_HISTOGRAM_H
#define KORVA_STOCH_HISTOGRAM_H

#include "korva.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { KXI_HIST_MAXBINS = 100 };

typedef struct kxi_histwork {
    int nbins;                    /* bins in use */
    int total;                    /* values counted */
    double lo, width;             /* bin b covers [lo + b*width, lo + (b+1)*width) */
    int count[KXI_HIST_MAXBINS];
} kxi_histwork;

/* Counts the n values of v into at most `option` bins (100 when option is
 * 0 or beyond 100); mode is kept for the caller's display.  0, or 2010 for
 * a null work area or a null vector with n > 0. */
int kxi_whist(const int *v, int n, int option, int mode, kxi_histwork *work);
/* Logs the histogram at level 1: the title line "%s (geomean:%g)\n", then
 * one line per bin. */
int kxi_whist_disp(KXmodel model, const char *title, double geomean, const kxi_histwork *work);

#ifdef __cplusplus
}
#endif

#endif
