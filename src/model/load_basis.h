/* Basis fetch of the basis writer and the writers of the other basis file
 * forms. */
#ifndef KORVA_MODEL_LOAD_BASIS_H
#define KORVA_MODEL_LOAD_BASIS_H

#include "model/model.h"

#ifdef __cplusplus
extern "C" {
#endif

/* MPS basis file, text table, basis-matrix file. */
int KXIwriteBasMPSFile(KXmodel model, const char *path);
int KXIwriteBasTxtFile(KXmodel model, const char *path);
int KXIwriteBasMtxFile(KXmodel model, const char *path);

#ifdef __cplusplus
}
#endif

#endif
