/* MIP services the solution report reads that belong to the MIP entry
 * module; their least forms are in report_standins.cpp. */
#ifndef KORVA_IO_REPORT_STANDIN_CALLS_H
#define KORVA_IO_REPORT_STANDIN_CALLS_H

#include "korva.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Row slacks of the model's MIP solution: 2009 without a MIP solution of
 * status 1, 5 or 8. */
int KXgetMIPSlacks(KXmodel model, double *slacks);
/* Packed X and Z matrices of the semidefinite blocks at the MIP solution. */
int KXgetMIPSDPSolution(KXmodel model, double *x, double *z);

#ifdef __cplusplus
}
#endif

#endif
