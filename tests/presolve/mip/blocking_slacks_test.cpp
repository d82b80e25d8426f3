/* Slack columns for single blocking rows ("sps") when the room for added
 * columns runs out: the inequality-to-equality pass has used most of it,
 * the scan stops at the first refusal, and the reduced model still has the
 * original's optimum. */
#include <string>

#include "presolve/mip/driver_fixture.h"

namespace {

constexpr int kRows = 250;

/* min sum x_k - 1.5 y_k - 1.2 z_k + f, x_k - y_k - z_k >= 0 (x_k integer
 * on [0, 50], y_k on [0, 10], z_k at most 10 and free below, so the row's
 * slack is unbounded), f fixed at 1 in the first row.  Optimum: x_k = 20,
 * y_k = z_k = 10, objective -7 kRows + 1. */
mipfx::Dense blocking_rows()
{
    const int n = 3 * kRows + 1;
    mipfx::Dense d;
    d.cost.assign(n, 0.0);
    d.lb.assign(n, 0.0);
    d.ub.assign(n, 1.0);
    d.vartypes.assign(n, 'C');
    for (int k = 0; k < kRows; ++k) {
        std::vector<double> row(n, 0.0);
        row[3 * k] = 1.0, row[3 * k + 1] = -1.0, row[3 * k + 2] = -1.0;
        d.cost[3 * k] = 1.0, d.cost[3 * k + 1] = -1.5, d.cost[3 * k + 2] = -1.2;
        d.ub[3 * k] = 50.0, d.ub[3 * k + 1] = d.ub[3 * k + 2] = 10.0;
        d.lb[3 * k + 2] = -1e30;
        d.vartypes[3 * k] = 'I';
        d.a.push_back(row);
        d.types += 'G';
        d.rhs.push_back(0.0);
    }
    d.a[0][n - 1] = 1.0;
    d.rhs[0] = 1.0;
    d.cost[n - 1] = 1.0;
    d.lb[n - 1] = 1.0;
    return d;
}

TEST(BlockingSlacks, RoomRunningOutEndsTheScan)
{
    mipfx::Model m;
    ASSERT_EQ(m.load(blocking_rows()), 0);
    std::string log;
    KXsetModelLogfunc(m, drvfx::keep_line, &log);
    const drvfx::Snapshot before(m);
    drvfx::Presolved p;
    /* the default level without the doubled slack room */
    ASSERT_EQ(p.run(m, 3070 & ~0x800, 1), 0);
    EXPECT_TRUE(drvfx::Snapshot(m) == before);
    ASSERT_EQ(p.status, 1);
    EXPECT_NE(log.find("\n sp2 "), std::string::npos) << log;
    EXPECT_NE(log.find("\n sps "), std::string::npos) << log;
    const mipfx::LPData r(p.red);
    /* room: one column per inequality row plus min(rows, 200); the first
     * pass took kRows of it and gave none back */
    const int slacks = r.n - (3 * kRows);
    EXPECT_EQ(slacks, 200);
    int equalities = 0;
    for (char t : r.rt) equalities += t == 'E';
    EXPECT_EQ(equalities, 200);
    std::vector<double> xr;
    ASSERT_TRUE(drvfx::cbc_solve(p.red, &xr));
    std::vector<double> x(3 * kRows + 1, 0.0);
    int err = -1;
    mip_undo_pre_stack(&p.stack, nullptr, x.data(), xr.data(), &err);
    ASSERT_EQ(err, 0);
    double obj = 0;
    EXPECT_TRUE(drvfx::feasible(m, x, &obj));
    EXPECT_NEAR(obj, 1.0 - 7.0 * kRows, 1e-6);
}

} // namespace
