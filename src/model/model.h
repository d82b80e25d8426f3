/* The model record and its life cycle.
 *
 * A model lives in one environment, which lists it in its modelList.  The
 * record is allocated zero-filled; fields not set at creation start as 0 or
 * NULL.
 */
#ifndef KORVA_MODEL_MODEL_H
#define KORVA_MODEL_MODEL_H

#include "korva.h"
#include "model/model_time.h"

struct SolverPam;
struct SplexPam;
struct BandBPam;
struct NLPPam;
struct GOPPam;
struct IISPam;
struct SPPam;
struct par_list_t;
struct glp;

#ifdef __cplusplus
extern "C" {
#endif

/* The internal log relay: called by KXlogmod with every formatted line. */
typedef void (*KXI_LogRelay)(KXmodel model, const char *line, void *userData);

/* MIP solution record: the fields the run-control check reads and writes. */
typedef struct MIPSolution {
    double mip_obj;           /* MIP objective */
    double *x;                /* primal values, x_len entries (owned) */
    int x_len;                /* entries of x */
    int MIPstatus;            /* 5 once a feasible point is held */
    int insObjStatus;         /* 5 after a passed objective was taken */
    double insObjValue, insObjValue2; /* the passed objective values */
} MIPSolution;

struct KXmodelRec {
    /* links and callbacks */
    KXenv env;                   /* owning environment */
    KXI_LogRelay log_relay;      /* set exactly when the host gave a log function */
    KXmodelLogFunc log_func;     /* the host's log function */
    void *log_data;              /* its user data (not owned) */
    /* status */
    int model_state;             /* 13 unloaded, 14 loaded, else a solve status */
    /* names, each owned, NULL when absent */
    char *title;                 /* problem title */
    char *obj_name;              /* objective row name */
    char *rhs_name;              /* right-hand-side vector name */
    char *rng_name;              /* range vector name */
    char *bnd_name;              /* bound vector name */
    int *con_name_pos;           /* per row: offset of its name in con_names */
    char *con_names;             /* row names, NUL-separated */
    int *var_name_pos;           /* per column: offset of its name in var_names */
    char *var_names;             /* column names, NUL-separated */
    int *cone_name_pos;          /* per cone: offset of its name in cone_names */
    char *cone_names;            /* cone names, NUL-separated */
    /* callback marks */
    int busy;                    /* negative while queries must answer 2009 */
    int cbQueryMode;             /* -1 on internal presolved and reduced models, else 0 */
    /* parameters: copies of the environment's blocks made at creation */
    struct SolverPam *SolverPam;  /* owned */
    struct SplexPam *SplexPam;    /* owned */
    struct BandBPam *BandBPam;    /* owned */
    struct NLPPam *NLPPam;        /* owned */
    struct GOPPam *GOPPam;        /* owned */
    struct IISPam *IISPam;        /* owned */
    struct SPPam *SPPam;          /* owned */
    struct par_list_t *pam_items; /* item table bound to the blocks, class 2048 */
    int n_pam_items;              /* rows in pam_items */
    int obj_sense;                /* 1 minimise, -1 maximise */
    double obj_print_mul;         /* objective print multiplier, 1.0 */
    int sol_report_style;         /* 0 */
    int instruct_loadtype;        /* 0 */
    int string_lenlmt;            /* 20 */
    int use_namedata;             /* 1 */
    KXmodel prep_model;           /* presolved model of the last solve, or NULL */
    struct glp *glp;              /* simplex instance of the last solve, or NULL */
    void *ext_task;               /* the installed outside solver's model, or NULL */
    /* run control */
    lt_time last_check;           /* CPU stamp of the last progress pass */
    KXcallbackFunc callback;      /* progress callback (KXsetCallback) */
    KXcallbackFunc aux_callback;  /* second progress hook handed to internal models */
    void *callback_data;          /* user data of both (not owned) */
    KXmodel parent;               /* host model an internal model works for (not owned) */
    KXmipInsObjFunc mip_insobj_callback; /* passes an objective value during a MIP solve */
    void *mip_insobj_data;
    KXmipInsSolFunc mip_inssol_callback; /* passes a MIP point during a MIP solve */
    void *mip_inssol_data;
    double *ins_mip_sol_work;     /* n_vars; receives a passed point (owned) */
    MIPSolution *mipsol;          /* MIP solution record, or NULL (owned) */
    /* linear data read by the run-control check */
    int n_cons, n_vars;           /* rows and columns */
    double *obj_coef;             /* n_vars (owned) */
    double obj_const;             /* objective constant */
    double *lower, *upper;        /* n_vars bounds (owned) */
    char *var_type;               /* n_vars letters C B I; NULL all C (owned) */
    int *col_beg, *col_len;       /* n_vars starts and lengths, column-major (owned) */
    int *row_ndx;                 /* row of each entry (owned) */
    double *coef;                 /* value of each entry (owned) */
    double *rhs;                  /* n_cons right-hand sides (owned) */
    char *con_type;               /* n_cons letters E L G N (owned) */
    int qc_nnz;                   /* quadratic terms held */
    int inst_loaded;              /* 1 when an instruction list is held */
    /* last model-file syntax error */
    int file_err_line;           /* line number (1-based), 0 when none */
    char *file_err_text;         /* text of that line, owned, NULL when none */
};

#ifdef __cplusplus
}
#endif

#endif /* KORVA_MODEL_MODEL_H */
