/* Probing at the top of the tree: the entry's switches, the conclusions of
 * binary, general-integer and GUB-row probes, slack probing of GUB rows,
 * the stop on interruption, disaggregation cuts, and the validity of every
 * conclusion against the enumerated integer points of random models. */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "mip/probe/probe_fixture.h"

namespace {

using probefx::Probe;

mipfx::Dense model(std::vector<std::vector<double>> a, std::string types, std::vector<double> rhs,
                   std::vector<double> ub, std::string vt = "")
{
    mipfx::Dense d;
    const size_t n = a[0].size();
    d.cost.assign(n, 0.0);
    d.a = a;
    d.types = types;
    d.rhs = rhs;
    d.lb.assign(n, 0);
    d.ub = ub;
    if (vt.empty())
        for (double u : ub) vt += u == 1 ? 'B' : 'I';
    d.vartypes = vt;
    return d;
}

TEST(Probe, EntrySwitchesOnlyCopyFixings)
{
    /* x0 is fixed in the working bounds but not in the LP model */
    for (const int mode : {0, 1}) {
        Probe p(model({{1, 1, 1}}, "L", {2}, {1, 1, 1}), {0.5, 0.5, 0.5}, mode == 0 ? 686 : 686 & ~4);
        p.b->col_lb[0] = p.b->col_ub[0] = 1;
        int nfix = 5, err = 5;
        EXPECT_EQ(p.probe(&nfix, &err, mode == 0 ? 0 : 1), 0);
        EXPECT_EQ(nfix, 0);
        EXPECT_EQ(err, 0);
        EXPECT_EQ(bnb_model_lb(p.b.get(), 0), 1.0);
        EXPECT_EQ(p.b->lpdata.cflag[1] & PROBE_CF_PROBED, 0);
    }
}

TEST(Probe, BinaryConclusions)
{
    {
        /* x0 = 1 leaves no room in the knapsack: fixed at 0, result 1 */
        Probe p(model({{3, 2, 2}}, "L", {2}, {1, 1, 1}), {0.4, 0.5, 0.5});
        int nfix = 0, err = 0;
        EXPECT_EQ(p.probe(&nfix, &err), 1);
        EXPECT_GE(nfix, 1);
        EXPECT_EQ(p.ub(0), 0.0);
        EXPECT_EQ(bnb_model_ub(p.b.get(), 0), 0.0);
        EXPECT_TRUE(probefx::undone(p));
    }
    {
        /* x2 >= x0 and x2 >= 1 - x0: both trials fix x2 at 1 */
        Probe p(model({{-1, 0, 1}, {1, 0, 1}, {1, 1, 0}}, "GGL", {0, 1, 1}, {1, 1, 1}), {0.5, 0.5, 0.5});
        int nfix = 0, err = 0;
        EXPECT_EQ(p.probe(&nfix, &err), 1);
        EXPECT_EQ(p.lb(2), 1.0);
        EXPECT_EQ(bnb_model_lb(p.b.get(), 2), 1.0);
        EXPECT_TRUE(probefx::undone(p));
    }
    {
        /* x0 = 1 forces x1 = 0 through a row that is no GUB row; x0 = 0
         * leaves x1 free: no common bound, the edge between x0 = 1 and
         * x1 = 1 */
        Probe p(model({{1, 2, 0}, {1, 1, 1}}, "LL", {2, 3}, {1, 1, 1}), {0.5, 0.5, 0.5});
        int nfix = 0, err = 0;
        p.probe(&nfix, &err);
        EXPECT_EQ(p.ub(1), 1.0) << "row class " << int(p.b->lpdata.rclass[0]);
        EXPECT_EQ(p.lb(1), 0.0);
        EXPECT_TRUE(p.edge(0, 1));
        EXPECT_TRUE(probefx::undone(p));
    }
}

TEST(Probe, GeneralIntegerTrialsAndShaving)
{
    /* x in [0, 10] at 3.4: x >= 4 is infeasible (x + 4z <= 7 forces z = 0,
     * then x - 2z <= 3), so x <= 3; x <= 3 itself is feasible */
    Probe p(model({{1, 4}, {1, -2}}, "LL", {7, 3}, {10, 1}), {3.4, 0.5});
    int nfix = 0, err = 0;
    EXPECT_EQ(p.probe(&nfix, &err), 1);
    EXPECT_EQ(p.ub(0), 3.0);
    EXPECT_EQ(p.lb(0), 0.0);
    EXPECT_GE(nfix, 1);
    EXPECT_TRUE(probefx::undone(p));
    for (const auto &x : probefx::feasible_points(p.d)) EXPECT_TRUE(probefx::kept(p, x));
}

TEST(Probe, InterruptionStopsWithNothingReported)
{
    Probe p(model({{3, 2, 2}}, "L", {2}, {1, 1, 1}), {0.4, 0.5, 0.5});
    p.b->model->mip_stop_latch = 1;
    int nfix = 7, err = 0;
    EXPECT_EQ(p.probe(&nfix, &err), 0);
    EXPECT_EQ(err, KXERR_USER_INTERRUPT);
    EXPECT_EQ(nfix, 0);
    EXPECT_TRUE(probefx::undone(p));
    p.b->model->mip_stop_latch = 0;
}

TEST(SlackProbe, TightRowsAndDominance)
{
    {
        /* GUB row 0 with x0 + x1 + x2 >= 0.5 beside it: not all zero, so
         * row 0 becomes an equation */
        Probe p(model({{1, 1, 1}, {1, 1, 1}}, "LG", {1, 0.5}, {1, 1, 1}), {0.2, 0.3, 0.2});
        ASSERT_TRUE(p.b->lpdata.rclass[0] == 3 || p.b->lpdata.rclass[0] == 15);
        int err = 0;
        EXPECT_GE(p.slacks(&err), 1);
        EXPECT_EQ(err, 0);
        EXPECT_TRUE(p.b->lpdata.rflag[0] & PROBE_RF_TIGHT);
        EXPECT_EQ(p.model_type(0), 'E');
        EXPECT_EQ(p.marks[0], 0);
        EXPECT_TRUE(p.b->lpdata.rnl[0] & LPD_RNL_SLACK_PROBED);
        /* a repeated pass finds the row no more */
        EXPECT_EQ(p.slacks(&err, 1), 0);
    }
    {
        /* two GUB rows over the same members: exactly one is dropped and
         * the members' GUB entries point at the other */
        Probe p(model({{1, 1, 0}, {1, 1, 0}, {0, 1, 1}}, "LLL", {1, 1, 5}, {1, 1, 1}), {0.3, 0.4, 0.5});
        p.b->node_sol.slack[1] = 0.1; /* row 0 (slack 0.3) is probed first */
        int err = 0;
        EXPECT_GE(p.slacks(&err), 1);
        const int gone = p.b->lpdata.rtype[0] == LPD_ROW_N ? 0 : 1, kept_row = 1 - gone;
        EXPECT_EQ(p.b->lpdata.rtype[gone], LPD_ROW_N);
        EXPECT_EQ(p.b->lpdata.rclass[gone], 10);
        EXPECT_TRUE(p.b->lpdata.rflag[gone] & PROBE_RF_DROPPED);
        EXPECT_EQ(p.model_type(gone), 'N');
        EXPECT_EQ(p.b->lpdata.rtype[kept_row], LPD_ROW_L);
        EXPECT_EQ(p.b->gub_row_of_col[0], kept_row + 1);
        EXPECT_EQ(p.b->gub_row_of_col[1], kept_row + 1);
    }
    {
        /* an equality GUB row is never dropped */
        Probe p(model({{1, 1, 0}, {1, 1, 0}}, "EL", {1, 1}, {1, 1, 1}), {0.3, 0.7, 0.5});
        int err = 0;
        p.slacks(&err);
        EXPECT_EQ(p.b->lpdata.rtype[0], LPD_ROW_E);
    }
    {
        /* slack exactly 0 is a candidate only on a first pass */
        Probe p(model({{1, 1, 1}, {1, 1, 1}}, "LG", {1, 0.5}, {1, 1, 1}), {1, 0, 0});
        int err = 0;
        EXPECT_EQ(p.slacks(&err, 1), 0);
        EXPECT_FALSE(p.b->lpdata.rnl[0] & LPD_RNL_SLACK_PROBED);
    }
}

TEST(SlackProbe, InterruptionReturnsAtOnce)
{
    Probe p(model({{1, 1, 1}, {1, 1, 1}}, "LG", {1, 0.5}, {1, 1, 1}), {0.2, 0.3, 0.2});
    p.b->model->mip_stop_latch = 1;
    int err = 0;
    EXPECT_EQ(p.slacks(&err), 0);
    EXPECT_EQ(err, KXERR_USER_INTERRUPT);
    EXPECT_FALSE(p.b->lpdata.rflag[0] & PROBE_RF_TIGHT);
    p.b->model->mip_stop_latch = 0;
}

struct Cut {
    int sense;
    std::vector<int> ind;
    std::vector<double> val;
    double rhs;
};
std::vector<Cut> g_cuts;
int g_cut_answer = 1;
int record_cut(bnb *, int sense, const int *ind, const double *val, double rhs)
{
    g_cuts.push_back({sense, {ind[0], ind[1]}, {val[0], val[1]}, rhs});
    return g_cut_answer;
}

TEST(Probe, DisaggregationCuts)
{
    /* y switches x: x <= 10 y and x >= 5 y; at y = 0.5, x = 1 the cut
     * x - 5 y >= 0 is violated by 1.5 */
    for (const int answer : {1, 2}) {
        g_cuts.clear();
        g_cut_answer = answer;
        kxi_test_probe_cut_hook(record_cut);
        Probe p(model({{-10, 1}, {-5, 1}, {-10, 1}}, "LGL", {0, 0, 0}, {1, 10}, "BC"), {0.5, 1.0});
        p.b->strat.cut_level_top = 32;
        int nfix = 0, err = 0;
        const int r = p.probe(&nfix, &err);
        kxi_test_probe_cut_hook(nullptr);
        ASSERT_FALSE(g_cuts.empty());
        const Cut &c = g_cuts[0];
        EXPECT_EQ(c.sense, -1);
        EXPECT_EQ(c.ind, (std::vector<int>{0, 1}));
        EXPECT_EQ(c.val, (std::vector<double>{-5, 1}));
        EXPECT_EQ(c.rhs, 0.0);
        EXPECT_EQ(r, answer == 1 ? 2 : r);
        if (answer != 1) {
            EXPECT_EQ(g_cuts.size(), 1u);
        }
    }
}

/* Random pure-integer models: GUB rows, knapsacks, mixed-sign rows and
 * equalities over at most 9 columns of range at most 3. */
mipfx::Dense random_model(std::mt19937 &rng)
{
    std::uniform_int_distribution<int> U(0, 1 << 20);
    const int n = 4 + U(rng) % 6;
    mipfx::Dense d;
    d.cost.assign(n, 0.0);
    d.lb.assign(n, 0);
    d.ub.assign(n, 1);
    d.vartypes.assign(n, 'B');
    for (int j = 0; j < n; ++j)
        if (U(rng) % 4 == 0) d.ub[j] = 2 + U(rng) % 2, d.vartypes[j] = 'I';
    const int m = 2 + U(rng) % 4;
    for (int i = 0; i < m; ++i) {
        std::vector<double> row(n, 0.0);
        const int kind = U(rng) % 4;
        double sum = 0;
        for (int j = 0; j < n; ++j) {
            if (U(rng) % 2) continue;
            if (kind == 0) row[j] = d.ub[j] == 1 ? 1 : 0;
            else if (kind == 1) row[j] = 1 + U(rng) % 6;
            else row[j] = static_cast<double>(U(rng) % 9) - 4;
            sum += std::fabs(row[j]) * d.ub[j];
        }
        d.a.push_back(row);
        if (kind == 0) {
            d.types += U(rng) % 3 == 0 ? 'E' : 'L';
            d.rhs.push_back(1);
        } else if (kind == 3 && U(rng) % 3 == 0) {
            d.types += 'E';
            d.rhs.push_back(static_cast<double>(U(rng) % 3));
        } else {
            d.types += U(rng) % 2 ? 'L' : 'G';
            d.rhs.push_back(std::floor(sum * (U(rng) % 100) / 200.0));
        }
    }
    return d;
}

TEST(ProbeOracle, EveryIntegerPointSurvives)
{
    std::mt19937 rng(20261217);
    std::uniform_real_distribution<double> R(0.0, 1.0);
    int infeasible_proofs = 0, fixings = 0;
    for (int inst = 0; inst < 300; ++inst) {
        const mipfx::Dense d = random_model(rng);
        const auto pts = probefx::feasible_points(d);
        std::vector<double> x(d.cost.size());
        for (size_t j = 0; j < x.size(); ++j) x[j] = R(rng) * d.ub[j];
        const int prelevel = inst % 3 == 0 ? 686 : inst % 3 == 1 ? (686 | 1024) : (686 & ~0x80);
        Probe p(d, x, prelevel);
        int nfix = 0, err = 0;
        for (int pass = 0; pass < 2; ++pass) {
            p.probe(&nfix, &err, 1, pass);
            ASSERT_EQ(err, 0);
            if (nfix < 0) {
                ++infeasible_proofs;
                EXPECT_TRUE(pts.empty()) << "instance " << inst << " proved infeasible with " << pts.size()
                                         << " points";
                break;
            }
            fixings += nfix;
            ASSERT_TRUE(probefx::undone(p)) << "instance " << inst;
            for (const auto &pt : pts) ASSERT_TRUE(probefx::kept(p, pt)) << "instance " << inst << " pass " << pass;
            ASSERT_TRUE(probefx::nothing_lost(p)) << "instance " << inst;
        }
    }
    EXPECT_GT(fixings, 0);
    EXPECT_GT(infeasible_proofs + fixings, 0);
}

}  // namespace
