/* Objective pool: adding, removing, changing, naming and counting the
 * objectives of the lexicographic solves. */
#include "model/obj_pool.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "env/memory.h"
#include "mip/data/ipdata.h"
#include "model/model_release.h"
#include "mip/cuts/cut_pool.h"
#include "model/model_stats.h"

namespace {

constexpr double kEps = KXI_OBJPOOL_EPS;
constexpr int kNameLen = 32;

void free_entry(ObjPoolEntry *e)
{
    KXI_Free(&e->obj_coefs);
    KXI_Free(&e->entry_name);
    KXI_Free(&e->level_sols);
    KXI_Free(&e->level_slots);
    std::memset(e, 0, sizeof(*e));
}

/* Tolerance rule: -1 stands for the model's relative MIP tolerance, values
 * below eps in magnitude become eps, others must lie strictly in (0, 1). */
int normalise_reltol(KXmodel model, double *reltol, int *read_rc)
{
    double r = *reltol;
    if (read_rc) *read_rc = 0;
    if (std::fabs(r + 1.0) <= kEps) {
        double v = 0.0;
        int rc = KXgetModelDouParameter(model, KX_DPARAM_MIP_RELOPTTOL, &v);
        if (rc) v = 0.0;
        if (read_rc) *read_rc = rc;
        r = v;
    }
    if (std::fabs(r) < kEps)
        r = kEps;
    else if (!(r > 0.0 && r < 1.0))
        return KXERR_PARAMETER_OUT_OF_RANGE;
    *reltol = r;
    return 0;
}

int make_room(ObjPool *rec)
{
    if (rec->entries && rec->n_objs < rec->objs_cap) return 0;
    const int cap = rec->objs_cap + 10;
    ObjPoolEntry *grown = nullptr;
    if (KXI_BytesCalloc(reinterpret_cast<void **>(&grown), sizeof(ObjPoolEntry) * (uint64_t)cap, __FILE__,
                        __LINE__))
        return KXERR_OUT_OF_MEMORY;
    if (rec->entries && rec->n_objs > 0)
        std::memcpy(grown, rec->entries, sizeof(ObjPoolEntry) * (size_t)rec->n_objs);
    KXI_Free(&rec->entries);
    rec->entries = grown;
    rec->objs_cap = cap;
    return 0;
}

/* Fills entry n_objs; on failure releases what it allocated. */
int fill_entry(KXmodel model, ObjPool *rec, const double *coef, int sense, int rank, double reltol, bool mip,
               double abstol)
{
    if (int rc = make_room(rec)) return rc;
    ObjPoolEntry *e = &rec->entries[rec->n_objs];
    std::memset(e, 0, sizeof(*e));
    const int n = model->n_vars;
    if (CharCalloc(&e->entry_name, kNameLen + 1, __FILE__, __LINE__) ||
        (n > 0 && DoubleMalloc(&e->obj_coefs, (uint64_t)n, __FILE__, __LINE__))) {
        free_entry(e);
        return KXERR_OUT_OF_MEMORY;
    }
    const double sign = sense == model->obj_sense ? 1.0 : -1.0;
    double sum = 0.0;
    int count = 0;
    for (int j = 0; j < n; ++j) {
        e->obj_coefs[j] = sign * coef[j];
        const double a = std::fabs(coef[j]);
        if (a > kEps) {
            sum += std::log(a);
            ++count;
        }
    }
    e->scale = count ? std::exp(sum / count) : 1.0;
    e->sense = sense;
    e->rank = rank;
    e->reltol = reltol;
    if (mip) {
        e->abstol = abstol;
        e->time_limit = -1.0;
    }
    rec->n_objs++;
    return 0;
}

int add_to_pool(KXmodel model, const double *coef, int sense, int rank, double reltol, bool mip)
{
    double abstol = 0.0, mip_reltol = 0.0;
    if (mip) {
        if (int rc = KXgetModelDouParameter(model, KX_DPARAM_MIP_ABSOPTTOL, &abstol)) return rc;
        if (int rc = KXgetModelDouParameter(model, KX_DPARAM_MIP_RELOPTTOL, &mip_reltol)) return rc;
    }
    KKT_pool **ref = mip ? &model->mip_pool : &model->obj_pool;
    if (!*ref) {
        int err = 0;
        KKT_pool *pool = KKT_create_pool(model, mip ? 5 : 1, &err);
        if (!pool) return err ? err : KXERR_OUT_OF_MEMORY;
        *ref = pool;
        pool->sol_callback = mip ? cbObjPoolLoadMipSol : cbObjPoolLoadSol;
        ObjPool *rec = pool->objpool;
        if (!rec) return KXERR_OUT_OF_MEMORY;
        rec->lex_cuts = cp_create();
        if (!rec->lex_cuts) return KXERR_OUT_OF_MEMORY;
        const int n = model->n_vars;
        if (n > 0 && (IntCalloc(&rec->cut_cols, 2 * (uint64_t)n, __FILE__, __LINE__) ||
                      DoubleCalloc(&rec->cut_vals, 2 * (uint64_t)n, __FILE__, __LINE__)))
            return KXERR_OUT_OF_MEMORY;
        static const double none = 0.0;
        const double *own = model->obj_coef ? model->obj_coef : &none;
        if (int rc = KXaddObjPool(model, own, model->obj_sense, INT_MAX, reltol)) return rc;
        ObjPoolEntry *e0 = &rec->entries[rec->n_objs - 1];
        e0->rank = -1;
        if (mip) {
            e0->abstol = abstol;
            e0->reltol = mip_reltol;
        }
    }
    KKT_pool *pool = *ref;
    ObjPool *rec = pool->objpool;
    if (!rec) return KXERR_ILLEGAL_NULL_POINTER;
    if (pool->flags & KXI_KKT_FULL) return KXERR_LP_POOL_FULL;
    return fill_entry(model, rec, coef, sense, rank, reltol, mip, abstol);
}

/* Entry i of the active pool after the common checks. */
int find_entry(KXmodel model, int i, ObjPoolEntry **out, ObjPool **rec_out = nullptr)
{
    if (!model) return KXERR_ILLEGAL_NULL_POINTER;
    KKT_pool *pool = kxi_objpool_active(model);
    if (!pool) return KXERR_INFO_NOT_AVAILABLE;
    ObjPool *rec = pool->objpool;
    if (!rec) return KXERR_ILLEGAL_NULL_POINTER;
    if (rec->n_objs == 0) return KXERR_LP_POOL_EMPTY;
    if (i < 0 || i >= rec->n_objs) return KXERR_INDEX_OUT_OF_RANGE;
    *out = &rec->entries[i];
    if (rec_out) *rec_out = rec;
    return 0;
}

} // namespace

struct KKT_pool *kxi_objpool_active(KXmodel model)
{
    if (!model) return nullptr;
    return model->obj_pool ? model->obj_pool : model->mip_pool;
}

int kxi_objpool_info(KXmodel model, int item, int *value)
{
    if (!model || !value) return KXERR_ILLEGAL_NULL_POINTER;
    const KKT_pool *pool = kxi_objpool_active(model);
    if (item == 11064) {
        *value = pool && pool->objpool ? pool->objpool->n_objs : 0;
        return 0;
    }
    if (item == 11065) {
        *value = KKT_getSize(pool);
        return 0;
    }
    return -1;
}

void kxi_objpool_free(ObjPool **rec)
{
    if (!rec || !*rec) return;
    ObjPool *r = *rec;
    for (int i = 0; i < r->objs_cap; ++i) free_entry(&r->entries[i]);
    KXI_Free(&r->entries);
    cp_destroy(&r->lex_cuts);
    KXI_Free(&r->cut_cols);
    KXI_Free(&r->cut_vals);
    KXI_Free(&r->work_dual);
    KXI_Free(&r->work_x);
    KXI_Free(&r->work_cost);
    KXI_Free(rec);
}

int kxi_objpool_list_sol(ObjPool *rec, int level, KKT_sol *s, int slot, int *listed)
{
    *listed = 0;
    ObjPoolEntry *e = &rec->entries[level];
    for (int k = 0; k < e->n_level_sols; ++k)
        if (e->level_slots[k] == slot) return 0;
    if (e->n_level_sols == e->level_cap) {
        const int cap = e->level_cap + 10;
        KKT_sol **sols = nullptr;
        int *slots = nullptr;
        if (KXI_BytesCalloc(reinterpret_cast<void **>(&sols), sizeof(KKT_sol *) * (uint64_t)cap, __FILE__,
                            __LINE__) ||
            IntMalloc(&slots, (uint64_t)cap, __FILE__, __LINE__)) {
            KXI_Free(&sols);
            return KXERR_OUT_OF_MEMORY;
        }
        for (int k = 0; k < cap; ++k) slots[k] = k < e->n_level_sols ? e->level_slots[k] : -1;
        if (e->n_level_sols) std::memcpy(sols, e->level_sols, sizeof(KKT_sol *) * (size_t)e->n_level_sols);
        KXI_Free(&e->level_sols);
        KXI_Free(&e->level_slots);
        e->level_sols = sols;
        e->level_slots = slots;
        e->level_cap = cap;
    }
    e->level_sols[e->n_level_sols] = s;
    e->level_slots[e->n_level_sols] = slot;
    e->n_level_sols++;
    *listed = 1;
    return 0;
}

int cbObjPoolLoadMipSol(KXmodel, int, int, int *added)
{
    if (added) *added = 0;
    return 0;
}

extern "C" int KXaddObjPool(KXmodel model, const double *coef, int sense, int rank, double reltol)
{
    if (!model || !coef) return KXERR_ILLEGAL_NULL_POINTER;
    if (rank <= 0) return KXERR_PARAMETER_OUT_OF_RANGE;
    if (model->nlp_nnz + model->n_nlp_obj != 0 || model->qc_nnz || model->cone_nnz || model->nPOSD)
        return KXERR_NOT_SUPPORTED;
    if (sense != 1 && sense != -1) return KXERR_PARAMETER_OUT_OF_RANGE;
    if (int rc = normalise_reltol(model, &reltol, nullptr)) return rc;
    const bool mip = ipdata_count_ints(model) > 0;
    if (int rc = add_to_pool(model, coef, sense, rank, reltol, mip)) return rc;
    int level = 0;
    KXI_get_base_printlevel(model, &level);
    if (level > 2) {
        int n_objs = 0;
        kxi_objpool_info(model, 11064, &n_objs);
        const ObjPool *rec = kxi_objpool_active(model)->objpool;
        const ObjPoolEntry *e = &rec->entries[n_objs - 1];
        KXlogmod(model, 1, "\nAdded obj %d, rank:%d, wgt:%g, abstol:%g, reltol:%g, sense:%d", n_objs - 1,
                 e->rank == INT_MAX ? -1 : e->rank, e->obj_weight, e->abstol, e->reltol, e->sense);
    }
    return 0;
}

extern "C" int KXremObjPool(KXmodel model, int i)
{
    ObjPoolEntry *e = nullptr;
    ObjPool *rec = nullptr;
    if (int rc = find_entry(model, i, &e, &rec)) return rc;
    free_entry(e);
    rec->n_objs--;
    if (i != rec->n_objs) {
        rec->entries[i] = rec->entries[rec->n_objs];
        std::memset(&rec->entries[rec->n_objs], 0, sizeof(ObjPoolEntry));
    }
    return 0;
}

extern "C" int KXfreeObjPool(KXmodel model)
{
    if (!model) return KXERR_ILLEGAL_NULL_POINTER;
    if (model->obj_pool)
        KKT_delete(&model->obj_pool, -1);
    else if (model->mip_pool)
        KKT_delete(&model->mip_pool, -1);
    return 0;
}

extern "C" int KXsetObjPoolParam(KXmodel model, int i, int item, double value)
{
    ObjPoolEntry *e = nullptr;
    if (int rc = find_entry(model, i, &e)) return rc;
    switch (item) {
    case KXI_OBJPOOL_RANK: e->rank = (int)value; return 0;
    case KXI_OBJPOOL_WEIGHT: e->obj_weight = value; return 0;
    case KXI_OBJPOOL_SENSE: {
        const int s = (int)value;
        if (s != 1 && s != -1) return KXERR_PARAMETER_OUT_OF_RANGE;
        e->sense = s;
        return 0;
    }
    case KXI_OBJPOOL_RELTOL: {
        double r = value;
        int read_rc = 0;
        if (int rc = normalise_reltol(model, &r, &read_rc)) return rc;
        if (read_rc) {
            e->reltol = kEps;
            return read_rc;
        }
        e->reltol = r;
        if (i == 0) (void)KXsetModelDouParameter(model, KX_DPARAM_MIP_RELOPTTOL, value);
        return 0;
    }
    case KXI_OBJPOOL_ABSTOL:
        if (!(value >= 0.0)) return KXERR_PARAMETER_OUT_OF_RANGE;
        e->abstol = value;
        if (i == 0) (void)KXsetModelDouParameter(model, KX_DPARAM_MIP_ABSOPTTOL, value);
        return 0;
    case KXI_OBJPOOL_TIMLIM: e->time_limit = value; return 0;
    case KXI_OBJPOOL_VALUE:
    case KXI_OBJPOOL_MIPVALUE: e->obj_value = value; return 0;
    default: return KXERR_PARAMETER_OUT_OF_RANGE;
    }
}

extern "C" int KXsetObjPoolInfo(KXmodel model, int i, int item, double value)
{
    return KXsetObjPoolParam(model, i, item, value);
}

extern "C" int KXgetObjPoolParam(KXmodel model, int i, int item, double *value)
{
    if (!model || !value) return KXERR_ILLEGAL_NULL_POINTER;
    ObjPoolEntry *e = nullptr;
    if (int rc = find_entry(model, i, &e)) return rc;
    switch (item) {
    case KXI_OBJPOOL_RANK: *value = e->rank; return 0;
    case KXI_OBJPOOL_WEIGHT: *value = e->obj_weight; return 0;
    case KXI_OBJPOOL_SENSE: *value = e->sense; return 0;
    case KXI_OBJPOOL_RELTOL: *value = e->reltol; return 0;
    case KXI_OBJPOOL_ABSTOL: *value = e->abstol; return 0;
    case KXI_OBJPOOL_VALUE:
    case KXI_OBJPOOL_MIPVALUE: *value = e->obj_value; return 0;
    default: return KXERR_PARAMETER_OUT_OF_RANGE;
    }
}

extern "C" int KXgetObjPoolInfo(KXmodel model, int i, int item, double *value)
{
    return KXgetObjPoolParam(model, i, item, value);
}

/* Names objective i (the stored names are empty at add, so the objective is
 * chosen by its index). */
extern "C" int KXsetObjPoolName(KXmodel model, int i, const char *name)
{
    if (!model || !name) return KXERR_ILLEGAL_NULL_POINTER;
    if (std::strlen(name) > kNameLen) return KXERR_STRING_LENGTH_LIMIT;
    ObjPoolEntry *e = nullptr;
    if (int rc = find_entry(model, i, &e)) return rc;
    std::memset(e->entry_name, 0, kNameLen + 1);
    std::strncpy(e->entry_name, name, kNameLen);
    return 0;
}

extern "C" int KXgetObjPoolNumSol(KXmodel model, int i, int *n)
{
    if (!model || !n) return KXERR_ILLEGAL_NULL_POINTER;
    if (!model->obj_pool && !model->mip_pool) return KXERR_INFO_NOT_AVAILABLE;
    int rc = 0;
    for (KKT_pool *pool : {model->obj_pool, model->mip_pool}) {
        if (!pool) continue;
        const ObjPool *rec = pool->objpool;
        const int n_objs = rec ? rec->n_objs : 0;
        if (n_objs == 0) {
            rc = KXERR_LP_POOL_EMPTY;
        } else if (i >= n_objs) {
            rc = KXERR_INDEX_OUT_OF_RANGE;
        } else {
            rc = 0;
            *n = i < 0 ? KKT_getSize(pool) : rec->entries[i].n_level_sols;
        }
    }
    return rc;
}
