/* The root set-up on real models with known optima: it succeeds, the
 * objective step of p0033 is found, the bound from the top data never
 * passes the optimum and a point it installs is never better than it. */
#include <gtest/gtest.h>

#include "root_fixture.h"

namespace {

TEST(RootModels, SetUpOnSharedModels)
{
    struct Case {
        const char *file;
        double optimum; /* minimisation */
        double step;    /* expected objective step, -1 not checked */
    } cases[] = {
        {"miplib3/p0033.mps.gz", 3089, 1},
        {"miplib3/flugpl.mps.gz", 1201500, -1},
    };
    for (const Case &c : cases) {
        rootfx::Loaded L(c.file);
        bnb &b = L.b;
        bnb_setup_ini_data(&b, b.int_work, b.dbl_work, 1);
        EXPECT_LE(b.global_bound, c.optimum + 1e-6) << c.file;
        EXPECT_EQ(b.rc_ready, 1);
        EXPECT_EQ(bnb_init_solve(&b), 0) << c.file;
        if (c.step >= 0) {
            EXPECT_DOUBLE_EQ(b.obj_step, c.step) << c.file;
            EXPECT_NEAR(b.prune_step, 0.999, 1e-12) << c.file;
        }
        if (b.search_status == 3) {
            EXPECT_GE(b.best_obj, c.optimum - 1e-6) << c.file;
        }
        if (b.strat.use_cutoff_obj) {
            EXPECT_GT(b.strat.cutoff_obj, c.optimum) << c.file;
        }
    }
}

}  // namespace
