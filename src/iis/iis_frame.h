/* Run frame shared by the deletion/additive, elastic and binary-search
 * filter runs: set-up of the elastic working model, the first solve, the
 * column and sufficiency phases, and the restore step. */
#ifndef KORVA_IIS_IIS_FRAME_H
#define KORVA_IIS_IIS_FRAME_H

#include "iis/iis_uinfo.h"

/* Variants of the frame. */
enum { IIS_FRAME_DAF = 0, IIS_FRAME_ELASTIC = 1, IIS_FRAME_DFBS = 2, IIS_FRAME_GBS = 3 };

typedef struct iis_phases {
    int R, SR, C, SC, INTS, SETS;
} iis_phases;

/* Outputs of a run: the IIS record's fields. */
typedef struct iis_outputs {
    int *nSufRows, *nIISRows, *rows;
    int *nSufCols, *nIISCols, *cols, *bndTypes;
    int *nSufInts, *nIISInts, *ints;
    int *nSufSets, *nIISSets, *sets;
} iis_outputs;

#ifdef __cplusplus
extern "C" {
#endif

/* Steps up to the priority lists; u must be zeroed by the caller. */
int iis_frame_begin(KXmodel model, iis_uinfo *u, int variant, iis_phases *ph);
/* Necessary columns and integer restrictions after the row phase. */
int iis_frame_necessity(KXmodel model, iis_uinfo *u, int variant, const iis_phases *ph, const iis_outputs *o);
/* Elastic model reset of the binary-search runs: elastic columns closed,
 * user bounds and types back. */
int iis_frame_reset_elastic(KXmodel model, iis_uinfo *u);
/* Sufficient rows, columns and integer restrictions. */
int iis_frame_sufficiency(KXmodel model, iis_uinfo *u, int variant, const iis_phases *ph, const iis_outputs *o);
/* Binary searches: the rows of A whose elastic columns are in use after a
 * feasible trial go to act with their merit raised by 1.0; when none is,
 * the first row of A does. */
int iis_bsearch_active_rows(KXmodel model, iis_uinfo *u, tavl_tree *A, tavl_tree *act);
/* Restore step; returns rc. */
int iis_frame_end(KXmodel model, iis_uinfo *u, int rc);

#ifdef __cplusplus
}
#endif

#endif /* KORVA_IIS_IIS_FRAME_H */
