/* Services of neighbouring MIP modules that the presolve toolkit calls.
 * Where the module is not built yet its least form stands in (stand-ins.cpp
 * in this folder). */
#ifndef KORVA_PRESOLVE_MIP_NEIGHBOURS_H
#define KORVA_PRESOLVE_MIP_NEIGHBOURS_H

#include "mip/data/root_analyses.h"
#include "mip/util/arith.h"
#include "presolve/mip/mippre_data.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Duplicate singleton columns of one row: 0 nothing done, 1 or 2 reduced,
 * 3 a record failed, -2 unbounded. */
int mippre_check_dup_sing(mippre_data *pd, poststack *stack, const BandBPam *pam, mippre_size *counts, int n,
                          int *list, void *unused, int zero);
/* Rows of column j with two structural entries made redundant by another:
 * -1 contradiction, 1 a row removed, 0 otherwise. */
int mip_check_j_dup_row2(mippre_data *pd, int j, poststack *stack, const BandBPam *pam, mippre_size *counts,
                         void *bounds1, void *bounds2, int *work, int work_cap, int *list1, int *list2);

#ifdef __cplusplus
}
#endif

#endif
