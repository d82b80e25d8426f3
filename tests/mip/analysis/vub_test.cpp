/* Variable upper bounds: switch forms and order, ratio bounds, flow
 * propagation, publication, row pairs and the conflict edges of
 * single-slack equality rows. */
#include <gtest/gtest.h>

#include <random>

#include "analysis_fixture.h"
#include "mip/analysis/analysis_int.h"
#include "mip/branch/cgraph.h"
#include "mip/tighten/enum_support.h"

namespace {

using anafx::Loaded;

/* Columns: x (continuous [0, 10]) then the binaries; one row per entry of
 * rows, each a <= row of the given coefficients, class 12. */
mipfx::Dense switch_model(const std::vector<std::vector<double>> &rows, const std::vector<double> &rhs, int nbin)
{
    mipfx::Dense d;
    const int n = 1 + nbin;
    d.cost.assign(n, 0);
    d.a = rows;
    d.types.assign(rows.size(), 'L');
    d.rhs = rhs;
    d.lb.assign(n, 0);
    d.ub.assign(n, 1);
    d.ub[0] = 10;
    d.vartypes = "C" + std::string(nbin, 'B');
    return d;
}

TEST(Vub, PureBinaryProblemPublishesNothing)
{
    mipfx::Dense d;
    d.cost = {1, 1};
    d.a = {{1, -1}};
    d.types = "L";
    d.rhs = {0};
    d.lb = {0, 0};
    d.ub = {1, 1};
    d.vartypes = "BB";
    Loaded L(d);
    L.row_class(0, 12);
    EXPECT_EQ(setup_ivbndup(&L.b, nullptr), 0);
    EXPECT_EQ(L.b.vub_switch, nullptr);
    EXPECT_EQ(L.b.vub_len, 0);
}

TEST(Vub, DirectAndComplementedSwitchRows)
{
    struct Case {
        std::vector<double> row;
        double rhs;
        int want; /* vub_switch of x, in terms of n = 2 */
    };
    const Case cases[] = {
        {{1, -5}, 1e-11, 2},  /* x <= 5 y: y + 1 */
        {{1, 5}, 5, 4},       /* x <= 5 (1 - y): y + n + 1 */
        {{1, 5}, 4, 0},       /* neither form */
        {{-1, 5}, 0, 0},      /* flow coefficient of the wrong sign */
    };
    for (const Case &c : cases) {
        Loaded L(switch_model({c.row}, {c.rhs}, 1));
        L.row_class(0, 12);
        ASSERT_EQ(setup_ivbndup(&L.b, nullptr), 0);
        if (c.want == 0) {
            EXPECT_EQ(L.b.vub_switch, nullptr);
            continue;
        }
        ASSERT_NE(L.b.vub_switch, nullptr);
        EXPECT_EQ(L.b.vub_switch[0], c.want);
        EXPECT_EQ(L.b.vub_len, 2);
        EXPECT_EQ(L.b.vub_single_row, 1);
        EXPECT_TRUE(L.b.lpdata.cflag[1] & ANA_CF_VUB_SWITCH);
    }
}

TEST(Vub, SwitchWithSmallerTopValueComesFirst)
{
    /* x <= 5 y1 and x <= 5 (1 - y2); top values y1 = 0.7, y2 = 0.9 (0.1 complemented) */
    Loaded L(switch_model({{1, -5, 0}, {1, 0, 5}}, {0, 5}, 2));
    L.row_class(0, 12);
    L.row_class(1, 12);
    L.b.node_sol.x[1] = 0.7;
    L.b.node_sol.x[2] = 0.9;
    ASSERT_EQ(setup_ivbndup(&L.b, nullptr), 0);
    const int n = 3;
    ASSERT_EQ(L.b.vub_len, 2 * n); /* one column with two rows: 2M > W */
    EXPECT_EQ(L.b.vub_switch[0], -(2 + n + 1)); /* two rows: negated */
    EXPECT_EQ(L.b.vub_switch2[0], 1 + 1);       /* not above two: kept */
    EXPECT_EQ(L.b.vub_single_row, 0);
}

TEST(Vub, RatioBoundsNeverReplaceABinarySwitch)
{
    /* columns: x continuous, y binary, g1, g2 general integers */
    for (int order = 0; order < 2; ++order) {
        mipfx::Dense d;
        d.cost = {0, 0, 0, 0};
        std::vector<std::vector<double>> rows = {{1, -5, 0, 0}, {1, 0, -3, 0}, {1, 0, 0, -2}};
        if (order) std::swap(rows[0], rows[2]);
        d.a = rows;
        d.types = "LLL";
        d.rhs = {0, 0, 0};
        d.lb = {0, 0, 0, 0};
        d.ub = {10, 1, 5, 5};
        d.vartypes = "CBII";
        Loaded L(d);
        for (int i = 0; i < 3; ++i) L.row_class(i, rows[i][1] != 0 ? 12 : 17);
        ASSERT_EQ(setup_ivbndup(&L.b, nullptr), 0);
        ASSERT_NE(L.b.vub_switch, nullptr);
        EXPECT_EQ(std::abs(L.b.vub_switch[0]), 2) << "order " << order;
    }
    /* without the binary the smaller ratio wins */
    mipfx::Dense d;
    d.cost = {0, 0, 0};
    d.a = {{1, -3, 0}, {1, 0, -2}};
    d.types = "LL";
    d.rhs = {0, 0};
    d.lb = {0, 0, 0};
    d.ub = {10, 5, 5};
    d.vartypes = "CII";
    Loaded L(d);
    L.row_class(0, 17);
    L.row_class(1, 17);
    ASSERT_EQ(setup_ivbndup(&L.b, nullptr), 0);
    ASSERT_NE(L.b.vub_ratio, nullptr);
    EXPECT_EQ(L.b.vub_switch[0], 3);
    EXPECT_DOUBLE_EQ(L.b.vub_ratio[0], 2.0);
}

TEST(Vub, FlowRowPassesTheInflowSwitchOn)
{
    /* x0 <= 5 y; -x0 + e1 + e2 - o <= 0 with the other inflow o fixed at 0 */
    mipfx::Dense d;
    d.cost = {0, 0, 0, 0, 0};
    d.a = {{1, -5, 0, 0, 0}, {-1, 0, 1, 1, -1}};
    d.types = "LL";
    d.rhs = {0, 0};
    d.lb = {0, 0, 0, 0, 0};
    d.ub = {10, 1, 10, 10, 0};
    d.vartypes = "CBCCC";
    Loaded L(d);
    L.row_class(0, 12);
    L.row_class(1, 9);
    ASSERT_EQ(setup_ivbndup(&L.b, nullptr), 0);
    ASSERT_NE(L.b.vub_switch, nullptr);
    EXPECT_EQ(L.b.vub_switch[2], 2);
    EXPECT_EQ(L.b.vub_switch[3], 2);
    EXPECT_EQ(L.b.vub_switch[4], 0);
}

TEST(Vub, ManyMultiplySwitchedColumnsDoubleTheList)
{
    /* 11 continuous columns each switched by two binaries */
    const int k = 11, n = k + 2;
    mipfx::Dense d;
    d.cost.assign(n, 0);
    d.lb.assign(n, 0);
    d.ub.assign(n, 1);
    d.vartypes = std::string(k, 'C') + "BB";
    for (int j = 0; j < k; ++j) {
        d.ub[j] = 10;
        for (int y = 0; y < 2; ++y) {
            std::vector<double> r(n, 0.0);
            r[j] = 1;
            r[k + y] = -5;
            d.a.push_back(r);
            d.types += 'L';
            d.rhs.push_back(0);
        }
    }
    Loaded L(d);
    for (int i = 0; i < L.m; ++i) L.row_class(i, 12);
    ASSERT_EQ(setup_ivbndup(&L.b, nullptr), 0);
    EXPECT_EQ(L.b.vub_len, 2 * n);
    for (int j = 0; j < k; ++j) EXPECT_LT(L.b.vub_switch[j], 0);
}

TEST(Vub, FixedColumnsMoveTheSingleSlackResidualAcross)
{
    /* 2 x1 + x2 + x3 - f = 3 with f fixed at 1: the only point is
     * (1, 1, 1); no column meets the residual 4, so no edge may exclude it */
    mipfx::Dense d;
    d.cost = {1, 1, 1, 0};
    d.a = {{2, 1, 1, -1}};
    d.types = "E";
    d.rhs = {3};
    d.lb = {0, 0, 0, 1};
    d.ub = {1, 1, 1, 1};
    d.vartypes = "BBBC";
    Loaded L(d);
    L.row_class(0, 2);
    L.b.lpdata.rflag[0] |= LPD_RF_INTCOEF;
    std::vector<int> prio(4, 0);
    ASSERT_EQ(setup_ivbndup(&L.b, prio.data()), 0);
    EXPECT_FALSE(L.b.lpdata.rflag[0] & ANA_RF_ONE_SLACK);
    if (L.b.cgraph) {
        EXPECT_FALSE(cgraph_exsist_egde(L.b.cgraph, 0, 1));
        EXPECT_FALSE(cgraph_exsist_egde(L.b.cgraph, 0, 2));
    }
}

TEST(Vub, RowPairsStopAtTheirRoomAndBinaryMarkersArePassedOver)
{
    /* x1 + x2 <= 5 three times (class 8) and x1 + x2 - 10 y <= 0 three
     * times (class 7): nine qualifying pairs for six rows */
    mipfx::Dense d;
    d.cost = {0, 0, 0};
    for (int t = 0; t < 3; ++t) d.a.push_back({1, 1, 0});
    for (int t = 0; t < 3; ++t) d.a.push_back({1, 1, -10});
    d.types = "LLLLLL";
    d.rhs = {5, 5, 5, 0, 0, 0};
    d.lb = {0, 0, 0};
    d.ub = {10, 10, 1};
    d.vartypes = "CCB";
    Loaded L(d);
    for (int i = 0; i < 3; ++i) L.row_class(i, 8);
    for (int i = 3; i < 6; ++i) L.row_class(i, 7);
    ASSERT_EQ(setup_ivbndup(&L.b, nullptr), 0);
    EXPECT_EQ(L.b.n_bigm_pairs, L.m);
    EXPECT_EQ(L.b.bigm_pairs[0], 0);
    EXPECT_EQ(L.b.bigm_pairs[1], 3);
    EXPECT_TRUE(L.scratch_clear());

    /* a binary carrying a marker (2n + x + 1) in a bounding row */
    mipfx::Dense e;
    e.cost = {0, 1, 0};
    e.a = {{1, -5, 0}, {0, 1, 1}};
    e.types = "LL";
    e.rhs = {0, 1};
    e.lb = {0, 0, 0};
    e.ub = {4, 1, 1};
    e.vartypes = "IBB";
    Loaded M(e);
    M.row_class(0, 12);
    M.row_class(1, 8);
    M.b.lpdata.cflag[1] |= LPD_CF_ONELOCK;
    ASSERT_EQ(setup_ivbndup(&M.b, nullptr), 0);
    ASSERT_NE(M.b.vub_switch, nullptr);
    EXPECT_EQ(M.b.vub_switch[1], 2 * 3 + 0 + 1);
    EXPECT_EQ(M.b.n_bigm_pairs, 0);
    EXPECT_TRUE(M.scratch_clear());
}

/* Property: the edges of single-slack equality rows keep every feasible
 * point of random small models. */
TEST(Vub, SingleSlackEdgesKeepEveryFeasiblePoint)
{
    std::mt19937 rng(2121);
    int checked = 0;
    for (int trial = 0; trial < 300; ++trial) {
        const int n = 4 + static_cast<int>(rng() % 3);
        mipfx::Dense d;
        d.lb.assign(n, 0);
        d.ub.assign(n, 1);
        d.vartypes.assign(n, 'B');
        for (int j = 0; j < n; ++j) d.cost.push_back(static_cast<double>(static_cast<int>(rng() % 7) - 2));
        d.vartypes[n - 1] = 'I';
        d.ub[n - 1] = 3;
        if (rng() % 2) d.lb[0] = d.ub[0] = 1; /* a fixed column */
        const int m = 1 + static_cast<int>(rng() % 3);
        for (int i = 0; i < m; ++i) {
            std::vector<double> a(n);
            for (int j = 0; j < n; ++j) a[j] = static_cast<double>(static_cast<int>(rng() % 7) - 3);
            d.a.push_back(a);
            d.types += i == 0 ? 'E' : (rng() % 2 ? 'L' : 'G');
            d.rhs.push_back(static_cast<double>(static_cast<int>(rng() % 5) - 1));
        }
        std::vector<int> lo(n), hi(n);
        for (int j = 0; j < n; ++j) lo[j] = static_cast<int>(d.lb[j]), hi[j] = static_cast<int>(d.ub[j]);
        const auto pts = enumfx::feasible_points(d, lo, hi);
        Loaded L(d);
        L.row_class(0, 2);
        L.b.lpdata.rflag[0] |= LPD_RF_INTCOEF;
        std::vector<int> prio(n, 0);
        ASSERT_EQ(setup_ivbndup(&L.b, prio.data()), 0);
        if (!L.b.cgraph) continue;
        for (const auto &p : pts) {
            for (int u = 0; u < n; ++u)
                for (int v = u + 1; v < n; ++v)
                    for (int su = 0; su < 2; ++su)
                        for (int sv = 0; sv < 2; ++sv) {
                            if (p.x[u] != (su ? 0 : 1) || p.x[v] != (sv ? 0 : 1)) continue;
                            EXPECT_FALSE(cgraph_exsist_egde(L.b.cgraph, u + su * n, v + sv * n))
                                << "trial " << trial << " edge " << u << "/" << v;
                        }
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
}

}  // namespace
