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

/* ---- bound changes outside the node mechanism ----
 * Each keeps the row activity bounds of the working data in step. */

/* Moves one bound of integer column j to value (integer bounds only when
 * tighter; the real bound, the probe array and the model always): the
 * model's code. */
int change_bound2(bnb *b, int j, int upper, int *plb, int *pub, int value);
/* Fixes integer column j at plb (atlower) or pub: the model's code. */
int fixe_var(bnb *b, int j, int atlower, int *plb, int *pub);
/* Widens the caller's bounds of the continuous columns back to the search's. */
void restore_cont_bounds(bnb *b, double *lb, double *ub);
/* Rounds the bounds of an implied-integer column (continuous, product of
 * binaries) in place. */
void check_imp_int_j(bnb *b, int j, double *lbj, double *ubj);
/* The same over every such column with open bounds; with tomodel also into
 * lb2/ub2 and the working model.  1 when a bound changed. */
int check_imp_ints(bnb *b, double *lb, double *ub, double *lb2, double *ub2, int tomodel);
/* The tree's implied bounds of one integer column from the objective row
 * (first < 0, or a row index -1 among rows; source -2) and its rows from
 * position first; special becomes 1 when a bound comes from a GUB row.
 * Nothing is rounded.  rowref NULL: stale rows take their right-hand
 * sides from the working model. */
void bnb_find_imply_bounds_int(int first, bnb *b, const double *lb, const double *ub, const double *rowref, int nnz,
                               const int *rows, const double *coefs, double a, double objhi, double curlb,
                               double curub, int lbfin, int ubfin, int *haslb, int *hasub, int *lbrow, int *ubrow,
                               double *newlb, double *newub, int *special);

/* ---- dual feasibility of node LP solutions ----
 * Read the working model's solution record over its rows and the cut rows
 * after them; nothing is checked with the switch dual_check_off or on a
 * model with quadratic or nonlinear terms (no valid dual bound there). */

/* 1 when the duals are feasible within min(feastol, 1e-7) and the dual
 * objective matches the primal one (or, with usebound, reaches bound);
 * else 0.  The outputs stay unwritten when nothing is checked. */
int make_dual_feas(bnb *b, double *dualobj, double *maxinf, int usebound, double bound);
/* Relative dual infeasibility, at least dinf_floor; dinf_default when it
 * cannot be measured. */
double cal_rel_dual_feas(bnb *b);
#if defined(KORVA_TEST_HOOKS)
/* Replaces the count of cut rows (KXgetCutsInfo) in test builds; NULL
 * restores it. */
extern "C" void kxi_test_set_cuts_info(int (*fn)(KXmodel, int *, char *));
#endif
/* ---- integer list, switch rows, row tests ---- */

/* Bits of the per-integer marks (int_flags) read and set here. */
enum {
    BNB_INT_TREE_BOUND = 0x10,     /* a bound of the integer was changed in the tree */
    BNB_INT_FIXED_FOR_GOOD = 0x20  /* fixed for the rest of the search: may leave the list */
};
/* Adds a per-integer array to the table the compaction walks: the address
 * of the array pointer, the element size and the elements per integer.
 * 0, or 2015 for a bad entry or a full table. */
int bnb_register_int_array(bnb *b, void **where, int elem_size, int per_int);
/* Takes the integers fixed for good out of the integer list (at least one
 * stays), moving every per-integer array along and listing the columns
 * removed.  0 or 2001. */
int compress_int_vars(bnb *b);
/* 1 when row i links one open binary to one other column once fixed
 * columns move to the right-hand side (coefficients and rhs in the row's
 * <= form); binj/othj -1 when not found. */
int get_sb_row(int i, bnb *b, int *binj, int *othj, double *abin, double *aoth, double *rhs);
/* Whether changing coefficient a of row i to newa is worth it: clears
 * accept when not; a tiny a becomes 0. */
void test_naij(double *a, int *accept, int i, bnb *b, double newa, double tol, double zerotol);
/* -1 (or -i-1 for a <= row) when row i cannot be satisfied within tol, 1
 * when an inequality can never bind, else 0. */
int is_row_infeas(const lpdata *lp, int i, double tol);

/* ---- bound changes recorded in the tree ----
 * cur is the pool index of the current node (-1: none; the change then
 * goes straight into the search's state) and *curnode the caller's pointer
 * to it, refreshed on return (the pool may move).  lownode/upnode map each
 * integer to 1 + the pool index of a node already carrying a change of
 * that bound (0 none); they belong to the caller. */

/* Makes newn the parent of nd in nd's place (the branching module's). */
void node_insert_parent(int nd, int newn, bnb *b, int merge);
/* One integer bound: 0, or 2001 when no free node is left. */
int modify_int_bound_tree(bnb *b, int k, int j, int upper, int newval, int cur, int *lownode, int *upnode,
                          node **curnode);
/* One continuous bound, kept as a double: 0 or the code of the node pool
 * or of the working model. */
int make_cont_node(bnb *b, int j, int upper, int cur, node **curnode, double newval, double oldval);
/* New lower and/or upper integer bounds of column j found by tree
 * tightening: binaries as fixings on the current node's chain, others as
 * modification nodes (one per bound and integer through the maps).  status
 * becomes at least 1 after a recorded change, one more when a node change
 * cuts the LP value off by more than the integrality tolerance. */
void change_bounds(bnb *b, int k, int j, int dolower, int checklower, int oldlb, int newlb, double curlb,
                   double xlower, int doupper, int checkupper, int oldub, int newub, double curub, double xupper,
                   float estimate, node **curnode, int *cur, int *nnewnodes, int *nchanges, int *status, int xtest,
                   int *lownode, int *upnode, double *lb, double *ub);

/* ---- node-tree maintenance ---- */

/* Removes node bi (and frees c too when c != -1), its children taking its
 * place under its parent; a sibling of bi stays.  0, or 2015 when bi has
 * two children and a sibling (nothing changes; debug builds assert). */
int remove_node(bnb *b, int bi, int c);
/* Collapses the chain of single-child nodes below bi into one node:
 * 0, or the pool's code when no binary-fixing entry is left (the tree
 * stays consistent). */
int bnb_compress_tree(bnb *b, int bi);
/* Moves node nd's binary fixings to its parent (when nd is the only child)
 * or to its only child. */
void try_transfer_previous_next(int nd, bnb *b);
/* Marks, per integer, the node (bi + 1) whose chain fixes it at one or at
 * zero; a fixing already marked by an earlier node is dropped. */
void set_bin_marker(bnb *b, int bi, int *atone, int *atzero);
/* Pushes the backtrack pool into the node heap, keeping a first node at
 * the best bound and, with keep 1, the last one.  0, or 2001 when the heap
 * is full: the pool then keeps only the nodes not pushed. */
int reduce_backtrac_pool(bnb *b, int keep);
int reduce_backtrac_pool_ipt(bnb *b, int keep, int h);

/* ---- reduced-cost records and node keys ----
 * Values are sense-adjusted (times objsign): larger means more costly.
 * They feed reduced-cost fixing, so they are kept as doubles. */

/* Refreshes the records from an LP solution, which must be optimal (the
 * records are valid bounds only then): rc the reduced costs, rcup/rcdn per
 * column, rowrc per row (only with rowflag, the row flags); mode 1 also
 * refreshes continuous columns.  The old values are rises above z, the
 * objective they were made at; they are carried to the reference value
 * rc_ref_obj, the objective of the solution rc comes from. */
void update_rc(bnb *b, const double *rc, const int *rowflag, double *rcup, double *rcdn, double *rowrc, double z,
               int mode);
/* Raises the records of switch columns from their controlled columns. */
void update_rc_use_sc(bnb *b, const double *rc, double *rcup, double *rcdn);
/* Sums, into cost0 and cost1, the reduced costs of the literals in
 * conflict with column j at 0 and at 1; buf holds an adjacency list; the
 * columns used are marked (consume: negated, -(n+1) for 0) and listed. */
void improve_rc_use_probe_graph(bnb *b, int j, int *buf, const double *rc, double *cost0, double *cost1, int *marks,
                                int *list, int *nlist, int consume);
/* Heap key: how many whole units the integer bounds exclude the incumbent
 * by (0 without one), at most INT_MAX; _indep over the current block. */
int bnb_cal_LB_val(bnb *b);
int bnb_cal_LB_val_indep(bnb *b);
/* Adds column j's best objective contribution at its bounds to acc
 * (nothing for an infinite bound); returns its sense-adjusted cost. */
double remove_j3_rub_obj(bnb *b, const double *lb, const double *ub, double *acc, int j);

/* ---- sort comparators (qsort; NaN keys after every number, equal to NaN) ---- */

struct bnb_iw_rec {   /* compare_f_sort2, compare_w_sort2, compare_w_sort_inv */
    int32_t index;
    float weight;
};
struct bnb_lift_rec { /* compare_lift_el_i: 24 bytes, int key in the second word */
    int32_t index;
    int32_t key;
    double value;
    double aux;
};
struct bnb_ikw_rec {  /* compare_if_sort: 12 bytes */
    int32_t index;
    int32_t key;
    float weight;
};
struct bnb_isw_rec {  /* compare_if_sort2: 12 bytes */
    int32_t index;
    float score;
    float weight;
};
struct bnb_key_rec {  /* compare_key_sort: 32 bytes, double key in the fourth word */
    double a, b, c;
    double key;
};
struct bnb_sortar_rec { /* compare_sortar: 16 bytes, double key in the second word */
    double first;
    double key;
};
struct bnb_cost_rec { /* compare_mod_cost_sort: 16 bytes, double in the first word */
    double value;
    int32_t index;
    int32_t aux;
};
int compare_f_sort2(const void *a, const void *b);
int compare_w_sort2(const void *a, const void *b);
int compare_w_sort_inv(const void *a, const void *b);
int compare_lift_el_i(const void *a, const void *b);
int compare_if_sort(const void *a, const void *b);
int compare_if_sort2(const void *a, const void *b);
int compare_key_sort(const void *a, const void *b);
int compare_sortar(const void *a, const void *b);
int compare_mod_cost_sort(const void *a, const void *b);

#endif
