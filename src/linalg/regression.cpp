/* Ordinary least squares through LAPACK's equality-constrained solver used
 * without constraints, with the fit's summary statistics. */
#include <cmath>
#include <cstring>
#include <limits>

#include "linalg/dense_util.h"
#include "linalg/lapack_calls.h"
#include "korva.h"
#include "stoch/f_distribution.h"

using namespace korva_dense;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

/* R^2, F, p-value of F and residual variance from the residuals r. */
void fit_statistics(int m, int k, const double *y, const double *r, double *stats)
{
    double mean = 0.0;
    for (int i = 0; i < m; ++i) mean += y[i];
    mean /= m;
    double sst = 0.0, sse = 0.0;
    for (int i = 0; i < m; ++i) {
        sst += (y[i] - mean) * (y[i] - mean);
        sse += r[i] * r[i];
    }
    const double ssr = sst - sse;
    const int d = m - k - 1;
    stats[0] = sst > 0.0 ? 1.0 - sse / sst : kNaN;
    stats[1] = (k > 0 && d > 0) ? (ssr / k) / (sse / d) : kNaN;
    stats[2] = kNaN;
    if (k > 0 && d > 0) {
        double cdf = kNaN;
        if (KXcalcCdfFDist(&cdf, stats[1], k, d) == 0) stats[2] = 1.0 - cdf;
    }
    stats[3] = d > 0 ? sse / d : kNaN;
}

}  // namespace

int KXregress(int m, int k, const double *y, const double *X, double *b, double *b0,
              double *residuals, double *stats)
{
    if (!y || (k > 0 && (!X || !b))) return KXERR_ILLEGAL_NULL_POINTER;
    const int p = k + (b0 ? 1 : 0);
    if (k < 0 || p < 1 || m < p) return KXERR_ERROR_IN_INPUT;
    const int big = m > p ? m : p, small = m < p ? m : p;
    const uint64_t lwork64 = static_cast<uint64_t>(big) * 64 + static_cast<uint64_t>(small);
    if (lwork64 > kMaxInt) return KXERR_ERROR_IN_INPUT;
    const int lwork = static_cast<int>(lwork64);

    Buffer<double> A, c, x, work, r;
    if (A.alloc(static_cast<uint64_t>(m) * static_cast<uint64_t>(p)) || c.alloc(m) || x.alloc(p) ||
        work.alloc(lwork64) || (stats && !residuals && r.alloc(m)))
        return KXERR_OUT_OF_MEMORY;
    for (int j = 0; j < k; ++j)
        for (int i = 0; i < m; ++i) A.p[idx(j, m, i)] = X[idx(i, k, j)];
    if (b0)
        for (int i = 0; i < m; ++i) A.p[idx(k, m, i)] = 1.0;
    std::memcpy(c.p, y, sizeof(double) * static_cast<size_t>(m));

    const int none = 0;
    double noB = 0.0, noD = 0.0;
    int info = 0;
    dgglse_(&m, &p, &none, A.p, &m, &noB, &p, c.p, &noD, x.p, work.p, &lwork, &info);
    if (info < 0) return KXERR_ERROR_IN_INPUT;
    if (info > 0) return KXERR_SINGULAR_MATRIX; /* rank-deficient design */

    for (int j = 0; j < k; ++j) b[j] = x.p[j];
    if (b0) *b0 = x.p[k];

    double *res = residuals ? residuals : r.p;
    if (res) {
        for (int i = 0; i < m; ++i) {
            double fit = b0 ? *b0 : 0.0;
            for (int j = 0; j < k; ++j) fit += X[idx(i, k, j)] * b[j];
            res[i] = y[i] - fit;
        }
    }
    if (stats) fit_statistics(m, k, y, res, stats);
    return 0;
}
