/* Search record of one IIS or IUS search and the operations every filter
 * shares: set-up of the elastic model, progress printing, the sub-model
 * solve with its budget, the necessity and sufficiency finders. */
#ifndef KORVA_IIS_IIS_UINFO_H
#define KORVA_IIS_IIS_UINFO_H

#include "iis/iis_nodes.h"
#include "env/timer.h"
#include "iis/tavl.h"
#include "korva.h"

/* Infeasibility norms. */
enum {
    IIS_NORM_FREE = 0,
    IIS_NORM_ONE_OBJ = 1,
    IIS_NORM_INF_OBJ = 2,
    IIS_NORM_ONE_ORG = 3,
    IIS_NORM_ONE_BND = 4
};

/* Phase codes of the progress lines. */
enum {
    IIS_PHASE_NEC_ROWS = 1,
    IIS_PHASE_NEC_BNDS = 2,
    IIS_PHASE_SUF_ROWS = 4,
    IIS_PHASE_SUF_BNDS = 8,
    IIS_PHASE_NEC_INTS = 18,
    IIS_PHASE_SUF_INTS = 24,
    IIS_PHASE_NEC_SETS = 1026
};

/* Row node states of the filter runs. */
enum {
    IIS_NODE_CANDIDATE = 0,
    IIS_NODE_ELIMINATED = 1,
    IIS_NODE_IN_IIS = 4,
    IIS_NODE_INT_IN_IIS = 8,
    IIS_NODE_SKIPPED = 1024
};

typedef struct iis_uinfo {
    int phase;
    int nRows, nCols, nNonz;
    int nQCNonz, nNLPNonz, nNLPObjNonz;
    int nBin, nInt;
    int nConeNonz;
    int nNLPRows;
    int nQCRows;
    int nCard, nSCont;
    int nSets, nSemiCont;
    int nSOS1, nSOS2, nSOS3;
    char *rowTypes;
    char *colTypes;
    double *cost, *lower, *upper;
    double objConst;
    int *colStatus;
    int *rowStatus;
    int basisSaved; /* 1 once colStatus/rowStatus hold a basis that was read */
    int dataSaved;  /* 1 once cost, lower, upper and colTypes hold the user's data */
    int *ltfRowOrder, *ltfColOrder, *ltfRowRank, *ltfColRank;
    int *colBlock, *rowBlock;
    int nBlocks;
    int *infeasBlocks;
    int nInfeasBlocks;
    int focusBlock;
    int lastStatus;
    double feasTol;
    int augSize[6];
    int nAug;
    int *augCols;
    double *augValues;
    double elasticWeight;
    int nEqRows;
    int *eqRows;
    int *colIdx;
    int *rowIdx;
    int *nlRows, *qcRows;
    iis_vec_info *rowNodes, *colNodes, *setNodes;
    int keptRows, keptBounds, keptInts;
    int methods[4]; /* warm, warm alternative, cold, cold alternative */
    KXmodel model;
    KXcallbackFunc userCallback;
    void *userData;
    int lineCount;
    double lastLineTime;
    int useSFilter, useEFilter, useGop;
    int firstSolve;
    int isMIP, isNLP, isLP, isQCP, isSOCP;
    int convex;
    int hasSets;
    int norm;
    int printLevel;
    int method;
    double fscTarget;
    int nSolves;
    int maskCols;
    int level;
    int ranking;
    char text[516];
    /* scan positions of the finders */
    int rowPos, colPos, intPos, setPos;
    /* tree of the columns kept by masking */
    tavl_tree *maskTree;
    /* item trees of the binary-search filters */
    tavl_tree *trees[6];
    tavl_tree **setTrees;
    int *setWeights;
    int nSetTrees, capSetTrees;
    int mainWeight, maxWeight, maxIndex;
} iis_uinfo;

#ifdef __cplusplus
extern "C" {
#endif

struct IISInfo;

/* The IIS record the search reports into: the model's own, else its parent's. */
struct IISInfo *iis_record(KXmodel model);
/* Wall clock of the search's start stamps and budgets. */
lt_time iis_clock_now(void);
/* Start stamp of the running search (IIS, else IUS record); 0 when none. */
int iis_start_stamp(KXmodel model, lt_time *start);
/* Run-control check of the finders: 0, 2023 or 2017. */
int iis_run_check(KXmodel model, int location);

/* set-up */
int iis_com_init_uinfo(KXmodel model, iis_uinfo *u);
int iis_com_set_uinfo(KXmodel model, iis_uinfo *u, int *basisCode);
int iis_com_set_solver(KXmodel model, iis_uinfo *u);
int iis_com_alloc_vec(iis_uinfo *u);
void iis_com_dealloc_vec(iis_uinfo *u);
int iis_com_set_augmod(KXmodel model, iis_uinfo *u, int *colIdx, int *rowIdx, int *nEqRows, int *eqRows, int *nAug,
                       int *augCols);
int iis_com_save_basis(KXmodel model, iis_uinfo *u);
int iis_com_set_augbas(KXmodel model, iis_uinfo *u, int basisCode);
void iis_com_set_rpri(KXmodel model, iis_uinfo *u);
void iis_com_set_cpri(KXmodel model, iis_uinfo *u);
void iis_com_mask_noniis_cols(KXmodel model, iis_uinfo *u, int nIISRows, const int *iisRows);
int iis_com_restore_org(KXmodel model, iis_uinfo *u);
/* Deletes the elastic columns and rows that iis_com_set_augmod added. */
int iis_com_drop_augmod(KXmodel model, iis_uinfo *u);

/* printing */
int iis_com_logger(iis_uinfo *u, int level, const char *format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 3, 4)))
#endif
    ;
void iis_com_prn_banner(KXmodel model, iis_uinfo *u);
void iis_com_prn_start(iis_uinfo *u, int phase);
void iis_com_prn_finish(KXmodel model, iis_uinfo *u, int phase);
void iis_com_prn_header(KXmodel model, iis_uinfo *u);
void iis_com_prn_progress(KXmodel model, iis_uinfo *u, const int *iisRows, const int *iisBounds, const int *iisInts,
                          const int *sufRows, const int *sufBounds, const int *sufInts, int activeRows,
                          int activeBounds, int activeInts, const char *label, int force);
/* Progress line with the active counts of the running phase. */
void iis_com_prn_step(KXmodel model, iis_uinfo *u, const char *label, int force);
int fn_call_back(KXmodel model, int location, void *data);
void iis_com_prn_summary(KXmodel model, const char *title);
void iis_com_prn_members(KXmodel model);

/* sub-model solve */
int iis_com_get_all_limits(KXmodel model, iis_uinfo *u, double *itrlim, double *timlim);
int iis_com_chk_all_limits(KXmodel model, iis_uinfo *u);
int iis_solve_model(KXmodel model, iis_uinfo *u, int *feasible);
/* Adds the work of the last solve (kind 0 continuous, 1 MIP, 2 global)
 * to the running record and counts the solve. */
void iis_add_solve_work(KXmodel model, iis_uinfo *u, int kind);

/* finders */
int iis_com_dsb_row(KXmodel model, iis_uinfo *u, int n, int m, int i, const int *eqRows, int nEqRows);
int iis_com_enb_row(KXmodel model, iis_uinfo *u, int n, int m, int i, const int *eqRows, int nEqRows);
int iis_xdelef_find_nec_cols(KXmodel model, iis_uinfo *u, int *nSufRows, int *nIISRows, int *iisRows,
                             int *nSufBounds, int *nIISBounds, int *iisCols, int *iisBoundTypes,
                             const double *origLower, const double *origUpper);
int iis_xdelef_find_nec_ints(KXmodel model, iis_uinfo *u, int *nSufRows, int *nIISRows, int *iisRows,
                             int *nSufInts, int *nIISInts, int *iisIntCols, const char *origTypes);
int iis_xdelef_find_suf_rows(KXmodel model, iis_uinfo *u, int *nSufRows, int *nIISRows, int *iisRows,
                             int *nSufBounds, int *nIISBounds, const int *eqRows, int nEqRows);
int iis_xdelef_find_suf_cols(KXmodel model, iis_uinfo *u, int *nSufRows, int *nIISRows, int *nSufBounds,
                             int *nIISBounds, int *iisCols, int *iisBoundTypes, const double *origLower,
                             const double *origUpper);
int iis_xdelef_find_suf_ints(KXmodel model, iis_uinfo *u, int *nSufRows, int *nIISRows, int *nSufInts,
                             int *nIISInts, int *iisIntCols, const char *origTypes);
int iis_xgbsf_dsb_row(KXmodel model, const iis_rnode *row);
int iis_xgbsf_chk_avlwgt(iis_uinfo *u, int *nSets, int *isEmpty);
void iis_xgbsf_del_avlset(iis_uinfo *u);

/* reports: the MPS file name of an IIS report written to path */
void kxi_iis_mps_name(const char *path, char *out, size_t len);
int KXI_find_ius_1(KXmodel model);

/* filter runs */
int iis_run_xdaf_1(KXmodel model, int *nSufRows, int *nIISRows, int *rows, int *nSufCols, int *nIISCols, int *cols,
                   int *bndTypes, int *nSufInts, int *nIISInts, int *ints, int *nSufSets, int *nIISSets, int *sets,
                   int additive);
int iis_run_xelasf_0(KXmodel model, int *nSufRows, int *nIISRows, int *rows, int *nSufCols, int *nIISCols,
                     int *cols, int *bndTypes);
int iis_run_xdfbsf_0(KXmodel model, int *nSufRows, int *nIISRows, int *rows, int *nSufCols, int *nIISCols,
                     int *cols, int *bndTypes, int *nSufInts, int *nIISInts, int *ints);
int iis_run_xfscf_0(KXmodel model, int *nSufRows, int *nIISRows, int *rows, int *nSufCols, int *nIISCols,
                    int *cols, int *bndTypes);
int iis_run_xgbsf_0(KXmodel model, int *nSufRows, int *nIISRows, int *rows, int *nSufCols, int *nIISCols,
                    int *cols, int *bndTypes, int *nSufInts, int *nIISInts, int *ints);

#ifdef __cplusplus
}
#endif

#endif /* KORVA_IIS_IIS_UINFO_H */
