/* Coefficient ranges and number formatting for the log tables. */
#include "simplex/coef_ranges.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "common/list.h"
#include "model/model.h"
#include "simplex/glp.h"

namespace {

constexpr double kInf = 1e30;
constexpr double kEmpty = 1e-100;

/* Range of one vector: entries that are nonzero and below inf count. */
void vector_range(int n, const double *v, double inf, double empty, double *vmax, double *vmin)
{
    double hi = 0.0, lo = kInf;
    bool any = false;
    for (int j = 0; v && j < n; ++j) {
        const double a = std::fabs(v[j]);
        if (v[j] == 0.0 || !(a < inf)) continue;
        any = true;
        if (a > hi) hi = a;
        if (a < lo) lo = a;
    }
    if (!any) hi = lo = empty;
    *vmax = hi;
    *vmin = lo;
}

}  // namespace

void coemax2(int n, int /*m*/, const int *beg, const double *vals, const double *c, double *amax,
             double *amin, double *cmax, double *cmin)
{
    double hi = 0.0, lo = kInf;
    for (int j = 0; beg && vals && j < n; ++j) {
        for (int p = beg[j]; p < beg[j + 1]; ++p) {
            const double a = std::fabs(vals[p]);
            if (a > hi) hi = a;
            if (vals[p] != 0.0 && a < lo) lo = a;
        }
    }
    *amax = hi;
    *amin = lo;
    vector_range(n, c, kInf, kEmpty, cmax, cmin);
}

void coemax(int n, int /*m*/, const colrec *col, const double *c, double *amax, double *amin,
            double *cmax, double *cmin)
{
    double hi = 0.0, lo = kInf;
    for (int j = 0; col && j < n; ++j) {
        for (int p = 0; p < col[j].len; ++p) {
            const double v = col[j].val[p];
            const double a = std::fabs(v);
            if (a > hi) hi = a;
            if (v != 0.0 && a < lo) lo = a;
        }
    }
    *amax = hi;
    *amin = lo;
    vector_range(n, c, kInf, kEmpty, cmax, cmin);
}

void coemax1(int n, int /*m*/, const int *beg, const int *len, const double *vals, const double *c,
             double *amax, double *amin, double *cmax, double *cmin)
{
    double hi = 0.0, lo = kInf;
    for (int j = 0; beg && len && vals && j < n; ++j) {
        for (int p = beg[j]; p < beg[j] + len[j]; ++p) {
            const double a = std::fabs(vals[p]);
            if (a > hi) hi = a;
            if (vals[p] != 0.0 && a < lo) lo = a;
        }
    }
    *amax = hi;
    *amin = lo;
    vector_range(n, c, kInf, kEmpty, cmax, cmin);
}

int kxi_numint(glp *)
{
    /* The branch-and-bound state is the only source of the count; outside a
     * MIP solve there is none. */
    return 0;
}

void kxi_lnode_disp(list_t *, lnode_t *node, void *ctx)
{
    glp *g = static_cast<glp *>(ctx);
    const double *entry = static_cast<const double *>(node->lnode_data);
    const long idx = static_cast<long>(entry - g->dj);
    KXlogmod(g->model, g->prtfg, "%d,", static_cast<int>(idx));
    if (idx > 0 && idx % 20 == 0) KXlogmod(g->model, g->prtfg, "\n");
}

void coemaxv(int n, int m, const double *b, const double *l, const double *u, double inf,
             double *bmax, double *bmin, double *lmax, double *lmin, double *umax, double *umin)
{
    vector_range(m, b, inf, kEmpty, bmax, bmin);
    vector_range(n, l, inf, kEmpty, lmax, lmin);
    vector_range(n, u, inf, kInf, umax, umin);
}

#if defined(KORVA_TEST_HOOKS)
#include <atomic>
namespace {
std::atomic<long> g_format_calls{0};
}
long kxs_test_format_calls(void) { return g_format_calls.load(); }
#endif

char *kxs_format_dou_buf(char *slot, int width, int prec, double x)
{
#if defined(KORVA_TEST_HOOKS)
    ++g_format_calls;
#endif
    if (x == 0.0 || std::isnan(x)) {
        std::snprintf(slot, KXS_TEXT_SLOT_SIZE, "%*.*f", width, prec, 0.0);
        return slot;
    }
    if (!std::isfinite(x)) {
        std::snprintf(slot, KXS_TEXT_SLOT_SIZE, "%*.*e", width, 4, x);
        return slot;
    }
    const int w = width < KXS_TEXT_SLOT_SIZE ? width : KXS_TEXT_SLOT_SIZE;
    const int k = w - prec - 2;
    const double lg = std::log(std::fabs(x)) * 0.43429448190325176;
    int d = static_cast<int>(lg); /* truncation toward zero */
    if (static_cast<double>(d) > lg) d -= 1;
    const bool fixed = (d >= 0 && d < k) || (d < 0 && d <= k && -d <= prec);
    if (fixed) std::snprintf(slot, KXS_TEXT_SLOT_SIZE, "%*.*f", w, prec, x);
    else std::snprintf(slot, KXS_TEXT_SLOT_SIZE, "%*.*e", w, w - 8 > 0 ? w - 8 : 0, x);
    return slot;
}

char *KXS_FormatDou(KXmodelRec *model, int slot, int width, int prec, double x)
{
    return kxs_format_dou_buf(model->text_slots[slot], width, prec, x);
}

char *KXS_BadScaleMessage(KXmodelRec *model, int slot, double ratio, double limit)
{
    char *s = model->text_slots[slot];
    s[0] = '\0';
    if (ratio > 1.0 / limit) std::snprintf(s, KXS_TEXT_SLOT_SIZE, "%s", "(badly scaled)");
    return s;
}
