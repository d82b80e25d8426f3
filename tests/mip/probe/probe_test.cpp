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

TEST(Probe, TrialsResetTheBoundsOfTrackedRecords)
{
    /* x0 = 1 forces x1 = 0: the raising trial of the tracked x0 measures
     * from its saved lower bound 0; untracked x1 keeps nothing; only from
     * an optimal top LP (reduced costs recorded) */
    for (const bool ready : {true, false}) {
        Probe p(model({{1, 2, 0}, {1, 1, 1}}, "LL", {2, 3}, {1, 1, 1}), {0.5, 0.5, 0.5});
        std::vector<double> rc(3, 0.0);
        std::vector<int32_t> cols = {0}, lo = {-5}, up = {7};
        p.b->has_root_rcost = ready ? 1 : 0;
        p.b->root_rcost = rc.data();
        p.b->strat.redcost_fix_cutoff = 0.99;
        p.b->rc_track_cols = cols.data();
        p.b->rc_track_lb = lo.data();
        p.b->rc_track_ub = up.data();
        p.b->rc_ntrack = 1;
        int nfix = 0, err = 0;
        p.probe(&nfix, &err);
        EXPECT_EQ(lo[0], ready ? 0 : -5);
        EXPECT_TRUE(up[0] == 7 || (ready && up[0] == 1));
        p.b->root_rcost = nullptr;
        p.b->rc_track_cols = p.b->rc_track_lb = p.b->rc_track_ub = nullptr;
        p.b->rc_ntrack = 0;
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

TEST(Probe, InterruptionAndTimeLimitStopWithNothingReported)
{
    for (const int code : {KXERR_USER_INTERRUPT, KXERR_TIME_LIMIT}) {
        Probe p(model({{3, 2, 2}}, "L", {2}, {1, 1, 1}), {0.4, 0.5, 0.5});
        if (code == KXERR_USER_INTERRUPT) p.b->model->mip_stop_latch = 1;
        else p.b->lim.time_limit = 1e-9; /* the start stamp lies long past */
        int nfix = 7, err = 0;
        EXPECT_EQ(p.probe(&nfix, &err), 0);
        EXPECT_EQ(err, code);
        EXPECT_EQ(nfix, 0);
        EXPECT_EQ(p.ub(0), 1.0);
        EXPECT_TRUE(probefx::undone(p));
        p.b->model->mip_stop_latch = 0;
    }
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

namespace {

/* Mixed models: binaries y switch continuous x through x <= U y and
 * x >= l y; a demand row on the x and rows of mixed kinds on the y. */
struct Mixed {
    mipfx::Dense d;
    int p = 0;                /* columns 0..p-1 the y, p..2p-1 the x */
    std::vector<double> l, U; /* switch bounds */
    double D = 0, C = 0;      /* sum x >= D, sum x <= C */
};

Mixed random_mixed(std::mt19937 &rng)
{
    std::uniform_int_distribution<int> Ui(0, 1 << 20);
    Mixed mx;
    const int p = 3 + Ui(rng) % 3;
    mx.p = p;
    mipfx::Dense &d = mx.d;
    d.cost.assign(2 * p, 0.0);
    d.lb.assign(2 * p, 0.0);
    d.ub.assign(2 * p, 1.0);
    d.vartypes.assign(2 * p, 'B');
    double sumU = 0;
    for (int j = 0; j < p; ++j) {
        mx.U.push_back(2 + Ui(rng) % 9);
        mx.l.push_back(Ui(rng) % 2 ? std::floor(mx.U[j] / 2) : 0.0);
        d.ub[p + j] = mx.U[j] + Ui(rng) % 3;
        d.vartypes[p + j] = 'C';
        sumU += mx.U[j];
    }
    auto row = [&](std::vector<double> a, char t, double r) {
        d.a.push_back(a);
        d.types += t;
        d.rhs.push_back(r);
    };
    for (int j = 0; j < p; ++j) {
        std::vector<double> a(2 * p, 0.0);
        a[p + j] = 1, a[j] = -mx.U[j];
        row(a, 'L', 0);
        if (mx.l[j] > 0) {
            a[j] = -mx.l[j];
            row(a, 'G', 0);
        }
    }
    mx.D = std::floor(sumU * (Ui(rng) % 70) / 100.0);
    mx.C = Ui(rng) % 2 ? 1e30 : mx.D + Ui(rng) % 6;
    std::vector<double> sx(2 * p, 0.0);
    for (int j = 0; j < p; ++j) sx[p + j] = 1;
    row(sx, 'G', mx.D);
    if (mx.C < 1e29) row(sx, 'L', mx.C);
    std::vector<double> g(2 * p, 0.0);
    for (int j = 0; j < p; ++j)
        if (Ui(rng) % 2) g[j] = 1;
    row(g, Ui(rng) % 2 ? 'L' : 'G', Ui(rng) % 2 + 1);
    return mx;
}

/* Whether the continuous part admits a point for switch values y, given
 * the column bounds lo/hi and extra single-column bounds per column. */
bool continuous_ok(const Mixed &mx, const std::vector<int> &y, const std::vector<double> &lo,
                   const std::vector<double> &hi, const std::vector<std::pair<double, double>> &extra)
{
    double smin = 0, smax = 0;
    for (int j = 0; j < mx.p; ++j) {
        const int c = mx.p + j;
        double a = std::max({lo[c], mx.l[j] * y[j], extra[c].first});
        double b = std::min({hi[c], mx.U[j] * y[j], extra[c].second});
        if (a > b + 1e-7) return false;
        smin += a, smax += b;
    }
    return smax >= mx.D - 1e-7 && smin <= mx.C + 1e-7;
}

std::vector<std::vector<int>> switch_points(const Mixed &mx)
{
    std::vector<std::vector<int>> out;
    const int p = mx.p;
    for (int mask = 0; mask < (1 << p); ++mask) {
        std::vector<int> y(p);
        for (int j = 0; j < p; ++j) y[j] = (mask >> j) & 1;
        const auto &g = mx.d.a.back();
        double act = 0;
        for (int j = 0; j < p; ++j) act += g[j] * y[j];
        const char t = mx.d.types.back();
        if ((t == 'L' && act > mx.d.rhs.back() + 1e-9) || (t == 'G' && act < mx.d.rhs.back() - 1e-9)) continue;
        if (continuous_ok(mx, y, mx.d.lb, mx.d.ub,
                          std::vector<std::pair<double, double>>(2 * p, {-1e30, 1e30})))
            out.push_back(y);
    }
    return out;
}

std::vector<Cut> g_mixed_cuts;
int keep_cut(bnb *, int sense, const int *ind, const double *val, double rhs)
{
    g_mixed_cuts.push_back({sense, {ind[0], ind[1]}, {val[0], val[1]}, rhs});
    return 1;
}

/* One mixed pass (with an allocation failure injected at the k-th
 * allocation of the pass when k > 0): every switch point that had a
 * continuous completion keeps one under the new bounds, edges and cuts. */
void check_mixed(const Mixed &mx, std::mt19937 &rng, uint64_t fail_at, int inst)
{
    std::uniform_real_distribution<double> R(0.0, 1.0);
    const int p = mx.p;
    const auto pts = switch_points(mx);
    std::vector<double> x(2 * p);
    for (int j = 0; j < p; ++j) x[j] = R(rng), x[p + j] = x[j] * mx.U[j] * R(rng);
    Probe pr(mx.d, x, 686 | 1024);
    pr.b->strat.cut_level_top = 32;
    g_mixed_cuts.clear();
    kxi_test_probe_cut_hook(keep_cut);
    int nfix = 0, err = 0;
    if (fail_at) kxi_test_fail_alloc_at(fail_at);
    pr.probe(&nfix, &err);
    kxi_test_fail_alloc_at(0);
    kxi_test_probe_cut_hook(nullptr);
    ASSERT_EQ(err, 0) << "instance " << inst << " failure at " << fail_at;
    if (nfix < 0) {
        EXPECT_TRUE(pts.empty()) << "instance " << inst;
        return;
    }
    ASSERT_TRUE(probefx::undone(pr)) << "instance " << inst;
    const std::vector<double> lo(pr.b->col_lb, pr.b->col_lb + 2 * p), hi(pr.b->col_ub, pr.b->col_ub + 2 * p);
    for (const auto &y : pts) {
        std::vector<int> full(2 * p, 0);
        for (int j = 0; j < p; ++j) full[j] = y[j];
        std::vector<std::pair<double, double>> extra(2 * p, {-1e30, 1e30});
        for (const Cut &c : g_mixed_cuts) {
            /* a cut of one x and one y: a bound on x once y is known */
            const int xi = c.ind[0] >= p ? 0 : 1, yi = 1 - xi;
            const double v = (c.rhs - c.val[yi] * y[c.ind[yi]]) / c.val[xi];
            auto &e = extra[c.ind[xi]];
            if ((c.sense < 0) == (c.val[xi] > 0)) e.first = std::max(e.first, v);
            else e.second = std::min(e.second, v);
        }
        for (int j = 0; j < p; ++j)
            ASSERT_TRUE(y[j] >= lo[j] && y[j] <= hi[j]) << "instance " << inst << " switch " << j << " cut off, failure at " << fail_at;
        ASSERT_TRUE(continuous_ok(mx, y, lo, hi, extra)) << "instance " << inst << " lost a completion, failure at " << fail_at;
        if (pr.b->cgraph) {
            for (int a = 0; a < p; ++a)
                for (int b = 0; b < p; ++b)
                    for (int va = 0; va < 2; ++va)
                        for (int vb = 0; vb < 2; ++vb) {
                            if (y[a] != va || y[b] != vb) continue;
                            const int u = va ? a : a + 2 * p, w = vb ? b : b + 2 * p;
                            ASSERT_FALSE(pr.edge(u, w)) << "instance " << inst;
                        }
        }
    }
}

}  // namespace

TEST(ProbeOracle, MixedModelsKeepEveryCompletion)
{
    std::mt19937 rng(4711);
    for (int inst = 0; inst < 150; ++inst) {
        const Mixed mx = random_mixed(rng);
        check_mixed(mx, rng, 0, inst);
    }
}

TEST(ProbeOracle, AllocationFailuresFallBackQuietly)
{
    /* the k-th allocation of the pass fails: the gain estimates, the lift
     * buffer, the common-bound area, the real-bound copy in turn; the pass
     * goes on without them and stays valid */
    std::mt19937 rng(99);
    for (int inst = 0; inst < 20; ++inst) {
        const Mixed mx = random_mixed(rng);
        for (uint64_t k = 1; k <= 5; ++k) check_mixed(mx, rng, k, inst);
    }
}

TEST(Probe, GubRowUnion)
{
    /* x0 + x1 + x2 = 1; each member that takes the row's value fixes k at 0
     * through its own row: k is fixed after the row probe.  Without the row
     * of x2 the union leaves k free. */
    for (const bool all_three : {true, false}) {
        mipfx::Dense d = model({{1, 1, 1, 0}, {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}}, "ELLL", {1, 1, 1, 1},
                               {1, 1, 1, 1});
        if (!all_three) {
            d.a.pop_back();
            d.types.pop_back();
            d.rhs.pop_back();
        }
        Probe p(d, {1.0 / 3, 1.0 / 3, 1.0 / 3, 0.0});
        int nfix = 0, err = 0;
        p.probe(&nfix, &err);
        EXPECT_EQ(p.ub(3), all_three ? 0.0 : 1.0);
        for (int j = 0; j < 3; ++j) EXPECT_EQ(p.ub(j) - p.lb(j), 1.0);
        EXPECT_TRUE(probefx::undone(p));
        for (const auto &x : probefx::feasible_points(p.d)) EXPECT_TRUE(probefx::kept(p, x));
    }
}

TEST(Probe, GapRuleNeedsACutoff)
{
    /* -x0 + x1 + x2 <= 1.5 is left slack (0.5) by x0 = 1 (which also fixes
     * x3 through x0 + x3 <= 1, so the trial has consequences); with a top dual
     * of 12 on it, F = 0.9 and G = 10, the rule excludes x0 = 1.  Without
     * an incumbent or a cutoff objective the rule is off. */
    for (const bool cutoff : {true, false}) {
        mipfx::Dense d = model({{-1, 1, 1, 0}, {1, 0, 0, 1}}, "LL", {1.5, 1}, {1, 1, 1, 1});
        d.cost = {0, 1, 0, 0};
        Probe p(d, {0.5, 0.5, 0.5, 0.5});
        std::vector<double> rc(4, 0.0), duals{12.0, 0.0};
        p.b->has_root_rcost = 1;
        p.b->root_rcost = rc.data();
        p.b->row_rc = duals.data();
        p.b->strat.redcost_fix_cutoff = 0.99;
        p.b->root_lp_obj = 19990;
        p.b->rcfix_target = 20000;
        if (cutoff) p.b->search_status = 3, p.b->best_obj = 20000;
        int nfix = 0, err = 0;
        p.probe(&nfix, &err);
        EXPECT_EQ(p.ub(0), cutoff ? 0.0 : 1.0);
        EXPECT_TRUE(probefx::undone(p));
        p.b->root_rcost = nullptr;
        p.b->row_rc = nullptr;
    }
}
