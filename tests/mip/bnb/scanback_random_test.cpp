/* The tree search against enumeration on random small integer programs,
 * with the tree reordering of infeasible nodes on and off and under
 * several node orders: the optimum (or infeasibility) is always found, and
 * the scan-back's proofs, reorderings and LP re-solves stay within their
 * limits. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "mip/bnb/node_loop.h"
#include "mip/data/mip_fixture.h"

namespace {

/* Best objective by enumeration of the integer box; 1e30 when nothing is
 * feasible. */
double enumerate(const mipfx::Dense &d)
{
    const int n = static_cast<int>(d.cost.size());
    std::vector<int> x(n);
    for (int j = 0; j < n; ++j) x[j] = static_cast<int>(d.lb[j]);
    double best = 1e30;
    for (;;) {
        bool ok = true;
        for (size_t i = 0; i < d.a.size() && ok; ++i) {
            double act = 0;
            for (int j = 0; j < n; ++j) act += d.a[i][j] * x[j];
            const char t = d.types[i];
            ok = t == 'L' ? act <= d.rhs[i] + 1e-9 : (t == 'G' ? act >= d.rhs[i] - 1e-9 : std::fabs(act - d.rhs[i]) < 1e-9);
        }
        if (ok) {
            double z = 0;
            for (int j = 0; j < n; ++j) z += d.cost[j] * x[j];
            best = std::min(best, d.sense * z);
        }
        int j = 0;
        while (j < n && x[j] == static_cast<int>(d.ub[j])) x[j] = static_cast<int>(d.lb[j]), ++j;
        if (j == n) break;
        ++x[j];
    }
    return best >= 1e30 ? 1e30 : d.sense * best;
}

/* A random program: binaries, or integers in [0, 3] when general; dense
 * rows of small integer coefficients, a tight equality among them so that
 * many nodes are infeasible. */
mipfx::Dense random_program(std::mt19937 &rng, bool general)
{
    std::uniform_int_distribution<int> ncol(general ? 5 : 8, general ? 7 : 12), nrow(3, 8), coef(-3, 6), cst(-9, 9);
    const int n = ncol(rng), m = nrow(rng);
    mipfx::Dense d;
    d.sense = (rng() & 1) ? 1 : -1;
    d.lb.assign(n, 0);
    d.ub.assign(n, general ? 3 : 1);
    d.vartypes.assign(n, general ? 'I' : 'B');
    for (int j = 0; j < n; ++j) d.cost.push_back(cst(rng));
    for (int i = 0; i < m; ++i) {
        std::vector<double> row(n);
        double lo = 0, hi = 0;
        for (int j = 0; j < n; ++j) {
            row[j] = (rng() % 3 == 0) ? 0 : coef(rng);
            (row[j] > 0 ? hi : lo) += row[j] * d.ub[j];
        }
        const int kind = static_cast<int>(rng() % 5);
        const double mid = std::floor(lo + (hi - lo) * (0.3 + 0.4 * (rng() % 100) / 100.0));
        d.a.push_back(row);
        d.types += kind == 0 ? 'E' : (kind < 3 ? 'L' : 'G');
        d.rhs.push_back(mid);
    }
    return d;
}

struct Setting {
    int reorder;
    int rule;
};

/* Solves the program under one setting; the top's reduced-cost fixing is
 * switched off unless asked for.  Checks the outcome against want. */
void solve_and_check(const mipfx::Dense &d, double want, Setting s, bool top_fixing)
{
    mipfx::Model model;
    ASSERT_EQ(model.load(d), 0);
    ASSERT_EQ(KXsetModelIntParameter(model, KX_IPARAM_MIP_PRELEVEL, 0), 0);
    ASSERT_EQ(KXsetModelDouParameter(model, KX_DPARAM_MIP_RELOPTTOL, 1e-9), 0);
    ASSERT_EQ(KXsetModelIntParameter(model, KX_IPARAM_MIP_TREEREORDERLEVEL, s.reorder), 0);
    /* mode 2: the user's search scans back from infeasible nodes */
    ASSERT_EQ(KXsetModelIntParameter(model, KX_IPARAM_MIP_TREEREORDERMODE, 2), 0);
    ASSERT_EQ(KXsetModelIntParameter(model, KX_IPARAM_MIP_NODESELRULE, s.rule), 0);
    if (!top_fixing) {
        ASSERT_EQ(KXsetModelDouParameter(model, KX_DPARAM_MIP_REDCOSTFIX_CUTOFF, 0), 0);
    }
    int status = 0;
    ASSERT_EQ(KXsolveMIP(model, &status), 0);
    if (want >= 1e30) {
        EXPECT_EQ(status, KX_STATUS_INFEASIBLE);
        return;
    }
    ASSERT_EQ(status, KX_STATUS_OPTIMAL);
    double obj = 0;
    ASSERT_EQ(KXgetInfo(model, KX_DINFO_MIP_OBJ, &obj), 0);
    EXPECT_NEAR(obj, want, 1e-6 * (1 + std::fabs(want)));
}

TEST(ScanBackRandom, SearchesReachTheEnumeratedOptimumWithAndWithoutReordering)
{
    std::mt19937 rng(20261217);
    int stats[6] = {};
    kxi_test_scanback_stats(stats);
    int lp_max = 0, global = 0, contra = 0, spliced = 0, feasible = 0, infeasible = 0;
    for (int trial = 0; trial < 60; ++trial) {
        const mipfx::Dense d = random_program(rng, trial % 3 == 2);
        const double want = enumerate(d);
        (want >= 1e30 ? infeasible : feasible) += 1;
        for (const Setting s : {Setting{10, 1}, Setting{10, 2}, Setting{10, 4}, Setting{10, 6}, Setting{0, 4},
                                Setting{0, 6}}) {
            SCOPED_TRACE(testing::Message() << "trial " << trial << " reorder " << s.reorder << " rule " << s.rule);
            solve_and_check(d, want, s, false);
            kxi_test_scanback_stats(stats);
            lp_max = std::max(lp_max, stats[0]);
            spliced += stats[1];
            global += stats[3];
            contra += stats[4];
        }
    }
    /* the sample has both outcomes, and the scan-back ran and reshaped
     * the trees */
    EXPECT_GT(feasible, 10);
    EXPECT_GT(infeasible, 0);
    EXPECT_LE(lp_max, 10);
    EXPECT_GT(spliced + global + contra, 0);
    RecordProperty("scanback_global", global);
    RecordProperty("scanback_contra", contra);
    RecordProperty("scanback_spliced", spliced);
    RecordProperty("scanback_lp_max", lp_max);
}

/* The same searches with the top's reduced-cost fixing on: the stored
 * reduced costs and row duals, carried from one top solve to the next,
 * may only fix what no better solution needs (a record carried without
 * the rise of the top objective made rows equalities that cut off the
 * optimum). */
TEST(ScanBackRandom, TopReducedCostFixingKeepsTheEnumeratedOptimum)
{
    std::mt19937 rng(20261217);
    for (int trial = 0; trial < 400; ++trial) {
        const mipfx::Dense d = random_program(rng, trial % 3 == 2);
        const double want = enumerate(d);
        for (const Setting s : {Setting{10, 1}, Setting{10, 4}}) {
            SCOPED_TRACE(testing::Message() << "trial " << trial << " rule " << s.rule);
            solve_and_check(d, want, s, true);
        }
    }
}

}  // namespace
