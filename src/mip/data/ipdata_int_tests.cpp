/* Integrality tests over the integer entities: yes/no and counting tests,
 * the fractional lists (strong entries from the front, weak ones from the
 * back, one block move), and floors and fractions for branching. */
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "mip/data/ipdata.h"
#include "mip/data/lpdata.h"

namespace {

/* |fractional part| of v, 0 beyond the int range; not folded at 0.5. */
double raw_frac(double v)
{
    if (std::fabs(v) > 2147483646.0) return 0.0;
    return std::fabs(v - std::trunc(v));
}

double fold(double f)
{
    return f > 0.5 ? 1.0 - f : f;
}

double tight_tol(double atol)
{
    return std::max(std::min(atol * atol, 1e-10), 1e-16);
}

bool bigm(const ipdata *ip, int j)
{
    return ip->cflag && (ip->cflag[j] & LPD_CF_BIGM);
}

bool violates(const ipdata *ip, int j, double v, double f, double atol, double rtol, double tt)
{
    return f > atol || f / (std::fabs(v) + 1.0) > rtol || (bigm(ip, j) && f > tt);
}

bool out_of_bounds(const ipdata *ip, int e, double v, double atol)
{
    return (ip->ilb[e] >= -2147483646 && ip->ilb[e] > v + atol) ||
           (ip->iub[e] <= 2147483645 && v - atol > ip->iub[e]);
}

/* Fraction of the lists: the semicontinuous threshold applies unless the
 * column is a controlled column of a switch pair. */
double list_frac(const ipdata *ip, int e, int j, double v)
{
    double f = raw_frac(v);
    if (ip->sc_level && ip->cflag && !(ip->cflag[j] & LPD_CF_CONTROLLED)) {
        const double s = ip->sc_level[e];
        if (s > 1.0 && v < s) f = (s - v) / s;
    }
    return fold(f);
}

double relaxed(double tol)
{
    return tol < 1e-6 ? 100.0 * tol : 1e-4;
}

}  // namespace

int ipdata_is_x_int(const ipdata *ip, const double *x, double *viosum, double atol, double rtol)
{
    const double tt = tight_tol(atol);
    if (viosum) *viosum = 0.0;
    bool any = false;
    for (int e = 0; e < ip->nint; ++e) {
        const int j = ip->intcol[e];
        const double v = x[j];
        double f = fold(raw_frac(v));
        const bool out = out_of_bounds(ip, e, v, atol);
        if (out) f = 0.5;
        if (out || violates(ip, j, v, f, atol, rtol, tt)) {
            if (!viosum) return 0;
            any = true;
            *viosum += f;
        }
    }
    return any ? 0 : 1;
}

int ipdata_is_x_int3(const ipdata *ip, const double *x, int *nviol, double atol, double rtol)
{
    const double tt = tight_tol(atol);
    int count = 0;
    bool any_out = false;
    for (int e = 0; e < ip->nint; ++e) {
        const int j = ip->intcol[e];
        const double v = x[j];
        double f = fold(raw_frac(v));
        const bool out = out_of_bounds(ip, e, v, atol);
        if (out) {
            f = 0.5;
            any_out = true;
        }
        if (out || violates(ip, j, v, f, atol, rtol, tt)) ++count;
    }
    if (nviol) *nviol = count;
    return count == 0 && !any_out ? 1 : 0;
}

int ipdata_is_x_int2(const ipdata *ip, const double *x, double atol, double rtol)
{
    const double tt = tight_tol(atol);
    int count = 0;
    for (int e = 0; e < ip->nint; ++e) {
        const int j = ip->intcol[e];
        const double v = x[j];
        if (violates(ip, j, v, fold(raw_frac(v)), atol, rtol, tt)) ++count;
    }
    return count;
}

int ipdata_x_vio_list(const ipdata *ip, const double *x, int *list, int *nweak, int *nfixvio, double atol,
                      double rtol)
{
    const double tt = tight_tol(atol);
    const double ra = relaxed(atol), rr = relaxed(rtol);
    if (nweak) *nweak = 0;
    *nfixvio = 0;
    if (ip->nint <= 0) return 0;
    int strong = 0, back = ip->nint;
    for (int e = 0; e < ip->nint; ++e) {
        const int j = ip->intcol[e];
        const double v = x[j];
        const double f = list_frac(ip, e, j, v);
        const bool vio = violates(ip, j, v, f, atol, rtol, tt);
        if (ip->ilb[e] == ip->iub[e]) {
            if (vio) ++*nfixvio;
            continue;
        }
        if (!vio) continue;
        const double q = f / (std::fabs(v) + 1.0);
        if ((bigm(ip, j) && f > tt) || (f > ra && q > rr)) list[strong++] = j;
        else list[--back] = j;
    }
    const int weak = ip->nint - back;
    if (weak > 0 && back != strong) std::memmove(list + strong, list + back, sizeof(int) * static_cast<size_t>(weak));
    if (nweak) *nweak = weak;
    return strong + weak;
}

int ipdata_x_vio_list_basis(const ipdata *ip, const int *cstat, const double *x, int *list, int *nweak,
                            int *nintbasic, double atol, double rtol, int *nfixvio)
{
    const double tt = tight_tol(atol);
    const double ra = relaxed(atol), rr = relaxed(rtol);
    const double o = std::max({1e-5, rtol, atol});
    if (nweak) *nweak = 0;
    if (nintbasic) *nintbasic = 0;
    if (nfixvio) *nfixvio = 0;
    int strong = 0, back = ip->nint, nweakc = 0, nint = 0;
    for (int e = 0; e < ip->nint; ++e) {
        const int j = ip->intcol[e];
        if (cstat[j] < 0) continue;
        const double v = x[j];
        const double lo = ip->ilb[e], up = ip->iub[e];
        if (ip->ilb[e] == ip->iub[e]) {
            const double f = fold(raw_frac(v));
            if (std::fabs(v) <= 2147483646.0 && violates(ip, j, v, f, atol, rtol, tt) && nfixvio) ++*nfixvio;
            continue;
        }
        double f;
        if (v < lo - (std::fabs(lo) + 1.0) * o || v > up + (std::fabs(up) + 1.0) * o) f = 0.5;
        else f = list_frac(ip, e, j, v);
        if (violates(ip, j, v, f, atol, rtol, tt)) {
            const double q = f / (std::fabs(v) + 1.0);
            if ((bigm(ip, j) && f > tt) || (f > ra && q > rr)) {
                list[strong++] = j;
            } else {
                list[--back] = j;
                ++nweakc;
            }
        } else {
            list[--back] = ~j;
            ++nint;
        }
    }
    const int nback = ip->nint - back;
    if (nint > 0) {
        int w = back;
        for (int p = back; p < ip->nint; ++p) {
            if (list[p] >= 0) {
                if (p != w) std::swap(list[p], list[w]);
                ++w;
            }
        }
        for (int p = w; p < ip->nint; ++p) list[p] = ~list[p];
    }
    if (nback > 0 && back != strong) std::memmove(list + strong, list + back, sizeof(int) * static_cast<size_t>(nback));
    if (nweak) *nweak = nweakc;
    if (nintbasic) *nintbasic = nint;
    return strong + nweakc;
}

void ipdata_compute_fracs(const ipdata *ip, const double *x, int *count, int *list, int *floors, double *fracs,
                          int atbound_only)
{
    const auto clamp_int = [](int64_t v) {
        return static_cast<int>(std::min<int64_t>(std::max<int64_t>(v, INT_MIN), INT_MAX));
    };
    int kept = 0;
    for (int p = 0; p < *count; ++p) {
        const int j = list[p];
        const int e = ip->col2int[j];
        const double v = x[j];
        const double lo = ip->ilb[e], up = ip->iub[e];
        int fl;
        double fr;
        if (v == up) {
            fl = clamp_int(static_cast<int64_t>(ip->iub[e]) - 1);
            fr = 0.001;
        } else if (v == lo) {
            fl = ip->ilb[e];
            fr = 0.999;
        } else if (atbound_only) {
            continue;
        } else if (v < lo) {
            fl = ip->ilb[e];
            fr = std::max(std::fabs(v - std::trunc(v)), 1e-5);
        } else if (v > up) {
            fl = clamp_int(static_cast<int64_t>(ip->iub[e]) - 1);
            fr = std::max(std::fabs(v - std::trunc(v)), 1e-5);
        } else {
            const double tv = std::trunc(v);
            fl = clamp_int(static_cast<int64_t>(std::max(std::min(tv, 2147483647.0), -2147483648.0)));
            fr = v - tv;
        }
        list[kept] = j;
        floors[kept] = fl;
        fracs[kept] = fr;
        ++kept;
    }
    *count = kept;
}
