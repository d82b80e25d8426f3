/* Probing helpers and GUB fixing: marks and conflict edges of a probe,
 * the combination of two probes, the cost test of a move, GUB fixing at
 * the top and at a node. */
#include <gtest/gtest.h>

#include <random>

#include "analysis_fixture.h"
#include "env/memory.h"
#include "mip/analysis/analysis_int.h"
#include "mip/bnb/tree_fixture.h"
#include "mip/branch/cgraph.h"
#include "mip/tighten/enum_support.h"

namespace {

using anafx::Loaded;

/* Binaries without cost unless given. */
mipfx::Dense bins(int n, const std::vector<std::vector<double>> &rows, const std::string &types,
                  const std::vector<double> &rhs, std::vector<double> cost = {})
{
    return bnbfx::binary_model(rows, types, rhs, cost.empty() ? std::vector<double>(n, 0.0) : cost);
}

void set_int(bnb &b, int j, int lo, int up)
{
    const int k = b.ipdata.col2int[j];
    b.ipdata.ilb[k] = lo;
    b.ipdata.iub[k] = up;
}

TEST(ProbeHelpers, EdgesOnlyForImplicationsNoMarkedRowStates)
{
    /* j = 0.  A (GUB): j + k1 <= 1.  B (plant location): j + 2 k2 + k3 <= 2.
     * C (other): j + k4 <= 1. */
    Loaded L(bins(5, {{1, 1, 0, 0, 0}, {1, 0, 2, 1, 0}, {1, 0, 0, 0, 1}}, "LLL", {1, 2, 1}));
    L.row_class(0, 3);
    L.row_class(1, 6);
    L.row_class(2, 2);
    std::vector<int> rmark(L.m, 0), cmark(L.n, 0);
    setup_markers(&L.b, rmark.data(), cmark.data(), nullptr, 0, 0);
    EXPECT_EQ(rmark[0], 1);
    EXPECT_EQ(rmark[1], 2);
    EXPECT_EQ(rmark[2], 0);
    set_int(L.b, 0, 1, 1);
    for (int k = 1; k <= 4; ++k) set_int(L.b, k, 0, 0);
    bnb_update_cgraph_probe(&L.b, 0, cmark.data(), rmark.data());
    ASSERT_NE(L.b.cgraph, nullptr);
    EXPECT_FALSE(cgraph_exsist_egde(L.b.cgraph, 0, 1)); /* stated by the GUB row */
    EXPECT_FALSE(cgraph_exsist_egde(L.b.cgraph, 0, 2)); /* coefficient above 1.5 in the marked row */
    EXPECT_TRUE(cgraph_exsist_egde(L.b.cgraph, 0, 3));
    EXPECT_TRUE(cgraph_exsist_egde(L.b.cgraph, 0, 4));
}

/* Property: with the probe's bounds the exact implications of random
 * binary models, the edges never exclude a feasible point. */
TEST(ProbeHelpers, ProbeEdgesKeepEveryFeasiblePoint)
{
    std::mt19937 rng(9209);
    int edges = 0;
    for (int trial = 0; trial < 120; ++trial) {
        const mipfx::Dense d = enumfx::random_ip(rng, 5, 0);
        const auto pts = enumfx::feasible_points(d, std::vector<int>(5, 0), std::vector<int>(5, 1));
        for (int j = 0; j < 5; ++j)
            for (int v = 0; v < 2; ++v) {
                std::vector<int> lo(5, 1), hi(5, 0);
                int cnt = 0;
                for (const auto &p : pts) {
                    if (p.x[j] != v) continue;
                    ++cnt;
                    for (int k = 0; k < 5; ++k) lo[k] = std::min(lo[k], p.x[k]), hi[k] = std::max(hi[k], p.x[k]);
                }
                if (cnt == 0) continue;
                Loaded L(d);
                std::vector<int> rmark(L.m, 0), cmark(L.n, 0);
                setup_markers(&L.b, rmark.data(), cmark.data(), nullptr, j, 0);
                for (int k = 0; k < 5; ++k) set_int(L.b, k, lo[k], hi[k]);
                bnb_update_cgraph_probe(&L.b, j, cmark.data(), rmark.data());
                if (!L.b.cgraph) continue;
                for (int u = 0; u < 10; ++u) {
                    int c = 0;
                    cgraph_get_adj_edges(L.b.cgraph, u, &c, nullptr);
                    std::vector<int> adj(c);
                    cgraph_get_adj_edges(L.b.cgraph, u, &c, adj.data());
                    for (const int w : adj) {
                        ++edges;
                        for (const auto &p : pts) {
                            const bool hu = u < 5 ? p.x[u] == 1 : p.x[u - 5] == 0;
                            const bool hw = w < 5 ? p.x[w] == 1 : p.x[w - 5] == 0;
                            EXPECT_FALSE(hu && hw) << "trial " << trial << " edge " << u << "-" << w;
                        }
                    }
                }
            }
    }
    EXPECT_GT(edges, 0);
}

TEST(ProbeHelpers, CombiningTwoProbes)
{
    /* binaries j, k1, k2 and continuous c1, c2 in [0, 10] */
    mipfx::Dense d;
    d.cost = {0, 0, 0, 0, 0};
    d.a = {{1, 1, 1, 1, 1}};
    d.types = "L";
    d.rhs = {100};
    d.lb = {0, 0, 0, 0, 0};
    d.ub = {1, 1, 1, 10, 10};
    d.vartypes = "BBBCC";
    Loaded L(d);
    bnb &b = L.b;
    const int nint = b.ipdata.nint;
    std::vector<int> slb(nint, 0), sub(nint, 1), cols(L.n);
    std::vector<double> pairs(2 * L.n), plb(L.n), pub(L.n);
    for (int j = 0; j < L.n; ++j) plb[j] = b.col_lb[j], pub[j] = b.col_ub[j];
    int count = 0, nchange = 0;
    /* first probe: k1 at 1, k2 at 0, c1 >= 3e-6, c2 >= 2 */
    set_int(b, 0, 1, 1);
    set_int(b, 1, 1, 1);
    set_int(b, 2, 0, 0);
    plb[3] = 3e-6;
    plb[4] = 2;
    check_collist(&b, &count, cols.data(), pairs.data(), plb.data(), pub.data(), slb.data(), sub.data(), &nchange, 0,
                  1, nullptr);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(plb[3], 0.0); /* the probe's continuous bounds go back to the top's */
    /* second probe: k1 at 0, k2 at 0, c1 >= 4e-6, c2 >= 3 */
    set_int(b, 0, 0, 0);
    set_int(b, 1, 0, 0);
    set_int(b, 2, 0, 0);
    plb[3] = 4e-6;
    plb[4] = 3;
    check_collist(&b, &count, cols.data(), pairs.data(), plb.data(), pub.data(), slb.data(), sub.data(), &nchange, 0,
                  0, nullptr);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(cols[0], 2);
    EXPECT_EQ(b.col_ub[2], 0.0);
    EXPECT_EQ(b.col_lb[1], 0.0);
    EXPECT_EQ(b.col_ub[1], 1.0);
    EXPECT_EQ(b.col_lb[3], 0.0); /* tightened by less than the tolerance */
    EXPECT_EQ(b.col_lb[4], 2.0);
}

TEST(ProbeHelpers, CostTestOfAZeroCostColumn)
{
    Loaded L(bins(3, {{0, 1, 1}}, "G", {0}, {0, 2, 3}));
    bnb &b = L.b;
    std::vector<int> list(L.n + L.m, 0), cm(L.n, 0), rm(L.m, 0);
    struct Case {
        int kind;
        double x;
        int want;
    };
    /* minimum 0, maximum 5: kind 1 budget x - 0, kind 0 budget x - 5 */
    const Case cases[] = {{1, 0.0, -1}, {1, 1.0, 0}, {0, 5.0, -1}, {0, 4.0, 0}};
    for (const Case &c : cases) {
        EXPECT_EQ(probe_fix_j_imply_cost(0, 1, &b, b.col_lb, b.col_ub, c.kind, c.x, list.data(), cm.data(), rm.data()),
                  c.want)
            << c.kind << " " << c.x;
        for (int v : cm) EXPECT_EQ(v, 0);
        for (int v : rm) EXPECT_EQ(v, 0);
    }
}

TEST(ProbeHelpers, GubFixingAtTheTop)
{
    for (int v = 0; v < 2; ++v) {
        Loaded L(bins(3, {{1, 1, 1}}, "L", {1}));
        L.row_class(0, 3);
        set_int(L.b, 0, v, v);
        int cnt = -1;
        EXPECT_EQ(gub_fixing(&L.b, 0, -1, &cnt), 0);
        EXPECT_EQ(cnt, v ? 2 : 0);
        for (int k = 1; k < 3; ++k) EXPECT_EQ(L.b.col_ub[k], v ? 0.0 : 1.0);
    }
}

TEST(ProbeHelpers, GubFixingAtANode)
{
    bnbfx::LoadedTree T(bins(3, {{1, 1, 1}}, "L", {1}), true);
    bnb &b = T.b;
    b.lpdata.rclass[0] = 3;
    const int c = T.add_child(b.top_node, MOD_LB, 0, 1, 0.0, true, 1);
    set_int(b, 0, 1, 1);
    int cnt = 0;
    ASSERT_EQ(gub_fixing(&b, 0, c, &cnt), 0);
    EXPECT_EQ(cnt, 2);
    std::vector<int> codes;
    for (int e = T.nd(c).bin_list; e >= 0; e = b.node_pool.bins[e].next) codes.push_back(b.node_pool.bins[e].code);
    EXPECT_EQ(codes, (std::vector<int>{~2, ~1}));

    /* no entry left: the first fixing stays, the second gives 2001 */
    set_int(b, 1, 0, 1);
    set_int(b, 2, 0, 1);
    const int c2 = T.add_child(b.top_node, MOD_LB, 0, 1, 0.0, true, 1);
    node_pool &pool = b.node_pool;
    pool.bin_nfree = 0;
    pool.bin_used = pool.bin_capacity - 1;
    kxi_test_fail_alloc_from(1);
    const int rc = gub_fixing(&b, 0, c2, &cnt);
    kxi_test_fail_alloc_from(0);
    EXPECT_EQ(rc, KXERR_OUT_OF_MEMORY);
    EXPECT_EQ(b.ipdata.iub[b.ipdata.col2int[1]], 0);
    EXPECT_EQ(b.ipdata.iub[b.ipdata.col2int[2]], 1);
}

}  // namespace
