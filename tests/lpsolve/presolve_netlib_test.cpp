/* The LP presolve on real models: the reduced LP, solved by the simplex,
 * keeps the optimum of the model. */
#include <gtest/gtest.h>

#include "presolve_fixture.h"
#include "simplex/primal.h"

using namespace presolve_test;

namespace {

const char *const kModels[] = {"afiro",    "sc50a",    "sc50b",   "kb2",      "adlittle", "blend",    "share2b",
                               "stocfor1", "boeing2",  "e226",    "sc105",    "scagr7",   "israel",   "recipe",
                               "sc205",    "scagr25",  "scfxm1",  "scsd1",    "ship04s",  "grow7",    "bandm",
                               "brandy",   "sctap1",   "agg",     "agg2",     "agg3",     "beaconfd", "boeing1",
                               "degen2",   "fit1d",    "forplan", "gfrd-pnc", "modszk1",  "standata", "standgub",
                               "standmps", "stocfor2", "seba",    "shell",    "wood1p",   "nesm",     "25fv47",
                               "pilot4",   "maros",    "scfxm3",  "ship04l",  "ship08l",  "ship12s",  "sctap2",
                               "czprob",   "bnl1",     "fffff800", "scrs8"};

struct Env {
    KXenv env = nullptr;
    KXmodel model = nullptr;
    Env()
    {
        int err = 0;
        env = KXcreateEnv(&err, nullptr);
        model = KXcreateModel(env, &err);
    }
    ~Env()
    {
        KXdeleteModel(&model);
        KXdeleteEnv(&env);
    }
};

} // namespace

TEST(LpPresolveNetlib, ReducedLpKeepsTheOptimum)
{
    Env e;
    ASSERT_NE(e.model, nullptr);
    for (const char *name : kModels) {
        LpData d;
        ASSERT_TRUE(read_lp_mps(netlib_path(name), &d)) << name;
        const double opt = manifest_optimum(name);
        ASSERT_FALSE(std::isnan(opt)) << name;
        Prep p(d);
        ASSERT_EQ(p.run(), 0) << name;
        if (p.red->n == 0) {
            ADD_FAILURE() << name << " reduced to nothing";
            continue;
        }
        int err = 0;
        glp *g = reduced_instance(e.model, *p.red, &err);
        ASSERT_NE(g, nullptr) << name << " " << err;
        EXPECT_EQ(dsimplex(g), 0) << name;
        EXPECT_EQ(g->xstat, XSTAT_OPT) << name;
        const double obj = d.sense * g->dobj;
        EXPECT_TRUE(rel_close(obj, opt, 1e-7)) << name << " " << obj << " vs " << opt;
        std::printf("%-9s m %4d->%4d n %4d->%4d nnz %5d->%5d rec %4d obj %.10g\n", name, d.m, p.red->m, d.n,
                    p.red->n, d.beg[d.n], p.red->colbeg[p.red->n], p.info->nrec, obj);
        freeglp(g);
    }
}
