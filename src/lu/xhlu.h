/* LU engine over the LU kit (LU core 7): gathers the basis through the
 * column callback, keeps the dispatch's parameters and information in the
 * kit's store, converts the work vectors, translates the kit's codes and
 * advises when to refactorise. */
#ifndef KORVA_LU_XHLU_H
#define KORVA_LU_XHLU_H

#include "lu/kit/basiclu_kit.h"
#include "lu/profiler_row.h"
#include "lu/slu.h"
#include "simplex/glp.h"

struct xhlu;
typedef int (*xhlu_datacol_fn)(void *user_data, int col, int **ind, double **val);
typedef void (*xhlu_logback_fn)(struct xhlu *engine, const char *text, void *user_data);
typedef int (*xhlu_callback_fn)(void *user_data);

#define XHLU_PROF_ROWS 100

typedef struct xhlu {
    basiclu_object obj;
    basiclu_singular *lu_ptr;
    int initialized;
    int factored;
    int m;
    void *colfn_data;
    xhlu_datacol_fn colfn;
    void *cbfn_data;
    xhlu_callback_fn cbfn;
    void *logfn_data;
    xhlu_logback_fn logfn;
    int *col_begin;
    int *col_end;
    int *col_index;
    double *col_value;
    int col_capacity;
    int col_capacity_hint;
    int update_flag;
    double pivot_element;
    int profiling;
    int print_level;
    unsigned advice_mode;
    sparsv *rhs_work;
    sparsv *spare_work;
    profiler_entry prof[XHLU_PROF_ROWS];
} xhlu;

/* Bits of the advice mode (parameter 1007). */
enum { XHLU_MODE_DENSITY_ONLY = 0x40, XHLU_MODE_REFACFRQ = 0x80 };

#ifdef __cplusplus
extern "C" {
#endif

xhlu *xhlu_create(int m, void *colfn_data, xhlu_datacol_fn colfn, int col_capacity_hint, int *status);
void xhlu_delete(xhlu **engine);
int xhlu_do_factor(xhlu *engine, const int *head);
int xhlu_do_ftran_ss(xhlu *engine, sparsv *rhs, sparsv *result, int update);
int xhlu_do_ftran_sd(xhlu *engine, sparsv *rhs, sparsv *result, int update);
int xhlu_do_btran_ss(xhlu *engine, sparsv *rhs, sparsv *result);
int xhlu_do_btran_sd(xhlu *engine, sparsv *rhs, sparsv *result);
int xhlu_do_ftran_ssss(xhlu *engine, sparsv *rhs1, sparsv *result1, sparsv *rhs2, sparsv *result2, int update);
int xhlu_update(xhlu *engine, int position);
int xhlu_get_lu_stat(xhlu *engine);
int xhlu_get_ipar(xhlu *engine, int code, int *value);
int xhlu_get_dpar(xhlu *engine, int code, double *value);
int xhlu_set_ipar(xhlu *engine, int code, int value);
int xhlu_set_dpar(xhlu *engine, int code, double value);
int xhlu_get_iinfo(xhlu *engine, int id, int *value);
int xhlu_get_dinfo(xhlu *engine, int id, double *value);
int xhlu_set_iinfo(xhlu *engine, int id, int value);
int xhlu_set_dinfo(xhlu *engine, int id, double value);
int xhlu_set_vinfo(xhlu *engine, int id, sparsv *vec);
int xhlu_redim(xhlu *engine, int m);
int xhlu_get_rank(xhlu *engine);
double xhlu_get_rcond(xhlu *engine);
double xhlu_get_condest1(xhlu *engine);
double xhlu_get_condest2(xhlu *engine);
double xhlu_get_condest4(xhlu *engine);
int xhlu_num_lnonz(xhlu *engine);
int xhlu_num_unonz(xhlu *engine);
int xhlu_num_pnonz(xhlu *engine);
int xhlu_eta_size(xhlu *engine);
int xhlu_get_npcand(xhlu *engine);
int xhlu_num_spsize(xhlu *engine);
int xhlu_lusp_len(xhlu *engine);
int xhlu_get_dim(xhlu *engine);
int xhlu_get_singular_cnt(xhlu *engine, int *count);
int xhlu_get_singular_idx(xhlu *engine, int *position, int *row, int i);
int xhlu_get_wfact(xhlu *engine, int refactfrq, int floor);
void xhlu_disp_params(xhlu *engine);
void xhlu_print_fact(xhlu *engine, const char *path);
int xhlu_set_logback(xhlu *engine, xhlu_logback_fn fn, void *user_data);
int xhlu_set_callback(xhlu *engine, xhlu_callback_fn fn, void *user_data);
const char *xhlu_get_version(xhlu *engine, char *buffer);
double *xhlu_profiles(xhlu *engine);
int xhlu_num_profiled(void);
void xhlu_eta_roll(xhlu *engine, int k);
void xhlu_reset_lusp(xhlu *engine);
double xhlu_cputime(void);
void xhlu_tic(xhlu *engine, int row);
void xhlu_toc(xhlu *engine, int row);
int xhlu_map_lu_stat(int code);
int xhlu_map_basiclu_error_to_luerr(int code);

#ifdef __cplusplus
}
#endif

#endif /* KORVA_LU_XHLU_H */
