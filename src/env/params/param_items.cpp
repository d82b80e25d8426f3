/* Item-table operations: copying, counting, searching and the generic
 * accessors that read and set a parameter through a table. */
#include "env/params/param_catalogue.h"

#include <math.h>
#include <stdio.h>
#include <string.h>
#include <strings.h>

#include "env/memory.h"
#include "env/params/param_convert.h"
#include "env/params/param_fixed.h"
#include "korva.h"

namespace {

bool is_terminator(const par_list_t *r) { return r->xxx_szid == NULL; }

/* Storage of a bound item's field: an integer item over a double field
 * (a shared limit) is stored as a double and converted. */
bool field_is_double(const par_list_t *r) {
    const KXI_FixedPar *f = kxi_fixed_par(r->xxx_id);
    if (f) return f->kind == PK_F64;
    return r->xxx_type == KX_DOUBLE_PARAMETER_TYPE;
}

double read_item(const par_list_t *r) {
    if (!r->xxx_local) return r->xxx_val;
    if (field_is_double(r)) return *(const double *)r->xxx_local;
    return (double)*(const int32_t *)r->xxx_local;
}

/* 1 when the table's class allows the item. */
bool allowed(const par_list_t *items, const par_list_t *r) {
    int tc = items[0].xxx_pos;
    if ((tc & KX_PARCLASS_ENV) && !(r->xxx_class & KX_PARCLASS_ENV)) return false;
    if ((tc & KX_PARCLASS_MODEL) && !(r->xxx_class & KX_PARCLASS_MODEL)) return false;
    return true;
}

/* Finds a usable row: NULL when absent (bisection) or at the terminator. */
par_list_t *find(const par_list_t *items, int n, int id) {
    par_list_t *r = gss_getitem_by_id(items, n, id, NULL);
    if (!r || is_terminator(r)) return NULL;
    return r;
}

int set_value(par_list_t *items, int n, int id, double v, int type) {
    if (!items) return KXERR_ILLEGAL_NULL_POINTER;
    par_list_t *r = find(items, n, id);
    if (!r) return KXERR_INVALID_PARAMETER_ID;
    if (!allowed(items, r) || r->xxx_type != type) return KXERR_PARAMETER_NOT_SETTABLE;
    if (isnan(v)) return KXERR_PARAMETER_OUT_OF_RANGE;
    if (!(v >= r->xxx_min && v <= r->xxx_max) && v != r->xxx_dfl) return KXERR_PARAMETER_OUT_OF_RANGE;
    r->xxx_val = v;
    if (r->xxx_local) {
        if (field_is_double(r))
            *(double *)r->xxx_local = v;
        else
            *(int32_t *)r->xxx_local = (int32_t)v;
    }
    return 0;
}

}  // namespace

extern "C" {

int gss_count_items(const par_list_t *items) {
    int n = 0;
    if (!items) return 0;
    while (!is_terminator(&items[n])) ++n;
    return n;
}

int gss_copy_items(const par_list_t *src, par_list_t **dst) {
    if (!dst) return KXERR_ILLEGAL_NULL_POINTER;
    int n = gss_count_items(src);
    void *p = *dst;
    if (KXI_BytesRealloc(&p, (uint64_t)(n + 1) * sizeof(par_list_t), __FILE__, __LINE__) != 0) {
        *dst = NULL;
        return KXERR_OUT_OF_MEMORY;
    }
    par_list_t *t = (par_list_t *)p;
    if (n > 0) memcpy(t, src, (size_t)n * sizeof(par_list_t));
    memset(&t[n], 0, sizeof(par_list_t));
    *dst = t;
    return 0;
}

int gss_copy_items_mask(const par_list_t *src, par_list_t **dst, int mask, int *count) {
    if (!dst) return KXERR_ILLEGAL_NULL_POINTER;
    int n = gss_count_items(src), m = 0;
    for (int k = 0; k < n; ++k)
        if (src[k].xxx_class & mask) ++m;
    if (count) *count = m;
    if (m == 0) return 0;
    par_list_t *t = NULL;
    if (KXI_BytesCalloc((void **)&t, (uint64_t)(m + 1) * sizeof(par_list_t), __FILE__, __LINE__) != 0) {
        if (count) *count = 0;
        return KXERR_OUT_OF_MEMORY;
    }
    int g = 0;
    for (int k = 0; k < n; ++k)
        if (src[k].xxx_class & mask) t[g++] = src[k];
    *dst = t;
    return 0;
}

void gss_free_items(par_list_t **items) {
    if (items) KXI_Free(items);
}

int parlist_cmp(const void *a, const void *b) {
    int x = ((const par_list_t *)a)->xxx_id, y = ((const par_list_t *)b)->xxx_id;
    return x < y ? -1 : (x > y ? 1 : 0);
}

int gss_xxx_id_cmp(const void *a, const void *b) { return parlist_cmp(a, b); }

par_list_t *gss_getitem_by_id(const par_list_t *items, int n, int id, int *err) {
    if (!items) {
        if (err) *err = KXERR_ILLEGAL_NULL_POINTER;
        return NULL;
    }
    par_list_t *found = NULL;
    if (n > 0) {
        int lo = 0, hi = n - 1;
        while (lo <= hi) {
            int mid = lo + (hi - lo) / 2;
            int v = items[mid].xxx_id;
            if (v == id) {
                found = (par_list_t *)&items[mid];
                break;
            }
            if (v < id)
                lo = mid + 1;
            else
                hi = mid - 1;
        }
    } else {
        const par_list_t *r = items;
        while (!is_terminator(r) && r->xxx_id != id) ++r;
        found = (par_list_t *)r;
    }
    if (err) *err = (found && !is_terminator(found)) ? 0 : KXERR_INVALID_PARAMETER_ID;
    return found;
}

int gss_fn_comp_szid_index(const void *a, const void *b, void *items) {
    const par_list_t *t = (const par_list_t *)items;
    return strcasecmp(t[*(const int *)a].xxx_szid, t[*(const int *)b].xxx_szid);
}

par_list_t *gss_getitem_by_szid(const par_list_t *items, int n, const int *index, const char *szid,
                                int *err) {
    if (!items || !szid) {
        if (err) *err = KXERR_ILLEGAL_NULL_POINTER;
        return NULL;
    }
    par_list_t *found = NULL;
    if (index) {
        int lo = 0, hi = n - 1;
        while (lo <= hi) {
            int mid = lo + (hi - lo) / 2;
            const par_list_t *r = &items[index[mid]];
            int c = strcasecmp(r->xxx_szid, szid);
            if (c == 0) {
                found = (par_list_t *)r;
                break;
            }
            if (c < 0)
                lo = mid + 1;
            else
                hi = mid - 1;
        }
    } else {
        for (const par_list_t *r = items; !is_terminator(r); ++r)
            if (strcasecmp(r->xxx_szid, szid) == 0) {
                found = (par_list_t *)r;
                break;
            }
    }
    if (err) *err = found ? 0 : KXERR_INVALID_PARAMETER_ID;
    return found;
}

const char *KXI_GetNamePar(const par_list_t *items, int n, int id) {
    if (!items) return NULL;
    const par_list_t *r = find(items, n, id);
    return r ? r->xxx_name : NULL;
}

int KXI_PrintParSteps(const par_list_t *items, int n) {
    static const int bits[6] = {KX_PARCLASS_BITMASK, KX_PARCLASS_MULTSTEP, KX_PARCLASS_TUNPAR, 8192,
                                KX_PARCLASS_ENV, KX_PARCLASS_MODEL};
    fputs("\nTunable parameter set\n", stdout);
    for (int k = 0; items && k < n && !is_terminator(&items[k]); ++k) {
        const par_list_t *r = &items[k];
        if (!(r->xxx_step >= 0)) continue;
        if (r->xxx_type == KX_INT_PARAMETER_TYPE)
            printf("\n%32s %15d [%15d, %15d] %15d", r->xxx_szid, kxi_double_to_int(r->xxx_dfl),
                   kxi_double_to_int(r->xxx_min), kxi_double_to_int(r->xxx_max),
                   kxi_double_to_int(r->xxx_step));
        else
            printf("\n%32s %15g [%15g, %15g] %15g", r->xxx_szid, r->xxx_dfl, r->xxx_min, r->xxx_max,
                   r->xxx_step);
        for (int b : bits) printf(" %d", (r->xxx_class & b) ? 1 : 0);
        printf(" (%d)", r->xxx_class);
    }
    fflush(stdout);
    return 0;
}

int KXI_GetDouPar(const par_list_t *items, int n, int id, double *value) {
    if (!items || !value) return KXERR_ILLEGAL_NULL_POINTER;
    const par_list_t *r = find(items, n, id);
    if (!r || !allowed(items, r)) return KXERR_INFO_NOT_AVAILABLE;
    *value = read_item(r);
    return 0;
}

int KXI_GetIntPar(const par_list_t *items, int n, int id, int *value) {
    if (!items || !value) return KXERR_ILLEGAL_NULL_POINTER;
    const par_list_t *r = find(items, n, id);
    if (!r || !allowed(items, r)) return KXERR_INFO_NOT_AVAILABLE;
    *value = kxi_double_to_int(read_item(r));
    return 0;
}

int KXI_SetDouPar(par_list_t *items, int n, int id, double value) {
    return set_value(items, n, id, value, KX_DOUBLE_PARAMETER_TYPE);
}

int KXI_SetIntPar(par_list_t *items, int n, int id, int value) {
    return set_value(items, n, id, (double)value, KX_INT_PARAMETER_TYPE);
}

int KXI_GetDouParRange(const par_list_t *items, int n, int id, double *lo, double *hi) {
    if (!items) return KXERR_ILLEGAL_NULL_POINTER;
    const par_list_t *r = find(items, n, id);
    if (!r || !allowed(items, r)) return KXERR_INFO_NOT_AVAILABLE;
    if (lo) *lo = r->xxx_min;
    if (hi) *hi = r->xxx_max;
    return 0;
}

int KXI_GetIntParRange(const par_list_t *items, int n, int id, int *lo, int *hi) {
    if (!items) return KXERR_ILLEGAL_NULL_POINTER;
    const par_list_t *r = find(items, n, id);
    if (!r || !allowed(items, r)) return KXERR_INFO_NOT_AVAILABLE;
    if (lo) *lo = kxi_double_to_int(r->xxx_min);
    if (hi) *hi = kxi_double_to_int(r->xxx_max);
    return 0;
}

int KXI_SetLocalPtr(par_list_t *items, int n, int id, void *field) {
    if (!items || !field) return KXERR_ILLEGAL_NULL_POINTER;
    int err = 0;
    par_list_t *r = gss_getitem_by_id(items, n, id, &err);
    if (!r || is_terminator(r)) return KXERR_INVALID_PARAMETER_ID;
    r->xxx_local = field;
    r->xxx_val = read_item(r);
    return 0;
}

}  // extern "C"
