/* Services of the search on its working model and working data: the node
 * LP solve and its parameters, coefficient changes kept in step with the
 * column copy, row and column classes, the cut-count estimate and the log
 * of row classes; direct bound changes and implied integers; the dual
 * feasibility of node LP solutions; the integer-list compaction, switch
 * rows and row tests; the sort comparators of the tree search. */
#ifndef KORVA_MIP_BNB_BNB_SERVICES_H
#define KORVA_MIP_BNB_BNB_SERVICES_H

#include "korva.h"
#include "linalg/lmat.h"
#include "mip/bnb/bnb.h"

/* ---- working model ---- */

/* KXoptimize on the working model; its code. */
int kxi_optimize(KXmodel model, int method);
/* Writes one integer LP parameter of the working model for the search's
 * own use; the search puts these back on every exit.  0 or the code of
 * KXsetModelIntParameter. */
int bnb_set_lp_param(bnb *b, int id, int value);
/* Sets the six LP parameters of the next node solve and picks its method
 * (1 primal, 2 dual, 3 barrier); cold becomes 1 when no warm start is
 * possible. */
void init_optimizeLP(bnb *b, int warm, int usebarrier, int *method, int *cold, int noscale);

/* Coefficient changes in column j: acol (when given) and the working
 * model in step; the model's code is returned.  The list forms expect
 * the rows in the column's order; bnb_KXdeleteAj keeps the entry in acol
 * at 0. */
int bnb_KXmodifyAij(bnb *b, int i, int j, double value);
int bnb_KXmodifyAj(KXmodel model, lmat *acol, int j, int count, const int *rows, const double *values);
int bnb_KXmodifyAj(KXmodel model, lmat *acol, int j, const int *row, const double *value);
int bnb_KXdeleteAj(KXmodel model, lmat *acol, int j, int count, const int *rows);
int bnb_KXdeleteAj(KXmodel model, lmat *acol, int j, const int *row);

/* Column j from acol, else from the working model's column-major data. */
double *m_b_get_acol_valj(bnb *b, int j);
int *m_b_get_acol_subj(bnb *b, int j);
int m_b_get_acol_nnzj(bnb *b, int j);

/* Row activity bounds, row classes and column classes of the working
 * data from the search's bounds: 0, 2015 when the activity bounds cannot
 * be computed, 2001 without work memory, or the classification's code. */
int bnb_set_rowcla(bnb *b);
/* Estimate of the number of cuts the model's structure gives; 0 on any
 * failure. */
int bnb_find_nscuts(bnb *b, KXmodel model);
/* Logs the row-class counts of the model's MIP record (print level 3 and
 * above, with a log callback). */
void print_row_classes(KXmodel model, bnb *b);

#endif
