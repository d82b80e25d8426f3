/* LU kit with an object interface: factorisation of a square sparse matrix
 * with dependent columns replaced by unit columns, dense and sparse solves
 * with the matrix and its transpose, Forrest-Tomlin updates, and the
 * factors in compressed columns.  All numerical work is done by the sparse
 * engine `slu`; the kit keeps its settings and results in the real store
 * `xstore`.  Internal to the library. */
#ifndef KORVA_LU_KIT_BASICLU_KIT_H
#define KORVA_LU_KIT_BASICLU_KIT_H

#include <stdint.h>

typedef int32_t lu_int;

/* Kit return codes. */
enum {
    KIT_OK = 0,
    KIT_GROW = 1,
    KIT_SINGULAR = 2,
    KIT_BAD_STORE = -1,
    KIT_BAD_CALL = -2,
    KIT_MISSING = -3,
    KIT_BAD_ARGUMENT = -4,
    KIT_UPDATE_LIMIT = -5,
    KIT_SINGULAR_UPDATE = -6,
    KIT_BAD_OBJECT = -8,
    KIT_NO_MEMORY = -9
};

/* Entries of `xstore`. */
enum {
    BASICLU_DROP_TOLERANCE = 4,
    BASICLU_ABS_PIVOT_TOLERANCE = 5,
    BASICLU_REL_PIVOT_TOLERANCE = 6,
    KIT_X_SEARCH = 8,
    KIT_X_SPARSE = 12,
    BASICLU_DIM = 64,
    BASICLU_STATUS = 65,
    BASICLU_NUPDATE = 70,
    KIT_X_NFT = 71,
    KIT_X_NFACTOR = 72,
    BASICLU_LNZ = 76,
    BASICLU_UNZ = 77,
    KIT_X_RNZ = 78,
    KIT_X_UPDCOST = 81,
    BASICLU_CONDEST_L = 91,
    BASICLU_CONDEST_U = 92,
    BASICLU_RANK = 101,
    KIT_X_NSEARCH = 104,
    KIT_X_PIVERR = 120
};

#define KIT_SIZE_ISTORE 1024
#define KIT_SIZE_XSTORE 1024

/* Singular positions of the latest factorisation: pairs (row of the unit
 * column, basis position it replaced). */
typedef struct basiclu_singular {
    lu_int status; /* 0 when the pairs are valid */
    lu_int nsing;
    lu_int *sing_row_idx;
    lu_int *sing_col_idx;
} basiclu_singular;

struct basiclu_state;

typedef struct basiclu_object {
    lu_int *istore;
    double *xstore;
    /* result of the last solve: values by index over m entries, the indices
     * that carry them and their count */
    double *lhs;
    lu_int *ilhs;
    lu_int nzlhs;
    double realloc_factor;
    /* record read by the singularity queries; set by the caller after every
     * factorisation */
    basiclu_singular *lu_ptr;
    struct basiclu_state *state;
} basiclu_object;

#ifdef __cplusplus
extern "C" {
#endif

lu_int basiclu_obj_initialize(basiclu_object *obj, lu_int m);
lu_int basiclu_obj_factorize(basiclu_object *obj, const lu_int *Bbegin, const lu_int *Bend, const lu_int *Bi,
                             const double *Bx);
lu_int basiclu_obj_solve_dense(basiclu_object *obj, const double *rhs, double *lhs, char trans);
lu_int basiclu_obj_solve_sparse(basiclu_object *obj, lu_int nzrhs, const lu_int *irhs, const double *xrhs,
                                char trans);
lu_int basiclu_obj_solve_for_update(basiclu_object *obj, lu_int nzrhs, const lu_int *irhs, const double *xrhs,
                                    char trans, lu_int want_solution);
lu_int basiclu_obj_update(basiclu_object *obj, double xtbl);
lu_int basiclu_obj_get_factors(basiclu_object *obj, lu_int *rowperm, lu_int *colperm, lu_int *Lcolptr,
                               lu_int *Lrowidx, double *Lvalue, lu_int *Ucolptr, lu_int *Urowidx, double *Uvalue);
void basiclu_obj_free(basiclu_object *obj);
/* The record of singular positions the kit filled at the latest
 * factorisation, for the caller to install in `lu_ptr`. */
basiclu_singular *basiclu_obj_singular_record(basiclu_object *obj);
lu_int basiclu_obj_get_singularity_count(basiclu_object *obj, lu_int *n);
lu_int basiclu_obj_get_singularity_at(basiclu_object *obj, lu_int i, lu_int *row, lu_int *position);
const char *basiclu_get_version_string(void);
const char *basiclu_get_githash(void);

#ifdef __cplusplus
}
#endif

#endif /* KORVA_LU_KIT_BASICLU_KIT_H */
