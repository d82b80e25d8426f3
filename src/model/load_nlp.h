/* Nonlinear structure of callback-evaluated models and the dense
 * black-box loader. */
#ifndef KORVA_MODEL_LOAD_NLP_H
#define KORVA_MODEL_LOAD_NLP_H

#include "model/model.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Replaces the nonlinear objective columns alone; 2010, 2012 or 0. */
int KXloadNLPObjectiveData(KXmodel model, int nObjNlp, const int *paiObjNlp, const double *padObjNlpVal);

/* Instruction code of a dense black-box model with nCons rows and nVars
 * columns: (nCons + 1) blocks of 2 nVars + 4 words (objective first), the
 * numbers table {-1, 0, ..., nCons - 1}, and the start and length of each
 * row's block.  The arrays are allocated here (free them with KXI_Free);
 * 0, 2025 for bad sizes, 2001. */
int kxi_nlp_dense_code(int nCons, int nVars, int **code, int *n_code, double **numbers, int **row_beg,
                       int **row_len);

/* Loads a model given as an instruction list (instruction-list module). */
int KXloadInstruct(KXmodel model, int nCons, int nObjs, int nVars, int nNumbers, const int *panObjSense,
                   const char *pszConType, const char *pszVarType, const int *panInstruct, int nInstruct,
                   const int *paiVars, const double *padNumVal, const double *padVarVal, const int *paiObjBeg,
                   const int *panObjLen, const int *paiConBeg, const int *panConLen, const double *padLB,
                   const double *padUB);

#ifdef __cplusplus
}
#endif

#endif
