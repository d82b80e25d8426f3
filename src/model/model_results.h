/* Result records of a model: allocate, re-size, delete.  All return 0 or
 * 2001; on 2001 the record concerned has been deleted and its field is NULL. */
#ifndef KORVA_MODEL_MODEL_RESULTS_H
#define KORVA_MODEL_MODEL_RESULTS_H

#include "model/model.h"

int KXallocateSolution(KXmodel model);
int KXreallocateSolution(KXmodel model);
int KXallocateIPMSolution(KXmodel model);
int KXdeleteSolution(ModelSolution **sol);
int KXmipallocateSolution(KXmodel model);
int KXmipreallocateSolution(KXmodel model);
int KXmipdeleteSolution(MIPSolution **sol);
int KXgopallocateSolution(KXmodel model);
int KXgopreallocateSolution(KXmodel model);
int KXgopdeleteSolution(GOPSolution **sol);

int KXallocateIISInfo(KXmodel model);
int KXdeleteIISInfo(IISInfo **info);
int KXallocateIUSInfo(KXmodel model);
int KXdeleteIUSInfo(IUSInfo **info);
int KXallocateBlockInfo(BlockInfo **info, int n_rows, int n_cols);
int KXdeleteBlockInfo(BlockInfo **info);

int KXallocateJavaHandle(KXmodel model);
int KXdeleteJavaHandle(JavaHandle **handle);

/* Rows of the solution record: the model's rows plus the cut rows in use. */
int kxi_solution_rows(const KXmodelRec *model);

#endif
