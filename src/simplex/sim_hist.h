/* Circular pivot and progress histories with cycling detection. */
#ifndef KORVA_SIMPLEX_SIM_HIST_H
#define KORVA_SIMPLEX_SIM_HIST_H

#include "simplex/glp.h"

#ifdef __cplusplus
extern "C" {
#endif

void simhist_update(glp *glp, histlist *hist);
int simhist_chkcyc(glp *glp, histlist *hist, int start, int window, int threshold, int which);
int simhist_search_pivj(glp *glp, int count, int j);

#ifdef __cplusplus
}
#endif

#endif
