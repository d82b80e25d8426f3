/* The MIP presolve driver on real models: the user's model untouched, the
 * reduced model's optimum equal to the known one, and that optimum mapped
 * back to a feasible point of the original model and forwards again. */
#include <algorithm>
#include <cstdio>

#include "mip/util/bnb_timelapsed.h"
#include "presolve/mip/driver_fixture.h"

namespace {

TEST(MipPreRoundTrip, ReducedModelsKeepTheKnownOptimum)
{
    for (const auto &mm : mipfx::ci_models()) {
        SCOPED_TRACE(mm.name);
        mipfx::Model model;
        ASSERT_EQ(model.read(mm.file), 0);
        std::string log;
        KXsetModelLogfunc(model, drvfx::keep_line, &log);
        const drvfx::Snapshot before(model);
        drvfx::Presolved p;
        ASSERT_EQ(p.run(model, -1, 1), 0);
        EXPECT_TRUE(drvfx::Snapshot(model) == before) << "the user's model changed";
        EXPECT_TRUE(drvfx::flags_cleared(model));
        ASSERT_TRUE(p.status == 0 || p.status == 1) << p.status;
        /* the tags of the size table */
        std::string tags;
        for (size_t at = log.find("\n "); at != std::string::npos; at = log.find("\n ", at + 2)) {
            const size_t end = log.find(' ', at + 2);
            tags += log.substr(at + 2, end - at - 2) + " ";
        }
        if (p.status == 0) {
            EXPECT_EQ(p.red, nullptr);
            EXPECT_EQ(p.stack.itop, 0);
            std::printf("%-8s not reduced  (%s)\n", mm.name.c_str(), tags.c_str());
            continue;
        }
        ASSERT_NE(p.red, nullptr);
        const mipfx::LPData o(model), r(p.red);
        EXPECT_LE(r.m, o.m);
        std::printf("%-8s rows %6d -> %6d  columns %6d -> %6d  nonzeros %7d -> %7d  stack %d  (%s)\n",
                    mm.name.c_str(), o.m, r.m, o.n, r.n, o.nnz, r.nnz, p.stack.itop, tags.c_str());
        /* types: 'B' exactly on integer columns with bounds [0, 1] */
        for (int j = 0; j < r.n; ++j) {
            if (r.vt[j] == 'C') continue;
            EXPECT_EQ(r.vt[j] == 'B', r.lo[j] == 0.0 && r.up[j] == 1.0) << "column " << j;
        }
        std::vector<double> xr;
        ASSERT_TRUE(drvfx::cbc_solve(p.red, &xr));
        double robj = 0;
        std::vector<double> dummy;
        robj = r.cst;
        for (int j = 0; j < r.n; ++j) robj += r.c[j] * xr[j];
        const double tol = 1e-6 * std::max(1.0, std::fabs(mm.optimum));
        EXPECT_NEAR(robj, mm.optimum, tol);
        std::vector<double> x(o.n, 0.0);
        int err = -1;
        mip_undo_pre_stack(&p.stack, nullptr, x.data(), xr.data(), &err);
        ASSERT_EQ(err, 0);
        double obj = 0;
        EXPECT_TRUE(drvfx::feasible(model, x, &obj));
        EXPECT_NEAR(obj, mm.optimum, tol);
        /* and forwards again */
        const int cap = p.stack.itop / 2 + 1;
        std::vector<int> begin(cap);
        std::vector<double> work(o.n + p.stack.nextra + 1), back(r.n + 1);
        ASSERT_EQ(mip_use_pre_stack_red_x(&p.stack, back.data(), x.data(), begin.data(), cap, work.data(), 1), 1);
        for (int j = 0; j < r.n; ++j) EXPECT_NEAR(back[j], xr[j], 1e-9) << "reduced column " << j;
    }
}

/* The size table of p0033: the opening lines, the header, the "ini" line
 * with the model's sizes and a closing blank line; without a log callback
 * nothing is written, the same reduction is made and every size line still
 * polls run control. */
TEST(MipPreRoundTrip, SizeTableAndSilentRun)
{
    std::string log;
    long polled_with_log = 0;
    std::vector<int> with_log;
    {
        mipfx::Model model;
        ASSERT_EQ(model.read("miplib3/p0033.mps.gz"), 0);
        KXsetModelLogfunc(model, drvfx::keep_line, &log);
        drvfx::Presolved p;
        kxi_test_bnb_timelapsed_calls(1);
        ASSERT_EQ(p.run(model, -1, 1), 0);
        polled_with_log = kxi_test_bnb_timelapsed_calls(1);
        with_log.assign(p.stack.istack, p.stack.istack + p.stack.itop);
    }
    EXPECT_NE(log.find("\nStarting mip_pre: pnp.level:3070, pnp.{timlim:"), std::string::npos) << log;
    EXPECT_NE(log.find(", max_fill:100, ontop:1}"), std::string::npos);
    EXPECT_NE(log.find("\nSolver state    : model:0x"), std::string::npos);
    EXPECT_NE(log.find("\n\ntpre       ncons      nvars         nnzA      nint     nbin   "), std::string::npos);
    char ini[128];
    std::snprintf(ini, sizeof ini, "\n %s      %6u     %6u     %8u    %6u   %6u ", "ini", 16u, 33u, 98u, 33u, 33u);
    EXPECT_NE(log.find(ini), std::string::npos) << log;
    EXPECT_EQ(log.substr(log.size() - 2), "\n\n");

    mipfx::Model quiet;
    ASSERT_EQ(quiet.read("miplib3/p0033.mps.gz"), 0);
    drvfx::Presolved q;
    kxi_test_bnb_timelapsed_calls(1);
    ASSERT_EQ(q.run(quiet, -1, 1), 0);
    EXPECT_EQ(kxi_test_bnb_timelapsed_calls(1), polled_with_log);
    EXPECT_EQ(std::vector<int>(q.stack.istack, q.stack.istack + q.stack.itop), with_log);
}

}  // namespace

namespace {

/* KXsolveMIP with the presolve at the default level and at level 0 reaches
 * the same optimum, the known one. */
TEST(MipPreRoundTrip, SolveWithAndWithoutPresolveAgree)
{
    for (const auto &mm : mipfx::ci_models()) {
        if (mm.name != "p0033" && mm.name != "flugpl" && mm.name != "gt2" && mm.name != "lseu") continue;
        SCOPED_TRACE(mm.name);
        double obj[2] = {0, 0};
        for (int k = 0; k < 2; ++k) {
            mipfx::Model model;
            ASSERT_EQ(model.read(mm.file), 0);
            if (k == 1) KXsetModelIntParameter(model, KX_IPARAM_MIP_PRELEVEL, 0);
            int status = -1;
            const int rc = KXsolveMIP(model, &status);
            if (rc == KXERR_NOT_SUPPORTED) GTEST_SKIP() << "no tree search";
            ASSERT_EQ(rc, 0);
            ASSERT_EQ(KXgetInfo(model, KX_DINFO_MIP_OBJ, &obj[k]), 0);
        }
        const double tol = 1e-6 * std::max(1.0, std::fabs(mm.optimum));
        EXPECT_NEAR(obj[0], mm.optimum, tol);
        EXPECT_NEAR(obj[1], mm.optimum, tol);
    }
}

}  // namespace
