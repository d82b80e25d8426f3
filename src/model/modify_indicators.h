/* Big-M rewrite of indicator constraints before a MIP solve, and its
 * undo afterwards. */
#ifndef KORVA_MODEL_MODIFY_INDICATORS_H
#define KORVA_MODEL_MODIFY_INDICATORS_H

#include "model/model.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Rewrites every indicator row with the big-M value KX_DPARAM_MIP_LBIGM;
 * equality rows get a 'G' companion row appended.  0 (also when already
 * applied), 2025 for an indicator column that is not 0-1 integer (nothing
 * changed), 2001, or a code of the calls it makes.  `unused` is ignored. */
int KXIapplyIndic(KXmodel model, int unused);
/* Removes the companion rows and restores the rows' types and right-hand
 * sides; the indicator column's coefficient in its row becomes 0. */
int KXIundoApplyIndic(KXmodel model, int unused);

#ifdef __cplusplus
}
#endif

#endif
