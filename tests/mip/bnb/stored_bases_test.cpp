/* Stored bases of nodes: a stored basis brings a node's LP back without
 * iterations, it is fitted to bounds that went infinite, the pool grows
 * only as far as the node's depth allows, and a missing basis is logged. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mip/bandb_pam.h"
#include "mip/bnb/bnb_load.h"
#include "mip/bnb/node_lp.h"
#include "mip/data/mip_fixture.h"
#include "model/model.h"
#include "simplex/splex_pam.h"

namespace {

void collect(KXmodel, const char *line, void *data) { static_cast<std::string *>(data)->append(line); }

/* p0033 loaded and its root LP solved, with a node pool of `nodes` records
 * and a basis pool of `slots` slots; node 0 is the root. */
struct Fixture {
    mipfx::Model model;
    bnb b{};
    std::vector<int> buf;
    std::string log;
    int root = -1;
    ~Fixture() { bnb_unload(&b); }
    void set_up(int nodes, int slots)
    {
        ASSERT_EQ(model.read("miplib3/p0033.mps.gz"), 0);
        model.get()->SplexPam->mip_mode = 1;
        BandBPam *pam = model.get()->BandBPam;
        const lt_time t0 = lt_get_cputime();
        ASSERT_EQ(bnb_load(&b, model, nullptr, pam, pam, t0, 0, 0, t0, nullptr, nullptr, 0), 0);
        int st = 0, suspect = 0;
        bnb_optimizeLP(&b, &st, BNB_LPKIND_TOP, nullptr, 0, &suspect, -1, -1, -1e30, 0, 0, 2);
        ASSERT_TRUE(st == 1 || st == 2);
        const int n = b.lpdata.n, m = b.lpdata.m;
        ASSERT_EQ(node_create_NodePool(&b.node_pool, nodes, 0, 0, b.ipdata.nbin, model), 0);
        root = new_node(-1, 0);
        if (slots < 0) {
            /* just more bytes of bases than 8 per node record */
            const int rec_size = (n + 3) / 4 + (m + 7) / 8 + 1;
            slots = 8 * b.node_pool.capacity / rec_size + 1;
        }
        ASSERT_EQ(node_create_BasicPool(&b.basic_pool, slots, n, m, 0), 0);
        buf.assign(static_cast<size_t>(n + m) + 8, 0);
    }
    int new_node(int parent, int depth)
    {
        int nd = -1;
        EXPECT_EQ(node_get_freeNode(&b.node_pool, &nd), 0);
        node_initialize(nd, parent, depth, &b.node_pool);
        b.node_pool.nodes[nd].basis = -1;
        return nd;
    }
    int solve_node()
    {
        int st = 0, suspect = 0;
        bnb_optimizeLP(&b, &st, BNB_LPKIND_NODE, nullptr, 0, &suspect, -1, -1, -1e30, 0, 0, 18);
        return st;
    }
};

TEST(StoredBases, AStoredBasisRestartsItsNodeWithoutIterations)
{
    Fixture f;
    f.set_up(8, 8);
    const int slot = bnb_storebasic_pool(&f.b, f.root, f.buf.data());
    ASSERT_GE(slot, 0);
    EXPECT_EQ(f.b.node_pool.nodes[f.root].basis, slot);

    /* another LP moves the model's basis away */
    KXmodel m = f.model;
    int j = -1;
    for (int k = 0; k < f.b.lpdata.n && j < 0; ++k)
        if (m->sol->col_status[k] >= 0 && m->sol->x[k] > 1e-6) j = k;
    ASSERT_GE(j, 0);
    const double up = m->upper[j], zero = 0;
    ASSERT_EQ(KXmodifyUpperBounds(m, 1, &j, &zero), 0);
    const int st = f.solve_node();
    ASSERT_TRUE(st == 1 || st == 2 || st == 3);
    ASSERT_EQ(KXmodifyUpperBounds(m, 1, &j, &up), 0);

    int rows = -7;
    EXPECT_EQ(bnb_loadbasic_pool(&f.b, f.root, f.buf.data(), nullptr, &rows, 0), 0);
    EXPECT_EQ(rows, f.b.lpdata.m);
    EXPECT_EQ(f.b.top_sol_loaded, 2);
    const int st2 = f.solve_node();
    ASSERT_TRUE(st2 == 1 || st2 == 2);
    EXPECT_EQ(f.b.node_lp.call_sim_iters, 0);

    /* a nonlinear search stores nothing */
    f.b.nonlinear = 1;
    EXPECT_EQ(bnb_storebasic_pool(&f.b, f.root, f.buf.data()), -1);
    EXPECT_EQ(f.b.node_pool.nodes[f.root].basis, -1);
}

TEST(StoredBases, ABoundGoneInfiniteMovesItsColumnToTheOtherBound)
{
    Fixture f;
    f.set_up(8, 8);
    ASSERT_GE(bnb_storebasic_pool(&f.b, f.root, f.buf.data()), 0);
    KXmodel m = f.model;
    const int n = f.b.lpdata.n;
    int at_up = -1, at_lo = -1;
    for (int j = 0; j < n; ++j) {
        if (f.buf[j] == -2 && at_up < 0) at_up = j;
        if (f.buf[j] == -1 && at_lo < 0) at_lo = j;
    }
    ASSERT_GE(at_up, 0);
    ASSERT_GE(at_lo, 0);
    const double inf = 1e30, minf = -1e30;
    ASSERT_EQ(KXmodifyUpperBounds(m, 1, &at_up, &inf), 0);
    ASSERT_EQ(KXmodifyLowerBounds(m, 1, &at_lo, &minf), 0);
    std::fill(f.buf.begin(), f.buf.end(), 99);
    bnb_loadbasic_pool(&f.b, f.root, f.buf.data(), nullptr, nullptr, 0);
    EXPECT_EQ(f.buf[at_up], -1);
    EXPECT_EQ(f.buf[at_lo], -2);
}

TEST(StoredBases, DeepNodesGetNoRoomInAPoolLargeNextToTheNodes)
{
    for (int keep : {0, 1}) {
        SCOPED_TRACE(keep);
        Fixture f;
        f.set_up(4, -1);
        ASSERT_EQ(f.b.basic_pool.bits_form, 1);
        f.b.strat.keep_in_mem = keep;
        const int deep = f.new_node(f.root, 60), shallow = f.new_node(f.root, 10);
        const int slots = f.b.basic_pool.nslots;
        ASSERT_LT(8LL * f.b.node_pool.capacity, static_cast<long long>(slots) * f.b.basic_pool.rec_size);
        for (int k = 0; k < slots; ++k) ASSERT_GE(bnb_storebasic_pool(&f.b, -1, f.buf.data()), 0);
        if (!keep) {
            /* full and large: no room for a deep node, 51 - depth more slots
             * for a shallow one */
            EXPECT_EQ(bnb_storebasic_pool(&f.b, deep, f.buf.data()), -1);
            EXPECT_EQ(f.b.basic_pool.nslots, slots);
            EXPECT_GE(bnb_storebasic_pool(&f.b, shallow, f.buf.data()), 0);
            EXPECT_EQ(f.b.basic_pool.nslots, slots + 41);
        } else {
            /* kept in memory: the pool doubles whatever the depth */
            EXPECT_GE(bnb_storebasic_pool(&f.b, deep, f.buf.data()), 0);
            EXPECT_GE(f.b.basic_pool.nslots, 2 * slots);
        }
    }
}

TEST(StoredBases, ANodeWithoutBasisIsLoggedBelowTheRootOnly)
{
    Fixture f;
    f.set_up(8, 8);
    KXsetModelLogfunc(f.model, collect, &f.log);
    const int child = f.new_node(f.root, 1);
    struct Case {
        int print_level, node;
        bool logged;
    };
    const Case cases[] = {{4, child, true}, {3, child, false}, {4, f.root, false}};
    for (const Case &c : cases) {
        f.log.clear();
        f.b.print_level = c.print_level;
        EXPECT_EQ(bnb_loadbasic_pool(&f.b, c.node, f.buf.data(), nullptr, nullptr, 0), 0);
        EXPECT_EQ(f.log, c.logged ? "\n no basic on this node \n" : "");
    }
}

}  // namespace
