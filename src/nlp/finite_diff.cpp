// Forward-difference partials of one row through the host's function routine.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "env/memory.h"
#include "model/model.h"
#include "optimize/callbacks.h"

extern "C" int compute_partials_finite_diff(KXmodel m, int newPoint, int base, const double *x, const double *,
                                            const double *upper, double *partials, int count, const int *varList,
                                            int row1, int *failures)
{
    *failures = 0;
    const auto fn = reinterpret_cast<KXfuncalcFunc>(m->funcalc);
    const int n = m->n_vars;
    if (!fn || n <= 0 || count <= 0) return 0;
    double *y = nullptr;
    if (DoubleMalloc(&y, static_cast<uint64_t>(n), __FILE__, __LINE__) != 0) return KXERR_OUT_OF_MEMORY;
    std::memcpy(y, x, sizeof(double) * static_cast<size_t>(n));
    const int row = row1 - 1 - base;
    double f0 = 0.0;
    if (fn(m, m->funcalc_data, row, y, newPoint ? -1 : n, 0.0, &f0, nullptr) != 0) ++*failures;
    for (int k = 0; k < count; ++k) {
        const int j = varList[k] - base;
        if (j < 0 || j >= n) continue;
        double h = 1e-7 * std::max(1.0, std::fabs(x[j]));
        if (upper && x[j] + h > upper[j]) h = -h;  // step back from an upper bound
        y[j] = x[j] + h;
        double f1 = 0.0;
        if (fn(m, m->funcalc_data, row, y, j, x[j], &f1, nullptr) != 0)
            ++*failures;
        else
            partials[j] = (f1 - f0) / h;
        y[j] = x[j];
    }
    KXI_Free(&y);
    return 0;
}
