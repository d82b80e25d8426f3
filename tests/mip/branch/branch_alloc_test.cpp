/* Allocation failures injected at every allocation of one branching step
 * at the root (strong-branching trials, a cut branch and its rebranched
 * child, variable children, heap and pool growth): the step answers 0 or
 * 2001, leaks nothing, and leaves a sound tree: every open node is
 * reachable from the root, no linked record is on the free list, and the
 * open count matches the open nodes. */
#include <gtest/gtest.h>

#include <vector>

#include "env/memory.h"
#include "mip/bnb/node_lp.h"
#include "mip/bnb/tree_fixture.h"
#include "mip/branch/branching.h"
#include "mip/cuts/cut_pool.h"
#include "mip/nodes/solution.h"
#include "simplex/splex_pam.h"

namespace {

int pool_insert(bnb *b, int, int sense, int nnz, const int *ind, const double *val, double tol, double rhs,
                int *added, const char *)
{
    if (cp_insert_one_cut_cutpool2(b->model, nullptr, nnz, ind, val, rhs, tol, sense) != 0) return 2;
    ++*added;
    return 1;
}

/* The root of a loaded search, solved, with its fractional list. */
struct RootStep : bnbfx::LoadedTree {
    RootStep(const mipfx::Dense &d, int sbl) : LoadedTree(d, true)
    {
        kxi_test_set_branch_add_cut(pool_insert);
        model.get()->SplexPam->mip_mode = 1;
        int status = 0, suspect = 0;
        bnb_optimizeLP(&b, &status, 4, b.dbl_work, 1, &suspect, -1, -1, -1e30, 0, 0, 0);
        EXPECT_TRUE(status == 1 || status == 2);
        EXPECT_EQ(solution_load(&b.node_sol, &b, 1, nullptr), 0);
        b.ipdata.nfrac = 0;
        for (int j = 0; j < b.lpdata.n; ++j) {
            const double x = b.node_sol.x[j];
            if (b.ipdata.col2int[j] >= 0 && std::fabs(x - std::round(x)) > 1e-6) b.ipdata.frac_list[b.ipdata.nfrac++] = j;
        }
        /* without trials and pseudocosts the column promises nothing, so
         * the cut is taken; with trials strong branching decides */
        b.strat.strong_branch_level = sbl;
        if (sbl == 0)
            for (int k = 0; k < b.ipdata.nint; ++k) b.pc_down()[k] = b.pc_up()[k] = 0;
    }
    ~RootStep() { kxi_test_set_branch_add_cut(nullptr); }
    int step(int *resolve, int *cut_off)
    {
        int extra = 0;
        return node_branchandSpawnChildren(b.top_node, &b, resolve, &extra, cut_off, 1);
    }

    void check_tree()
    {
        node_pool &p = b.node_pool;
        std::vector<char> freed(p.used, 0), seen(p.used, 0);
        for (int f = p.free_head, c = 0; c < p.nfree; ++c, f = p.nodes[f].parent) {
            ASSERT_TRUE(f >= 0 && f < p.used);
            freed[f] = 1;
        }
        std::vector<int> stack{b.top_node};
        int open_seen = 0;
        while (!stack.empty()) {
            const int v = stack.back();
            stack.pop_back();
            ASSERT_TRUE(v >= 0 && v < p.used);
            EXPECT_FALSE(freed[v]) << "node " << v << " is linked and free";
            ASSERT_FALSE(seen[v]) << "node " << v << " is linked twice";
            seen[v] = 1;
            const node &x = p.nodes[v];
            if (x.flags & (NODE_IN_HEAP | NODE_IN_LIST)) ++open_seen;
            if (x.flags & NODE_HAS_LEFT) {
                EXPECT_EQ(p.nodes[x.left].parent, v);
                stack.push_back(x.left);
            }
            if (x.flags & NODE_HAS_RIGHT) {
                EXPECT_EQ(p.nodes[x.right].parent, v);
                stack.push_back(x.right);
            }
        }
        int open = 0;
        for (int i = 0; i < b.n_child; ++i, ++open) EXPECT_TRUE(seen[b.child_list[i]]) << "listed node unreachable";
        for (int i = 0; i < b.node_heap.count; ++i, ++open) EXPECT_TRUE(seen[b.node_heap.items[i]]) << "heap node unreachable";
        for (int i = 0; i < b.node_heap.delay_len; ++i, ++open) EXPECT_TRUE(seen[b.node_heap.delay[i].node]);
        EXPECT_EQ(open, open_seen);
        EXPECT_EQ(b.node_count, open);
    }
};

/* Five binaries summing to at least 2.0005, in two halves of at most
 * 1.5: the root branches on the cut "sum = 2" (split again on a column)
 * against "sum >= 3". */
mipfx::Dense cut_model()
{
    return bnbfx::binary_model({{1, 1, 1, 1, 1}, {1, 1, 1, 0, 0}, {0, 0, 0, 1, 1}}, "GLL", {2.0005, 1.5, 1.5});
}

TEST(BranchAllocation, EveryFailureLeavesASoundTree)
{
    for (const int sbl : {0, 10}) {
        SCOPED_TRACE(sbl == 0 ? "cut branch" : "strong branching");
        uint64_t count = 0;
        {
            RootStep t(cut_model(), sbl);
            int resolve = -1, cut = -1;
            kxi_test_fail_alloc_from(0);
            ASSERT_EQ(t.step(&resolve, &cut), 0);
            count = kxi_test_alloc_count();
            if (sbl == 0) {
                EXPECT_GT(t.b.cut_branch_count, 0);
            }
            t.check_tree();
        }
        ASSERT_GT(count, 3u);
        int failed = 0;
        for (uint64_t k = 1; k <= count; ++k) {
            SCOPED_TRACE(testing::Message() << "allocation " << k << " of " << count);
            RootStep t(cut_model(), sbl);
            int resolve = -1, cut = -1;
            kxi_test_fail_alloc_at(k);
            const int rc = t.step(&resolve, &cut);
            kxi_test_fail_alloc_from(0);
            EXPECT_TRUE(rc == 0 || rc == KXERR_OUT_OF_MEMORY) << rc;
            failed += rc == KXERR_OUT_OF_MEMORY;
            t.check_tree();
        }
        EXPECT_GT(failed, 0);
    }
}

}  // namespace
