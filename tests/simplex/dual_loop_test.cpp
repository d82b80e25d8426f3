/* The dual simplex on real models through the simplex instance. */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "data/afiro_fixture.h"
#include "simplex/dual.h"
#include "simplex/lu_calls.h"
#include "dual_mps.h"
#include "spx_fixture.h"

namespace {

LpData afiro_lp()
{
    LpData d;
    d.m = afiro::n_cons;
    d.n = afiro::n_vars;
    d.c.assign(afiro::cost, afiro::cost + d.n);
    d.b.assign(afiro::rhs, afiro::rhs + d.m);
    d.types = afiro::types;
    d.lo.assign(d.n, 0.0);
    d.up.assign(d.n, 1e30);
    d.beg.assign(afiro::starts, afiro::starts + d.n + 1);
    d.rows.assign(afiro::rows, afiro::rows + afiro::n_nonz);
    d.val.assign(afiro::coef, afiro::coef + afiro::n_nonz);
    return d;
}

struct DualRun : SpxFixture {
    glp *g = nullptr;
    void TearDown() override
    {
        freeglp(g);
        SpxFixture::TearDown();
    }
    void build_afiro()
    {
        load(afiro_lp());
        int err = 0;
        g = build(&err);
        ASSERT_NE(g, nullptr) << err;
    }
};

bool rel_close(double a, double b, double tol) { return std::fabs(a - b) <= tol * (1.0 + std::fabs(b)); }

} // namespace

TEST_F(DualRun, AfiroOptimal)
{
    build_afiro();
    EXPECT_EQ(dsimplex(g), 0);
    EXPECT_EQ(g->xstat, XSTAT_OPT);
    EXPECT_TRUE(rel_close(g->dobj, -464.7531428571, 1e-6)) << g->dobj;
}

namespace {

struct Model {
    const char *name;
    double opt;
};

const Model kModels[] = {
    {"afiro", -4.6475314286E+02},  {"sc50a", -6.4575077059E+01},   {"sc50b", -7.0000000000E+01},
    {"sc105", -5.2202061212E+01},  {"sc205", -5.2202061212E+01},   {"adlittle", 2.2549496316E+05},
    {"blend", -3.0812149846E+01},  {"kb2", -1.7499001299E+03},     {"share2b", -4.1573224074E+02},
    {"recipe", -2.6661600000E+02}, {"stocfor1", -4.1131976219E+04}, {"scagr7", -2.3313898243E+06},
    {"boeing2", -3.1501872802E+02}, {"israel", -8.9664482186E+05}, {"brandy", 1.5185098965E+03},
};

struct RunResult {
    int code, xstat;
    double dobj, niter;
    int nfact;
};

RunResult run_model(KXenv env, const LpData &d, void (*tune)(glp *) = nullptr)
{
    int err = 0;
    KXmodel model = KXcreateModel(env, &err);
    EXPECT_EQ(KXloadLPData(model, d.m, d.n, d.sense, d.objconst, d.c.data(), d.b.data(), d.types.data(),
                           static_cast<int>(d.val.size()), d.beg.data(), nullptr, d.val.data(), d.rows.data(),
                           d.lo.data(), d.up.data()),
              0);
    glp *g = SpxFixture::build_from(model, &err);
    EXPECT_NE(g, nullptr) << err;
    if (!g) {
        KXdeleteModel(&model);
        return {-1, -1, 0.0, 0.0, 0};
    }
    if (tune) tune(g);
    RunResult r{};
    r.code = dsimplex(g);
    r.xstat = g->xstat;
    r.dobj = g->dobj;
    r.niter = g->niter;
    r.nfact = g->nfact;
    freeglp(g);
    KXdeleteModel(&model);
    return r;
}

} // namespace

TEST_F(DualRun, NetlibModelsReachTheirOptima)
{
    for (const Model &mdl : kModels) {
        LpData d;
        ASSERT_TRUE(read_lp_mps(std::string(KORVA_SHARED_DATA) + "/netlib/" + mdl.name + ".mps.gz", &d)) << mdl.name;
        const RunResult r = run_model(env, d);
        EXPECT_EQ(r.code, 0) << mdl.name;
        EXPECT_EQ(r.xstat, XSTAT_OPT) << mdl.name;
        EXPECT_TRUE(rel_close(r.dobj, mdl.opt, 1e-6)) << mdl.name << " " << r.dobj << " vs " << mdl.opt;
        std::printf("%-10s xstat %d obj %.10g iter %.0f nfact %d\n", mdl.name, r.xstat, r.dobj, r.niter, r.nfact);
    }
}
