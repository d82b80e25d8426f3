/* Basis factorisation layer of the simplex: every factorise, solve, update
 * and query of an instance's LU engine goes through these calls, which route
 * by the instance's LU core (3 built-in, 4 sparse, 5 and 6 stubs, 7 kit). */
#ifndef KORVA_LU_LU_DISPATCH_H
#define KORVA_LU_LU_DISPATCH_H

#include <stddef.h>

#include "lu/profiler_row.h"
#include "simplex/glp.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Profiler rows of the instance timed here. */
enum { LU_PROF_BUPDATE = 8, LU_PROF_FACT = 9, LU_PROF_FTRAN = 18, LU_PROF_BTRAN = 19, LU_PROF_REFACTOR = 44 };

int KXI_lu_create(glp *glp);
void KXI_lu_delete(glp *glp);
int KXI_lu_fact(glp *glp);
int KXI_lu_ftran(glp *glp, sparsv *in, sparsv *out, int flag);
int KXI_lu_ftran2(glp *glp, sparsv *in1, sparsv *out1, sparsv *in2, sparsv *out2, int flag);
int KXI_lu_btran(glp *glp, sparsv *in, sparsv *out);
int KXI_lu_update(glp *glp);
int KXI_lu_get_wfact(glp *glp);
int KXI_lu_tpos(glp *glp);
int KXI_lu_eta_size(glp *glp);
void KXI_lu_eta_roll(glp *glp, int k);
void KXI_lu_reset_lusp(glp *glp);
int KXI_lu_lusp_len(glp *glp);
int KXI_lu_num_lnonz(glp *glp);
int KXI_lu_num_unonz(glp *glp);
int KXI_lu_num_pnonz(glp *glp);
int KXI_lu_num_spsize(glp *glp);
int KXI_lu_npcand(glp *glp);
int KXI_lu_get_rank(glp *glp);
double KXI_lu_get_rcond(glp *glp);
double KXI_lu_get_condest(glp *glp, int type);
int KXI_lu_stat(glp *glp);
int KXI_lu_map_stat(int status);
int KXI_lu_sing_num(glp *glp, int *count);
int KXI_lu_sing_idx(glp *glp, int *position, int *row, int i);
int KXI_lu_set_ipar(glp *glp, int code, int value);
int KXI_lu_get_ipar(glp *glp, int code, int *value);
int KXI_lu_set_dpar(glp *glp, int code, double value);
int KXI_lu_get_dpar(glp *glp, int code, double *value);
int KXI_lu_get_iinfo(glp *glp, int id, int *value);
int KXI_lu_get_dinfo(glp *glp, int id, double *value);
int KXI_lu_set_vinfo(glp *glp, int id, sparsv *vec);
void KXI_lu_disp_params(glp *glp);
int KXI_lu_dump(glp *glp, const char *path);
int KXI_lu_redim(glp *glp, int m);
profiler_entry *KXI_lu_profiles(glp *glp);
int KXI_lu_num_profiled(glp *glp);
int KXI_lu_sparsify(int n, sparsv *vec, double tol);
int KXI_lu_datacol(void *glp, int j, int **ind, double **val);

/* Builds the factor dump path of an instance into buf (size bytes): beside
 * the model's file when it has one ("<folder>/lu/<name><ext>.<m>x<n>.<nfact>"),
 * else "./lu/temp.lu.<m>x<n>.<nfact>".  Returns 0, or -1 when the path does
 * not fit (nothing is written then). */
int kxi_lu_dump_path(char *buf, size_t size, const char *folder, const char *file_name, int lucore, int m, int n,
                     int nfact);

#if defined(KORVA_TEST_HOOKS)
/* Lets the next core-7 creation log the kit's version again. */
void kxi_test_reset_xhlu_version_log(void);
#endif

#ifdef __cplusplus
}
#endif

#endif /* KORVA_LU_LU_DISPATCH_H */
