#include <vector>

#include "simplex/bases.h"
#include "spx_fixture.h"

namespace {

constexpr double INF = 1e30;

/* Three rows, four columns with the bounds the status rules look at. */
LpData basis_lp()
{
    LpData d;
    d.m = 3;
    d.n = 4;
    d.c = {1, 1, 1, 1};
    d.b = {1, 1, 1};
    d.types = "LLL";
    d.lo = {-5, -3, -3, -INF};
    d.up = {3, 5, 3, INF};
    d.beg = {0, 1, 2, 3, 4};
    d.val = {1, 1, 1, 1};
    d.rows = {0, 1, 2, 0};
    return d;
}

void expect_consistent(const glp *g)
{
    std::vector<int> held(g->m, 0);
    int basics = 0;
    for (int j = 0; j < g->n + g->m; ++j) {
        if (g->cbas[j] < 0) continue;
        ++basics;
        ASSERT_LT(g->cbas[j], g->m) << j;
        EXPECT_EQ(g->rbas[g->cbas[j]], j) << j;
        ++held[g->cbas[j]];
    }
    if (basics == g->m) {
        for (int p = 0; p < g->m; ++p) EXPECT_EQ(held[p], 1) << p;
    }
}

struct Bases : SpxFixture {
    glp *g = nullptr;
    void make(LpData d = basis_lp())
    {
        load(d);
        set_int(KX_IPARAM_LP_SCALE, 0);
        g = build();
        ASSERT_NE(g, nullptr);
    }
    void TearDown() override
    {
        freeglp(g);
        SpxFixture::TearDown();
    }
};

TEST_F(Bases, LoadModelBasisStatusesAndPositions)
{
    make();
    const int cols[] = {-4, -4, -4, -4};
    const int rows[] = {0, 5, 9};
    int cnt = -1;
    ASSERT_EQ(kxi_load_basis(g, rows, 3, cols, 4, &cnt), 0);
    EXPECT_EQ(cnt, 3);
    EXPECT_EQ(g->cbas[0], -2); // (-5, 3)
    EXPECT_EQ(g->cbas[1], -1); // (-3, 5)
    EXPECT_EQ(g->cbas[2], -1); // (-3, 3)
    EXPECT_EQ(g->cbas[3], -3); // free
    for (int i = 0; i < 3; ++i) EXPECT_EQ(g->cbas[4 + i], i);
    expect_consistent(g);

    // upper-only column: stored negated, so -4 reads bounds [-up, inf]
    LpData d = basis_lp();
    d.lo[0] = -INF;
    d.up[0] = 3;
    freeglp(g);
    g = nullptr;
    KXdeleteModel(&model);
    int err = 0;
    model = KXcreateModel(env, &err);
    make(d);
    ASSERT_EQ(g->cneg[0], 1);
    const int swap[] = {-1, -2, -1, -3};
    ASSERT_EQ(kxi_load_basis(g, rows, 3, swap, 4, &cnt), 0);
    EXPECT_EQ(g->cbas[0], -2);
    EXPECT_EQ(g->cbas[1], -2);
    const int minus4[] = {-4, -1, -1, -3};
    ASSERT_EQ(kxi_load_basis(g, rows, 3, minus4, 4, &cnt), 0);
    EXPECT_EQ(g->cbas[0], -1); // [-3, inf] after negation: finite lower only
}

TEST_F(Bases, LoadModelBasisErrorsAndRepairs)
{
    make();
    const int cols[] = {0, -1, -1, -3};
    const int bad_rows[] = {-1, -2, 0};
    int cnt = -1;
    EXPECT_EQ(kxi_load_basis(g, bad_rows, 3, cols, 4, &cnt), 2045);
    EXPECT_EQ(cnt, 1);

    capture_log();
    set_int(KX_IPARAM_LP_PRTFG, 1);
    g->prtfg = 1;
    // too few basics: slacks in index order fill the free positions
    const int few_rows[] = {-1, -1, -1};
    ASSERT_EQ(kxi_load_basis(g, few_rows, 3, cols, 4, &cnt), 0);
    EXPECT_EQ(cnt, 3);
    EXPECT_TRUE(logged("WARNING: adding 2 slack columns (m=3,#basics=1)"));
    EXPECT_GE(g->cbas[0], 0);
    EXPECT_GE(g->cbas[4], 0);
    EXPECT_GE(g->cbas[5], 0);
    EXPECT_LT(g->cbas[6], 0);
    expect_consistent(g);

    // too many basics: basic slacks are dropped first
    const int many_cols[] = {0, 0, -1, -3};
    const int many_rows[] = {0, 0, -1};
    ASSERT_EQ(kxi_load_basis(g, many_rows, 3, many_cols, 4, &cnt), 0);
    EXPECT_EQ(cnt, 3);
    EXPECT_GE(g->cbas[0], 0);
    EXPECT_GE(g->cbas[1], 0);
    EXPECT_EQ(g->cbas[4], -1);
    EXPECT_GE(g->cbas[5], 0);
    expect_consistent(g);
}

TEST_F(Bases, ExchangeChecksAndLeavingCodes)
{
    make();
    KXI_spx_set_biden(g, g->cbas, g->rbas);
    expect_consistent(g);
    struct Case {
        int j, k, status, err;
    } cases[] = {
        {7, 4, -1, 2049}, {-1, 4, -1, 2049}, {0, 1, -1, 2043}, {4, 5, -1, 2043}, {0, 4, -5, 2025},
    };
    for (const auto &c : cases) EXPECT_EQ(kxi_spx_baschg(g, c.j, c.k, c.status, nullptr), c.err) << c.j << c.k;
    expect_consistent(g);
    int pos = -1;
    ASSERT_EQ(kxi_spx_baschg(g, 0, 5, -2, &pos), 0);
    EXPECT_EQ(pos, 1);
    EXPECT_EQ(g->cbas[5], -1); // a slack leaves at -1 whatever is asked
    EXPECT_EQ(g->rhsf[1], 'N');
    expect_consistent(g);
    ASSERT_EQ(kxi_spx_baschg(g, 3, 0, -2, nullptr), 0);
    EXPECT_EQ(g->cbas[0], -2); // finite upper bound 3
    // inconsistent positions
    g->rbas[g->cbas[3]] = 6;
    EXPECT_EQ(kxi_spx_baschg(g, 1, 3, -1, nullptr), 2044);
}

TEST_F(Bases, IdentityBasesAndStartingBasis)
{
    LpData d = basis_lp();
    d.lo[2] = d.up[2] = 2.0;
    make(d);
    KXI_spx_set_biden(g, g->cbas, g->rbas);
    EXPECT_EQ(g->cbas[2], -4);
    EXPECT_EQ(g->cbas[3], -3);
    EXPECT_EQ(g->cbas[0], -1);
    std::vector<int> st(7, 9);
    KXI_spx_set_biden2(g, st.data(), nullptr);
    EXPECT_EQ(st[2], -2);
    for (int i = 4; i < 7; ++i) EXPECT_EQ(st[i], 0);

    // m+1 basics given: the last is made nonbasic with one warning pair
    capture_log();
    g->prtfg = 1;
    std::vector<int> ini = {0, -1, -1, 0, 0, 0, -1};
    EXPECT_EQ(kxi_copy_inibas(g, ini.data(), 1), 3);
    EXPECT_EQ(g->cbas[5], -1);
    EXPECT_TRUE(logged("kxi_copy_inibas detected invalid initial basis"));
    EXPECT_TRUE(logged(" cbas[5]=-1, ok."));
    EXPECT_EQ(g->cbas[2], -4);
    expect_consistent(g);
    EXPECT_EQ(countbas(g, "test"), 0);
    // a position swap keeps the two arrays in step
    const int p0 = g->cbas[0], q = g->cbas[4];
    kxi_assign_basic2row(g, 0, q);
    EXPECT_EQ(g->cbas[0], q);
    EXPECT_EQ(g->cbas[4], p0);
    expect_consistent(g);
    kxi_assign_basic2row(g, 1, 0);  // nonbasic: nothing happens
    kxi_assign_basic2row(g, 0, -1); // no such position: nothing happens
    EXPECT_EQ(g->cbas[0], q);
    expect_consistent(g);
    g->cbas[6] = 0;
    EXPECT_EQ(countbas(g, "test"), 1);
}

TEST_F(Bases, LoadStartingPoint)
{
    LpData d = basis_lp();
    d.lo = {0, 0, -INF, 1};
    d.up = {10, 10, 4, 1};
    make(d);
    // superbasic values 2, -0.5 and -5 (column 2 is negated: 5 becomes -5)
    std::vector<int> st = {-1, -1, -1, -1, 0, 0, 0};
    std::vector<double> x = {2.0, -0.5, 5.0, 1.0, 0, 0, 0};
    ASSERT_EQ(g->cneg[2], 1);
    ASSERT_EQ(KXI_spx_loadbas(g, st.data(), x.data()), 0);
    ASSERT_EQ(g->nsuper, 3);
    EXPECT_EQ(g->superval[0], -0.5);
    EXPECT_EQ(g->superval[1], 2.0);
    EXPECT_EQ(g->superval[2], -5.0);
    EXPECT_EQ(g->superidx[2], 2);
    EXPECT_EQ(g->cbas[3], -4);
    EXPECT_EQ(g->slackbas, 0);
    EXPECT_EQ(g->xsol[2], -5.0);
    expect_consistent(g);
    // a second load replaces the lists without leaking them
    std::vector<double> x2 = {0.0, 3.0, 4.0, 1.0, 0, 0, 0};
    ASSERT_EQ(KXI_spx_loadbas(g, st.data(), x2.data()), 0);
    EXPECT_EQ(g->nsuper, 1);
}

TEST_F(Bases, LoadStartingPointDividesByColumnFactors)
{
    make();
    std::vector<double> cs = {2.0, 4.0, 1.0, 1.0};
    g->cscal = cs.data();
    g->scal = 1;
    std::vector<int> st = {-1, -1, -1, -1, 0, 0, 0};
    std::vector<double> x = {4.0, 8.0, 0.0, 0.0, 0, 0, 0};
    ASSERT_EQ(KXI_spx_loadbas(g, st.data(), x.data()), 0);
    EXPECT_EQ(g->xsol[0], 2.0);
    EXPECT_EQ(g->xsol[1], 2.0);
    g->cscal = nullptr;
}

} // namespace
