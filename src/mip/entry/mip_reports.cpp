/* Reports and figures of the serial MIP pipeline: the workload table of
 * per-thread work times and the presolve work estimate. */
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "mip/entry/mip_entry.h"

namespace {

/* Number of decimal digits of x (0 for 0). */
int digits(double x)
{
    x = std::fabs(x);
    int d = 0;
    while (x >= 1) {
        x /= 10;
        ++d;
    }
    return d;
}

double pow10i(int e) { return std::pow(10.0, e); }

} // namespace

extern "C" {

void kxi_mip_workload_table(KXmodel model, const char *title, int n, const double *times)
{
    double sum = 0;
    for (int t = 0; t < n; ++t) sum += times[t];
    KXlogmod(model, 1, "\n%s workload: %.2f secs\n  ", title, sum);
    for (int c = 0; c < 10; ++c) KXlogmod(model, 1, "  %d ", c);
    KXlogmod(model, 1, "\n");
    KXlogmod(model, 1, "%d:|", 0);
    for (int t = 0; t < n; ++t) {
        KXlogmod(model, 1, "%.0f%%|", sum > 0 ? 100.0 * times[t] / sum : 0.0);
        if ((t + 1) % 10 == 0) KXlogmod(model, 1, "\n%d:|", ((t + 1) / 10) % 10);
    }
}

double kxi_mip_presolve_work(int m, int n, int nz, int k, int m2, int n2, int nz2, int k2, const int c[11])
{
    bool counters = false;
    for (int i = 0; i < 11; ++i) counters = counters || c[i] != 0;
    if (m == m2 && n == n2 && nz == nz2 && k == k2 && !counters)
        return nz / pow10i(std::max(digits(nz), 5) - 3);
    const bool large = nz >= 500000 && m >= 150000 && k >= 100000;
    double est = 0;
    if (c[0] > 0) {
        const double g = large && k2 > 0 && static_cast<double>(k) / k2 < 2 ? 1.5 : 0.0;
        double h;
        if (nz <= 1000000) h = 0.05;
        else if (!large && m <= 10000) h = 0.1;
        else if (!large && m <= 100000) h = 0.5;
        else h = m <= 500000 ? 1.0 : 0.0;
        const double t = k == k2 && (m > 299999 || k > 19999) ? 1.0 : 0.0;
        est += c[0] * std::max({g, h, t});
    }
    if (c[1] > 0) est += c[1] * std::min(10.0, nz / 1e6 + m / 5e5 + k / (5e5 * c[1]));
    if (c[2] > 0) est += 10.0 * std::abs(nz - nz2) / pow10i(digits(std::max(nz, nz2)));
    if (c[3] > 0)
        est += 5.0 * (std::abs(m - m2) / pow10i(digits(std::max(m, m2))) +
                      std::abs(k - k2) / pow10i(digits(std::max(k, k2))));
    if (c[4] > 0) est += std::abs(nz - nz2) / pow10i(digits(std::max(nz, nz2)));
    if (c[6] > 0) {
        const double v = c[6] <= 19 ? 1 : c[6] <= 50 ? 2 : c[6] <= 100 ? 3 : 4;
        const double w = k < k2 || (k > 0 && static_cast<double>(k - k2) / k > 0.002) ? 1e-6 : 1e-5;
        est += c[6] / v * (static_cast<double>(m) + nz) * w;
    }
    if (c[10] > 0) {
        const int q = nz / 3;
        int e = 0;
        if (q == 0) e = 0;
        else if (digits(q) - 1 > digits(m)) e = std::max(digits(m) - 1, 0);
        else e = std::max(digits(q) - 3, 0);
        const double big = std::max(static_cast<double>(n) * n, static_cast<double>(m) * m);
        est += c[10] * static_cast<double>(nz) * pow10i(e) / (big > 0 ? big : 1.0);
    }
    return est;
}

} // extern "C"
