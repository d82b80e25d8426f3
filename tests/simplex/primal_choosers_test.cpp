/* Partial pricing of the primal simplex on columns without entries (their
 * reduced costs are their costs): the free-variable preference of the
 * choosers, the first-candidate chooser without candidates, method 3's list
 * order, and method 2's choice between a partial and a full refresh. */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "simplex/primal.h"
#include "spx_fixture.h"

namespace {

struct PrimalChoosers : SpxFixture {
    glp *g = nullptr;
    void TearDown() override
    {
        freeglp(g);
        SpxFixture::TearDown();
    }
    /* m inequality rows without entries and n empty columns in [0, 10]. */
    void start(int m, int n)
    {
        LpData d;
        d.m = m;
        d.n = n;
        d.c.assign(n, 0.0);
        d.b.assign(m, 1.0);
        d.types.assign(m, 'L');
        d.lo.assign(n, 0.0);
        d.up.assign(n, 10.0);
        d.beg.assign(n + 1, 0);
        load(d);
        int err = 0;
        g = build(&err);
        ASSERT_NE(g, nullptr) << err;
        ASSERT_EQ(plpini(g, nullptr), 0);
        for (int i = 0; i < m; ++i) g->ydual[i] = 0.0;
        for (int j = 0; j < n; ++j) g->cbas[j] = CBAS_LOWER;
        g->npinf = 0;
        g->bigM = 1.0;
        g->ceps = 1e-7;
    }
    void set_cost(int j, double c)
    {
        g->cost[j] = c;
        g->dj[j] = c;
    }
    void no_marks()
    {
        for (int p = 0; p < g->n + g->m; ++p) ASSERT_GE(g->bucknext[p], 0) << p;
    }
};

} // namespace

TEST_F(PrimalChoosers, FreeCandidatePreference)
{
    /* variable 0 at its lower bound with d = -1 against a free variable 1:
     * |d| 0.02 reaches 1% of the best and wins, 0.005 does not, except in
     * phase 1 where anything above sqrt(tol) wins */
    struct Case {
        double dfree;
        int npinf, pivj;
    } cases[] = {{0.02, 0, 1}, {-0.02, 0, 1}, {0.005, 0, 0}, {0.005, 1, 1}, {2e-4, 1, 0}};
    enum { kFull, kMethod1, kMethod3 };
    for (int chooser : {kFull, kMethod1, kMethod3}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message() << "chooser " << chooser << " free d " << c.dfree << " npinf " << c.npinf);
            freeglp(g);
            g = nullptr;
            KXdeleteModel(&model);
            int err = 0;
            model = KXcreateModel(env, &err);
            start(1, 6);
            const int N = g->n + g->m;
            set_cost(0, -1.0);
            set_cost(1, c.dfree);
            g->cbas[1] = CBAS_FREE;
            g->npinf = c.npinf;
            g->pivj = -1;
            g->scanfull = 0;
            g->npcand = 10;
            if (chooser == kFull) {
                ppscanfull(g);
            } else if (chooser == kMethod1) {
                for (int p = 0; p < N; ++p) g->bucknext[p] = p;
                g->ppstart = 0;
                pgetpj1(g);
            } else {
                int nd = 0;
                pprdc3(g, g->n, g->m, g->cost, g->col, g->cbas, g->ceps, g->dj, g->ydual, g->bucknext, g->buckhead,
                       g->bucktail, g->iwork2, &nd);
                EXPECT_EQ(nd, 2);
                pgetpj3(g);
            }
            EXPECT_EQ(g->pivj, c.pivj);
            if (chooser != kMethod3) no_marks();
        }
    }
}

TEST_F(PrimalChoosers, FirstCandidateChooserWithoutCandidates)
{
    start(1, 4);
    set_cost(0, 1.0); /* at its lower bound: not attractive */
    set_cost(1, -1.0);
    g->cbas[1] = CBAS_UPPER;
    g->ndinf = 5;
    g->scanfull = 0;
    pgetp0j(g);
    EXPECT_EQ(g->pivj, -1);
    EXPECT_EQ(g->ndinf, 0);
    EXPECT_EQ(g->scanfull, 1);
    /* the first candidate in index order, not the best */
    set_cost(2, -1.0);
    set_cost(3, -5.0);
    pgetp0j(g);
    EXPECT_EQ(g->pivj, 2);
    EXPECT_EQ(g->ndinf, 1);
}

TEST_F(PrimalChoosers, MethodThreeListsRunInIndexOrder)
{
    /* equal keys: the lower-numbered variable stands first in its list;
     * basic variables are in no list */
    start(1, 5);
    for (int j : {4, 1, 3}) set_cost(j, -1.0);
    int nd = 0;
    pprdc3(g, g->n, g->m, g->cost, g->col, g->cbas, g->ceps, g->dj, g->ydual, g->bucknext, g->buckhead, g->bucktail,
           g->iwork2, &nd);
    EXPECT_EQ(nd, 3);
    const int k = kxi_pkey_b(CBAS_LOWER, -1.0, -1.0);
    std::vector<int> v;
    for (int j = g->buckhead[k]; j >= 0; j = g->bucknext[j]) v.push_back(j);
    EXPECT_EQ(v, (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(g->bucktail[k], 4);
    EXPECT_EQ(g->buckhead[0], -1);
    EXPECT_EQ(g->bucktail[0], -1);
}

TEST_F(PrimalChoosers, MethodTwoRefreshesPartlyOrFully)
{
    /* m 10, n+m 100: every structural column is a candidate with d = -1 */
    start(10, 90);
    const int N = g->n + g->m;
    for (int j = 0; j < g->n; ++j) set_cost(j, -1.0);
    struct Case {
        int pstart, prefresh;
        bool partial;
    } cases[] = {{0, 3, false}, {5, 1, true}, {5, 3, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "pstart " << c.pstart << " prefresh " << c.prefresh);
        for (int p = 0; p < N; ++p) {
            g->bucknext[p] = p;
            g->dj[p] = 123.0;
        }
        g->colflag[0] |= COLF_REJECTED;
        g->nrejcol = 1;
        int nd = 0, prefresh = c.prefresh, pend = -7;
        pprdc2(g, g->n, g->m, g->cost, g->col, g->cbas, g->ceps, g->dj, g->ydual, g->bucknext, g->iwork2, &nd,
               c.pstart, &prefresh, &pend);
        std::vector<int> seen(N, 0);
        for (int p = 0; p < N; ++p) ++seen[g->bucknext[p]];
        EXPECT_EQ(seen, std::vector<int>(N, 1));
        if (c.partial) {
            /* g = max(5, 10) * 2 = 20, T = 60: the walk stops at the 60th
             * candidate; the rest keeps its values, rejections stay */
            EXPECT_EQ(prefresh, c.prefresh + 1);
            EXPECT_EQ(nd, 60);
            EXPECT_EQ(g->dj[59], -1.0);
            EXPECT_EQ(g->dj[60], 123.0);
            EXPECT_EQ(g->dj[g->n], 123.0);
            EXPECT_EQ(g->nrejcol, 1);
            EXPECT_EQ(pend, 60);
            /* within one key the entry walked later comes first */
            EXPECT_EQ(g->bucknext[0], 59);
            EXPECT_EQ(g->bucknext[60], 60);
        } else {
            EXPECT_EQ(prefresh, 1);
            EXPECT_EQ(nd, 90);
            EXPECT_EQ(g->dj[89], -1.0);
            EXPECT_EQ(g->dj[g->n], 0.0); /* basic */
            EXPECT_EQ(g->nrejcol, 0);
            EXPECT_EQ(g->colflag[0] & COLF_REJECTED, 0);
            EXPECT_EQ(pend, 90);
            EXPECT_EQ(g->bucknext[0], 89);
        }
    }
}
