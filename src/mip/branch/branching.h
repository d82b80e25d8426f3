/* Branching at a solved node: the fractional-list fixing, the choice of a
 * branching object (a column by rule, pseudocosts or strong branching; an
 * objective cut; a GUB row), the children with their bounds, estimates and
 * basis references, nodes inserted above others to carry a change on the
 * path, and the objective-step bounds every node bound passes through.
 *
 * All routines work on one search record; nodes are pool indices (-1 for
 * none or for the top of the search).  Fixing routines return a count of
 * changes, -1 for a proven infeasibility and -2 for exhausted memory. */
#ifndef KORVA_MIP_BRANCH_BRANCHING_H
#define KORVA_MIP_BRANCH_BRANCHING_H

#include <stdint.h>

#include "mip/bnb/bnb.h"
#include "mip/nodes/heap.h"
#include "mip/nodes/node_pool.h"

/* What strong branching learnt about one branch of a column. */
struct sb_child {
    int32_t valid;   /* the trial ran and its fields hold */
    int32_t nfrac;   /* fractional columns of the trial LP */
    double bound;    /* the trial's bound, internal sense */
    int32_t nrounds; /* passes allowed to the child's dual tightening */
};

/* The down half and the up half of the chosen column; the up half belongs
 * to the up (left) child, the down half to the down (right) child. */
struct sb_outcome {
    sb_child down;
    sb_child up;
};

/* Strong-branching trials of one node, read by the objective cut. */
enum { SB_LOG_CAP = 100 };
struct sb_log_half {
    int32_t valid;
    double bound; /* trial LP objective, model sense */
};
struct sb_log_entry {
    int32_t column;
    sb_log_half down;
    sb_log_half up;
    int32_t ip;    /* the column's integer part */
    double frac;   /* its fractional part */
};
struct sb_log {
    int32_t count;
    sb_log_entry entries[SB_LOG_CAP];
};

/* What the branching step hands to strong branching about the node's
 * duals and reduced costs. */
struct branch_dual_info {
    double *saved_rc;       /* the node's reduced costs after fixing, one per column */
    double objcut_mult;
    int32_t objcut_binding;
    int32_t use_rc;         /* the reduced costs may fix in the children */
    float *rc_val;          /* reduced-cost candidate list, or none */
    int32_t *rc_col;
    int32_t rc_count;
    int32_t rc_small;       /* open integers left out for a reduced cost of 1e-6 or less */
    double node_obj;
    double rc_max;
};

/* ---- children and inserted parents ---- */

/* Two children of node on column col (one when col is fixed): the up
 * child (left) x >= floor + 1, the down child (right) x <= floor; a
 * negative f asks for the split one unit lower.  outcome (or none) gives
 * strong-branching bounds and counts; stop (or none) is set when an
 * implication node was made.  0 or 2001. */
int make_sons(bnb *b, int nd, int nfrac, int col, int floor_val, const sb_outcome *outcome, double f, int *stop);
/* Two fresh children of nd, linked as its left and right child and
 * counted open: 0 or 2001 (nothing taken). */
int take_two_children(bnb *b, int nd, int *left, int *right);
/* One integer bound of column j (side 0 lower, 1 upper) recorded at nd
 * (inserted above it) or, for nd -1, made for the whole search (top and
 * model bounds follow); the model's bounds are brought up to date.
 * 0, 2001, or 2015 when the model refuses. */
int record_int_bound(bnb *b, int nd, int j, int side, int value);
/* Links newn between nd and its parent; merge > 0 merges equal bound
 * modifications of one column. */
void node_insert_parent(int nd, int newn, bnb *b, int merge);
/* One integer bound change recorded as a node and applied at once: side 0
 * raises the lower bound of col to value, other sides lower the upper
 * bound.  mode 1 inserts the change above nd, mode 0 hangs it below nd;
 * nd -1 makes a free-standing node (parent -2) that the caller frees.
 * out receives the node that carries the change.  0 or 2001. */
int make_node_mod_bound(int nd, int side, int col, int value, bnb *b, int *out, int mode);
/* Tightens a fresh child by propagation and reduced-cost fixing and
 * records the changes at the child; the working LP and the integer bounds
 * are left as found.  save: 4 nint ints; work: work_cap ints (at least
 * 2 nint).  Count of changes, 0, -1 infeasible child, -2 memory. */
int do_dual_tig_node(bnb *b, int child, int passes, int *save, int *work, int work_cap);

/* ---- pseudo estimates and selection rules ---- */

/* Objective-based child estimates of the listed columns (classes 10, 11). */
void node_calculate_psoudo_estimates(bnb *b, int n, const int *cols, const double *x);
/* The node rule: position in the list or -1.  obj is the node LP
 * objective in the model's sense; ref (or none) reference values per
 * column. */
int node_naiveSelectVar2(double obj, int n, const int *cols, const double *f, const int *ip, bnb *b,
                         const double *ref, int depth);
/* Most fractional column, ties by the pseudocost product. */
int node_naiveSelectVar_feas(int n, const int *cols, const double *f, bnb *b);
/* The single best strong-branching candidate; candidates with unknown
 * pseudocosts move to the back (all three arrays) and are counted in cnt. */
int node_naiveSelectVar_qp3(int n, int *cols, int *cnt, double *f, int *ip, bnb *b, double obj);
int node_naiveSelectVar3(int n, int *cols, int *cnt, double *f, int *ip, bnb *b, double g);
/* Weights of the strong-branching candidates; the pairs from s on are
 * sorted and the array is rewritten as the list of positions in order. */
struct branch_wpair {
    int32_t index;
    float weight;
};
void node_sortlist_useweigth_qp(double obj, int n, const double *f, const int *cols, const int *ip, bnb *b,
                                branch_wpair *pairs, int mode, int s);
/* Larger weight first, equal weights by the smaller index. */
int compare_w_sort_desc(const void *a, const void *b);

/* ---- fixing on lists ---- */

/* Implied bounds for the listed columns, recorded at nd (-1: the top);
 * entries that became fixed or whose floor left the new bounds leave the
 * list (the last entry fills the gap).  Entries removed, -1, -2. */
int node_check_frac_list(bnb *b, int nd, int *count, int *cols, double *fracpart, int *floors, int *mark_lb,
                         int *mark_ub, int *cg_list);
/* Implied bounds for cols[i], i != skip; negative entries are passed
 * over.  Changes recorded, -1, -2. */
int strong_check_frac_list(bnb *b, int nd, int skip, int count, const int *cols, int *cg_list);
/* After column j was fixed: forces its GUB rows and class-1 equality
 * rows, names one open column of each undecided row in mark_list.
 * Changes recorded, -1, -2. */
int strong_check_gub_rows_invar(bnb *b, int j, int nd, int *cg_list, int *nmark, int *mark_list);

#if defined(KORVA_TEST_HOOKS)
/* Replaces bnb_ip_fix_j for the fixing routines in test builds; NULL
 * restores it. */
typedef int (*kxi_ip_fix_fn)(bnb *b, int j, int down, int *lo, int *hi, int *flag);
void kxi_test_set_ip_fix_j(kxi_ip_fix_fn fn);
#endif

/* ---- branching at a node ---- */

/* Branches the solved node nd: children made, *resolve 1 (solve the node
 * again) or *cut_off 1 (fathom it; its basis is released).  n_extra is the
 * length of the second list segment (updated).  0, 2001 or a callee's
 * code. */
int node_branchandSpawnChildren(int nd, bnb *b, int *resolve, int *n_extra, int *cut_off, int imply_ok);
/* Marks nd benign and puts it into the heap: 0 or 2001. */
int node_pushBenignNode(heap *h, int nd, node_pool *pool);
/* Splits a benign node by pseudocosts alone: 0 or 2001. */
int node_branchandSpawnChildren_no_fracs(int nd, bnb *b);

/* Strong branching over ncand candidates (in: the count; out: those still
 * standing): the chosen position in the compacted list, or -1.  order:
 * 2 ncand ints; bound_save: save_cap ints, at least 2 nint.  lifted: 1 no
 * candidate left, 2 a fixing proved the node infeasible or the best was
 * dropped (the caller re-solves).  err: 2001, 2023 or a solve's code. */
int node_strong_branch(bnb *b, int *ncand, int *cand_col, double *cand_frac, int *cand_ip, branch_dual_info *info,
                       int *order, int *bound_save, int max_tc, int *nd, int *err, int *imply_ok, int work_cap,
                       int save_cap, int *lifted, sb_outcome *outcome, sb_log *log, int nfrac0, int mode,
                       int *nfixed, int basis_ok, int *cut_off);
#if defined(KORVA_TEST_HOOKS)
/* Replaces the trial LP solve of strong branching in test builds (the
 * status it returns); NULL restores it. */
typedef int (*kxi_sb_lp_fn)(bnb *b, double sim_limit);
void kxi_test_set_sb_lp(kxi_sb_lp_fn fn);
#endif

/* Bounds on column j implied by its up (ub) or down (lb) branch: the LP
 * objective zc of the branch against the node's z (model sense), with the
 * cutoff, bounds the column where the linear rise from the node point
 * (ip + f) reaches it.  The bound is recorded at *out (-1: for the whole
 * search).  1 recorded, 0 nothing, -1 no record could be had. */
int bnb_find_imply_ub(bnb *b, int j, int ip, int *out, double zc, double z, double f);
int bnb_find_imply_lb(bnb *b, int j, int ip, int *out, double zc, double z, double f);

/* ---- scan-back of a failed branch ---- */

/* Strong branching at node N found the branch M (a free-standing bound or
 * GUB-fix node) infeasible or cut off (cutoff set for a cut-off or
 * integral trial); F (free-standing) carries the other branch.  The walk
 * takes away N's ancestors level by level and re-solves the LP with M from
 * N's basis.  1: F was placed above N (below the highest ancestor at which
 * M stays infeasible; with out set, M became that ancestor's other child)
 * or became a global bound; 0: nothing placed (the caller hangs F below N
 * and frees M).  iscratch: the basis and the path; dscratch: the saved
 * integer bounds and the LP work.  err: 0, 2001, or the re-solve's code.
 * The LP ends in N's state, plus F when placed. */
int node_scanback_infeas2(bnb *b, int N, int M, int F, int *err, int *iscratch, double *dscratch, int iscratch_size,
                          int dscratch_size, int *out, int cutoff);

/* ---- cut branching ---- */

/* Puts the literal row (j: column j with +1, ~j: column j with -1) into
 * the cut pool as ">= 1 + the favourable bounds' offset" ("BRANCH", flag
 * 8, inactive).  idx_out, coef_out: count entries of work.  1 with the
 * cut's position in cut_out, else 0 with -1. */
int add_cut_son(bnb *b, int count, const int *lits, int *idx_out, double *coef_out, int *cut_out);
/* The two children of a cut branch at nd: left the <= side (down_rhs),
 * right the >= side (up_rhs), as cut modifications of row m + cut; with
 * down_fixes_all and a <= side at the cut's smallest activity the left
 * child fixes the cut's columns instead.  A child marked for rebranching
 * is kept out of the open nodes (the caller splits it on its column).
 * 0 or 2001. */
int make_cut_sons(bnb *b, int nd, int cut, int nfrac, int to_heap, int rebranch_down, double down_rhs, double up_rhs,
                  double down_bound, double up_bound, int rebranch_up, int down_is_eq, int up_is_eq,
                  int down_fixes_all, int *left_out, int *right_out);
/* Loads the stored basis of nd (-1: the root of the current tree) when an
 * LP was solved since; nothing without stored bases.  0 or a code. */
int reload_basis(bnb *b, int nd, int solved, int *iwork, double *dwork);

/* ---- GUB branching ---- */

/* Survey of the GUB rows the listed fractional columns meet: the GUB
 * statistics, weights and candidates of the search record. */
void setup_clique_frac_reduced(bnb *b, int count, const int *cols, const double *fracs);
/* Lists the GUB rows (classes 3 and 15, not dropped) of the working data
 * for GUB branching and allocates the survey's arrays; called when the
 * tree search starts.  0, or 2001 with nothing listed. */
int bnb_setup_gub_lists(bnb *b);
/* Releases them (ngub 0). */
void bnb_release_gub_lists(bnb *b);
/* A GUB row through binary col and the sides of its members (in
 * gub_work, by row entry), or -1.  mark_work: n ints; rec_work: one pair
 * per row entry. */
int find_gub_frac_feas(bnb *b, int col, int *mark_work, branch_wpair *rec_work, int count, const int *cols,
                       const double *fracs, int *slack_side_out, int *col_side_out);
/* The two GUB children of nd, each fixing one half of the row to its
 * zero literal: 0 or 2001. */
int make_gub_sons(bnb *b, int nd, int nfrac, int col, int row, int slack_side);
/* Larger weight first; equal weights compare equal. */
int compare_w_sort_gub(const void *a, const void *b);

/* ---- slack branching ---- */

/* For one strong-branching trial on col (up 1: the up branch), bounds the
 * slack column of the single row that ties col; slack_out receives that
 * column (-1 none) and slack_kind_out 0 for its lower, 1 for its upper
 * bound, which the caller sets back to -1e30 or 1e30 after the trial. */
void do_eks_slack_branch(bnb *b, int col, int up, int *slack_out, int *slack_kind_out);

/* ---- objective-step bounds ---- */

/* v (internal sense) raised to the next objective value integer solutions
 * can reach; values beyond 1e8 come back unchanged. */
double bnb_local_bound_obj(bnb *b, double v);
/* v raised to the next multiple of step above the objective constant. */
double bnb_local_bound_obj_objstep(bnb *b, double v, double step);
/* v snapped up onto the step grid when it lies within the tolerance. */
double bnb_global_bound_obj(bnb *b, double v);
/* Bound contributed by every tree but tree (0 in single-tree mode). */
double bnb_cal_non_tree_objbound(bnb *b, int tree);
/* The objective cut after strong branching at the top: nonzero when the
 * cut pool changed (the caller re-solves). */
int add_obj_cut(bnb *b, const sb_log *log, int col, int depth, double z);

/* Adds one row to the model's cut pool through the cut driver (sense -1
 * 'G', 1 'L', 0 'E'; entries below coef_tol dropped; tag names the
 * family): 1 when added (added grows by 1), another value when not. */
int branch_add_cut(bnb *b, int max_cuts, int sense, int nnz, const int *ind, const double *val, double coef_tol,
                   double rhs, int *added, const char *tag);
#if defined(KORVA_TEST_HOOKS)
/* Replaces the cut driver's insertion for branching in test builds; NULL
 * restores it. */
typedef int (*kxi_branch_add_cut_fn)(bnb *b, int max_cuts, int sense, int nnz, const int *ind, const double *val,
                                     double coef_tol, double rhs, int *added, const char *tag);
void kxi_test_set_branch_add_cut(kxi_branch_add_cut_fn fn);
#endif

/* Bits of int_flags: the estimates are set for the node; strong branching
 * settled the column (fixed by a trial), cleared at each call. */
enum { INTF_EST = 0x300, INTF_SB_SETTLED = 0x80 };

#endif
