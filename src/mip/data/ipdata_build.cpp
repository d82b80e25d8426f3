/* Construction, growth and release of the integer-variable data, and the
 * count of integer columns of a model. */
#include <climits>
#include <cmath>
#include <cstring>

#include "env/memory.h"
#include "mip/data/ipdata.h"

namespace {

/* Largest and smallest finite integer bound that may be stored: a rounded
 * bound beyond them is relaxed to them, never wrapped. */
constexpr double kMaxFiniteLb = 2147483645.0;
constexpr double kMinFiniteUb = -2147483645.0;

int round_lower(double L, double itol, double ztol, int *rounded)
{
    if (!(L > -2147483647.0)) return INT_MIN;
    double F = L < 0.0 ? std::trunc(L - itol) : std::trunc(L + itol);
    if (L - 10.0 * itol > F) F += 1.0;
    if (std::fabs(F - L) > ztol) *rounded = 1;
    if (F > kMaxFiniteLb) {
        *rounded = 1;
        return static_cast<int>(kMaxFiniteLb);
    }
    return static_cast<int>(F);
}

int round_upper(double U, double itol, double ztol, int *rounded)
{
    if (!(U < 2147483646.0)) return INT_MAX;
    double G = U < 0.0 ? std::trunc(U - itol) : std::trunc(U + itol);
    if (G > U + 10.0 * itol) G -= 1.0;
    if (std::fabs(G - U) > ztol) *rounded = 1;
    if (G < kMinFiniteUb) {
        *rounded = 1;
        return static_cast<int>(kMinFiniteUb);
    }
    return static_cast<int>(G);
}

}  // namespace

int ipdata_allocate(KXmodel model, const lpdata *lp, int bbext, int nspare, int nextra, ipdata *ip, double ztol,
                    double itol, int force, int *bounds_rounded)
{
    std::memset(ip, 0, sizeof *ip);
    ip->nextra = nextra;
    int rounded = 0;
    if (bounds_rounded) *bounds_rounded = 0;
    const int n = lp->n, m = lp->m;
    double *buf = nullptr;
    char *type = nullptr;
    if (DoubleMalloc(&buf, 3 * static_cast<uint64_t>(n) + 1, __FILE__, __LINE__)) return KXERR_OUT_OF_MEMORY;
    if (CharMalloc(&type, static_cast<uint64_t>(n) + 1, __FILE__, __LINE__)) {
        KXI_Free(&buf);
        return KXERR_OUT_OF_MEMORY;
    }
    double *lo = buf, *up = buf + n, *c = buf + 2 * static_cast<int64_t>(n);
    if (KXgetVarType(model, type) ||
        KXgetLPData(model, nullptr, nullptr, c, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, lo, up)) {
        KXI_Free(&buf);
        KXI_Free(&type);
        return KXERR_INTERNAL_ERROR;
    }
    for (int j = 0; j < n; ++j) {
        if (type[j] == 'C') continue;
        ++ip->nint;
        if (type[j] == 'B' || (up[j] == 1.0 && lo[j] == 0.0)) {
            type[j] = 'B';
            ++ip->nbin;
        }
    }
    if (ip->nint == 0 && !force) {
        KXI_Free(&buf);
        KXI_Free(&type);
        return 0;
    }
    const int64_t t = static_cast<int64_t>(ip->nint) + nextra;
    const int64_t blen = (bbext ? 13 : 4) * t + 1;
    const int64_t clen = static_cast<int64_t>(n) + m + nextra + nspare;
    int rc = 0;
    if (IntCalloc(&ip->intcol, static_cast<uint64_t>(blen), __FILE__, __LINE__) ||
        IntMalloc(&ip->col2int, static_cast<uint64_t>(clen) + 1, __FILE__, __LINE__))
        rc = KXERR_OUT_OF_MEMORY;
    if (rc == 0) {
        ip->intcol_cap = static_cast<int>(blen);
        ip->nslot = static_cast<int>(t);
        ip->col2int_cap = static_cast<int>(clen);
        int *b = ip->intcol;
        ip->ilb = b + t;
        ip->iub = b + 2 * t;
        ip->frac_list = b + 3 * t;
        if (bbext) {
            ip->bbcnt1 = b + 4 * t;
            ip->bbcnt2 = b + 5 * t;
            ip->objw1 = reinterpret_cast<float *>(b + 6 * t);
            ip->objw2 = reinterpret_cast<float *>(b + 7 * t);
            ip->bbwork1 = reinterpret_cast<float *>(b + 8 * t);
            ip->bbwork2 = reinterpret_cast<float *>(b + 10 * t);
            ip->bbwork3 = b + 12 * t;
        }
        ip->obj_int_only = 1;
        ip->nint_obj = 0;
        for (int64_t k = n; k < clen; ++k) ip->col2int[k] = -1;
        ip->col2int[clen] = 0;
        int nextbin = 0, nextgen = ip->nbin;
        for (int j = 0; j < n; ++j) {
            ip->col2int[j] = -1;
            if (type[j] == 'C') {
                if (std::fabs(c[j]) > ztol) ip->obj_int_only = 0;
                continue;
            }
            if (std::fabs(c[j]) > ztol) ++ip->nint_obj;
            const int e = type[j] == 'B' ? nextbin++ : nextgen++;
            ip->intcol[e] = j;
            ip->ilb[e] = round_lower(lo[j], itol, ztol, &rounded);
            ip->iub[e] = round_upper(up[j], itol, ztol, &rounded);
            ip->col2int[j] = e;
            if (bbext) ip->objw1[e] = ip->objw2[e] = static_cast<float>(lp->objsense == -1 ? -c[j] : c[j]);
        }
    }
    KXI_Free(&buf);
    KXI_Free(&type);
    if (bounds_rounded && rounded) *bounds_rounded = 1;
    return rc;
}

int ipdata_delete(ipdata *ip)
{
    if (!ip) return 0;
    KXI_Free(&ip->sc_level);
    KXI_Free(&ip->bbarray);
    KXI_Free(&ip->intcol);
    KXI_Free(&ip->col2int);
    KXI_Free(&ip->bbfloat);
    std::memset(ip, 0, sizeof *ip);
    return 0;
}

int ipdate_reallocate_var_num(ipdata *ip, int need)
{
    if (ip->col2int_cap >= need) return 1;
    const int64_t cap = static_cast<int64_t>(need) + 1000;
    if (cap > INT_MAX) return 0;
    int *grown = nullptr;
    /* A fresh block: a failed resize must leave the old array valid. */
    if (IntMalloc(&grown, static_cast<uint64_t>(cap), __FILE__, __LINE__)) return 0;
    const int64_t keep = ip->col2int ? ip->col2int_cap : 0;
    if (keep > 0) std::memcpy(grown, ip->col2int, sizeof(int) * static_cast<size_t>(keep));
    for (int64_t k = keep; k < cap; ++k) grown[k] = -1;
    KXI_Free(&ip->col2int);
    ip->col2int = grown;
    ip->col2int_cap = static_cast<int>(cap);
    return 1;
}

int ipdata_count_ints(KXmodel model)
{
    int n = 0;
    if (KXgetDimensions(model, &n, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                        nullptr))
        return -1;
    char *type = nullptr;
    if (CharMalloc(&type, static_cast<uint64_t>(n) + 1, __FILE__, __LINE__)) return -1;
    int count = -1;
    if (KXgetVarType(model, type) == 0) {
        count = 0;
        for (int j = 0; j < n; ++j)
            if (type[j] != 'C') ++count;
    }
    KXI_Free(&type);
    return count;
}
