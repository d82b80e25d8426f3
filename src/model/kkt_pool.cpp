/* Least form of a model's solution pool: stores whole solutions, refuses
 * repeats of a stored primal point, and copies a stored solution back into
 * the model's result records. */
#include "model/kkt_pool.h"

#include <cmath>
#include <cstring>

#include "env/memory.h"
#include "model/model_release.h"
#include "model/model_results.h"
#include "model/obj_pool.h"

namespace {

constexpr double kRadius = 1e-9;

void free_sol(KKT_sol **s)
{
    if (!s || !*s) return;
    KXI_Free(&(*s)->x);
    KXI_Free(&(*s)->dj);
    KXI_Free(&(*s)->y);
    KXI_Free(&(*s)->slack);
    KXI_Free(&(*s)->col_status);
    KXI_Free(&(*s)->row_status);
    KXI_Free(s);
}

template <class T> int dup(T **dst, const T *src, int n)
{
    *dst = nullptr;
    if (!src || n <= 0) return 0;
    if (KXI_BytesCalloc(reinterpret_cast<void **>(dst), sizeof(T) * (uint64_t)n, __FILE__, __LINE__)) return 2001;
    std::memcpy(*dst, src, sizeof(T) * (size_t)n);
    return 0;
}

KKT_sol *copy_sol(const ModelSolution *sol, int n, int m)
{
    KKT_sol *s = nullptr;
    if (KXI_BytesCalloc(reinterpret_cast<void **>(&s), sizeof(KKT_sol), __FILE__, __LINE__)) return nullptr;
    s->model_status = sol->model_status;
    s->primal_status = sol->primal_status;
    s->dual_status = sol->dual_status;
    s->basic_status = sol->basic_status;
    s->pobj = sol->pobj;
    s->dobj = sol->dobj;
    s->pinfeas = sol->pinfeas;
    s->dinfeas = sol->dinfeas;
    s->n = n;
    s->m = m;
    if (dup(&s->x, sol->x, n) || dup(&s->dj, sol->dj, n) || dup(&s->y, sol->y, m) ||
        dup(&s->slack, sol->slack, m) || dup(&s->col_status, sol->col_status, n) ||
        dup(&s->row_status, sol->row_status, m)) {
        free_sol(&s);
        return nullptr;
    }
    return s;
}

bool same_point(const KKT_sol *a, const ModelSolution *b, int n)
{
    if (!a->x || !b->x) return false;
    for (int j = 0; j < n; ++j)
        if (std::fabs(a->x[j] - b->x[j]) > kRadius) return false;
    return true;
}

} // namespace

struct KKT_pool *KKT_create_pool(KXmodel model, int kind, int *err)
{
    if (err) *err = 0;
    if (!model) {
        if (err) *err = 2010;
        return nullptr;
    }
    KKT_pool *p = nullptr;
    if (KXI_BytesCalloc(reinterpret_cast<void **>(&p), sizeof(KKT_pool), __FILE__, __LINE__)) {
        if (err) *err = 2001;
        return nullptr;
    }
    p->kind = kind;
    if ((kind == 1 || kind == 5) &&
        KXI_BytesCalloc(reinterpret_cast<void **>(&p->objpool), sizeof(ObjPool), __FILE__, __LINE__)) {
        KXI_Free(&p);
        if (err) *err = 2001;
        return nullptr;
    }
    return p;
}

int KKT_delete(struct KKT_pool **pool, int)
{
    if (!pool || !*pool) return 0;
    KKT_pool *p = *pool;
    for (int i = 0; i < p->n_sols; ++i) free_sol(&p->sols[i]);
    KXI_Free(&p->sols);
    kxi_objpool_free(&p->objpool);
    KXI_Free(pool);
    return 0;
}

int KKT_getSize(const struct KKT_pool *pool) { return pool ? pool->n_sols : 0; }

int KKT_add_sol2pool(KXmodel model, int level, ModelSolution *sol, ObjPool *rec, int *added, const lt_time *)
{
    int dummy = 0;
    if (!added) added = &dummy;
    *added = 0;
    if (!model || !sol || !model->obj_pool) return 2010;
    KKT_pool *p = model->obj_pool;
    const int n = model->n_vars, m = model->n_cons;
    int slot = -1;
    for (int i = 0; i < p->n_sols && slot < 0; ++i)
        if (same_point(p->sols[i], sol, n)) slot = i;
    bool grew = false;
    if (slot < 0) {
        if (p->n_sols == p->cap) {
            void *v = p->sols;
            if (KXI_BytesRealloc(&v, sizeof(KKT_sol *) * (uint64_t)(p->cap + 10), __FILE__, __LINE__)) {
                p->sols = nullptr; /* the old block was released by the failed resize */
                p->n_sols = p->cap = 0;
                return 2001;
            }
            p->sols = static_cast<KKT_sol **>(v);
            p->cap += 10;
        }
        KKT_sol *s = copy_sol(sol, n, m);
        if (!s) return 2001;
        slot = p->n_sols;
        p->sols[p->n_sols++] = s;
        grew = true;
    }
    if (rec && rec->n_objs > 0) {
        if (level < 0 || level >= rec->n_objs) return 0;
        return kxi_objpool_list_sol(rec, level, p->sols[slot], slot, added);
    }
    *added = grew ? 1 : 0;
    return 0;
}

int KKT_load_kkt2sol(KXmodel model, struct KKT_pool *pool, int i)
{
    if (!model || !pool) return 2010;
    if (i < 0 || i >= pool->n_sols) return 2012;
    const KKT_sol *s = pool->sols[i];
    if (!s) return 2009;
    if (!model->sol || model->sol->cols_cap < model->n_vars || model->sol->rows_cap < model->n_cons) {
        if (int rc = model->sol ? KXreallocateSolution(model) : KXallocateSolution(model)) return rc;
    }
    ModelSolution *d = model->sol;
    d->model_status = s->model_status;
    d->primal_status = s->primal_status;
    d->dual_status = s->dual_status;
    d->basic_status = s->basic_status;
    d->pobj = s->pobj;
    d->dobj = s->dobj;
    d->pinfeas = s->pinfeas;
    d->dinfeas = s->dinfeas;
    const int n = s->n < model->n_vars ? s->n : model->n_vars;
    const int m = s->m < model->n_cons ? s->m : model->n_cons;
    auto put = [](auto *dst, const auto *src, int k) {
        if (dst && src && k > 0) std::memcpy(dst, src, sizeof(*src) * (size_t)k);
    };
    put(d->x, s->x, n);
    put(d->dj, s->dj, n);
    put(d->y, s->y, m);
    put(d->slack, s->slack, m);
    if (model->obj_pool) {
        put(d->col_status, s->col_status, n);
        put(d->row_status, s->row_status, m);
    }
    return 0;
}

int KKT_load_kkt2mipsol(KXmodel model, struct KKT_pool *pool, int i)
{
    if (!model || !pool) return 2010;
    if (i < 0 || i >= pool->n_sols) return 2012;
    const KKT_sol *s = pool->sols[i];
    if (!s) return 2009;
    if (!model->mipsol || model->mipsol->x_len < model->n_vars) {
        if (int rc = model->mipsol ? KXmipreallocateSolution(model) : KXmipallocateSolution(model)) return rc;
    }
    MIPSolution *d = model->mipsol;
    d->MIPstatus = s->model_status;
    d->mip_obj = s->pobj;
    const int n = s->n < d->x_len ? s->n : d->x_len;
    if (d->x && s->x && n > 0) std::memcpy(d->x, s->x, sizeof(double) * (size_t)n);
    return 0;
}
