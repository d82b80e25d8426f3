/* Applying and undoing node modifications on the working LP: integer
 * bounds, row activity bounds and the working model move in step.  Bound
 * changes may be deferred to the bound stacks and pushed in one call per
 * direction (bnb_update_bounds_stack).
 *
 * Switches: stacked (defer the model's bound change to the stacks), save
 * (rewrite the record with the bounds actually found; clip in undo),
 * with_bins (also the node's binary fixings). */
#ifndef KORVA_MIP_NODES_MODIFICATION_H
#define KORVA_MIP_NODES_MODIFICATION_H

#include "mip/nodes/node_pool.h"

/* Node index; returns the number of infeasibilities found (kinds 1, 2 and
 * the fixings).  A parent -1 node's own modification is not applied. */
int apply_modification(int nd, bnb *b, int stacked, int save, int with_bins);
void undo_modification(int nd, bnb *b, int stacked, int clip, int with_bins);
void undo_modification_j(int nd, bnb *b, int stacked, int clip, int with_bins, int j);
int apply_bin_modification(int nd, bnb *b, int stacked, int save);
/* Applies one fixing entry; 1 when (with save) the entry turned out
 * redundant, else 0; infeas grows by the infeasibility found. */
int apply_bin_node_modification(int entry, bnb *b, int stacked, int save, int *infeas);
void undo_bin_modification(int nd, bnb *b, int stacked, int clip);
void undo_bin_modification_j(int nd, bnb *b, int stacked, int clip, int j);

/* Per kind, on a record (a node or a temporary one); 0 or 2015. */
int upperbound_apply(node *rec, bnb *b, int stacked, int save, int *infeas);
int lowerbound_apply(node *rec, bnb *b, int stacked, int save, int *infeas);
int upperbound_undo(node *rec, bnb *b, int stacked, int clip);
int lowerbound_undo(node *rec, bnb *b, int stacked, int clip);
int upperbound_cont_apply(node *rec, bnb *b);
int upperbound_cont_undo(node *rec, bnb *b);
int lowerbound_cont_apply(node *rec, bnb *b);
int lowerbound_cont_undo(node *rec, bnb *b);
int rhs_apply(node *rec, bnb *b);
int rhs_undo(node *rec, bnb *b);
int contype_apply(node *rec, bnb *b);
int contype_undo(node *rec, bnb *b);
int contype_apply_le(node *rec, bnb *b);
int contype_apply_ge(node *rec, bnb *b);
int contype_apply_eq(node *rec, bnb *b);
int contype_undo_gcons(node *rec, bnb *b);
int gubbound_apply(node *rec, bnb *b, int stacked, int save);
int gubbound_undo(node *rec, bnb *b, int stacked, int clip);
int coe_apply_ge(node *rec, bnb *b, int save);
int coe_apply_le(node *rec, bnb *b, int save);
int coe_undo_ge(node *rec, bnb *b, int clip);
int coe_undo_le(node *rec, bnb *b, int clip);

/* Pushes both bound stacks to the model (only bounds that differ from the
 * model's); values: n doubles of work.  0 or 2015. */
int bnb_update_bounds_stack(bnb *b, double *values);

/* Row flag of a row whose coefficients were changed in the tree. */
enum { ROW_COEF_CHANGED = 0x80000 };

#endif
