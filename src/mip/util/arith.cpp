/* Greatest common divisors and two-step roundings. */
#include "mip/util/arith.h"

#include <cmath>
#include <cstdint>

namespace {

/* Truncation toward zero; every caller keeps |x| below 2^31. */
inline int32_t trunc_int(double x) { return static_cast<int32_t>(x); }

/* The refusals shared by both step roundings: true when v is returned. */
bool refused(double a, double b, double v, double *big, double *small)
{
    if (!(v >= 0.0) || !(a >= 0.0) || !(b >= 0.0)) return true;
    *big = a >= b ? a : b;
    *small = a >= b ? b : a;
    if (*big == 0.0) return true;
    return v / *big > 10000.0;
}

} // namespace

extern "C" {

double kxgcdf(double a, double b, double eps)
{
    a = std::fabs(a);
    b = std::fabs(b);
    double hi = a >= b ? a : b, lo = a >= b ? b : a;
    if (std::fabs(hi - lo) < std::fmin(eps, 1e-10)) return hi;
    if (lo == 0.0) return 0.0;
    const double tol = eps * lo, half = 0.5 * tol;
    double scale = 1.0;
    for (int step = 0; step < 5; ++step) {
        if (step > 0) {
            hi *= 10.0;
            lo *= 10.0;
            scale *= 10.0;
        }
        if (!(hi <= 1e8)) return 0.0;
        if (!(lo <= trunc_int(lo + half) + tol)) continue;
        if (!(hi <= trunc_int(hi + half) + tol)) continue;
        int32_t p = trunc_int(hi + tol), q = trunc_int(lo + tol);
        if (q <= 0) return 0.0;
        while (p % q != 0) {
            const int32_t r = p % q;
            p = q;
            q = r;
        }
        return q / scale;
    }
    return 0.0;
}

int kxgcde(int a, int b)
{
    /* magnitudes in 64 bits: |INT_MIN| does not fit an int */
    int64_t x = a < 0 ? -static_cast<int64_t>(a) : a;
    int64_t y = b < 0 ? -static_cast<int64_t>(b) : b;
    if (a == 0 || b == 0) return static_cast<int>(b != 0 ? y : x);
    while (x % y != 0) {
        const int64_t r = x % y;
        x = y;
        y = r;
    }
    return static_cast<int>(y);
}

double kxttngp(double a, double b, double v)
{
    double L = 0.0, s = 0.0;
    if (refused(a, b, v, &L, &s)) return v;
    const int32_t m = trunc_int(v / L);
    double best = m * L;
    if (!(s > 0.0)) return best;
    for (int32_t i = 0; i <= m; ++i) {
        const double r = (v - i * L) / s;
        if (r > 1e8) return v;
        const int32_t j = r > 0.0 ? trunc_int(r) : 0;
        const double t = j * s + i * L;
        if (t > best) best = t;
    }
    return best;
}

double kxttngp_ge(double a, double b, double v)
{
    double L = 0.0, s = 0.0;
    if (refused(a, b, v, &L, &s)) return v;
    const double w = v - (std::fabs(v) + 1.0) * 1e-10;
    int32_t m = trunc_int(v / L);
    double best = m * L;
    if (w > best) {
        ++m;
        best = m * L;
    }
    if (!(s > 0.0)) return best;
    for (int32_t i = 0; i <= m; ++i) {
        const double r = (v - i * L) / s;
        if (r > 1e8) return v;
        const int32_t j = r > 0.0 ? trunc_int(r) : 0;
        double t = j * s + i * L;
        if (w > t) t = (j + 1) * s + i * L;
        if (t < best) best = t;
    }
    return best;
}

} // extern "C"
