/* The verdict on a top relaxation solve, by status, and the top re-solve. */
#include <gtest/gtest.h>

#include <vector>

#include "mip/bnb/bnb_incumbent.h"
#include "mip/root/root_phase_fixture.h"
#include "mip/root/root_phase.h"

namespace {

using rootph::Search;

TEST(CheckLpStatus, StatusesOtherThanSolvedTable)
{
    struct Case {
        const char *name;
        int status, first, ss_in, sub;
        int want_v, want_err, want_reason, want_ss;
        bool restored;
        const char *log;
    };
    const int keep = 99; /* stop_reason left as it was */
    const std::vector<Case> cases = {
        {"infeasible", 3, 1, 0, 0, TOP_FINISHED, 0, 0, 2, false, ""},
        {"cut off with an incumbent", 10, 0, 3, 0, TOP_FINISHED, 0, 0, 3, false, ""},
        {"unbounded", 4, 1, 0, 0, TOP_UNBOUNDED, 0, 0, 1, false, ""},
        {"unbounded with an incumbent", 4, 1, 3, 0, TOP_UNBOUNDED, 0, 0, 3, false, ""},
        {"root failed", 20, 1, 0, 0, TOP_UNUSABLE, 0, 5, 0, false, "Solver failed at the root node.\n"},
        {"benign re-solve", 20, 0, 0, 0, TOP_UNUSABLE, 0, 5, 0, false, "\nBENIGN on the top. \n"},
        {"benign in a sub-MIP", 20, 0, 0, 1, TOP_UNUSABLE, 0, 5, 0, false, ""},
        {"not convex", 40, 1, 0, 0, TOP_UNUSABLE, 0, 6, 0, false,
         "Solver found root node not Convex (use NLP solver).\n"},
        {"top optimiser unusable", 60, 1, 0, 0, TOP_UNUSABLE, 2006, 8, 0, false,
         "Given topopt solver can not be used on given problem.\n"},
        {"internal", 25, 1, 0, 0, TOP_STOPPED, 2015, keep, 0, true, ""},
        {"memory", 2001, 1, 0, 0, TOP_STOPPED, 2001, keep, 0, true, ""},
        {"time limit", 2017, 0, 0, 0, TOP_STOPPED, 2017, 1, 0, true, ""},
        {"interrupt", 2023, 0, 0, 0, TOP_STOPPED, 2023, 2, 0, false, ""},
        {"anything else", 7, 1, 0, 0, TOP_UNUSABLE, 2015, keep, 0, false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Search s;
        ASSERT_EQ(s.load(rootph::fractional_lp()), 0);
        s.capture_log();
        s.b.print_level = 2;
        s.b.is_sub_mip = c.sub;
        s.b.search_status = c.ss_in;
        s.b.stop_reason = keep;
        /* a bound the search moved in the working model */
        const int j = 0;
        const double moved = 1.5;
        ASSERT_EQ(KXmodifyUpperBounds(s.model, 1, &j, &moved), 0);
        int err = 0;
        const int v = check_lpstatus(&s.b, c.status, c.first, &err, nullptr);
        EXPECT_EQ(v, c.want_v);
        EXPECT_EQ(err, c.want_err);
        EXPECT_EQ(s.b.stop_reason, c.want_reason);
        EXPECT_EQ(s.b.search_status, c.want_ss);
        EXPECT_EQ(s.model.get()->upper[0], c.restored ? 5.0 : moved);
        EXPECT_EQ(s.log, c.log);
    }
}

TEST(CheckLpStatus, SolvedRootPoint)
{
    /* an integral first root point no better than the cutoff: neither
     * installed nor handed to the set-up */
    {
        Search s;
        ASSERT_EQ(s.load(rootph::integral_lp()), 0);
        ASSERT_TRUE(rootph::optimal(s.solve_top()));
        s.b.prune_obj = -20;
        int err = 0;
        EXPECT_EQ(check_lpstatus(&s.b, 1, 1, &err, nullptr), TOP_FINISHED);
        EXPECT_EQ(err, 0);
        EXPECT_EQ(s.b.search_status, 0);
        EXPECT_EQ(s.model.get()->mipsol->MIPstatus, 12);
        EXPECT_EQ(s.b.top_sol_loaded, 1);
    }
    /* a better one is installed */
    {
        Search s;
        ASSERT_EQ(s.load(rootph::integral_lp()), 0);
        ASSERT_TRUE(rootph::optimal(s.solve_top()));
        int err = 0;
        EXPECT_EQ(check_lpstatus(&s.b, 1, 1, &err, nullptr), TOP_FINISHED);
        EXPECT_EQ(s.b.search_status, 3);
        EXPECT_NEAR(s.model.get()->mipsol->mip_obj, -15, 1e-9);
    }
    /* a re-solve does not look at integrality */
    {
        Search s;
        ASSERT_EQ(s.load(rootph::integral_lp()), 0);
        ASSERT_TRUE(rootph::optimal(s.solve_top()));
        int err = 0;
        EXPECT_EQ(check_lpstatus(&s.b, 1, 0, &err, nullptr), TOP_SOLVED);
        EXPECT_EQ(s.b.search_status, 0);
        EXPECT_EQ(s.b.top_sol_loaded, 1);
    }
    /* an inaccurate integral point is offered (and checked), moves no
     * bound and proves nothing: the set-up runs */
    {
        Search s;
        ASSERT_EQ(s.load(rootph::integral_lp()), 0);
        ASSERT_TRUE(rootph::optimal(s.solve_top()));
        s.b.global_bound = -1e30;
        int err = 0;
        EXPECT_EQ(check_lpstatus(&s.b, 50, 1, &err, nullptr), TOP_SOLVED);
        EXPECT_EQ(err, 0);
        EXPECT_EQ(s.b.search_status, 3);
        EXPECT_EQ(s.b.global_bound, -1e30);
    }
    /* an iteration limit still installs the model's integral continuous
     * solution when it beats the record */
    {
        Search s;
        ASSERT_EQ(s.load(rootph::integral_lp()), 0);
        ASSERT_TRUE(rootph::optimal(s.solve_top()));
        int err = 0;
        EXPECT_EQ(check_lpstatus(&s.b, 2016, 1, &err, nullptr), TOP_STOPPED);
        EXPECT_EQ(err, 2016);
        EXPECT_EQ(s.b.stop_reason, 7);
        EXPECT_EQ(s.b.search_status, 3);
        EXPECT_NEAR(s.model.get()->mipsol->mip_obj, -15, 1e-9);
    }
}

TEST(DoTopOptimize, IntegralTopProvesTheIncumbentOptimal)
{
    Search s;
    ASSERT_EQ(s.load(rootph::integral_lp()), 0);
    /* a worse incumbent first */
    const double zero[3] = {0, 0, 0};
    int err = 0;
    bnb_update_ipsol(&s.b, zero, -1, 0, 0, 0, 0.0, -1.0, &err, 4);
    ASSERT_EQ(s.b.search_status, 3);
    EXPECT_EQ(do_top_optimize(&s.b, &err, nullptr), 1);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(s.b.search_status, 4);
    EXPECT_EQ(s.model.get()->mipsol->MIPstatus, 1);
    EXPECT_NEAR(s.model.get()->mipsol->mip_obj, -15, 1e-9);
    EXPECT_EQ(s.b.stop_reason, 0);
}

TEST(DoTopOptimize, FractionalTopGoesOn)
{
    Search s;
    ASSERT_EQ(s.load(rootph::fractional_lp()), 0);
    int err = 0;
    EXPECT_EQ(do_top_optimize(&s.b, &err, nullptr), 0);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(s.b.search_status, 0);
    EXPECT_NEAR(s.b.node_sol.obj, -14.5, 1e-9);
}

}  // namespace
