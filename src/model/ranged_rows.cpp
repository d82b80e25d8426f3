/* Ranged rows: each row whose activity lies between two finite limits is
 * stored as an equality with a slack column bounded by the range width. */
#include "model/ranged_rows.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "model/load_common.h"

using kxi_load::alloc_zero;

namespace {

/* Only 'E', 'L' and 'G' rows take a range; a range on a free row is
 * ignored, so the row keeps its type. */
bool is_ranged(const KXmodel m, const int *given, int i)
{
    const char t = m->con_type[i];
    if (t != 'E' && t != 'L' && t != 'G') return false;
    const double r = m->row_range ? m->row_range[i] : 0.0;
    if (r != 0.0 || std::isnan(r)) return true;
    return given && given[i] != 0 && t != 'E';
}

struct RangeWork {
    char *text = nullptr;
    char **names = nullptr;
    double *lower = nullptr, *upper = nullptr, *coef = nullptr;
    int *ints = nullptr;
    char *types = nullptr;
    ~RangeWork()
    {
        KXI_Free(&text);
        KXI_Free(&names);
        KXI_Free(&lower);
        KXI_Free(&upper);
        KXI_Free(&coef);
        KXI_Free(&ints);
        KXI_Free(&types);
    }
};

}  // namespace

int KXgetRangeData(KXmodel pModel, double *padR)
{
    if (pModel == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    KXmodel m = pModel;
    if (m->model_state == KX_STATUS_UNLOADED || m->busy != 0 || m->row_range == nullptr)
        return KXERR_INFO_NOT_AVAILABLE;
    if (padR && m->n_cons > 0) std::memcpy(padR, m->row_range, sizeof(double) * static_cast<size_t>(m->n_cons));
    return 0;
}

int KXincorporateRanges(KXmodel m, const int *range_given)
{
    if (m == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    if (m->con_type == nullptr || m->n_cons <= 0) return 0;
    int count = 0;
    for (int i = 0; i < m->n_cons; ++i) count += is_ranged(m, range_given, i) ? 1 : 0;
    if (m->stats) m->stats->n_ranged_rows = count;
    if (count == 0) return 0;

    const uint64_t k = static_cast<uint64_t>(count);
    RangeWork w;
    if (alloc_zero(&w.text, 9 * k + 1) || alloc_zero(&w.names, k) || alloc_zero(&w.lower, k) ||
        alloc_zero(&w.upper, k) || alloc_zero(&w.coef, k) || alloc_zero(&w.ints, 5 * k + 1) || alloc_zero(&w.types, k))
        return KXERR_OUT_OF_MEMORY;
    int *beg = w.ints, *len = beg + count + 1, *rows = len + count, *retype = rows + count;

    int s = 0, n_retype = 0;
    for (int i = 0; i < m->n_cons; ++i) {
        if (!is_ranged(m, range_given, i)) continue;
        w.names[s] = w.text + 9 * static_cast<size_t>(s);
        std::snprintf(w.names[s], 9, "slk%05u", static_cast<unsigned>(s) % 100000u);
        const double r = m->row_range ? m->row_range[i] : 0.0;
        const char t = m->con_type[i];
        beg[s] = s;
        len[s] = 1;
        rows[s] = i;
        w.lower[s] = 0.0;
        if (t == 'G') {
            w.coef[s] = -1.0;
            w.upper[s] = std::fabs(r);
        } else if (t == 'L') {
            w.coef[s] = 1.0;
            w.upper[s] = std::fabs(r);
        } else {  // 'E': R > 0 lifts the upper limit, R < 0 lowers the lower one
            w.coef[s] = r < 0.0 ? 1.0 : -1.0;
            w.upper[s] = std::fabs(r);
        }
        if (t != 'E') retype[n_retype++] = i;
        ++s;
    }
    beg[count] = count;
    std::memset(w.types, 'E', static_cast<size_t>(n_retype));
    int rc = KXaddVariables(m, count, nullptr, w.names, beg, len, w.coef, rows, nullptr, w.lower, w.upper);
    if (rc == 0 && n_retype > 0) rc = KXmodifyConstraintType(m, n_retype, retype, w.types);
    return rc;
}
