/* Bounds implied by one strong-branching branch's objective and the
 * cutoff. */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "mip/bnb/tree_fixture.h"
#include "mip/branch/branching.h"

namespace {

/* x0 integer [-5, 5], x1 binary; x0 - x1 >= -8. */
mipfx::Dense imply_model()
{
    return mipfx::Dense{1, 0.0, {1, 1}, {{1, -1}}, "G", {-8}, {-5, 0}, {5, 1}, "IB"};
}

struct Imply : bnbfx::LoadedTree {
    int c;
    explicit Imply(double cutoff) : LoadedTree(imply_model(), true)
    {
        c = add_child(b.top_node, MOD_LB, 1, 1, 0.0, false, 1);
        go_to(c);
        if (cutoff < 1e30) {
            b.search_status = 3;
            b.prune_obj = cutoff;
        }
        b.tol.int_tol = 1e-5;
        b.tol.rel_opt_tol = 1e-6;
    }
    int k0() const { return b.ipdata.col2int[0]; }
};

TEST(ImpliedBounds, Table)
{
    struct Case {
        const char *name;
        bool up;
        double cutoff, zc, z, f;
        int ip;
        int result, lb, ub; /* the bounds of x0 after */
    };
    const Case cases[] = {
        /* up: x* = 0.5 + 4 * 0.5 / 2 = 1.5 -> x0 <= 1 */
        {"up", true, 4, 2, 0, 0.5, 0, 1, -5, 1},
        /* down: x* = 0.5 + 12 * 0.5 / (0 - 2) = -2.5 -> x0 >= -2 (truncating
         * x* + 0.99 would give -1 and lose x0 = -2) */
        {"down below zero", false, 12, 2, 0, 0.5, 0, 1, -2, 5},
        {"no incumbent", true, 1e30, 2, 0, 0.5, 0, 0, -5, 5},
        {"no rise over z", true, 4, 0, 0, 0.5, 0, 0, -5, 5},
        {"no fraction", false, 12, 2, 0, 0.0, 0, 0, -5, 5},
        /* x* = 0.5 + 40 * 0.5 / 2 = 10.5: beyond the bound */
        {"up beyond the bound", true, 40, 2, 0, 0.5, 0, 0, -5, 5},
    };
    for (const Case &cs : cases) {
        SCOPED_TRACE(cs.name);
        Imply t(cs.cutoff);
        int at = t.c;
        const int r = cs.up ? bnb_find_imply_ub(&t.b, 0, cs.ip, &at, cs.zc, cs.z, cs.f)
                            : bnb_find_imply_lb(&t.b, 0, cs.ip, &at, cs.zc, cs.z, cs.f);
        EXPECT_EQ(r, cs.result);
        EXPECT_EQ(t.b.ipdata.ilb[t.k0()], cs.lb);
        EXPECT_EQ(t.b.ipdata.iub[t.k0()], cs.ub);
        double lb = 0, ub = 0;
        ASSERT_EQ(KXgetLowerBoundj(t.model, 0, &lb), 0);
        ASSERT_EQ(KXgetUpperBoundj(t.model, 0, &ub), 0);
        EXPECT_EQ(lb, cs.lb);
        EXPECT_EQ(ub, cs.ub);
        if (r == 1) {
            /* recorded on the path above the node, not globally */
            EXPECT_NE(t.nd(t.c).parent, t.b.top_node);
            EXPECT_EQ(t.b.col_lb[0], -5.0);
            EXPECT_EQ(t.b.col_ub[0], 5.0);
        }
    }
}

TEST(ImpliedBounds, NeverCutAValueTheLineAllows)
{
    /* Over random node points and objectives, every integer value t of
     * the branch's side whose linear lower bound on the objective stays
     * below the cutoff survives the recorded bound. */
    std::mt19937 rng(3);
    for (int trial = 0; trial < 300; ++trial) {
        const bool up = trial % 2;
        const int ip = std::uniform_int_distribution<int>(-4, 3)(rng);
        const double f = std::uniform_int_distribution<int>(1, 9)(rng) / 10.0;
        const double z = std::uniform_int_distribution<int>(-6, 6)(rng);
        const double zc = z + std::uniform_int_distribution<int>(1, 8)(rng) * 0.5;
        const double cutoff = zc + std::uniform_int_distribution<int>(0, 20)(rng) * 0.25;
        Imply t(cutoff);
        int at = t.c;
        if (up)
            bnb_find_imply_ub(&t.b, 0, ip, &at, zc, z, f);
        else
            bnb_find_imply_lb(&t.b, 0, ip, &at, zc, z, f);
        const int lb = t.b.ipdata.ilb[t.k0()], ub = t.b.ipdata.iub[t.k0()];
        for (int v = -5; v <= 5; ++v) {
            const double dist = up ? v - (ip + f) : (ip + f) - v;
            if ((up && v < ip + 1) || (!up && v > ip)) {
                EXPECT_TRUE(v >= lb && v <= ub) << "the other side lost " << v;
                continue;
            }
            const double line = z + (zc - z) * dist / (up ? 1 - f : f);
            if (line < cutoff - 1e-9) {
                EXPECT_TRUE(v >= lb && v <= ub) << "trial " << trial << " lost " << v;
            }
        }
    }
}

}  // namespace
