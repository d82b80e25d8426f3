/* Test-only placement of model data. */
#include "model/model_test_support.h"

#if defined(KORVA_TEST_HOOKS)

#include <string.h>

#include "env/memory.h"
#include "model/model.h"

namespace {

template <class T> int dup(T **dst, const T *src, int n) {
    KXI_Free(dst);
    if (!src || n <= 0) return 0;
    void *p = nullptr;
    if (KXI_BytesCalloc(&p, (uint64_t)n * sizeof(T), __FILE__, __LINE__) != 0) return KXERR_OUT_OF_MEMORY;
    memcpy(p, src, (size_t)n * sizeof(T));
    *dst = (T *)p;
    return 0;
}

}  // namespace

extern "C" {

void kxi_test_link_presolved(KXmodel m, KXmodel presolved) { m->prep_model = presolved; }

int kxi_test_place_lp(KXmodel m, int n_cons, int n_vars, const double *obj, double obj_const,
                      const double *lower, const double *upper, const char *vtype, const int *beg,
                      const int *ndx, const double *val, const double *rhs, const char *ctype) {
    int nnz = beg ? beg[n_vars] : 0;
    m->n_cons = n_cons;
    m->n_vars = n_vars;
    m->obj_const = obj_const;
    int rc = dup(&m->obj_coef, obj, n_vars);
    if (rc == 0) rc = dup(&m->lower, lower, n_vars);
    if (rc == 0) rc = dup(&m->upper, upper, n_vars);
    if (rc == 0) rc = dup(&m->var_type, vtype, n_vars);
    if (rc == 0) rc = dup(&m->col_beg, beg, n_vars + 1);
    if (rc == 0) rc = dup(&m->row_ndx, ndx, nnz);
    if (rc == 0) rc = dup(&m->coef, val, nnz);
    if (rc == 0) rc = dup(&m->rhs, rhs, n_cons);
    if (rc == 0) rc = dup(&m->con_type, ctype, n_cons);
    KXI_Free(&m->col_len);
    return rc;
}

int kxi_test_make_mip_record(KXmodel m) {
    if (m->mipsol) return 0;
    if (KXI_BytesCalloc((void **)&m->mipsol, sizeof(MIPSolution), __FILE__, __LINE__) != 0)
        return KXERR_OUT_OF_MEMORY;
    m->mipsol->MIPstatus = 12;
    return 0;
}

}  // extern "C"

#endif
