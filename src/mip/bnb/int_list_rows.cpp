/* The integer list of the search: compaction of integer columns fixed for
 * good, with every per-integer array moved along; switch rows, the worth
 * of a coefficient change, and the infeasible or redundant row test. */
#include <cmath>
#include <cstring>
#include <vector>

#include "env/memory.h"
#include "mip/bnb/bnb_services.h"
#include "mip/nodes/model_calls.h"
#include "model/model.h"

int bnb_register_int_array(bnb *b, void **where, int elem_size, int per_int)
{
    if (!where || elem_size <= 0 || per_int <= 0) return KXERR_INTERNAL_ERROR;
    for (int t = 0; t < b->n_int_arrays; ++t)
        if (b->int_arrays[t].where == where) return 0;
    if (b->n_int_arrays == BNB_MAX_INT_ARRAYS) return KXERR_INTERNAL_ERROR;
    b->int_arrays[b->n_int_arrays++] = {where, elem_size, per_int};
    return 0;
}

namespace {

struct Moved {
    void *base;
    size_t stride; /* bytes per integer */
};

std::vector<Moved> collect(bnb *b)
{
    ipdata &ip = b->ipdata;
    std::vector<Moved> list;
    const auto add = [&](void *p, size_t es, int per) {
        if (p) list.push_back({p, es * static_cast<size_t>(per)});
    };
    add(ip.ilb, sizeof(int), 1);
    add(ip.iub, sizeof(int), 1);
    add(ip.bbcnt1, sizeof(int), 1);
    add(ip.bbcnt2, sizeof(int), 1);
    add(ip.objw1, sizeof(float), 1);
    add(ip.objw2, sizeof(float), 1);
    add(ip.bbwork1, sizeof(float), 2);
    add(ip.bbwork2, sizeof(float), 2);
    add(ip.bbwork3, sizeof(int), 1);
    add(ip.sc_level, sizeof(int), 1);
    add(ip.bbfloat, sizeof(float), 1);
    if (ip.bbfloat2 != ip.bbfloat) add(ip.bbfloat2, sizeof(float), 1);
    for (int t = 0; t < b->n_int_arrays; ++t) {
        const bnb_int_array &a = b->int_arrays[t];
        add(*a.where, static_cast<size_t>(a.elem_size), a.per_int);
    }
    for (int blk = 0; blk < b->blocks.n_blocks; ++blk) {
        if (b->blocks.ints) add(b->blocks.ints[blk], sizeof(int32_t), 1);
        if (b->blocks.bytes) add(b->blocks.bytes[blk], sizeof(uint8_t), 1);
    }
    add(b->blocks.global, sizeof(int32_t), 1);
    return list;
}

}  // namespace

int compress_int_vars(bnb *b)
{
    ipdata &ip = b->ipdata;
    const int nint = ip.nint;
    if (nint == 0) return 0;
    if (KX_CALLOC(IntRealloc, b->removed_ints, static_cast<int64_t>(b->n_removed_ints) + nint + 1))
        return KXERR_OUT_OF_MEMORY;
    const std::vector<Moved> moved = collect(b);

    const int *flags = ip.bbwork3;
    int k = 0, removed = 0;
    const int nbin0 = ip.nbin;
    for (int p = 0; p < nint; ++p) {
        const int j = ip.intcol[p];
        const bool fixed = b->col_lb[j] == b->col_ub[j];
        const bool for_good = flags && (flags[p] & BNB_INT_FIXED_FOR_GOOD);
        if (!fixed || !for_good || nint - removed < 2) {
            if (k != p) {
                for (const Moved &mv : moved) {
                    char *base = static_cast<char *>(mv.base);
                    std::memmove(base + mv.stride * k, base + mv.stride * p, mv.stride);
                }
                ip.intcol[k] = j;
            }
            ip.col2int[j] = k;
            ++k;
            continue;
        }
        ip.col2int[j] = -1;
        b->removed_ints[b->n_removed_ints++] = j;
        ++removed;
        if (p < nbin0) --ip.nbin;
    }
    for (int p = k; p < nint; ++p) ip.intcol[p] = -1;
    ip.nint = k;
    ip.nint_removed += removed;
    return 0;
}

int get_sb_row(int i, bnb *b, int *binj, int *othj, double *abin, double *aoth, double *rhs)
{
    *binj = *othj = -1;
    const lpdata &lp = b->lpdata;
    if (lp.rtype[i] == LPD_ROW_N) return 0;
    const double s = lp.rtype[i] < 0 ? -1.0 : 1.0;
    double r = s * b->row_rhs[i];
    const lmat *ar = lp.arow;
    for (int q = ar->adjlist[i]; q < ar->adjlist[i + 1]; ++q) {
        const int c = ar->subs[q] < 0 ? ~ar->subs[q] : ar->subs[q];
        const double a = s * ar->vals[q];
        if (b->col_lb[c] == b->col_ub[c]) {
            r -= b->col_lb[c] * a;
        } else if (b->col_lb[c] == 0.0 && b->col_ub[c] == 1.0 && b->ipdata.col2int[c] >= 0) {
            if (*binj >= 0) return 0;
            *binj = c, *abin = a;
        } else {
            if (*othj >= 0) return 0;
            *othj = c, *aoth = a;
        }
    }
    *rhs = r;
    if (*binj < 0 || *othj < 0) return 0;
    if (b->sb_row_from_model && b->col_ub[*othj] != bnb_model_ub(b, *othj)) {
        *aoth = bnb_model_coef(b, *othj, i);
        *abin = bnb_model_coef(b, *binj, i);
    }
    return 1;
}

void test_naij(double *a, int *accept, int i, bnb *b, double newa, double tol, double zerotol)
{
    const double h = std::fabs(*a), v = std::fabs(newa);
    const bool significant = ((h < 1e8 || v > 10.0 * h) && std::fabs(h - v) > 1000.0 * tol * (1.0 + h)) ||
                             (b->lpdata.rclass[i] == 12 && std::fabs(v - h) > 100.0 * tol * (1.0 + h));
    if (!significant) {
        *accept = 0;
        return;
    }
    if (h < zerotol) {
        *a = 0.0;
        return;
    }
    if (*a == 0.0 || h >= 1000.0 * zerotol) return;
    *accept = 0;
}

int is_row_infeas(const lpdata *lp, int i, double tol)
{
    const int F = lp->rnterm[i], Fmin = lp->rnfin_min[i], Fmax = lp->rnfin_max[i];
    const double Rmin = lp->rres_min[i], Rmax = lp->rres_max[i];
    const bool A = Rmin < Rmax - tol, B = Rmin < -tol, C = Rmax > tol;
    switch (lp->rtype[i]) {
    case LPD_ROW_E:
        if (Fmin != F || Fmax != F) return 0;
        return A || B || C ? -1 : 0;
    case LPD_ROW_L:
        if (A) {
            if (Fmin != F) return F == Fmax + 1 && C ? 1 : 0;
            return Fmin == Fmax + 1 || B ? -i - 1 : 0;
        }
        if (Fmin == F && B) return -i - 1;
        return F == Fmax + 1 && C ? 1 : 0;
    case LPD_ROW_G:
        if (A) {
            if (F == Fmin + 1) return Fmax != F ? (B ? 1 : 0) : -1;
            if (Fmax != F) return 0;
            if (C) return -1;
        }
        if (Fmax == F && C) return -1;
        return F == Fmin + 1 && B ? 1 : 0;
    default:
        return 0;
    }
}
