#include <cmath>
#include <cstring>

#include "env/memory.h"
#include "mip/bandb_pam.h"
#include "simplex/scaling.h"
#include "simplex/splex_pam.h"
#include "spx_fixture.h"

namespace {

/* n columns, each with one entry 1.0 in its own row, and the given costs. */
LpData unit_lp(const std::vector<double> &c)
{
    LpData d;
    d.n = d.m = static_cast<int>(c.size());
    d.c = c;
    d.b.assign(d.m, 1.0);
    d.types.assign(d.m, 'L');
    d.lo.assign(d.n, 0.0);
    d.up.assign(d.n, 1e30);
    for (int j = 0; j <= d.n; ++j) d.beg.push_back(j);
    for (int j = 0; j < d.n; ++j) {
        d.val.push_back(1.0);
        d.rows.push_back(j);
    }
    return d;
}

using Scaling = SpxFixture;

TEST(ScalingRules, PowerOfTwoBands)
{
    struct Case {
        double x, geo, equ;
    } cases[] = {{16.0, 0.5, 0.125},  {64.0, 0.25, 1.0 / 32}, {4.0, 1.0, 0.5},  {1.0, 1.0, 1.0},
                 {0.5, 2.0, 2.0},     {0.2, 4.0, 8.0},        {0.0, 1.0, 1.0},  {NAN, 1.0, 1.0},
                 {1000.0, 1.0 / 16, 1.0 / 512}};
    for (const auto &c : cases) {
        EXPECT_EQ(kxi_scal_geo_factor(c.x), c.geo) << c.x;
        EXPECT_EQ(kxi_scal_equ_factor(c.x), c.equ) << c.x;
    }
    int r = -1;
    EXPECT_EQ(kxi_scal_obj_factor(20.0, 1.0, &r), 0.0625);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(kxi_scal_obj_factor(1000.0, 1.0, &r), 1.0 / 512);
    EXPECT_EQ(kxi_scal_obj_factor(2000.0, 1.0, &r), 1.0); // q = 1024 beyond 512
    EXPECT_EQ(kxi_scal_obj_factor(1e-100, 1e-100, &r), 1.0);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(kxi_scal_obj_factor(1e10, 1e-3, &r), 1.0);
    EXPECT_EQ(r, 1);
}

TEST_F(Scaling, RowEquilibrationOnly)
{
    LpData d;
    d.m = 1;
    d.n = 2;
    d.c = {1, 1};
    d.b = {3};
    d.types.assign(1, 'L');
    d.lo = {0, 0};
    d.up = {1, 1};
    d.beg = {0, 1, 2};
    d.val = {1e-3, 1e3};
    d.rows = {0, 0};
    load(d);
    set_int(KX_IPARAM_LP_SCALE, 2);
    glp *g = build();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->rscal[0], 0.001953125);
    EXPECT_EQ(g->col[1].val[0], 1.953125);
    EXPECT_EQ(g->cscal[0], 1.0);
    EXPECT_EQ(g->cscal[1], 1.0);
    EXPECT_EQ(g->rhs[0], 3 * 0.001953125);
    EXPECT_TRUE(g->spxflags & SPXF_SCALED);
    freeglp(g);
}

TEST_F(Scaling, IntegerColumnsKeepTheFloorUnderAMipSolve)
{
    LpData d = unit_lp({1.0, 1.0});
    d.val = {1e6, 1e6};
    d.up = {10.0, 10.0};
    load(d);
    ASSERT_EQ(KX_CALLOC(CharMalloc, model->var_type, 2), 0);
    model->var_type[0] = 'I';
    model->var_type[1] = 'C';
    model->SplexPam->mip_mode = 1;
    set_int(KX_IPARAM_LP_SCALE, 3);
    glp *g = build();
    ASSERT_NE(g, nullptr);
    EXPECT_GE(g->cscal[0], 1.0 / 64);
    EXPECT_LT(g->cscal[1], 1.0 / 64);
    // the column's factor is exactly what its entries show
    EXPECT_EQ(g->col[0].val[0], 1e6 * g->rscal[0] * g->cscal[0]);
    freeglp(g);
    model->SplexPam->mip_mode = 0;
}

TEST_F(Scaling, ObjectiveRuleAndBigM)
{
    struct Case {
        std::vector<double> c;
        double oscal;
        bool oscaleps;
    } cases[] = {{{20.0, 1.0}, 0.0625, false}, {{12.0, 1.0}, 0.125, true}};
    for (const auto &cs : cases) {
        KXdeleteModel(&model);
        int err = 0;
        model = KXcreateModel(env, &err);
        lines.clear();
        capture_log();
        load(unit_lp(cs.c));
        set_int(KX_IPARAM_LP_PRTFG, 0x100);
        glp *g = build();
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->oscal, cs.oscal);
        EXPECT_EQ(g->oscaleps != 0, cs.oscaleps);
        EXPECT_EQ(logged("\nWarning: turned off OSCAL_CEPS (scaling of ceps w.r.t. oscal). oscal:0.0625"),
                  !cs.oscaleps);
        EXPECT_EQ(g->smaxoc, cs.c[0] * cs.oscal);
        EXPECT_EQ(g->bigM, 1e6 * g->smaxoc);
        freeglp(g);
    }
}

TEST_F(Scaling, AllZeroCostsLeaveBigM)
{
    load(unit_lp({0.0, 0.0, 0.0}));
    glp *g = build();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->savgoc, 1.0);
    EXPECT_EQ(g->smaxoc, 1.0);
    EXPECT_EQ(g->sminoc, 1.0);
    EXPECT_EQ(g->bigM, 1e6);
    freeglp(g);
}

TEST_F(Scaling, MatrixRatioMarksBadScaleAndWritesScaledRanges)
{
    LpData d = unit_lp({1.0, 1.0});
    d.val = {1.0, 1e9};
    load(d);
    model->SplexPam->lp_scale = 4; // internal mode: the scaler runs with neither rows nor columns
    model->stats->badscale = 0;
    glp *g = build();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(model->stats->badscale & KXI_BADSCALE_A, KXI_BADSCALE_A);
    EXPECT_EQ(model->stats->scaled_ranges[0], 1e9);
    EXPECT_EQ(model->stats->scaled_ranges[1], 1.0);
    EXPECT_EQ(g->acond, 1e9);
    freeglp(g);
}

TEST_F(Scaling, RescalePathSetsExpandOnTheInstanceOnly)
{
    struct Setting {
        int level;
        bool callback;
    } settings[] = {{0, false}, {2, false}, {0, true}, {2, true}, {6, true}};
    for (const auto &s : settings) {
        KXdeleteModel(&model);
        int err = 0;
        model = KXcreateModel(env, &err);
        lines.clear();
        if (s.callback) capture_log();
        load(unit_lp({1e-3, 1e10}));
        set_int(KX_IPARAM_LP_PRINTLEVEL, s.level);
        glp *g = build();
        ASSERT_NE(g, nullptr);
        EXPECT_DOUBLE_EQ(g->oscal, 10.0 / std::pow(10.0, 3.5));
        EXPECT_EQ(g->expand, 2);
        EXPECT_EQ(g->lptool & 2, 2);
        int v = 0;
        ASSERT_EQ(KXgetModelIntParameter(model, KX_IPARAM_LP_OPRFREE, &v), 0);
        EXPECT_EQ(v, 16468);
        EXPECT_EQ(logged("\nWarning: Enabling expand (GLP_LPZ_USE_EXPAND: 2)"), s.callback && s.level > 0);
        EXPECT_EQ(logged("\nRescaling    (c):"), s.callback && s.level > 0);
        freeglp(g);
    }
}

} // namespace
