#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "model/model_results.h"
#include "simplex/coef_ranges.h"
#include "simplex/reject_lists.h"
#include "simplex/sim_hist.h"
#include "simplex/splex_pam.h"
#include "simplex/tolerances.h"
#include "simplex/vec_norms.h"
#include "spx_fixture.h"

namespace {

constexpr double INF = 1e30;

LpData small_lp()
{
    LpData d;
    d.m = 2;
    d.n = 3;
    d.c = {1, 2, 3};
    d.b = {1, 2};
    d.types = "LG";
    d.lo = {0, -INF, 0};
    d.up = {INF, INF, 4};
    d.beg = {0, 2, 3, 4};
    d.val = {1, 1, 1, 1};
    d.rows = {0, 1, 0, 1};
    return d;
}

struct Services : SpxFixture {
    glp *g = nullptr;
    void make()
    {
        load(small_lp());
        set_int(KX_IPARAM_LP_SCALE, 0);
        g = build();
        ASSERT_NE(g, nullptr);
    }
    void TearDown() override
    {
        freeglp(g);
        SpxFixture::TearDown();
    }
};

TEST(SpxRanges, FormattingMarkersAndRanges)
{
    KXmodelRec model{};
    struct Case {
        double x;
        const char *text;
    } cases[] = {{123.456, "   123.45600"}, {1234567, "  1.2346e+06"}, {100000, "100000.00000"},
                 {1000000, "  1.0000e+06"}, {0.00123, "     0.00123"}, {-0.5, "    -0.50000"},
                 {0, "     0.00000"}};
    for (const auto &c : cases) EXPECT_STREQ(KXS_FormatDou(&model, 1, 12, 5, c.x), c.text) << c.x;
    EXPECT_STREQ(KXS_BadScaleMessage(&model, 3, 1e9, 1e-9), "(badly scaled)");
    EXPECT_STREQ(KXS_BadScaleMessage(&model, 3, 1e12, 1e-12), "");

    int ind[2] = {0, 1};
    double zeros[2] = {0, 0};
    colrec cols[2] = {{2, ind, nullptr, zeros}, {0, nullptr, nullptr, nullptr}};
    const double c_none[3] = {0, 1e30, -1e31};
    double amax, amin, cmax, cmin;
    coemax(2, 2, cols, c_none, &amax, &amin, &cmax, &cmin);
    EXPECT_EQ(amax, 0.0);
    EXPECT_EQ(amin, 1e30);
    EXPECT_EQ(cmax, 1e-100);
    EXPECT_EQ(cmin, 1e-100);
    const int beg[2] = {0, 0}, len[2] = {2, 0};
    const double vals[2] = {-4, 0.5};
    coemax1(2, 2, beg, len, vals, c_none, &amax, &amin, &cmax, &cmin);
    EXPECT_EQ(amax, 4.0);
    EXPECT_EQ(amin, 0.5);
    const double u[2] = {INF, INF}, l[2] = {0, 0}, b[1] = {0};
    double r[6];
    coemaxv(2, 1, b, l, u, INF, &r[0], &r[1], &r[2], &r[3], &r[4], &r[5]);
    EXPECT_EQ(r[4], 1e30);
    EXPECT_EQ(r[5], 1e30);
    EXPECT_EQ(r[2], 1e-100);
}

TEST(SpxNorms, TypedVectorsAndSparseVectors)
{
    const double v[3] = {0, -3, 2};
    const int iv[3] = {0, -3, 2};
    const double z[2] = {0, 0};
    EXPECT_EQ(vec_absmax(v, 3, "double", 0), 3.0);
    EXPECT_EQ(vec_absmax(iv, 3, "int", 1), 3.0);
    EXPECT_EQ(vec_absmax(z, 2, "double", 0), 0.0);
    EXPECT_EQ(vec_absmax(z, 2, "double", 1), -1e50);
    EXPECT_EQ(vec_absmin(v, 3, "double", 0), 0.0);
    EXPECT_EQ(vec_absmin(v, 3, "double", 1), 2.0);
    EXPECT_EQ(vec_absmax(v, 3, "float", 0), -1e50);
    EXPECT_EQ(vec_absmin(v, 3, "float", 0), 1e50);
    EXPECT_EQ(vec_normp(v, 3, "float", 2), 0.0);
    EXPECT_DOUBLE_EQ(vec_normp(v, 3, "double", 2), std::sqrt(13.0));

    double dense[3] = {3, 4, 0};
    int ind[2] = {4, 9};
    double packed[2] = {3, 4};
    sparsv d{-1, nullptr, dense, nullptr, 0, 0, 0};
    sparsv s{2, ind, packed, nullptr, 0, 0, 0};
    sparsv e{0, ind, packed, nullptr, 0, 0, 0};
    EXPECT_EQ(kxi_spvec_norm2(&d, 3), 5.0);
    EXPECT_EQ(kxi_spvec_norm2(&s, 3), 5.0);
    EXPECT_EQ(kxi_spvec_norm2(&e, 3), 0.0);
    EXPECT_EQ(kxi_spvec_norm2(&d, 0), 0.0);
}

TEST_F(Services, BitMaskCalls)
{
    int v = 0;
    ASSERT_EQ(KXupdate_bitmask_on(model, KX_IPARAM_LP_OPRFREE, 2), 0);
    ASSERT_EQ(KXgetModelIntParameter(model, KX_IPARAM_LP_OPRFREE, &v), 0);
    EXPECT_EQ(v, 16470);
    ASSERT_EQ(KXupdate_bitmask_off(model, KX_IPARAM_LP_OPRFREE, 2), 0);
    ASSERT_EQ(KXgetModelIntParameter(model, KX_IPARAM_LP_OPRFREE, &v), 0);
    EXPECT_EQ(v, 16468);
    int dummy = 0;
    const int read_err = KXgetModelIntParameter(model, 999999, &dummy);
    ASSERT_NE(read_err, 0);
    EXPECT_EQ(KXupdate_bitmask_on(model, 999999, 2), read_err);
    EXPECT_EQ(KXupdate_bitmask_off(model, 999999, 2), read_err);
    ASSERT_EQ(KXgetModelIntParameter(model, KX_IPARAM_LP_OPRFREE, &v), 0);
    EXPECT_EQ(v, 16468);
}

TEST_F(Services, PivotHistoryWrapsAndDetectsCycling)
{
    make();
    histlist &h = g->hist1;
    h.len = 4;
    g->pivi = 0;
    g->pivj = -1;
    simhist_update(g, &h); // kind 1 ignores pivj < 0
    EXPECT_EQ(h.top, -1);
    for (int k = 0; k < 5; ++k) {
        g->pivj = k;
        simhist_update(g, &h);
    }
    EXPECT_EQ(h.top, 0);
    EXPECT_EQ(h.nwraps, 1);
    EXPECT_EQ(h.bottom, 1);
    EXPECT_EQ(h.recs[0].pivj, 4);
    simhist_update(g, &h);
    EXPECT_EQ(h.bottom, 2);
    h.len = 400;

    // window 15, threshold 5 on a fresh list of 20 records
    histlist &p = g->hist2;
    p.len = 20;
    auto fill = [&](const std::vector<std::pair<int, int>> &recs) {
        p.top = -1;
        p.nwraps = p.bottom = 0;
        for (auto [in, out] : recs) {
            g->pivj = in;
            g->vleave = out;
            g->pivi = 1;
            simhist_update(g, &p);
        }
    };
    std::vector<std::pair<int, int>> five(20, {1, 2});
    for (int k : {3, 6, 9, 12, 15}) five[k] = {8, 3};
    five[19] = {4, 8};
    fill(five);
    g->niter = 10;
    EXPECT_EQ(simhist_chkcyc(g, &p, -1, 15, 5, 2), -1); // niter below capacity
    g->niter = 100;
    capture_log();
    g->prtfg = 1;
    EXPECT_EQ(simhist_chkcyc(g, &p, -1, 15, 5, 2), 8);
    EXPECT_TRUE(logged("WARNING: cycling of pivot 8 detected"));

    std::vector<std::pair<int, int>> split(20, {1, 2});
    for (int k : {4, 7, 10, 13}) split[k] = {8, 3};
    for (int k : {5, 8, 11, 14}) split[k] = {3, 8};
    split[19] = {4, 8};
    fill(split);
    EXPECT_EQ(simhist_chkcyc(g, &p, -1, 15, 5, 2), -1);

    // a history of capacity 0 records nothing
    histlist empty{-1, 0, 0, 0, nullptr, 1};
    simhist_update(g, &empty);
    EXPECT_EQ(empty.top, -1);
    EXPECT_EQ(simhist_chkcyc(g, &empty, -1, 15, 5, 1), -1);
}

TEST_F(Services, ToleranceRules)
{
    make();
    g->pvteps0 = 1e-8;
    struct Case {
        int fiter;
        double niter, want;
    } cases[] = {{11, 0, 1e-5}, {6, 0, 1e-6}, {5, 0, 1e-8}, {0, 100, 1e-9}, {0, 101, 1e-8}};
    for (const auto &c : cases) {
        g->fiter = c.fiter;
        g->niter = c.niter;
        kxi_set_dynpvteps(g);
        EXPECT_DOUBLE_EQ(g->pvteps, c.want) << c.fiter << " " << c.niter;
    }

    g->fiter = 1;
    g->niter = 0;
    g->expand = 2;
    g->expperiod = 10000;
    g->expmaxcyc = 2;
    g->reps0 = 1e-7;
    g->pord = 0;
    EXPECT_EQ(kxi_init_expcyc(g), 2);
    kxi_set_dynreps(g);
    EXPECT_DOUBLE_EQ(g->reps, 1e-9 + 9.8e-12);
    g->expand = 0;
    kxi_set_dynreps(g);
    EXPECT_EQ(g->reps, g->reps0);
    g->ceps = 5e-7;
    kxi_set_dynceps(g);
    EXPECT_EQ(g->ceps, g->ceps0);
}

TEST_F(Services, ConditionBasedTolerances)
{
    make();
    ASSERT_EQ(KXallocateSolution(model), 0);
    model->sol->pinfeas = 1e-9;
    model->sol->dinfeas = 1e-9;
    capture_log();
    g->prtfg = 1;
    g->cond1est_B = 1e9;
    kxi_do_eps2cond(g); // no reoptimisation running
    EXPECT_EQ(g->reps, g->reps0);
    g->spxflags |= SPXF_REOPT;
    kxi_do_eps2cond(g);
    EXPECT_DOUBLE_EQ(g->reps, 1e-6 + 4.440892098500626e-16);
    EXPECT_DOUBLE_EQ(g->ceps, 1e-6 + 4.440892098500626e-16);
    EXPECT_TRUE(logged("\nTemporarily switching to cond(B) based reps="));
    EXPECT_TRUE(g->spxflags & SPXF_EPS2COND);

    // undo requests a feasibility check only when nothing is pending
    g->wfact = WFACT_NO;
    g->xstat = XSTAT_CONT;
    kxi_undo_eps2cond(g);
    EXPECT_EQ(g->wfact, WFACT_CHKFSB);
    EXPECT_EQ(g->wfactcnt[WFACT_CHKFSB], 1);
    EXPECT_EQ(g->reps, g->reps0);
    EXPECT_FALSE(g->spxflags & SPXF_EPS2COND);
    g->wfact = WFACT_REFACT;
    kxi_undo_eps2cond(g);
    EXPECT_EQ(g->wfact, WFACT_REFACT);
    EXPECT_EQ(g->wfactcnt[WFACT_CHKFSB], 1);

    // under a MIP solve the switch turns itself off
    model->SplexPam->mip_mode = 1;
    kxi_do_eps2cond(g);
    EXPECT_EQ(g->noeps2cond, 1);
    EXPECT_EQ(g->reps, g->reps0);
    model->SplexPam->mip_mode = 0;
}

TEST_F(Services, RejectionsBoundsShiftsAndWeights)
{
    make();
    capture_log();
    g->prtfg = 1;
    kxi_reject_col(g, 1, nullptr, 0);
    kxi_reject_col(g, 1, nullptr, 0);
    EXPECT_EQ(g->nrejcol, 1);
    int n_lines = 0;
    for (const auto &l : lines) n_lines += l.find("new rejected col") != std::string::npos;
    EXPECT_EQ(n_lines, 1);
    kxi_exclude_col(g, 2, "here", 7);
    EXPECT_TRUE(logged("new excluded col 2, total: 1, here(7)"));
    EXPECT_EQ(kxi_unreject_allcol(g), 1);
    EXPECT_EQ(g->nrejcol, 0);
    EXPECT_EQ(kxi_unexclude_allcol(g), 1);
    EXPECT_EQ(g->colflag[1] & COLF_REJECTED, 0);

    kxi_backup_bnds(g);
    g->clb[1] = -1e30;
    g->cub[0] = 1e15;
    g->clb[2] = -1e15;
    kxi_truncate_bnds(g);
    EXPECT_EQ(g->clb[1], -1e15);
    EXPECT_EQ(g->cub[0], 1e15);
    EXPECT_EQ(g->clb[2], -1e15);

    lines.clear();
    g->shift[0] = 0.5;
    g->shiftflag[0] = -1;
    g->npshift = 0;
    kxi_remove_pshifts(g);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(g->nshiftrm, 0);
    EXPECT_EQ(g->clb[1], -1e30);
    EXPECT_EQ(g->shift[0], 0.0);
    EXPECT_EQ(g->shiftflag[0], 0);
    g->shift[2] = -0.25;
    g->shiftflag[2] = -2;
    g->npshift = 1;
    kxi_remove_pshifts(g);
    EXPECT_EQ(g->nshiftrm, 1);
    EXPECT_TRUE(logged("\nWARNING: removing 1 shifts, wfact:1, nloop:0, cnt:1, |shift|=0.25"));

    std::vector<double> w(2, 7.0), wsav = {3.0, 4.0};
    g->dpwt = w.data();
    g->dpwt_sav = wsav.data();
    g->stpedg = 1;
    g->niter = 0;
    kxi_reset_norms(g, 0);
    EXPECT_EQ(w[0], 1.0);
    EXPECT_EQ(w[1], 1.0);
    g->niter = 1;
    kxi_reset_norms(g, 0);
    EXPECT_EQ(w[0], 3.0);
    EXPECT_EQ(w[1], 4.0);
    EXPECT_EQ(g->nnormreset, 2);
    g->dpwt = g->dpwt_sav = nullptr;
}

} // namespace

#include "common/list.h"
#include "simplex/int_lists.h"
#include "simplex/spx_diag.h"

namespace {

TEST_F(Services, HistoryDumpAndZeroCostListDisplay)
{
    make();
    capture_log();
    g->prtfg = 1;
    histlist &h = g->hist1;
    h.len = 3;
    g->pivi = 0;
    for (int k = 0; k < 4; ++k) {
        g->pivj = 10 + k;
        g->niter = k + 1;
        simhist_update(g, &h);
    }
    lines.clear();
    dbg_disp_simhist(g, &h, 0);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "\nPIVOT HISTORY (top:0)");
    // oldest first: positions 1, 2, then 0
    EXPECT_NE(lines[1].find("HIST[001]: it=     2"), std::string::npos);
    EXPECT_NE(lines[3].find("HIST[000]: it=     4"), std::string::npos);
    lines.clear();
    dbg_disp_simhist(g, &h, 4);
    EXPECT_EQ(lines.size(), 2u);
    h.len = 400;

    lines.clear();
    list_t *l = list_create(static_cast<uint64_t>(-1));
    for (int j : {0, 20, 3}) list_ins_before(l, lnode_create(&g->dj[j]), &l->list_nilnode);
    list_process(l, g, kxi_lnode_disp);
    list_destroy_nodes(l);
    list_destroy(l);
    std::string all;
    for (const auto &s : lines) all += s;
    EXPECT_EQ(all, "0,20,\n3,");
}

TEST_F(Services, FractionalTestsAndDegenerateColumns)
{
    make();
    g->cbas[0] = 0;
    g->rbas[0] = 0;
    struct Case {
        double x;
        int frac;
    } cases[] = {{2.0, 0}, {2.5, 1}, {2.0000001, 0}, {-40.0, 1}};
    for (const auto &c : cases) {
        g->xbas[0] = c.x;
        double w = -1;
        EXPECT_EQ(kxi_is_frac(g, 0, &w), c.frac) << c.x;
    }
    g->xbas[0] = -40.0; // outside [0, inf) by more than the band
    double w = 0;
    kxi_is_frac(g, 0, &w);
    EXPECT_EQ(w, 0.5);

    g->cbas[1] = -3;
    g->cbas[2] = -1;
    g->dj[1] = 1e-12;
    g->dj[2] = 0.5;
    capture_log();
    g->prtfg = 1;
    EXPECT_EQ(kxi_mark_ddeg(g, 1e-9), 1);
    EXPECT_EQ(g->colflag[1] & COLF_DDEG, COLF_DDEG);
    EXPECT_EQ(g->colflag[2] & COLF_DDEG, 0);
    EXPECT_TRUE(logged("\nNumber of degen nonbasics: 1 (3)"));
}

} // namespace
