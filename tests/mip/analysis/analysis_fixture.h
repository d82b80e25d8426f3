/* A search record loaded on a small model for the root analyses, with the
 * lock counts the root set-up makes, a captured log and helpers that set
 * row and column classes by hand. */
#ifndef KORVA_TESTS_MIP_ANALYSIS_ANALYSIS_FIXTURE_H
#define KORVA_TESTS_MIP_ANALYSIS_ANALYSIS_FIXTURE_H

#include <gtest/gtest.h>

#include <string>

#include "env/memory.h"
#include "mip/analysis/analysis.h"
#include "mip/bnb/loaded_search.h"

namespace anafx {

struct Loaded : bnbfx::LoadedSearch {
    int n = 0, m = 0;

    explicit Loaded(const mipfx::Dense &d, bool with_locks = true) : LoadedSearch(d, true)
    {
        n = b.lpdata.n;
        m = b.lpdata.m;
        if (with_locks) make_locks();
    }

    /* down-locks (oriented coefficient negative) and up-locks per column */
    void make_locks()
    {
        lpdata &lp = b.lpdata;
        if (!lp.col_cnt1) {
            EXPECT_EQ(IntCalloc(&lp.col_cnt1, 2 * static_cast<uint64_t>(n) + 1, __FILE__, __LINE__), 0);
        }
        lp.col_cnt2 = lp.col_cnt1 + n;
        for (int j = 0; j < 2 * n; ++j) lp.col_cnt1[j] = 0;
        for (int j = 0; j < n; ++j) {
            const int nz = m_b_get_acol_nnzj(&b, j);
            const int *r = m_b_get_acol_subj(&b, j);
            const double *v = m_b_get_acol_valj(&b, j);
            for (int t = 0; t < nz; ++t) {
                const int s = lp.rtype[r[t]];
                if (s != 1 && s != -1) continue;
                if (s * v[t] < 0) ++lp.col_cnt1[j];
                else if (s * v[t] > 0) ++lp.col_cnt2[j];
            }
        }
    }
    void row_class(int i, int c) { b.lpdata.rclass[i] = static_cast<uint8_t>(c); }
    void col_class(int j, int c) { b.lpdata.colcla[j] = static_cast<int16_t>(c); }
    bool scratch_clear() const
    {
        for (int j = 0; j < n + m; ++j)
            if (b.col_scratch[j] != 0) return false;
        return true;
    }
};

}  // namespace anafx

#endif
