/* Partial pricing of the primal simplex: pricing keys, the order of the
 * refresh passes, the window of method 2 and the choosers. */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/list.h"
#include "lu/basis_recovery.h"
#include "lu/lu_dispatch.h"
#include "simplex/primal.h"
#include "spx_fixture.h"

TEST(PrimalPricingKeys, ScalesAAndB)
{
    const double tol = 1e-7, lowA = 2.980232238769532e-8;
    struct Case {
        int s;
        double d;
        int a, b;
    } cases[] = {
        {CBAS_UPPER, 1.0, 76, 66},  {CBAS_UPPER, -1.0, 24, 34}, {CBAS_LOWER, 0.0, 50, 50},
        {CBAS_LOWER, 33554432.0, 0, -1}, {3, -5.0, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.d);
        EXPECT_EQ(kxi_pkey_a(c.s, c.d, tol, lowA), c.a);
        const double v = c.s == CBAS_UPPER ? -c.d : c.d;
        if (c.b >= 0) { EXPECT_EQ(kxi_pkey_b(c.s, c.d, v), c.b); }
    }
    /* scale B's lower clamp ranks a value just below it above larger ones */
    EXPECT_EQ(kxi_pkey_b(CBAS_LOWER, -3e-6, -3e-6), 50);
    EXPECT_EQ(kxi_pkey_b(CBAS_LOWER, -3.1e-6, -3.1e-6), 47);
    /* free variables: 100 above the tolerance (scale A) or from 3.051758e-6
     * on (scale B), else 99 */
    EXPECT_EQ(kxi_pkey_a(CBAS_FREE, 2e-7, tol, lowA), 100);
    EXPECT_EQ(kxi_pkey_b(CBAS_FREE, 2e-7, 2e-7), 99);
}

namespace {

struct PrimalPricing : SpxFixture {
    glp *g = nullptr;
    void TearDown() override
    {
        freeglp(g);
        SpxFixture::TearDown();
    }
};

} // namespace

TEST_F(PrimalPricing, RefreshOrdersByKeyAndChoosersLeaveNoMarks)
{
    const std::string path = std::string(KORVA_SHARED_DATA) + "/netlib/sc105.mps.gz";
    ASSERT_EQ(KXreadMPSFile(model, path.c_str(), 0), 0);
    int err = 0;
    g = build(&err);
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(plpini(g, nullptr), 0);
    ASSERT_EQ(KXI_spx_bupdate(g), 0);
    g->wfact = WFACT_NO;
    g->fiter = 0;
    ASSERT_EQ(pdrhs(g), 0);
    pcalcstat_pinf(g);
    ASSERT_EQ(pddual(g), 0);
    const int N = g->n + g->m;
    int nd = -1;
    pprdc1(g, g->n, g->m, g->cost, g->col, g->cbas, g->ceps, g->dj, g->ydual, g->bucknext, g->iwork2, &nd);
    /* a permutation in descending key order, later variables first on ties */
    std::vector<int> seen(N, 0);
    for (int p = 0; p < N; ++p) {
        const int j = g->bucknext[p];
        ASSERT_GE(j, 0);
        ASSERT_LT(j, N);
        ++seen[j];
        if (p > 0) {
            const int a = g->iwork2[g->bucknext[p - 1]], b = g->iwork2[j];
            EXPECT_GE(a, b);
            if (a == b) { EXPECT_GT(g->bucknext[p - 1], j); }
        }
    }
    for (int j = 0; j < N; ++j) EXPECT_EQ(seen[j], 1);
    /* every chooser leaves a permutation without marks */
    for (int method : {1, 2, -1}) {
        SCOPED_TRACE(method);
        g->ppartial = method;
        g->ppstart = 0;
        g->ppcand = N;
        g->npcand = 10;
        pchuzc(g);
        EXPECT_GE(g->pivj, 0);
        for (int p = 0; p < N; ++p) EXPECT_GE(g->bucknext[p], 0) << p;
        ppscanfull(g);
        for (int p = 0; p < N; ++p) EXPECT_GE(g->bucknext[p], 0) << p;
    }
}

TEST_F(PrimalPricing, MethodOneScanLengthAndStaleness)
{
    const std::string path = std::string(KORVA_SHARED_DATA) + "/netlib/sc105.mps.gz";
    ASSERT_EQ(KXreadMPSFile(model, path.c_str(), 0), 0);
    int err = 0;
    g = build(&err);
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(plpini(g, nullptr), 0);
    const int N = g->n + g->m;
    /* zero duals: every reduced cost is the cost */
    for (int i = 0; i < g->m; ++i) g->ydual[i] = 0.0;
    g->npinf = 0;
    g->npcand = 10;
    struct Case {
        double stored5, current5;
        int pivj;
    } cases[] = {{-4.0, -1.5, 3}, {-4.0, -2.5, 5}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.current5);
        for (int j = 0; j < N; ++j) {
            g->bucknext[j] = j;
            g->cost[j] = 0.0;
            g->dj[j] = 0.0;
        }
        for (int j = 0; j < 20; ++j) g->cbas[j] = CBAS_LOWER;
        g->cost[3] = -1.0;
        g->dj[3] = -1.0;
        g->cost[5] = c.current5;
        g->dj[5] = c.stored5;
        g->ppstart = 0;
        g->scanfull = 0;
        g->pivj = -1;
        pgetpj1(g);
        EXPECT_EQ(g->pivj, c.pivj);
        EXPECT_EQ(g->dj[5], c.current5);
        /* the scan ran to position 11; the marked entries are gathered
         * there and the window starts at them */
        const int marked = c.pivj == 5 ? 2 : 1;
        EXPECT_EQ(g->ppstart, 11 - marked + 1);
        for (int p = 0; p < N; ++p) ASSERT_GE(g->bucknext[p], 0);
        EXPECT_EQ(g->bucknext[11], c.pivj == 5 ? 5 : 3);
    }
}

TEST_F(PrimalPricing, ZeroReducedCostListRotates)
{
    const std::string path = std::string(KORVA_SHARED_DATA) + "/netlib/afiro.mps.gz";
    ASSERT_EQ(KXreadMPSFile(model, path.c_str(), 0), 0);
    int err = 0;
    g = build(&err);
    ASSERT_NE(g, nullptr);
    pgetpLj(g); /* no list */
    EXPECT_EQ(g->pivj, -1);
    g->djnul = list_create(LISTCOUNT_T_MAX);
    ASSERT_NE(g->djnul, nullptr);
    for (int j : {4, 7}) list_append(g->djnul, lnode_create(&g->dj[j]));
    g->cbas[4] = CBAS_LOWER;
    g->cbas[7] = -7;
    g->ndinf = 3;
    pgetpLj(g);
    EXPECT_EQ(g->pivj, 4);
    EXPECT_EQ(g->ndinf, 0);
    pgetpLj(g); /* a status below -5 is dropped */
    EXPECT_EQ(g->pivj, -1);
    EXPECT_EQ(list_count(g->djnul), 1u);
    pgetpLj(g);
    EXPECT_EQ(g->pivj, 4);
}

TEST_F(PrimalPricing, MethodThreeWalkStopsAndRefilesTheLists)
{
    /* six empty columns: a reduced cost is the cost itself */
    LpData d;
    d.m = 1;
    d.n = 6;
    d.c = {-1, 1, 1, -2, -3, 0};
    d.b = {1};
    d.types = "L";
    d.lo.assign(6, 0.0);
    d.up.assign(6, 10.0);
    d.beg = {0, 0, 0, 0, 0, 0, 1};
    d.rows = {0};
    d.val = {1.0};
    load(d);
    for (bool promotion : {false, true}) {
        SCOPED_TRACE(promotion ? "promotion step" : "ordinary step");
        freeglp(g);
        int err = 0;
        g = build(&err);
        ASSERT_NE(g, nullptr);
        ASSERT_EQ(plpini(g, nullptr), 0);
        ASSERT_EQ(KXI_spx_bupdate(g), 0);
        g->wfact = WFACT_NO;
        ASSERT_EQ(KXI_lu_eta_size(g), 0);
        g->npinf = 0;
        for (int j = 0; j < 6; ++j) g->cbas[j] = CBAS_LOWER;
        g->cbas[0] = CBAS_UPPER;
        /* stored reduced costs of the two variables of list 100; neither is
         * attractive now (costs -1 at the upper, +1 at the lower bound) */
        g->dj[0] = 1.0;
        g->dj[1] = -1.0;
        for (int k = 0; k < KXI_NBUCKETS; ++k) g->buckhead[k] = g->bucktail[k] = -1;
        auto list = [&](int k, std::vector<int> v) {
            g->buckhead[k] = v.front();
            g->bucktail[k] = v.back();
            for (size_t i = 0; i < v.size(); ++i) g->bucknext[v[i]] = i + 1 < v.size() ? v[i + 1] : -1;
        };
        list(100, {0, 1});
        list(98, {2, 3, 4});
        list(40, {5});
        /* the walk visits 0, 1, 2, 3 and stops at 3, the first candidate,
         * the second entry of list 98; E = 0 makes npcand 1 a promotion */
        g->npcand = promotion ? 1 : 3;
        pgetpj3(g);
        EXPECT_EQ(g->pivj, 3);
        auto contents = [&](int k) {
            std::vector<int> v;
            for (int j = g->buckhead[k]; j >= 0; j = g->bucknext[j]) v.push_back(j);
            if (!v.empty()) { EXPECT_EQ(g->bucktail[k], v.back()) << k; }
            else { EXPECT_EQ(g->bucktail[k], -1) << k; }
            return v;
        };
        /* re-filed two keys below their stored reduced cost: +1 at the upper
         * bound has key 34, -1 at the lower 66 */
        EXPECT_EQ(contents(32), std::vector<int>{0});
        EXPECT_EQ(contents(64), std::vector<int>{1});
        EXPECT_TRUE(contents(100).empty());
        if (promotion) {
            EXPECT_EQ(contents(99), std::vector<int>{4});
            EXPECT_TRUE(contents(98).empty());
            EXPECT_EQ(contents(41), std::vector<int>{5});
            EXPECT_TRUE(contents(40).empty());
        } else {
            EXPECT_TRUE(contents(99).empty());
            EXPECT_EQ(contents(98), std::vector<int>{4});
            EXPECT_EQ(contents(40), std::vector<int>{5});
        }
    }
}
