/* Stochastic parameter table and the block-level set and get. */
#include "stoch/sp_params.h"

#include <math.h>
#include <stddef.h>
#include <string.h>

#include "korva.h"

namespace {

enum SpKind { SP_INT, SP_DBL, SP_TEXT };

/* Accepted values: lo..hi, plus the extra forms below. */
enum SpExtra {
    SX_NONE = 0,
    SX_NEG1_OR, /* also exactly -1 */
    SX_LIST,    /* only the values of the mask (bits of value + 1) */
    SX_OPEN,    /* both ends excluded */
    SX_HI_OPEN  /* upper end excluded */
};

struct SpPar {
    int id;
    SpKind kind;
    size_t offset;
    double lo, hi;
    SpExtra extra;
    unsigned mask; /* SX_LIST: bit (v + 1) set for each accepted v */
};

constexpr double BIG = HUGE_VAL;
#define F(f) offsetof(SPPam, f)

const SpPar kPars[] = {
    {KX_IPARAM_STOC_NSAMPLE_SPAR, SP_INT, F(nsample_spar), 1, BIG, SX_NEG1_OR, 0},
    {KX_IPARAM_STOC_NSAMPLE_STAGE, SP_INT, F(nsample_stage), 1, BIG, SX_NEG1_OR, 0},
    {KX_IPARAM_STOC_RG_SEED, SP_INT, F(rg_seed), 1, BIG, SX_NONE, 0},
    {KX_IPARAM_STOC_METHOD, SP_INT, F(method), -1, 4, SX_LIST, (1u << 0) | (1u << 1) | (1u << 2) | (1u << 3) | (1u << 5)},
    {KX_IPARAM_STOC_REOPT, SP_INT, F(reopt), 0, 4, SX_NONE, 0},
    {KX_IPARAM_STOC_TOPOPT, SP_INT, F(topopt), 0, 7, SX_LIST, 0x1Fu << 1 | (1u << 7) | (1u << 8)},
    {KX_IPARAM_STOC_ITER_LIM, SP_INT, F(iter_lim), -1, BIG, SX_NONE, 0},
    {KX_IPARAM_STOC_PRINT_LEVEL, SP_INT, F(print_level), 0, BIG, SX_NONE, 0},
    {KX_IPARAM_STOC_DETEQ_TYPE, SP_INT, F(deteq_type), -1, 1, SX_NONE, 0},
    {KX_IPARAM_STOC_CALC_EVPI, SP_INT, F(calc_evpi), 0, BIG, SX_NONE, 0},
    {KX_IPARAM_STOC_SAMP_CONT_ONLY, SP_INT, F(samp_cont_only), 0, 1, SX_NONE, 0},
    {KX_IPARAM_STOC_BUCKET_SIZE, SP_INT, F(bucket_size), -1, BIG, SX_NONE, 0},
    {KX_IPARAM_STOC_MAX_NUMSCENS, SP_INT, F(max_numscens), -1, BIG, SX_NONE, 0},
    {KX_IPARAM_STOC_SHARE_BEGSTAGE, SP_INT, F(share_begstage), 1, BIG, SX_NEG1_OR, 0},
    {KX_IPARAM_STOC_NODELP_PRELEVEL, SP_INT, F(nodelp_prelevel), 0, BIG, SX_NONE, 0},
    {KX_DPARAM_STOC_TIME_LIM, SP_DBL, F(time_lim), 0, BIG, SX_NEG1_OR, 0},
    {KX_DPARAM_STOC_RELOPTTOL, SP_DBL, F(relopttol), 0, 1, SX_OPEN, 0},
    {KX_DPARAM_STOC_ABSOPTTOL, SP_DBL, F(absopttol), 0, BIG, SX_NONE, 0},
    {KX_IPARAM_STOC_DEBUG_MASK, SP_INT, F(debug_mask), 0, BIG, SX_NONE, 0},
    {KX_IPARAM_STOC_VARCONTROL_METHOD, SP_INT, F(varcontrol_method), -1, 3, SX_NONE, 0},
    {KX_IPARAM_STOC_CORRELATION_TYPE, SP_INT, F(correlation_type), 0, 2, SX_NONE, 0},
    {KX_IPARAM_STOC_WSBAS, SP_INT, F(wsbas), -1, 2, SX_NONE, 0},
    {KX_IPARAM_STOC_ALD_OUTER_ITER_LIM, SP_INT, F(ald_outer_iter_lim), 1, BIG, SX_NONE, 0},
    {KX_IPARAM_STOC_ALD_INNER_ITER_LIM, SP_INT, F(ald_inner_iter_lim), 1, BIG, SX_NONE, 0},
    {KX_DPARAM_STOC_ALD_DUAL_FEASTOL, SP_DBL, F(ald_dual_feastol), 0, BIG, SX_NONE, 0},
    {KX_DPARAM_STOC_ALD_PRIMAL_FEASTOL, SP_DBL, F(ald_primal_feastol), 0, BIG, SX_NONE, 0},
    {KX_DPARAM_STOC_ALD_DUAL_STEPLEN, SP_DBL, F(ald_dual_steplen), 0, BIG, SX_NONE, 0},
    {KX_DPARAM_STOC_ALD_PRIMAL_STEPLEN, SP_DBL, F(ald_primal_steplen), 0, BIG, SX_NONE, 0},
    {KX_IPARAM_CORE_ORDER_BY_STAGE, SP_INT, F(core_order_by_stage), 0, 1, SX_NONE, 0},
    {KX_SPARAM_STOC_FMT_NODE_NAME, SP_TEXT, F(fmt_node_name), 0, 0, SX_NONE, 0},
    {KX_SPARAM_STOC_FMT_SCENARIO_NAME, SP_TEXT, F(fmt_scenario_name), 0, 0, SX_NONE, 0},
    {KX_IPARAM_STOC_MAP_MPI2LP, SP_INT, F(map_mpi2lp), 0, 2, SX_NONE, 0},
    {KX_IPARAM_STOC_AUTOAGGR, SP_INT, F(autoaggr), 0, 1, SX_NONE, 0},
    {KX_IPARAM_STOC_BENCHMARK_SCEN, SP_INT, F(benchmark_scen), -5, -1, SX_NONE, 0},
    {KX_DPARAM_STOC_INFBND, SP_DBL, F(infbnd), 0, BIG, SX_NONE, 0},
    {KX_IPARAM_STOC_ADD_MPI, SP_INT, F(add_mpi), 0, 1, SX_NONE, 0},
    {KX_IPARAM_STOC_ELIM_FXVAR, SP_INT, F(elim_fxvar), 0, 1, SX_NONE, 0},
    {KX_DPARAM_STOC_SBD_OBJCUTVAL, SP_DBL, F(sbd_objcutval), -1e30, 1e30, SX_NONE, 0},
    {KX_IPARAM_STOC_SBD_OBJCUTFLAG, SP_INT, F(sbd_objcutflag), 0, 1, SX_NONE, 0},
    {KX_IPARAM_STOC_SBD_NUMCANDID, SP_INT, F(sbd_numcandid), -1, BIG, SX_NONE, 0},
    {KX_DPARAM_STOC_BIGM, SP_DBL, F(bigm), 1, 1e30, SX_HI_OPEN, 0},
    {KX_IPARAM_STOC_NAMEDATA_LEVEL, SP_INT, F(namedata_level), 0, BIG, SX_NONE, 0},
    {KX_IPARAM_STOC_SBD_MAXCUTS, SP_INT, F(sbd_maxcuts), -1, BIG, SX_NONE, 0},
    {KX_IPARAM_STOC_DEQOPT, SP_INT, F(deqopt), 0, 10, SX_LIST, 0}, /* 0 or 10: tested below */
    {KX_IPARAM_STOC_DS_SUBFORM, SP_INT, F(ds_subform), -1, BIG, SX_NONE, 0},
    {KX_DPARAM_STOC_REL_PSTEPTOL, SP_DBL, F(rel_psteptol), 0, BIG, SX_NONE, 0},
    {KX_DPARAM_STOC_REL_DSTEPTOL, SP_DBL, F(rel_dsteptol), 0, BIG, SX_NONE, 0},
    {KX_IPARAM_STOC_NUM_THREADS, SP_INT, F(num_threads), 0, BIG, SX_NONE, 0},
    {KX_IPARAM_STOC_DETEQ_NBLOCKS, SP_INT, F(deteq_nblocks), -1, BIG, SX_NONE, 0},
};
#undef F

constexpr int kFirst = 6600, kLast = 6649;

const SpPar *find(int id) {
    if (id < kFirst || id > kLast) return nullptr;
    for (const SpPar &p : kPars)
        if (p.id == id) return &p;
    return nullptr;
}

bool accepted(const SpPar *p, double v) {
    if (isnan(v)) return false;
    if (p->extra == SX_NEG1_OR && v == -1.0) return true;
    if (p->extra == SX_LIST) {
        if (p->id == KX_IPARAM_STOC_DEQOPT) return v == 0.0 || v == 10.0;
        if (v < p->lo || v > p->hi) return false;
        return (p->mask >> (int)(v + 1)) & 1u;
    }
    if (p->extra == SX_OPEN) return v > p->lo && v < p->hi;
    if (p->extra == SX_HI_OPEN) return v >= p->lo && v < p->hi;
    return v >= p->lo && v <= p->hi;
}

}  // namespace

extern "C" {

int int_sp_par_ok(int id) {
    const SpPar *p = find(id);
    return p && p->kind == SP_INT;
}

int dou_sp_par_ok(int id) {
    const SpPar *p = find(id);
    return p && p->kind == SP_DBL;
}

int string_sp_par_ok(int id) {
    const SpPar *p = find(id);
    return p && p->kind == SP_TEXT;
}

int KXI_setStocParameter(SPPam *pam, int id, const void *value) {
    if (!pam || !value) return KXERR_ILLEGAL_NULL_POINTER;
    const SpPar *p = find(id);
    if (!p) return KXERR_PARAMETER_OUT_OF_RANGE;
    char *field = (char *)pam + p->offset;
    if (p->kind == SP_TEXT) {
        const char *text = (const char *)value;
        size_t len = strnlen(text, KX_MAX_STOC_FMT_LEN);
        if (len >= KX_MAX_STOC_FMT_LEN) return KXERR_PARAMETER_OUT_OF_RANGE;
        memcpy(field, text, len + 1);
        return 0;
    }
    double v = p->kind == SP_INT ? (double)*(const int *)value : *(const double *)value;
    if (!accepted(p, v)) return KXERR_PARAMETER_OUT_OF_RANGE;
    if (p->kind == SP_INT)
        *(int32_t *)field = *(const int *)value;
    else
        *(double *)field = v;
    return 0;
}

int KXI_getStocParameter(const SPPam *pam, int id, void *dst) {
    if (!pam) return KXERR_INFO_NOT_AVAILABLE;
    const SpPar *p = find(id);
    if (!p) return KXERR_INFO_NOT_AVAILABLE;
    if (!dst) return KXERR_ILLEGAL_NULL_POINTER;
    const char *field = (const char *)pam + p->offset;
    if (p->kind == SP_TEXT)
        memcpy(dst, field, strlen(field) + 1);
    else if (p->kind == SP_INT)
        *(int *)dst = *(const int32_t *)field;
    else
        *(double *)dst = *(const double *)field;
    return 0;
}

}  // extern "C"
