/* Candidate lists of the dual leaving-row choice: basis positions whose
 * value is out of range, sorted by decreasing merit (squared violation over
 * the dual weight).  Built after a refactorisation, merged as positions turn
 * infeasible between refactorisations; rhsf marks each position: '0' listed,
 * '1' feasible, '2' turned infeasible since the last build or merge, '3'
 * rejected as a leaving row. */
#include "simplex/dual_rhscnd.h"

#include <climits>
#include <cmath>
#include <cstring>

namespace {

/* Merit of position i, or a negative value when it is not infeasible;
 * strict = the build test (|v| > tol), else the merge test (|v| >= tol). */
struct Phase1 {
    const double *value;
    const double *weight;
    double tol;
    double operator()(int i, bool strict) const
    {
        const double v = value[i];
        const bool inf = strict ? std::fabs(v) > tol : (v <= -tol || v >= tol);
        return inf ? v * v / weight[i] : -1.0;
    }
};

struct Phase2 {
    const double *xbas;
    const double *weight;
    const int32_t *rbas;
    const double *clb, *cub;
    double tol;
    double operator()(int i, bool) const
    {
        const int j = rbas[i];
        const double x = xbas[i];
        const double lo = x - clb[j];
        if (lo <= -tol) return lo * lo / weight[i];
        const double up = x - cub[j];
        if (up >= tol) return up * up / weight[i];
        return -1.0;
    }
};

template <class Test> void build(const Test &t, int m, int32_t *list, char *marks, double *key, int32_t *count)
{
    int cnt = 0;
    for (int i = 0; i < m; ++i) {
        const double k = t(i, true);
        if (k >= 0.0) {
            marks[i] = '0';
            key[i] = k;
            list[cnt++] = i;
        } else {
            marks[i] = '1';
        }
    }
    *count = cnt;
    if (cnt > 0) bisort(cnt, list, key);
    for (int k = 0; k < cnt; ++k) key[list[k]] = 0.0;
}

template <class Test>
void merge(glp *g, const Test &t, int m, int32_t *list, char *marks, double *key, int32_t *work, int32_t *count)
{
    int kept = 0, fresh = 0;
    for (int i = 0; i < m; ++i) {
        if (marks[i] == '3') continue;
        const double k = t(i, false);
        if (k >= 0.0) {
            if (marks[i] == '0') ++kept;
            else {
                marks[i] = '2';
                ++fresh;
            }
            key[i] = k;
        } else {
            marks[i] = '1';
        }
    }
    /* front run in decreasing merit, the rest into a back part filled from
     * the end of the kept area downwards ('K' marks a taken entry) */
    int front = 0, back = kept;
    for (int k = 0; k < *count; ++k) {
        const int i = list[k];
        if (marks[i] != '0') continue;
        marks[i] = 'K';
        if (front == 0 || key[i] < key[work[front - 1]]) work[front++] = i;
        else work[--back] = i;
    }
    if (back != front) {
        /* positions marked '0' but missing from the list join the new ones */
        for (int i = 0; i < m; ++i)
            if (marks[i] == '0') {
                marks[i] = '2';
                --kept;
                ++fresh;
            }
        const int nb = kept - front; /* entries of the back part */
        for (int k = 0; k < nb; ++k) work[front + k] = work[back + k];
        back = front;
    }
    for (int k = 0; k < front; ++k) marks[work[k]] = '0';
    for (int k = back; k < kept; ++k) marks[work[k]] = '0';
    const int total = kept + fresh;
    int w = kept;
    for (int i = 0; i < m; ++i)
        if (marks[i] == '2') {
            work[w++] = i;
            marks[i] = '0';
        }
    for (int k = 0; k < total; ++k) list[k] = work[k];
    *count = total;
    const bool nothing_new = front == kept && fresh == 0;
    if (!nothing_new) {
        bisort(total - front, list + front, key);
        int a = 0, b = front, o = 0;
        while (a < front && b < total) work[o++] = key[list[a]] > key[list[b]] ? list[a++] : list[b++];
        while (a < front) work[o++] = list[a++];
        while (b < total) work[o++] = list[b++];
        for (int k = 0; k < total; ++k) list[k] = work[k];
    }
    std::memset(work, 0, sizeof(int32_t) * static_cast<size_t>(m));
    std::memset(key, 0, sizeof(double) * static_cast<size_t>(m));
    if (!nothing_new) rhspar_reset(g, 0);
}

} // namespace

extern "C" {

int kxi_init_rhscndmax(glp *g)
{
    const double v = std::pow(static_cast<double>(g->m), g->mergefact);
    if (!(v < static_cast<double>(INT_MAX))) return INT_MAX;
    const int k = static_cast<int>(v);
    return k > 20 ? k : 20;
}

void bisort(int n, int32_t *list, const double *key)
{
    if (n < 2) return;
    /* heap with the smallest key at the root, built by sifting up */
    for (int k = 1; k < n; ++k) {
        const int32_t e = list[k];
        int c = k;
        while (c > 0) {
            const int p = (c - 1) / 2;
            if (!(key[e] < key[list[p]])) break;
            list[c] = list[p];
            c = p;
        }
        list[c] = e;
    }
    /* the smallest goes to the end of the shrinking heap */
    for (int last = n - 1; last > 0; --last) {
        const int32_t e = list[last];
        list[last] = list[0];
        int c = 0;
        for (;;) {
            const int l = 2 * c + 1;
            if (l >= last) break;
            int s = l;
            if (l + 1 < last && key[list[l + 1]] < key[list[l]]) s = l + 1;
            if (!(key[e] > key[list[s]])) break;
            list[c] = list[s];
            c = s;
        }
        list[c] = e;
    }
}

void rhssort_phase1(double tol, int m, int32_t *list, char *marks, const double *value, const double *weight,
                    double *key, int32_t *count)
{
    *count = 0;
    if (m <= 0) return;
    build(Phase1{value, weight, tol}, m, list, marks, key, count);
}

void rhssort_phase2(double tol, int m, int32_t *list, char *marks, const double *xbas, const double *weight,
                    const int32_t *rbas, const double *clb, const double *cub, double *key, int32_t *count)
{
    *count = 0;
    if (m <= 0) return;
    build(Phase2{xbas, weight, rbas, clb, cub, tol}, m, list, marks, key, count);
}

void rhsfull_phase1(glp *g)
{
    int cnt = 0;
    for (int i = 0; i < g->m; ++i)
        if (std::fabs(g->rlist.val[i]) > g->ceps) ++cnt;
    g->ncinf = cnt;
}

void rhsfull_phase2(glp *g)
{
    int cnt = 0;
    for (int i = 0; i < g->m; ++i) {
        const int j = g->rbas[i];
        if (g->xbas[i] < g->clb[j] - g->reps || g->xbas[i] > g->cub[j] + g->reps) ++cnt;
    }
    g->ncinf = cnt;
}

void rhsmerg_phase1(glp *g, double tol, int m, int32_t *list, char *marks, const double *value, const double *weight,
                    double *key, int32_t *work, int32_t *count)
{
    merge(g, Phase1{value, weight, tol}, m, list, marks, key, work, count);
}

void rhsmerg_phase2(glp *g, double tol, int m, int32_t *list, char *marks, const double *xbas, const double *weight,
                    const int32_t *rbas, const double *clb, const double *cub, double *key, int32_t *work,
                    int32_t *count)
{
    merge(g, Phase2{xbas, weight, rbas, clb, cub, tol}, m, list, marks, key, work, count);
}

void rhspar_reset(glp *g, int full)
{
    g->rhscndleft = g->rhscndmax;
    if (full) g->mergeleft = g->maxmerge;
    g->clpos = 0;
}

} // extern "C"
