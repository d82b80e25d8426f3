/* Long-step dual ratio tests: the two heap orders, the single-phase pass,
 * phase 1 on its own, dense against listed pivot rows, and the bound flips
 * of one iteration reaching the factor in one solve. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "model/profiler.h"
#include "ratio_bed.h"
#include "simplex/dual.h"
#include "spx_fixture.h"

namespace {

const double kInf = 1e30;
const int L = CBAS_LOWER, U = CBAS_UPPER, F = CBAS_FREE;

std::vector<int32_t> flips_of(const glp &g)
{
    const int32_t *f = kxi_dual_flips(&g);
    return std::vector<int32_t>(f, f + g.nflip);
}

void capture_into(KXmodel model, std::string *log)
{
    KXsetModelLogfunc(
        model, [](KXmodel, const char *l, void *p) { *static_cast<std::string *>(p) += l; }, log);
}

} // namespace

TEST(DualRatio, HeapsInBothOrdersWithTheirTieRules)
{
    const double keys[] = {3.0, 1.0, 2.0, 0.5, 2.0, -1.0};
    for (const bool max : {false, true}) {
        std::vector<kxi_brk> h(8);
        int len = 0;
        for (int k = 0; k < 6; ++k) (max ? queue_insert_max : queue_insert)(h.data(), &len, kxi_brk{keys[k], 1.0, k});
        std::vector<double> got;
        while (len > 0) got.push_back((max ? queue_get_max : queue_get_min)(h.data(), &len).key);
        std::vector<double> want(keys, keys + 6);
        std::sort(want.begin(), want.end());
        if (max) std::reverse(want.begin(), want.end());
        EXPECT_EQ(got, want) << max;
        /* equal keys in both children of the root: the right one comes up
         * after a pop; on insertion an equal key stays below its parent */
        const double top = max ? 5.0 : 0.0, tail = max ? 0.0 : 5.0;
        kxi_brk t[4] = {{top, 0, 0}, {1.0, 0, 1}, {1.0, 0, 2}, {tail, 0, 3}};
        len = 4;
        (max ? queue_get_max : queue_get_min)(t, &len);
        EXPECT_EQ(t[0].j, 2) << max;
        kxi_brk e[2] = {{1.0, 0, 0}};
        len = 1;
        (max ? queue_insert_max : queue_insert)(e, &len, kxi_brk{1.0, 0, 1});
        EXPECT_EQ(e[0].j, 0) << max;
    }
}

TEST(DualRatio, LongStepPhase3CaseTable)
{
    /* the leaving row lies delta beyond its bound (delta > 0: above the
     * upper one); each variable has a status, reduced cost d, stored
     * entry a and bounds [lo, up]; bndinf is 1e15 */
    const struct {
        const char *what;
        std::vector<int32_t> s;
        std::vector<double> d, a, lo, up;
        double delta;
        int pivj;
        std::vector<int32_t> flips;
    } cases[] = {
        {"dual infeasible boxed first, flipped when its range fits", {L, L}, {-1.0, 0.5}, {1.0, 1.0}, {0, 0}, {1, kInf},
         3.0, 1, {0}},
        {"dual infeasible boxed first, enters when it does not", {L, L}, {-1.0, 0.5}, {1.0, 1.0}, {0, 0}, {1, kInf},
         0.5, 0, {}},
        {"a step equal to the range is passed", {L, L}, {0.1, 0.5}, {1.0, 1.0}, {0, 0}, {1, kInf}, 1.0, 1, {0}},
        {"unless it is the last in the queue", {L}, {0.1}, {1.0}, {0}, {1}, 1.0, 0, {}},
        {"an infinite range stops the pass", {L, L}, {0.1, 0.5}, {1.0, 1.0}, {0, 0}, {kInf, kInf}, 1e12, 0, {}},
        {"a step below 0.01 bndinf beyond the range is passed", {L, L}, {0.1, 0.5}, {1.0, 1.0}, {0, 0}, {1, kInf},
         5e12, 1, {0}},
        {"a step of 0.01 bndinf or more stops the pass", {L, L}, {0.1, 0.5}, {1.0, 1.0}, {0, 0}, {1, kInf}, 2e13, 0,
         {}},
        {"so does one equal to a range that large", {L, L}, {0.1, 0.5}, {1.0, 1.0}, {0, 0}, {2e13, kInf}, 2e13, 0, {}},
        {"never a flip onto a lower bound cut at -bndinf", {U, L}, {-0.1, 0.5}, {-1.0, 1.0}, {-1e15, 0}, {0, kInf},
         3e15, 0, {}},
        {"the range runs out with the queue: the last one enters", {L, L}, {0.1, 0.5}, {1.0, 1.0}, {0, 0}, {1, 1}, 5.0,
         1, {0}},
        {"a tiny pivot stays: no search in this phase", {L, L, L}, {0.08, 0.1, 1e-10}, {0.8, 0.5, 1e-9}, {0, 0, 0},
         {1, 1, kInf}, 2.0, 2, {0, 1}},
        {"below the lower bound: entries at upper and at lower bounds change sides", {U, L, L, L},
         {-0.3, 0.2, 0.1, 0.4}, {1.0, -1.0, 1.0, -1.0}, {0, 0, 0, 0}, {1, 0.5, kInf, kInf}, -1.0, 0, {1}},
        {"a free variable near a zero reduced cost comes first and enters", {L, F}, {0.1, 1e-8}, {1.0, 0.5},
         {0, -kInf}, {1, kInf}, 1.0, 1, {}},
    };
    for (const auto &c : cases) {
        RatioBed b(c.s, c.d, c.a);
        b.lo = c.lo;
        b.up = c.up;
        b.g.clb = b.lo.data();
        b.g.cub = b.up.data();
        b.g.dphase = 3;
        b.g.pvteps = 1e-10;
        b.g.reps = 1e-9;
        b.g.piv_bigtol = 1e-7;
        b.g.pivi = -1;
        EXPECT_EQ(kxi_dual_ratio(&b.g, c.delta), 0) << c.what;
        EXPECT_EQ(b.g.pivj, c.pivj) << c.what;
        EXPECT_EQ(flips_of(b.g), c.flips) << c.what;
        if (c.pivj < 0) continue;
        EXPECT_EQ(b.g.rowpivcoe, c.a[c.pivj]) << c.what;
        /* the exact step that zeroes the entering reduced cost, never
         * negative */
        const double sgn = c.delta > 0.0 ? 1.0 : -1.0;
        EXPECT_DOUBLE_EQ(b.g.mrat, std::max(0.0, c.d[c.pivj] / (sgn * c.a[c.pivj]))) << c.what;
        EXPECT_EQ(b.g.zerostep, b.g.mrat == 0.0 ? 1 : 0) << c.what;
    }
}

TEST(DualRatio, LongStepPhase1Cases)
{
    /* variables at lower bounds without upper ones; the leaving row has
     * phase-1 value w and goes up */
    int err = 0;
    KXenv env = KXcreateEnv(&err, nullptr);
    KXmodel model = KXcreateModel(env, &err);
    std::string log;
    capture_into(model, &log);
    const struct {
        const char *what;
        std::vector<double> d, a;
        double w;
        int result, pivj;
        bool logged;
    } cases[] = {
        {"|w| within ceps: no candidate", {0.1, 0.5}, {1.0, 1.0}, 0.5e-7, 2, -1, false},
        {"the slope turns at the first breakpoint", {0.1, 0.5}, {1.0, 1.0}, 0.5, 0, 0, false},
        {"the slope turns at the second", {0.1, 0.5}, {1.0, 1.0}, 1.5, 0, 1, false},
        {"a tiny pivot gives way to the larger one popped before it", {0.08, 1e-10}, {0.8, 1e-9}, 2.0, 0, 0, true},
    };
    for (const auto &c : cases) {
        RatioBed b(std::vector<int32_t>(c.d.size(), L), c.d, c.a);
        double w = c.w;
        b.g.m = 0;
        b.g.rlist.val = &w;
        b.g.pivi = 0;
        b.g.lvdir = 1;
        b.g.dphase = 1;
        b.g.pvteps = 1e-10;
        b.g.piv_bigtol = 1e-7;
        b.g.model = model;
        b.g.prtfg = 0x400;
        log.clear();
        EXPECT_EQ(kxi_dual_ratio_phase1(&b.g), c.result) << c.what;
        EXPECT_EQ(b.g.pivj, c.pivj) << c.what;
        EXPECT_EQ(b.g.nflip, 0) << c.what;
        EXPECT_EQ(log.find("dual ratio found new pivj=0, pivcoe_d=8.000000e-01 (1.000000e-09)") != std::string::npos,
                  c.logged)
            << c.what << log;
    }
    KXdeleteModel(&model);
    KXdeleteEnv(&env);
}

namespace {

/* Ten structurals and four slacks with a random pivot row, held both as
 * an index list (increasing variables) and densely over all fourteen. */
struct RowBed {
    static constexpr int n = 10, m = 4, N = n + m;
    glp g{};
    std::vector<double> dj, lo, up, dense, lval, xbas, w;
    std::vector<int32_t> cbas, lind, rbas;
    std::vector<unsigned char> q;
    RowBed()
        : dj(N), lo(N, 0.0), up(N, kInf), dense(N, 0.0), xbas(m, 0.0), w(m, 0.0), cbas(N, L), rbas(m),
          q(static_cast<size_t>(N) * (sizeof(kxi_brk) + sizeof(int32_t)))
    {
        for (int i = 0; i < m; ++i) {
            rbas[i] = n + i;
            cbas[n + i] = i;
        }
        g.n = n;
        g.m = m;
        g.cbas = cbas.data();
        g.dj = dj.data();
        g.clb = lo.data();
        g.cub = up.data();
        g.rbas = rbas.data();
        g.xbas = xbas.data();
        g.rlist.val = w.data();
        g.pivi = 0;
        g.pvteps = 1e-11;
        g.piv_bigtol = 1e-7;
        g.ceps = 1e-7;
        g.reps = 1e-9;
        g.infinity = 1e30;
        g.bndinf = 1e15;
        g.flipq = q.data();
        g.flipqlen = N;
    }
    void draw(std::mt19937 &rng)
    {
        std::uniform_real_distribution<double> u(0.0, 1.0);
        const double ranges[] = {0.3, 1.0, 2.0, kInf};
        for (int j = 0; j < n; ++j) {
            const double p = u(rng);
            cbas[j] = p < 0.5 ? L : (p < 0.85 ? U : F);
            lo[j] = cbas[j] == F ? -kInf : 0.0;
            up[j] = cbas[j] == F ? kInf : ranges[static_cast<int>(u(rng) * (cbas[j] == U ? 3 : 4))];
            const double d = u(rng) < 0.15 ? -0.5 * u(rng) : u(rng); /* some dual infeasible */
            dj[j] = cbas[j] == U ? -d : (cbas[j] == F ? 0.2 * (u(rng) - 0.5) * 1e-6 : d);
            const double r = u(rng);
            dense[j] = r < 0.2 ? 0.0 : (r < 0.3 ? 1e-10 : 4.0 * u(rng) - 2.0);
        }
        for (int j = n; j < N; ++j) dense[j] = 0.0;
    }
    /* Runs the test of the phase on the list form (dense 0) or the dense
     * form (dense 1, or another value). */
    int run(int phase, double delta, int form)
    {
        lind.clear();
        lval.clear();
        for (int j = 0; j < N; ++j)
            if (dense[j] != 0.0) {
                lind.push_back(j);
                lval.push_back(dense[j]);
            }
        if (form == 0) {
            g.alpharow.nnz = static_cast<int32_t>(lind.size());
            g.alpharow.ind = lind.data();
            g.alpharow.val = lval.data();
        } else {
            g.alpharow.nnz = -1;
            g.alpharow.ind = nullptr;
            g.alpharow.val = dense.data();
        }
        g.dphase = phase;
        const int v = rbas[g.pivi];
        const int fixedleave = v < n && lo[v] == up[v] ? 1 : 0;
        if (phase == 1) {
            w[g.pivi] = delta;
            g.lvdir = delta > 0.0 ? 1 : 0;
            return dual_ratios_long_phase1(&g, fixedleave, form);
        }
        return phase == 2 ? dual_ratios_long_phase2(&g, delta, fixedleave, form)
                          : dual_ratios_long_phase3(&g, delta, fixedleave, form);
    }
    struct Result {
        int rc, pivj, nflip, nrat, zerostep;
        double rowpivcoe, mrat;
        std::vector<int32_t> flips;
        bool operator==(const Result &o) const
        {
            return rc == o.rc && pivj == o.pivj && nflip == o.nflip && nrat == o.nrat && zerostep == o.zerostep &&
                   rowpivcoe == o.rowpivcoe && mrat == o.mrat && flips == o.flips;
        }
    };
    Result result(int rc) const
    {
        return Result{rc, g.pivj, g.nflip, g.nrat, g.zerostep, g.rowpivcoe, g.mrat, flips_of(g)};
    }
};

} // namespace

TEST(DualRatio, DenseAndListedRowsGiveTheSameChoiceAndFlips)
{
    std::mt19937 rng(12345);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    int chosen = 0, flipped = 0;
    for (int trial = 0; trial < 60; ++trial) {
        RowBed b;
        b.draw(rng);
        const double delta = (u(rng) < 0.5 ? -1.0 : 1.0) * (0.5 + 4.0 * u(rng));
        for (const int phase : {1, 2, 3}) {
            const int rl = b.run(phase, delta, 0);
            const RowBed::Result listed = b.result(rl);
            const int rd = b.run(phase, delta, 1);
            EXPECT_TRUE(b.result(rd) == listed) << "trial " << trial << " phase " << phase;
            chosen += listed.pivj >= 0;
            flipped += listed.nflip > 0;
            b.run(phase, delta, 2);
            EXPECT_EQ(b.g.pivj, -1) << "a form other than 0 or 1";
        }
    }
    /* the draws reach both the choices and the flips */
    EXPECT_GT(chosen, 100);
    EXPECT_GT(flipped, 20);

    /* a fixed structural leaves and only fixed slacks can serve its row,
     * in either form; a leaving variable that is not fixed finds nothing */
    for (const int phase : {2, 3}) {
        for (const bool fixed : {true, false}) {
            RowBed b;
            b.rbas[0] = 3;
            b.cbas[3] = 0;
            b.cbas[10] = b.cbas[11] = b.cbas[12] = CBAS_FIXED;
            b.lo[3] = 0.0;
            b.up[3] = fixed ? 0.0 : 1.0;
            for (const int s : {10, 11, 12}) b.up[s] = 0.0;
            b.dense[0] = -1.0; /* at its lower bound: the wrong side for a step up */
            b.dj[0] = 0.5;
            /* both slack entries on the side no candidate takes */
            b.dense[11] = 0.5;
            b.dj[11] = 0.2;
            b.dense[12] = 0.25;
            b.dj[12] = 0.05;
            const int rl = b.run(phase, 1.0, 0);
            const RowBed::Result listed = b.result(rl);
            EXPECT_EQ(listed.pivj, fixed ? (phase == 2 ? 11 : 12) : -1) << phase << fixed;
            EXPECT_EQ(listed.nflip, 0);
            const int rd = b.run(phase, 1.0, 1);
            EXPECT_TRUE(b.result(rd) == listed) << phase << fixed;
        }
    }
}

namespace {

/* min -x1 - x2 - x3 - x4 with x1 + x2 + x3 + x4 - z = 0, every x in
 * [0, 1], z in [0, 10]: at the optimum every x is at its upper bound and
 * z = 4 is basic. */
LpData four_boxed()
{
    LpData d;
    d.m = 1;
    d.n = 5;
    d.c = {-1, -1, -1, -1, 0};
    d.b = {0.0};
    d.types = "E";
    d.lo = {0, 0, 0, 0, 0};
    d.up = {1, 1, 1, 1, 10};
    d.beg = {0, 1, 2, 3, 4, 5};
    d.rows = {0, 0, 0, 0, 0};
    d.val = {1, 1, 1, 1, -1};
    return d;
}

struct DualFlips : SpxFixture {};

} // namespace

TEST_F(DualFlips, AllFlipsOfAnIterationReachTheFactorInOneSolve)
{
    /* z's upper bound is cut below 4: the long step flips as many x to 0
     * as the cut needs and lets the next one enter at 0.5 */
    const struct {
        double zup;
        int flips;
    } cases[] = {{1.5, 2}, {3.5, 0}};
    for (const auto &c : cases) {
        SpxFixture::TearDown();
        SpxFixture::SetUp();
        load(four_boxed());
        set_int(KX_IPARAM_LP_SCALE, 0);
        set_int(KX_IPARAM_PROFILER_LEVEL, 0x80);
        ASSERT_EQ(KXIprofNew(model), 0);
        int err = 0;
        glp *g = build(&err);
        ASSERT_NE(g, nullptr) << err;
        ASSERT_EQ(dsimplex(g), 0);
        ASSERT_EQ(g->xstat, XSTAT_OPT);
        const int z = 4;
        const int r = g->cbas[z];
        ASSERT_GE(r, 0);
        ASSERT_NEAR(g->xbas[r], 4.0, 1e-12);
        g->cub[z] = g->cub0[z] = c.zup;
        g->dphase = 2;
        g->xstat = XSTAT_CONT;
        g->wfact = WFACT_NO;
        g->pivi_xray = r;
        g->fiter = 0;
        const profiler_entry *rows = static_cast<const profiler_entry *>(model->prof);
        const int before = rows[18].calls;
        ASSERT_EQ(getrow(g, nullptr), 0);
        ASSERT_EQ(g->vleave, z);
        EXPECT_EQ(g->nflip, c.flips) << c.zup;
        /* the entering column, the weights' column when exact, and one
         * solve for all flips together when there are any */
        EXPECT_EQ(rows[18].calls - before, 1 + (g->stpedg == 1 ? 1 : 0) + (c.flips > 0 ? 1 : 0)) << c.zup;
        int at_lower = 0;
        for (int j = 0; j < 4; ++j) at_lower += g->cbas[j] == CBAS_LOWER;
        EXPECT_EQ(at_lower, c.flips);
        EXPECT_NEAR(g->xbas[g->cbas[g->pivj]], 0.5, 1e-12) << c.zup;
        freeglp(g);
    }
}
