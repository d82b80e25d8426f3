/* The tree search against enumeration on random small integer programs,
 * with the tree reordering of infeasible and cut-off nodes on and off and
 * under several node orders: the optimum (or infeasibility) is always
 * found, no proof of the scan-back ever excludes the optimum, and its
 * reorderings and LP re-solves stay within their limits. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "mip/bnb/node_loop.h"
#include "mip/data/mip_fixture.h"

namespace {

/* Best objective by enumeration of the integer box (an optimal point in
 * best_x); 1e30 when nothing is feasible. */
double enumerate(const mipfx::Dense &d, std::vector<double> *best_x = nullptr)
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
            if (d.sense * z < best) {
                best = d.sense * z;
                if (best_x) best_x->assign(x.begin(), x.end());
            }
        }
        int j = 0;
        while (j < n && x[j] == static_cast<int>(d.ub[j])) x[j] = static_cast<int>(d.lb[j]), ++j;
        if (j == n) break;
        ++x[j];
    }
    return best >= 1e30 ? 1e30 : d.sense * best;
}

/* A random program: binaries (kind 0), integers in [0, 3] (kind 1) or in
 * ranges [l, l + 3] with l in -2..1 (kind 2); dense rows of small integer
 * coefficients with right-hand sides inside the rows' reach, so that many
 * nodes are infeasible. */
mipfx::Dense random_program(std::mt19937 &rng, int kind)
{
    const bool general = kind != 0;
    std::uniform_int_distribution<int> ncol(general ? 5 : 8, general ? 7 : 12), nrow(3, 8), coef(-3, 6), cst(-9, 9),
        shift(-2, 1);
    const int n = ncol(rng), m = nrow(rng);
    mipfx::Dense d;
    d.sense = (rng() & 1) ? 1 : -1;
    for (int j = 0; j < n; ++j) {
        const int l = kind == 2 ? shift(rng) : 0;
        d.lb.push_back(l);
        d.ub.push_back(general ? l + 3 : 1);
    }
    d.vartypes.assign(n, general ? 'I' : 'B');
    for (int j = 0; j < n; ++j) d.cost.push_back(cst(rng));
    for (int i = 0; i < m; ++i) {
        std::vector<double> row(n);
        double lo = 0, hi = 0;
        for (int j = 0; j < n; ++j) {
            row[j] = (rng() % 3 == 0) ? 0 : coef(rng);
            hi += row[j] * (row[j] > 0 ? d.ub[j] : d.lb[j]);
            lo += row[j] * (row[j] > 0 ? d.lb[j] : d.ub[j]);
        }
        const int type = static_cast<int>(rng() % 5);
        const double mid = std::floor(lo + (hi - lo) * (0.3 + 0.4 * (rng() % 100) / 100.0));
        d.a.push_back(row);
        d.types += type == 0 ? 'E' : (type < 3 ? 'L' : 'G');
        d.rhs.push_back(mid);
    }
    return d;
}

struct Setting {
    int reorder;
    int rule;
    int mode;
};

/* Presolve off (the tree's too unless tree_presolve), a tight optimality
 * tolerance and the setting's reordering, scan-back mode and node rule. */
void set_search(KXmodel model, Setting s, bool tree_presolve)
{
    ASSERT_EQ(KXsetModelIntParameter(model, KX_IPARAM_MIP_PRELEVEL, 0), 0);
    if (!tree_presolve) {
        ASSERT_EQ(KXsetModelIntParameter(model, KX_IPARAM_MIP_PRELEVEL_TREE, 0), 0);
    }
    ASSERT_EQ(KXsetModelDouParameter(model, KX_DPARAM_MIP_RELOPTTOL, 1e-9), 0);
    ASSERT_EQ(KXsetModelIntParameter(model, KX_IPARAM_MIP_TREEREORDERLEVEL, s.reorder), 0);
    ASSERT_EQ(KXsetModelIntParameter(model, KX_IPARAM_MIP_TREEREORDERMODE, s.mode), 0);
    ASSERT_EQ(KXsetModelIntParameter(model, KX_IPARAM_MIP_NODESELRULE, s.rule), 0);
}

/* The search ended infeasible when enumeration found nothing, else
 * optimal at the enumerated value. */
void expect_outcome(KXmodel model, int status, double want)
{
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
    int stats[6] = {}, bad[6] = {}, all[6] = {};
    kxi_test_scanback_stats(stats);
    kxi_test_scanback_proofs(bad, all);
    int proofs[6] = {};
    int lp_max = 0, global = 0, contra = 0, spliced = 0, feasible = 0, infeasible = 0;
    for (int trial = 0; trial < 240; ++trial) {
        const mipfx::Dense d = random_program(rng, trial % 4 < 2 ? 0 : trial % 4 - 1);
        std::vector<double> opt;
        const double want = enumerate(d, &opt);
        (want >= 1e30 ? infeasible : feasible) += 1;
        /* mode 2 scans back from the user's infeasible nodes, mode 4 also
         * from nodes cut off by the incumbent (whose reduced costs then
         * bound the relaxed boxes) */
        for (const Setting s : {Setting{10, 1, 2}, Setting{10, 2, 2}, Setting{10, 4, 4}, Setting{10, 6, 4},
                                Setting{10, 1, 4}, Setting{0, 4, 2}, Setting{0, 6, 2}}) {
            SCOPED_TRACE(testing::Message() << "trial " << trial << " reorder " << s.reorder << " rule " << s.rule
                                            << " mode " << s.mode);
            mipfx::Model model;
            ASSERT_EQ(model.load(d), 0);
            set_search(model, s, false);
            /* the tree's presolve and the top's reduced-cost fixing are off,
             * so that the trees stay large enough to give the scan-back
             * contra nodes and stored-dual proofs to make (the test below
             * runs with both on) */
            ASSERT_EQ(KXsetModelDouParameter(model, KX_DPARAM_MIP_REDCOSTFIX_CUTOFF, 0), 0);
            /* no proof of the scan-back may exclude the enumerated optimum
             * while the search still looks for a point of its value */
            kxi_test_scanback_watch(want < 1e30 ? opt.data() : nullptr, static_cast<int>(opt.size()), want);
            int status = 0;
            ASSERT_EQ(KXsolveMIP(model, &status), 0);
            kxi_test_scanback_watch(nullptr, 0, 0);
            kxi_test_scanback_proofs(bad, all);
            for (int t = 0; t < 6; ++t) {
                EXPECT_EQ(bad[t], 0) << "proofs of kind " << t << " excluded the optimum";
                proofs[t] += all[t];
            }
            kxi_test_scanback_stats(stats);
            lp_max = std::max(lp_max, stats[0]);
            spliced += stats[1];
            global += stats[3];
            contra += stats[4];
            expect_outcome(model, status, want);
        }
    }
    /* the sample has both outcomes; the scan-back ran, reshaped the trees
     * and proved levels by rows, stored reduced costs, tightening and LP
     * re-solves */
    EXPECT_GT(feasible, 10);
    EXPECT_GT(infeasible, 0);
    EXPECT_LE(lp_max, 10);
    EXPECT_GT(spliced, 0);
    EXPECT_GT(global, 0);
    EXPECT_GT(contra, 0);
    EXPECT_GT(proofs[0], 0);
    EXPECT_GT(proofs[1] + proofs[2], 0);
    EXPECT_GT(proofs[3], 0);
    EXPECT_GT(proofs[4], 0);
    RecordProperty("scanback_global", global);
    RecordProperty("scanback_contra", contra);
    RecordProperty("scanback_spliced", spliced);
    RecordProperty("scanback_lp_max", lp_max);
    RecordProperty("scanback_proofs_by_duals", proofs[1] + proofs[2]);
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
        const mipfx::Dense d = random_program(rng, trial % 3 == 2 ? 1 : 0);
        const double want = enumerate(d);
        for (const Setting s : {Setting{10, 1, 2}, Setting{10, 4, 4}}) {
            SCOPED_TRACE(testing::Message() << "trial " << trial << " rule " << s.rule << " mode " << s.mode);
            mipfx::Model model;
            ASSERT_EQ(model.load(d), 0);
            set_search(model, s, true);
            int status = 0;
            ASSERT_EQ(KXsolveMIP(model, &status), 0);
            expect_outcome(model, status, want);
        }
    }
}

}  // namespace
