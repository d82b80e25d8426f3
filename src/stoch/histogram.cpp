/* Equal-width histograms of integer vectors. */
#include "stoch/histogram.h"

#include <cmath>
#include <cstring>

extern "C" {

int kxi_whist(const int *v, int n, int option, int, kxi_histwork *work)
{
    if (!work || (n > 0 && !v)) return KXERR_ILLEGAL_NULL_POINTER;
    std::memset(work, 0, sizeof(*work));
    if (n <= 0) return 0;
    int lo = v[0], hi = v[0];
    for (int i = 1; i < n; ++i) {
        if (v[i] < lo) lo = v[i];
        if (v[i] > hi) hi = v[i];
    }
    int bins = option > 0 && option < KXI_HIST_MAXBINS ? option : KXI_HIST_MAXBINS;
    const double span = static_cast<double>(hi) - lo + 1.0;
    if (span < bins) bins = static_cast<int>(span);
    work->nbins = bins;
    work->lo = lo;
    work->width = span / bins;
    work->total = n;
    for (int i = 0; i < n; ++i) {
        int b = static_cast<int>((v[i] - work->lo) / work->width);
        if (b >= bins) b = bins - 1;
        if (b < 0) b = 0;
        work->count[b]++;
    }
    return 0;
}

int kxi_whist_disp(KXmodel model, const char *title, double geomean, const kxi_histwork *work)
{
    if (!work) return KXERR_ILLEGAL_NULL_POINTER;
    KXlogmod(model, 1, "%s (geomean:%g)\n", title ? title : "", geomean);
    for (int b = 0; b < work->nbins; ++b) {
        const double from = work->lo + b * work->width;
        const double pct = work->total ? 100.0 * work->count[b] / work->total : 0.0;
        KXlogmod(model, 1, "  [%10.0f, %10.0f) %10d %6.2f%%\n", std::ceil(from), std::ceil(from + work->width),
                 work->count[b], pct);
    }
    return 0;
}

} // extern "C"
