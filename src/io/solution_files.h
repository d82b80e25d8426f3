/* Solution files of a model: the plain fixed-column file and the framed
 * report.  Internal: the branch-and-bound search writes its incumbents
 * through KX_save_sol_file. */
#ifndef KORVA_IO_SOLUTION_FILES_H
#define KORVA_IO_SOLUTION_FILES_H

#include "korva.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Writes the plain solution file: kind 1 optimal, 2 infeasible, 3
 * unbounded, else no status word; lower null takes the model's bounds;
 * is_mip selects the class word "MIP" (else "LP").  bound is not shown.
 * 0, 2002, or the error of KXgetDimensions. */
int KX_save_sol_file(KXmodel model, const char *path, const double *primal, int kind, const double *lower,
                     const double *upper, double objective, double bound, int is_mip);
/* The plain file for the model's continuous solution: 0, 2010, 2009 (no
 * solution, or primal status 13 or 14), 2002. */
int KXxriteSolutionReport(KXmodel model, const char *path);
/* The framed report: type 0 the continuous solution, 1 the MIP solution, 2
 * the continuous solution of the interior-point solver.  0, 2010, 2009 (no
 * such solution, a MIP status it cannot report, semidefinite values or MIP
 * duals not available), 2031, 2001, 2002, or the error of a query. */
int KXwriteSolutionReport(KXmodel model, const char *path, int type);

#ifdef __cplusplus
}
#endif

#endif
