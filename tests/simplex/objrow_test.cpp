/* The objective row and cut, the secondary objectives and basis
 * polishing. */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "model/model.h"
#include "simplex/bases.h"
#include "simplex/objrow.h"
#include "spx_solve_fixture.h"

using namespace spxtest;

namespace {

/* min -x - y with x + y <= 2, x - y <= 0.5, 0 <= x, y <= 2: the optimal
 * face x + y = 2 holds the vertex (1.25, 0.75) and the integral (0, 2). */
LpData face_lp()
{
    LpData d;
    d.m = 2;
    d.n = 2;
    d.c = {-1, -1};
    d.b = {2, 0.5};
    d.types = "LL";
    d.lo = {0, 0};
    d.up = {2, 2};
    d.beg = {0, 2, 4};
    d.rows = {0, 1, 0, 1};
    d.val = {1, 1, 1, -1};
    return d;
}

/* Four columns in one row. */
LpData four_lp(std::vector<double> c)
{
    LpData d;
    d.m = 1;
    d.n = 4;
    d.c = c;
    d.b = {10};
    d.types = "L";
    d.lo = {0, 0, 0, 0};
    d.up = {1, 1, 1, 1};
    d.beg = {0, 1, 2, 3, 4};
    d.rows = {0, 0, 0, 0};
    d.val = {1, 2, 3, 4};
    return d;
}

struct ObjRow : SolveFixture {
    void xmode(int bits) { set_int(KX_IPARAM_LP_XMODE, 192 | bits); }
};

} // namespace

TEST_F(ObjRow, HiddenRowShownAndHiddenByLengths)
{
    read("afiro");
    make();
    EXPECT_EQ(kxi_add_objrow(g), -1);
    freeglp(g);
    xmode(2);
    make();
    ASSERT_EQ(g->objrow, 1);
    ASSERT_EQ(g->spxflags & SPXF_OBJROW_ADDED, 0);
    const int m = g->m, nz = g->nzmax;
    std::vector<int> len(g->n + g->m);
    for (int j = 0; j < g->n + g->m; ++j) len[j] = g->col[j].len;
    ASSERT_EQ(kxi_add_objrow(g), 0);
    EXPECT_EQ(g->m, m + 1);
    EXPECT_EQ(g->col[g->n - 1].len, 1);
    EXPECT_EQ(g->col[g->n - 1].ind[0], g->m - 1);
    EXPECT_EQ(kxi_add_objrow(g), 0);
    EXPECT_EQ(g->m, m + 1);
    ASSERT_EQ(kxi_remove_objrow(g, 0), 0);
    EXPECT_EQ(g->m, m);
    EXPECT_EQ(g->nzmax, nz);
    for (int j = 0; j < g->n + g->m; ++j) EXPECT_EQ(g->col[j].len, len[j]) << j;
}

TEST_F(ObjRow, ObjectiveCutOnAndOff)
{
    capture_log();
    read("afiro");
    make();
    EXPECT_EQ(kxi_objcut_actv(g, 1), 2009);
    EXPECT_EQ(kxi_objcut_actv(g, 0), 2009);
    freeglp(g);
    xmode(4);
    set_int(KX_IPARAM_LP_PRTFG, 1);
    make();
    ASSERT_EQ(g->objvar, 4);
    ASSERT_EQ(kxi_spx_solve(g, model, -1), 0);
    ASSERT_EQ(g->xstat, XSTAT_OPT);
    const int z = g->n - 1, last = g->m - 1;
    ASSERT_EQ(kxi_objcut_actv(g, 1), 0);
    EXPECT_EQ(g->clb[z], 0.0);
    EXPECT_EQ(g->cub[z], 0.0);
    EXPECT_EQ(g->cbas[z], CBAS_FIXED);
    EXPECT_EQ(g->rbas[last], g->n + last);
    EXPECT_DOUBLE_EQ(g->rhs[last], g->upobj - g->objconst0);
    EXPECT_EQ(g->wfact, WFACT_INIT);
    EXPECT_NE(g->spxflags & SPXF_OBJCUT_ACTIVE, 0);
    EXPECT_TRUE(logged("\nActivated objective cut, rhs["));
    const double rhs = g->rhs[last];
    g->wfact = WFACT_NO;
    EXPECT_EQ(kxi_objcut_actv(g, 1), 0);
    EXPECT_EQ(g->wfact, WFACT_NO);
    EXPECT_EQ(g->rhs[last], rhs);
    ASSERT_EQ(kxi_objcut_actv(g, 0), 0);
    EXPECT_EQ(g->clb[z], -1e30);
    EXPECT_EQ(g->cub[z], 1e30);
    EXPECT_EQ(g->cbas[z], CBAS_FREE);
    EXPECT_EQ(g->rhs[last], 0.0);
    EXPECT_EQ(g->spxflags & SPXF_OBJCUT_ACTIVE, 0);
    EXPECT_EQ(kxi_objcut_actv(g, 0), 0);
}

TEST_F(ObjRow, CutRemovalWithZInPlaceAndSinglePivotChecks)
{
    read("sc50a");
    xmode(4);
    make();
    ASSERT_EQ(kxi_spx_solve(g, model, -1), 0);
    ASSERT_EQ(g->xstat, XSTAT_OPT);
    const int z = g->n - 1;
    kxi_verify_objrow_bas(g);
    ASSERT_EQ(g->cbas[z], g->m - 1);
    const std::vector<int> cbas(g->cbas, g->cbas + g->n + g->m);
    EXPECT_EQ(kxi_objcut_remove(g, 0, 1e-7), 0);
    EXPECT_EQ(std::vector<int>(g->cbas, g->cbas + g->n + g->m), cbas);
    const int m = g->m;
    EXPECT_EQ(kxi_objcut_remove(g, 1, 1e-7), 0);
    EXPECT_EQ(g->m, m - 1);
    EXPECT_EQ(g->spxflags & SPXF_OBJROW_ADDED, 0);
    EXPECT_EQ(g->cbas[z], CBAS_FREE);

    EXPECT_EQ(kxi_spx_ppivotin(g, -1), 2049);
    EXPECT_EQ(kxi_spx_ppivotin(g, g->n + g->m), 2049);
    EXPECT_EQ(kxi_spx_ppivotin(g, g->rbas[0]), 2043);
}

TEST_F(ObjRow, SecondaryObjectives)
{
    capture_log();
    load(four_lp({1, 2, 3, 4}));
    set_int(KX_IPARAM_LP_DYNOBJMODE, 1);
    make();
    ASSERT_EQ(g->n, 5);
    const int z = g->n - 1;
    const double zcost = g->cost[z];
    ASSERT_EQ(kxi_objv_driver(g), 0);
    for (int j = 0; j < 4; ++j) {
        EXPECT_GE(g->cost[j], j / 4.0);
        EXPECT_LT(g->cost[j], j / 4.0 + 1.0);
    }
    EXPECT_EQ(g->cost[z], zcost);
    EXPECT_EQ(g->spxflags & SPXF_ORIGOBJ_ON, 0);
    EXPECT_EQ(g->dynobj, kxi_fxobj_rand);
    ASSERT_EQ(kxi_objv_restore_orig(g), 0);
    for (int j = 0; j < 4; ++j) EXPECT_EQ(g->cost[j], j + 1.0);
    EXPECT_EQ(g->dynobj, nullptr);
    EXPECT_EQ(kxi_objv_restore_orig(g), 0);

    /* an unknown mode changes nothing */
    g->dynobjmode = 4;
    EXPECT_EQ(kxi_objv_driver(g), -2);
    for (int j = 0; j < 4; ++j) EXPECT_EQ(g->cost[j], j + 1.0);

    /* the frac objective's derivative at the threshold 0.5 */
    EXPECT_DOUBLE_EQ(kxi_calc_dfdx(g, 0.5, 0.25), -2.0);
    EXPECT_DOUBLE_EQ(kxi_calc_dfdx(g, 0.5, 0.75), 2.0);

    /* nothing saved: no restore */
    g->prtfg = 1;
    g->spxflags &= ~(SPXF_ORIGOBJ_ON | SPXF_ORIGOBJ_SAVED);
    EXPECT_EQ(kxi_objv_restore_orig(g), 2015);
    EXPECT_TRUE(logged("\nError: Cannot restore original model function"));
    EXPECT_EQ(kxi_objv_driver(g), 2015);
    EXPECT_EQ(kxi_dynobj_normx(g), -3);
}

TEST_F(ObjRow, NormObjectiveOfAnAllZeroObjectiveIsFinite)
{
    load(four_lp({0, 0, 0, 0}));
    set_int(KX_IPARAM_LP_DYNOBJMODE, 3);
    make();
    const int z = g->n - 1;
    const double zcost = g->cost[z];
    g->maxoc = 0.0;
    ASSERT_EQ(kxi_objv_driver(g), 0);
    ASSERT_EQ(kxi_dynobj_normx(g), 0);
    for (int j = 0; j < g->n + g->m; ++j) EXPECT_TRUE(std::isfinite(g->cost[j])) << j;
    EXPECT_EQ(g->cost[z], zcost);
}

TEST_F(ObjRow, PolishingKeepsTheOptimumAndRestoresTheRun)
{
    capture_log();
    LpData d = face_lp();
    load(d);
    const char types[] = {'I', 'I'};
    ASSERT_EQ(KXloadVarType(model, types), 0);
    set_int(KX_IPARAM_LP_DYNOBJMODE, 1);
    set_int(KX_IPARAM_LP_PRTFG, 1);
    make();
    const double ilim = g->ilim;
    ASSERT_EQ(kxi_spx_solve(g, model, -1), 0);
    ASSERT_EQ(g->xstat, XSTAT_OPT);
    EXPECT_TRUE(logged("\nStarting to polish optimal basis (solve="));
    EXPECT_TRUE(logged("\nFinished polishing optimal basis (solve="));
    EXPECT_TRUE(rel_close(objval(g), -2.0, 1e-9)) << objval(g);
    EXPECT_NE(g->spxflags & SPXF_ORIGOBJ_ON, 0);
    EXPECT_EQ(g->spxflags & SPXF_POLISH_RUN, 0);
    EXPECT_EQ(g->spxflags & SPXF_OBJCUT_ACTIVE, 0);
    /* the settings of the unscaled optimum polishing started from */
    EXPECT_EQ(g->pprice, 0);
    EXPECT_EQ(g->stpedg, 0);
    EXPECT_EQ(g->ilim, ilim);
    /* the polished count never exceeds the entry count */
    int initial = -1, final_count = -1;
    for (const auto &l : lines) {
        int v = 0;
        const auto p = l.find("#vio=");
        if (p == std::string::npos) continue;
        v = std::atoi(l.c_str() + p + 5);
        if (l.find("Starting to polish") != std::string::npos) initial = v;
        if (l.find("Finished polishing") != std::string::npos) final_count = v;
    }
    EXPECT_LE(final_count, initial);
    if (final_count >= initial) { EXPECT_TRUE(logged("\nWarning: no improvements in the fractional count, initial:")); }

    /* a non-optimal instance is left alone apart from the objective */
    g->xstat = XSTAT_INF;
    const std::vector<int> cbas(g->cbas, g->cbas + g->n + g->m);
    EXPECT_EQ(kxi_polish_basis(g, model), 2009);
    EXPECT_EQ(std::vector<int>(g->cbas, g->cbas + g->n + g->m), cbas);
    EXPECT_NE(g->spxflags & SPXF_ORIGOBJ_ON, 0);
    EXPECT_EQ(g->spxflags & SPXF_POLISH_RUN, 0);
}

namespace {

int g_fail_left = 0;
int (*g_real_ret2err)(glp *, int) = nullptr;

/* Fails the first reoptimisation on the model's objective while polishing. */
int lose_optimality(glp *g, int code)
{
    const int want = SPXF_POLISH_RUN | SPXF_ORIGOBJ_ON;
    if ((g->spxflags & want) == want && g_fail_left > 0) {
        --g_fail_left;
        g->xstat = XSTAT_ITERLIM;
        return 0;
    }
    return g_real_ret2err(g, code);
}

} // namespace

TEST_F(ObjRow, PolishingFallsBackToTheEntryBasis)
{
    capture_log();
    load(face_lp());
    const char types[] = {'I', 'I'};
    ASSERT_EQ(KXloadVarType(model, types), 0);
    set_int(KX_IPARAM_LP_DYNOBJMODE, 1);
    set_int(KX_IPARAM_LP_PRTFG, 1);
    make();
    kxi_spx_solve_ops o = *kxi_spx_get_solve_ops();
    g_real_ret2err = o.ret2err;
    o.ret2err = lose_optimality;
    const kxi_spx_solve_ops before = kxi_spx_set_solve_ops(&o);
    g_fail_left = 1;
    const int rc = kxi_spx_solve(g, model, -1);
    kxi_spx_set_solve_ops(&before);
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(g_fail_left, 0);
    EXPECT_TRUE(logged("\nWarning: Lost optimality while polishing (stat:6)."));
    EXPECT_TRUE(logged("\nWarning: Reverting to last known optimal basis"));
    EXPECT_FALSE(logged("\nCritical: Cannot restore optimality"));
    EXPECT_EQ(g->xstat, XSTAT_OPT);
    EXPECT_TRUE(rel_close(objval(g), -2.0, 1e-9)) << objval(g);
    EXPECT_NE(g->spxflags & SPXF_ORIGOBJ_ON, 0);
    EXPECT_EQ(g->spxflags & SPXF_POLISH_RUN, 0);
}

TEST_F(ObjRow, PolishingAMaximisationKeepsItsSense)
{
    LpData d = face_lp();
    d.sense = -1;
    d.c = {1, 1};
    load(d);
    const char types[] = {'I', 'I'};
    ASSERT_EQ(KXloadVarType(model, types), 0);
    set_int(KX_IPARAM_LP_DYNOBJMODE, 1);
    make();
    ASSERT_EQ(kxi_spx_solve(g, model, -1), 0);
    ASSERT_EQ(g->xstat, XSTAT_OPT);
    EXPECT_TRUE(rel_close(objval(g), 2.0, 1e-9)) << objval(g);
}

/* A single pivot succeeds only when the variable really enters: a column
 * whose own range is reached before any row blocks cannot enter, and the
 * failure leaves statuses, values and the run state as they were. */
TEST_F(ObjRow, SinglePivotReportsAColumnThatCannotEnter)
{
    struct Case {
        double up;
        int code;
    };
    for (const Case c : {Case{100.0, 0}, Case{1.0, 2019}}) {
        SCOPED_TRACE(c.up);
        LpData d = four_lp({1, 1, 1, 1});
        d.up.assign(4, c.up);
        KXdeleteModel(&model);
        int err = 0;
        model = KXcreateModel(env, &err);
        load(d);
        make();
        ASSERT_EQ(kxi_spx_solve(g, model, -1), 0);
        ASSERT_EQ(g->xstat, XSTAT_OPT);
        ASSERT_EQ(g->cbas[0], CBAS_LOWER);
        const std::vector<int> cbas(g->cbas, g->cbas + g->n + g->m);
        const std::vector<double> xbas(g->xbas, g->xbas + g->m);
        EXPECT_EQ(kxi_spx_ppivotin(g, 0), c.code);
        if (c.code == 0) {
            EXPECT_EQ(g->cbas[0], 0);
            EXPECT_EQ(g->xstat, XSTAT_CONT);
        } else {
            EXPECT_EQ(std::vector<int>(g->cbas, g->cbas + g->n + g->m), cbas);
            EXPECT_EQ(std::vector<double>(g->xbas, g->xbas + g->m), xbas);
            EXPECT_EQ(g->xstat, XSTAT_OPT);
        }
        if (model->glp == g) model->glp = nullptr;
        freeglp(g);
        g = nullptr;
    }
}

TEST_F(ObjRow, FallbackIdentityLeavesTheLiveBasisAlone)
{
    read("afiro");
    xmode(4);
    make();
    const int z = g->n - 1;
    /* The live basis with the objective variable nonbasic, as a crash
     * may leave it: resetting the fallback statuses must not pivot it in. */
    KXI_spx_set_biden2(g, g->cbas, g->rbas);
    ASSERT_LT(g->cbas[z], 0);
    const std::vector<int32_t> live(g->cbas, g->cbas + g->n + g->m);
    std::vector<int32_t> fallback(g->n + g->m, 99);
    KXI_spx_set_biden(g, fallback.data(), nullptr);
    for (int j = 0; j < g->n + g->m; ++j) EXPECT_EQ(g->cbas[j], live[j]) << j;
    for (int i = 0; i < g->m; ++i) EXPECT_EQ(fallback[g->n + i], 0) << i;
    KXI_spx_set_biden(g, g->cbas, g->rbas);
    EXPECT_GE(g->cbas[z], 0);
}
