/* Default sparse LU engine of the simplex basis (LU core 4).
 *
 * The engine never owns the basis: it fetches basis columns through the
 * column callback and writes log lines through the log callback, both with
 * the user data given to it.  Factor storage, pivoting, solves and updates
 * live in slu_store.cpp, slu_factor.cpp, slu_pivot.cpp, slu_solve.cpp and
 * slu_update.cpp. */
#ifndef KORVA_LU_SLU_H
#define KORVA_LU_SLU_H

#include <stdio.h>

#include "lu/profiler_row.h"
#include "simplex/glp.h"

/* Engine statuses. */
enum {
    CLU_OK = 0,
    CLU_SINGULAR = 1,
    CLU_OUT_OF_MEMORY = 2,
    CLU_ERROR = 3,
    CLU_OUT_OF_SPACE = 4,
    CLU_NO_FACTOR = 5
};

/* The two BTRAN fields of a work vector: where a scattered sparse result
 * can be read, and the flag asking for it. */
#define SPARSV_SCATTERED 0x1
static inline int sparsv_scattered(const sparsv *v) { return (v->flags & SPARSV_SCATTERED) != 0; }
static inline double *sparsv_scatval(const sparsv *v) { return static_cast<double *>(v->aux); }

/* Parameter codes. */
enum {
    SLU_IPAR_NUM_CANDITS = 1000,
    SLU_IPAR_MAX_UPDATES = 1001,
    SLU_IPAR_PRINT_LEVEL = 1002,
    SLU_IPAR_UPDATE_TYPE = 1003,
    SLU_IPAR_USE_PIVCOL = 1004,
    SLU_IPAR_MEM_EXP = 1005,
    SLU_IPAR_MODE = 1007,
    SLU_IPAR_PROFILE = 1008,
    SLU_DPAR_EPS_DIAG = 1100,
    SLU_DPAR_EPS_NONZ = 1101,
    SLU_DPAR_EPS_PIVABS = 1102,
    SLU_DPAR_EPS_PIVREL = 1103,
    SLU_DPAR_INI_RCOND = 1104,
    SLU_DPAR_SPVTOL_UPDATE = 1105,
    SLU_DPAR_SPVTOL_FTRAN = 1106,
    SLU_DPAR_SPVTOL_BTRAN = 1107
};

/* Default of the two small tolerances: the decimal literal, which lies a few
 * units in the last place above the machine epsilon. */
#define SLU_EPS_DEFAULT 2.22044604925032e-16
/* Mode bit selecting the alternative tolerance schedule. */
#define SLU_MODE_SCHEDULE_B 4
/* Value of 1007 that suppresses factor dumps. */
#define SLU_MODE_NO_PRINT 1
/* Number of profiler rows the engine keeps and fills from its template. */
#define SLU_PROF_ROWS 100
#define SLU_PROF_TEMPLATE 20

struct slu;
struct slu_inv;

typedef int (*slu_datacol_fn)(void *user_data, int col, int **ind, double **val);
typedef void (*slu_logback_fn)(struct slu *engine, const char *text, void *user_data);
typedef int (*slu_callback2_fn)(void *user_data);

/* Storage-order node of a row or column segment. */
typedef struct slu_node {
    struct slu_node *next;
    struct slu_node *prev;
    int index;
} slu_node;

/* Bucket node of a row or column; slot offset and cost serve Markowitz
 * candidates. */
typedef struct slu_node32 {
    struct slu_node32 *next;
    struct slu_node32 *prev;
    int index;
    int slot;
    int cost; /* -1 unless the row is a pivot candidate */
} slu_node32;

typedef struct slu_inv {
    struct slu *owner;
    int n;
    int profiling;
    int *iblock; /* int arrays that scale with n */
    double *dblock; /* diag, dwork, rowmax */
    slu_node *nblock; /* ut_node then uu_node */
    slu_node32 *bblock; /* col_node, col_bucket, row_node, row_bucket */
    /* column store: U by basis positions (row indices; values after elimination) */
    int *uu_idx;
    int *uu_beg; /* n+1 */
    int *uu_cap; /* n+1 */
    int *uu_len; /* n+1 */
    int uu_max;
    int uu_used;
    double *uu_val;
    /* row store: active matrix by rows, then U's off-diagonal rows */
    int *ut_idx;
    int *ut_beg; /* n+1 */
    int *ut_cap; /* n+1 */
    int *ut_len; /* n+1 */
    int ut_max;
    int ut_used;
    double *ut_val;
    /* L by rows */
    int *lt_idx;
    int *lt_beg; /* n+1 */
    double *lt_val;
    int lt_max;
    /* L file: L columns in pivot order, then the update file */
    int *ll_idx;
    int *ll_beg; /* ll_cols */
    int *ll_piv; /* ll_cols */
    int ll_max;
    int ll_used;
    int ll_cols;
    double *ll_val;
    int mark; /* L columns of the latest factorisation */
    int top;  /* L columns in the file now */
    slu_node *ut_node;
    slu_node *uu_node;
    slu_node ut_head; /* index n */
    slu_node uu_head; /* index n */
    int stat;
    int unonz; /* U nonzeros with the n diagonal entries */
    int lnonz;
    double amax;
    double umax;
    double dinv_max;
    double dinv_min;
    int update_type;
    int *pos_col; /* pivot position -> basis position */
    int *pos_row; /* pivot position -> row */
    int *col_pos; /* basis position -> pivot position or negative mark */
    int *row_pos; /* row -> pivot position or negative mark */
    int *row_pos0; /* copy of row_pos when L by rows was built */
    int *pos_row0; /* copy of pos_row at the same time */
    int nsing_col;
    int ndef_col;
    int nsing_row;
    int ndef_row;
    int *sing_row; /* n+1 */
    int *sing_col; /* n+1 */
    slu_node32 *row_node;
    slu_node32 *row_bucket; /* n+1 heads */
    slu_node32 *col_node;
    slu_node32 *col_bucket; /* n+1 heads */
    double *diag; /* 1/pivot by row */
    double *dwork; /* by basis position */
    int *mark_col; /* marks and singleton stack */
    double *rowmax; /* -1 when to be recomputed */
    int *col_cnt; /* active count per position */
    int *bhead; /* copy of the basis header of the latest factorisation (n) */
    int *stamp; /* duplicate-row check of the column passes (n) */
    /* Work of the sparse solves: the L column pivoted in each row (-1 for
     * none; built with L by rows, valid for columns below `mark`), marks
     * compared with sv_stamp, and a stack and a reach list of n entries. */
    int *lcol_row;
    /* Rows with a nonempty row of L by rows, in decreasing key of the row
     * order (lt_nrows of them): the rows a dense L' solve has to visit. */
    int *lt_rows;
    int lt_nrows;
    int *sv_mark;
    int *sv_stack;
    int *sv_reach;
    int sv_stamp;
    int lcol_ok; /* every row pivots at most one L column */
    int ncand; /* positions of the current candidate batch, kept in sing_col */
    int bad_input; /* the column callback returned invalid rows in the latest pass */
    int rank;
    double eps_nonz, eps_diag, eps_piv, eps_pivabs, spvtol_update, spvtol_ftran, spvtol_btran;
    int num_candits;
    slu_node32 cand_head;
    double info3101;
    int info3003;
    int print_level, mem_exp;
    int ut_grow, uu_grow, ll_grow;
    int pnonz, nupdates, iter, info3002;
    void *user_data;
    slu_datacol_fn datacol;
    int csing_end;
    int rsing_end;
    int nsearch; /* pivot-candidate searches of the latest factorisation */
} slu_inv;

typedef struct slu {
    int n;
    double eps_nonz;
    double eps_diag;
    double eps_pivrel;
    double eps_pivabs;
    double ini_rcond;
    double eps_pivcur;
    double spvtol_update;
    double spvtol_ftran;
    double spvtol_btran;
    double min_rcond;
    int num_candits;
    int update_type;
    int print_level;
    int max_updates;
    int use_pivcol;
    int mem_exp;
    int mode;
    int profiling;
    int pnonz;
    int nupdates;
    int iter;
    int info3002;
    int stab;
    int ok;
    int tot;
    int nloop;
    sparsv *w_btran;
    sparsv *w_ftran;
    sparsv *w_ftran2;
    sparsv *w_ftran3;
    sparsv *w_upd;
    sparsv *w_own;
    slu_inv *inv;
    void *user_data;
    profiler_entry prof[SLU_PROF_ROWS];
    slu_datacol_fn datacol;
    slu_callback2_fn callback2;
    slu_logback_fn logback;
} slu;

/* ---- engine object (slu_engine.cpp) ---- */
slu *slu_create(int n, void *user_data, slu_datacol_fn datacol, int *error);
void slu_delete(slu **engine);
int slu_redim(slu *engine, int m);
int slu_set_logback(slu *engine, slu_logback_fn fn, void *user_data);
int slu_set_callback(slu *engine, slu_callback2_fn fn, void *user_data);
int slu_set_ipar(slu *engine, int code, int value);
int slu_get_ipar(slu *engine, int code, int *value);
int slu_set_dpar(slu *engine, int code, double value);
int slu_get_dpar(slu *engine, int code, double *value);
int slu_get_iinfo(slu *engine, int code, int *value);
int slu_get_dinfo(slu *engine, int code, double *value);
int slu_set_iinfo(slu *engine, int code, int value);
int slu_set_dinfo(slu *engine, int code, double value);
int slu_set_vinfo(slu *engine, int code, sparsv *vec);
int slu_get_rank(slu *engine);
int slu_get_lu_stat(slu *engine);
int slu_map_lu_stat(int status);
int slu_get_singular_cnt(slu *engine, int *count);
int slu_get_singular_idx(slu *engine, int *position, int *row, int i);
double slu_get_rcond(slu *engine);
double slu_inv_rcond(const slu_inv *inv);
double slu_get_condest1(slu *engine);
double slu_get_condest2(slu *engine);
double slu_get_condest4(slu *engine);
int slu_num_lnonz(slu *engine);
int slu_num_unonz(slu *engine);
int slu_num_pnonz(slu *engine);
int slu_eta_size(slu *engine);
int slu_num_spsize(slu *engine);
int slu_get_npcand(slu *engine);
int slu_get_wfact(slu *engine, int limit, int minimum);
void slu_eta_roll(slu *engine, int k);
void slu_reset_lusp(slu *engine);
int slu_lusp_len(slu *engine);
double slu_cputime(void);
void slu_tic(slu *engine, int k);
void slu_toc(slu *engine, int k);
profiler_entry *slu_profiles(slu *engine);
int slu_num_profiled(slu *engine);
void slu_disp_params(slu *engine);
int slu_print_fact(slu *engine, const char *path);

/* ---- factor storage (slu_store.cpp) ---- */
int slu_alloc_inv(slu_inv *inv);
void slu_dealloc_inv(slu_inv *inv);
void slu_resize_lu(slu_inv *inv, int S);
void slu_resize_ut(slu_inv *inv, int row, int room);
void slu_resize_uu(slu_inv *inv, int col, int room);
void slu_ft_resize_uu(slu_inv *inv, int col, int room);
void slu_pack_ut(slu_inv *inv);
void slu_pack_uu(slu_inv *inv);
void slu_ft_pack_uu(slu_inv *inv);
void slu_resize_ll(slu_inv *inv, int count, int pivot_row, int *start);
void slu_resize_lt(slu_inv *inv, int count);
void slu_resize_uv(slu_inv *inv);
void slu_rebuild_order(slu_inv *inv);
void slu_debug_fprint_inv(slu_inv *inv, const char *path);
/* Binary heaps of pivot positions kept in an int array; the solves call
 * them once per visited position, so they are inline.  above(a, b) says
 * that key a belongs nearer the top than key b. */
template <class Above>
inline void slu_push_heap(int *heap, int *count, int key, Above above) {
    int i = (*count)++;
    while (i > 0) {
        int p = (i - 1) >> 1;
        if (!above(key, heap[p])) break;
        heap[i] = heap[p];
        i = p;
    }
    heap[i] = key;
}

template <class Above>
inline int slu_pop_heap(int *heap, int *count, Above above) {
    int top = heap[0];
    int n = --(*count);
    int last = heap[n];
    int i = 0;
    for (;;) {
        int c = 2 * i + 1;
        if (c >= n) break;
        c += (c + 1 < n && above(heap[c + 1], heap[c]));
        if (!above(heap[c], last)) break;
        heap[i] = heap[c];
        i = c;
    }
    heap[i] = last;
    return top;
}

struct slu_key_greater {
    bool operator()(int a, int b) const { return a > b; }
};
struct slu_key_less {
    bool operator()(int a, int b) const { return a < b; }
};
inline void slu_push_maxh(int *heap, int *count, int key) { slu_push_heap(heap, count, key, slu_key_greater{}); }
inline int slu_pop_maxh(int *heap, int *count) { return slu_pop_heap(heap, count, slu_key_greater{}); }
inline void slu_push_minh(int *heap, int *count, int key) { slu_push_heap(heap, count, key, slu_key_less{}); }
inline int slu_pop_minh(int *heap, int *count) { return slu_pop_heap(heap, count, slu_key_less{}); }

/* Arranges the first count keys of heap into a max-heap (or min-heap) in
 * linear time. */
void slu_make_maxh(int *heap, int count);
void slu_make_minh(int *heap, int count);
/* Bucket lists (circular, through their head). */
void slu_list_init(slu_node32 *head);
void slu_list_unlink(slu_node32 *node);
void slu_list_push_front(slu_node32 *head, slu_node32 *node);

/* ---- factorisation (slu_factor.cpp, slu_pivot.cpp) ---- */
int slu_do_factor(slu *engine, const int *bhead);
int slu_refactor(slu_inv *inv);
void slu_pickz_pivots(slu_inv *inv);
void slu_pickz_pivotsbyrows(slu_inv *inv, int k, int *row, int *pos, int *count, int *slot);
void slu_pickz_pivotsbycols(slu_inv *inv, int k, int *row, int *pos, int *count, int *slot);
void slu_apply_pivot(slu_inv *inv, int r, int slot, int q);
void slu_update_row(slu_inv *inv, int i, int slot, int r, int q, double a);
void slu_record_pivot(slu_inv *inv, int r, int k, double v);

/* ---- solves (slu_solve.cpp) ---- */
int slu_do_ftran_ss(slu *engine, sparsv *in, sparsv *out, int save);
int slu_do_ftran_sd(slu *engine, sparsv *in, sparsv *out, int save);
int slu_do_ftran_ssss(slu *engine, sparsv *in1, sparsv *out1, sparsv *in2, sparsv *out2, int save);
int slu_do_btran_ss(slu *engine, sparsv *in, sparsv *out);
int slu_do_btran_sd(slu *engine, sparsv *in, sparsv *out);
void slu_ftran_dd(slu_inv *inv, double *out, double *in);
void slu_btran_dd(slu_inv *inv, double *out, double *in);
int slu_sftranl_ss(slu_inv *inv, double *x, int *list, int count, double eps);
int slu_save_abar(slu_inv *inv, double *x, int *list, int count, double *save_vals, sparsv *save_vec,
                  double eps, int *save_list);
int slu_sftranu_ss(slu_inv *inv, double *out, int *out_list, double *x, int *heap, int hsize, double eps);
/* The triangular steps alone, dense and in place, on a fresh factor: L x = b
 * (by row), U out = x (row to position), U' out = x (position to row) and
 * L' y = c (by row). */
void slu_ftranl_only(slu_inv *inv, double *x);
void slu_ftranu_only(slu_inv *inv, double *out, double *x);
void slu_btranu_only(slu_inv *inv, double *out, double *x);
void slu_btranl_only(slu_inv *inv, double *y);

/* ---- updates (slu_update.cpp) ---- */
int slu_update(slu *engine, int r);
int slu_ft_update(slu_inv *inv, int r, double *S, int count, int *list);
int slu_eta_update_noc(slu_inv *inv, int r, double *values, int *list, int count);
int slu_eta_update_nom(slu_inv *inv, int r, double *values, int *list, int count);
void slu_ft_post_singular(slu_inv *inv, double *S, const int *map, int count, const int *list);

#endif /* KORVA_LU_SLU_H */
