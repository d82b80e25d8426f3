// The event check and the acceptance tests over a planted instance.
#include "lp_fixture.h"
#include "optimize/lp_driver.h"

namespace {

struct Case {
    const char *what;
    double niter;
    int scal;
    int result;
    int primal;
    double ppfeas, ddfeas, cond;
    int expect;
};

using Events = SmallLP;

TEST_F(Events, TableOfVerdicts)
{
    const double ft = 1e-7; // KX_DPARAM_SOLVER_FEASTOL default
    const Case cases[] = {
        {"singular start scaled", 0, 1, 2019, 12, 0, 0, 1, 6},
        {"singular start unscaled", 0, 0, 2019, 12, 0, 0, 1, 6},
        {"instability scaled", 3, 1, 2019, 12, 0, 0, 1, 1},
        {"instability unscaled", 3, 0, 2019, 12, 0, 0, 1, 2},
        {"infeasible but feasible point", 3, 1, 0, 3, 0.5 * ft, 0, 1, 5},
        {"near feasible at condest 1e12", 3, 1, 0, 3, 5e-4, 0, 1e12, 5},
        {"beyond the threshold at 1e12", 3, 1, 0, 3, 5e-3, 0, 1e12, 0},
        {"near feasible at condest 1e16", 3, 1, 0, 3, 5e-2, 0, 1e16, 5},
        {"exactly ten tolerances", 3, 1, 0, 2, 10 * ft, 0, 1, 0},
        {"primal infeasible, refused", 3, 1, 0, 2, 1e-3, 0, 1, 3},
        {"unscaled primal infeasible", 3, 0, 0, 2, 1e-3, 0, 1, 3},
        {"dual infeasible, refused", 3, 1, 0, 2, 0, 1e-3, 1, 4},
        {"cutoff dual infeasible", 3, 1, 0, 10, 0, 1e-3, 1, 7},
        {"below-zero scale mark", 3, -1, 0, 2, 1e-3, 1e-3, 1, 0},
    };
    for (int print : {1, 0}) {
        KXsetModelIntParameter(m, KX_IPARAM_LP_PRINTLEVEL, print);
        for (const Case &c : cases) {
            glp *g = plant(m);
            g->niter = c.niter;
            g->scal = c.scal;
            g->pinf_rec[0] = g->pinf_rec[1] = c.ppfeas;
            g->dinf_rec[0] = g->dinf_rec[1] = c.ddfeas;
            g->cond1est_B = c.cond;
            g->ynorm = 1.0;
            g->m = 2;
            m->sol->primal_status = c.primal;
            lines.clear();
            EXPECT_EQ(do_the_event_check(m, c.result), c.expect) << c.what << " print " << print;
            if (print == 0) {
                EXPECT_TRUE(lines.empty()) << c.what;
            }
        }
    }
}

TEST_F(Events, AcceptanceAndAbsentInstance)
{
    EXPECT_EQ(do_the_event_check(m, 2019), 0); // nothing resident
    glp *g = plant(m);
    g->niter = 4;
    g->scal = 1;
    g->m = 2;
    m->sol->primal_status = 2;
    // A dual infeasibility within OPTTOL * ynorm / rows is accepted.
    g->dinf_rec[0] = g->dinf_rec[1] = 1e-3;
    g->ynorm = 1e5; // 1e-7 * 1e5 / 2 = 5e-3 > 1e-3
    EXPECT_EQ(do_the_event_check(m, 0), 0);
    EXPECT_TRUE(logged("Warning: descaled solution is not dual feasible"));
    EXPECT_TRUE(logged("Warning: accepting dual infeasibility"));
    EXPECT_FALSE(logged("optimizing unscaled model"));
    // A primal excess just above ten tolerances but an absolute measure within
    // them is accepted.
    g->dinf_rec[0] = g->dinf_rec[1] = 0;
    g->pinf_rec[1] = 1.1e-6; // relative
    g->pinf_rec[0] = 5e-7;   // absolute
    lines.clear();
    EXPECT_EQ(do_the_event_check(m, 0), 0);
    EXPECT_TRUE(logged("Warning: accepting primal infeasibility"));
}

TEST_F(Events, CountersFoldIntoTheRecord)
{
    glp *g = plant(m);
    g->ncutoff1 = 3;
    g->ncutoff2 = 4;
    update_lufact_count(m, g);
    EXPECT_EQ(m->sol->cutoff_counts[0], 3);
    EXPECT_EQ(m->sol->cutoff_counts[1], 4);
    update_lubase_count(m, g); // no engine: nothing added, nothing broken
    EXPECT_EQ(m->sol->carry_refac[0], 0);
}

} // namespace
