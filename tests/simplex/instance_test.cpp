#include <climits>
#include <cmath>
#include <cstring>

#include "env/memory.h"
#include "simplex/splex_pam.h"
#include "spx_fixture.h"

namespace {

constexpr double INF = 1e30;

/* Rows G, E, N, L.  Columns: upper-only, free, empty, zeros only, clipped. */
LpData layout_lp()
{
    LpData d;
    d.m = 4;
    d.n = 5;
    d.c = {2.0, 0.0, 1.0, 0.0, 3.0};
    d.b = {1.0, 2.0, 0.0, 4.0};
    d.types = "GENL";
    d.lo = {-INF, -INF, 0.0, 0.0, -2e30};
    d.up = {5.0, INF, 1.0, 1.0, 3e30};
    d.beg = {0, 2, 3, 3, 5, 6};
    d.val = {3.0, 0.0, 1.0, 0.0, 0.0, 2.0};
    d.rows = {0, 1, 0, 2, 3, 3};
    return d;
}

using Spx = SpxFixture;

TEST_F(Spx, ConstructionLayout)
{
    load(layout_lp());
    set_int(KX_IPARAM_LP_SCALE, 0);
    glp *g = build();
    ASSERT_NE(g, nullptr);
    const int n = g->n, m = g->m;
    ASSERT_EQ(n, 5);
    ASSERT_EQ(m, 4);
    // upper-only column stored negated
    EXPECT_EQ(g->clb[0], -5.0);
    EXPECT_EQ(g->cub[0], g->infinity);
    EXPECT_EQ(g->cost[0], -2.0);
    ASSERT_EQ(g->col[0].len, 1);
    EXPECT_EQ(g->col[0].val[0], -3.0);
    EXPECT_EQ(g->cneg[0], 1);
    ASSERT_EQ(g->ncneg, 1);
    EXPECT_EQ(g->cneglist[0], 0);
    // free column flagged, not negated
    EXPECT_EQ(g->colflag[1] & COLF_FREE, COLF_FREE);
    EXPECT_EQ(g->cneg[1], 0);
    EXPECT_EQ(g->col[1].val[0], 1.0);
    // empty column flag 2; zeros-only column ends empty without it
    EXPECT_EQ(g->col[2].len, 0);
    EXPECT_EQ(g->colflag[2] & COLF_EMPTY, COLF_EMPTY);
    EXPECT_EQ(g->col[3].len, 0);
    EXPECT_EQ(g->colflag[3] & COLF_EMPTY, 0);
    // clipped bounds
    EXPECT_EQ(g->clb[4], -INF);
    EXPECT_EQ(g->cub[4], INF);
    // slacks: G, E, N, L
    struct Slack {
        double coef, lo, up;
        int free;
    } want[] = {{-1.0, 0.0, INF, 0}, {1.0, 0.0, 0.0, 0}, {1.0, -INF, INF, COLF_FREE}, {1.0, 0.0, INF, 0}};
    for (int i = 0; i < m; ++i) {
        const int s = n + i;
        ASSERT_EQ(g->col[s].len, 1) << i;
        EXPECT_EQ(g->col[s].ind[0], i);
        EXPECT_EQ(g->col[s].val[0], want[i].coef) << i;
        EXPECT_EQ(g->clb[s], want[i].lo) << i;
        EXPECT_EQ(g->cub[s], want[i].up) << i;
        EXPECT_EQ(g->colflag[s] & COLF_FREE, want[i].free) << i;
        EXPECT_EQ(g->cost[s], 0.0);
        EXPECT_EQ(g->rhsf[i], 'N');
    }
    EXPECT_STREQ(g->ctype, "GENL");
    // cbeg agrees with the packed store
    for (int j = 0; j < n + m; ++j) {
        EXPECT_EQ(g->cbeg[j + 1] - g->cbeg[j], g->col[j].len) << j;
        if (g->col[j].len) {
            EXPECT_EQ(g->col[j].ind, g->col[0].ind + g->cbeg[j]) << j;
        }
    }
    EXPECT_LE(g->cbeg[n + m], g->nzmax);
    freeglp(g);
}

TEST_F(Spx, MaximisationNegatesCostsAndConstant)
{
    LpData d = layout_lp();
    d.sense = -1;
    d.objconst = 7.0;
    load(d);
    set_int(KX_IPARAM_LP_SCALE, 0);
    glp *g = build();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->objconst, -7.0);
    EXPECT_EQ(g->objconst0, 7.0);
    EXPECT_EQ(g->cost[2], -1.0);
    EXPECT_EQ(g->cost[0], 2.0); // negated twice: maximised and mirrored
    freeglp(g);
}

TEST_F(Spx, FreshInstanceSettings)
{
    load(layout_lp());
    glp *g = build();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->xstat, XSTAT_CONT);
    EXPECT_EQ(g->wfact, WFACT_INIT);
    EXPECT_EQ(g->slackbas, 1);
    for (int j = 0; j < g->n + g->m; ++j) EXPECT_EQ(g->cbas[j], 0);
    for (int k = 0; k < KXI_NWFACTCNT; ++k) EXPECT_EQ(g->wfactcnt[k], 0);
    EXPECT_EQ(g->ptval, 0.0002);
    EXPECT_EQ(g->refacmin, 50);
    EXPECT_EQ(g->cond1est_B, 1.0);
    EXPECT_EQ(g->progtol1, 1e-10);
    EXPECT_EQ(g->progtol2, 1e-5);
    EXPECT_EQ(g->progtol3, 1e-12);
    EXPECT_EQ(g->lucore, 4);
    EXPECT_EQ(g->lptool, 16468);
    EXPECT_EQ(g->lptool4, 4);
    EXPECT_EQ(g->oscaleps, 0x10);
    EXPECT_EQ(g->objscal, 0x40);
    EXPECT_EQ(g->dynpvteps, 0x4000);
    EXPECT_EQ(g->expand, 0);
    EXPECT_EQ(g->pcolal, 0.1);
    EXPECT_EQ(g->pertfact, 0.999 * 1e-7);
    EXPECT_EQ(g->maxmerge, 200 * g->m);
    EXPECT_EQ(g->rhscndmax, 20);
    EXPECT_EQ(g->hist1.len, 400);
    EXPECT_EQ(g->hist2.len, 400);
    EXPECT_EQ(g->hist1.top, -1);
    EXPECT_EQ(g->hist2.top, -1);
    EXPECT_EQ(g->hist1.kind, 1);
    EXPECT_EQ(g->hist2.kind, 2);
    EXPECT_EQ(g->dphase_aux, 1);
    EXPECT_EQ(g->histon, 1);
    EXPECT_NE(g->rg, nullptr);
    freeglp(g);
}

TEST_F(Spx, MergeLimitAndCandidateLimitGrowWithRows)
{
    const int m = 1000;
    LpData d;
    d.m = m;
    d.n = 1;
    d.c = {1.0};
    d.b.assign(m, 1.0);
    d.types.assign(m, 'L');
    d.lo = {0.0};
    d.up = {1.0};
    d.beg = {0, m};
    for (int i = 0; i < m; ++i) {
        d.val.push_back(1.0);
        d.rows.push_back(i);
    }
    load(d);
    set_int(KX_IPARAM_SPLEX_REFACFRQ, 0);
    glp *g = build();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->rhscndmax, static_cast<int>(std::pow(1000.0, 0.7)));
    EXPECT_EQ(g->maxmerge, 0);
    EXPECT_EQ(g->hist1.len, 0);
    EXPECT_EQ(g->hist1.recs, nullptr);
    freeglp(g);
    // 2 * INT_MAX history records cannot exist
    set_int(KX_IPARAM_SPLEX_REFACFRQ, INT_MAX);
    int err = 0;
    EXPECT_EQ(build(&err), nullptr);
    EXPECT_EQ(err, 2001);
}

TEST_F(Spx, ConstructionFailures)
{
    int err = 0;
    EXPECT_EQ(lpini(nullptr, 1, 0, 0, 0.0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                    nullptr, &err),
              nullptr);
    EXPECT_EQ(err, 2010);

    const double c[2] = {1, 1}, lo[2] = {0, 0}, up[2] = {1, 1}, b[2] = {1, 1}, v[3] = {1, 2, 3};
    const char types[] = "LL";
    struct Case {
        std::vector<int> beg, len, rows;
    } cases[] = {
        {{0, 1, 3}, {1, -1}, {0, 1, 1}},  // negative length
        {{0, 1, 3}, {}, {0, 2, 1}},       // row index beyond m
        {{0, 1, 3}, {}, {0, -1, 1}},      // negative row index
        {{0, 2, 3}, {1, 2}, {0, 1, 1}},   // column range beyond the store
        {{-1, 1, 3}, {1, 2}, {0, 1, 1}},  // negative start
    };
    for (const auto &cs : cases) {
        err = 0;
        glp *g = lpini(model, 1, 2, 2, 0.0, c, cs.beg.data(), cs.len.empty() ? nullptr : cs.len.data(),
                       cs.rows.data(), v, b, lo, up, types, &err);
        EXPECT_EQ(g, nullptr);
        EXPECT_EQ(err, 2015);
    }

    load(layout_lp());
    set_int(KX_IPARAM_LU_CORE, 6);
    err = 0;
    EXPECT_EQ(build(&err), nullptr);
    EXPECT_EQ(err, 2029);
    set_int(KX_IPARAM_LU_CORE, 0);
    // raw load with the objective row is refused
    set_int(KX_IPARAM_LP_OPRFREE, 16468 | 0x10000);
    set_int(KX_IPARAM_LP_XMODE, 192 | 0x4);
    err = 0;
    EXPECT_EQ(build(&err), nullptr);
    EXPECT_EQ(err, 2015);
    freeglp(nullptr);
}

TEST_F(Spx, AllocationFailuresLeaveNothingBehind)
{
    load(layout_lp());
    // count the allocations of one construction, then fail each in turn
    kxi_test_fail_alloc_from(1000000);
    glp *g = build();
    const uint64_t total = kxi_test_alloc_count();
    kxi_test_fail_alloc_from(0);
    ASSERT_NE(g, nullptr);
    freeglp(g);
    ASSERT_GT(total, 10u);
    for (uint64_t k = 1; k <= total; ++k) {
        int err = 0;
        kxi_test_fail_alloc_from(k);
        glp *h = build(&err);
        kxi_test_fail_alloc_from(0);
        EXPECT_EQ(h, nullptr) << k;
        EXPECT_EQ(err, 2001) << k;
        freeglp(h);
    }
}

TEST_F(Spx, LoggingNeverChangesTheInstance)
{
    LpData d = layout_lp();
    d.c = {1e-3, 0.0, 1e10, 0.0, 3.0};
    load(d);
    capture_log();
    set_int(KX_IPARAM_LP_PRINTLEVEL, 0);
    glp *base = build();
    ASSERT_NE(base, nullptr);
    EXPECT_TRUE(lines.empty());
    const int N = base->n + base->m;
    struct Setting {
        int level, prtfg;
    } settings[] = {{2, 0}, {6, 0}, {0, 0x6}, {6, 0x6}};
    for (const auto &s : settings) {
        lines.clear();
        set_int(KX_IPARAM_LP_PRINTLEVEL, s.level);
        set_int(KX_IPARAM_LP_PRTFG, s.prtfg);
        glp *g = build();
        ASSERT_NE(g, nullptr);
        if (s.level == 2) {
            EXPECT_TRUE(logged("\nInitializing a new GLP instance, lp_print_level:2"));
        }
        EXPECT_EQ(std::memcmp(g->col[0].val, base->col[0].val, sizeof(double) * base->cbeg[N]), 0);
        EXPECT_EQ(std::memcmp(g->cost, base->cost, sizeof(double) * N), 0);
        EXPECT_EQ(std::memcmp(g->clb, base->clb, sizeof(double) * N), 0);
        EXPECT_EQ(std::memcmp(g->cub, base->cub, sizeof(double) * N), 0);
        EXPECT_EQ(std::memcmp(g->rhs, base->rhs, sizeof(double) * base->m), 0);
        EXPECT_EQ(std::memcmp(g->rscal, base->rscal, sizeof(double) * base->m), 0);
        EXPECT_EQ(std::memcmp(g->cscal, base->cscal, sizeof(double) * base->n), 0);
        EXPECT_EQ(g->bigM, base->bigM);
        EXPECT_EQ(g->oscal, base->oscal);
        EXPECT_EQ(g->expand, base->expand);
        freeglp(g);
    }
    freeglp(base);
}

} // namespace

namespace {

TEST_F(Spx, ObjectiveRowLayout)
{
    load(layout_lp());
    set_int(KX_IPARAM_LP_SCALE, 0);
    set_int(KX_IPARAM_LP_XMODE, 192 | 0x4);
    glp *g = build();
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->n, 6);
    ASSERT_EQ(g->m, 5);
    EXPECT_TRUE(g->spxflags & SPXF_OBJROW_ADDED);
    const int z = g->n - 1, orow = g->m - 1;
    for (int j = 0; j < g->n + g->m; ++j) EXPECT_EQ(g->cost[j], j == z ? 1.0 : 0.0) << j;
    // columns with a cost carry it as their last entry, in row m-1
    const double c[5] = {2.0, 0.0, 1.0, 0.0, 3.0};
    for (int j = 0; j < 5; ++j) {
        const colrec &col = g->col[j];
        if (c[j] != 0.0) {
            ASSERT_GT(col.len, 0);
            EXPECT_EQ(col.ind[col.len - 1], orow) << j;
            EXPECT_EQ(std::fabs(col.val[col.len - 1]), c[j]) << j;
            EXPECT_EQ(g->colflag[j] & COLF_OBJROW, COLF_OBJROW) << j;
        }
    }
    EXPECT_EQ(g->colflag[2] & COLF_EMPTY, COLF_EMPTY); // empty column keeps its flag
    EXPECT_EQ(g->col[0].val[g->col[0].len - 1], -2.0); // negated column
    ASSERT_EQ(g->col[z].len, 1);
    EXPECT_EQ(g->col[z].val[0], -1.0);
    EXPECT_EQ(g->colflag[z] & COLF_FREE, COLF_FREE);
    const int s = g->n + orow;
    ASSERT_EQ(g->col[s].len, 1);
    EXPECT_EQ(g->col[s].ind[0], orow);
    EXPECT_EQ(g->col[s].val[0], 1.0);
    EXPECT_EQ(g->clb[s], 0.0);
    EXPECT_EQ(g->cub[s], g->infinity);
    for (int j = 0; j < g->n + g->m; ++j) EXPECT_EQ(g->cbeg[j + 1] - g->cbeg[j], g->col[j].len) << j;
    EXPECT_LE(g->cbeg[g->n + g->m], g->nzmax);
    ASSERT_NE(g->costorig, nullptr);
    EXPECT_EQ(g->costorig[0], -2.0);
    EXPECT_EQ(g->costorig[4], 3.0);
    freeglp(g);
}

TEST_F(Spx, RawLoadNegatesGreaterRows)
{
    load(layout_lp());
    set_int(KX_IPARAM_LP_SCALE, 0);
    set_int(KX_IPARAM_LP_OPRFREE, 16468 | 0x10000);
    glp *g = build();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->rawload, 0x10000);
    // row 0 is a G row: its entries and right-hand side are negated, slack +1
    EXPECT_EQ(g->col[0].val[0], 3.0); // -3 in row 0, then the column is mirrored
    EXPECT_EQ(g->col[1].val[0], -1.0);
    EXPECT_EQ(g->rhs[0], -1.0);
    EXPECT_EQ(g->col[g->n].val[0], 1.0);
    EXPECT_EQ(g->colflag[1] & COLF_FREE, 0);
    freeglp(g);
}

} // namespace
