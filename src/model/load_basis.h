/* Basis fetch of the basis writer and the writers of the other basis file
 * forms. */
#ifndef KORVA_MODEL_LOAD_BASIS_H
#define KORVA_MODEL_LOAD_BASIS_H

#include "model/model.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Copies the statuses of the solution record: n columns, then the rows
 * with the cut-pool rows; 2009 without a basis. */
int kxi_basis_fetch(KXmodel model, int *col_status, int *row_status);

/* MPS basis file, text table, basis-matrix file. */
int KXIwriteBasMPSFile(KXmodel model, const char *path);
int KXIwriteBasTxtFile(KXmodel model, const char *path);
int KXIwriteBasMtxFile(KXmodel model, const char *path);

#ifdef __cplusplus
}
#endif

#endif
