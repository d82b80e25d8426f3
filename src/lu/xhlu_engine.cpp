/* LU engine over the LU kit: creation, gathering of the basis, solves on
 * the work vectors, updates, parameters and information in the kit's store,
 * refactorisation advice, parameter display and factor dump. */
#include "lu/xhlu.h"

#include <limits.h>
#include <math.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

#include <algorithm>

#include "env/memory.h"

namespace {

const double kNaN = NAN;

bool ready(const xhlu *e) { return e != nullptr && e->initialized && e->obj.xstore != nullptr; }

double entry(const xhlu *e, int k) { return ready(e) ? e->obj.xstore[k] : kNaN; }

/* Integer read of a store entry: rounded half away from zero; INT_MIN for
 * a value that is not a number or does not fit. */
bool int_of(double v, int *out) {
    if (isnan(v)) {
        *out = INT_MIN;
        return false;
    }
    const double r = round(v);
    if (r < INT_MIN || r > INT_MAX) {
        *out = INT_MIN;
        return false;
    }
    *out = static_cast<int>(r);
    return true;
}

int ientry(const xhlu *e, int k) {
    int v = INT_MIN;
    int_of(entry(e, k), &v);
    return v;
}

/* Store entry read by an information id of both reads, or -1 (the ids
 * that read an engine field are answered by the reads themselves). */
int info_entry(int id) {
    switch (id) {
        case 3004:
        case 3006: return KIT_X_NFACTOR;
        case 3008: return BASICLU_LNZ;
        case 3009: return BASICLU_UNZ;
        case 3010:
        case 3013: return KIT_X_RNZ;
        case 3011: return KIT_X_NSEARCH;
        case 3106: return KIT_X_PIVERR;
        default: return -1;
    }
}

/* Store entry of a parameter code, or -1. */
int xstore_entry(int code) {
    switch (code) {
        case 1000: return KIT_X_SEARCH;
        case 1001: return BASICLU_NUPDATE;
        case 1100:
        case 1101: return BASICLU_DROP_TOLERANCE;
        case 1102: return BASICLU_ABS_PIVOT_TOLERANCE;
        case 1103: return BASICLU_REL_PIVOT_TOLERANCE;
        case 1105:
        case 1106:
        case 1107: return KIT_X_SPARSE;
        default: return -1;
    }
}

void free_vec(sparsv **v) {
    if (*v == nullptr) return;
    KXI_Free(&(*v)->ind);
    KXI_Free(&(*v)->val);
    KXI_Free(v);
}

int alloc_vec(sparsv **v, int m) {
    if (KXI_BytesCalloc(reinterpret_cast<void **>(v), sizeof(sparsv), __FILE__, __LINE__) != 0) return 1;
    if (m < 0) return 0;
    if (IntCalloc(&(*v)->ind, static_cast<uint64_t>(m) + 1, __FILE__, __LINE__) != 0) return 1;
    if (DoubleCalloc(&(*v)->val, static_cast<uint64_t>(m) + 1, __FILE__, __LINE__) != 0) return 1;
    return 0;
}

void free_gather(xhlu *e) {
    KXI_Free(&e->col_begin);
    KXI_Free(&e->col_end);
    KXI_Free(&e->col_index);
    KXI_Free(&e->col_value);
    e->col_capacity = 0;
}

int grow_gather(xhlu *e, int64_t want) {
    if (want > INT_MAX) return 1;
    if (IntRealloc(&e->col_index, static_cast<uint64_t>(want), __FILE__, __LINE__) != 0) return 1;
    if (DoubleRealloc(&e->col_value, static_cast<uint64_t>(want), __FILE__, __LINE__) != 0) return 1;
    e->col_capacity = static_cast<int>(want);
    return 0;
}

/* Copies the kit's last sparse result into result, packed. */
void take_packed(xhlu *e, sparsv *result) {
    const basiclu_object &o = e->obj;
    result->nnz = o.nzlhs;
    if (o.nzlhs == 0) return;
    memset(result->val, 0, sizeof(double) * static_cast<size_t>(e->m));
    for (int k = 0; k < o.nzlhs; ++k) {
        result->ind[k] = o.ilhs[k];
        result->val[k] = o.lhs[o.ilhs[k]];
    }
}

void stage_pairs(xhlu *e, const sparsv *rhs) {
    sparsv *w = e->rhs_work;
    for (int k = 0; k < rhs->nnz; ++k) {
        w->ind[k] = rhs->ind[k];
        w->val[k] = rhs->val[k];
    }
    w->nnz = rhs->nnz;
}

}  // namespace

extern "C" {

int xhlu_map_lu_stat(int code) {
    switch (code) {
        case 0: return CLU_OK;
        case 1: return CLU_OUT_OF_SPACE;
        case 2: return CLU_SINGULAR;
        case -1: return CLU_NO_FACTOR;
        case -2:
        case -3:
        case -4: return CLU_ERROR;
        case -5: return CLU_OUT_OF_SPACE;
        case -6: return CLU_SINGULAR;
        case -8: return CLU_NO_FACTOR;
        case -9: return CLU_OUT_OF_MEMORY;
        default: return CLU_ERROR;
    }
}

int xhlu_map_basiclu_error_to_luerr(int code) {
    switch (code) {
        case 0: return 0;
        case 1:
        case -9: return 2001;
        case -8:
        case -3:
        case -1: return 2010;
        case -4: return 2024;
        default: return 2015;
    }
}

xhlu *xhlu_create(int m, void *colfn_data, xhlu_datacol_fn colfn, int col_capacity_hint, int *status) {
    xhlu *e = nullptr;
    if (KXI_BytesCalloc(reinterpret_cast<void **>(&e), sizeof(xhlu), __FILE__, __LINE__) != 0) {
        if (status) *status = CLU_OUT_OF_MEMORY;
        return nullptr;
    }
    e->m = m;
    e->colfn_data = colfn_data;
    e->colfn = colfn;
    e->col_capacity_hint = col_capacity_hint;
    e->obj.realloc_factor = 1.5;
    int st = 0;
    if (alloc_vec(&e->rhs_work, m) != 0 || alloc_vec(&e->spare_work, m) != 0) {
        st = CLU_OUT_OF_MEMORY;
    } else {
        const int rc = basiclu_obj_initialize(&e->obj, m);
        if (rc != 0) st = xhlu_map_lu_stat(rc);
    }
    if (st != 0) {
        basiclu_obj_free(&e->obj);
        free_vec(&e->rhs_work);
        free_vec(&e->spare_work);
        KXI_Free(&e);
        if (status) *status = st;
        return nullptr;
    }
    e->initialized = 1;
    if (status) *status = 0;
    return e;
}

void xhlu_delete(xhlu **engine) {
    if (engine == nullptr || *engine == nullptr) return;
    xhlu *e = *engine;
    if (e->initialized) basiclu_obj_free(&e->obj);
    free_gather(e);
    free_vec(&e->rhs_work);
    free_vec(&e->spare_work);
    KXI_Free(engine);
}

int xhlu_do_factor(xhlu *e, const int *head) {
    if (e == nullptr || !e->initialized) return CLU_NO_FACTOR;
    if (e->colfn == nullptr) return CLU_ERROR;
    const int m = e->m;
    if (m > 0) {
        if (e->col_begin == nullptr) {
            if (IntMalloc(&e->col_begin, static_cast<uint64_t>(m) + 1, __FILE__, __LINE__) != 0 ||
                IntMalloc(&e->col_end, static_cast<uint64_t>(m) + 1, __FILE__, __LINE__) != 0) {
                free_gather(e);
                e->factored = 0;
                return CLU_OUT_OF_MEMORY;
            }
        }
        if (e->col_capacity < e->col_capacity_hint && grow_gather(e, e->col_capacity_hint) != 0) {
            free_gather(e);
            e->factored = 0;
            return CLU_OUT_OF_MEMORY;
        }
        e->col_begin[0] = 0;
        int64_t p = 0;
        for (int i = 0; i < m; ++i) {
            int *ind = nullptr;
            double *val = nullptr;
            const int n = e->colfn(e->colfn_data, head[i], &ind, &val);
            if (n <= 0) {
                e->factored = 0;
                return CLU_ERROR;
            }
            if (p + n > e->col_capacity) {
                const int64_t want = std::max(static_cast<int64_t>((p + n) * 1.5), p + n);
                if (grow_gather(e, want) != 0) {
                    free_gather(e);
                    e->factored = 0;
                    return CLU_OUT_OF_MEMORY;
                }
            }
            memcpy(e->col_index + p, ind, sizeof(int) * static_cast<size_t>(n));
            memcpy(e->col_value + p, val, sizeof(double) * static_cast<size_t>(n));
            p += n;
            e->col_end[i] = static_cast<int>(p);
            e->col_begin[i + 1] = static_cast<int>(p);
        }
    }
    const int rc = basiclu_obj_factorize(&e->obj, e->col_begin, e->col_end, e->col_index, e->col_value);
    e->lu_ptr = basiclu_obj_singular_record(&e->obj);
    e->obj.lu_ptr = e->lu_ptr;
    e->factored = (rc == KIT_OK || rc == KIT_SINGULAR) ? 1 : 0;
    return xhlu_map_lu_stat(rc);
}

int xhlu_do_ftran_ss(xhlu *e, sparsv *rhs, sparsv *result, int update) {
    if (e == nullptr || !e->factored) return CLU_NO_FACTOR;
    if (rhs == nullptr || result == nullptr) return CLU_ERROR;
    const bool prof = e->profiling > 0;
    int rc;
    if (rhs->nnz >= 0) {
        if (prof) xhlu_tic(e, 1);
        stage_pairs(e, rhs);
        if (prof) xhlu_toc(e, 1);
        sparsv *w = e->rhs_work;
        rc = update ? basiclu_obj_solve_for_update(&e->obj, w->nnz, w->ind, w->val, 'N', 1)
                    : basiclu_obj_solve_sparse(&e->obj, w->nnz, w->ind, w->val, 'N');
        if (rc != 0) return xhlu_map_lu_stat(rc);
        if (prof) xhlu_tic(e, 1);
        take_packed(e, result);
        if (prof) xhlu_toc(e, 1);
        return CLU_OK;
    }
    if (!update) {
        memset(result->val, 0, sizeof(double) * static_cast<size_t>(e->m));
        rc = basiclu_obj_solve_dense(&e->obj, rhs->val, result->val, 'N');
        result->nnz = rhs->nnz;
        return xhlu_map_lu_stat(rc);
    }
    if (prof) xhlu_tic(e, 1);
    sparsv *w = e->rhs_work;
    int n = 0;
    for (int i = 0; i < e->m; ++i) {
        const double v = rhs->val[i];
        if (!(v == 0.0)) {
            w->ind[n] = i;
            w->val[n] = v;
            ++n;
        }
    }
    w->nnz = n;
    if (prof) xhlu_toc(e, 1);
    rc = basiclu_obj_solve_for_update(&e->obj, n, w->ind, w->val, 'N', update);
    if (rc != 0) {
        result->nnz = rhs->nnz;
        return xhlu_map_lu_stat(rc);
    }
    if (prof) xhlu_tic(e, 1);
    take_packed(e, result);
    if (prof) xhlu_toc(e, 1);
    return CLU_OK;
}

int xhlu_do_ftran_sd(xhlu *e, sparsv *rhs, sparsv *result, int update) {
    return xhlu_do_ftran_ss(e, rhs, result, update);
}

int xhlu_do_btran_ss(xhlu *e, sparsv *rhs, sparsv *result) {
    if (e == nullptr || !e->factored) return CLU_NO_FACTOR;
    if (rhs == nullptr || result == nullptr) return CLU_ERROR;
    if (rhs->nnz < 0) {
        memset(result->val, 0, sizeof(double) * static_cast<size_t>(e->m));
        const int rc = basiclu_obj_solve_dense(&e->obj, rhs->val, result->val, 'T');
        result->nnz = -1;
        return xhlu_map_lu_stat(rc);
    }
    stage_pairs(e, rhs);
    sparsv *w = e->rhs_work;
    const int rc = basiclu_obj_solve_sparse(&e->obj, w->nnz, w->ind, w->val, 'T');
    if (rc != 0) return xhlu_map_lu_stat(rc);
    take_packed(e, result);
    return CLU_OK;
}

int xhlu_do_btran_sd(xhlu *e, sparsv *rhs, sparsv *result) { return xhlu_do_btran_ss(e, rhs, result); }

int xhlu_do_ftran_ssss(xhlu *e, sparsv *rhs1, sparsv *result1, sparsv *rhs2, sparsv *result2, int update) {
    if (e == nullptr || !e->factored) return CLU_NO_FACTOR;
    if (!rhs1 || !result1 || !rhs2 || !result2) return CLU_ERROR;
    const int s = xhlu_do_ftran_ss(e, rhs1, result1, update);
    if (s != 0) return s;
    return xhlu_do_ftran_ss(e, rhs2, result2, 0);
}

int xhlu_update(xhlu *e, int position) {
    if (e == nullptr || !e->factored) return CLU_NO_FACTOR;
    int pos = position;
    int rc = basiclu_obj_solve_for_update(&e->obj, 0, &pos, nullptr, 'T', 0);
    if (rc != 0) return xhlu_map_lu_stat(rc);
    /* the tableau entry with its sign: the kit's pivot check compares the
     * new pivot with the old one times this entry */
    rc = basiclu_obj_update(&e->obj, e->pivot_element);
    return xhlu_map_lu_stat(rc);
}

int xhlu_get_lu_stat(xhlu *e) {
    if (e == nullptr || !e->initialized || !e->factored) return CLU_NO_FACTOR;
    const double v = entry(e, BASICLU_STATUS);
    if (isnan(v)) return CLU_ERROR;
    return xhlu_map_lu_stat(static_cast<int>(v));
}

int xhlu_get_ipar(xhlu *e, int code, int *value) {
    if (value == nullptr) return CLU_ERROR;
    const int k = xstore_entry(code);
    if (k >= 0) {
        if (!ready(e)) {
            *value = INT_MIN;
            return CLU_NO_FACTOR;
        }
        return int_of(e->obj.xstore[k], value) ? CLU_OK : CLU_NO_FACTOR;
    }
    if (code == 1002 || code == 1008 || code == 3003) {
        if (e == nullptr) return CLU_NO_FACTOR;
        *value = code == 1002 ? e->print_level : code == 1008 ? e->profiling : e->update_flag;
        return CLU_OK;
    }
    return CLU_ERROR;
}

int xhlu_get_dpar(xhlu *e, int code, double *value) {
    if (value == nullptr) return CLU_ERROR;
    const int k = xstore_entry(code);
    if (k >= 0) {
        *value = entry(e, k);
        return isnan(*value) ? CLU_ERROR : CLU_OK;
    }
    if (code == 3101) {
        if (e == nullptr) return CLU_NO_FACTOR;
        *value = e->pivot_element;
        return CLU_OK;
    }
    return CLU_ERROR;
}

int xhlu_set_ipar(xhlu *e, int code, int value) {
    if (code < 1000 || code > 1107) return CLU_ERROR;
    const int k = xstore_entry(code);
    if (k >= 0) {
        if (!ready(e)) return KIT_BAD_OBJECT;
        e->obj.xstore[k] = value;
        return CLU_OK;
    }
    if (code == 1002 || code == 1007 || code == 1008) {
        if (e == nullptr) return KIT_BAD_OBJECT;
        if (code == 1002) e->print_level = value;
        if (code == 1007) e->advice_mode = static_cast<unsigned>(value);
        if (code == 1008) e->profiling = value;
        return CLU_OK;
    }
    return CLU_ERROR;
}

int xhlu_set_dpar(xhlu *e, int code, double value) {
    const int k = xstore_entry(code);
    if (k < 0) return CLU_ERROR;
    if (!ready(e)) return KIT_BAD_OBJECT;
    e->obj.xstore[k] = value;
    return CLU_OK;
}

int xhlu_get_iinfo(xhlu *e, int id, int *value) {
    if (!ready(e) || value == nullptr) return 2010;
    if (id == 3003) {
        *value = e->update_flag;
        return 0;
    }
    const int k = info_entry(id);
    int v;
    if (k < 0 || !int_of(e->obj.xstore[k], &v)) return 2009;
    *value = v;
    return 0;
}

int xhlu_get_dinfo(xhlu *e, int id, double *value) {
    if (!ready(e) || value == nullptr) return 2010;
    if (id == 3101) {
        *value = e->pivot_element;
        return 0;
    }
    const int k = info_entry(id);
    if (k < 0 || isnan(e->obj.xstore[k])) return 2009;
    *value = e->obj.xstore[k];
    return 0;
}

int xhlu_set_iinfo(xhlu *e, int id, int value) {
    if (id == 3003) {
        if (e == nullptr) return CLU_NO_FACTOR;
        e->update_flag = value;
        return CLU_OK;
    }
    return xhlu_set_ipar(e, id, value);
}

int xhlu_set_dinfo(xhlu *e, int id, double value) {
    if (id == 3101) {
        if (e == nullptr) return CLU_NO_FACTOR;
        e->pivot_element = value;
        return CLU_OK;
    }
    return xhlu_set_dpar(e, id, value);
}

int xhlu_set_vinfo(xhlu *, int, sparsv *) { return xhlu_map_lu_stat(KIT_BAD_CALL); }
int xhlu_redim(xhlu *, int) { return xhlu_map_lu_stat(KIT_BAD_CALL); }

int xhlu_get_rank(xhlu *e) { return ientry(e, BASICLU_RANK); }

double xhlu_get_rcond(xhlu *e) {
    const double c = entry(e, BASICLU_CONDEST_U);
    if (isnan(c) || c == 0.0) return 0.0;
    return 1.0 / c;
}

double xhlu_get_condest1(xhlu *e) { return entry(e, BASICLU_CONDEST_L); }
double xhlu_get_condest2(xhlu *e) { return entry(e, BASICLU_CONDEST_U); }
double xhlu_get_condest4(xhlu *e) { return entry(e, BASICLU_CONDEST_U); }
int xhlu_num_lnonz(xhlu *e) { return ientry(e, BASICLU_LNZ); }
int xhlu_num_unonz(xhlu *e) { return ientry(e, BASICLU_UNZ); }
int xhlu_num_pnonz(xhlu *e) { return ientry(e, KIT_X_RNZ); }
int xhlu_eta_size(xhlu *e) { return ientry(e, BASICLU_NUPDATE); }
int xhlu_get_npcand(xhlu *e) { return ientry(e, KIT_X_NSEARCH); }

int xhlu_num_spsize(xhlu *e) {
    const int u = ientry(e, BASICLU_NUPDATE), r = ientry(e, KIT_X_RNZ);
    return u > 0 ? r / u : r;
}

int xhlu_lusp_len(xhlu *e) {
    if (!ready(e)) return -1;
    const double a = entry(e, BASICLU_LNZ), b = entry(e, BASICLU_UNZ), c = entry(e, KIT_X_RNZ);
    if (isnan(a) || isnan(b) || isnan(c) || a < 0 || b < 0 || c < 0) return -1;
    return static_cast<int>(a + b + c);
}

int xhlu_get_dim(xhlu *e) { return ready(e) ? ientry(e, BASICLU_DIM) : -1; }

int xhlu_get_singular_cnt(xhlu *e, int *count) {
    if (count == nullptr) return KIT_MISSING;
    if (!ready(e)) {
        *count = -1;
        return CLU_NO_FACTOR;
    }
    int n = 0;
    const int rc = basiclu_obj_get_singularity_count(&e->obj, &n);
    if (rc != 0) {
        *count = -1;
        return xhlu_map_lu_stat(rc);
    }
    if (n <= 0 && ientry(e, BASICLU_RANK) < e->m) {
        *count = -1;
        return CLU_ERROR;
    }
    *count = n;
    return CLU_OK;
}

int xhlu_get_singular_idx(xhlu *e, int *position, int *row, int i) {
    if (position) *position = -1;
    if (row) *row = -1;
    if (e == nullptr) return CLU_NO_FACTOR;
    return xhlu_map_lu_stat(basiclu_obj_get_singularity_at(&e->obj, i, row, position));
}

int xhlu_get_wfact(xhlu *e, int refactfrq, int floor) {
    if (!ready(e)) return WFACT_NO;
    const double *x = e->obj.xstore;
    const double u = x[BASICLU_NUPDATE];
    if (!(e->advice_mode & XHLU_MODE_DENSITY_ONLY)) {
        if (x[KIT_X_NFT] == x[BASICLU_DIM]) return WFACT_DENSETA;
        if (x[KIT_X_PIVERR] > 1e-8) return WFACT_NUMERR;
        if (x[KIT_X_UPDCOST] > 1.0) return WFACT_REFACT;
        if ((e->advice_mode & XHLU_MODE_REFACFRQ) && refactfrq == u) return WFACT_REFACT;
        if (e->advice_mode == 0) return WFACT_NO;
    }
    if (refactfrq == u) return WFACT_REFACT;
    if (2.0 * floor >= u) return WFACT_NO;
    const double m = e->m;
    if (pow(m, 0.45) > u) return WFACT_NO;
    const double F = x[BASICLU_LNZ] + x[BASICLU_UNZ];
    const double s = xhlu_num_spsize(e);
    return 2.0 * m * s - (F - 1.5 * m) * (F - 1.5 * m) > 0.0 ? WFACT_DENSETA : WFACT_NO;
}

void xhlu_disp_params(xhlu *e) {
    if (!ready(e)) return;
    char text[2048];
    char line[128];
    text[0] = '\0';
    auto add = [&](int len) {
        (void)len;
        strncat(text, line, sizeof text - strlen(text) - 1);
    };
    add(snprintf(line, sizeof line, "XHLU Parameters/Info (from basiclu xstore, lu_int=%d-bit):\n", 32));
    add(snprintf(line, sizeof line, "  Dimension (BASICLU_DIM): %d\n", ientry(e, BASICLU_DIM)));
    add(snprintf(line, sizeof line, "  Status (BASICLU_STATUS): %d\n", ientry(e, BASICLU_STATUS)));
    add(snprintf(line, sizeof line, "  Drop Tol (BASICLU_DROP_TOLERANCE): %g\n", entry(e, BASICLU_DROP_TOLERANCE)));
    add(snprintf(line, sizeof line, "  Abs Pivot Tol (BASICLU_ABS_PIVOT_TOLERANCE): %g\n",
                 entry(e, BASICLU_ABS_PIVOT_TOLERANCE)));
    add(snprintf(line, sizeof line, "  Rel Pivot Tol (BASICLU_REL_PIVOT_TOLERANCE): %g\n",
                 entry(e, BASICLU_REL_PIVOT_TOLERANCE)));
    add(snprintf(line, sizeof line, "  LNZ (BASICLU_LNZ): %d\n", ientry(e, BASICLU_LNZ)));
    add(snprintf(line, sizeof line, "  UNZ (BASICLU_UNZ): %d\n", ientry(e, BASICLU_UNZ)));
    add(snprintf(line, sizeof line, "  Rank (BASICLU_RANK): %d\n", ientry(e, BASICLU_RANK)));
    add(snprintf(line, sizeof line, "  Updates (BASICLU_NUPDATE): %d\n", ientry(e, BASICLU_NUPDATE)));
    add(snprintf(line, sizeof line, "  Condest L (BASICLU_CONDEST_L): %g\n", entry(e, BASICLU_CONDEST_L)));
    add(snprintf(line, sizeof line, "  Condest U (BASICLU_CONDEST_U): %g\n", entry(e, BASICLU_CONDEST_U)));
    if (e->logfn) e->logfn(e, text, e->logfn_data);
}

void xhlu_print_fact(xhlu *e, const char *path) {
    if (e == nullptr || !e->factored || path == nullptr || !ready(e)) return;
    const double lnz = entry(e, BASICLU_LNZ), unz = entry(e, BASICLU_UNZ);
    if (isnan(unz) || isnan(lnz) || lnz < 0 || unz < 0) return;
    const int m = e->m, L = static_cast<int>(lnz) + m, U = static_cast<int>(unz) + m;
    int *p = nullptr, *q = nullptr, *lp = nullptr, *li = nullptr, *up = nullptr, *ui = nullptr;
    double *lx = nullptr, *ux = nullptr;
    const bool ok = IntMalloc(&p, m, __FILE__, __LINE__) == 0 && IntMalloc(&q, m, __FILE__, __LINE__) == 0 &&
                    IntMalloc(&lp, m + 1, __FILE__, __LINE__) == 0 && IntMalloc(&li, L, __FILE__, __LINE__) == 0 &&
                    DoubleMalloc(&lx, L, __FILE__, __LINE__) == 0 && IntMalloc(&up, m + 1, __FILE__, __LINE__) == 0 &&
                    IntMalloc(&ui, U, __FILE__, __LINE__) == 0 && DoubleMalloc(&ux, U, __FILE__, __LINE__) == 0;
    if (ok && basiclu_obj_get_factors(&e->obj, p, q, lp, li, lx, up, ui, ux) == 0) {
        FILE *fp = fopen(path, "w");
        if (fp) {
            fprintf(fp, "BASICLU Factors (Dimension: %d, lu_int=%d-bit)\n", m, 32);
            fprintf(fp, "L Factor (Nonzeros: %d)\n", static_cast<int>(lnz));
            fprintf(fp, "Lp: ");
            for (int k = 0; k <= m; ++k) fprintf(fp, "%d ", lp[k]);
            fprintf(fp, "\nLi: ");
            for (int k = 0; k < L; ++k) fprintf(fp, "%d ", li[k]);
            fprintf(fp, "\nLx: ");
            for (int k = 0; k < L; ++k) fprintf(fp, "%g ", lx[k]);
            fprintf(fp, "\n\nU Factor (Nonzeros: %d)\n", static_cast<int>(unz));
            fprintf(fp, "Up: ");
            for (int k = 0; k <= m; ++k) fprintf(fp, "%d ", up[k]);
            fprintf(fp, "\nUi: ");
            for (int k = 0; k < U; ++k) fprintf(fp, "%d ", ui[k]);
            fprintf(fp, "\nUx: ");
            for (int k = 0; k < U; ++k) fprintf(fp, "%g ", ux[k]);
            fprintf(fp, "\n\nRow Permutation (p):\n");
            for (int k = 0; k < m; ++k) fprintf(fp, "%d ", p[k]);
            fprintf(fp, "\n\nColumn Permutation (q):\n");
            for (int k = 0; k < m; ++k) fprintf(fp, "%d ", q[k]);
            fprintf(fp, "\n");
            fclose(fp);
        }
    }
    KXI_Free(&p);
    KXI_Free(&q);
    KXI_Free(&lp);
    KXI_Free(&li);
    KXI_Free(&lx);
    KXI_Free(&up);
    KXI_Free(&ui);
    KXI_Free(&ux);
}

int xhlu_set_logback(xhlu *e, xhlu_logback_fn fn, void *user_data) {
    if (e == nullptr) return CLU_NO_FACTOR;
    e->logfn = fn;
    e->logfn_data = user_data;
    return 0;
}

int xhlu_set_callback(xhlu *e, xhlu_callback_fn fn, void *user_data) {
    if (e == nullptr) return CLU_NO_FACTOR;
    e->cbfn = fn;
    e->cbfn_data = user_data;
    return 0;
}

const char *xhlu_get_version(xhlu *, char *buffer) {
    const char *v = basiclu_get_version_string();
    if (buffer && v) {
        strncpy(buffer, v, 255);
        buffer[255] = '\0';
    }
    return basiclu_get_githash();
}

double *xhlu_profiles(xhlu *e) { return ready(e) ? e->obj.xstore : nullptr; }
int xhlu_num_profiled(void) { return 13; }
void xhlu_eta_roll(xhlu *, int) {}
void xhlu_reset_lusp(xhlu *) {}

double xhlu_cputime(void) { return static_cast<double>(clock()) / 1000000.0; }

void xhlu_tic(xhlu *e, int row) {
    if (e == nullptr || row < 0 || row >= XHLU_PROF_ROWS) return;
    e->prof[row].calls += 1;
    e->prof[row].start = xhlu_cputime();
}

void xhlu_toc(xhlu *e, int row) {
    if (e == nullptr || row < 0 || row >= XHLU_PROF_ROWS) return;
    e->prof[row].cpu += xhlu_cputime() - e->prof[row].start;
}

}  // extern "C"
