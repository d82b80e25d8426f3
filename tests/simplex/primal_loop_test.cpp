/* The primal simplex on hand-made LPs and on netlib models through the
 * simplex instance. */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "simplex/lu_calls.h"
#include "simplex/primal.h"
#include "spx_fixture.h"

namespace {

bool rel_close(double a, double b, double tol) { return std::fabs(a - b) <= tol * (1.0 + std::fabs(b)); }

struct PrimalRun : SpxFixture {
    glp *g = nullptr;
    void TearDown() override
    {
        freeglp(g);
        SpxFixture::TearDown();
    }
    void make(const LpData &d)
    {
        load(d);
        int err = 0;
        g = build(&err);
        ASSERT_NE(g, nullptr) << err;
    }
    void read(const std::string &name)
    {
        const std::string path = std::string(KORVA_SHARED_DATA) + "/netlib/" + name + ".mps.gz";
        ASSERT_EQ(KXreadMPSFile(model, path.c_str(), 0), 0) << path;
        int err = 0;
        g = build(&err);
        ASSERT_NE(g, nullptr) << err;
    }
};

} // namespace

TEST_F(PrimalRun, SmallMaxProblemOptimalWithDuals)
{
    capture_log();
    set_int(KX_IPARAM_LP_PRTFG, 1);
    make(lp2(-1, {3, 2}, "LLL", {4, 6, 3}, {1, 1, 1}, {1, 3, 0}));
    ASSERT_EQ(psimplex(g), 0);
    ASSERT_EQ(g->xstat, XSTAT_OPT);
    EXPECT_NEAR(g->pobj, 11.0, 1e-9);
    EXPECT_TRUE(logged(":*optimal value = "));
    /* basic values solve B x_B = b - N x_N and the duals agree with c_B */
    const int n = g->n, m = g->m;
    for (int i = 0; i < m; ++i) EXPECT_DOUBLE_EQ(g->dj[n + i], g->ydual[i]);
    for (int j = 0; j < n; ++j) {
        if (g->cbas[j] >= 0) {
            EXPECT_NEAR(g->dj[j], 0.0, 1e-12);
        } else if (g->cbas[j] == CBAS_LOWER) {
            EXPECT_GE(g->dj[j], -g->ceps);
        } else if (g->cbas[j] == CBAS_UPPER) {
            EXPECT_LE(g->dj[j], g->ceps);
        }
    }
    /* the duals equal a fresh BTRAN of the basic costs */
    {
        std::vector<double> y(m, 0.0);
        sparsv &in = g->bvec, &out = g->yvec;
        in.nnz = 0;
        in.flags = 0;
        out.flags = 0;
        for (int i = 0; i < m; ++i) {
            const double c = g->cost[g->rbas[i]];
            if (c != 0.0) {
                in.ind[in.nnz] = i;
                in.val[in.nnz++] = c;
            }
        }
        ASSERT_EQ(KXI_lu_btran(g, &in, &out), 0);
        in.nnz = 0;
        if (out.nnz < 0) {
            for (int i = 0; i < m; ++i) y[i] = out.val[i];
        } else {
            for (int k = 0; k < out.nnz; ++k) y[out.ind[k]] = out.val[k];
        }
        for (int i = 0; i < m; ++i) EXPECT_NEAR(g->ydual[i], y[i], 1e-9);
    }
    /* complementary slackness: a row with slack has a zero dual */
    for (int i = 0; i < m; ++i) {
        const int s = g->cbas[n + i];
        if (s >= 0 && std::fabs(g->xbas[s]) > 1e-9) {
            EXPECT_NEAR(g->ydual[i], 0.0, 1e-9);
        }
    }
    /* the optimum (3, 1), both columns basic */
    ASSERT_GE(g->cbas[0], 0);
    ASSERT_GE(g->cbas[1], 0);
    EXPECT_NEAR(g->xbas[g->cbas[0]], 3.0, 1e-9);
    EXPECT_NEAR(g->xbas[g->cbas[1]], 1.0, 1e-9);
}

TEST_F(PrimalRun, InfeasibleAndUnboundedVerdicts)
{
    struct Case {
        LpData d;
        int xstat;
        const char *end;
    } cases[] = {
        {lp2(1, {1, 1}, "LG", {1, 3}, {1, 1}, {1, 1}), XSTAT_INF, ": model is infeasible"},
        {lp2(-1, {1, 0}, "L", {1}, {1}, {-1}), XSTAT_UNB, ": model is unbounded"},
        /* feasible with costs far beyond the phase-one weights */
        {lp2(1, {1e9, 2e9}, "GG", {1, 2}, {1, 1}, {1, 3}), XSTAT_OPT, ":*optimal value = "},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.xstat);
        KXdeleteModel(&model);
        int err = 0;
        model = KXcreateModel(env, &err);
        freeglp(g);
        g = nullptr;
        lines.clear();
        capture_log();
        set_int(KX_IPARAM_LP_PRTFG, 1);
        make(c.d);
        ASSERT_EQ(psimplex(g), 0);
        EXPECT_EQ(g->xstat, c.xstat);
        EXPECT_TRUE(logged(c.end));
        if (c.xstat == XSTAT_UNB) {
            EXPECT_GE(g->pivj_xray, 0);
        }
        /* the feasibility state of the last values, each change counted */
        const bool feasible = c.xstat != XSTAT_INF;
        EXPECT_EQ(g->dphase_aux, feasible ? 2 : 1);
        EXPECT_EQ(g->nphasechg % 2, feasible ? 1 : 0);
        if (!feasible) { EXPECT_EQ(g->nphasechg, 0); }
    }
}

TEST_F(PrimalRun, IterationLimitZeroStopsAfterTheFirstPivot)
{
    read("afiro");
    g->ilim = 0;
    ASSERT_EQ(psimplex(g), 0);
    EXPECT_EQ(g->xstat, XSTAT_ITERLIM);
    EXPECT_EQ(g->niter, 1.0);
}

struct NetlibCase {
    const char *name;
    double opt;
};

class PrimalNetlib : public PrimalRun, public ::testing::WithParamInterface<NetlibCase> {};

TEST_P(PrimalNetlib, ReachesKnownOptimumRepeatably)
{
    const NetlibCase c = GetParam();
    read(c.name);
    ASSERT_EQ(psimplex(g), 0);
    ASSERT_EQ(g->xstat, XSTAT_OPT);
    EXPECT_TRUE(rel_close(g->pobj, c.opt, 1e-7)) << g->pobj;
    const double it = g->niter;
    const int nf = g->nfact;
    freeglp(g);
    int err = 0;
    g = build(&err);
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(psimplex(g), 0);
    EXPECT_EQ(g->niter, it);
    EXPECT_EQ(g->nfact, nf);
}

INSTANTIATE_TEST_SUITE_P(Models, PrimalNetlib,
                         ::testing::Values(NetlibCase{"afiro", -4.6475314286E+02}, NetlibCase{"sc50a", -6.4575077059E+01},
                                           NetlibCase{"sc50b", -7.0000000000E+01},
                                           NetlibCase{"sc105", -5.2202061212E+01},
                                           NetlibCase{"adlittle", 2.2549496316E+05},
                                           NetlibCase{"blend", -3.0812149846E+01},
                                           NetlibCase{"share2b", -4.1573224074E+02},
                                           /* larger and degenerate models */
                                           NetlibCase{"boeing2", -3.1501872802E+02},
                                           NetlibCase{"brandy", 1.5185098965E+03},
                                           NetlibCase{"degen2", -1.4351780000E+03},
                                           NetlibCase{"e226", -1.1638929066E+01},
                                           NetlibCase{"israel", -8.9664482186E+05},
                                           NetlibCase{"kb2", -1.7499001299E+03},
                                           NetlibCase{"scagr7", -2.3313898243E+06},
                                           NetlibCase{"stocfor1", -4.1131976219E+04},
                                           /* highly degenerate */
                                           NetlibCase{"scsd8", 9.0499999993E+02}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(PrimalRun, SolutionValuesAndZeroReducedCostColumns)
{
    make(lp2(-1, {3, 2}, "LLL", {4, 6, 3}, {1, 1, 1}, {1, 3, 0}));
    ASSERT_EQ(psimplex(g), 0);
    ASSERT_EQ(g->xstat, XSTAT_OPT);
    std::vector<double> x(g->n + g->m);
    int nviol = -1;
    ASSERT_EQ(kxi_calc_primal(g, x.data(), 0, &nviol), 0);
    EXPECT_EQ(nviol, 0);
    for (int j = 0; j < g->n; ++j) EXPECT_NEAR(x[j], g->xsol[j], 1e-9);
    /* a basic variable above its finite upper bound is a violation; with no
     * lower bound it is not */
    int p = 0;
    while (p < g->m && g->xbas[p] < 0.5) ++p;
    ASSERT_LT(p, g->m);
    const int v = g->rbas[p];
    const double keep_lo = g->clb[v], keep_up = g->cub[v];
    g->clb[v] = 0.0;
    g->cub[v] = g->xbas[p] - 2.0 * g->reps;
    kxi_calc_primal(g, x.data(), 0, &nviol);
    EXPECT_EQ(nviol, 1);
    g->clb[v] = -g->infinity;
    kxi_calc_primal(g, x.data(), 0, &nviol);
    EXPECT_EQ(nviol, 0);
    g->clb[v] = keep_lo;
    g->cub[v] = keep_up;
    /* zero reduced-cost columns: scaled by bigM while infeasible, never
     * basic or fixed, and every rejection cleared */
    std::vector<double> dj(g->n + g->m, 5e-7);
    g->colflag[0] |= COLF_REJECTED;
    g->nrejcol = 1;
    int cnt = -1;
    g->npinf = 0;
    kxi_calc_djnul(g, g->cbas, dj.data(), &cnt, 1e-9);
    EXPECT_EQ(cnt, 0);
    EXPECT_EQ(g->nrejcol, 0);
    EXPECT_FALSE(g->colflag[0] & COLF_REJECTED);
    g->npinf = 3;
    g->bigM = 1e6;
    int nonbasic = 0;
    for (int j = 0; j < g->n + g->m; ++j)
        if (g->cbas[j] < 0 && g->cbas[j] != CBAS_FIXED && g->col[j].len > 0) ++nonbasic;
    kxi_calc_djnul(g, g->cbas, dj.data(), &cnt, 1e-9);
    EXPECT_EQ(cnt, nonbasic);
    /* a fixed column and an empty column are never listed */
    std::vector<int> st(g->cbas, g->cbas + g->n + g->m);
    int fixed = -1, empty = -1;
    for (int j = 0; j < g->n + g->m; ++j)
        if (st[j] < 0 && g->col[j].len > 0) (fixed < 0 ? fixed : empty) = j;
    ASSERT_GE(empty, 0);
    st[fixed] = CBAS_FIXED;
    const int keep_len = g->col[empty].len;
    g->col[empty].len = 0;
    kxi_calc_djnul(g, st.data(), dj.data(), &cnt, 1e-9);
    g->col[empty].len = keep_len;
    EXPECT_EQ(cnt, nonbasic - 2);
    EXPECT_NEAR(kxi_calc_dfdx(g, 0.25, 0.5), 0.5 / 0.5625, 1e-15);
    EXPECT_DOUBLE_EQ(kxi_calc_dfdx(g, 0.5, 0.25), -2.0);
    EXPECT_TRUE(std::isfinite(kxi_calc_dfdx(g, 0.0, 0.5)));
    EXPECT_TRUE(std::isfinite(kxi_calc_dfdx(g, 1.0, 0.5)));
}

namespace {
int stop_now(KXmodel, int, void *) { return 1; }
} // namespace

TEST_F(PrimalRun, TimeLimitAndInterrupt)
{
    read("afiro");
    g->tlim = 0.0;
    ASSERT_EQ(psimplex(g), 0);
    EXPECT_EQ(g->xstat, XSTAT_TIMELIM);
    freeglp(g);
    int err = 0;
    g = build(&err);
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(KXsetCallback(model, stop_now, nullptr), 0);
    EXPECT_EQ(psimplex(g), 9);
    /* polled only by the forced call at the end: the run is optimal, the
     * interrupt still ends it with 9 */
    ASSERT_EQ(KXsetModelDouParameter(model, KX_DPARAM_CALLBACKFREQ, 1e6), 0);
    freeglp(g);
    g = build(&err);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(psimplex(g), 9);
    EXPECT_EQ(g->xstat, XSTAT_OPT);
    /* no iteration limit: the run goes to the end */
    ASSERT_EQ(KXsetCallback(model, nullptr, nullptr), 0);
    freeglp(g);
    g = build(&err);
    ASSERT_NE(g, nullptr);
    g->ilim = -1;
    EXPECT_EQ(psimplex(g), 0);
    EXPECT_EQ(g->xstat, XSTAT_OPT);
}

TEST_F(PrimalRun, EnteringColumnAccuracyDecision)
{
    /* the first column after a factorisation is checked against the matrix:
     * a wrong basis header makes the residual large */
    set_int(KX_IPARAM_LP_SCALE, 0);
    make(lp2(-1, {3, 2}, "LLL", {4, 6, 3}, {1, 1, 1}, {1, 3, 0}));
    ASSERT_EQ(plpini(g, nullptr), 0);
    ASSERT_EQ(KXI_spx_bupdate(g), 0);
    /* factorises the slack basis with every slack scaled by s, then puts
     * the true slacks back: alpha = a_j / s leaves a residual near s - 1 */
    auto fact_scaled = [&](double s) {
        for (int i = 0; i < g->m; ++i) g->col[g->n + i].val[0] *= s;
        const int r = KXI_lu_fact(g);
        for (int i = 0; i < g->m; ++i) g->col[g->n + i].val[0] /= s;
        return r;
    };
    g->wfact = WFACT_NO;
    g->fiter = 0;
    g->cond2est_B = 1e4;
    struct Case {
        double scale; /* error put into the column's solve */
        int frq_in, frq_out, result;
    } cases[] = {
        {1.0 + 5e-6, 200, 190, 0},
        {1.0 + 2e-5, 200, 190, -1},
        {1.0 + 5e-6, 120, 120, 0},
        {1.0 + 2e-5, 120, 110, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.frq_in);
        g->refacfrq = c.frq_in;
        g->refacmin = 10;
        ASSERT_EQ(fact_scaled(c.scale), 0);
        g->rdc = -1.0;
        EXPECT_EQ(pgetcol(g, 0), c.result);
        EXPECT_EQ(g->refacfrq, c.frq_out);
    }
    g->refacfrq = 104;
    g->refacmin = 95;
    ASSERT_EQ(fact_scaled(1.0 + 2e-5), 0);
    EXPECT_EQ(pgetcol(g, 0), -1);
    EXPECT_EQ(g->refacfrq, 104);
    for (int i = 0; i < g->m; ++i) EXPECT_EQ(g->rlist.val[i], 0.0);
    /* a rejection raises the LU threshold by 0.05 only from 0.85 or below */
    for (double v : {0.85, 0.86}) {
        SCOPED_TRACE(v);
        g->mkweps = 0.5;
        ASSERT_EQ(KXI_lu_set_dpar(g, 1103, v), 0);
        ASSERT_EQ(fact_scaled(1.0 + 2e-5), 0);
        EXPECT_EQ(pgetcol(g, 0), -1);
        double now = 0.0;
        ASSERT_EQ(KXI_lu_get_dpar(g, 1103, &now), 0);
        EXPECT_DOUBLE_EQ(now, v == 0.85 ? 0.9 : 0.86);
    }
}

TEST_F(PrimalRun, TerminationTable)
{
    make(lp2(-1, {3, 2}, "LLL", {4, 6, 3}, {1, 1, 1}, {1, 3, 0}));
    ASSERT_EQ(plpini(g, nullptr), 0);
    ASSERT_EQ(KXI_spx_bupdate(g), 0); /* fresh factorisation, no updates */
    g->wfact = WFACT_NO;
    struct Case {
        int ndinf, nsuper, perturb, npinf, xstat_in;
        int result, xstat, wfact;
    } cases[] = {
        {0, 1, 0, 0, XSTAT_CONT, 0, XSTAT_CONT, WFACT_NO},
        {0, 0, 1, 0, XSTAT_CONT, 0, XSTAT_CONT, WFACT_ENDPERT},
        {0, 0, 0, 2, XSTAT_CONT, 1, XSTAT_INF, WFACT_NO},
        {0, 0, 0, 2, XSTAT_INF, 1, XSTAT_INF, WFACT_NO},
        {0, 0, 0, 0, XSTAT_CONT, 1, XSTAT_OPT, WFACT_NO},
        {3, 0, 0, 0, XSTAT_CONT, 0, XSTAT_CONT, WFACT_NO},
    };
    for (const auto &c : cases) {
        g->ndinf = c.ndinf;
        g->nsuper = c.nsuper;
        g->perturb = c.perturb;
        g->npinf = c.npinf;
        g->xstat = c.xstat_in;
        g->wfact = WFACT_NO;
        EXPECT_EQ(pcheckterm(g), c.result);
        EXPECT_EQ(g->xstat, c.xstat);
        EXPECT_EQ(g->wfact, c.wfact);
    }
    /* a verdict already reached is not traced again */
    capture_log();
    g->prtfg = 1;
    g->nsuper = 0;
    g->perturb = 0;
    g->ndinf = 0;
    g->npinf = 2;
    g->xstat = XSTAT_INF;
    lines.clear();
    EXPECT_EQ(pcheckterm(g), 1);
    EXPECT_FALSE(logged("new xstat"));
    g->xstat = XSTAT_CONT;
    EXPECT_EQ(pcheckterm(g), 1);
    EXPECT_TRUE(logged("new xstat(3):XSTAT_INF (cur:1)"));
    g->prtfg = 0;
    /* with updates held a verdict becomes a refactorisation request */
    g->fiter = 0;
    ASSERT_EQ(pdrhs(g), 0);
    g->npinf = 0;
    g->pivj = 0;
    g->rdc = -3.0;
    ASSERT_EQ(pgetcol(g, 0), 0);
    ASSERT_GE(pchuzr2(g), 0);
    ASSERT_EQ(ppivot(g), 0);
    ASSERT_GT(KXI_lu_eta_size(g), 0);
    struct Held {
        int ndinf, npinf, wfact;
    } held[] = {{0, 0, WFACT_CHKOPT}, {0, 2, WFACT_CHKFSB}, {4, 0, WFACT_NO}};
    for (const auto &h : held) {
        g->ndinf = h.ndinf;
        g->npinf = h.npinf;
        g->xstat = XSTAT_CONT;
        g->wfact = WFACT_NO;
        EXPECT_EQ(pcheckterm(g), 0);
        EXPECT_EQ(g->xstat, XSTAT_CONT);
        EXPECT_EQ(g->wfact, h.wfact);
    }
    /* dual infeasibilities with superbasics, no pivot and infeasible
     * basics: the dual takes over */
    g->ndinf = 2;
    g->nsuper = 1;
    g->pivi = -2;
    g->npinf = 1;
    g->wfact = WFACT_NO;
    EXPECT_EQ(pcheckterm(g), 2);
    EXPECT_EQ(g->xstat, XSTAT_SWITCH);
    g->nsuper = 0;
    /* dual sums are reported per bigM while infeasible */
    for (int j = 0; j < g->n; ++j) g->dj[j] = g->cbas[j] == CBAS_LOWER ? -4.0 : 0.0;
    double pobj, pnorm, psum, dsum, pmax, dmax;
    g->npinf = 0;
    pcalcstat(g, 0.0, g->cost, &pobj, &pnorm, &psum, &dsum, &pmax, &dmax, 0);
    const double d0 = dmax;
    EXPECT_GT(d0, 0.0);
    g->npinf = 1;
    g->bigM = 1e6;
    pcalcstat(g, 0.0, g->cost, &pobj, &pnorm, &psum, &dsum, &pmax, &dmax, 0);
    EXPECT_DOUBLE_EQ(dmax, d0 / 1e6);
}

TEST_F(PrimalRun, BasicValuesStayConsistentOnRandomBoxedLps)
{
    std::mt19937 rng(4242);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int trial = 0; trial < 6; ++trial) {
        LpData d;
        d.m = 6;
        d.n = 9;
        d.sense = trial % 2 ? -1 : 1;
        d.types = trial % 3 ? "LLLGGE" : "LLLLLL";
        d.beg = {0};
        for (int j = 0; j < d.n; ++j) {
            d.c.push_back(u(rng) * 5.0);
            d.lo.push_back(0.0);
            d.up.push_back(1.0 + 4.0 * (u(rng) + 1.0));
            for (int i = 0; i < d.m; ++i) {
                const double a = u(rng);
                if (std::fabs(a) < 0.3) continue;
                d.rows.push_back(i);
                d.val.push_back(a);
            }
            d.beg.push_back(static_cast<int>(d.rows.size()));
        }
        for (int i = 0; i < d.m; ++i) d.b.push_back(d.types[i] == 'G' ? -1.0 : 1.0 + (u(rng) + 1.0));
        for (int tool4 : {1, 0})
        for (int stop : {1, 3, 6, -1}) {
            SCOPED_TRACE(testing::Message() << "trial " << trial << " stop " << stop << " lptool4 " << tool4);
            KXdeleteModel(&model);
            int err = 0;
            model = KXcreateModel(env, &err);
            freeglp(g);
            g = nullptr;
            make(d);
            g->lptool4 = tool4;
            g->ilim = stop;
            ASSERT_EQ(psimplex(g), 0);
            std::vector<double> x(g->xbas, g->xbas + g->m);
            ASSERT_EQ(KXI_lu_fact(g), 0);
            ASSERT_EQ(pdrhs(g), 0);
            for (int i = 0; i < g->m; ++i) EXPECT_NEAR(x[i], g->xbas[i], 1e-9 * (1.0 + std::fabs(g->xbas[i])));
        }
    }
}

namespace {

struct Setting {
    int pprice, ppartial, iusol;
};

} // namespace

TEST_F(PrimalRun, TinyNetlibUnderEveryPricingSettingRepeatably)
{
    const NetlibCase models[] = {{"afiro", -4.6475314286E+02},  {"sc50a", -6.4575077059E+01},
                                 {"sc50b", -7.0000000000E+01},  {"sc105", -5.2202061212E+01},
                                 {"adlittle", 2.2549496316E+05}, {"blend", -3.0812149846E+01},
                                 {"share2b", -4.1573224074E+02}};
    const Setting settings[] = {{-1, 0, 0}, {0, 1, 0}, {0, 2, 0}, {0, 3, 0}, {0, -1, 0},
                                {1, 0, 0},  {2, 0, 0}, {3, 0, 0}, {-1, 0, 1}};
    for (const auto &mc : models) {
        for (const auto &s : settings) {
            SCOPED_TRACE(testing::Message() << mc.name << " pprice " << s.pprice << " ppartial " << s.ppartial
                                            << " iusol " << s.iusol);
            std::string logs[2];
            double iters[2] = {0, 0};
            int facts[2] = {0, 0};
            for (int run = 0; run < 2; ++run) {
                KXdeleteModel(&model);
                int err = 0;
                model = KXcreateModel(env, &err);
                lines.clear();
                capture_log();
                set_int(KX_IPARAM_LP_PRTFG, 3);
                set_int(KX_IPARAM_SPLEX_PPRICING, s.pprice);
                set_int(KX_IPARAM_LP_PPARTIAL, s.ppartial);
                set_int(KX_IPARAM_SOLVER_IUSOL, s.iusol);
                freeglp(g);
                g = nullptr;
                read(mc.name);
                lines.clear(); /* the reader's line carries its time */
                ASSERT_EQ(s.iusol ? psimplex_phase1_mode(g) : psimplex(g), 0);
                ASSERT_EQ(g->xstat, XSTAT_OPT);
                EXPECT_TRUE(rel_close(g->pobj, mc.opt, 1e-7)) << g->pobj;
                iters[run] = g->niter;
                facts[run] = g->nfact;
                for (const auto &l : lines) logs[run] += l;
            }
            EXPECT_EQ(iters[0], iters[1]);
            EXPECT_EQ(facts[0], facts[1]);
            EXPECT_EQ(logs[0], logs[1]);
            EXPECT_NE(logs[0].find("(LP=0, "), std::string::npos);
            EXPECT_NE(logs[0].find("time:-99"), std::string::npos);
            EXPECT_NE(logs[0].find("tlim:-99"), std::string::npos);
        }
    }
}

TEST_F(PrimalRun, DegenerateModelWithoutPrePerturbationReachesTrueOptimum)
{
    /* without the pre-perturbation modszk1 stalls until the basis update
     * fails and the last exchange is undone: the entering variable must get
     * its old nonbasic status back, or the statuses no longer describe the
     * factorised basis and a wrong "optimum" is reported */
    read("modszk1");
    g->umode &= ~(8 | 16);
    ASSERT_EQ(psimplex(g), 0);
    ASSERT_EQ(g->xstat, XSTAT_OPT);
    EXPECT_TRUE(rel_close(g->pobj, 3.2061972906E+02, 1e-7)) << g->pobj;
}

TEST_F(PrimalRun, FixedBasicVariableLeavesAsFixed)
{
    /* max x s.t. x - y = 0, x <= 1: from the slack basis x enters and the
     * fixed slack of the equality row leaves at once (ratio 0) */
    set_int(KX_IPARAM_LP_SCALE, 0);
    make(lp2(-1, {1, 0}, "EL", {0, 1}, {1, 1}, {-1, 0}));
    ASSERT_EQ(plpini(g, nullptr), 0);
    const int n = g->n;
    for (int j = 0; j < n; ++j) g->cbas[j] = CBAS_LOWER;
    for (int i = 0; i < g->m; ++i) {
        g->rbas[i] = n + i;
        g->cbas[n + i] = i;
    }
    g->wfact = WFACT_INIT;
    ASSERT_EQ(KXI_spx_bupdate(g), 0);
    g->wfact = WFACT_NO;
    g->fiter = 0;
    ASSERT_EQ(pdrhs(g), 0);
    g->npinf = 0;
    g->pivj = 0;
    g->rdc = -1.0;
    ASSERT_EQ(pgetcol(g, 0), 0);
    ASSERT_EQ(pchuzr2(g), 0);
    EXPECT_EQ(g->rhsf[0], 'X');
    ASSERT_EQ(ppivot(g), 0);
    EXPECT_EQ(g->vleave, n);
    EXPECT_EQ(g->cbas[n], CBAS_FIXED);
    EXPECT_EQ(g->cbas[0], 0);
    /* the old status of the entering variable is kept for an undo */
    EXPECT_EQ(g->enterstat, CBAS_LOWER);
}

TEST_F(PrimalRun, RejectionsDecideWhenNoCandidateIsLeft)
{
    /* max x s.t. 1e-12 x + y <= 1: x is the only attractive column and its
     * one pivot is unusable on a fresh factorisation, so x is rejected; with
     * nothing else to enter, the rejection counts as unboundedness */
    capture_log();
    set_int(KX_IPARAM_LP_PRTFG, 1);
    set_int(KX_IPARAM_LP_SCALE, 0);
    make(lp2(-1, {1, 0}, "L", {1}, {1e-12}, {1}));
    ASSERT_EQ(plpini(g, nullptr), 0);
    ASSERT_EQ(KXI_spx_bupdate(g), 0);
    g->wfact = WFACT_NO;
    g->fiter = 0;
    ASSERT_EQ(pdrhs(g), 0);
    pcalcstat_pinf(g);
    ASSERT_EQ(pcalcrdc(g), 0);
    g->min_pivtol = 1e-9;
    g->ppartial = -1;
    EXPECT_EQ(pgetpj(g), 1);
    EXPECT_EQ(g->xstat, XSTAT_UNB);
    EXPECT_TRUE(logged("rejections indicates unboundedness"));
    /* every rejection mark is lifted again */
    for (int j = 0; j < g->n + g->m; ++j) EXPECT_GE(g->cbas[j], CBAS_FIXED) << j;
    /* the restore itself: a marked column gets its status back and is
     * counted while its reduced cost is beyond the tolerance */
    g->npinf = 0;
    g->cbas[0] = CBAS_LOWER - 5;
    g->dj[0] = -1.0;
    g->cbas[1] = CBAS_UPPER - 5;
    g->dj[1] = 0.0;
    EXPECT_EQ(prestore_rejlist(g, 2), 1);
    EXPECT_EQ(g->cbas[0], CBAS_LOWER);
    EXPECT_EQ(g->cbas[1], CBAS_UPPER);
    EXPECT_EQ(prestore_rejlist(g, 0), 0);
}

TEST_F(PrimalRun, LargeCostsAgainstBigMStillReachTheOptimum)
{
    /* the slack basis is infeasible and the costs dwarf bigM: phase 1 must
     * not end infeasible; max -1e9 x - 3e9 y s.t. x + y >= 1, x - y <= 4 */
    set_int(KX_IPARAM_LP_SCALE, 0);
    make(lp2(-1, {-1e9, -3e9}, "GL", {1, 4}, {1, 1}, {1, -1}));
    g->bigM = 10.0;
    ASSERT_EQ(psimplex(g), 0);
    ASSERT_EQ(g->xstat, XSTAT_OPT);
    EXPECT_TRUE(rel_close(g->pobj, -1e9, 1e-9)) << g->pobj;
    /* bigM was raised inside the run and is given back at its end */
    EXPECT_EQ(g->bigM, 10.0);
}

namespace {

int refactor_hook(glp *g)
{
    g->wfact = WFACT_REFACT; /* asks for a factorisation at every visit */
    return 0;
}

} // namespace

TEST_F(PrimalRun, SwitchWithInfeasibilitiesRaisesBigM)
{
    /* the slack basis of x + y >= 1, x - y <= 4 is infeasible; a request
     * raised again right after the factorisation it caused ends the pass
     * with a switch to the dual, which gets bigM raised to 100 maxoc / ceps,
     * capped at 1e10 */
    capture_log();
    set_int(KX_IPARAM_LP_PRTFG, 1);
    set_int(KX_IPARAM_LP_SCALE, 0);
    make(lp2(-1, {-1, -3}, "GL", {1, 4}, {1, 1}, {1, -1}));
    g->bigM = 1e6;
    g->ceps = 1e-7;
    g->maxoc = 50.0;
    g->dpswitch = 1;
    g->dynobj = refactor_hook;
    ASSERT_EQ(psimplex(g), 0);
    EXPECT_EQ(g->xstat, XSTAT_SWITCH);
    EXPECT_GT(g->npinf, 0);
    EXPECT_EQ(g->bigM, 1e10);
    EXPECT_TRUE(logged("set bigM:1.000000e+10"));
}

namespace {

int g_lose_calls = 0;

int lose_feasibility_hook(glp *g)
{
    /* once: the right-hand side moves so that the next factorisation finds
     * the slack infeasible, with every reduced cost still of the right sign */
    if (g_lose_calls++ > 0) return 0;
    EXPECT_TRUE(g->spxflags & SPXF_PFEAS);
    g->rhs[0] = -1.0;
    g->scanfull = 1;
    g->ndinf = 0;
    g->wfact = WFACT_REFACT;
    return 0;
}

} // namespace

TEST_F(PrimalRun, FeasibilityLostAfterARefactorisationHandsOverToTheDual)
{
    /* min x + y s.t. x + y <= 4: the slack basis is optimal */
    set_int(KX_IPARAM_LP_SCALE, 0);
    make(lp2(1, {1, 1}, "L", {4}, {1}, {1}));
    g->umode &= ~(8 | 16); /* no pre-perturbation */
    g_lose_calls = 0;
    g->dynobj = lose_feasibility_hook;
    ASSERT_EQ(psimplex(g), 0);
    EXPECT_EQ(g_lose_calls, 1);
    EXPECT_EQ(g->xstat, XSTAT_SWITCH);
    EXPECT_GT(g->npinf, 0);
    EXPECT_EQ(g->niter, 0.0);
}

TEST(PrimalUnboundedness, ThresholdFollowsTheCondition)
{
    EXPECT_DOUBLE_EQ(kxi_primal_unb_threshold(1e6), 1e-9);
    EXPECT_DOUBLE_EQ(kxi_primal_unb_threshold(4.5e13), 0.01);
    EXPECT_DOUBLE_EQ(kxi_primal_unb_threshold(4.51e13), 0.1);
    EXPECT_DOUBLE_EQ(kxi_primal_unb_threshold(1e20), 0.1);
}

TEST_F(PrimalRun, DualsAreUpdatedAfterAnExchange)
{
    /* after an exchange the duals carry a pending change; applied, they
     * equal the duals recomputed for the new basis: in phase 2, and in
     * phase 1 where the step also changes which basics are infeasible */
    for (int phase : {2, 1}) {
    SCOPED_TRACE(phase);
    KXdeleteModel(&model);
    int err = 0;
    model = KXcreateModel(env, &err);
    freeglp(g);
    g = nullptr;
    set_int(KX_IPARAM_LP_SCALE, 0);
    if (phase == 2) make(lp2(-1, {3, 2}, "LLL", {4, 6, 3}, {1, 1, 1}, {1, 3, 0}));
    else make(lp2(1, {1, 2}, "GGL", {3, 6, 5}, {1, 2, 1}, {1, 1, 0}));
    ASSERT_EQ(plpini(g, nullptr), 0);
    const int n = g->n;
    for (int j = 0; j < n; ++j) g->cbas[j] = CBAS_LOWER;
    for (int i = 0; i < g->m; ++i) {
        g->rbas[i] = n + i;
        g->cbas[n + i] = i;
    }
    g->wfact = WFACT_INIT;
    ASSERT_EQ(KXI_spx_bupdate(g), 0);
    g->wfact = WFACT_NO;
    g->fiter = 0;
    ASSERT_EQ(pdrhs(g), 0);
    ASSERT_EQ(pcalcstat_pinf(g), phase == 2 ? 0 : 2);
    ASSERT_EQ(pcalcrdc(g), 0);
    ASSERT_EQ(g->ystate, 1);
    g->pivj = 0;
    g->rdc = g->dj[0];
    ASSERT_LT(g->rdc, 0.0);
    ASSERT_EQ(pgetcol(g, 0), 0);
    ASSERT_GE(pchuzr2(g), 0);
    ASSERT_EQ(ppivot(g), 0);
    EXPECT_EQ(g->ystate, 2);
    pcalcstat_pinf(g);
    if (phase == 1) { EXPECT_EQ(g->npinf, 0); } /* both rows turn feasible at once */
    ASSERT_EQ(pddual(g), 0);
    std::vector<double> y(g->ydual, g->ydual + g->m);
    g->ystate = 0;
    ASSERT_EQ(pddual(g), 0);
    for (int i = 0; i < g->m; ++i) EXPECT_NEAR(y[i], g->ydual[i], 1e-9 * (1.0 + std::fabs(g->ydual[i]))) << i;
    }
}
