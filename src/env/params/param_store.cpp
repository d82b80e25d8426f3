/* Fixed-parameter reads, checks and stores over a set of blocks. */
#include "env/params/param_store.h"

#include <math.h>
#include <stddef.h>

#include "env/params/param_convert.h"
#include "korva.h"

namespace {

constexpr double kIntMax = 2147483647.0;

double read_field(const KXI_FixedPar *f, const void *p) {
    return f->kind == PK_F64 ? *(const double *)p : (double)*(const int32_t *)p;
}

void write_field(const KXI_FixedPar *f, void *p, double v) {
    if (f->kind == PK_F64)
        *(double *)p = v;
    else
        *(int32_t *)p = (int32_t)v;
}

/* Integer reading of a limit whose no-limit value reads INT_MAX. */
int iter_view(double x) {
    if (!(x >= 0) || x >= 2147483648.0) return 2147483647;
    return (int)x;
}

}  // namespace

extern "C" {

int kxi_accept(const KXI_Accept *a, double v) {
    if (isnan(v)) return 0;
    switch (a->kind) {
    case PA_ANY:
        return 1;
    case PA_NEG1_OR:
        if (v == -1.0) return 1;
        break;
    case PA_NEG_OR:
        if (v < 0) return 1;
        break;
    case PA_RANGE:
        break;
    default:
        return 0;
    }
    bool lo_ok = a->lo_open ? v > a->lo : v >= a->lo;
    bool hi_ok = a->hi_open ? v < a->hi : v <= a->hi;
    return lo_ok && hi_ok;
}

void *kxi_fixed_field(const KXI_ParStore *s, const KXI_FixedPar *f) {
    if (f->block == PB_MODEL) return f->offset < PM_COUNT ? s->model_fields[f->offset] : NULL;
    if (f->block <= PB_CONST || f->block >= PB_COUNT) return NULL;
    char *b = (char *)s->blocks[f->block];
    return b ? b + f->offset : NULL;
}

int kxi_fixed_get(const KXI_ParStore *s, const KXI_FixedPar *f, void *value) {
    if (f->flags & PF_UNSUPPORTED) return KXERR_NOT_SUPPORTED;
    if (f->block == PB_CONST) {
        *(int *)value = f->value;
        return 0;
    }
    const void *p = kxi_fixed_field(s, f);
    if (!p) return KXERR_INFO_NOT_AVAILABLE;
    double x = read_field(f, p);
    if (f->conv == PC_CUTOFF_VALUE && f->id == KX_DPARAM_MIP_CUTOFFOBJ) {
        const KXI_FixedPar *flag = kxi_fixed_par(KX_IPARAM_MIP_USECUTOFFOBJ);
        const void *fp = kxi_fixed_field(s, flag);
        if (!fp || *(const int32_t *)fp == 0) return KXERR_INFO_NOT_AVAILABLE;
    }
    if (f->ptype == PT_DOUBLE) {
        if (f->conv == PC_TIME_MIP && x < 0) x = -1.0;
        *(double *)value = x;
        return 0;
    }
    int out;
    switch (f->conv) {
    case PC_TIME_IVIEW:
        out = x < 0 ? -1 : kxi_double_to_int(x);
        break;
    case PC_ITER_IVIEW_MAXSET:
    case PC_ITER_IVIEW:
        out = iter_view(x);
        break;
    case PC_MAXSUP:
        out = x < 0 ? 2147483647 : kxi_double_to_int(x);
        break;
    default:
        out = kxi_double_to_int(x);
        break;
    }
    *(int *)value = out;
    return 0;
}

int kxi_fixed_check(const KXI_ParStore *s, const KXI_FixedPar *f, const void *value, double *v) {
    double x = f->ptype == PT_INT ? (double)*(const int *)value : *(const double *)value;
    const KXI_Accept *a = s->is_model ? &f->model : &f->env;
    if (!kxi_accept(a, x)) return f->id == KX_IPARAM_OBJSENSE ? KXERR_INVALID_OBJSENSE : KXERR_PARAMETER_OUT_OF_RANGE;
    *v = x;
    return 0;
}

double kxi_fixed_store(KXI_ParStore *s, const KXI_FixedPar *f, double v) {
    void *p = kxi_fixed_field(s, f);
    if (!p) return v;
    switch (f->conv) {
    case PC_TIME_IVIEW:
    case PC_TIME:
    case PC_TIME_MIP:
        if (v < 0) v = -1.0;
        break;
    case PC_ITER_IVIEW_MAXSET:
    case PC_MAXSUP:
        if (v == kIntMax) v = -1.0;
        break;
    case PC_PRE_ELIM_FILL:
        if (v < 0) v = 0.0;
        break;
    case PC_NEG1_LIMIT:
        if (v > -1.0 && v < 0.0) v = -1.0;
        break;
    case PC_CUTOFF_FLAG:
        if (v != 0.0) return read_field(f, p); /* only 0 changes the flag */
        break;
    case PC_CUTOFF_VALUE: {
        int flag_id = f->id == KX_DPARAM_MIP_CUTOFFOBJ ? KX_IPARAM_MIP_USECUTOFFOBJ : KX_IPARAM_SOLVER_USECUTOFFVAL;
        void *fp = kxi_fixed_field(s, kxi_fixed_par(flag_id));
        if (fp) *(int32_t *)fp = 1;
        break;
    }
    default:
        break;
    }
    write_field(f, p, v);
    return v;
}

int kxi_bind_items(par_list_t *items, int n, const KXI_ParStore *s) {
    int bound = 0;
    for (int k = 0; k < n && items[k].xxx_szid; ++k) {
        par_list_t *r = &items[k];
        r->xxx_local = NULL;
        const KXI_FixedPar *f = kxi_fixed_par(r->xxx_id);
        if (!f || r->xxx_id == KX_IPARAM_FIND_SYMMETRY_PRINT_LEVEL || r->xxx_id == KX_DPARAM_LP_INFINITY) continue;
        void *p = kxi_fixed_field(s, f);
        if (!p) continue;
        if (KXI_SetLocalPtr(items, n, r->xxx_id, p) == 0) ++bound;
    }
    return bound;
}

/* Integer fixed ids: every fixed entry whose macro name says integer. */
int int_par_ok(int id) {
    const KXI_FixedPar *f = kxi_fixed_par(id);
    return f && f->ptype == PT_INT;
}

int dou_par_ok(int id) {
    const KXI_FixedPar *f = kxi_fixed_par(id);
    return f && f->ptype == PT_DOUBLE;
}

int string_par_ok(int id) {
    (void)id;
    return 0;
}

int is_external_solve_par(int id) {
    switch (id) {
    case KX_IPARAM_OBJSENSE:
    case KX_DPARAM_CALLBACKFREQ:
    case KX_IPARAM_SOLVER_IUSOL:
    case KX_IPARAM_SOLVER_TIMLMT:
    case KX_DPARAM_SOLVER_CUTOFFVAL:
    case KX_DPARAM_SOLVER_FEASTOL:
    case KX_IPARAM_SOLVER_IPMSOL:
    case KX_DPARAM_SOLVER_OPTTOL:
    case KX_IPARAM_SOLVER_USECUTOFFVAL:
    case KX_IPARAM_SOLVER_PRE_ELIM_FILL:
    case KX_DPARAM_SOLVER_TIMLMT:
    case KX_IPARAM_SOLVER_CONCURRENT_OPTMODE:
    case KX_DPARAM_SOLVER_PERT_FEASTOL:
    case KX_IPARAM_LP_SCALE:
    case KX_IPARAM_LP_ITRLMT:
    case KX_IPARAM_SPLEX_PPRICING:
    case KX_IPARAM_SPLEX_REFACFRQ:
    case KX_IPARAM_PROB_TO_SOLVE:
    case KX_IPARAM_LP_PRINTLEVEL:
    case KX_IPARAM_SPLEX_DPRICING:
    case KX_IPARAM_SPLEX_DUAL_PHASE:
    case KX_IPARAM_LP_PRELEVEL:
        return 1;
    default:
        return 0;
    }
}

}  // extern "C"
