/* The MIP service the solution report reads that belongs to the MIP
 * entry module; its least form is in report_standins.cpp. */
#ifndef KORVA_IO_REPORT_STANDIN_CALLS_H
#define KORVA_IO_REPORT_STANDIN_CALLS_H

#include "korva.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Packed X and Z matrices of the semidefinite blocks at the MIP solution. */
int KXgetMIPSDPSolution(KXmodel model, double *x, double *z);

#ifdef __cplusplus
}
#endif

#endif
