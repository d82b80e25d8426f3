/* The closing procedure of a solve: limits forgiven, status and bound
 * settled, the working model and its parameters back as before. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mip/bandb_pam.h"
#include "mip/bnb/bnb_driver.h"
#include "mip/bnb/bnb_load.h"
#include "mip/data/mip_fixture.h"
#include "model/model.h"
#include "simplex/splex_pam.h"

namespace {

mipfx::Dense small()
{
    mipfx::Dense d;
    d.cost = {1, 2, 3, 1};
    d.a = {{1, 1, 0, 1}, {2, 0, 1, 1}, {0, 1, 1, 0}};
    d.types = "LGL";
    d.rhs = {12, 1, 1};
    d.lb = {0.5, 0, 0, 0};
    d.ub = {3.7, 1, 1, 5};
    d.vartypes = "IBBC";
    return d;
}

TEST(BnbClose, StatusTableAndTheModelBackAsBefore)
{
    struct Case {
        const char *name;
        int rc, reason, status, use_cutoff;
        double best, record_obj, bound;
        int want_rc, want_status, want_mip;
        double want_bound;
    };
    const double inf = 1e30;
    const std::vector<Case> cases = {
        {"incumbent, tree exhausted", 0, 0, 3, 0, 10, 10, 8, 0, 4, 1, 8},
        {"gap closed by the bound", 0, 0, 3, 0, 10, 10, 10, 0, 4, 1, 10},
        {"no incumbent", 0, 0, 0, 0, inf, 0, -inf, 0, 2, 3, -inf},
        {"infeasible", 0, 0, 2, 0, inf, 0, -inf, 0, 2, 3, -inf},
        {"unbounded", 0, 0, 1, 0, inf, 0, -inf, 0, 1, 4, -inf},
        {"time limit with the percentage test met", KXERR_TIME_LIMIT, 1, 3, 0, 10, 10, 10 - 5e-5, 0, 5, 5, 10 - 5e-5},
        {"time limit, not met", KXERR_TIME_LIMIT, 1, 3, 0, 10, 10, 5, KXERR_TIME_LIMIT, 3, 5, -inf},
        {"limit reached with an incumbent", 0, 1, 3, 0, 10, 10, 5, 0, 3, 5, 5},
        {"hard cutoff, nothing better", 0, 0, 2, 2, inf, 7, -inf, 0, 2, 3, 7},
        {"outside objective without a point", 0, 0, 0, 0, 7, 0, 6, 0, 0, 12, 7},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        mipfx::Model model;
        ASSERT_EQ(model.load(small()), 0);
        ASSERT_EQ(KXsetModelDouParameter(model, KX_DPARAM_MIP_RELOPTTOL, 1e-9), 0);
        const mipfx::LPData before(model);
        double feastol0 = 0;
        KXgetModelDouParameter(model, KX_DPARAM_SOLVER_FEASTOL, &feastol0);
        BandBPam *pam = model.get()->BandBPam;
        /* the MIP entry runs the search in MIP mode: model changes keep the
         * MIP solution record */
        model.get()->SplexPam->mip_mode = 1;
        bnb b{};
        const lt_time t0 = lt_get_cputime();
        ASSERT_EQ(bnb_load(&b, model, nullptr, pam, pam, t0, 0, 0, t0, nullptr, nullptr, 0), 0);
        b.lim.aopt_time_limit = 0; /* the percentage tolerance applies at once */
        b.tol.per_opt_tol = 1e-5;
        b.stop_reason = c.reason;
        b.search_status = c.status;
        b.strat.use_cutoff_obj = c.use_cutoff;
        b.best_obj = c.best;
        b.global_bound = c.bound;
        MIPSolution *rec = model.get()->mipsol;
        rec->mip_obj = c.record_obj;
        rec->best_bound = -inf;
        if (c.status == 3) rec->MIPstatus = 5;
        /* the search left a bound and a right-hand side changed */
        int j = 3, i = 0;
        const double v = 2;
        ASSERT_EQ(KXmodifyLowerBounds(model, 1, &j, &v), 0);
        ASSERT_EQ(KXmodifyRHS(model, 1, &i, &v), 0);

        EXPECT_EQ(bnb_close_solve(&b, c.rc, b.ipdata.nint), c.want_rc);
        EXPECT_EQ(b.search_status, c.want_status);
        EXPECT_EQ(rec->MIPstatus, c.want_mip);
        EXPECT_NEAR(rec->best_bound, c.want_bound, 1e-9 * (1 + std::fabs(c.want_bound)));
        EXPECT_LE(rec->best_bound, c.best < inf ? c.best : inf);
        const mipfx::LPData after(model);
        EXPECT_EQ(after.lo, before.lo);
        EXPECT_EQ(after.b, before.b);
        double feastol = 0;
        KXgetModelDouParameter(model, KX_DPARAM_SOLVER_FEASTOL, &feastol);
        EXPECT_EQ(feastol, feastol0);
        bnb_unload(&b);
        model.get()->SplexPam->mip_mode = 0;
        EXPECT_EQ(mipfx::LPData(model).lo, before.lo);
        EXPECT_EQ(mipfx::LPData(model).up, before.up);
    }
}

}  // namespace
