/* Postsolve stack: the record on which every presolve reduction writes how to
 * undo itself, two growable stacks (32-bit ints and doubles) plus the
 * dimensions and side arrays that postsolve and the reduced model's
 * evaluation relay need.
 *
 * A record is a run of ints whose topmost int is its kind code and a run of
 * doubles (possibly empty).  Records are pushed, never popped: a replay walks
 * the stack from the top down with cursors of its own, so one stack maps any
 * number of points back.  The MIP presolve and the general presolve use the
 * same container with different tables of kind codes; `table` says which one
 * filled a stack, and a stack is read with that table only.
 *
 * Threads: one thread fills a stack.  The MIP replay writes `extra_x`, which
 * every caller of the stack shares: one stack, one replaying thread at a time
 * (the per-worker group gives the general presolve's workers their own copies).
 *
 * Some callers name fields differently; the trailing comments give those
 * names after "also:". */
#ifndef KORVA_PRESOLVE_POSTSOLVE_POSTSTACK_H
#define KORVA_PRESOLVE_POSTSOLVE_POSTSTACK_H

#include <stdint.h>

#include "korva.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Kind codes of the MIP table (bottom-to-top layouts in poststack.cpp). */
enum {
    POST_MARK = 2,
    POST_FIX_REAL = 3,
    POST_FIX_INT = 4,
    POST_ELIM_ROW = 5,
    POST_RENUMBER = 6,
    POST_MODEL_BOUND = 7,
    POST_DUP_COL = 8,
    POST_SHIFT = 9,
    POST_SCALE_SHIFT = 10,
    POST_SCALE = 11,
    POST_COMPLEMENT = 13,
    POST_SEMIBIN_MERGE = 14,
    POST_MIN_BIN = 15
};

/* Which presolve filled a stack (`table`). */
enum { POST_TABLE_NONE = 0, POST_TABLE_MIP = 1, POST_TABLE_GENERAL = 2 };

/* Column flag of the working data: the column is carried by a record. */
#define POST_COLFLAG_RECORDED 0x40

typedef struct poststack {
    /* the two stacks */
    int *istack;
    int icap;
    int itop;             /* ints in use; istack[itop - 1] is the top record's kind */
    double *rstack;
    int rcap;
    int rtop;

    /* nonlinear rows */
    int *nl_rowcount;     /* also: row_nlcount; per row, live columns occurring nonlinearly; NULL without */
    int *nl_rows;         /* also: nl_scratch; receives one column's nonlinear rows */
    KXmodel nl_model;     /* also: model; not owned */

    /* dimensions */
    int ncols;            /* also: ncol; input columns; indices at or above are extra columns */
    int nred;             /* also: ncol_reduced; columns of the reduced model */
    int nrows;            /* also: nrow; input rows */
    int ncol_kept, nrow_kept, ncol_work;
    double *extra_x;      /* also: slack_values; nextra values, then (general presolve) their reduced costs */
    int *extra_i;         /* also: slack_index; nextra ints of the general presolve */
    int nextra;           /* also: nslack */

    /* evaluation relay of a reduced nonlinear model (owned) */
    double *work_x;       /* input-space point the relay postsolves into */
    double *grad_orig;
    double *y_orig;
    double *x_last;       /* last reduced point evaluated */
    double *y_last;       /* last second vector evaluated */
    int *row_back;        /* input row of each reduced row */
    int *col_back;        /* input column of each reduced column */
    int *col_list;        /* row-index buffer */
    double *lb_save;      /* column bounds updated by the reduced model's bound calls */
    double *ub_save;

    /* per-worker copies (owned; nworker entries each) */
    int nworker;
    double **worker_slack_values;
    int **worker_slack_index;
    double **worker_work_x;
    double **worker_grad_orig;
    double **worker_y_orig;
    double **worker_x_last;
    double **worker_y_last;
    int **worker_col_list;

    /* general-presolve settings */
    int lp_caller;
    int prelevel;
    int basis_postsolve;
    int keep_nonlinear;
    int presolve_status;
    int non_lp_origin;
    double obj_sense;
    double obj_constant;  /* also the objective when presolve removed every column */

    /* the model's presolve state (kept by the LP and prepared-model roads) */
    int general_presolve; /* 0 after the simplex road's class, 1 otherwise */
    int level;            /* presolve level the reduced model was built with */
    int stale;            /* set when the model changed since */
    int check_flag;       /* postsolved solutions are checked against the tolerances */

    int table;            /* POST_TABLE_*: the kind table the records follow */

    int *colflags;        /* borrowed: the working data's column flags (cflag); may be NULL */
} poststack;

/* ---- life cycle: 1 success, 0 out of memory unless said otherwise ---- */
/* With n > 0 allocates both stacks with n zeroed entries (on failure frees
 * everything and returns 0); then capacities n, tops 0, the extra-column,
 * relay and per-worker pointers cleared.  With n <= 0 the first push allocates. */
int allocate_poststack(poststack *stack, int n);
/* Frees everything the stack owns (the per-worker arrays through
 * genpre_deinstall_par_model_post_stack) and clears every field.  Returns 0;
 * safe on a cleared or partly filled record and NULL. */
int deallocate_poststack(poststack *stack);
/* When n exceeds the top, resizes the array to exactly n entries and sets
 * its capacity to n; 0 with the stack unchanged when the resize fails. */
int reallocate_post_istack(poststack *stack, int n);
int reallocate_post_rstack(poststack *stack, int n);
/* Reserve n entries on top (growing to n + (3c + 2)/2 when top + n >= c) and
 * return the first; NULL with the stack unchanged when growth fails.  The
 * pointer stays valid until the next reservation on the same stack. */
int *get_post_stack_ispace(poststack *stack, int n);
double *get_post_stack_rspace(poststack *stack, int n);

/* Reserves the ni ints and nr doubles of one record, all or nothing: 1, or
 * 0 with both tops where they were. */
int post_reserve_record(poststack *stack, int ni, int nr, int **ip, double **rp);
/* Sets the recorded-column flag of column j (when colflags is lent). */
void post_mark_column(poststack *stack, int j);

/* Frees the per-worker arrays and clears them (nworker 0).  With a worker
 * list the workers' evaluation hooks would be reset too: 2029 until the
 * general presolve's workers exist.  0 otherwise. */
int genpre_deinstall_par_model_post_stack(poststack *stack, void *workers);

/* ---- pushers whose record needs no presolve data ---- */
int store_post_fixed_real(poststack *stack, int j, double v);            /* kind 3 */
int store_post_fixed_int(poststack *stack, int j, int v);                /* kind 4 */
int store_post_fixed_minbin(int b, int complemented, int m, const int *cols, const int *sign,
                            poststack *stack);                           /* kind 15 */
int store_post_mul_bound_move(int j, poststack *stack, double d, double s); /* kind 10 */
int store_post_bound_mul(int j, poststack *stack, double s);             /* kind 11 */

/* ---- MIP replay ----
 * Maps a reduced point back to a point x of the input model (ncols values,
 * extra columns in extra_x).  model, when given, gets its bounds back from
 * kind-7 records.  *err: 0, or 2015 for a record that is not of the MIP
 * table, does not fit below the cursor, names a column outside the columns
 * or divides by zero, for a stack filled by the general presolve, and for a
 * kind-6 record when x and x_red are one array (nothing of x is then written
 * by that record).  Returns *err.  Allocates nothing. */
int mip_undo_pre_stack(const poststack *stack, KXmodel model, double *x, const double *x_red, int *err);

#ifdef __cplusplus
}
#endif

#endif
