/* A search record over the small mixed model of the node-store tests (or
 * a read model) with its node store, a root node the working LP sits at,
 * and helpers the branching tests share. */
#ifndef KORVA_TESTS_MIP_BRANCH_BRANCH_FIXTURE_H
#define KORVA_TESTS_MIP_BRANCH_BRANCH_FIXTURE_H

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "mip/branch/branching.h"
#include "mip/nodes/bnb_fixture.h"
#include "mip/nodes/node_test_support.h"

namespace branchfx {

struct Search {
    mipfx::Model model;
    std::unique_ptr<bnbfx::Bnb> owner = std::make_unique<bnbfx::Bnb>();
    bnb &b = owner->b;
    int root = -1;

    explicit Search(const mipfx::Dense &d = nodefx::mixed_model()) { setup(model.load(d)); }
    explicit Search(const std::string &rel) { setup(model.read(rel)); }

    void setup(int load_rc)
    {
        ASSERT_EQ(load_rc, 0);
        ASSERT_EQ(bnbfx::fill_bnb(b, model), 0);
        ASSERT_EQ(bnbfx::init_store(b), 0);
        ASSERT_EQ(solution_initialize(&b.node_sol, b.lpdata.n, b.lpdata.m, 0), 0);
        scratch.assign(static_cast<size_t>(b.lpdata.n + b.lpdata.m) * 2 + 2, 0);
        b.col_scratch = scratch.data();
        root = nodefx::make_node(b, -1, MOD_NONE, 0, 0, 0);
        nd(root).bound = 0.0;
        b.top_node = b.nnum = root;
        b.strat.pscost_weight_max = 1.0;
        b.strat.pscost_weight_min = 6.25;
    }
    ~Search() { b.col_scratch = nullptr; }

    node &nd(int i) { return b.node_pool.nodes[i]; }
    int k(int col) const { return b.ipdata.col2int[col]; }

    std::vector<int> scratch;
};

/* Integer points of [lb, ub] a child box allows. */
inline bool child_allows(const node &c, int v)
{
    if (c.mod_kind == MOD_LB) return v >= c.mod_new.i;
    if (c.mod_kind == MOD_UB) return v <= c.mod_new.i;
    return true;
}

}  // namespace branchfx

#endif
