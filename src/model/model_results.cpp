/* Continuous, MIP and global result records. */
#include "mip/cuts/cut_pool.h"
#include "model/model_results.h"

#include <algorithm>
#include <cstring>

#include "env/memory.h"

namespace {

constexpr int kNoMemory = 2001;

#define KXI_TRY(call)                     \
    do {                                  \
        if ((call) != 0) return kNoMemory; \
    } while (0)

int posd_length(const KXmodelRec *model)
{
    int len = 0;
    for (int k = 0; model->POSDBlock && k < model->nPOSD; ++k) len += model->POSDBlock[k].tri_size;
    return len;
}

int alloc_posd(int len, int *posd_len, double **px, double **py)
{
    if (len <= 0) return 0;
    *posd_len = len;
    KXI_TRY(DoubleCalloc(px, static_cast<uint64_t>(len), __FILE__, __LINE__));
    KXI_TRY(DoubleCalloc(py, static_cast<uint64_t>(len), __FILE__, __LINE__));
    return 0;
}

/* A fresh zeroed block of 2*cap doubles whose halves take the first `keep`
 * entries of old_lo and old_hi. */
int remake_pair(double **head, double **second, int cap, int keep, const double *old_lo,
                const double *old_hi)
{
    double *fresh = nullptr;
    if (cap > 0)
        KXI_TRY(DoubleCalloc(&fresh, 2 * static_cast<uint64_t>(cap), __FILE__, __LINE__));
    if (fresh && keep > 0) {
        if (old_lo) std::memcpy(fresh, old_lo, sizeof(double) * static_cast<size_t>(keep));
        if (old_hi) std::memcpy(fresh + cap, old_hi, sizeof(double) * static_cast<size_t>(keep));
    }
    KXI_Free(head);
    *head = fresh;
    *second = fresh ? fresh + cap : nullptr;
    return 0;
}

int resize_status(int **arr, int old_len, int cap)
{
    KXI_TRY(IntRealloc(arr, static_cast<uint64_t>(cap), __FILE__, __LINE__));
    for (int k = std::max(old_len, 0); k < cap; ++k) (*arr)[k] = 0;
    return 0;
}

int new_solution(KXmodelRec *model)
{
    ModelSolution *s = nullptr;
    KXI_TRY(KXI_BytesCalloc(reinterpret_cast<void **>(&s), sizeof(ModelSolution), __FILE__, __LINE__));
    model->sol = s;
    s->aux = nullptr;
    s->flag_a = s->flag_b = s->n_progress = 1;
    const int m = kxi_solution_rows(model);
    const int n = model->n_vars;
    if (m > 0) {
        KXI_TRY(IntCalloc(&s->row_status, static_cast<uint64_t>(m), __FILE__, __LINE__));
        KXI_TRY(remake_pair(&s->slack, &s->y, m, 0, nullptr, nullptr));
        KXI_TRY(remake_pair(&s->ipm_slack, &s->ipm_y, m, 0, nullptr, nullptr));
        s->rows_alloc = s->rows_cap = m;
    }
    if (n > 0) {
        KXI_TRY(IntCalloc(&s->col_status, static_cast<uint64_t>(n), __FILE__, __LINE__));
        KXI_TRY(remake_pair(&s->dj, &s->x, n, 0, nullptr, nullptr));
        if (model->n_cones > 0)
            KXI_TRY(DoubleCalloc(&s->cone_dj, static_cast<uint64_t>(n), __FILE__, __LINE__));
        KXI_TRY(remake_pair(&s->ipm_dj, &s->ipm_x, n, 0, nullptr, nullptr));
        s->cols_alloc = s->cols_cap = n;
    }
    KXI_TRY(alloc_posd(posd_length(model), &s->posd_len, &s->posd_x, &s->posd_y));
    return 0;
}

int resize_solution(KXmodelRec *model)
{
    ModelSolution *s = model->sol;
    const cut_pool *cp = model->cut_pool;
    int spare = 0;
    if (cp) {
        const int r = cp->ncuts, k = cp->max_cuts;
        spare = std::max(100, std::min(k - r, std::max(r, 1000)));
    }
    const int m = kxi_solution_rows(model);
    const int n = model->n_vars;
    s->bound_mark = KXI_INF;
    if (s->rows_alloc != m) {
        KXI_Free(&s->aux);
        if (s->rows_cap < m) {
            const int c = std::max(m + spare, model->n_cons_cap);
            const int keep = std::min(s->rows_alloc, model->n_cons);
            KXI_TRY(resize_status(&s->row_status, s->rows_cap, c));
            KXI_TRY(remake_pair(&s->slack, &s->y, c, keep, s->slack, s->y));
            if (s->ipm_slack) KXI_TRY(remake_pair(&s->ipm_slack, &s->ipm_y, c, keep, s->ipm_slack, s->ipm_y));
            s->rows_cap = c;
        }
        s->rows_alloc = model->n_cons;
    }
    if (s->cols_alloc != n) {
        if (s->cols_cap < n) {
            const int c = std::max(n, model->n_vars_cap);
            const int keep = std::min(s->cols_alloc, n);
            KXI_TRY(resize_status(&s->col_status, s->cols_cap, c));
            KXI_TRY(remake_pair(&s->dj, &s->x, c, keep, s->dj, s->x));
            if (model->n_cones > 0) {
                double *cd = nullptr;
                KXI_TRY(DoubleCalloc(&cd, static_cast<uint64_t>(c), __FILE__, __LINE__));
                if (s->cone_dj && keep > 0) std::memcpy(cd, s->cone_dj, sizeof(double) * static_cast<size_t>(keep));
                KXI_Free(&s->cone_dj);
                s->cone_dj = cd;
            }
            if (s->ipm_dj) KXI_TRY(remake_pair(&s->ipm_dj, &s->ipm_x, c, keep, s->ipm_dj, s->ipm_x));
            s->cols_cap = c;
        }
        s->cols_alloc = n;
    } else if (model->n_cones > 0 && !s->cone_dj) {
        const int c = std::max(n, s->cols_cap);
        if (c > 0) KXI_TRY(DoubleCalloc(&s->cone_dj, static_cast<uint64_t>(c), __FILE__, __LINE__));
    }
    s->primal_status = KXI_STATUS_UNKNOWN;
    return 0;
}

void reset_solution_status(KXmodelRec *model)
{
    ModelSolution *s = model->sol;
    s->sol_kind = KXI_STATUS_UNKNOWN;
    s->model_status = KXI_STATUS_UNKNOWN;
    s->basic_status = s->ipm_status = s->primal_status = KXI_STATUS_UNLOADED;
    s->bound_mark = KXI_INF;
    s->msw_pobj = model->obj_sense * KXI_INF;
}

template <typename Rec, typename Del>
int fail(Rec **field, Del del)
{
    del(field);
    return kNoMemory;
}

/* Re-sizes x to n entries keeping the first values; new entries 0. */
int resize_x(double **x, int *len, int n)
{
    KXI_TRY(DoubleRealloc(x, static_cast<uint64_t>(n > 0 ? n : 0), __FILE__, __LINE__));
    for (int k = std::max(*len, 0); k < n; ++k) (*x)[k] = 0.0;
    *len = n > 0 ? n : 0;
    return 0;
}

}  // namespace

int kxi_solution_rows(const KXmodelRec *model)
{
    return model->n_cons + (model->cut_pool ? model->cut_pool->ncuts : 0);
}

int KXallocateSolution(KXmodel model)
{
    if (!model) return 2010;
    if (model->sol) {
        if (KXreallocateSolution(model)) return kNoMemory;
    } else if (new_solution(model)) {
        return fail(&model->sol, KXdeleteSolution);
    }
    reset_solution_status(model);
    return 0;
}

int KXreallocateSolution(KXmodel model)
{
    if (!model) return 2010;
    if (!model->sol) {
        if (new_solution(model)) return fail(&model->sol, KXdeleteSolution);
        return 0;
    }
    if (resize_solution(model)) return fail(&model->sol, KXdeleteSolution);
    return 0;
}

int KXallocateIPMSolution(KXmodel model)
{
    if (!model || !model->sol || model->sol->ipm_dj) return 0;
    ModelSolution *s = model->sol;
    if ((s->rows_cap > 0 && remake_pair(&s->ipm_slack, &s->ipm_y, s->rows_cap, 0, nullptr, nullptr)) ||
        (s->cols_cap > 0 && remake_pair(&s->ipm_dj, &s->ipm_x, s->cols_cap, 0, nullptr, nullptr)))
        return fail(&model->sol, KXdeleteSolution);
    return 0;
}

int KXdeleteSolution(ModelSolution **sol)
{
    if (!sol || !*sol) return 0;
    ModelSolution *s = *sol;
    KXI_Free(&s->col_status);
    KXI_Free(&s->row_status);
    KXI_Free(&s->dj);
    KXI_Free(&s->cone_dj);
    KXI_Free(&s->slack);
    KXI_Free(&s->spare_slack);
    KXI_Free(&s->ipm_slack);
    KXI_Free(&s->ipm_dj);
    KXI_Free(&s->aux);
    KXI_Free(&s->progress);
    KXI_Free(&s->posd_x);
    KXI_Free(&s->posd_y);
    KXI_Free(&s->thread_load);
    KXI_Free(sol);
    return 0;
}

int KXmipallocateSolution(KXmodel model)
{
    if (!model) return 2010;
    if (model->mipsol) {
        if (KXmipreallocateSolution(model)) return kNoMemory;
    } else {
        MIPSolution *s = nullptr;
        if (KXI_BytesCalloc(reinterpret_cast<void **>(&s), sizeof(MIPSolution), __FILE__, __LINE__))
            return kNoMemory;
        model->mipsol = s;
        if (resize_x(&s->x, &s->x_len, model->n_vars) ||
            alloc_posd(posd_length(model), &s->posd_len, &s->posd_x, &s->posd_y))
            return fail(&model->mipsol, KXmipdeleteSolution);
        s->aopt_time_to_stop = -1.0;
        s->last_branch_status = -1;
        s->flag_a = 1;
    }
    MIPSolution *s = model->mipsol;
    s->MIPstatus = KXI_STATUS_UNKNOWN;
    s->report_flag = 0;
    s->bound_mark = KXI_INF;
    s->gap_mark = KXI_INF;
    s->gap_scale = 1.0;
    s->best_bound = -model->obj_sense * KXI_INF;
    return 0;
}

int KXmipreallocateSolution(KXmodel model)
{
    if (!model) return 2010;
    if (!model->mipsol) return KXmipallocateSolution(model);
    MIPSolution *s = model->mipsol;
    if (s->mip_dj) {
        KXI_Free(&s->mip_dj);
        KXI_Free(&s->mip_y);
        KXI_Free(&s->mip_col_status);
        KXI_Free(&s->mip_row_status);
    }
    if (resize_x(&s->x, &s->x_len, model->n_vars)) return fail(&model->mipsol, KXmipdeleteSolution);
    s->MIPstatus = KXI_STATUS_UNKNOWN;
    s->bound_mark = KXI_INF;
    return 0;
}

int KXmipdeleteSolution(MIPSolution **sol)
{
    if (!sol || !*sol) return 0;
    MIPSolution *s = *sol;
    KXI_Free(&s->x);
    KXI_Free(&s->mip_y);
    KXI_Free(&s->mip_dj);
    KXI_Free(&s->mip_row_status);
    KXI_Free(&s->mip_col_status);
    KXI_Free(&s->work);
    KXI_Free(&s->posd_x);
    KXI_Free(&s->posd_y);
    KXI_Free(&s->thread_load);
    KXmipdeleteSolution(&s->cutStats);
    KXI_Free(sol);
    return 0;
}

int KXgopallocateSolution(KXmodel model)
{
    if (!model) return 2010;
    if (model->gopsol) {
        if (KXgopreallocateSolution(model)) return kNoMemory;
    } else {
        GOPSolution *s = nullptr;
        if (KXI_BytesCalloc(reinterpret_cast<void **>(&s), sizeof(GOPSolution), __FILE__, __LINE__))
            return kNoMemory;
        model->gopsol = s;
        if (resize_x(&s->x, &s->x_len, model->n_vars) ||
            alloc_posd(posd_length(model), &s->posd_len, &s->posd_x, &s->posd_y))
            return fail(&model->gopsol, KXgopdeleteSolution);
        s->progress = nullptr;
    }
    GOPSolution *s = model->gopsol;
    s->GOPstatus = KXI_STATUS_UNKNOWN;
    s->n_progress = 1;
    s->first_mark = -1.0;
    s->gop_flag = 0;
    s->first_time = s->best_time = -1.0;
    return 0;
}

int KXgopreallocateSolution(KXmodel model)
{
    if (!model) return 2010;
    if (!model->gopsol) return KXgopallocateSolution(model);
    GOPSolution *s = model->gopsol;
    if (resize_x(&s->x, &s->x_len, model->n_vars)) return fail(&model->gopsol, KXgopdeleteSolution);
    return 0;
}

int KXgopdeleteSolution(GOPSolution **sol)
{
    if (!sol || !*sol) return 0;
    GOPSolution *s = *sol;
    KXI_Free(&s->x);
    KXI_Free(&s->progress);
    KXI_Free(&s->posd_x);
    KXI_Free(&s->posd_y);
    KXI_Free(&s->thread_load);
    KXI_Free(sol);
    return 0;
}
