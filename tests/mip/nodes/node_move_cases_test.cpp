/* Moves on hand-built trees of the small mixed model: what is undone and
 * applied, the infeasible node reported, the diagnostic lines, and moves
 * that cannot be made. */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "env/memory.h"
#include "mip/nodes/modification.h"
#include "mip/nodes/node_test_support.h"
#include "mip/nodes/node_tree.h"

namespace {

using nodefx::Calls;
using nodefx::make_node;

void collect(KXmodel, const char *line, void *data)
{
    static_cast<std::string *>(data)->append(line);
}

struct NodeMoveCases : ::testing::Test {
    mipfx::Model model;
    std::unique_ptr<bnbfx::Bnb> owner = std::make_unique<bnbfx::Bnb>();
    bnb &b = owner->b;
    std::string log;
    int root = -1;
    void SetUp() override
    {
        ASSERT_EQ(model.load(nodefx::mixed_model()), 0);
        ASSERT_EQ(bnbfx::fill_bnb(b, model), 0);
        ASSERT_EQ(bnbfx::init_store(b), 0);
        ASSERT_EQ(KXsetModelLogfunc(model, collect, &log), 0);
        root = make_node(b, -1, MOD_NONE, 0, 0, 0);
        b.nnum = root;
    }
    int move(int to, int *infeas = nullptr)
    {
        const int rc = node_constructLP(b.nnum, to, &b, infeas);
        if (rc == 0) b.nnum = to;
        return rc;
    }
    double rhs(int i) { return mipfx::LPData(model).b[i]; }
    char type(int i) { return mipfx::LPData(model).rt[i]; }
};

TEST_F(NodeMoveCases, SiblingsDescendantsAndPendingStacks)
{
    /* two row-type siblings: one undo, one apply */
    const int s1 = make_node(b, root, MOD_ROWTYPE, 0, 0, 0, true);
    const int s2 = make_node(b, root, MOD_ROWTYPE, 0, 0, 1, false);
    ASSERT_EQ(move(s1), 0);
    {
        Calls calls;
        ASSERT_EQ(move(s2), 0);
        EXPECT_EQ(calls->type, 2);
        EXPECT_EQ(type(0), 'L');
        EXPECT_EQ(type(1), 'E');
    }
    /* a descendant: nothing undone, the path applied top first (the
     * deeper right-hand side wins) */
    const int c1 = make_node(b, s2, MOD_RHS, 12, 10, 0);
    const int c2 = make_node(b, c1, MOD_RHS, 10, 8, 0);
    {
        Calls calls;
        ASSERT_EQ(move(c2), 0);
        EXPECT_EQ(calls->type, 0);
        EXPECT_EQ(calls->rhs, 2);
        EXPECT_EQ(rhs(0), 8.0);
    }
    /* prev = current and prev -1: only the stacks are pushed */
    for (int prev : {c2, -1}) {
        node r{};
        r.mod_kind = MOD_UB;
        r.mod_old.i = 10;
        r.mod_new.i = prev < 0 ? 6 : 7;
        r.mod_index = 0;
        int inf = 0;
        upperbound_apply(&r, &b, 1, 0, &inf);
        Calls calls;
        ASSERT_EQ(node_constructLP(prev, c2, &b, nullptr), 0);
        EXPECT_EQ(calls->ub, 1);
        EXPECT_EQ(calls->rhs + calls->type, 0);
        EXPECT_EQ(mipfx::LPData(model).up[0], prev < 0 ? 6.0 : 7.0);
    }
}

TEST_F(NodeMoveCases, FirstInfeasibleNodeInApplicationOrder)
{
    const int a = make_node(b, root, MOD_LB, 0, 5, 0);
    const int bad1 = make_node(b, a, MOD_UB, 10, 3, 0);   /* below the lower bound 5 */
    const int bad2 = make_node(b, bad1, MOD_UB, 3, 2, 0); /* later, not reported */
    int infeas = -2;
    ASSERT_EQ(move(bad2, &infeas), 0);
    EXPECT_EQ(infeas, bad1);
    ASSERT_EQ(move(a, &infeas), 0);
    EXPECT_EQ(infeas, -1);
}

TEST_F(NodeMoveCases, DiagnosticLineOnlyAboveLevelTen)
{
    const int a = make_node(b, root, MOD_LB, 0, 1, 0);
    for (int level : {10, 11}) {
        log.clear();
        ASSERT_EQ(KXsetModelIntParameter(model, KX_IPARAM_MIP_PRINTLEVEL, level), 0);
        int infeas;
        ASSERT_EQ(move(b.nnum == a ? root : a, &infeas), 0);
        const std::string want = "\nApplied node specific modifications, current:" + std::to_string(b.nnum) +
                                 ", prev:" + std::to_string(b.nnum == a ? root : a) + ", num_infeas:-1";
        EXPECT_EQ(log, level > 10 ? want : "");
    }
}

TEST_F(NodeMoveCases, MovesThatCannotBeMadeLeaveTheLpUnchanged)
{
    const int a = make_node(b, root, MOD_UB, 10, 4, 0);
    ASSERT_EQ(move(a), 0);
    int trial = -1;
    ASSERT_EQ(make_free_node_mod_bound(1, 0, 2, &b, &trial, 0.0), 0);
    EXPECT_EQ(b.node_pool.nodes[trial].parent, -2);
    testing::internal::CaptureStdout();
    log.clear();
    EXPECT_EQ(node_constructLP(trial, a, &b, nullptr), 2015);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(log, "\n node commen Ancestor \n node1!=node2 and both have parent=-1 i.e. root ");
    EXPECT_EQ(b.int_ub()[b.int_index()[0]], 4);

    /* the record list cannot grow */
    const int deep = make_node(b, a, MOD_LB, 0, 1, 1);
    b.int_work_len = 1;
    kxi_test_fail_alloc_from(1);
    const int rc = node_constructLP(a, deep, &b, nullptr);
    kxi_test_fail_alloc_from(0);
    EXPECT_EQ(rc, 2001);
    EXPECT_EQ(b.int_lb()[b.int_index()[1]], 0);
    EXPECT_EQ(mipfx::LPData(model).lo[1], 0.0);
}

}  // namespace
