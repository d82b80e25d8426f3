/* Fixing by a dual bound: the gap rules of the three variants, where the
 * fixings go (global at the top, recorded on the path at a node), and
 * validity by enumeration with reduced costs from an optimal LP of the
 * box. */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "mip/nodes/modification.h"
#include "mip/nodes/node_test_support.h"
#include "mip/tighten/enum_support.h"
#include "mip/tighten/tighten.h"

namespace {

/* x0 integer [0, 10], x1, x2 binary, x3 continuous [0, 5]; constant
 * objective 5 (no costs) unless costs are given. */
struct Box {
    mipfx::Model model;
    bnbfx::Bnb b;
    explicit Box(bool costs = false)
    {
        mipfx::Dense d = nodefx::mixed_model();
        if (!costs) d.cost.assign(4, 0.0);
        d.objconst = 5;
        EXPECT_EQ(model.load(d), 0);
        EXPECT_EQ(bnbfx::fill_bnb(b.b, model), 0);
        b->strat.redcost_fix_cutoff = 0.99;
        b->strat.redcost_fix_cutoff_tree = 0.9;
    }
    int k(int j) const { return b.b.ipdata.col2int[j]; }
    int lb(int j) const { return b.b.ipdata.ilb[k(j)]; }
    int ub(int j) const { return b.b.ipdata.iub[k(j)]; }
};

TEST(DualFixing, ConstantObjectiveIsEligibleWithoutIncumbent)
{
    Box box;
    /* U = obj_const = 5; z = 5 - 0.5 (x1 at its upper bound 1) + 0 ... */
    std::vector<double> d = {0, -1, 2, 0};
    /* c0 chosen so that z = 5 - 1e-6: the gap is tiny, every column with a
     * reduced cost is fixed where the LP holds it */
    const double c0 = 5 - 1e-6 + 1; /* minus d1 * ub1 */
    EXPECT_EQ(bnb_try_fixe_on_top_use_dual(box.b.get(), d.data(), c0), 2);
    EXPECT_EQ(box.lb(1), 1);  /* d < 0: fixed at its upper bound */
    EXPECT_EQ(box.ub(2), 0);
    EXPECT_EQ(box.b->col_lb[1], 1);
    EXPECT_EQ(box.b->col_ub[2], 0);
    mipfx::LPData data(box.model);
    EXPECT_EQ(data.lo[1], 1);
    EXPECT_EQ(data.up[2], 0);
    EXPECT_EQ(box.b->nfix_pending, 2);
    EXPECT_EQ(box.b->n_fixed_ints, 2);
}

TEST(DualFixing, GapRulesOfTheThreeVariants)
{
    /* an incumbent at 100 (minimise): U = 100 */
    auto setup = [](Box &box) {
        box.b->search_status = 3;
        box.b->prune_obj = 100;
        box.b->best_obj = 100;
        box.b->obj_norm = 0; /* l = 1e-5 */
    };
    std::vector<double> d = {0.5, 0, 0, 0}; /* x0 held at 0 */
    {
        Box box(true);
        setup(box);
        /* dual bound 5e-5 above the cutoff: T < 0, fixed */
        EXPECT_EQ(bnb_try_fixe_on_top_use_dual(box.b.get(), d.data(), 100 + 5e-5), 1);
        EXPECT_EQ(box.ub(0), 0);
    }
    {
        Box box(true);
        setup(box);
        EXPECT_EQ(bnb_try_fixe_on_top_use_dual(box.b.get(), d.data(), 100 + 2e-4), -1);
        EXPECT_EQ(box.ub(0), 10);
    }
    {
        /* local: the gap is clamped to 0, T = l: 0.5 * 0.85 > 1e-5 fixes */
        Box box(true);
        setup(box);
        std::vector<int> ilb(box.b->ipdata.ilb, box.b->ipdata.ilb + 3), iub(box.b->ipdata.iub, box.b->ipdata.iub + 3);
        EXPECT_EQ(bnb_try_fixe_on_local_use_dual(box.b.get(), d.data(), ilb.data(), iub.data(), box.b->col_lb,
                                                 box.b->col_ub, 100 + 5e-5),
                  1);
        EXPECT_EQ(iub[box.k(0)], 0);
        EXPECT_EQ(box.ub(0), 10); /* only the caller's arrays */
        EXPECT_EQ(bnb_try_fixe_on_local_use_dual(box.b.get(), d.data(), ilb.data(), iub.data(), box.b->col_lb,
                                                 box.b->col_ub, 100 + 2e-4),
                  -1);
    }
    {
        /* tree: the absolute gap; no -1 for a bound above the cutoff */
        Box box(true);
        setup(box);
        EXPECT_GE(bnb_try_fixe_on_tree_use_dual(box.b.get(), d.data(), -1, nullptr, nullptr, 100 + 2e-4), 0);
    }
    {
        /* an infinite chosen bound with a reduced cost: nothing (tree, local) */
        Box box(true);
        setup(box);
        box.b->ipdata.iub[box.k(0)] = 2147483647;
        std::vector<double> dn = {-0.5, 0, 0, 0};
        EXPECT_EQ(bnb_try_fixe_on_tree_use_dual(box.b.get(), dn.data(), -1, nullptr, nullptr, 0), 0);
        std::vector<int> ilb(box.b->ipdata.ilb, box.b->ipdata.ilb + 3), iub(box.b->ipdata.iub, box.b->ipdata.iub + 3);
        EXPECT_EQ(bnb_try_fixe_on_local_use_dual(box.b.get(), dn.data(), ilb.data(), iub.data(), box.b->col_lb,
                                                 box.b->col_ub, 0),
                  0);
    }
    {
        /* not eligible: switched off, or a nonlinear model without dual bounds */
        Box box(true);
        setup(box);
        box.b->strat.redcost_fix_cutoff = 0;
        EXPECT_EQ(bnb_try_fixe_on_top_use_dual(box.b.get(), d.data(), 100 + 5e-5), 0);
        EXPECT_EQ(box.ub(0), 10);
    }
}

TEST(DualFixing, TreeVariantRecordsOnThePathInOrder)
{
    for (const bool markers : {true, false}) {
        Box box(true);
        bnb &b = box.b.b;
        ASSERT_EQ(bnbfx::init_store(b), 0);
        b.search_status = 3;
        b.prune_obj = 100;
        const int root = nodefx::make_node(b, -1, MOD_NONE, 0, 0, 0);
        const int mid = nodefx::make_node(b, root, MOD_UB, 10, 8, 0); /* x0 <= 8 on the path */
        const int cur = nodefx::make_node(b, mid, MOD_NONE, 0, 0, 0);
        b.top_node = root;
        b.nnum = cur;
        ASSERT_EQ(apply_modification(mid, &b, 0, 0, 1), 0);
        std::vector<int> ma(b.ipdata.nint), mb(b.ipdata.nint);
        ASSERT_EQ(bnb_setup_node_markers(&b, cur, ma.data(), mb.data(), nullptr, 0, 1, 0), 0);
        EXPECT_EQ(mb[box.k(0)], mid + 1);
        EXPECT_EQ(ma[box.k(0)], 0);
        /* x0 held at its lower bound, x1 (binary) at its upper bound; the
         * dual bound 0.1 below the cutoff */
        std::vector<double> d = {5, -5, 0, 0};
        const int used_before = b.node_pool.used;
        EXPECT_EQ(bnb_try_fixe_on_tree_use_dual(&b, d.data(), cur, markers ? ma.data() : nullptr,
                                                markers ? mb.data() : nullptr, 104.9),
                  2);
        EXPECT_EQ(box.ub(0), 0);
        if (markers) {
            /* the path node now lowers x0 from its old bound to 0 */
            EXPECT_EQ(b.node_pool.nodes[mid].mod_new.i, 0);
            EXPECT_EQ(b.node_pool.nodes[mid].mod_old.i, 10);
            EXPECT_EQ(b.node_pool.used, used_before); /* no node inserted */
        } else {
            /* a node inserted between the current node and the path */
            const int above = b.node_pool.nodes[cur].parent;
            ASSERT_NE(above, mid);
            EXPECT_EQ(b.node_pool.nodes[above].mod_kind, MOD_UB);
            EXPECT_EQ(b.node_pool.nodes[above].mod_old.i, 8);
            EXPECT_EQ(b.node_pool.nodes[above].mod_new.i, 0);
            EXPECT_TRUE(b.node_pool.nodes[above].flags & NODE_CONTRA);
            EXPECT_EQ(b.node_pool.nodes[above].parent, mid);
            EXPECT_EQ(b.node_pool.nodes[mid].mod_new.i, 8);
        }
        /* the binary: an entry on the node's chain */
        const int e = b.node_pool.nodes[cur].bin_list;
        ASSERT_GE(e, 0);
        EXPECT_EQ(b.node_pool.bins[e].code, 1);
        EXPECT_EQ(box.lb(1), 1);
        EXPECT_EQ(b.col_ub[0], 10); /* the top bounds stay */
        EXPECT_EQ(b.col_lb[1], 0);
        EXPECT_TRUE(nodefx::same_activity(b));
    }
}

TEST(DualFixing, EveryVariantIsValidByEnumeration)
{
    std::mt19937 rng(5);
    int fixed_total = 0;
    for (int trial = 0; trial < 40; ++trial) {
        mipfx::Dense d = enumfx::random_ip(rng, 8, 2);
        const int n = static_cast<int>(d.cost.size());
        /* a random node box */
        for (int j = 0; j < n; ++j)
            if (rng() % 5 == 0) (rng() % 2 ? d.lb[j] : d.ub[j]) = rng() % 2 ? d.lb[j] : d.ub[j];
        mipfx::Model model;
        ASSERT_EQ(model.load(d), 0);
        enumfx::Relaxation lp;
        if (!enumfx::solve_relaxation(model, n, &lp)) continue;
        const double c0 = lp.c0;
        std::vector<double> &rc = lp.rc;
        std::vector<int> blb(n), bub(n);
        for (int j = 0; j < n; ++j) blb[j] = static_cast<int>(d.lb[j]), bub[j] = static_cast<int>(d.ub[j]);
        const std::vector<enumfx::Point> pts = enumfx::feasible_points(d, blb, bub);
        if (pts.empty()) continue;
        double best = 1e30;
        for (const auto &p : pts) best = std::min(best, p.obj);
        const double cutoff = best + static_cast<double>(rng() % 3);

        for (int variant = 0; variant < 3; ++variant) {
            bnbfx::Bnb b;
            ASSERT_EQ(bnbfx::fill_bnb(b.b, model), 0);
            b->strat.redcost_fix_cutoff = 0.99;
            b->strat.redcost_fix_cutoff_tree = 0.9;
            b->search_status = 3;
            b->prune_obj = b->best_obj = cutoff;
            std::vector<int> ilb(b->ipdata.ilb, b->ipdata.ilb + b->ipdata.nint);
            std::vector<int> iub(b->ipdata.iub, b->ipdata.iub + b->ipdata.nint);
            int r = 0;
            if (variant == 0) r = bnb_try_fixe_on_top_use_dual(b.get(), rc.data(), c0);
            if (variant == 1) r = bnb_try_fixe_on_tree_use_dual(b.get(), rc.data(), -1, nullptr, nullptr, c0);
            if (variant == 2)
                r = bnb_try_fixe_on_local_use_dual(b.get(), rc.data(), ilb.data(), iub.data(), b->col_lb, b->col_ub,
                                                   c0);
            const int *lo = variant == 2 ? ilb.data() : b->ipdata.ilb;
            const int *hi = variant == 2 ? iub.data() : b->ipdata.iub;
            ASSERT_GE(r, 0) << trial << " " << variant; /* points exist below the cutoff */
            fixed_total += r;
            for (const auto &p : pts) {
                if (p.obj <= cutoff - 1e-9) {
                    EXPECT_TRUE(enumfx::in_box(p, lo, hi, b->ipdata.col2int)) << "trial " << trial << " variant "
                                                                             << variant;
                }
            }
        }
    }
    EXPECT_GT(fixed_total, 10);
}

}  // namespace

namespace {

TEST(NodeChains, ApplyChainAtTheTop)
{
    Box box(true);
    bnb &b = box.b.b;
    ASSERT_EQ(bnbfx::init_store(b), 0);
    const int root = nodefx::make_node(b, -1, MOD_NONE, 0, 0, 0);
    const int nd = nodefx::make_node(b, root, MOD_NONE, 0, 0, 0);
    const int n = b.lpdata.n;
    nodefx::add_fixing(b, nd, 1);     /* x1 to 1 */
    nodefx::add_fixing(b, nd, ~2);    /* x2 to 0 */
    nodefx::add_fixing(b, nd, n + 0); /* row 0's slack fixed */
    apply_bin_modification_top(nd, &b);
    EXPECT_EQ(box.lb(1), 1);
    EXPECT_EQ(box.ub(2), 0);
    EXPECT_EQ(b.col_lb[1], 1);
    EXPECT_EQ(b.col_ub[2], 0);
    EXPECT_EQ(b.nfix_pending, 2);
    EXPECT_TRUE(b.lpdata.rflag[0] & LPD_RF_ASEQ);
    mipfx::LPData data(box.model);
    EXPECT_EQ(data.lo[1], 1);
    EXPECT_EQ(data.up[2], 0);
    EXPECT_EQ(data.rt[0], 'E');
    EXPECT_TRUE(nodefx::same_activity(b));
    /* again: nothing left to do */
    apply_bin_modification_top(nd, &b);
    EXPECT_EQ(b.nfix_pending, 2);
}

}  // namespace
