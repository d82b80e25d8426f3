/* The node store's calls into the working model.  Every change of a node
 * move reaches the model through these; a refused call is kept in the
 * record's sticky error (model_err) so that the next move reports it. */
#ifndef KORVA_MIP_NODES_MODEL_CALLS_H
#define KORVA_MIP_NODES_MODEL_CALLS_H

#include <stdint.h>

#include "korva.h"

struct bnb;

int bnb_KXmodifyLowerBounds(bnb *b, int count, const int *cols, const double *vals);
int bnb_KXmodifyUpperBounds(bnb *b, int count, const int *cols, const double *vals);
/* One row's right-hand side, type letter, one coefficient; cut calls by
 * pool position.  0 or 2015. */
int bnb_modify_rhs(bnb *b, int row, double value);
int bnb_modify_contype(bnb *b, int row, char type);
int bnb_modify_aj(bnb *b, int col, int row, double value);
int bnb_cut_activate(bnb *b, int pos, int on);
int bnb_cut_rhs_type(bnb *b, int pos, double rhs, char type);

/* Current values in the working model. */
double bnb_model_lb(const bnb *b, int j);
double bnb_model_ub(const bnb *b, int j);
double bnb_model_rhs(const bnb *b, int i);
/* Coefficient of row i in column j of the model, 0 when absent. */
double bnb_model_coef(const bnb *b, int j, int i);

#if defined(KORVA_TEST_HOOKS)
/* Counts of the calls above and a mask of kinds to refuse (test builds). */
enum {
    KXI_NODECALL_LB = 0x1,
    KXI_NODECALL_UB = 0x2,
    KXI_NODECALL_RHS = 0x4,
    KXI_NODECALL_TYPE = 0x8,
    KXI_NODECALL_AJ = 0x10,
    KXI_NODECALL_CUT = 0x20
};
struct kxi_node_calls {
    int lb, ub, rhs, type, aj, cut;
    int refuse; /* KXI_NODECALL_* bits */
};
kxi_node_calls *kxi_test_node_calls(void);
#endif

#endif
