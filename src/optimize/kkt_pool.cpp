/* KKT solution pool: storing, re-hit detection by distance, multistart
 * bookkeeping, and loading stored solutions back into a model. */
#include "optimize/kkt_pool.h"

#include <cmath>
#include <cstring>

#include "env/memory.h"
#include "env/timer.h"
#include "mip/mipsol_copy.h"
#include "model/model_results.h"
#include "model/obj_pool.h"
#include "simplex/splex_pam.h"

namespace {

constexpr double kInf = 1e30;
constexpr int kEnumFlag = KXI_RUN_POOL_SEARCH; /* run_mode bit while alternatives are enumerated */

bool enumerating(KXmodel model) { return model->SplexPam && (model->SplexPam->run_mode & kEnumFlag); }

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

template <class T> int keep(T **dst, const T *src, int n)
{
    if (!src || n <= 0) return 0;
    if (!*dst && KXI_BytesCalloc(reinterpret_cast<void **>(dst), sizeof(T) * (uint64_t)n, __FILE__, __LINE__))
        return KXERR_OUT_OF_MEMORY;
    std::memcpy(*dst, src, sizeof(T) * (size_t)n);
    return 0;
}

template <class T> int grow(T **arr, int old_cap, int new_cap)
{
    T *g = nullptr;
    if (KXI_BytesCalloc(reinterpret_cast<void **>(&g), sizeof(T) * (uint64_t)new_cap, __FILE__, __LINE__))
        return KXERR_OUT_OF_MEMORY;
    if (*arr && old_cap > 0) std::memcpy(g, *arr, sizeof(T) * (size_t)old_cap);
    KXI_Free(arr);
    *arr = g;
    return 0;
}

/* Grows every slot array of the pool by 10. */
int grow_pool(KKT_pool *p, bool mip)
{
    const int cap = p->cap + 10;
    if (mip ? grow(&p->mip_sols, p->cap, cap) : grow(&p->sols, p->cap, cap)) return KXERR_OUT_OF_MEMORY;
    if (KKT_msw *w = p->msw) {
        if (grow(&w->hits, p->cap, cap) || grow(&w->radii, p->cap, cap) || grow(&w->start_points, p->cap, cap))
            return KXERR_OUT_OF_MEMORY;
    }
    p->cap = cap;
    return 0;
}

struct Settings {
    int norm = 0;
    double radius = 0.0, feastol = 1e-7, bndlim = 1e10, cutoff = 0.0;
    int prepmode = 0, feaschk = 0, usecutoff = 0;
    int threshold = 0;
};

int read_settings(KXmodel model, int kind, Settings *s)
{
    int rc = 0;
    auto ri = [&](int id, int *v) { if (!rc) rc = KXgetModelIntParameter(model, id, v); };
    auto rd = [&](int id, double *v) { if (!rc) rc = KXgetModelDouParameter(model, id, v); };
    if (kind == 6) {
        ri(KX_IPARAM_NLP_MSW_NORM, &s->norm);
        rd(KX_DPARAM_NLP_MSW_EUCDIST_THRES, &s->radius);
        rd(KX_DPARAM_NLP_FEASTOL, &s->feastol);
        ri(KX_IPARAM_NLP_MSW_PREPMODE, &s->prepmode);
        ri(KX_IPARAM_NLP_FEASCHK, &s->feaschk);
        ri(KX_IPARAM_NLP_USECUTOFFOBJ, &s->usecutoff);
        rd(KX_DPARAM_NLP_CUTOFFOBJ, &s->cutoff);
        rd(KX_DPARAM_GOP_BNDLIM, &s->bndlim);
        s->threshold = 0;
    } else {
        s->norm = 0;
        rd(KX_DPARAM_NLP_MSW_EUCDIST_THRES, &s->radius);
        rd(KX_DPARAM_SOLVER_FEASTOL, &s->feastol);
        rd(KX_DPARAM_GOP_BNDLIM, &s->bndlim);
        ri(KX_IPARAM_LP_PRINTLEVEL, &s->threshold);
    }
    return rc;
}

double seconds_since(const lt_time *stamp)
{
    if (!stamp) return kInf;
    const lt_time now = lt_get_realtime();
    return std::floor(lt_get_dsec(lt_diff_time(&now, stamp)));
}

/* Copies the solution record into a pool entry. */
int fill_entry(KKT_sol *e, const ModelSolution *s, int n, int m, bool basis, const lt_time *stamp)
{
    e->model_status = s->model_status;
    e->primal_status = s->primal_status;
    e->dual_status = s->dual_status;
    e->basic_status = s->basic_status;
    e->pobj = s->pobj;
    e->dobj = s->dobj;
    e->pinfeas = s->pinfeas;
    e->dinfeas = s->dinfeas;
    e->sim_iter = s->sim_iter;
    e->bar_iter = s->bar_iter;
    e->nlp_iter = s->nlp_iter;
    e->method = s->method;
    e->n = n;
    e->m = m;
    if (keep(&e->x, s->x, n) || keep(&e->y, s->y, m) || keep(&e->slack, s->slack, m) || keep(&e->dj, s->dj, n))
        return KXERR_OUT_OF_MEMORY;
    if (basis && (keep(&e->col_status, s->col_status, n) || keep(&e->row_status, s->row_status, m)))
        return KXERR_OUT_OF_MEMORY;
    e->time_found = seconds_since(stamp);
    return 0;
}

void free_msw(KKT_msw **w, int cap)
{
    if (!w || !*w) return;
    if ((*w)->start_points)
        for (int i = 0; i < cap; ++i) KXI_Free(&(*w)->start_points[i]);
    KXI_Free(&(*w)->start_points);
    KXI_Free(&(*w)->hits);
    KXI_Free(&(*w)->radii);
    KXI_Free(&(*w)->max_duals);
    KXI_Free(w);
}

} // namespace

extern "C" {

double KKT_dist(int p, const double *x, const double *y, int n)
{
    if (!x && !y) return -1.0;
    if (n <= 0) return 0.0;
    if (!x) x = y, y = nullptr;
    double acc = 0.0;
    for (int i = 0; i < n; ++i) {
        const double d = std::fabs(x[i] - (y ? y[i] : 0.0));
        if (p <= 0)
            acc = d > acc ? d : acc;
        else if (p == 1)
            acc += d;
        else if (p == 2)
            acc += d * d;
        else
            acc += std::pow(d, p);
    }
    if (p == 2) return std::sqrt(acc);
    if (p >= 3) return std::pow(acc, 1.0 / p);
    return acc;
}

struct KKT_pool *KKT_create_pool(KXmodel model, int kind, int *err)
{
    int dummy = 0;
    if (!err) err = &dummy;
    *err = 0;
    if (!model) {
        *err = KXERR_ILLEGAL_NULL_POINTER;
        return nullptr;
    }
    KKT_pool *p = nullptr;
    if (KXI_BytesCalloc(reinterpret_cast<void **>(&p), sizeof(KKT_pool), __FILE__, __LINE__)) {
        *err = KXERR_OUT_OF_MEMORY;
        return nullptr;
    }
    p->kind = kind;
    p->sense = model->obj_sense;
    if (KXI_BytesCalloc(reinterpret_cast<void **>(&p->stats), sizeof(KKT_stats), __FILE__, __LINE__)) {
        *err = KXERR_OUT_OF_MEMORY;
        return p;
    }
    if (kind == 6) {
        if (KXI_BytesCalloc(reinterpret_cast<void **>(&p->msw), sizeof(KKT_msw), __FILE__, __LINE__)) {
            *err = KXERR_OUT_OF_MEMORY;
            return p;
        }
        p->msw->best_slot = -1;
        p->msw->n_duals = model->n_cons > 1 ? model->n_cons : 1;
        if (DoubleCalloc(&p->msw->max_duals, (uint64_t)p->msw->n_duals, __FILE__, __LINE__))
            *err = KXERR_OUT_OF_MEMORY;
    } else if (kind == 1 || kind == 5) {
        if (KXI_BytesCalloc(reinterpret_cast<void **>(&p->objpool), sizeof(ObjPool), __FILE__, __LINE__))
            *err = KXERR_OUT_OF_MEMORY;
    }
    return p;
}

int KKT_delete(struct KKT_pool **pool, int mode)
{
    if (!pool || !*pool) return 0;
    KKT_pool *p = *pool;
    if (mode == 6 || mode == -1) free_msw(&p->msw, p->cap);
    if (mode == 1 || mode == 5 || mode == -1) kxi_objpool_free(&p->objpool);
    if (mode == -1 || mode == -2) {
        for (int i = 0; i < p->cap; ++i) {
            if (p->sols) free_sol(&p->sols[i]);
            if (p->mip_sols) KXmipdeleteSolution(&p->mip_sols[i]);
        }
        if (mode == -2) {
            p->n_sols = 0;
        } else {
            KXI_Free(&p->sols);
            KXI_Free(&p->mip_sols);
            KXI_Free(&p->stats);
            KXI_Free(pool);
        }
    }
    return 0;
}

int KKT_getSize(const struct KKT_pool *pool) { return pool ? pool->n_sols : 0; }

double KKT_getObjAt(const struct KKT_pool *p, int i)
{
    if (p->sols && i >= 0 && i < p->n_sols && p->sols[i]) return p->sols[i]->pobj;
    if (p->mip_sols && i >= 0 && i < p->n_sols && p->mip_sols[i]) return p->mip_sols[i]->mip_obj;
    return p->sense * kInf;
}

int KKT_getCompositeIterCnt(const struct KKT_pool *p, int kind)
{
    if (!p || !p->stats) return 0;
    if (kind == 6) return (int)(p->stats->sim_iter + p->stats->bar_iter + p->stats->nlp_iter);
    if (kind == 4) return (int)p->stats->aux_iter;
    return 0;
}

int KKT_load_sol2kkt(KXmodel model, ModelSolution *sol, struct KKT_pool *pool, int worker, int level, int *slot,
                     const lt_time *stamp)
{
    if (slot) *slot = -1;
    if (!model) return KXERR_ILLEGAL_NULL_POINTER;
    if (!sol) return KXERR_INFO_NOT_AVAILABLE;
    if (!pool) return KXERR_ILLEGAL_NULL_POINTER;
    const int st = sol->model_status;
    if (!(st == 1 || st == 2 || st == 5 || st == 8) && !enumerating(model)) return KXERR_INFO_NOT_AVAILABLE;
    Settings set;
    if (int rc = read_settings(model, pool->kind, &set)) return rc;
    const int T = set.threshold;
    const bool talk = level > T;
    const int n = model->n_vars, m = model->n_cons;
    const bool ms = pool->kind == 6;
    KKT_msw *w = pool->msw;
    if (ms && set.feaschk != 0 && sol->pinfeas > 10.0 * set.feastol) {
        if (talk)
            KXlogmod(model, 1, "\nSkipping new local solution due to infeasibility (objval=%g, pinf=%g)\n", sol->pobj,
                     sol->pinfeas);
        return 0;
    }
    double v = 0.0;
    for (int i = 0; i < pool->n_sols; ++i) {
        KKT_sol *e = pool->sols ? pool->sols[i] : nullptr;
        if (!e) continue;
        const double d = KKT_dist(set.norm, sol->x, e->x, n);
        v = d;
        if (d > set.radius) continue;
        if (e->primal_status == 5 && sol->primal_status == 8) e->primal_status = 8;
        if (e->model_status == 5 && sol->model_status == 8) e->model_status = 8;
        if (ms && w && w->start_points && w->start_points[i]) {
            w->hits[i]++;
            double g = 1.0;
            if ((set.prepmode & 4) && w->hits[i] > 3) g = std::log((double)w->hits[i]) / 100.0 + 1.0;
            const double d0 = KKT_dist(set.norm, sol->x, model->start_x, n);
            const double old = w->radii[i];
            double r = d0 > old ? d0 : g * old;
            if (r > set.bndlim / 100.0) r = set.bndlim / 100.0;
            w->radii[i] = r;
            v = old;
            if (w->hits[i] > w->max_hits) w->max_hits = w->hits[i];
            if (slot) {
                *slot = i;
                if (talk)
                    KXlogmod(model, 1, "\nRe-hit solution #%d (hits=%d, radius=%g, delta=%g, objval=%g, pinf=%g)", i,
                             w->hits[i], r, r - old, sol->pobj, sol->pinfeas);
                return 0;
            }
        } else if (slot) {
            if (talk) KXlogmod(model, 1, "\nRe-hit solution #%d (objval=%g, pinf=%g)", i, sol->pobj, sol->pinfeas);
            if (enumerating(model)) {
                *slot = i;
                return 0;
            }
        }
    }
    const int k = pool->n_sols;
    if (k == pool->cap || !pool->sols)
        if (int rc = grow_pool(pool, false)) return rc;
    if (!pool->sols[k] &&
        KXI_BytesCalloc(reinterpret_cast<void **>(&pool->sols[k]), sizeof(KKT_sol), __FILE__, __LINE__))
        return KXERR_OUT_OF_MEMORY;
    KKT_sol *e = pool->sols[k];
    if (int rc = fill_entry(e, sol, n, m, pool->objpool != nullptr, stamp)) return rc;
    if (!w) {
        if (slot) *slot = k;
        pool->n_sols++;
        return 0;
    }
    const double s = model->obj_sense;
    const double f = sol->pobj;
    bool reached = false;
    if (s * f < s * sol->msw_pobj) {
        sol->msw_pobj = f;
        sol->time_to_best = e->time_found;
        reached = set.usecutoff != 0 && s * f <= s * set.cutoff;
    }
    if (model->start_x) {
        if (DoubleMalloc(&w->start_points[k], (uint64_t)n, __FILE__, __LINE__)) return KXERR_OUT_OF_MEMORY;
        std::memcpy(w->start_points[k], model->start_x, sizeof(double) * (size_t)n);
    }
    if (sol->comp_status != 8) sol->comp_status = sol->primal_status;
    w->hits[k] = 1;
    double r = w->start_points[k] ? KKT_dist(set.norm, sol->x, w->start_points[k], n) : KKT_dist(set.norm, sol->x, nullptr, n);
    if (r > set.bndlim / 100.0) r = set.bndlim / 100.0;
    w->radii[k] = r;
    if (w->best_slot < 0) {
        w->best_slot = k;
    } else if (s * f < s * KKT_getObjAt(pool, w->best_slot)) {
        w->best_slot = k;
        w->best_worker = worker - 1;
    }
    if (sol->y && w->max_duals)
        for (int i = 0; i < m && i < w->n_duals; ++i)
            if (std::fabs(sol->y[i]) > w->max_duals[i]) w->max_duals[i] = std::fabs(sol->y[i]);
    if (talk)
        KXlogmod(model, 1, "\nNew solution #%d (hits=%d, radius=%g, delta=%g, objval=%g, pinf=%g) %s", k, 1, r, r - v,
                 f, sol->pinfeas, reached ? "obj threshold reached!" : "");
    sol->msw_nsol = k + 1;
    if (slot) *slot = k;
    pool->n_sols++;
    return reached ? KXERR_USER_INTERRUPT : 0;
}

int KKT_load_mipsol2kkt(KXmodel model, MIPSolution *mipsol, struct KKT_pool *pool, int level, int *slot)
{
    if (slot) *slot = -1;
    if (!model) return KXERR_ILLEGAL_NULL_POINTER;
    if (!mipsol) return KXERR_INFO_NOT_AVAILABLE;
    if (!pool) return KXERR_ILLEGAL_NULL_POINTER;
    const int st = mipsol->MIPstatus;
    if (!(st == 1 || st == 2 || st == 5 || st == 8) && !enumerating(model)) return KXERR_INFO_NOT_AVAILABLE;
    double feastol = 1e-7, abscut = 0.0;
    KXgetModelDouParameter(model, KX_DPARAM_SOLVER_FEASTOL, &feastol);
    KXgetModelDouParameter(model, KX_DPARAM_MIP_ABSCUTTOL, &abscut);
    if (mipsol->pfeas > 100.0 * feastol) {
        if (level > 0)
            KXlogmod(model, 1, "\nWarning: skipping new solution due to infeasibility (objval=%g, pinf=%g)\n",
                     mipsol->mip_obj, mipsol->pfeas);
        return 0;
    }
    const int n = model->n_vars, m = model->n_cons;
    for (int i = 0; i < pool->n_sols; ++i) {
        MIPSolution *e = pool->mip_sols ? pool->mip_sols[i] : nullptr;
        if (!e) continue;
        const int len = n < e->x_len ? n : e->x_len;
        if (KKT_dist(0, mipsol->x, e->x, len) <= abscut) {
            if (e->MIPstatus == 5 && st == 8) e->MIPstatus = 8;
            if (slot) *slot = i;
            return 0;
        }
    }
    const int k = pool->n_sols;
    if (k == pool->cap || !pool->mip_sols)
        if (int rc = grow_pool(pool, true)) return rc;
    if (!pool->mip_sols[k] &&
        KXI_BytesCalloc(reinterpret_cast<void **>(&pool->mip_sols[k]), sizeof(MIPSolution), __FILE__, __LINE__))
        return KXERR_OUT_OF_MEMORY;
    if (slot) *slot = k;
    pool->n_sols++;
    return bnb_util_copy_mipsol(mipsol, pool->mip_sols[k], n, m, 1);
}

int KKT_add_sol2pool(KXmodel model, int b, ModelSolution *sol, ObjPool *rec, int *added, const lt_time *stamp)
{
    int dummy = 0;
    if (!added) added = &dummy;
    *added = 0;
    if (!model) return KXERR_ILLEGAL_NULL_POINTER;
    KKT_pool *p = model->obj_pool;
    if (!p) return KXERR_ILLEGAL_NULL_POINTER;
    int level = 0;
    KXgetModelIntParameter(model, KX_IPARAM_LP_PRINTLEVEL, &level);
    const int before = p->n_sols;
    int slot = -1;
    const int rc = KKT_load_sol2kkt(model, sol, p, 0, level, &slot, stamp);
    if (rc) return rc;
    if (rec && rec->n_objs > 0 && rec->entries && slot >= 0) {
        if (b < 0 || b >= rec->n_objs) return 0;
        return kxi_objpool_list_sol(rec, b, p->sols[slot], slot, added);
    }
    *added = p->n_sols > before ? 1 : 0;
    return 0;
}

int KKT_add_mipsol2pool(KXmodel model, int b, MIPSolution *mipsol, ObjPool *rec, int *added)
{
    int dummy = 0;
    if (!added) added = &dummy;
    *added = 0;
    if (!model) return KXERR_ILLEGAL_NULL_POINTER;
    KKT_pool *p = model->mip_pool;
    if (!p) return KXERR_ILLEGAL_NULL_POINTER;
    int level = 0;
    KXgetModelIntParameter(model, KX_IPARAM_MIP_PRINTLEVEL, &level);
    const int before = p->n_sols;
    int slot = -1;
    const int rc = KKT_load_mipsol2kkt(model, mipsol, p, level, &slot);
    if (rc) return rc;
    if (rec && rec->n_objs > 0 && rec->entries && slot >= 0) {
        if (b < 0 || b >= rec->n_objs) return 0;
        ObjPoolEntry *e = &rec->entries[b];
        for (int k = 0; k < e->n_level_sols; ++k)
            if (e->level_slots[k] == slot) return 0;
        /* MIP entries are listed by slot only. */
        return kxi_objpool_list_sol(rec, b, nullptr, slot, added);
    }
    if (p->n_sols > before) *added = -1;
    KXlogmod(model, 1, "\nWarning: unexpected state saving solution for obj #%d, hit_idx:%d", b, slot);
    return 0;
}

int KKT_load_kkt2sol(KXmodel model, struct KKT_pool *pool, int i)
{
    if (!model || !pool) return KXERR_ILLEGAL_NULL_POINTER;
    if (i < 0 || i >= pool->n_sols) return KXERR_INDEX_OUT_OF_RANGE;
    const KKT_sol *s = pool->sols ? pool->sols[i] : nullptr;
    if (!s) return KXERR_INFO_NOT_AVAILABLE;
    if (!model->sol || model->sol->cols_cap < model->n_vars || model->sol->rows_cap < model->n_cons) {
        if (int rc = model->sol ? KXreallocateSolution(model) : KXallocateSolution(model)) return rc;
    }
    ModelSolution *d = model->sol;
    d->model_status = s->model_status;
    d->primal_status = s->primal_status;
    d->dual_status = s->dual_status;
    d->basic_status = s->basic_status;
    d->pobj = s->pobj;
    d->msw_pobj = s->pobj;
    d->dobj = s->dobj;
    d->pinfeas = s->pinfeas;
    d->dinfeas = s->dinfeas;
    d->sim_iter = s->sim_iter;
    d->bar_iter = s->bar_iter;
    d->nlp_iter = s->nlp_iter;
    if (pool->msw) d->comp_status = pool->msw->best_worker;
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
    if (!model || !pool) return KXERR_ILLEGAL_NULL_POINTER;
    if (i < 0 || i >= pool->n_sols) return KXERR_INDEX_OUT_OF_RANGE;
    const MIPSolution *s = pool->mip_sols ? pool->mip_sols[i] : nullptr;
    if (!s) return KXERR_INFO_NOT_AVAILABLE;
    if (!model->mipsol || model->mipsol->x_len < model->n_vars) {
        if (int rc = model->mipsol ? KXmipreallocateSolution(model) : KXmipallocateSolution(model)) return rc;
    }
    return bnb_util_copy_mipsol(s, model->mipsol, model->n_vars, model->n_cons, 0);
}

} // extern "C"
