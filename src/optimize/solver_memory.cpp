// Release of a model's solver work memory, each piece in a fixed order, and
// the quadratic-constraint and Hessian storage helpers.
#include "optimize/solver_memory.h"

#include <algorithm>
#include <cstring>

#include "env/env.h"
#include "env/memory.h"
#include "model/model.h"
#include "model/model_release.h"
#include "model/other_query.h"
#include "optimize/external_ops.h"
#include "simplex/lpini.h"
#include "model/in_use.h"

#if defined(KORVA_TEST_HOOKS)
#include <atomic>
namespace {
std::atomic<int> g_calls{0};
}
/* Number of calls since the process started (test-only). */
extern "C" int kxi_test_free_solver_memory_calls(void) { return g_calls.load(); }
#endif

namespace {

void free_outside_model(KXmodel m)
{
    external_solver_ops *ops = m->env ? m->env->divivizOps : nullptr;
    if (!ops || !m->ext_task) return;
    (void)ops->DeleteModel(&m->ext_task);
    m->ext_task = nullptr;
}

/* The outside conic task: without a loaded conic library its placeholder
 * (which does nothing) stands for the task deletion. */
void free_conic_task(KXmodel m)
{
    if (!m->ipm_task) return;
    (void)MSK_vararg(&m->ipm_task);
    m->ipm_task = nullptr;
}

}  // namespace

extern "C" {

void KXfreevarHashMemory(KXmodel m)
{
    if (m) kxi_model_drop_hash(&m->var_hash, &m->var_hash_ready);
}

void KXfreeconHashMemory(KXmodel m)
{
    if (m) kxi_model_drop_hash(&m->con_hash, &m->con_hash_ready);
}

void KXfreeconeHashMemory(KXmodel m)
{
    if (m) kxi_model_drop_hash(&m->cone_hash, &m->cone_hash_ready);
}

void KXfreeLPSolverMemory(KXmodel m)
{
    if (!m) return;
    freeglp(m->glp);
    m->glp = nullptr;
    free_outside_model(m);
    free_conic_task(m);
    KXfreePresolvMemory(m);
}

void KXfreeSolverMemory(KXmodel m)
{
#if defined(KORVA_TEST_HOOKS)
    ++g_calls;
#endif
    if (!m) return;
    if (kxi_model_in_use(m)) {
        /* the running solve works on this memory: it goes once the solve
         * is over, and no later solve reuses it */
        m->instance_stale = 1;
        return;
    }
    freeglp(m->glp);
    m->glp = nullptr;
    free_outside_model(m);
    KXfreeRowMemory(m);
    KXfreeNLPSolverMemory(m);
    free_conic_task(m);
    KXfreePresolvMemory(m);
}

void freeQCmem(KXmodel m)
{
    if (!m) return;
    KXI_Free(&m->qc_row_len);
    KXI_Free(&m->qc_row_ndx);
    KXI_Free(&m->qc_row_beg);
    KXI_Free(&m->qc_row_aux);
    KXI_Free(&m->qc_rows);
    KXI_Free(&m->qc_cols1);
    KXI_Free(&m->qc_cols2);
    KXI_Free(&m->qc_coef);
    KXI_Free(&m->qc_work);
    KXI_Free(&m->qc_shift);
    KXI_Free(&m->qc_col_terms);
    KXfreeNLPSolverMemory(m);
}

void compressQC(KXmodel m)
{
    if (!m) return;
    m->qcCompressPending = 0;
    m->qc_cursor = 0;
    int p = 0, i = 0;
    for (int k = 0; k < m->n_qc_rows; ++k) {
        const int cnt = m->qc_row_len[k];
        if (cnt <= 0) continue;
        const int beg = m->qc_row_beg[k];
        if (beg != p) {
            std::memmove(m->qc_rows + p, m->qc_rows + beg, sizeof(int) * static_cast<size_t>(cnt));
            std::memmove(m->qc_cols1 + p, m->qc_cols1 + beg, sizeof(int) * static_cast<size_t>(cnt));
            std::memmove(m->qc_cols2 + p, m->qc_cols2 + beg, sizeof(int) * static_cast<size_t>(cnt));
            std::memmove(m->qc_coef + p, m->qc_coef + beg, sizeof(double) * static_cast<size_t>(cnt));
        }
        m->qc_row_ndx[i] = m->qc_row_ndx[k];
        if (m->qc_row_aux) m->qc_row_aux[i] = m->qc_row_aux[k];
        if (m->qc_shift) m->qc_shift[i] = m->qc_shift[k];
        m->qc_row_beg[i] = p;
        m->qc_row_len[i] = cnt;
        p += cnt;
        ++i;
    }
    m->n_qc_rows = i;
    m->qc_nnz = p;
    /* the row-to-block map follows the moved blocks */
    if (m->qc_row_map) {
        std::fill(m->qc_row_map, m->qc_row_map + m->qc_row_map_cap, 0);
        for (int b = 0; b < i; ++b)
            if (m->qc_row_ndx[b] + 1 >= 0 && m->qc_row_ndx[b] + 1 < m->qc_row_map_cap)
                m->qc_row_map[m->qc_row_ndx[b] + 1] = b + 1;
    }
}

int KXdeleteHessian(KXmodel m)
{
    if (!m) return KXERR_ILLEGAL_NULL_POINTER;
    m->hess_nnz = 0;
    KXI_Free(&m->hess_a);
    KXI_Free(&m->hess_b);
    KXI_Free(&m->hess_c);
    KXI_Free(&m->hess_d);
    KXI_Free(&m->hess_e);
    return 0;
}

int KXcopyHessian(KXmodel src, KXmodel dst)
{
    if (!src || !dst) return KXERR_ILLEGAL_NULL_POINTER;
    if (dst->hess_nnz > 0) KXdeleteHessian(dst);
    const int n = src->hess_nnz;
    dst->hess_nnz = n;
    if (n <= 0) return 0;
    const int rows = src->n_cons;
    const auto u = [](long long v) { return static_cast<uint64_t>(v); };
    if (rows >= 0 && IntCalloc(&dst->hess_a, u(rows) + 1, __FILE__, __LINE__)) return KXERR_OUT_OF_MEMORY;
    if (IntCalloc(&dst->hess_b, u(rows) + 2, __FILE__, __LINE__)) return KXERR_OUT_OF_MEMORY;
    if (IntMalloc(&dst->hess_c, u(n), __FILE__, __LINE__) || IntMalloc(&dst->hess_d, u(n), __FILE__, __LINE__) ||
        DoubleMalloc(&dst->hess_e, u(n), __FILE__, __LINE__))
        return KXERR_OUT_OF_MEMORY;
    if (dst->hess_a && src->hess_a) std::memcpy(dst->hess_a, src->hess_a, sizeof(int) * (u(rows) + 1));
    if (src->hess_b) std::memcpy(dst->hess_b, src->hess_b, sizeof(int) * (u(rows) + 2));
    if (src->hess_c) std::memcpy(dst->hess_c, src->hess_c, sizeof(int) * u(n));
    if (src->hess_d) std::memcpy(dst->hess_d, src->hess_d, sizeof(int) * u(n));
    if (src->hess_e) std::memcpy(dst->hess_e, src->hess_e, sizeof(double) * u(n));
    return 0;
}

}  // extern "C"
