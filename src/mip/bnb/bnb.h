/* The branch-and-bound state record: everything one search of a
 * mixed-integer model holds (working model, working data, node store,
 * incumbent and bounds, copies of the MIP settings, counters and work
 * arrays).  Every routine of the search takes a bnb as its first argument.
 *
 * The record is value-initialised (all zero) by its owner and emptied by
 * the unload; reset() makes it zero again without releasing anything.
 * Integer-valued infinities: integer lower bounds at or below -2147483646
 * and upper bounds at or above 2147483645 are infinite; real bounds at or
 * beyond 1e30 in magnitude.  "Internal sense" is the objective times the
 * working data's sense (+1 minimise, -1 maximise): smaller is better.
 *
 * Several routines of the node store and the branching code knew these
 * fields under other names; the record uses the names on the right:
 *
 *   best_obj (the cutoff, internal)      -> prune_obj
 *   incumbent_obj (user sense)           -> best_obj
 *   mip_status                           -> search_status
 *   open_count (open nodes)              -> node_count
 *   node_count (nodes processed)         -> Branch_count
 *   lp_solve_count                       -> LP_count
 *   nodes, bases, heap, solution         -> node_pool, basic_pool, node_heap, node_sol
 *   lp                                   -> lpdata
 *   ip                                   -> ipdata
 *   list_a / list_a_len                  -> child_list / n_child
 *   list_b / list_b_len                  -> delay_list / n_delay
 *   lp_node, prev_node, root             -> nnum, pnum, top_node
 *   eps_feas, eps_zero                   -> feas_tol, zero_tol
 *   parameter copies                     -> lower-case names (node_sel_rule,
 *                                           branch_dir, local_branch_num,
 *                                           use_cutoff_obj, cutoff_obj,
 *                                           rel_opt_tol, int_tol, ...)
 *   pc_weight                            -> pscost_factor
 *   pc_weight_max, pc_weight_min         -> pscost_weight_max, pscost_weight_min
 *   pc_reliable                          -> sb_const7
 *   node_order                           -> node_cmp
 *   saved_rule                           -> saved_sel_rule
 *   ntrees, cur_tree, heaps, tree_root   -> n_parts, cur_part, part_trees, part_root
 *   tree_bound, tree_status, tree_obj    -> part_bound, part_status, part_best
 *   tree_cutoff, col_tree                -> part_prune, col_part
 *   iwork / iwork_cap                    -> int_work / int_work_len
 *   dwork / dwork_cap                    -> dbl_work / dbl_work_len
 *   glb, gub, grhs, slack_ub             -> col_lb, col_ub, row_rhs, row_slack_bound
 *   nfixed                               -> n_fixed_ints
 *   gub_of_col                           -> gub_row_of_col
 *   node_rcost, node_rcost_obj,
 *   has_node_rcost                       -> saved_rc, saved_rc_obj, saved_rc_set
 *   open_at_incumbent, lp_at_incumbent   -> open_at_sol, lp_at_sol
 *   is_sub_solve, sub_solve_mode         -> is_sub_mip, sub_mode
 *   outside_bound                        -> outer_bound
 *   heu_limit_mode                       -> heu_mode
 *   lp_state (the basis state)           -> top_sol_loaded
 *   lp_obj                               -> node_lp.lp_pobj
 *   nsize1, nsize2                       -> n_lp_suspect, n_lp_calls
 *   node LP scaling mode                 -> lp_scale_state
 *
 * The integer data keeps the per-integer arrays (ipdata): int_index is
 * ipdata.col2int, int_cols ipdata.intcol, int_lb / int_ub ipdata.ilb /
 * ipdata.iub, the pseudocosts pc_down / pc_up ipdata.objw1 / objw2, their
 * gain pairs ipdata.bbwork1 / bbwork2, their counts ipdata.bbcnt1 / bbcnt2
 * and int_flags ipdata.bbwork3; the accessors below read them by those
 * names. */
#ifndef KORVA_MIP_BNB_BNB_H
#define KORVA_MIP_BNB_BNB_H

#include <stdint.h>

#include "env/timer.h"
#include "korva.h"
#include "mip/data/ipdata.h"
#include "mip/data/lpdata.h"
#include "mip/data/root_analyses.h"
#include "mip/nodes/basic_pool.h"
#include "mip/nodes/heap.h"
#include "mip/nodes/node_pool.h"
#include "mip/nodes/solution.h"

struct cgraph;
struct poststack;

/* Tolerances copied from the MIP parameter block and the model. */
struct bnb_tolerances {
    double int_tol{};          /* KX_DPARAM_MIP_INTTOL */
    double rel_int_tol{};      /* KX_DPARAM_MIP_RELINTTOL, x10 for a nonlinear model */
    double rel_opt_tol{};      /* KX_DPARAM_MIP_RELOPTTOL */
    double abs_opt_tol{};      /* KX_DPARAM_MIP_ABSOPTTOL */
    double per_opt_tol{};      /* KX_DPARAM_MIP_PEROPTTOL */
    double abs_cut_tol{};      /* KX_DPARAM_MIP_ABSCUTTOL */
    double obj_threshold{};    /* KX_DPARAM_MIP_OBJ_THRESHOLD */
    double min_abs_obj_step{}; /* KX_DPARAM_MIP_MINABSOBJSTEP */
    double bigm_for_int_tol{}; /* KX_DPARAM_MIP_BIGM_FOR_INTTOL */
    double add_cut_obj_tol{};  /* KX_DPARAM_MIP_ADDCUTOBJTOL */
    double zero_tol{};         /* coefficient zero tolerance (1e-10) */
    double fix_tol{};          /* fixing tolerance of the row classes */
    double feas_tol{};         /* row and LP feasibility tolerance (1e-7) */
    double tol_1e6{};          /* internal tolerance, default 1e-6 */
    double lp_opt_tol{};       /* the model's KX_DPARAM_SOLVER_OPTTOL */
    double pscost_factor{};    /* weight of a new pseudocost observation (0.5) */
};

/* Limits and times. */
struct bnb_limits {
    double time_limit{};       /* KX_DPARAM_MIP_TIMLIM, -1 none */
    double time_limit0{};
    int32_t has_time_limit{};
    lt_time start_time{};      /* start of the MIP solve */
    lt_time prior_time{};      /* time spent before the branch and bound */
    double aopt_time_limit{};  /* KX_DPARAM_MIP_AOPTTIMLIM */
    double aopt_time_limit2{}; /* -1: off */
    double lsol_time_limit{};  /* KX_DPARAM_MIP_LSOLTIMLIM */
    double cut_time_limit{};   /* KX_DPARAM_MIP_CUTTIMLIM */
    double fp_time_limit{};    /* KX_DPARAM_MIP_FP_TIMLIM */
    int32_t branch_limit{};    /* KX_IPARAM_MIP_BRANCH_LIMIT */
    double itr_limit{}, itr_limit_sim{}, itr_limit_ipm{}, itr_limit_nlp{};
    int32_t fp_itr_limit{};      /* KX_IPARAM_MIP_FP_ITRLIM */
    int32_t fixinit_itr_limit{}; /* KX_IPARAM_MIP_FIXINIT_ITRLIM */
    int32_t sol_limit{};         /* KX_IPARAM_MIP_SOLLIM */
};

/* Strategy settings: one field per MIP parameter, named after it. */
struct bnb_strategy {
    int32_t node_sel_rule{};   /* KX_IPARAM_MIP_NODESELRULE, 0 taken as 4 */
    int32_t branch_dir{};
    int32_t branch_rule{};
    int32_t branch_prio{};
    double branch_top_val_diff_weight{};
    int32_t local_branch_num{};
    int32_t strong_branch_level{};
    int32_t strong_branch_donum{};
    int32_t tree_reorder_level{};
    int32_t tree_reorder_mode{};
    int32_t pscost_rule{};
    int32_t cut_level_top{};
    int32_t cut_level_tree{};
    int32_t cut_depth{};
    int32_t cut_freq{};
    int32_t max_cut_pass_top{};
    int32_t max_cut_pass_tree{};
    int32_t max_nonimp_cut_pass{};
    int32_t makecut_inactive_count{};
    int32_t agg_cut_lim_top{};
    int32_t agg_cut_lim_tree{};
    int32_t bas_cuts_donum{};
    double add_cut_per{};
    double add_cut_per_tree{};
    double redcost_fix_cutoff{};
    double redcost_fix_cutoff_tree{};
    double cutoff_obj{};       /* user sense */
    int32_t use_cutoff_obj{};
    int32_t heu_level{};
    int32_t heu_mode{};
    int32_t enum_heu_mode{};
    int32_t fp_mode{};
    int32_t fp_heu_mode{};
    double fp_weight{};
    int32_t fp_opt_method{};
    int32_t fp_projection{};
    int32_t max_sol_storage{};
    int32_t polish_num_branch_next{};
    int32_t polish_max_branch_count{};
    double polish_alpha_target{};
    int32_t top_opt{};
    int32_t reopt{};
    int32_t concurrent_top_opt_mode{};
    int32_t concurrent_reopt_mode{};
    int32_t solver_type{};
    int32_t keep_in_mem{};
    int32_t pre_level_tree{};
    int32_t use_int_zero_tol{};
    int32_t use_partialsol_level{};
    int32_t try_bnp{};
    int32_t symmetry_mode{};
    int32_t symmetry_nonz{};
    int32_t alldiff_method{};
    int32_t anodes_switch_df{};
    double switchfac_sim_ipm_iter{};
    double switchfac_sim_ipm_time{};
    int32_t general_mode{};    /* bit mask */
    int32_t top_opt2{};        /* internal settings of the block */
    int32_t reopt2{};
    int32_t node_pool_init{};
    double pscost_weight_max{}; /* weight of the larger pseudocost estimate */
    double pscost_weight_min{}; /* weight of the smaller one */
    double half_const{};        /* 0.5 */
    int32_t sb_const7{};        /* 7: pseudocost reliability count of strong branching */
};

/* What the node LP solve leaves for its callers, its switch-over memory
 * and the limits strong branching sets for one solve. */
struct bnb_node_lp {
    int32_t lp_count_node{};     /* node LP solves (one per call and pass) */
    int32_t last_lp_method{};    /* method of the last solve */
    double sim_iter_total{};     /* simplex iterations of every solve */
    double lp_pobj{};            /* objective of the last solve (model sense) */
    double lp_dobj{};
    double lp_pinf{};            /* primal and dual infeasibility of the last solve */
    double lp_dinf{};
    double node_dual_bound{};    /* objective less the reduced-cost share of the bounds */
    int32_t node_dual_bound_unsafe{};
    double node_lp_time{};       /* seconds spent in the node LP solve */
    double longest_call_time{};  /* longest single call */
    /* iterations of the last call; call_sim_iters -1 when the barrier solved it */
    double call_sim_iters{};
    double call_ipm_iters{};
    double call_nlp_iters{};
    /* switch-over memory: the reference solve's time, rows and iterations
     * (switch_sim_iters -1 when it was a barrier solve) */
    double switch_ref_time{};
    int32_t switch_ref_rows{};
    double switch_sim_iters{};
    double switch_ipm_iters{};
    double switch_nlp_iters{};
    /* barrier and NLP iteration limits of one strong-branching solve; -1 none */
    double trial_ipm_itr_limit{};
    double trial_nlp_itr_limit{};
    int32_t barrier_absent{};    /* the barrier answered "not available": simplex only */
    int32_t skip_bound_check{};  /* the node loop skips the consistency check */
};

/* Independent parts, each with a tree of its own (n_parts 0: one tree). */
struct bnb_parts {
    int32_t n_parts{};
    int32_t *part_cols{};       /* columns of each part */
    int32_t *part_end{};
    heap *part_trees{};         /* one node heap per part */
    int32_t *part_root{};       /* pool index of each part's root */
    double *part_bound{};       /* internal sense */
    double *part_best{};        /* objective contribution of each part's best solution */
    double *part_prune{};       /* cutoff of each part, internal sense */
    int32_t *part_status{};     /* 0 no solution, 3 a solution, 4 finished */
    int32_t *col_part{};        /* per column: 1 + its part */
    int32_t cur_part{};
    int32_t part_cut_start{};
    double part_fixed_obj{};    /* objective of the columns fixed outside every part */
};

/* Work-time model of node LP solves. */
struct bnb_work_time {
    double iter_time_scale{};   /* -1 automatic */
    double sim_iter_time{};     /* seconds per simplex iteration */
    double ipm_iter_time{};
    double nlp_iter_time{};
    double lp_time_share{};     /* -1 automatic */
    double last_lp_est_time{};
};

/* The bound stacks of the node moves: columns whose integer bound changed
 * in the integer arrays but not yet in the working model.  The marks are
 * per integer position and move with the integer list when it is
 * compressed. */
struct bnb_bound_stacks {
    int32_t *lb_stack{};
    int32_t *ub_stack{};
    int32_t *lb_marked{};       /* per integer column: 1 while on lb_stack */
    int32_t *ub_marked{};
    int32_t lb_stack_len{};
    int32_t ub_stack_len{};
};

/* One per-integer array of the search, moved by the integer-list
 * compaction: the address of the array pointer, the size of one element
 * and the number of elements per integer (2 for pair arrays). */
struct bnb_int_array {
    void **where{};
    int32_t elem_size{};
    int32_t per_int{};
};
enum { BNB_MAX_INT_ARRAYS = 32 };

/* Per-block arrays over the integers (independent blocks of the search). */
struct bnb_blocks {
    int32_t n_blocks{};
    int32_t **ints{};           /* per block: an int per integer */
    uint8_t **bytes{};          /* per block: a byte per integer */
    int32_t *global{};          /* one int per integer */
};

/* Journal of the parameters the search writes for its own use: the first
 * old value of each one, put back at the search's exits.  Kinds: model
 * integer and double parameters by id, and fields of a MIP parameter block
 * by address. */
enum { BNB_PJ_MODEL_INT = 1, BNB_PJ_MODEL_DBL = 2, BNB_PJ_FIELD_INT = 3, BNB_PJ_FIELD_DBL = 4 };
struct bnb_param_entry {
    int32_t kind{};
    int32_t id{};
    void *field{};
    double old_value{};
};
enum { BNB_PARAM_JOURNAL_CAP = 64 };
struct bnb_param_journal {
    bnb_param_entry entries[BNB_PARAM_JOURNAL_CAP]{};
    int32_t len{};
};

/* What the GUB survey found of one listed GUB row at the node. */
struct bnb_gub_stat {
    int32_t frac_count; /* fractional listed members */
    int32_t free_count; /* unfixed integer members outside the list */
    float max_value;    /* largest literal value of a fractional member */
};

struct bnb {
    /* models, embedded records, owned services */
    KXmodel model{};
    KXmodel orig_model{};
    struct lpdata lpdata{};
    struct ipdata ipdata{};
    solution node_sol{};
    solution sol2{};
    struct node_pool node_pool{};
    struct basic_pool basic_pool{};
    heap node_heap{};
    struct cgraph *cgraph{};
    KXrandGen rand_gen{};
    char *msg_buf{};
    int32_t msg_len{};          /* bytes of msg_buf */
    bnb_param_journal params{}; /* parameters written by the search, with their old values */
    void (*mip_callback)(void){};
    void *mip_callback_data{};
    void *sym_info{};
    SClist sc_list{};           /* on/off switch pairs of the working data (entries, entry_of) */
    void *cut_pool_info{};      /* cut-pool statistics of the root set-up */

    /* set by the caller between load and solve */
    int32_t sub_search{};
    int32_t sub_mode{};
    int32_t nested_level{};
    int32_t outer_bound_mode{};
    double outer_bound{};
    double outer_best_obj{};
    int32_t outer_node_count{};
    poststack *pre_stack{};
    const char *sol_file{};
    double presolve_work{};     /* presolve work estimate (1 without a reduced model) */

    /* incumbent, bounds, search status */
    double best_obj{};          /* incumbent, model sense */
    double prune_obj{};         /* pruning threshold, internal sense */
    double global_bound{};
    double max_global_bound{};
    double loop_bound{};
    double obj_step{};
    double prune_step{};
    int32_t search_status{};
    int32_t stop_reason{};
    int32_t lsol_state{};
    lt_time last_sol_time{};
    int32_t open_at_sol{};
    int32_t lp_at_sol{};
    int32_t objcut_flags{};
    double objcut_bound{};
    int32_t heur_sol_count{};   /* incumbents installed without a node */
    double sol_dist_sum{};      /* integer distance between successive incumbents */
    int32_t offered_count{};    /* candidate points offered, accepted or not */
    double solve_time{};        /* seconds from start_time to the end of the closing procedure */
    double aopt_gap2{};         /* gap of the caller's approximate target (with aopt_time_limit2) */
    int32_t cutoff_pruned{};    /* nodes pruned by the user cutoff while below prune_obj */

    bnb_tolerances tol{};
    bnb_limits lim{};
    bnb_strategy strat{};

    /* run-time flags */
    int32_t is_sub_mip{};
    int32_t print_level{};
    int32_t nonlinear{};
    int32_t short_int_cols{};
    int32_t in_tree_loop{};
    int32_t simple_enum_ok{};
    int32_t lp_prelevel{};
    int32_t node_lp_method{};
    int32_t top_sol_loaded{};   /* basis state: 0, 1 and 5 cold; 2 the node's basis loaded, 3 after the LP
                                 * node was removed, 4 an optimal basis of the last solve */

    /* node selection and current node */
    int32_t nnum{};             /* node whose modifications the working LP holds */
    int32_t pnum{};
    int32_t top_node{};
    int32_t next_node{};
    int32_t child_list[4]{};
    int32_t n_child{};
    int32_t delay_list[4]{};
    int32_t n_delay{};
    int32_t dive_count{};
    node_order_fn node_cmp{};
    int32_t saved_sel_rule{};

    bnb_parts parts{};

    /* tree search: what the node loop and the result handling share */
    int32_t top_change_count{};  /* top bounds closed for good */
    int32_t sub_node_limit{};    /* node limit of a low-level sub-MIP (0: none) */
    double rcfix_target{};       /* cutoff of the last top reduced-cost fixing (model sense) */
    int32_t is_transport{};      /* the root set-up found a transport problem */
    int32_t sym_applied{};       /* symmetry handling is in force */
    int32_t loop_para_count{};   /* parallel searches asked for (run serially) */

    /* counters */
    int32_t LP_count{};
    int32_t Branch_count{};
    int32_t node_count{};       /* open nodes */
    int32_t loop_lp_count{};
    int32_t polish_mark{};
    double sim_iter_count{};
    double ipm_iter_count{};
    double nlp_iter_count{};
    int32_t pool_count{};
    /* the MIP solution pool: rounded integer values per slot, recent first */
    int32_t pool_cap{};
    int32_t pool_nint{};
    int32_t *pool_vals{};       /* pool_cap x pool_nint, then the four arrays below */
    int32_t *pool_work{};
    int32_t *pool_uses{};
    int32_t *pool_aux{};
    int32_t *pool_order{};
    uint8_t *pool_flags{};      /* pool_cap x pool_nint: 1 = ignored in comparisons */
    double *pool_obj{};         /* model sense */
    int32_t *pool_cand{};

    bnb_work_time work_time{};
    bnb_node_lp node_lp{};

    /* set by the phases that drive solves and read by the node log */
    int32_t in_heuristic{};     /* a heuristic drives the solves */
    int32_t in_cut_pass{};      /* a cut pass drives the solves */
    int32_t pass_cut_count{};   /* cuts of the current pass */
    double fp_sum{};            /* the pump's current distance */
    /* changes the dual bound of a node LP depends on */
    int32_t rhs_changed{};      /* right-hand sides are tracked in row_rhs */
    int32_t n_node_row_mods{};  /* rows whose coefficients nodes changed */
    int32_t n_coef_deleted{};   /* coefficients deleted / changed since the last solve */
    int32_t n_coef_changed{};

    /* cut capacities and model statistics */
    int32_t max_cut_rows{};
    int32_t ns_cuts{};
    int32_t max_cut_nnz{};
    int32_t row_nnz{};
    int32_t n_short_rows{};
    int32_t basis_rows_cap{};   /* -1: bases not stored */

    /* work arrays */
    double *dbl_work{};
    int32_t dbl_work_len{};
    int32_t *int_work{};
    int32_t int_work_len{};
    int32_t *col_scratch{};     /* n + m + n_int + n ints, zero between uses */
    int32_t *row_scratch{};     /* = col_scratch + n */
    int32_t *int_work4{};       /* the four integer work arrays, 4 n_int ints */
    double *col_lb{};           /* one block of 2n + 3m: current column bounds, */
    double *col_ub{};
    double *row_rhs{};          /* right-hand sides, */
    double *row_slack_bound{};  /* slack bounds (1e30 inequality, 0 equality), */
    double *row_max_coef{};     /* largest |a| per row */
    double *rc_neg{};           /* one block: n, n, top_rc n, top_x n, row_rc m */
    double *rc_pos{};
    double *top_rc{};
    double *top_x{};
    double *row_rc{};
    int32_t *gen_int_cols{};    /* 3 (n_int - n_bin) */
    int32_t *gub_row_of_col{};  /* m + n */
    /* GUB rows for branching (listed when the tree search starts) and the
     * survey of the node being branched */
    int32_t *gub_rows{};        /* the GUB rows, ngub of them */
    int32_t ngub{};
    int32_t *gub_pos{};         /* per row: 1 + position in gub_rows, 0 none */
    bnb_gub_stat *gub_stat{};   /* per listed GUB */
    float *gub_weight{};        /* per listed GUB */
    int32_t *gub_cand{};        /* positions of the survey's candidate GUBs */
    int32_t ngub_cand{};
    int32_t *gub_work{};        /* n: survey marks, then entry sides of the chosen row */
    double ref_obj{};           /* reference objective (internal sense) of queueing */
    double *saved_rc{};         /* n */
    double saved_rc_obj{};
    int32_t saved_rc_set{};
    int32_t *same_col_chain1{}; /* 2n: previous and next alike column, each + 1 */
    int32_t *same_col_chain0{};
    double *root_x{};           /* n + 1 */
    int32_t n_fixed_ints{};     /* integer columns with equal integer bounds */

    /* node store */
    bnb_bound_stacks stacks{};
    double *cur_lb{};           /* optional copy of the node's real bounds (kinds 8, 9) */
    double *cur_ub{};
    int32_t no_basis_store{};
    int32_t model_err{};        /* sticky: a working-model call refused a node change */
    double cut_value{};         /* objective-cut multiplier left by the node LP solve */
    int32_t cut_flag{};         /* the objective cut is binding */

    /* working-model services: node-LP settings, dual checks, fixings */
    int32_t lp_scale_state{};   /* node-LP scaling: 0, 1, or 2 (off for good) */
    int32_t n_lp_suspect{};     /* node LP calls that ended suspect */
    int32_t n_lp_calls{};       /* node LP calls */
    int32_t dual_check_off{};   /* 1: node LPs are not checked for dual feasibility */
    double dinf_floor{};        /* floor of the relative dual infeasibility */
    double dinf_default{};      /* its value when it cannot be measured */
    int32_t sb_row_from_model{}; /* get_sb_row takes coefficients from the working model */
    int32_t n_fixed_node{};     /* integer columns fixed at the current node */
    int32_t *removed_ints{};    /* columns taken out of the integer list, n_removed_ints of them */
    int32_t n_removed_ints{};
    double *row_duals{};        /* row duals of the last node LP, m */
    double best_bound{};        /* best bound of the objective (model sense) */
    double best_bound_on{};     /* positive when best_bound applies */

    /* tree-recorded bound changes */
    int32_t last_inserted{};    /* node last inserted above the node being solved */
    int32_t last_reused_kind{}; /* 3 lower, 4 upper: kind of the last reused modification */
    int32_t *bt_pool{};         /* backtrack pool: node indices (flag NODE_IN_LIST) */
    int32_t bt_len{};

    /* reduced-cost records (values feeding fixings are doubles) */
    double rc_ref_obj{};        /* reference objective value zref */
    int32_t *rc_track_cols{};   /* tracked integer columns, ascending */
    int32_t *rc_track_lb{};     /* stored integer bounds per tracked column */
    int32_t *rc_track_ub{};
    int32_t rc_ntrack{};
    int32_t *col_block{};       /* block number of each column */
    int32_t cur_block{};

    /* per-integer arrays moved by compress_int_vars (besides ipdata's own) */
    bnb_int_array int_arrays[BNB_MAX_INT_ARRAYS]{};
    int32_t n_int_arrays{};
    bnb_blocks blocks{};

    /* branching: what the branching step reads of the root set-up and the
     * node solve, and its own counters (zero after the load: none) */
    double dive_bound{};        /* children of a node bounded below it go to child_list */
    int32_t prob_class{};       /* MIP problem class (10, 11: estimates) */
    int32_t use_estimates{};    /* child estimates mix into the selection scores */
    /* variable upper bounds (setup_ivbndup): per column its first switch
     * (y + 1 direct, y + n + 1 complemented, +-(2n + x + 1) at a binary
     * whose one critical lock is a switch row of x; negated when the
     * column has more than one such row), 0 none; vub_len n or 2n, and
     * with 2n the second switch in vub_switch2 (negated above two rows) */
    int32_t *vub_switch{};
    int32_t *vub_switch2{};     /* inside vub_switch, or none */
    int32_t vub_len{};
    double *vub_ratio{};        /* x <= r y by a general integer y: r; 0 for a binary switch */
    int32_t vub_single_row{};   /* every switched column has one switch row */
    int32_t *bigm_pairs{};      /* (bounding row, big-M row) pairs */
    int32_t n_bigm_pairs{};
    int32_t gub_literal_rows{}; /* rows flagged 0x20000 group GUB literals */
    int32_t *col_priority{};    /* branching priorities per column, or none */
    int32_t has_root_rcost{};   /* the top scores (rc_pos up, rc_neg down) hold */
    double root_lp_obj{};       /* objective of the top LP, model sense */
    int32_t pool_cut_limit{};   /* cut rows allowed in the working LP; 0 or less: none */
    int32_t cut_branch_count{}; /* children made by branching on cuts */
    int32_t objcut_integral_seen{}; /* a branching cut was built on a nearly whole literal sum */
    int32_t incumbent_updates{};
    int32_t sb_avg_iters{};     /* average simplex iterations per strong-branching trial */
    double node_rel_dual_infeas{}; /* relative dual infeasibility of the last node LP */
    double obj_step_exact{};    /* the objective step itself (used while obj_step > 0) */
    double local_step_shift{};  /* internal objective of the current node's fixed columns: the local
                                   step's grid starts from the constant plus this */

    /* tree tightening and fixing */
    int32_t cut_node_depth{};   /* depth of the node where cuts were last made in the tree; 0 before */
    int32_t nfix_pending{};     /* global fixings since the integer list was last compressed */
    int32_t plunge_count{};     /* nodes taken since the last node from a heap (1: just taken) */
    double *root_rcost{};       /* reduced costs of the root LP (model sense), n; not owned */
    double root_rcost_obj{};    /* the constant of the dual bound that goes with them */
    double obj_norm{};          /* Euclidean norm of the objective (set at the load, again by the root set-up) */
    int32_t has_intstep{};      /* congruences looked for (arrays may be absent after a failure) */
    int32_t *intstep_mul{};     /* per column: intstep_mul x must be a multiple of intstep_mod; */
    int32_t *intstep_mod{};     /* one block of 2n, owned */
    int32_t *int_threshold{};   /* per integer: smallest value above the top lower bound, optional */
    /* vub_switch, vub_switch2 and has_root_rcost: with the branching fields above */
    int32_t *vub_data{};        /* per column: nonzero exempts it from the switching steps */

    /* top tightening and reduced-cost fixing at the top */
    int32_t rc_bounds_changed{}; /* the top loop moved bounds by reduced costs */
    double *lit_lb{};           /* n: lower bound a binary literal implies, or none; owned */
    int32_t *lit_code{};        /* n: that literal + 1 (t < n: column t at 1, else t - n at 0), 0 none; owned */
    int32_t top_check{};        /* the stored top point is checked against the top bounds */
    int32_t top_viol_count{};   /* columns of the top point outside the top bounds */
    double top_viol_sum{};      /* and the sum of their violations */

    /* probing: per-column objective-gain estimates of the top trials
     * (internal sense, read by branching), owned; the objective at the
     * start of the last top probing pass (model sense) */
    float *probe_gain_down{};
    float *probe_gain_up{};
    double probe_obj{};

    /* root analyses */
    struct bnb_cost_rec *mod_cost_list{}; /* modified costs of GUB levels, by decreasing |cost| */
    int32_t n_mod_cost{};
    int32_t *mod_cost_rank{};   /* per column: 0 unlisted, else 2 + position in mod_cost_list */
    int32_t round_except_eq_gub{}; /* rounding keeps every row but the equality GUB rows */
    int32_t cut_phase{};        /* 1 while top cuts are made in the tree search, 2 tree cuts, 0 otherwise */
    /* root phase fields the tree-time services read (top_obj and
     * all_int_rows: with the root phase's fields below) */
    int32_t top_cut_count{};    /* cut rows of the working model after the top cut rounds */
    int32_t *sb_link{};         /* per column x: b + 1 / b + n + 1 of a two-column switch row, or 0 */
    double *sb_link_mark{};     /* per column: 1.0 where sb_link is set */

    /* root phase: what the last top solve left (the stored reduced-cost
     * parts rc_pos, rc_neg and row_rc are doubles, with top_rc and top_x
     * in the bound block above) */
    double top_obj{};           /* objective of the last top solve, model sense */
    double top_row_dual_obj{};  /* row share of its dual objective */
    int32_t top_lp_status{};    /* status of the last top solve (1, 2 optimal; set by its caller) */
    int32_t rc_ready{};         /* the stored reduced costs hold */
    int32_t n_gen_ints{};       /* general integers listed in gen_int_cols */
    int32_t *gen_int_lb{};      /* their integer bounds (views into gen_int_cols) */
    int32_t *gen_int_ub{};
    int32_t n_rc_bins{};        /* binaries by decreasing |reduced cost| that close the gap */
    int32_t *rc_bin_list{};     /* n_int, owned */
    double top_round_obj{};     /* objective estimate of a rounded top point (model sense) */
    double *part_top_obj{};     /* per independent part: its objective at the top point */
    double *col_rc_int{};       /* per column of a part: reduced cost, internal sense */

    /* root set-up */
    int32_t *row_lone_col{};    /* per row: 1 + the lone non-binary column of a binary row, or 0; owned */
    int32_t single_knap_row{};  /* 1 + the only row of class 1 or 28; -1 several; 0 none */
    int32_t col_class_count[10]{};
    double max_int_cost{};      /* largest / smallest |cost| of an integer column above zero_tol */
    double min_int_cost{};
    int32_t all_int_rows{};     /* every column integer, every row all-integer or redundant */
    int32_t n_gub{};            /* GUB rows numbered in gub_of_row and listed first in gub_rows */
    int32_t *gub_of_row{};      /* per row: GUB number or 0 (= gub_row_of_col + n) */
    int32_t *gub_view1{};       /* views into gub_rows (n + 3 + 4 n_gub ints, owned) */
    int32_t *gub_view2{};
    int32_t *gub_view3{};
    int32_t *gub_view4{};
    int32_t *gub_pair{};        /* 2 n_gub ints, owned; gub_pair_hi = gub_pair + n_gub */
    int32_t *gub_pair_hi{};
    struct bnb_gub_rec {        /* per GUB: filled by the heuristics that use it */
        int32_t first;
        int32_t count;
        double value;
    } *gub_rec{};
    uint8_t *gub_mark{};        /* per GUB, owned */
    int32_t gub_disjoint{};     /* no binary lies in two GUB rows */
    int32_t n_implied_int_cost{}; /* implied-integral continuous columns with a cost */
    /* sb_link, sb_link_mark, round_except_eq_gub, top_cut_count: with the
     * root analyses' fields above; vub_switch, vub_ratio with branching's */
    int32_t priority_mode{};    /* 1 computed priorities, 2 the user's */
    int32_t n_round_rows{};     /* rows watched by the rounding heuristics */
    int32_t *round_rows{};
    int32_t n_knap_rows{};      /* rows of class 1 or 2 in row order (knapsack bound), owned */
    int32_t *knap_rows{};
    int32_t int_zero_tried{};   /* the all-integers-at-zero trial concluded */

    /* root phase */
    double *saved_start{};      /* the model's start point at entry (n), owned */
    int32_t start_saved{};      /* 1: the closing puts saved_start back (NULL: the model had none) */
    int32_t crossover_asked{};  /* the root solve asked the barrier for a crossover */
    /* linking columns found before the relaxation (none: n_link 0) */
    int32_t n_link{};
    int32_t *link_list{};       /* owned */
    int32_t link_flags{};       /* bit 2: the linking heuristic may run; bit 16: the enumerator */
    int32_t link_enum_full{};   /* the enumerator may use the whole time limit */

    void reset() { *this = bnb{}; }

    /* per-integer arrays kept in the integer data */
    int *int_index() const { return ipdata.col2int; }
    int *int_cols() const { return ipdata.intcol; }
    int *int_lb() const { return ipdata.ilb; }
    int *int_ub() const { return ipdata.iub; }
    int *int_flags() const { return ipdata.bbwork3; }
    float *pc_down() const { return ipdata.objw1; }
    float *pc_up() const { return ipdata.objw2; }
    float *pc_down_gain() const { return ipdata.bbwork1; }
    float *pc_up_gain() const { return ipdata.bbwork2; }
    int *pc_down_count() const { return ipdata.bbcnt1; }
    int *pc_up_count() const { return ipdata.bbcnt2; }
    /* child estimates of classes 10 and 11 (the rounding work of ipdata) */
    float *est_up() const { return ipdata.bbfloat; }
    float *est_down() const { return ipdata.bbfloat2; }
    /* objective steps: a two-step objective moves by combinations of
     * objstep_val[0] and [1] above the part objstep_val[2] (model sense) */
    int two_step_obj() const { return ipdata.objstep_flag; }
};

/* Bits of int_flags (per integer column). */
enum {
    INTF_PC_UP = 0x1,     /* up pseudocost initialised */
    INTF_PC_DOWN = 0x2,   /* down pseudocost initialised */
    INTF_BRANCHED = 0x10, /* the column has been branched on */
    INTF_REAL = 0x20      /* the column's bounds are handled as real bounds */
};

#endif
