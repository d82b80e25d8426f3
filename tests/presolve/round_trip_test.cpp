/* Round trip on real models: a sweep of the toolkit's reductions, the
 * reduced model solved by cbc, and its optimum replayed through the
 * postsolve stack to a point of the original model with the known optimal
 * objective. */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "mip/data/mip_fixture.h"
#include "presolve/cbc_check.h"
#include "presolve/presolve_sweep.h"

namespace {

using presolve_fx::cbc_solve;
using presolve_fx::feasible;

TEST(RoundTrip, ReducedOptimumReplaysToTheKnownOptimum)
{
    for (const auto &mm : mipfx::ci_models()) {
        SCOPED_TRACE(mm.name);
        mipfx::Model model;
        ASSERT_EQ(model.read(mm.file), 0);
        mippre_fx::Work w;
        ASSERT_EQ(w.setup(model), 0);
        int r0, c0, n0;
        mippre_fx::live_size(w, &r0, &c0, &n0);
        const mippre_fx::SweepResult res = mippre_fx::sweep(w);
        ASSERT_EQ(res.rc, 0) << res.where;
        EXPECT_TRUE(w.consistent());
        int r1, c1, n1;
        mippre_fx::live_size(w, &r1, &c1, &n1);
        std::printf("%-8s rows %6d -> %6d  columns %6d -> %6d  nonzeros %7d -> %7d  (%d rounds, stack %d ints)\n",
                    mm.name.c_str(), r0, r1, c0, c1, n0, n1, res.rounds, w.stack.itop);

        mipfx::Model reduced;
        mippre_fx::Reduced red;
        ASSERT_EQ(mippre_fx::load_reduced(w, reduced, &red), 0);
        std::vector<double> xr;
        if (red.n > 0) {
            ASSERT_TRUE(cbc_solve(reduced, red.vtype, &xr));
        } else {
            xr.assign(1, 0.0); /* nothing left: the renumbering record still reads the point */
        }
        double robj = w.lp.objconst;
        for (int t = 0; t < red.n; ++t) robj += w.cost[red.colmap[t]] * xr[t];
        EXPECT_NEAR(robj, mm.optimum, 1e-6 * std::fmax(1.0, std::fabs(mm.optimum)));

        std::vector<double> x(w.n, 0.0);
        int err = -1;
        mip_undo_pre_stack(&w.stack, nullptr, x.data(), xr.data(), &err);
        ASSERT_EQ(err, 0);
        double obj = 0.0;
        EXPECT_TRUE(feasible(model, x, &obj));
        EXPECT_NEAR(obj, mm.optimum, 1e-6 * std::fmax(1.0, std::fabs(mm.optimum)));
    }
}

}  // namespace
