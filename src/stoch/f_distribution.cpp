/* Cumulative F distribution through the regularised incomplete beta
 * function, evaluated by its continued fraction (modified Lentz). */
#include "stoch/f_distribution.h"

#include <cmath>
#include <limits>

#include "korva.h"

namespace {

/* Continued fraction of I_z(a, b), valid for z < (a + 1) / (a + b + 2). */
double beta_fraction(double a, double b, double z)
{
    constexpr double kTiny = 1e-300;
    constexpr double kEps = 1e-16;
    double c = 1.0;
    double d = 1.0 - (a + b) * z / (a + 1.0);
    if (std::fabs(d) < kTiny) d = kTiny;
    d = 1.0 / d;
    double h = d;
    for (int m = 1; m <= 10000; ++m) {
        const double m2 = 2.0 * m;
        double num = m * (b - m) * z / ((a + m2 - 1.0) * (a + m2));
        for (int half = 0; half < 2; ++half) {
            d = 1.0 + num * d;
            if (std::fabs(d) < kTiny) d = kTiny;
            c = 1.0 + num / c;
            if (std::fabs(c) < kTiny) c = kTiny;
            d = 1.0 / d;
            const double step = d * c;
            h *= step;
            if (half == 1 && std::fabs(step - 1.0) < kEps) return h;
            num = -(a + m) * (a + b + m) * z / ((a + m2) * (a + m2 + 1.0));
        }
    }
    return h;
}

double regularised_beta(double a, double b, double z)
{
    if (z <= 0.0) return 0.0;
    if (z >= 1.0) return 1.0;
    const double lfront = std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) + a * std::log(z) +
                          b * std::log1p(-z);
    const double front = std::exp(lfront);
    if (z < (a + 1.0) / (a + b + 2.0)) return front * beta_fraction(a, b, z) / a;
    return 1.0 - front * beta_fraction(b, a, 1.0 - z) / b;
}

}  // namespace

int KXcalcCdfFDist(double *out, double x, double d1, double d2)
{
    if (!out) return KXERR_ILLEGAL_NULL_POINTER;
    if (!(d1 > 0.0) || !(d2 > 0.0)) return KXERR_INVALID_DISTRIBUTION_PARAMS;
    if (x <= 0.0) {
        *out = 0.0;
    } else if (std::isinf(x)) {
        *out = 1.0;
    } else {
        const double t = d1 * x;
        *out = regularised_beta(0.5 * d1, 0.5 * d2, t / (t + d2));
    }
    return 0;
}
