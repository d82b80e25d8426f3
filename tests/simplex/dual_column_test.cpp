/* Entering column of a dual iteration: the pivot checks on a fresh factor
 * and on one carrying updates, the Markowitz raise and the pivot-search
 * reset; the row copy after a pivot. */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "env/memory.h"
#include "lu/basis_recovery.h"
#include "simplex/mattpos.h"
#include "simplex/dual.h"
#include "simplex/lu_calls.h"
#include "afiro_lp.h"

namespace {

struct DualColumn : SpxFixture {
    glp *g = nullptr;
    int q = -1, r_in = -1, r_out = -1;
    double alpha = 0.0;
    void TearDown() override
    {
        freeglp(g);
        SpxFixture::TearDown();
    }
    /* afiro after ilim dual iterations (all of them when negative) */
    void afiro_after(int ilim)
    {
        load(afiro_lp());
        int err = 0;
        g = build(&err);
        ASSERT_NE(g, nullptr) << err;
        g->ilim = ilim;
        g->refacfrq = 1000;
        dsimplex(g);
        g->prtfg = 1;
        g->stpedg = 0;
        capture_log();
    }
    void fresh_factor()
    {
        g->wfact = WFACT_REFACT;
        ASSERT_EQ(KXI_spx_bupdate(g), 0);
        ASSERT_EQ(KXI_lu_eta_size(g), 0);
    }
    /* a nonbasic column, a row where its FTRAN has an entry and one where
     * it has none */
    void pick_column()
    {
        const double bigtol = g->piv_bigtol, pvt = g->pvteps;
        g->piv_bigtol = 1e30;
        g->pvteps = 0.0;
        for (int j = 0; j < g->n && q < 0; ++j) {
            if (g->cbas[j] >= 0 || g->cbas[j] == CBAS_FIXED) continue;
            g->pivi = 0;
            g->pivj = j;
            g->rowpivcoe = 0.0; /* no disagreement */
            getcol(g);
            const sparsv &c = g->pivcol;
            std::vector<double> a(static_cast<size_t>(g->m), 0.0);
            if (c.nnz < 0) {
                for (int i = 0; i < g->m; ++i) a[static_cast<size_t>(i)] = c.val[i];
            } else {
                for (int k = 0; k < c.nnz; ++k) a[static_cast<size_t>(c.ind[k])] = c.val[k];
            }
            r_in = r_out = -1;
            for (int i = 0; i < g->m; ++i) {
                const double v = a[static_cast<size_t>(i)];
                if (v == 0.0 && r_out < 0) r_out = i;
                if (std::fabs(v) > 1e-3 && r_in < 0) {
                    r_in = i;
                    alpha = v;
                }
            }
            if (r_in >= 0 && r_out >= 0) q = j;
        }
        g->piv_bigtol = bigtol;
        g->pvteps = pvt;
        ASSERT_GE(q, 0);
    }
    int column(int r, double arow)
    {
        g->pivi = r;
        g->pivj = q;
        g->rowpivcoe = arow;
        g->wfact = WFACT_NO;
        return getcol(g);
    }
};

} // namespace

TEST_F(DualColumn, PivotChecksOnAFreshFactor)
{
    afiro_after(-1);
    fresh_factor();
    pick_column();
    /* no entry at the leaving row: too small, the row is rejected */
    ASSERT_GE(q, 0);
    EXPECT_EQ(column(r_out, alpha), 1);
    EXPECT_EQ(g->pivcoe, 0.0);
    EXPECT_EQ(g->wfact, WFACT_NO);
    /* a pivot exactly at the tolerance is accepted, just above it not */
    g->pvteps = std::fabs(alpha);
    EXPECT_EQ(column(r_in, alpha), 0);
    EXPECT_EQ(g->pivcoe, alpha);
    EXPECT_EQ(g->pivj, q);
    g->pvteps = std::nextafter(std::fabs(alpha), 1e30);
    EXPECT_EQ(column(r_in, alpha), 1);
    g->pvteps = 1e-9;
    /* row and column disagree: with the threshold at 0.8 a raise would
     * pass 0.9, so nothing changes; the condition decides */
    ASSERT_EQ(KXI_lu_set_dpar(g, 1103, 0.8), 0);
    g->mkweps = 0.8;
    const double off = alpha + 2.0 * g->piv_bigtol * (alpha > 0 ? 1.0 : -1.0);
    g->cond2est_B = 1e12;
    EXPECT_EQ(column(r_in, off), 0);
    g->cond2est_B = 2e12;
    EXPECT_EQ(column(r_in, off), 1);
    double v = 0.0;
    ASSERT_EQ(KXI_lu_get_dpar(g, 1103, &v), 0);
    EXPECT_EQ(v, 0.8);
    EXPECT_EQ(g->mkweps, 0.8);
    EXPECT_FALSE(logged("new _mkweps"));
    /* a lower threshold is raised by 0.2 mkweps */
    ASSERT_EQ(KXI_lu_set_dpar(g, 1103, 0.1), 0);
    g->mkweps = 0.1;
    EXPECT_EQ(column(r_in, off), 1);
    ASSERT_EQ(KXI_lu_get_dpar(g, 1103, &v), 0);
    EXPECT_DOUBLE_EQ(v, 0.12);
    EXPECT_TRUE(logged("new _mkweps:0.12"));
}

TEST_F(DualColumn, PivotChecksOnAFactorWithUpdates)
{
    afiro_after(4);
    ASSERT_GT(KXI_lu_eta_size(g), 0);
    pick_column();
    /* a small pivot: refactorisation requested, the pivot search reset */
    g->ratrange = 5;
    g->ratrange0 = 5;
    EXPECT_EQ(column(r_out, alpha), 2);
    EXPECT_EQ(g->wfact, WFACT_NUMERR);
    EXPECT_EQ(g->pivj, -1);
    EXPECT_EQ(g->ratrange, 3);
    EXPECT_TRUE(logged("set ratrange:3 (old:5)"));
    /* already at 3: no engine call, no line */
    lines.clear();
    EXPECT_EQ(column(r_out, alpha), 2);
    EXPECT_EQ(g->ratrange, 3);
    EXPECT_FALSE(logged("set ratrange"));
    /* a disagreement: raise by 0.1 mkweps and refactorise */
    ASSERT_EQ(KXI_lu_set_dpar(g, 1103, 0.1), 0);
    g->mkweps = 0.1;
    const double off = alpha + 2.0 * g->piv_bigtol * (alpha > 0 ? 1.0 : -1.0);
    EXPECT_EQ(column(r_in, off), 2);
    EXPECT_EQ(g->wfact, WFACT_NUMERR);
    double v = 0.0;
    ASSERT_EQ(KXI_lu_get_dpar(g, 1103, &v), 0);
    EXPECT_DOUBLE_EQ(v, 0.11);
    /* agreement: accepted */
    EXPECT_EQ(column(r_in, alpha), 0);
    EXPECT_EQ(g->wfact, WFACT_NO);
}

TEST_F(DualColumn, RowCopyAfterAPivot)
{
    load(afiro_lp());
    int err = 0;
    g = build(&err);
    ASSERT_NE(g, nullptr) << err;
    ASSERT_EQ(dlpini(g, nullptr), 0);
    g->prtfg = 1;
    capture_log();
    /* an entering structural at its lower bound, a basic slack of one of
     * its rows leaving as a fixed variable */
    int q = -1;
    for (int j = 0; j < g->n && q < 0; ++j)
        if (g->cbas[j] == CBAS_LOWER && g->rbas[g->col[j].ind[0]] >= g->n) q = j;
    ASSERT_GE(q, 0);
    const int r = g->col[q].ind[0], p = g->rbas[r];
    std::vector<std::vector<int>> before(static_cast<size_t>(g->m));
    for (int i = 0; i < g->m; ++i)
        before[static_cast<size_t>(i)].assign(g->rowmat[i].ind, g->rowmat[i].ind + g->rowmat[i].len);
    g->enterstat = g->cbas[q];
    g->cbas[p] = CBAS_FIXED;
    g->cbas[q] = r;
    g->rbas[r] = q;
    EXPECT_EQ(row_update(g, q, p), 0);
    EXPECT_EQ(check_row(g), 0);
    /* the fixed slack stayed where it was; only rows of q changed */
    const colrec &c = g->col[q];
    for (int i = 0; i < g->m; ++i) {
        bool of_q = false;
        for (int e = 0; e < c.len; ++e) of_q |= c.ind[e] == i;
        const std::vector<int> now(g->rowmat[i].ind, g->rowmat[i].ind + g->rowmat[i].len);
        if (!of_q) { EXPECT_EQ(now, before[static_cast<size_t>(i)]) << i; }
        for (int k = 0; k < g->rowmat[i].len; ++k)
            if (g->rowmat[i].ind[k] == p) { EXPECT_EQ(before[static_cast<size_t>(i)][static_cast<size_t>(k)], p); }
        int cnt = 0;
        for (int k = 0; k < g->rowmat[i].len; ++k) {
            const int s = g->cbas[g->rowmat[i].ind[k]];
            cnt += s == CBAS_LOWER || s == CBAS_UPPER || s == CBAS_FREE;
        }
        EXPECT_EQ(g->nnbrow[i], cnt) << i;
    }
    EXPECT_FALSE(logged("row update failed"));
    /* a copy that disagrees with the statuses: found, logged, result 1 */
    g->cbas[p] = CBAS_LOWER;
    g->nnbrow[r] = g->rowmat[r].len; /* p already counted in the prefix */
    EXPECT_EQ(row_update(g, -1, p), 1);
    EXPECT_TRUE(logged("\nERROR: row update failed due to numerical issues"));
}

TEST_F(DualColumn, TranspositionPoolEmptyTargetsAndOrder)
{
    load(afiro_lp());
    int err = 0;
    g = build(&err);
    ASSERT_NE(g, nullptr) << err;
    capture_log();
    /* three columns over three rows, row 1 empty */
    int32_t i0[] = {0, 2}, i1[] = {2}, i2[] = {0};
    double v0[] = {1.0, 2.0}, v1[] = {3.0}, v2[] = {4.0};
    colrec src[3] = {};
    src[0].len = 2, src[0].ind = i0, src[0].val = v0;
    src[1].len = 1, src[1].ind = i1, src[1].val = v1;
    src[2].len = 1, src[2].ind = i2, src[2].val = v2;
    colrec tgt[3] = {};
    vecpool pool{};
    pool.capacity = 3; /* one short of the 4 entries */
    EXPECT_EQ(mattpos(g, 3, 3, src, nullptr, tgt, &pool), 1);
    EXPECT_EQ(pool.capacity, 2 * 4 + 45 * 3);
    EXPECT_EQ(pool.used, 0);
    for (const colrec &t : tgt) EXPECT_EQ(t.ind, nullptr);
    /* built on the second call; the empty row reported */
    g->prtfg = 0x20000;
    ASSERT_EQ(mattpos(g, 3, 3, src, nullptr, tgt, &pool), 0);
    char want[96];
    std::snprintf(want, sizeof want, "\nWARNING: row %d is empty. rhs:%g", 1, g->rhs[1]);
    EXPECT_TRUE(logged(want)) << want;
    EXPECT_EQ(tgt[1].len, 0);
    EXPECT_EQ(tgt[1].ind, nullptr);
    ASSERT_EQ(tgt[0].len, 2);
    EXPECT_EQ(tgt[0].ind[0], 0);
    EXPECT_EQ(tgt[0].ind[1], 2);
    EXPECT_EQ(tgt[0].val[1], 4.0);
    EXPECT_EQ(tgt[2].xref[0], 1); /* second entry of column 0 */
    /* with an order the entries follow it */
    const int order[] = {2, 1, 0};
    pool.used = 0;
    g->prtfg = 0;
    ASSERT_EQ(mattpos(g, 3, 3, src, order, tgt, &pool), 0);
    EXPECT_EQ(tgt[0].ind[0], 2);
    EXPECT_EQ(tgt[0].ind[1], 0);
    EXPECT_EQ(tgt[2].ind[0], 1);
    EXPECT_EQ(tgt[2].ind[1], 0);
    KXI_Free(&pool.ind);
    KXI_Free(&pool.xref);
    KXI_Free(&pool.val);
}
