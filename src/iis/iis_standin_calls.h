/* Calls of neighbouring modules that the IIS search uses before they are
 * built; iis_standins.cpp holds their least forms as weak symbols, which
 * the real ones replace. */
#ifndef KORVA_IIS_IIS_STANDIN_CALLS_H
#define KORVA_IIS_IIS_STANDIN_CALLS_H

#include "korva.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Replaces the instruction-list objective by a constant (mode 1) and puts
 * it back. */
int KXzeroOutInstructionObjective(KXmodel model, int mode);
int KXrestoreInstructionObjective(KXmodel model);
/* Slacks of the rows at the model's current point, with the nonlinear
 * rows evaluated by the local NLP solvers' own routine. */
int do_slack_feas2(KXmodel model, const double *x, double *slacks);
/* Writes the model as an MPI instruction-list file (its least form is
 * the MIP entry's stand-in). */
int KXwriteMPIFile(KXmodel model, const char *path);

#ifdef __cplusplus
}
#endif

#endif /* KORVA_IIS_IIS_STANDIN_CALLS_H */
