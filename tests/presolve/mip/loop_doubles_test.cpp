/* The reduction loop with test doubles in place of reductions other
 * modules provide: an elimination that removes a few rows and columns
 * counts in the call's result but not as a change of the pass, and the
 * eliminator's fill limit shrinks on models with nonlinear structure. */
#include <string>

#include "presolve/mip/driver_fixture.h"
#include "presolve/mip/pass_script.h"
#include "presolve/mip/toolkit.h"

namespace {

using drvfx::Presolved;
using mipfx::Dense;

/* Ten rows x_k = 1 over integer columns on [0, 2] and two rows over
 * binaries: min sum x + y0 + y1 + y2, y0 + y1 + y2 >= 1, y0 - y1 <= 0. */
Dense singleton_rows()
{
    Dense d;
    const int n = 13;
    d.cost.assign(n, 1.0);
    d.lb.assign(n, 0.0);
    d.ub.assign(n, 2.0);
    d.vartypes = std::string(10, 'I') + "BBB";
    for (int k = 0; k < 10; ++k) {
        std::vector<double> row(n, 0.0);
        row[k] = 1.0;
        d.a.push_back(row);
        d.types += 'E';
        d.rhs.push_back(1.0);
    }
    std::vector<double> r1(n, 0.0), r2(n, 0.0);
    r1[10] = r1[11] = r1[12] = 1.0;
    r2[10] = 1.0, r2[11] = -1.0;
    d.a.push_back(r1);
    d.a.push_back(r2);
    d.types += "GL";
    d.rhs.push_back(1.0);
    d.rhs.push_back(0.0);
    for (int j = 10; j < n; ++j) d.ub[j] = 1.0;
    return d;
}

/* The doubles' state: how many rows the elimination takes out, the fill
 * limit it was handed, and the passes (one-row knapsack calls, one per
 * repetition of the simple round) around it. */
struct Seen {
    int rows_to_eliminate = 0;
    int eliminations = 0;
    int max_fill = -1;
    int knap_at_elimination = -1;
    int knap_at_next_int_rows = -1;
} g_seen;

/* Eliminates rows_to_eliminate equality rows of one entry: the column is
 * fixed at the row's value and the row deleted.  Only the first call does
 * anything. */
int eliminate_singletons(mippre_data *mip, mippre_size *size, poststack *stack, int max_fill)
{
    g_seen.max_fill = max_fill;
    if (g_seen.eliminations++ > 0) return 0;
    g_seen.knap_at_elimination = kxi_test_pass_calls("mip_pre_one_row_knap");
    lpdata *lp = mip->lpdata;
    ipdata *ip = mip->ipdata;
    const lmat *ar = lp->arow;
    int done = 0;
    for (int i = 0; i < lp->m && done < g_seen.rows_to_eliminate; ++i) {
        if ((lp->rflag[i] & LPD_RF_REMOVED) || lp->rtype[i] != LPD_ROW_E) continue;
        int j = -1, live = 0;
        double a = 0.0;
        for (int p = ar->adjlist[i]; p < ar->adjlist[i + 1]; ++p)
            if (ar->vals[p] != 0.0 && mip->colstat[ar->subs[p]] >= 0) j = ar->subs[p], a = ar->vals[p], ++live;
        if (live != 1 || ip->col2int[j] < 0) continue;
        const int v = static_cast<int>(mip->rhs[i] / a);
        const int e = ip->col2int[j];
        ip->ilb[e] = ip->iub[e] = v;
        mip->lb[j] = mip->ub[j] = v;
        if (!remove_fixe_int(mip, stack, j, size, 0)) return 3;
        delete_row(i, mip, size, 0, 0, nullptr, nullptr, nullptr, 0);
        ++done;
    }
    return done > 0 ? 1 : 0;
}

int int_rows_after_elimination(mippre_data *, mippre_size *, poststack *, int)
{
    if (g_seen.eliminations > 0 && g_seen.knap_at_next_int_rows < 0)
        g_seen.knap_at_next_int_rows = kxi_test_pass_calls("mip_pre_one_row_knap");
    return 0;
}

class LoopDoubles : public testing::Test {
protected:
    void SetUp() override
    {
        kxi_test_reset_passes();
        g_seen = Seen{};
        kxi_test_set_pass_double("mip_eliminator", eliminate_singletons);
        kxi_test_set_pass_double("check_int_eq_rows", int_rows_after_elimination);
    }
    void TearDown() override { kxi_test_reset_passes(); }
};

/* Five rows and five columns are a small change: "eli" is printed and the
 * run reduces the model, but the pass goes on as unchanged (the integer
 * equality rows are checked in the same pass).  Ten rows and columns make
 * the pass a changed one: the next check comes a pass later. */
TEST_F(LoopDoubles, SmallEliminationsCountInTheRunOnly)
{
    struct Case {
        int rows;
        int extra_passes;
    };
    for (const Case c : {Case{5, 0}, Case{10, 1}}) {
        SCOPED_TRACE(c.rows);
        kxi_test_reset_passes();
        g_seen = Seen{};
        g_seen.rows_to_eliminate = c.rows;
        kxi_test_set_pass_double("mip_eliminator", eliminate_singletons);
        kxi_test_set_pass_double("check_int_eq_rows", int_rows_after_elimination);
        mipfx::Model m;
        ASSERT_EQ(m.load(singleton_rows()), 0);
        std::string log;
        KXsetModelLogfunc(m, drvfx::keep_line, &log);
        const drvfx::Snapshot before(m);
        Presolved p;
        ASSERT_EQ(p.run(m, 2 | 16, 1), 0);
        EXPECT_TRUE(drvfx::Snapshot(m) == before);
        ASSERT_GE(g_seen.knap_at_elimination, 1);
        EXPECT_EQ(g_seen.knap_at_next_int_rows, g_seen.knap_at_elimination + c.extra_passes);
        EXPECT_NE(log.find("\n eli "), std::string::npos) << log;
        ASSERT_EQ(p.status, 1);
        ASSERT_NE(p.red, nullptr);
        const mipfx::LPData r(p.red);
        EXPECT_EQ(r.m, 12 - c.rows);
        EXPECT_EQ(r.n, 13 - c.rows);
        /* the reduced optimum (y0 = y1 = 0, y2 = 1) replays to the original's */
        std::vector<double> xr(r.n, 1.0), x(13, 0.0);
        xr[r.n - 3] = xr[r.n - 2] = 0.0;
        int err = -1;
        mip_undo_pre_stack(&p.stack, nullptr, x.data(), xr.data(), &err);
        ASSERT_EQ(err, 0);
        double obj = 0;
        EXPECT_TRUE(drvfx::feasible(m, x, &obj));
        EXPECT_DOUBLE_EQ(obj, 11.0);
    }
}

/* The fill limit handed to the eliminator: 250 as set, 115 once the model
 * carries a quadratic term (nonlinear structure in the working data). */
TEST_F(LoopDoubles, FillLimitShrinksWithNonlinearStructure)
{
    for (const bool quadratic : {false, true}) {
        SCOPED_TRACE(quadratic);
        g_seen = Seen{};
        mipfx::Model m;
        ASSERT_EQ(m.load(singleton_rows()), 0);
        if (quadratic) {
            const int qr[] = {-1}, q1[] = {12}, q2[] = {12};
            const double qv[] = {2.0};
            ASSERT_EQ(KXloadQCData(m, 1, qr, q1, q2, qv), 0);
        }
        ASSERT_EQ(KXsetModelIntParameter(m, KX_IPARAM_MIP_PRE_ELIM_FILL, 250), 0);
        Presolved p;
        ASSERT_EQ(p.run(m, 2 | 16, 0), 0);
        EXPECT_EQ(g_seen.max_fill, quadratic ? 115 : 250);
    }
}

} // namespace
