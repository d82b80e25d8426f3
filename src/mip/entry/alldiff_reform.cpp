/* All-different constraints as binary columns and linear rows: the
 * assignment form (one binary per column and value) and the sequencing
 * form (one binary per pair of columns deciding their order). */
#include <algorithm>
#include <cmath>
#include <utility>

#include "korva.h"
#include "mip/entry/sets_reform_build.h"

namespace kxi_reform {

namespace {

/* 1 sequencing, 2 assignment, 0 nothing (fewer than two columns). */
int form_of(const AlldiffCon &a, int method)
{
    if (a.ad_count < 2) return 0;
    if (method == 1) return 1;
    if (method == -1)
        return 16 * static_cast<int64_t>(a.ad_count) <= static_cast<int64_t>(a.ad_upper) - a.ad_lower ? 1 : 2;
    return 2;
}

int64_t range_of(const AlldiffCon &a) { return std::max<int64_t>(0, static_cast<int64_t>(a.ad_upper) - a.ad_lower + 1); }

void set_bound(KXmodel m, SetsUndo *undo, int j, double lo, double up)
{
    if (lo == m->lower[j] && up == m->upper[j]) return;
    save_column(m, undo, j);
    if (lo != m->lower[j]) KXmodifyLowerBounds(m, 1, &j, &lo);
    if (up != m->upper[j]) KXmodifyUpperBounds(m, 1, &j, &up);
}

void build_assignment(KXmodel m, Build &bd, SetsUndo *undo, int method, std::vector<int> &pos_of,
                      std::vector<int> &distinct, std::vector<int> &first_value_row,
                      std::vector<std::pair<int, int>> &pairs)
{
    /* the columns' bounds within the ranges, and the distinct columns */
    for (int c = 0; c < m->n_alldiff; ++c) {
        const AlldiffCon &a = m->AlldiffCon[c];
        if (form_of(a, method) != 2) continue;
        for (int t = 0; t < a.ad_count; ++t) {
            const int j = a.ad_vars[t];
            set_bound(m, undo, j, std::max(m->lower[j], static_cast<double>(a.ad_lower)),
                      std::min(m->upper[j], static_cast<double>(a.ad_upper)));
            if (pos_of[j] == 0) {
                distinct.push_back(j);
                pos_of[j] = static_cast<int>(distinct.size());
            }
        }
    }
    /* per column: sum of its w = 1, and x - sum of v w = 0 */
    const int rows0 = bd.p;
    for (const int j : distinct) {
        bd.row('E', 1.0);
        bd.row_entry(j, 1.0);
        bd.row('E', 0.0);
    }
    /* per constraint and value: sum of the w of its columns <= 1 */
    for (int c = 0; c < m->n_alldiff; ++c) {
        const AlldiffCon &a = m->AlldiffCon[c];
        if (form_of(a, method) != 2) continue;
        first_value_row[c] = bd.p;
        for (int64_t v = 0; v < range_of(a); ++v) bd.row('L', 1.0);
        for (int t = 0; t < a.ad_count; ++t) pairs.emplace_back(pos_of[a.ad_vars[t]] - 1, c);
    }
    std::sort(pairs.begin(), pairs.end());
    size_t at = 0;
    for (int p = 0; p < static_cast<int>(distinct.size()); ++p) {
        const int j = distinct[p];
        const size_t from = at;
        while (at < pairs.size() && pairs[at].first == p) ++at;
        const double lb = std::trunc(m->lower[j]), ub = std::trunc(m->upper[j]);
        for (double v = lb; v <= ub; ++v) {
            bd.col_entry(rows0 + 2 * p, 1.0);
            bd.col_entry(rows0 + 2 * p + 1, -v);
            for (size_t k = from; k < at; ++k) {
                const AlldiffCon &a = m->AlldiffCon[pairs[k].second];
                if (v >= a.ad_lower && v <= a.ad_upper)
                    bd.col_entry(first_value_row[pairs[k].second] + static_cast<int>(v - a.ad_lower), 1.0);
            }
            bd.close_col();
        }
    }
}

void build_sequencing(KXmodel m, Build &bd, int method)
{
    for (int c = 0; c < m->n_alldiff; ++c) {
        const AlldiffCon &a = m->AlldiffCon[c];
        if (form_of(a, method) != 1) continue;
        for (int i = 0; i + 1 < a.ad_count; ++i)
            for (int k = i + 1; k < a.ad_count; ++k) {
                const int xi = a.ad_vars[i], xk = a.ad_vars[k];
                const double lbi = std::trunc(m->lower[xi]), ubi = std::trunc(m->upper[xi]);
                const double lbk = std::trunc(m->lower[xk]), ubk = std::trunc(m->upper[xk]);
                const int r = bd.p;
                /* y = 1: x_k >= x_i + 1; y = 0: x_i >= x_k + 1 */
                bd.row_entry(xk, 1.0);
                bd.row_entry(xi, -1.0);
                bd.row('G', lbk - ubi);
                bd.row_entry(xi, 1.0);
                bd.row_entry(xk, -1.0);
                bd.row('G', 1.0);
                bd.col_entry(r, lbk - ubi - 1);
                bd.col_entry(r + 1, ubk - lbi + 1);
                bd.close_col();
            }
    }
}

} // namespace

int alldiff_method(KXmodel m)
{
    int method = -1;
    if (KXgetModelIntParameter(m, KX_IPARAM_MIP_ALLDIFF_METHOD, &method)) method = -1;
    return method;
}

void alldiff_count(KXmodel m, int method, Counts &c)
{
    for (int k = 0; k < m->n_alldiff; ++k) {
        const AlldiffCon &a = m->AlldiffCon[k];
        const int64_t n = a.ad_count;
        switch (form_of(a, method)) {
        case 1: {
            const int64_t p = n * (n - 1) / 2;
            c.nR += 2 * p, c.nC += p, c.nA += 4 * p, c.nB += 2 * p;
            break;
        }
        case 2: {
            const int64_t d = range_of(a);
            c.nR += 2 * n + d, c.nC += n * d, c.nA += n, c.nB += 3 * n * d;
            c.saved += n;
            break;
        }
        default: continue;
        }
        c.ad++;
    }
}

int alldiff_build(KXmodel m, int method, Build &bd, SetsUndo *undo)
{
    std::vector<int> pos_of, distinct, first_value_row;
    std::vector<std::pair<int, int>> pairs;
    if (method != 1) {
        try {
            pos_of.assign(m->n_vars, 0);
            first_value_row.assign(m->n_alldiff, 0);
            int64_t members = 0;
            for (int c = 0; c < m->n_alldiff; ++c) members += m->AlldiffCon[c].ad_count;
            distinct.reserve(members);
            pairs.reserve(members);
        } catch (...) {
            return KXERR_OUT_OF_MEMORY;
        }
        build_assignment(m, bd, undo, method, pos_of, distinct, first_value_row, pairs);
    }
    build_sequencing(m, bd, method);
    return 0;
}

} // namespace kxi_reform
