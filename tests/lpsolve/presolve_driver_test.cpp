/* The simplex solve driver with the simplex-own presolve switched on: the
 * full LP, warm-started from the postsolved basis, reaches the optimum of
 * the plain solve, and the resident instance is one of the full LP. */
#include <gtest/gtest.h>

#include <string>

#include "lpsolve/spx_driver.h"
#include "model/model.h"
#include "presolve_fixture.h"
#include "simplex/lpini.h"
#include "simplex/splex_pam.h"

using namespace presolve_test;

namespace {

struct DriverRun {
    int rc = -1;
    double obj = 0.0;
    double full_iter = 0.0;
    int rows = -1;
};

DriverRun solve(const LpData &d, int presolve, int method)
{
    DriverRun r;
    int err = 0;
    KXenv env = KXcreateEnv(&err, nullptr);
    KXmodel model = KXcreateModel(env, &err);
    EXPECT_EQ(KXloadLPData(model, d.m, d.n, d.sense, d.objconst, d.c.data(), d.b.data(), d.types.data(),
                           static_cast<int>(d.val.size()), d.beg.data(), nullptr, d.val.data(), d.rows.data(),
                           d.lo.data(), d.up.data()),
              0);
    model->SplexPam->presolve_mode = presolve;
    r.rc = KXsplexOptimize(model, method);
    if (model->sol) r.obj = model->sol->pobj;
    if (model->glp) {
        r.full_iter = model->glp->niter;
        r.rows = model->glp->m;
    }
    /* the model's release does not take the resident instance yet */
    freeglp(model->glp);
    model->glp = nullptr;
    KXdeleteModel(&model);
    KXdeleteEnv(&env);
    return r;
}

} // namespace

TEST(LpPresolveDriver, WarmStartFromThePresolvedLp)
{
    const char *const models[] = {"afiro", "sc50a", "sc50b", "kb2", "adlittle", "blend", "share2b", "stocfor1", "e226"};
    double plain_total = 0.0, warm_total = 0.0;
    for (const char *name : models) {
        LpData d;
        ASSERT_TRUE(read_lp_mps(netlib_path(name), &d)) << name;
        const double opt = manifest_optimum(name);
        for (int method : {2, 1}) {
            const DriverRun plain = solve(d, 0, method);
            const DriverRun warm = solve(d, 2, method);
            ASSERT_EQ(plain.rc, 0) << name;
            ASSERT_EQ(warm.rc, 0) << name;
            EXPECT_TRUE(rel_close(plain.obj, opt, 1e-7)) << name << " " << plain.obj;
            EXPECT_TRUE(rel_close(warm.obj, opt, 1e-7)) << name << " " << warm.obj << " vs " << opt;
            /* the resident instance is one of the full LP */
            EXPECT_EQ(warm.rows, d.m) << name;
            plain_total += plain.full_iter;
            warm_total += warm.full_iter;
            std::printf("%-9s method %d iterations plain %.0f, warm-started %.0f\n", name, method, plain.full_iter,
                        warm.full_iter);
            /* the postsolved basis is optimal up to the superbasics the
             * tightened bounds leave: the warm start never costs more */
            EXPECT_LE(warm.full_iter, plain.full_iter) << name << " method " << method;
            if (std::string(name) == "afiro") { EXPECT_LE(warm.full_iter, 4) << "method " << method; }
            if (std::string(name) == "stocfor1" || std::string(name) == "e226") {
                EXPECT_LT(warm.full_iter, plain.full_iter) << name << " method " << method;
            }
        }
    }
    std::printf("iterations of the full LP: plain %.0f, warm-started %.0f\n", plain_total, warm_total);
    EXPECT_LT(warm_total, 0.5 * plain_total);
}
