/* The solve entry: method choice, result mapping, switching, the unscaled
 * re-check, the install, the cross-check of infeasible verdicts and the
 * basis solves; real netlib models end to end. */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "model/model.h"
#include "simplex/splex_pam.h"
#include "spx_solve_fixture.h"

using namespace spxtest;

namespace {

/* Records of the hooked routines. */
struct Calls {
    int phase1 = 0, loops = 0, installs = 0;
    KXmodel install_model = reinterpret_cast<KXmodel>(1);
    int result = 0; /* method result of the phase-1 hook */
    int xstat = XSTAT_OPT;
    double ceps0 = 0.0;              /* raised base dual tolerance left by the phase-1 hook, when set */
    double pinf_rel = 0, dinf_abs = 0; /* measures of the first install */
};
Calls g_calls;

int hook_phase1(glp *g)
{
    ++g_calls.phase1;
    g->xstat = g_calls.xstat;
    if (g_calls.ceps0 > 0.0) g->ceps = g->ceps0 = g_calls.ceps0;
    return g_calls.result;
}
int hook_loop(glp *g)
{
    ++g_calls.loops;
    g->xstat = XSTAT_OPT;
    return 0;
}
int hook_install(glp *g, KXmodel m)
{
    const bool first = g_calls.installs++ == 0;
    g_calls.install_model = m;
    g->pinf_rec[1] = first ? g_calls.pinf_rel : 0.0;
    g->dinf_rec[0] = first ? g_calls.dinf_abs : 0.0;
    return 0;
}

/* x + y >= 2, x + y <= 1: infeasible. */
LpData infeasible_lp()
{
    LpData d;
    d.m = 2;
    d.n = 2;
    d.c = {1, 1};
    d.b = {2, 1};
    d.types = "GL";
    d.lo = {0, 0};
    d.up = {1e30, 1e30};
    d.beg = {0, 2, 4};
    d.rows = {0, 1, 0, 1};
    d.val = {1, 1, 1, 1};
    return d;
}

struct SolveEntry : SolveFixture {
    kxi_spx_solve_ops hooked{};
    kxi_spx_solve_ops before{};
    void hook()
    {
        g_calls = Calls{};
        hooked = *kxi_spx_get_solve_ops();
        hooked.phase1 = hook_phase1;
        hooked.switch_loop = hook_loop;
        hooked.install_sol = hook_install;
        before = kxi_spx_set_solve_ops(&hooked);
    }
    void TearDown() override
    {
        kxi_spx_set_solve_ops(&before);
        SolveFixture::TearDown();
    }
};

} // namespace

TEST_F(SolveEntry, NullInstanceAndMethodChoice)
{
    EXPECT_EQ(kxi_spx_solve(nullptr, model, -1), 2010);
    read("afiro");
    make();
    hook();
    /* pord wins over iusol: the dual runs and the phase-1 mode does not */
    g->pord = 1;
    g->iusol = 1;
    ASSERT_EQ(kxi_spx_solve(g, model, -1), 0);
    EXPECT_EQ(g_calls.phase1, 0);
    EXPECT_EQ(g->xstat, XSTAT_OPT);
    EXPECT_TRUE(rel_close(g->dobj, -4.6475314286E+02, 1e-7)) << g->dobj;
    /* pord 0 with iusol: the phase-1 mode */
    g->pord = 0;
    g->xstat = XSTAT_CONT;
    ASSERT_EQ(kxi_spx_solve(g, model, -1), 0);
    EXPECT_EQ(g_calls.phase1, 1);
    EXPECT_EQ(g_calls.installs, 2);
    EXPECT_EQ(g_calls.install_model, model);
}

TEST_F(SolveEntry, MethodResultsEndTheRunUninstalled)
{
    read("afiro");
    make();
    hook();
    g->iusol = 1;
    const int table[][2] = {{2, 2001}, {3, 2019}, {9, 2023}, {10, 2088}};
    for (const auto &row : table) {
        g_calls.result = row[0];
        EXPECT_EQ(kxi_spx_solve(g, model, 2), row[1]) << row[0];
    }
    EXPECT_EQ(g_calls.installs, 0);
    EXPECT_EQ(g_calls.loops, 0);
}

TEST_F(SolveEntry, SwitchLoopByModeAndExitState)
{
    read("afiro");
    make();
    hook();
    g->iusol = 1;
    struct Case {
        int mode, xstat;
        bool loop;
    };
    const Case cases[] = {{2, 1, true},   {2, 3, true},   {2, 4, true},  {2, 5, true},  {2, 7, true},
                          {2, 2, false},  {2, 6, false},  {2, 8, false}, {2, 9, false}, {2, 10, false},
                          {-1, 3, false}, {-1, 6, false}, {-1, 7, true}, {0, 5, false}, {1, 7, true}};
    for (const Case &c : cases) {
        g_calls.loops = 0;
        g_calls.xstat = c.xstat;
        ASSERT_EQ(kxi_spx_solve(g, model, c.mode), 0);
        EXPECT_EQ(g_calls.loops, c.loop ? 1 : 0) << "mode " << c.mode << " xstat " << c.xstat;
    }
}

TEST_F(SolveEntry, SubInstanceWithoutModel)
{
    read("sc50a");
    make();
    hook();
    ASSERT_EQ(kxi_spx_runstats_on(model), 0);
    set_int(KX_IPARAM_LP_PRTFG, 0x40000);
    g->pord = 1;
    ASSERT_EQ(kxi_spx_solve(g, nullptr, -1), 0);
    EXPECT_EQ(g_calls.install_model, nullptr);
    EXPECT_EQ(kxi_spx_runstats_of(model)->nsolves, 0);
    EXPECT_TRUE(rel_close(g->dobj, -6.4575077059E+01, 1e-7));
}

/* An optimum of a scaled run whose installed measures (taken on the
 * unscaled model) miss the model's tolerances is reoptimised unscaled from
 * its basis, at the model's tolerances, and installed again. */
TEST_F(SolveEntry, OptimumMissingTheTolerancesIsReoptimisedUnscaled)
{
    struct Case {
        double pinf_rel, dinf_abs, opttol;
        bool reopt;
    };
    const Case cases[] = {{1e-7, 1e-7, 1e-7, false}, {0.0, 2e-7, 1e-7, true},  {2e-7, 0.0, 1e-7, true},
                          {0.0, 5e-7, 1e-6, false},  {0.0, 2e-6, 1e-6, true}};
    read("afiro");
    hook();
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "pinf " << c.pinf_rel << " dinf " << c.dinf_abs << " opttol " << c.opttol);
        ASSERT_EQ(KXsetModelDouParameter(model, KX_DPARAM_SOLVER_OPTTOL, c.opttol), 0);
        freeglp(g);
        make();
        ASSERT_GT(g->scal, 0);
        /* the method (the phase-1 hook) ends "optimal" having raised its
         * dual tolerance */
        g->iusol = 1;
        g_calls = Calls{};
        g_calls.ceps0 = 1e-5;
        g_calls.pinf_rel = c.pinf_rel;
        g_calls.dinf_abs = c.dinf_abs;
        ASSERT_EQ(kxi_spx_solve(g, model, -1), 0);
        EXPECT_EQ(g->xstat, XSTAT_OPT);
        EXPECT_EQ(g_calls.installs, c.reopt ? 2 : 1);
        if (c.reopt) {
            EXPECT_EQ(g->scal, 0);
            EXPECT_EQ(g->ceps0, c.opttol);
            EXPECT_TRUE(rel_close(g->pobj, -4.6475314286E+02, 1e-9)) << g->pobj;
        } else {
            EXPECT_GT(g->scal, 0);
        }
    }
}

/* Netlib models through lpini and the solve entry, with both methods. */
TEST_F(SolveFixture, NetlibModelsReachTheirOptima)
{
    struct Case {
        const char *name;
        double opt;
    };
    const Case cases[] = {{"afiro", -4.6475314286E+02}, {"sc50a", -6.4575077059E+01},  {"sc50b", -7.0000000000E+01},
                          {"sc105", -5.2202061212E+01}, {"adlittle", 2.2549496316E+05}, {"blend", -3.0812149846E+01},
                          {"share2b", -4.1573224074E+02}};
    const bool installs = driver_is_real();
    for (const Case &c : cases) {
        for (int pord = 0; pord <= 1; ++pord) {
            SCOPED_TRACE(std::string(c.name) + (pord ? " dual" : " primal"));
            int err = 0;
            KXmodel m = KXcreateModel(env, &err);
            ASSERT_NE(m, nullptr);
            ASSERT_EQ(KXreadMPSFile(m, netlib(c.name).c_str(), 0), 0);
            KXsetModelIntParameter(m, KX_IPARAM_LP_PRINTLEVEL, 0);
            glp *inst = build_from(m, &err);
            ASSERT_NE(inst, nullptr) << err;
            m->glp = inst;
            inst->pord = pord;
            EXPECT_EQ(kxi_spx_solve(inst, m, -1), 0);
            EXPECT_EQ(inst->xstat, XSTAT_OPT);
            if (installs) {
                ASSERT_NE(m->sol, nullptr);
                EXPECT_EQ(m->sol->model_status, 2);
                EXPECT_TRUE(rel_close(m->sol->pobj, c.opt, 1e-7)) << m->sol->pobj;
            } else {
                EXPECT_TRUE(rel_close(objval(inst), c.opt, 1e-7)) << objval(inst);
            }
            m->glp = nullptr;
            freeglp(inst);
            KXdeleteModel(&m);
        }
    }
}

TEST_F(SolveFixture, BasisSolvesOnAFinishedInstance)
{
    read("sc50b");
    make();
    g->pord = 1;
    ASSERT_EQ(kxi_spx_solve(g, model, -1), 0);
    ASSERT_EQ(g->xstat, XSTAT_OPT);
    const int m = g->m;
    sparsv in{}, out{};
    std::vector<int> iin(m + 1), iout(m + 1);
    std::vector<double> vin(m + 1), vout(m + 1);
    in.ind = iin.data();
    in.val = vin.data();
    out.ind = iout.data();
    out.val = vout.data();
    auto dense = [&](const sparsv &v) {
        std::vector<double> d(m, 0.0);
        if (v.nnz < 0) {
            for (int i = 0; i < m; ++i) d[i] = v.val[i];
        } else {
            for (int k = 0; k < v.nnz; ++k) d[v.ind[k]] = v.val[k];
        }
        return d;
    };
    for (int r : {0, m / 2, m - 1}) {
        for (int transpose = 0; transpose <= 1; ++transpose) {
            in.nnz = 1;
            in.ind[0] = r;
            in.val[0] = 1.0;
            out.nnz = 0;
            ASSERT_EQ(transpose ? computeBtran(g, &in, &out) : computeFtran(g, &in, &out), 0);
            const std::vector<double> w = dense(out);
            /* residual of B w = e_r (or B' w = e_r) over the basis columns */
            std::vector<double> res(m, 0.0);
            for (int p = 0; p < m; ++p) {
                const colrec &c = g->col[g->rbas[p]];
                for (int k = 0; k < c.len; ++k) {
                    if (transpose) res[p] += c.val[k] * w[c.ind[k]];
                    else res[c.ind[k]] += c.val[k] * w[p];
                }
            }
            res[r] -= 1.0;
            for (int i = 0; i < m; ++i) EXPECT_NEAR(res[i], 0.0, 1e-12) << "row " << r << " t " << transpose;
        }
    }
    g->xstat = XSTAT_SWITCH;
    out.nnz = 7;
    in.nnz = 1;
    EXPECT_EQ(computeFtran(g, &in, &out), 1);
    EXPECT_EQ(computeBtran(g, &in, &out), 1);
    EXPECT_EQ(out.nnz, 7);
}

TEST_F(SolveFixture, CrossCheckOfAnInfeasibleVerdict)
{
    capture_log();
    load(infeasible_lp());
    set_int(KX_IPARAM_LP_PRTFG, 0x40000);
    set_int(KX_IPARAM_SPLEX_USE_EXTERNAL, 5);
    ASSERT_EQ(kxi_spx_runstats_on(model), 0);
    make_resident();
    g->pord = 1;
    testing::internal::CaptureStdout();
    EXPECT_EQ(kxi_spx_solve(g, model, -1), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(g->xstat, XSTAT_INF);
    EXPECT_EQ(kxi_spx_runstats_of(model)->nsolves, 1);
    int v = 0;
    ASSERT_EQ(KXgetModelIntParameter(model, KX_IPARAM_SPLEX_USE_EXTERNAL, &v), 0);
    EXPECT_EQ(v, 5);
    EXPECT_EQ(model->glp, g);
    EXPECT_TRUE(out.find("exporting inconsistent") == std::string::npos);
    /* what the copy's solve says decides the warning */
    int status = 0, cerr = 0;
    KXmodel copy = KXcopyModel(model, &cerr);
    ASSERT_NE(copy, nullptr);
    KXsetModelIntParameter(copy, KX_IPARAM_SPLEX_USE_EXTERNAL, 1);
    const int oerr = KXoptimize(copy, 0, &status);
    KXdeleteModel(&copy);
    if (oerr) { EXPECT_TRUE(logged("\nWarning: infeasibility check failed")); }
    else { EXPECT_EQ(logged("\nWarning: exporting inconsistent model. Status: "), status != 3); }
    std::remove("falseinf1.kvt");
    /* the resident instance still serves a reoptimisation */
    EXPECT_EQ(KXsplexReoptimize(model, 2), 0);
    EXPECT_EQ(model->glp, g);
    EXPECT_EQ(g->xstat, XSTAT_INF);
}
