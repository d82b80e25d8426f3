/* Copies of MIP solution records. */
#ifndef KORVA_MIP_MIPSOL_COPY_H
#define KORVA_MIP_MIPSOL_COPY_H

#include "model/model.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Copies the scalar fields of source into target.  With flag set the target
 * gets fresh copies of the arrays the source holds (columns or rows
 * entries); with flag clear they are copied into the target's existing
 * arrays.  0 or 2001. */
int bnb_util_copy_mipsol(const MIPSolution *source, MIPSolution *target, int columns, int rows, int flag);

#ifdef __cplusplus
}
#endif

#endif
