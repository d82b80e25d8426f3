/* The model record and the records that hang off it: result records,
 * analysis records, statistics, host handles.  Plain aggregates; every
 * pointer owns what it points to unless its comment says otherwise.
 *
 * Older call sites name some fields differently; the correspondence:
 *   modelStatus->model_state, optimErr->err_optim, modelTypeText->model_class,
 *   parentModel->parent, gopMaster->gop_model, cbQueryLock->busy (negative:
 *   queries answer 2009), solverPam..spPam->SolverPam..SPPam,
 *   AllPamItems/nAllPamItems->pam_items/n_pam_items, objSense->obj_sense,
 *   objPrintMul->obj_print_mul, solReportStyle->sol_report_style,
 *   instructLoadType->instruct_loadtype, stringLenLimit->string_lenlmt,
 *   useNameData->use_namedata, logCallback/userLogFunc/userLogData->
 *   log_relay/log_func/log_data, progressCallback/progressCallback2/
 *   progressUserData->callback/aux_callback/callback_data,
 *   lastCallbackTime->last_check, insMIPObjHook/insMIPObjUserData/
 *   insMIPSolHook/insMIPSolUserData->mip_insobj_callback/mip_insobj_data/
 *   mip_inssol_callback/mip_inssol_data, insMIPSolWork->ins_mip_sol_work.
 *   nCons/nVars/nNonzeros->n_cons/n_vars/n_nonz; conCapacity/varCapacity/
 *   nzCapacity->n_cons_cap/n_vars_cap/nnz_cap; conNameCapacity/
 *   varNameCapacity->con_name_cap/var_name_cap; objConst, cost, rowRange,
 *   rowType, colLower, colUpper, varType->obj_const, obj_coef, row_range,
 *   con_type, lower, upper, var_type; colStart, colLength, rowIndex,
 *   coefValue, colsSorted, rowCopyValid->col_beg, col_len, row_ndx, coef,
 *   cols_sorted, row_copy_valid; rowScanCursor/rowNnzCount/rowScanVars+
 *   rowScanCons->the first n entries of row_pos/row_nnz/row_pos_dims.
 *   probTitle, objName, rhsName, rangeName, boundName->title, obj_name,
 *   rhs_name, rng_name, bnd_name; conNameOffset/conNamePool (var, cone
 *   alike)->con_name_pos/con_names; varNameHash/varNameHashBuilt (con, cone
 *   alike)->var_hash/var_hash_ready.
 *   nQCBlocks, qcBlockRow, qcBlockCount, qcBlockStart, qcBlockConic->
 *   n_qc_rows, qc_row_ndx, qc_row_len, qc_row_beg, qc_row_aux; nQCnnz, qcRow,
 *   qcCol1, qcCol2, qcValue->qc_nnz, qc_rows, qc_cols1, qc_cols2, qc_coef;
 *   qcRowBlock/qcRowBlockLen->qc_row_map/qc_row_map_cap; qcCursor, qcWork,
 *   nQCVars->qc_cursor, qc_work, n_qc_vars; nCones, nConeNnz, coneType,
 *   coneAlpha, coneBegin, coneMember->n_cones, cone_nnz, cone_type,
 *   cone_alpha, cone_beg, cone_cols; coneCount (members per cone)->cone_len;
 *   coneColMark (per column)->cone_count; nSets, nSetNnz, setNnzAlloc,
 *   setType, setCard, setBegin, setCount, setMember, setState->n_sets,
 *   set_nnz, set_nnz_alloc, set_type, set_card, set_beg, set_len, set_cols,
 *   set_state; nSemiCont, scCol, scLower, scColMark, scLoading->n_sc,
 *   sc_cols, sc_lower, sc_pos, sc_loading; nPOSDBlocks/posdBlocks->nPOSD/
 *   POSDBlock; nAllDiff/allDiff->n_alldiff/AlldiffCon; nNLPnnz, nNLPObjNnz,
 *   nNLPCols, nNLPRows->nlp_nnz, n_nlp_obj, n_nlp_vars, n_nlp_cons;
 *   nlpColStart, nlpColCount, nlpEntryPos, nlpRowCount, nlpObjCol,
 *   nlpObjMark->nlp_col_beg, nlp_col_len, nlp_row_ndx, nlp_row_flags,
 *   nlp_obj_cols, nlp_obj_flags; nlpRowWise/nlpColWise/nlpColWise2->
 *   nlp_mat1/nlp_mat2/nlp_mat3; instrData, instrLoaded, instrCodeLoaded->
 *   inst, inst_loaded, nlpcode_mark; instMinCoef/...Var/...Row (and max)->
 *   min_coef/min_coef_var/min_coef_con (and max).
 *   nStages, varStart, mipStart, nVarStartPartial, nMipStartPartial,
 *   varPriority, nArtCols->n_stages, start_x, mip_start_x, n_start_part,
 *   n_mip_start_part, priority, n_art_cols; cutPool/cutChangeTracking->
 *   cut_pool/cut_flag; presolvedModel/presolveData->prep_model/poststack;
 *   spxInstance->glp; divivizModel->ext_task; blockInfo, iisInfo, iusInfo,
 *   lpObjPool, mipObjPool->block_info, iis_info, ius_info, obj_pool,
 *   mip_pool; statsValid->stats_valid inside ModelStats; nIndicators, indRow,
 *   indVar, indVal, indSavedRhs, indSavedType->n_ind, ind_rows, ind_cols,
 *   ind_vals, ind_rhs, ind_con_type; fileErrorLine/fileErrorText->
 *   file_err_line/file_err_text.  inMIPSolve->mip_mode of SplexPam.
 *   ModelSolution: objValue, dualObj, primalInfeas, dualInfeas->pobj, dobj,
 *   pinfeas, dinfeas; colBasis/rowBasis->col_status/row_status; primal,
 *   dual, redCost, coneRedCost->x, y, dj, cone_dj; ipm twins->ipm_pobj,
 *   ipm_dobj, ipm_pinfeas, ipm_dinfeas, ipm_x, ipm_y, ipm_slack, ipm_dj;
 *   nSDPEntries/sdpPrimal/sdpDual->posd_len/posd_x/posd_y; basisStatus,
 *   solStatus, dualStatus, ipmStatus, methodUsed->basic_status,
 *   primal_status, dual_status, ipm_status, method; simIter/barIter/nlpIter->
 *   sim_iter/bar_iter/nlp_iter; mswPass, mswNSol, mswObj->msw_pass,
 *   msw_nsol, msw_pobj; the other fields in snake case (errorRow->error_row).
 *   MIPSolution: mipObjValue, bestBound, mipPrimal->mip_obj, best_bound, x;
 *   rowStatusFixed, colStatusFixed, dualFixed, redCostFixed->mip_row_status,
 *   mip_col_status, mip_y, mip_dj; curPfeas/curIntPfeas->pfeas/int_pfeas;
 *   nSolutionsFound->n_sols; lpCount, branchCount, activeNodes, newIPSol,
 *   lType, heuLevel, lastBranchStatus, lastBranchObj, aoptTimeToStop->
 *   lp_count, branch_count, active_nodes, new_ip_sol, ltype, heu_level,
 *   last_branch_status, last_branch_obj, aopt_time_to_stop; totTime,
 *   heuTime, optTime, startTime->total_time, heu_time, opt_time, start.
 *   GOPSolution: gopObj/gopBound->gop_obj/best_bound; lpCount, nlpCount,
 *   mipCount, bbIter, mipBranch, activeBoxes, newSol, maxDepth, totTime,
 *   firstTime, bestTime->lp_count, nlp_count, mip_count, bb_iter,
 *   mip_branch, active_boxes, new_sol, max_depth, total_time, first_time,
 *   best_time.
 *   IISInfo nSufBnds/nIISBnds->n_suf_cols/n_iis_cols; IUSInfo nIUSCols->
 *   n_ius_cols; BlockInfo colBlock/rowBlock/nBlocks/linkType->col_block/
 *   row_block/n_blocks/link_type.
 *   ModelStats: nVarsLB, nVarsUB, nVarsLUB, nVarsFX, nVarsFR->n_lb_cols,
 *   n_ub_cols, n_boxed_cols, n_fixed_cols, n_free_cols; nConsL, nConsE,
 *   nConsN, nConsR, nConsG->n_le_rows, n_eq_rows, n_n_rows, n_ranged_rows,
 *   n_ge_rows; maxRowNnz, maxColNnz, geoRowNnz, geoColNnz->densest_row,
 *   densest_col, geo_row_nnz, geo_col_nnz; nBinVars, nIntVars, nContVars,
 *   nConsWithBin, nConsWithInt, nConsWithCont->n_bin, n_int, n_cont,
 *   n_bin_rows, n_int_rows, n_cont_rows; nSetsTotal, nCardVars, nSOS1Vars,
 *   nSOS2Vars, nSOS3Vars, nSemiContVars->set_count, n_card_vars,
 *   n_sos1_vars, n_sos2_vars, n_sos3_vars, n_sc_vars.
 */
#ifndef KORVA_MODEL_MODEL_H
#define KORVA_MODEL_MODEL_H

#include "korva.h"
#include "model/model_time.h"
#include "simplex/coef_ranges.h"

#ifdef __cplusplus
extern "C" {

#endif

struct lmat;
struct KXenvRec;
struct SolverPam;
struct SplexPam;
struct BandBPam;
struct NLPPam;
struct GOPPam;
struct IISPam;
struct SPPam;
struct par_list_t;
struct HashTable;
struct InstructionData;
struct SPData;
struct glp;
struct poststack;
struct KKT_pool;

/* Model status codes stored in model_state and the result records. */
enum {
    KXI_STATUS_UNKNOWN = 12,
    KXI_STATUS_UNLOADED = 13,
    KXI_STATUS_LOADED = 14
};

/* Infinity of bounds and right-hand sides. */
#define KXI_INF 1e30

/* The internal log relay: called by KXlogmod with every formatted line. */
typedef void (*KXI_LogRelay)(KXmodel model, const char *line, void *userData);
typedef void (*kxi_generic_fn)(void);

/* Continuous solution record. */
typedef struct ModelSolution {
    double pobj;              /* primal objective */
    double pinfeas;           /* primal infeasibility */
    double dinfeas;           /* dual infeasibility */
    double dobj;              /* dual objective */
    double ipm_pobj, ipm_pinfeas, ipm_dinfeas, ipm_dobj; /* barrier twins */
    int *col_status;          /* basis status, cols_cap entries */
    int *row_status;          /* basis status, rows_cap entries (rows, then cut rows) */
    double *x;                /* primal values = dj + cols_cap */
    double *y;                /* duals = slack + rows_cap */
    double *slack;            /* heads a block of 2*rows_cap */
    double *dj;               /* heads a block of 2*cols_cap */
    double *cone_dj;          /* cols_cap entries; only when the model has cones */
    double *ipm_x;            /* = ipm_dj + cols_cap */
    double *ipm_y;            /* = ipm_slack + rows_cap */
    double *ipm_slack;        /* heads a block of 2*rows_cap */
    double *ipm_dj;           /* heads a block of 2*cols_cap */
    void *aux;                /* owned work block; NULL after a row-count change */
    int cols_cap;             /* column capacity of the column arrays */
    int rows_cap;             /* row capacity of the row arrays */
    int posd_len;             /* POSD length */
    double *posd_x, *posd_y;  /* POSD values, posd_len each */
    int model_status;         /* 12 after allocation */
    int basic_status;         /* 13 after allocation */
    int ipm_status;           /* 13 after allocation */
    int primal_status;        /* 13 after allocation, 12 after a re-size */
    int dual_status;
    double bar_iter, sim_iter, nlp_iter; /* iteration counts */
    int error_row;            /* row of a numerical error */
    int n_cons_red, n_vars_red, n_nonz_red; /* reduced model of the last solve */
    double time_to_best;      /* seconds */
    int comp_status;          /* composite counters of worker runs */
    double comp_sim_iter, comp_bar_iter, comp_nlp_iter;
    int refac_ok, refac_stab, refac_total; /* refactorisation counts */
    int n_threads_sim, n_threads_bar, n_threads_nlp;
    double *thread_load;      /* per thread, or NULL (owned) */
    double coef_ratio;        /* scaled |A| max/min */
    double basis_condest;     /* condition estimate of the final basis */
    void *ext_handle;         /* outside solver's handle (not owned) */
    int rows_alloc;           /* rows covered by the row arrays */
    int cols_alloc;           /* columns covered by the column arrays */
    int method;               /* method used + 1 */
    lt_time elapsed;          /* time of the last solve */
    lt_time solve_start;      /* stamp of the last solve or presolve start */
    double bound_mark;        /* 1e30 after allocation and re-size */
    int msw_pass;             /* multistart pass */
    double msw_pobj;          /* multistart best objective, obj_sense*1e30 */
    int msw_nsol;             /* multistart solutions */
    int sol_kind;             /* 12 after allocation */
    int flag_a, flag_b;       /* 1, 1 after allocation */
    int n_progress;           /* entries of progress; 1 after allocation */
    double *progress;         /* pairs of progress values */
    /* read by the information items only */
    int aux_count;            /* item 11224 */
    int aux_flag;             /* item 11238 */
    /* counters of earlier solves within the same optimisation call */
    double carry_sim_iter, carry_bar_iter, carry_nlp_iter;
    int carry_refac[3];       /* factorisations (good, stable, total) of discarded instances */
    int report_flag;          /* 1 while the record holds the values being reported */
    int in_final_cb;          /* 1 during the end-of-solve progress call */
    int msw_flag;             /* 1 when the record holds a multistart result */
    int cutoff_counts[2];     /* cutoff-flag counts of the dual simplex */
    int method_asked;         /* method requested of the last LP solve */
    /* written by the simplex solution installation */
    int viol_flags[2];        /* bit 2: column bound violated, bit 4: row violated */
    double run_measures[7];   /* final-basis figures and the tolerances in force */
    double *spare_slack;      /* rows + 1 slacks of a reduced model's wrappers, made on first use */
} ModelSolution;

/* MIP solution record. */
typedef struct MIPSolution {
    double ext_obj;           /* objective from an outside solver */
    double mip_obj;           /* MIP objective */
    double best_bound;        /* -obj_sense*1e30 after allocation */
    double status_obj;        /* objective of a status override */
    int *mip_col_status;      /* fixed-LP basis, n; made on demand */
    int *mip_row_status;      /* fixed-LP basis, m; made on demand */
    double *x;                /* primal values, x_len entries */
    int x_len;                /* entries of x (columns when last sized) */
    double *mip_y;            /* fixed-LP duals */
    double *mip_dj;           /* fixed-LP reduced costs */
    int posd_len;
    double *posd_x, *posd_y;
    double int_pfeas, pfeas;  /* current infeasibilities */
    double final_pfeas, final_int_pfeas;
    int ext_flag;             /* non-zero when an outside solver produced it */
    int ext_status;
    int MIPstatus;            /* 12 after allocation; 5 once a feasible point is held */
    int status_override, override_status;
    int lp_count, branch_count, active_nodes;
    double sim_iter, bar_iter, nlp_iter;
    lt_time total_time, heu_time, opt_time, fp_time, root_pre_time;
    int new_ip_sol, ltype, heu_level;
    int last_branch_status;   /* -1 after allocation */
    double last_branch_obj;
    int n_sols;               /* solutions found */
    int bnp_count, root_lp_done, fp_ran, fp_count, presolve_flag, enum_flag, tree_flag,
        n_threads, strategy_mask;
    double fp_value, time_to_best, abs_gap, rel_gap;
    double *thread_load;      /* owned, or NULL */
    int refac_ok, refac_stab, refac_total;
    /* cut counters by class */
    int objCuts, contraCuts, gubCoverCuts, liftCuts, flowCoverCuts, gomoryCuts, gcdCuts,
        cliqueCuts, disaggCuts, planLocCuts, latticeCuts, coefRedCuts, knapCoverCuts,
        cardGubCuts, softKnapCuts, lpRoundCuts, perspectiveCuts;
    /* row-class counts */
    int gubCons, glbCons, plantLocCons, disaggCons, sbCons, iknapCons, knapCons, nlpCons,
        contCons;
    unsigned gknapCons, ginvarCons, mixedCons; /* counted by the root set-up */
    unsigned scVars;          /* semicontinuous columns found by the root set-up */
    unsigned bigMVars, bigMVars2; /* big-M binaries of the first and second kind */
    struct MIPSolution *cutStats; /* search cut counters, or NULL (owned) */
    int n_cons_red, n_vars_red, n_nonz_red, n_int_red; /* presolved MIP */
    int insObjStatus;         /* 5 after a passed objective was taken */
    double insObjValue, insObjValue2; /* the passed objective values */
    int auxMipCount;
    lt_time stampC;
    int cutoff_nodes;         /* nodes cut off by bound */
    double aopt_time_to_stop; /* -1.0 after allocation */
    double bound_mark;        /* 1e30 */
    lt_time start;            /* stamped when a MIP solve starts */
    int flag_a;               /* 1 after allocation */
    void *work;               /* owned work array */
    double gap_mark;          /* 1e30 */
    double gap_scale;         /* 1.0 */
    int report_flag;          /* 0 */
    int n_reports;            /* node-log reports so far (the header repeats every 25) */
    int cut_pass_count;       /* cut passes of the search so far */
    int lp_kind;              /* the search's situation of the running relaxation solve, 0 none */
    int relax_marks;          /* KXI_MIPREC_* bits set by relaxation solves of the search */
    double ipm_gap_max;       /* largest relative barrier gap of the relaxation solves; 1e30 after a solve
                               * by another method */
    int root_lp_method;       /* method of the root relaxation solve */
    double root_lp_time;      /* seconds of the root relaxation solve */
    int sym_flags;            /* bit 1: the search uses the model's symmetry */
    int top_cut_round;        /* 1 while the top cut rounds run */
} MIPSolution;
/* Bits of MIPSolution.relax_marks. */
enum {
    KXI_MIPREC_LOCAL_SOL = 0x1,  /* a relaxation was solved to a local optimum */
    KXI_MIPREC_NOT_CONVEX = 0x2, /* the barrier found the relaxation not convex */
    KXI_MIPREC_INFEAS = 0x4      /* a relaxation ended with a local-infeasibility status */
};

/* Global optimiser solution record. */
typedef struct GOPSolution {
    double gop_obj;
    double best_bound;
    double *x;                /* x_len entries */
    int x_len;                /* entries of x (columns when last sized) */
    double gopPfeas, gop_aux;
    int posd_len;
    double *posd_x, *posd_y;
    int GOPstatus;            /* 12 after allocation */
    double lp_count, nlp_count, mip_count, sim_iter, bar_iter, nlp_iter, mip_branch;
    double abs_gap, rel_gap;
    double bb_iter;
    int boxes, active_boxes;
    int new_sol;
    double first_mark;        /* -1.0 */
    int max_depth;
    double total_time;        /* seconds */
    double first_time, best_time; /* -1.0 */
    int missingOptWarn;
    int n_threads;
    double *thread_load;      /* owned, or NULL */
    int refac_ok, refac_stab, refac_total;
    int gop_flag;             /* 0 */
    int n_progress;           /* 1 */
    double *progress;         /* pairs */
} GOPSolution;

/* Irreducible infeasible set. */
typedef struct IISInfo {
    int n_suf_rows, n_iis_rows;
    int *iis_rows;            /* n_cons */
    int n_suf_cols, n_iis_cols;
    int *iis_cols;            /* n_vars */
    int *iis_bnds;            /* n_vars: bound type of each listed column */
    int n_suf_ints, n_iis_ints;
    int *iis_ints;            /* n_vars */
    int n_suf_sets, n_iis_sets;
    int *iis_sets;            /* n_sets; NULL without sets */
    void *iis_work;           /* the running search record (borrowed), or NULL */
    int iis_mark;             /* 0 after allocation; cleared by every run */
    double sim_iter, bar_iter, nlp_iter;
    lt_time total_time;
    int lp_count, nlp_count, mip_count, active_nodes;
    int aux_count;            /* item 11863 */
    int status;               /* code of the last run */
    int level;                /* analysis level in effect */
    int is_lp, is_mip, is_qp, is_nlp, is_conic; /* model class flags */
    int relaxed;              /* 1: the IIS belongs to a relaxation */
    int n_elim_rows, n_elim_cols, n_elim_ints, n_elim_sets;
    lt_time start;            /* start stamp of the search */
    int n_threads;
    double *thread_load;      /* n_threads + 1 entries (owned), or NULL */
} IISInfo;

/* Irreducible unbounded set. */
typedef struct IUSInfo {
    int ius_state;            /* 2 after allocation */
    int n_suf_cols, n_ius_cols;
    int *ius_cols;            /* n_vars */
    double sim_iter, bar_iter, nlp_iter;
    lt_time total_time;
    int lp_count, nlp_count, mip_count, active_nodes;
    void *ius_work;           /* the running search record (borrowed), or NULL */
    int ius_mark;             /* 0 */
    int aux_count;            /* item 11888 */
    int status;               /* code of the last run */
    int level;                /* analysis level in effect */
    int is_lp, is_mip, is_qp, is_nlp, is_conic; /* model class flags */
    lt_time start;            /* start stamp of the search */
} IUSInfo;

/* Block structure of a constraint matrix. */
typedef struct BlockInfo {
    int *col_block;           /* columns */
    int *row_block;           /* rows */
    int n_blocks;             /* 0 after allocation */
    int *blk_a, *blk_b;       /* stage begins of rows and columns */
    int *row_order;           /* rows */
    int *col_order;           /* columns */
    int *blk_c, *blk_d;       /* rows per block, columns per block */
    int link_type;            /* 1 after allocation */
    int *blk_e, *blk_f;       /* fill cursors */
    int *blk_g;               /* nonzeros per block */
    int **blk_cols, **blk_rows; /* n_blocks lists */
    int *perm;                /* rows + columns */
    char *row_name, *col_name; /* 255 bytes each */
    char *title;              /* 255 bytes, "NO_TITLE" after allocation */
} BlockInfo;

/* Model statistics. */
typedef struct ModelStats {
    int n_lb_cols, n_ub_cols, n_boxed_cols, n_fixed_cols, n_free_cols, n_sb_cols;
    int n_le_rows, n_eq_rows, n_n_rows, n_ranged_rows, n_ge_rows;
    int n_nonzeros;
    int densest_row, densest_col;
    double geo_row_nnz, geo_col_nnz;
    int n_bin, n_int, n_cont;
    int n_bin_rows, n_int_rows, n_cont_rows;
    int set_count, n_card_vars, n_sos1_vars, n_sos2_vars, n_sos3_vars, n_sc_vars;
    int quad_nonzeros, n_quad_vars, n_quad_rows, cone_nonzeros;
    int n_posd_vars, n_alldiff_rows;
    int n_nlp_rows, n_nlp_cols, nlp_nonzeros, nlp_obj_nonzeros, n_nlp_ops;
    double a_max, a_min, b_max, b_min, c_max, c_min, u_max, u_min, l_max, l_min;
    double scaled_ranges[10];  /* the ten values above; scalers overwrite */
    int badscale;              /* KXI_BADSCALE_* bits */
    int scaled_badscale;
    int stats_valid;           /* 1 after a full refresh on a plain model */
    int n_single_cols, n_free_pair_cols, n_single_rows, n_eq_pair_rows;
    int *rows_by_nnz;          /* 2m: order, then row_nnz_rank */
    int *cols_by_nnz;          /* 2n: order, then col_nnz_rank */
    int *row_nnz_rank;         /* = rows_by_nnz + m (not owned) */
    int *col_nnz_rank;         /* = cols_by_nnz + n (not owned) */
    int rank_dims[2];          /* m, n the two order arrays were made for */
} ModelStats;

enum {
    KXI_BADSCALE_A = 1,
    KXI_BADSCALE_B = 2,
    KXI_BADSCALE_L = 4,
    KXI_BADSCALE_U = 8,
    KXI_BADSCALE_C = 16
};

/* Host-binding handles. */
typedef struct JavaHandle {
    void *h[12];
} JavaHandle;

/* Positive-semidefinite block. */
typedef struct POSDBlock {
    int posd_tag;      /* -1 after loading */
    int dim;           /* order d */
    int tri_size;      /* d(d+1)/2 */
    int n_entries;
    int *var_ndx;      /* tri_size; -1 = no column */
    void *posd_work[8];
} POSDBlock;

/* All-different constraint. */
typedef struct AlldiffCon {
    int ad_tag;        /* -1 after loading */
    int ad_count;
    int ad_lower, ad_upper;
    int *ad_vars;      /* ad_count */
} AlldiffCon;

struct KXmodelRec {
    /* links and callbacks */
    KXenv env;                            /* owning environment (not owned) */
    KXcallbackFunc callback;              /* progress callback (KXsetCallback) */
    KXcallbackFunc aux_callback;          /* second progress hook handed to internal models */
    void *callback_data;                  /* not owned */
    int n_owned_blocks;
    void *owned_block;
    void **owned_blocks;                  /* n_owned_blocks */
    kxi_generic_fn fdecalc; void *fdecalc_data;
    int fde_errors;                       /* failed evaluations counted by the function evaluator */
    kxi_generic_fn gradcalc; void *gradcalc_data;
    kxi_generic_fn funcalc; void *funcalc_data;
    kxi_generic_fn hessdccalc; void *hessdccalc_data;
    kxi_generic_fn usercalc; void *usercalc_data;
    KXI_LogRelay log_relay;               /* set exactly when the host gave a log function */
    KXmodelLogFunc log_func;              /* the host's log function */
    void *log_data;                       /* its user data (not owned) */
    kxi_generic_fn mip_callback; void *mip_callback_data;
    KXmipInsSolFunc mip_inssol_callback;  /* passes a MIP point during a MIP solve */
    void *mip_inssol_data;
    KXmipInsObjFunc mip_insobj_callback;  /* passes an objective value during a MIP solve */
    void *mip_insobj_data;
    double *ins_mip_sol_work;             /* n or NULL */
    int ins_mip_sol_len;                  /* entries of ins_mip_sol_work */
    void *aux_values;
    kxi_generic_fn gop_callback; void *gop_callback_data;

    /* status, results and parameter copies */
    int err_optim;
    int model_state;                      /* 13 unloaded, 14 loaded */
    int solvedType;                       /* -1 none */
    ModelSolution *sol;
    MIPSolution *mipsol;
    GOPSolution *gopsol;
    struct SolverPam *SolverPam;
    struct SplexPam *SplexPam;
    struct BandBPam *BandBPam;
    struct NLPPam *NLPPam;
    struct GOPPam *GOPPam;
    struct IISPam *IISPam;
    struct SPPam *SPPam;
    struct par_list_t *pam_items;         /* item table bound to the blocks */
    int n_pam_items;
    KXmodel prep_model;                   /* presolved model of the last solve */
    struct poststack *poststack;          /* its postsolve stack (opaque) */
    struct glp *glp;                      /* simplex instance of the last solve */
    void *ipm_task;
    void *ext_task;                       /* outside solver's model */
    char *title;
    char model_class[64];
    char modelFileName[256];
    char modelSource[256];
    int blockIndex;                       /* 1-based block sub-model number, 0 */
    int cbQueryMode;                      /* -1 on internal models */

    /* dimensions and linear data */
    int n_cons, n_vars, n_stages, n_art_cols;
    int nnz_cap, n_cons_cap, n_vars_cap;
    int obj_sense;                        /* 1 min, -1 max */
    char *obj_name, *rhs_name, *rng_name, *bnd_name;
    int *con_name_pos; void *con_name_aux; char *con_names; /* n_cons+1 offsets */
    int *var_name_pos; void *var_name_aux; char *var_names; /* n_vars offsets */
    int *cone_name_pos; void *cone_name_aux; char *cone_names; /* n_cones+1 */
    int con_name_cap, var_name_cap;       /* name buffer sizes */
    struct HashTable *var_hash; int var_hash_ready;
    struct HashTable *con_hash; int con_hash_ready;
    struct HashTable *cone_hash; int cone_hash_ready;
    void *stage_aux; char *stage_names; int *stage_name_pos;
    struct HashTable *stage_hash; int stage_hash_ready;
    int n_sets, n_sets_alloc;
    char *set_type;                       /* n_sets; kinds 1..4 */
    int *set_card, *set_beg, *set_cols;   /* set_beg n_sets+1 */
    int *set_len; void *set_aux;
    int *set_state;                       /* n_sets; NULL = all used */
    int set_nnz, set_nnz_alloc;
    int set_mark;                         /* -1 when empty */
    int setsExpanded;
    int sc_loading;
    int sets_rows_added, sets_cols_added; /* rows and columns the reformulation appended */
    void *sets_undo;                      /* what the reformulation changed otherwise (owned) */
    int n_sc; int *sc_cols; int *sc_pos; double *sc_lower;
    int cols_sorted;
    int row_copy_valid;
    int rowwise_build;                    /* 1 while a text reader keeps the matrix by rows
                                           * (col_beg row starts, row_ndx column indices) */
    int n_nonz;                           /* entry count: as loaded (repeated rows
                                           * merged still count), then kept by the
                                           * changes; live entries: sum of col_len */
    double *coef;                         /* nnz_cap+1 */
    int *col_beg;                         /* n_vars_cap+1 */
    int *col_len;                         /* n_vars_cap */
    int *row_ndx;                         /* nnz_cap+1 */
    int *row_beg, *row_col;               /* row-wise copy */
    int *row_pos;                         /* n cursors then m counts */
    int row_pos_dims[2];                  /* n, m of the row_pos layout */
    int *row_nnz;                         /* = row_pos + n (not owned) */
    double *row_val;
    int *workInts; int workIntsCap;
    double *rhs;                          /* n_cons_cap+1 */
    double *row_range;
    double *obj_coef;                     /* n_vars_cap */
    double obj_const;
    double *lower, *upper;                /* n_vars_cap */
    char *con_type;                       /* n_cons_cap+1: E L G N */
    int *iis_col_priority, *iis_row_priority;
    int *priority;
    char *var_type;                       /* C B I; NULL = all C */
    struct cut_pool *cut_pool;            /* made at creation */
    int cuts_in_use;
    int cut_flag;                         /* 1 at creation */
    int mip_stop_latch;                   /* 1 once the tree's run control answered a stop */

    /* cones, quadratic, nonlinear and structural data */
    int n_cones, cone_nnz;
    char *cone_type; double *cone_alpha; int *cone_beg; int *cone_cols;
    int *cone_len; char *cone_count; int cone_flag; int coneMemberAlloc;
    int qc_cursor, n_qc_rows;
    int *qc_row_len, *qc_row_ndx, *qc_row_beg, *qc_row_aux;
    int qc_nnz;
    int *qc_rows, *qc_cols1, *qc_cols2; double *qc_coef;
    double *qc_work; double *qc_shift;
    int *qc_row_map; int qc_row_map_cap;
    int n_qc_vars;
    int qcBlockCapacity, qcNnzCapacity, qcCompressPending, conicTestCache;
    int jac_nnz; int *jac_beg, *jac_len, *jac_row, *jac_pos;
    int hess_nnz; int *hess_a, *hess_b;   /* rows+1 entries; rows+2 row starts over objective and rows */
    int *hess_c, *hess_d; double *hess_e; /* per nonzero: two indices and the value */
    int nPOSD; struct POSDBlock *POSDBlock;  /* nPOSD records */
    int n_alldiff; struct AlldiffCon *AlldiffCon; /* n_alldiff records */
    int n_ind; int *ind_rows, *ind_cols, *ind_vals; double *ind_rhs; char *ind_con_type;
    int indApplied, nIndAddedRows; int *indAddedRow;
    void *persp_cuts, *cone_cuts, *blt_data, *tlt_data, *asl_data;
    int nlp_nnz, n_nlp_obj; int *nlp_obj_cols, *nlp_obj_flags;
    int *nlp_col_beg, *nlp_col_len, *nlp_row_ndx, *nlp_row_flags, *grad_rows;
    int nlpNnzCapacity;
    int n_nlp_vars, n_nlp_cons, nNLPOps;
    struct InstructionData *inst; int inst_loaded, inst_mode; int inInstructionAppend;
    int nlpcode_mark;
    int string_state;
    int string_lenlmt, use_namedata;      /* model parameters, 20 and 1 */
    int matrix_mark;                      /* -1 */
    KXmodel gop_model;                    /* not owned */
    KXmodel copy_source;                  /* not owned */
    double min_coef; int min_coef_var, min_coef_con;
    double max_coef; int max_coef_var, max_coef_con;
    lt_time create_cpu;                   /* stamp at creation */
    lt_time last_check;                   /* CPU stamp of the last progress pass */
    double obj_print_mul;                 /* 1.0 */
    double *start_x; int n_start_part; int *start_part_ndx; double *start_part_val;
    double *mip_start_x; int n_mip_start_part; int *mip_start_part_ndx; double *mip_start_part_val;
    struct lmat *nlp_mat1, *nlp_mat2, *nlp_mat3;
    int busy;                             /* negative while transformed */
    int in_callback;                      /* >0 while a host progress callback runs on it */
    int instance_stale;                   /* 1: the resident instance no longer matches the data */
    BlockInfo *block_info; IISInfo *iis_info; IUSInfo *ius_info;
    JavaHandle *java_handle;
    void **java_handles;                  /* 100 host handles, NULL until the first store */
    double *iter_counts;                  /* seven doubles */
    ModelStats *stats;
    int sol_report_style, instruct_loadtype;
    KXmodel parent;                       /* not owned */
    double scale_a, scale_b, scale_c;     /* 1.0 */
    char *task_file;
    struct SPData *stoc;
    void *ga;
    int raw_mark;                         /* -1 */
    struct KKT_pool *kkt, *obj_pool, *mip_pool;
    KXmodel master;                       /* not owned */
    void *prof, *counters; KXmodel prof_owner;
    int saved_print_levels[9];
    void *g2bmap;
    KXmodel linked_model;
    KXmodel bexpModel;
    void *linkedBounds;                   /* not owned */
    int file_err_line;                    /* last model-file syntax error line, 0 none */
    char *file_err_text;                  /* text of that line, owned, NULL none */
    char text_slots[KXS_TEXT_SLOTS][KXS_TEXT_SLOT_SIZE];
    KXmodel parModel;                     /* reference model of parameter-file logs (not owned), or NULL */
    /* counters of the instruction-list parser and of the linearisation,
     * logged with the base statistics */
    struct { int adjvars, celcons, intervars, intercons; } wb;
    struct { int vars_added, cons_added, ints_added; } lnz;

    /* Query state kept between calls. */
    int row_copy_dims[3];                 /* n, m, entries the row-wise copy was built for */

    /* Structural loaders: fields of their own. */
    int *qc_col_terms;                    /* n_vars: term ends on each column */

    /* Host derivative routines and the evaluator's state. */
    kxi_generic_fn gradcalc_fp;           /* full-or-partial derivative routine (shares gradcalc_data) */
    char *deriv_flags;                    /* n_cons+1 bytes, entry r+1 for row r; NULL: all rows by host */
    int *deriv_ndx; double *deriv_val;    /* evaluator work arrays, deriv_cap entries each */
    int deriv_cap;
    int last_cb_code;                     /* last answer of a host evaluation routine */
    /* Progress of instruction-list loading and presolve statistics. */
    double gen_percent;
    int gen_nonz_ttl, gen_nonz_nl, gen_row_nl, gen_var_nl;
    int prestat_mark;                     /* presolve phase: 1 root, -1 below the root, 0 idle */
    int prestat[6];                       /* rows, columns, nonzeros, integer columns of the last size
                                           * line, its pass type, lines since "ini" */
    struct poststack *presolve_stack;     /* on a reduced model: its postsolve stack (not owned) */
    KXmodel root_model;                   /* on a reduced model: the model serving progress reports (not owned) */
    double *eval_lower, *eval_upper;      /* column bounds the host evaluators read; NULL: the model's own */
    int mippre_counts[11];                /* reduction counters MIP presolve leaves in the model it presolved */
    int msw_running;                      /* multistart accumulation: earlier local solves kept in sol */
    int lp_running, dual_running, ipm_running; /* solve-in-progress indicators of the LP driver */
    /* LP solve: pivot counts per column and row, kept for the session. */
    int *pivact_col, *pivact_row;         /* pivact_col_cap / pivact_row_cap entries */
    int pivact_col_cap, pivact_row_cap;
    int pivact_col_opt, pivact_row_opt;   /* option words of the histogram display */
    void *hist_work;                      /* histogram work area (owned) */
    int running_solver;                   /* 2 while the check after a barrier or outside solve runs */

    /* Simplex run statistics (kxi_spx_runstats), NULL unless gathered. */
    void *spx_runstats;
};

#ifdef __cplusplus
}
#endif

#endif
