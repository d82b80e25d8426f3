/* The probe-and-bound loop at the top, with doubles for probing, bound
 * tightening and the enumerator. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mip/root/root_phase_fixture.h"
#include "mip/root/root_internal.h"
#include "mip/root/root_phase.h"

namespace {

using rootph::Search;

struct Script {
    int probe_calls = 0, tighten_calls = 0, enum_calls = 0;
    int probe_result = 0, probe_nfix = 0, probe_lp = -1;
    int tighten_result = 0;
    int enum_found = 0;
};
Script g;

int probe_double(bnb *, int, int, int, int, int *nfix, int *err, int *lp)
{
    ++g.probe_calls;
    *nfix = g.probe_nfix;
    *err = 0;
    *lp = g.probe_lp;
    return g.probe_result;
}
int tighten_double(bnb *, int)
{
    ++g.tighten_calls;
    return g.tighten_result;
}
int enum_double(bnb *, const double *, const double *, int *found, int)
{
    ++g.enum_calls;
    *found = g.enum_found;
    return 0;
}

struct Doubles {
    Doubles()
    {
        g = Script{};
        *kxi_test_root_doubles() = kxi_root_doubles{tighten_double, probe_double, nullptr, enum_double};
    }
    ~Doubles() { *kxi_test_root_doubles() = kxi_root_doubles{}; }
};

TEST(ProbeBoundLoop, PassesAndChangeTest)
{
    struct Case {
        const char *name;
        int max_passes, probe_result, tighten_result;
        int want_ret, want_probes, want_lp_solves;
    };
    const std::vector<Case> cases = {
        {"nothing changed: no solve", 3, 0, 0, 0, 1, 0},
        {"max_passes 0 runs one pass", 0, 1, 0, 0, 1, 1},
        {"max_passes 2 runs three", 2, 1, 0, 0, 3, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Doubles d;
        g.probe_result = c.probe_result;
        g.tighten_result = c.tighten_result;
        Search s;
        ASSERT_EQ(s.load(rootph::fractional_lp()), 0);
        ASSERT_TRUE(rootph::optimal(s.solve_top()));
        s.b.node_lp.switch_ref_time = 100; /* re-solves are cheap here */
        const int lp0 = s.b.LP_count;
        int err = -1;
        EXPECT_EQ(do_probe_bound_loop(&s.b, c.max_passes, 0, &err, nullptr), c.want_ret);
        EXPECT_EQ(err, 0);
        EXPECT_EQ(g.probe_calls, c.want_probes);
        EXPECT_EQ(s.b.LP_count - lp0, c.want_lp_solves);
    }
}

TEST(ProbeBoundLoop, RestrictedSubMipNeverProbesButResolves)
{
    Doubles d;
    g.tighten_result = 1;
    Search s;
    ASSERT_EQ(s.load(rootph::fractional_lp()), 0);
    ASSERT_TRUE(rootph::optimal(s.solve_top()));
    s.b.is_sub_mip = 1;
    s.b.outer_bound_mode = 1;
    s.b.node_lp.switch_ref_time = 100;
    const int lp0 = s.b.LP_count;
    int err = 0;
    EXPECT_EQ(do_probe_bound_loop(&s.b, 3, 1, &err, nullptr), 0);
    EXPECT_EQ(g.probe_calls, 0);
    EXPECT_EQ(s.b.LP_count - lp0, 1);
}

TEST(ProbeBoundLoop, ProbingProvesInfeasibility)
{
    for (const bool incumbent : {false, true}) {
        SCOPED_TRACE(incumbent ? "with an incumbent" : "without");
        Doubles d;
        g.probe_result = 1;
        g.probe_nfix = -1;
        Search s;
        ASSERT_EQ(s.load(rootph::fractional_lp()), 0);
        ASSERT_TRUE(rootph::optimal(s.solve_top()));
        if (incumbent) {
            s.b.search_status = 3;
            s.b.best_obj = -12;
        }
        s.b.stop_reason = 3;
        const double bound0 = s.b.global_bound;
        int err = 0;
        EXPECT_EQ(do_probe_bound_loop(&s.b, 3, 0, &err, nullptr), 1);
        EXPECT_EQ(err, 0);
        EXPECT_EQ(s.b.stop_reason, 0);
        EXPECT_EQ(s.b.global_bound, incumbent ? -12 : bound0);
    }
}

TEST(ProbeBoundLoop, IntegralTopNoBetterThanTheCutoffGoesOn)
{
    Doubles d;
    g.probe_result = 1;
    Search s;
    ASSERT_EQ(s.load(rootph::integral_lp()), 0);
    ASSERT_TRUE(rootph::optimal(s.solve_top()));
    s.b.prune_obj = -20;
    s.b.node_lp.switch_ref_time = 100;
    int err = 0;
    EXPECT_EQ(do_probe_bound_loop(&s.b, 0, 0, &err, nullptr), 0);
    EXPECT_EQ(s.b.search_status, 0);
    EXPECT_EQ(s.model.get()->mipsol->MIPstatus, 12);
}

TEST(ProbeBoundLoop, EnumeratorTakesOverBeforeProbing)
{
    Doubles d;
    Search s;
    ASSERT_EQ(s.load(rootph::fractional_lp()), 0);
    ASSERT_TRUE(rootph::optimal(s.solve_top()));
    s.capture_log();
    ASSERT_EQ(KXsetModelIntParameter(s.model, KX_IPARAM_MIP_PRINTLEVEL, 7), 0);
    s.b.strat.solver_type = 3;
    int err = 0;
    /* the enumeration did not complete */
    EXPECT_EQ(do_probe_bound_loop(&s.b, 3, 1, &err, nullptr), 1);
    EXPECT_EQ(err, KXERR_TIME_LIMIT);
    EXPECT_EQ(s.b.stop_reason, 3);
    EXPECT_EQ(g.enum_calls, 1);
    EXPECT_EQ(g.probe_calls, 0);
    EXPECT_NE(s.log.find("\nStarted probe_bound_loop (maxiter:3, add_cuts:0).."), std::string::npos);
    EXPECT_NE(s.log.find("\nTerminated probe_bound_loop (lp_status:"), std::string::npos);
    /* it completed: settled, infeasible without an incumbent */
    g.enum_found = 1;
    EXPECT_EQ(do_probe_bound_loop(&s.b, 3, 1, &err, nullptr), 1);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(s.b.stop_reason, 0);
    EXPECT_EQ(s.b.search_status, 2);
    EXPECT_EQ(s.model.get()->mipsol->MIPstatus, 3);
}

}  // namespace
