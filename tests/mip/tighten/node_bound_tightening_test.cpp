/* Propagation of a trial and its undo: pass limits, the row-wise fallback,
 * crossings by semicontinuous lifts, the conflict-graph steps by mark-area
 * length, and the restore's model pushes and activity bounds. */
#include <gtest/gtest.h>

#include <vector>

#include "env/memory.h"
#include "mip/branch/cgraph.h"
#include "mip/nodes/model_calls.h"
#include "mip/tighten/top_fixture.h"
#include "mip/tighten/top_tighten.h"

namespace {

/* b0, b1, b2 binary; x3 integer [0, 10]; z4 binary; c5 continuous [0, 10].
 * Rows loose except r1, which forces z4 to 0 once x3 reaches 10.  The
 * conflict graph says b0 = 1 excludes b1 = 1. */
mipfx::Dense quiet_model()
{
    mipfx::Dense d;
    d.cost = {1, 1, 1, 1, 1, 1};
    d.a = {{1, 1, 1, 0, 0, 1}, {0, 0, 0, 1, 1, 0}, {0, 0, 0, -1, 0, 1}};
    d.types = "LLG";
    d.rhs = {20, 10, -100};
    d.lb.assign(6, 0);
    d.ub = {1, 1, 1, 10, 1, 10};
    d.vartypes = "BBBIBC";
    return d;
}

struct Quiet : topfx::Loaded {
    std::vector<int> mark;
    Quiet() : Loaded(quiet_model())
    {
        b.cgraph = cgraph_create(b.lpdata.n, 8);
        EXPECT_EQ(cgraph_add_edge(b.cgraph, 0, 1, 0, 0), 1);
        mark.assign(64, -7);
    }
    int nint() const { return b.ipdata.nint; }
    int full() const { return b.ipdata.nint + b.lpdata.n + b.lpdata.m; }
};

void reset_calls() { *kxi_test_top_calls() = kxi_top_calls{}; }

TEST(NodeBoundTightening, QuietTrialAndPassLimit)
{
    {
        Quiet q;
        const auto lo = q.saved_lo(), up = q.saved_up();
        q.set_ilb(3, 2); /* implies nothing */
        reset_calls();
        nodefx::Calls calls;
        int nfix = -3;
        EXPECT_EQ(bnb_bound_tighting(&q.b, &nfix, q.mark.data(), q.full(), 3, const_cast<int *>(lo.data()),
                                     const_cast<int *>(up.data()), q.b.col_lb, q.b.col_ub),
                  0);
        EXPECT_EQ(nfix, 0);
        EXPECT_EQ(kxi_test_top_calls()->row_tighing, 1);
        EXPECT_EQ(calls->lb + calls->ub, 0); /* never the working model */
    }
    {
        /* y <= x - 1 and x <= y: every pass moves both by one */
        mipfx::Dense d;
        d.cost = {1, 1};
        d.a = {{-1, 1}, {1, -1}};
        d.types = "LL";
        d.rhs = {-1, 0};
        d.lb = {0, 0};
        d.ub = {100, 100};
        d.vartypes = "II";
        topfx::Loaded c(d);
        reset_calls();
        int nfix = 0;
        EXPECT_EQ(bnb_bound_tighting(&c.b, &nfix, nullptr, 0, -1, nullptr, nullptr, c.b.col_lb, c.b.col_ub), 1);
        EXPECT_EQ(kxi_test_top_calls()->row_tighing, 0);
        EXPECT_GE(c.ilb(0), 10); /* eleven passes, not one and not to the crossing */
        EXPECT_LT(c.ilb(0), 50);
        EXPECT_TRUE(nodefx::same_activity(c.b));
    }
}

TEST(NodeBoundTightening, SemicontinuousLiftsPastTheUpperBoundAreInfeasible)
{
    /* link: z4 open lifts x3 to its threshold; threshold 12 > 10 crosses */
    for (double thr : {7.0, 12.0}) {
        Quiet q;
        SClist_entry e{4, 3, -1, -1, thr};
        q.b.sc_list.entries = &e;
        q.b.sc_list.len = 1;
        q.set_ilb(4, 1);
        int nfix = 0;
        const int r = bnb_bound_tighting(&q.b, &nfix, nullptr, 0, -1, nullptr, nullptr, q.b.col_lb, q.b.col_ub);
        q.b.sc_list.entries = nullptr;
        q.b.sc_list.len = 0;
        if (thr < 10) {
            EXPECT_EQ(r, 1);
            EXPECT_EQ(q.ilb(3), 7);
        } else {
            EXPECT_EQ(r, -1);
        }
    }
    /* threshold of an integer column already above its lower bound */
    for (int thr : {6, 11}) {
        Quiet q;
        std::vector<int> level(q.nint(), 0);
        level[q.k(3)] = thr;
        q.b.ipdata.sc_level = level.data();
        q.set_ilb(3, 1);
        int nfix = 0;
        const int r = bnb_bound_tighting(&q.b, &nfix, nullptr, 0, -1, nullptr, nullptr, q.b.col_lb, q.b.col_ub);
        q.b.ipdata.sc_level = nullptr;
        EXPECT_EQ(r, thr > 10 ? -1 : 1) << thr;
        if (thr <= 10) {
            EXPECT_EQ(q.ilb(3), thr);
        }
    }
}

TEST(NodeBoundTightening, ConflictGraphStepsByMarkArea)
{
    struct Case {
        const char *what;
        int col;    /* column handed in */
        int extra;  /* L = nint + extra (or full when 99) */
        bool x3_up; /* also lift x3 to 10: a pass that changes */
        int want_r;
        int want_b1_ub;
        int want_nfix;
    };
    const Case cases[] = {
        {"first fixing from col", 0, 0, false, 1, 0, 1},
        {"col -1 skips it", -1, 0, false, 0, 1, 0},
        {"L below nint: none", 0, -1, false, 0, 1, 0},
        {"fixed former binaries, no marks", -1, 0, true, 1, 0, 2},
        {"fixed former binaries, column marks", -1, 6, true, 1, 0, 2},
        {"fixed former binaries, row marks", -1, 99, true, 1, 0, 2},
    };
    for (const Case &c : cases) {
        Quiet q;
        const auto lo = q.saved_lo(), up = q.saved_up();
        q.set_ilb(0, 1);
        if (c.x3_up) q.set_ilb(3, 10);
        const int L = c.extra == 99 ? q.full() : q.nint() + c.extra;
        int nfix = -1;
        const int r = bnb_bound_tighting(&q.b, &nfix, q.mark.data(), L, c.col, const_cast<int *>(lo.data()),
                                         const_cast<int *>(up.data()), q.b.col_lb, q.b.col_ub);
        EXPECT_EQ(r, c.want_r) << c.what;
        EXPECT_EQ(q.iub(1), c.want_b1_ub) << c.what;
        EXPECT_EQ(nfix, c.want_nfix) << c.what;
        EXPECT_TRUE(nodefx::same_activity(q.b)) << c.what;
        const int n = q.b.lpdata.n, m = q.b.lpdata.m, nint = q.nint();
        if (c.extra >= q.b.lpdata.n) {
            EXPECT_EQ(q.mark[nint + 0], 1) << c.what; /* b0 handled once */
            EXPECT_EQ(q.mark[nint + 5], 0) << c.what;
        }
        /* row slots are written only when L covers them */
        bool rows_written = false;
        for (int i = 0; i < m; ++i) rows_written |= q.mark[nint + n + i] != -7;
        EXPECT_EQ(rows_written, c.extra == 99) << c.what;
    }
}

TEST(NodeBoundTightening, RestorePushesAndKeepsActivities)
{
    /* column mode with push: the 12.212 infinities */
    for (int saved : {-2147483646, -2147483645}) {
        Quiet q;
        auto lo = q.saved_lo();
        const auto up = q.saved_up();
        lo[q.k(3)] = saved;
        const double col_lb3 = q.b.col_lb[3];
        bnb_restore_int_bounds(&q.b, lo.data(), up.data(), nullptr, nullptr, 1);
        EXPECT_EQ(q.ilb(3), saved);
        EXPECT_EQ(bnb_model_lb(&q.b, 3), saved == -2147483646 ? -1e30 : -2147483645.0);
        EXPECT_EQ(q.b.col_lb[3], col_lb3);
        EXPECT_TRUE(nodefx::same_activity(q.b));
    }
    /* batch mode: one call per side, real bounds untouched, activities as
     * recomputed, no allocation */
    Quiet q;
    const auto lo = q.saved_lo(), up = q.saved_up();
    const std::vector<double> clb(q.b.col_lb, q.b.col_lb + 6), cub(q.b.col_ub, q.b.col_ub + 6);
    q.set_ilb(0, 1);
    q.set_ilb(3, 4);
    q.set_iub(3, 6);
    q.set_iub(4, 0);
    int nfix = 0;
    kxi_test_fail_alloc_from(0);
    EXPECT_EQ(bnb_bound_tighting(&q.b, &nfix, q.mark.data(), q.full(), 0, const_cast<int *>(lo.data()),
                                 const_cast<int *>(up.data()), q.b.col_lb, q.b.col_ub),
              1);
    std::vector<int> idx(q.nint());
    std::vector<double> val(q.nint());
    nodefx::Calls calls;
    bnb_restore_int_bounds(&q.b, lo.data(), up.data(), idx.data(), val.data(), 1);
    EXPECT_EQ(kxi_test_alloc_count(), 0u);
    EXPECT_EQ(calls->lb, 1);
    EXPECT_EQ(calls->ub, 1);
    EXPECT_EQ(q.saved_lo(), lo);
    EXPECT_EQ(q.saved_up(), up);
    EXPECT_EQ(std::vector<double>(q.b.col_lb, q.b.col_lb + 6), clb);
    EXPECT_EQ(std::vector<double>(q.b.col_ub, q.b.col_ub + 6), cub);
    EXPECT_EQ(bnb_model_lb(&q.b, 3), 0.0);
    EXPECT_EQ(bnb_model_ub(&q.b, 4), 1.0);
    EXPECT_TRUE(nodefx::same_activity(q.b));
}

}  // namespace
