/* Sparse LU engine object: creation, parameters, information items,
 * estimates, profiler and parameter printing. */
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

#include "env/memory.h"
#include "lu/slu.h"

namespace {

const char *const kProfNames[SLU_PROF_TEMPLATE] = {
    "f_slu_begin",          "f_slu_mull",          "f_slu_ftran",          "f_slu_btran",
    "f_slu_init_factor",    "f_slu_rem_singleton_cols", "f_slu_rem_singleton_rows", "f_slu_do_kern",
    "f_slu_build_lt",       "f_slu_build_uu",      "f_slu_pickz_pivots",   "f_slu_piv_singleton_rows",
    "f_slu_piv_singleton_cols", "f_slu_do_kern_row", "f_slu_update_row",   "f_slu_calc_ut_size",
    "f_slu_init_ut",        "f_slu_resize_lu",     "f_slu_init_duff",      "f_slu_end"};

void free_vec(sparsv **v) {
    if (*v == nullptr) return;
    KXI_Free(&(*v)->ind);
    KXI_Free(&(*v)->val);
    KXI_Free(v);
}

int alloc_vec(sparsv **v, int n) {
    if (KXI_BytesCalloc(reinterpret_cast<void **>(v), sizeof(sparsv), __FILE__, __LINE__) != 0) return 2;
    uint64_t len = n + 1 > 0 ? static_cast<uint64_t>(n) + 1 : 0;
    if (IntCalloc(&(*v)->ind, len, __FILE__, __LINE__) != 0) return 2;
    if (DoubleCalloc(&(*v)->val, len, __FILE__, __LINE__) != 0) return 2;
    (*v)->nnz = 0;
    return 0;
}

void set_defaults(slu *e) {
    e->eps_nonz = SLU_EPS_DEFAULT;
    e->eps_diag = SLU_EPS_DEFAULT;
    e->eps_pivrel = 0.5;
    e->eps_pivabs = 1e-8;
    e->ini_rcond = 0.01;
    e->eps_pivcur = 0.5;
    e->spvtol_update = 0.001;
    e->spvtol_ftran = 0.2;
    e->spvtol_btran = 0.1;
    e->min_rcond = 0.01;
    e->num_candits = 4;
    e->update_type = 1;
    e->print_level = 0;
    e->max_updates = 500;
    e->use_pivcol = 0;
    e->mem_exp = 5;
    e->mode = 0;
    e->profiling = 0;
}

}  // namespace

slu *slu_create(int n, void *user_data, slu_datacol_fn datacol, int *error) {
    slu *e = nullptr;
    if (error) *error = 0;
    if (KXI_BytesCalloc(reinterpret_cast<void **>(&e), sizeof(slu), __FILE__, __LINE__) != 0) {
        if (error) *error = 2;
        return nullptr;
    }
    e->n = n;
    e->user_data = user_data;
    e->datacol = datacol;
    set_defaults(e);
    for (int k = 0; k < SLU_PROF_TEMPLATE; ++k) {
        e->prof[k].id = k == 0 ? 1 : k;
        snprintf(e->prof[k].name, sizeof e->prof[k].name, "%s", kProfNames[k]);
    }
    if (alloc_vec(&e->w_own, n) || alloc_vec(&e->w_btran, n) || alloc_vec(&e->w_ftran, n) ||
        alloc_vec(&e->w_ftran2, n) || alloc_vec(&e->w_ftran3, n)) {
        slu_delete(&e);
        if (error) *error = 2;
        return nullptr;
    }
    e->w_upd = e->w_own;
    return e;
}

void slu_delete(slu **engine) {
    if (engine == nullptr || *engine == nullptr) return;
    slu *e = *engine;
    free_vec(&e->w_own);
    free_vec(&e->w_btran);
    free_vec(&e->w_ftran);
    free_vec(&e->w_ftran2);
    free_vec(&e->w_ftran3);
    slu_dealloc_inv(e->inv);
    e->inv = nullptr;
    KXI_Free(engine);
}

int slu_redim(slu *e, int m) {
    if (e == nullptr) return 2010;
    if (m >= e->n) return 2024;
    e->n = m;
    if (e->inv) e->inv->n = m;
    return 0;
}

int slu_set_logback(slu *e, slu_logback_fn fn, void *user_data) {
    if (e == nullptr) return 2010;
    e->logback = fn;
    e->user_data = user_data;
    return 0;
}

int slu_set_callback(slu *e, slu_callback2_fn fn, void *user_data) {
    if (e == nullptr) return 2010;
    e->callback2 = fn;
    e->user_data = user_data;
    return 0;
}

int slu_set_ipar(slu *e, int code, int value) {
    if (e == nullptr) return 2010;
    switch (code) {
        case SLU_IPAR_NUM_CANDITS:
            if (value == 0) return 2024;
            e->num_candits = value < 0 ? 4 : value;
            return 0;
        case SLU_IPAR_MAX_UPDATES: e->max_updates = value < 0 ? 500 : value; return 0;
        case SLU_IPAR_PRINT_LEVEL: e->print_level = value < 0 ? 0 : value; return 0;
        case SLU_IPAR_UPDATE_TYPE: e->update_type = value < 0 ? 1 : value; return 0;
        case SLU_IPAR_USE_PIVCOL: e->use_pivcol = value < 0 ? 0 : value; return 0;
        case SLU_IPAR_MEM_EXP: e->mem_exp = value < 2 ? 5 : value; return 0;
        case SLU_IPAR_MODE: e->mode = value < 0 ? 0 : value; return 0;
        case SLU_IPAR_PROFILE: e->profiling = value < 0 ? 0 : value; return 0;
        default: return 2011;
    }
}

int slu_get_ipar(slu *e, int code, int *value) {
    if (e == nullptr) return 2010;
    int v;
    switch (code) {
        case SLU_IPAR_NUM_CANDITS: v = e->num_candits; break;
        case SLU_IPAR_MAX_UPDATES: v = e->max_updates; break;
        case SLU_IPAR_PRINT_LEVEL: v = e->print_level; break;
        case SLU_IPAR_UPDATE_TYPE: v = e->update_type; break;
        case SLU_IPAR_USE_PIVCOL: v = e->use_pivcol; break;
        case SLU_IPAR_MEM_EXP: v = e->mem_exp; break;
        case SLU_IPAR_MODE: v = e->mode; break;
        case SLU_IPAR_PROFILE: v = e->profiling; break;
        default: return 2011;
    }
    if (value) *value = v;
    return 0;
}

int slu_set_dpar(slu *e, int code, double value) {
    if (e == nullptr) return 2010;
    const bool neg = value < 0;
    switch (code) {
        case SLU_DPAR_EPS_DIAG: e->eps_diag = neg ? SLU_EPS_DEFAULT : value; return 0;
        case SLU_DPAR_EPS_NONZ: e->eps_nonz = neg ? SLU_EPS_DEFAULT : value; return 0;
        case SLU_DPAR_EPS_PIVABS: e->eps_pivabs = neg ? 1e-8 : value; return 0;
        case SLU_DPAR_EPS_PIVREL:
            e->eps_pivrel = neg ? 0.5 : value;
            if (e->eps_pivrel > e->eps_pivcur) e->eps_pivcur = e->eps_pivrel;
            return 0;
        case SLU_DPAR_INI_RCOND: e->ini_rcond = neg ? 0.01 : value; return 0;
        case SLU_DPAR_SPVTOL_UPDATE: e->spvtol_update = neg ? 0.001 : value; return 0;
        case SLU_DPAR_SPVTOL_FTRAN: e->spvtol_ftran = neg ? 0.2 : value; return 0;
        case SLU_DPAR_SPVTOL_BTRAN: e->spvtol_btran = neg ? 0.1 : value; return 0;
        default: return 2011;
    }
}

int slu_get_dpar(slu *e, int code, double *value) {
    if (e == nullptr) return 2010;
    double v;
    switch (code) {
        case SLU_DPAR_EPS_DIAG: v = e->eps_diag; break;
        case SLU_DPAR_EPS_NONZ: v = e->eps_nonz; break;
        case SLU_DPAR_EPS_PIVABS: v = e->eps_pivabs; break;
        case SLU_DPAR_EPS_PIVREL: v = e->eps_pivrel; break;
        case SLU_DPAR_INI_RCOND: v = e->ini_rcond; break;
        case SLU_DPAR_SPVTOL_UPDATE: v = e->spvtol_update; break;
        case SLU_DPAR_SPVTOL_FTRAN: v = e->spvtol_ftran; break;
        case SLU_DPAR_SPVTOL_BTRAN: v = e->spvtol_btran; break;
        default: return 2011;
    }
    if (value) *value = v;
    return 0;
}

int slu_get_iinfo(slu *e, int code, int *value) {
    if (e == nullptr) return 2010;
    int v;
    switch (code) {
        case 3001: v = e->iter; break;
        case 3002: v = e->info3002; break;
        case 3004: v = e->ok; break;
        case 3005: v = e->stab; break;
        case 3006: v = e->tot; break;
        case 3007: v = e->nloop; break;
        default: return 2011;
    }
    if (value) *value = v;
    return 0;
}

int slu_get_dinfo(slu *e, int code, double *value) {
    if (e == nullptr) return 2010;
    double v = 0.0;
    const slu_inv *f = e->inv;
    switch (code) {
        case 3101: v = 0.0; break;
        /* Ratios over the passes run; 0 before any pass. */
        case 3102: v = e->tot > 0 ? static_cast<double>(e->ok) / e->tot : 0.0; break;
        case 3103: v = e->tot > 0 ? static_cast<double>(e->stab) / e->tot : 0.0; break;
        case 3104:
            if (f) {
                int64_t b = 12 * static_cast<int64_t>(f->ll_used) + 8 * static_cast<int64_t>(f->ll_cols) +
                            12 * (static_cast<int64_t>(f->ut_used) + f->uu_used + f->lt_max);
                v = static_cast<double>(b) / 1000.0;
            }
            break;
        case 3105:
            if (f) {
                int64_t b = 24 * static_cast<int64_t>(f->ll_max) + 8 * static_cast<int64_t>(f->ll_cols) +
                            12 * (static_cast<int64_t>(f->ut_max) + f->uu_max);
                v = static_cast<double>(b) / 1000.0;
            }
            break;
        default: return 2011;
    }
    if (value) *value = v;
    return 0;
}

int slu_set_iinfo(slu *e, int code, int value) {
    if (e == nullptr) return 2010;
    switch (code) {
        case 3001: e->iter = value; return 0;
        case 3002: e->info3002 = value; return 0;
        case 3003:
            if (e->inv) e->inv->info3003 = value;
            return 0;
        default: return 2011;
    }
}

int slu_set_dinfo(slu *e, int code, double value) {
    if (e == nullptr) return 2010;
    if (code != 3101) return 2011;
    if (e->inv) e->inv->info3101 = value;
    return 0;
}

int slu_set_vinfo(slu *e, int code, sparsv *vec) {
    if (e == nullptr) return 2010;
    if (code == 3201) {
        e->w_upd = e->w_own;
        return 0;
    }
    if (code == 3202) {
        e->w_upd = vec ? vec : e->w_own;
        return 0;
    }
    return 2011;
}

int slu_get_rank(slu *e) { return (e && e->inv) ? e->inv->rank : 0; }

int slu_get_lu_stat(slu *e) { return (e && e->inv) ? e->inv->stat : CLU_NO_FACTOR; }

int slu_map_lu_stat(int status) { return status; }

int slu_get_singular_cnt(slu *e, int *count) {
    int c = 0;
    if (e && e->inv && e->inv->stat == CLU_SINGULAR) c = e->inv->nsing_col;
    if (count) *count = c;
    return 0;
}

int slu_get_singular_idx(slu *e, int *position, int *row, int i) {
    int p = -1, r = -1;
    if (e && e->inv && e->inv->stat == CLU_SINGULAR) {
        if (i >= 0 && i < e->inv->nsing_col) p = e->inv->sing_col[i];
        if (i >= 0 && i < e->inv->nsing_row) r = e->inv->sing_row[i];
    }
    if (position) *position = p;
    if (row) *row = r;
    return 0;
}

double slu_inv_rcond(const slu_inv *f) {
    if (f == nullptr || f->stat != 0) return 0.0;
    if (f->amax < f->umax) return f->amax / f->umax;
    return 1.0;
}

double slu_get_rcond(slu *e) { return e ? slu_inv_rcond(e->inv) : 0.0; }

double slu_get_condest1(slu *e) {
    if (e == nullptr || e->inv == nullptr) return 0.0;
    if (e->inv->rank < e->n) return 0.0;
    if (e->inv->dinv_min <= 0.0) return 0.0;
    return e->inv->dinv_max / e->inv->dinv_min;
}

double slu_get_condest2(slu *e) {
    if (e == nullptr || e->inv == nullptr || e->inv->n <= 0) return -1.0;
    double mx = 0.0, mn = HUGE_VAL;
    for (int i = 0; i < e->inv->n; ++i) {
        double d = fabs(e->inv->diag[i]);
        if (d > mx) mx = d;
        if (d < mn) mn = d;
    }
    return mn > 0.0 ? mx / mn : HUGE_VAL;
}

double slu_get_condest4(slu *e) {
    if (e == nullptr || e->inv == nullptr || e->inv->n <= 0) return 0.0;
    double s = 0.0;
    for (int i = 0; i < e->inv->n; ++i) s += log(fabs(e->inv->diag[i]));
    return s / e->inv->n;
}

int slu_num_lnonz(slu *e) { return (e && e->inv) ? e->inv->lnonz : 0; }
int slu_num_unonz(slu *e) { return (e && e->inv) ? e->inv->unonz : 0; }
int slu_num_pnonz(slu *e) { return e ? e->pnonz : 0; }

int slu_eta_size(slu *e) {
    if (e == nullptr) return 0;
    if (e->update_type != 0) return e->nupdates;
    return e->inv ? e->inv->top - e->inv->mark : 0;
}

int slu_num_spsize(slu *e) {
    int s = slu_eta_size(e);
    if (s <= 0) return slu_num_pnonz(e);
    return slu_num_pnonz(e) / s;
}

int slu_get_npcand(slu *e) {
    if (e == nullptr || e->pnonz == 0) return 10;
    int s = slu_eta_size(e);
    if (s <= 0) return 10;
    int v = static_cast<int>(e->pnonz * 0.5 / s);
    return v > 10 ? v : 10;
}

int slu_get_wfact(slu *e, int limit, int minimum) {
    if (e == nullptr) return 0;
    int s = slu_eta_size(e);
    if (s == limit) return 2;
    if (2 * static_cast<int64_t>(minimum) >= s) return 0;
    int m = e->inv ? e->inv->n : e->n;
    if (pow(static_cast<double>(m), 0.45) > s) return 0;
    double x = static_cast<double>(slu_num_lnonz(e)) + slu_num_unonz(e) - 1.5 * m;
    double p = slu_num_spsize(e);
    if (2.0 * m * p - x * x > 0) return 10;
    return 0;
}

void slu_eta_roll(slu *, int) {}
void slu_reset_lusp(slu *) {}
int slu_lusp_len(slu *) { return 0; }

double slu_cputime(void) { return static_cast<double>(clock()) / 1e6; }

void slu_tic(slu *e, int k) {
    if (e == nullptr || k < 0 || k >= SLU_PROF_ROWS) return;
    e->prof[k].calls += 1;
    e->prof[k].start = slu_cputime();
}

void slu_toc(slu *e, int k) {
    if (e == nullptr || k < 0 || k >= SLU_PROF_ROWS) return;
    e->prof[k].cpu += slu_cputime() - e->prof[k].start;
}

profiler_entry *slu_profiles(slu *e) { return e ? e->prof : nullptr; }

int slu_num_profiled(slu *) { return 19; }

void slu_disp_params(slu *e) {
    if (e == nullptr || e->print_level <= 3) return;
    printf("\nWorking LU options \n");
    printf("%s : %d\n", "SLU_IPAR_PRINT_LEVEL", e->print_level);
    printf("%s : %d\n", "SLU_IPAR_MAX_UPDATES", e->max_updates);
    printf("%s : %d\n", "SLU_IPAR_NUM_CANDITS", e->num_candits);
    printf("%s : %d\n", "SLU_IPAR_USE_PIVCOL", e->use_pivcol);
    printf("%s : %d\n", "SLU_IPAR_MEM_EXP", e->mem_exp);
    printf("%s : %d\n", "SLU_IPAR_UPDATE_TYPE", e->update_type);
    printf("%s : %d\n", "SLU_IPAR_MODE", e->mode);
    printf("%s : %g\n", "SLU_DPAR_INI_RCOND", e->ini_rcond);
    printf("%s : %g\n", "SLU_DPAR_EPS_NONZ", e->eps_nonz);
    printf("%s : %g\n", "SLU_DPAR_EPS_DIAG", e->eps_diag);
    printf("%s : %g\n", "SLU_DPAR_EPS_PIVREL", e->eps_pivrel);
    printf("%s : %g\n", "SLU_DPAR_EPS_PIVABS", e->eps_pivabs);
    printf("%s : %g\n", "SLU_DPAR_SPVTOL_UPDATE", e->spvtol_update);
    printf("%s : %g\n", "SLU_DPAR_SPVTOL_FTRAN", e->spvtol_ftran);
    printf("%s : %g\n", "SLU_DPAR_SPVTOL_BTRAN", e->spvtol_btran);
    fflush(stdout);
}

int slu_print_fact(slu *e, const char *path) {
    if (e == nullptr) return 2010;
    if (e->mode == SLU_MODE_NO_PRINT) return 0;
    slu_debug_fprint_inv(e->inv, path);
    return 0;
}
