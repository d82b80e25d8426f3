/* What the reduced-model build carries over besides the linear data: the
 * conflict graph (edges between binaries that cost nothing pruned, strictly
 * below the tolerance at the complement literal and up to it at the
 * positive one; a graph of more than 10 edges handed out in reduced
 * numbering) and the perspective cuts over kept columns. */
#include <gtest/gtest.h>

#include <vector>

#include "env/memory.h"
#include "mip/branch/cgraph.h"
#include "mip/data/mip_fixture.h"
#include "model/persp_cuts.h"
#include "presolve/mip/driver_fixture.h"
#include "presolve/mip/mip_pre.h"
#include "presolve/mip_presolve_fixture.h"

namespace {

constexpr double kTol = 1e-10; /* the fixture's zero tolerance */

/* n binaries in one row sum x <= n - 1 with the given costs. */
mipfx::Dense binaries(const std::vector<double> &cost)
{
    const int n = static_cast<int>(cost.size());
    mipfx::Dense d;
    d.cost = cost;
    d.a = {std::vector<double>(n, 1.0)};
    d.types = "L";
    d.rhs = {n - 1.0};
    d.lb.assign(n, 0.0);
    d.ub.assign(n, 1.0);
    d.vartypes = std::string(n, 'B');
    return d;
}

struct Build {
    KXmodel red = nullptr;
    cgraph *out = nullptr;
    int status = -9;
    ~Build()
    {
        KXdeleteModel(&red);
        cgraph_destroy(&out);
    }
    int run(KXmodel model, mippre_fx::Work &w)
    {
        qp_transfer qpt{};
        return setup_red_model(&red, model, &w.stack, &w.lp, &w.ip, w.colstat.data(), 1, w.pd.lb, w.pd.ub,
                               w.pd.rhs, w.cost.data(), &status, &w.pd, &out, nullptr, &qpt, &w.pam, 0);
    }
};

TEST(ReducedGraph, ZeroCostBinariesLoseTheirCheapEdges)
{
    /* columns 0 and 2 cost nothing, column 1 exactly the tolerance */
    mipfx::Model m;
    ASSERT_EQ(m.load(binaries({0.0, kTol, 0.0, 5.0})), 0);
    mippre_fx::Work w;
    ASSERT_EQ(w.setup(m), 0);
    cgraph *g = w.graph;
    const int nc = g->ncols;
    struct Edge {
        int a, b;
        bool kept;
    };
    const Edge edges[] = {
        {0 + nc, 1, true},       /* complement of a free binary, cost exactly the tolerance: kept */
        {0, 1 + nc, false},      /* its positive literal, the same neighbour: pruned */
        {1, 2, true},            /* column 1 costs the tolerance: all its edges stay */
        {2, 3 + nc, true},       /* the neighbour costs 5 */
        {0 + nc, 2 + nc, false}, /* both free */
        {0, 2, false},
    };
    for (const Edge &e : edges) ASSERT_EQ(cgraph_add_edge(g, e.a, e.b, 1, 0), 1);
    Build b;
    ASSERT_EQ(b.run(m, w), 0);
    ASSERT_EQ(b.status, 1);
    for (const Edge &e : edges)
        EXPECT_EQ(cgraph_exsist_egde(g, e.a, e.b) != 0, e.kept) << e.a << " - " << e.b;
    EXPECT_EQ(b.out, nullptr); /* 3 edges left: none handed out */
}

/* Column 0 is removed; the rest keep all their edges (every cost 1).  More
 * than 10 edges: handed out over the reduced columns; exactly 10: not. */
TEST(ReducedGraph, LargeGraphsAreHandedOutRenumbered)
{
    for (const int nedges : {10, 11}) {
        SCOPED_TRACE(nedges);
        mipfx::Model m;
        ASSERT_EQ(m.load(binaries(std::vector<double>(9, 1.0))), 0);
        mippre_fx::Work w;
        ASSERT_EQ(w.setup(m), 0);
        cgraph *g = w.graph;
        const int nc = g->ncols;
        /* a path over columns 1..8 at the positive literals (7 edges), then
         * complement edges 1-3, 2-4, 3-5 and 4-6 as far as needed */
        std::vector<std::pair<int, int>> added;
        for (int j = 1; j < 8; ++j) added.push_back({j, j + 1});
        for (int j = 1; static_cast<int>(added.size()) < nedges; ++j) added.push_back({j + nc, j + 2 + nc});
        for (const auto &e : added) ASSERT_EQ(cgraph_add_edge(g, e.first, e.second, 1, 0), 1);
        ASSERT_EQ(cgraph_add_edge(g, 0, 1, 1, 0), 1); /* goes with column 0 */
        w.colstat[0] = -1;                             /* removed: empty, fixed at 0 */
        w.pd.ub[0] = 0.0;
        Build b;
        ASSERT_EQ(b.run(m, w), 0);
        ASSERT_EQ(b.status, 1);
        if (nedges == 10) {
            EXPECT_EQ(b.out, nullptr);
            continue;
        }
        ASSERT_NE(b.out, nullptr);
        const int rn = b.out->ncols;
        EXPECT_GE(rn, 8);
        for (const auto &e : added) {
            const int a = e.first < nc ? e.first - 1 : e.first - nc - 1 + rn;
            const int c = e.second < nc ? e.second - 1 : e.second - nc - 1 + rn;
            EXPECT_TRUE(cgraph_exsist_egde(b.out, a, c)) << e.first << " - " << e.second;
        }
        int deg = 0;
        cgraph_get_adj_edges(b.out, 0, &deg, nullptr);
        EXPECT_EQ(deg, 1); /* reduced column 0 (original 1): only its path edge */
    }
}

/* x0 fixed at 2 (removed by presolve), y and w continuous, z binary;
 * cuts over (y, w, z) and over (x0, w, z), attached to the user's model. */
void load_with_cuts(mipfx::Model &m)
{
    mipfx::Dense d;
    d.cost = {1, -1, -1, 1};
    d.a = {{1, 1, 1, 0}, {0, 1, 0, -10}};
    d.types = "LL";
    d.rhs = {12, 0};
    d.lb = {2, 0, 0, 0};
    d.ub = {2, 10, 10, 1};
    d.vartypes = "CCCB";
    ASSERT_EQ(m.load(d), 0);
    PerspectiveCuts *pc = nullptr;
    ASSERT_EQ(KXI_BytesCalloc(reinterpret_cast<void **>(&pc), sizeof *pc, __FILE__, __LINE__), 0);
    static_cast<KXmodel>(m)->persp_cuts = pc;
    ASSERT_EQ(DoubleCalloc(&pc->value, 2, __FILE__, __LINE__), 0);
    for (int **p : {&pc->col_y, &pc->col_w, &pc->col_z}) ASSERT_EQ(IntCalloc(p, 2, __FILE__, __LINE__), 0);
    pc->count = pc->capacity = 2;
    pc->value[0] = 1.5, pc->col_y[0] = 1, pc->col_w[0] = 2, pc->col_z[0] = 3;
    pc->value[1] = 2.5, pc->col_y[1] = 0, pc->col_w[1] = 2, pc->col_z[1] = 3;
}

TEST(ReducedCarry, PerspectiveCutsOverKeptColumnsAreRenumbered)
{
    mipfx::Model m;
    load_with_cuts(m);
    const drvfx::Snapshot before(m);
    drvfx::Presolved p;
    ASSERT_EQ(p.run(m), 0);
    ASSERT_EQ(p.status, 1);
    EXPECT_TRUE(drvfx::Snapshot(m) == before);
    EXPECT_EQ(static_cast<PerspectiveCuts *>(static_cast<KXmodel>(m)->persp_cuts)->count, 2);
    const auto *rc = static_cast<const PerspectiveCuts *>(p.red->persp_cuts);
    ASSERT_NE(rc, nullptr);
    ASSERT_EQ(rc->count, 1);
    EXPECT_EQ(rc->value[0], 1.5);
    EXPECT_EQ(rc->col_y[0], 0);
    EXPECT_EQ(rc->col_w[0], 1);
    EXPECT_EQ(rc->col_z[0], 2);

    /* every allocation failing in turn: no reduced model or a whole one,
     * nothing leaked (ASan), the user's model and cuts untouched */
    uint64_t clean = 0;
    {
        drvfx::Presolved q;
        kxi_test_fail_alloc_from(0);
        ASSERT_EQ(q.run(m), 0);
        clean = kxi_test_alloc_count();
    }
    for (uint64_t k = 1; k <= clean; ++k) {
        drvfx::Presolved q;
        kxi_test_fail_alloc_from(k);
        const int code = q.run(m);
        kxi_test_fail_alloc_from(0);
        if (code != 0 || q.status != 1) {
            EXPECT_EQ(q.red, nullptr) << k;
        }
        EXPECT_TRUE(drvfx::Snapshot(m) == before) << k;
    }
    EXPECT_EQ(static_cast<PerspectiveCuts *>(static_cast<KXmodel>(m)->persp_cuts)->count, 2);
}

} // namespace
