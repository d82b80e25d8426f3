/* Building blocks of the dual simplex: candidate-list limit, breakpoint
 * heap, weight updates, row copy prefixes and pivot rows, sign recovery. */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "simplex/dual.h"
#include "simplex/dual_rhscnd.h"
#include "simplex/lu_calls.h"
#include "afiro_lp.h"
#include "dual_fixture.h"
#include "ratio_bed.h"

namespace {

struct DualParts : SpxFixture {
    glp *g = nullptr;
    void TearDown() override
    {
        freeglp(g);
        SpxFixture::TearDown();
    }
};

} // namespace

TEST(DualBlocks, CandidateListLimit)
{
    glp g{};
    g.mergefact = 0.7;
    const struct {
        int m, want;
    } cases[] = {{1, 20}, {77, 20}, {78, 21}, {100, 25}, {10000, 630}, {1000000, 15848}};
    for (auto c : cases) {
        g.m = c.m;
        EXPECT_EQ(kxi_init_rhscndmax(&g), c.want) << c.m;
    }
}

TEST(DualBlocks, HeapPopsInKeyOrderAndTakesTheRightChildOnTies)
{
    std::vector<kxi_brk> h(8);
    int len = 0;
    const double keys[] = {3.0, 1.0, 2.0, 0.5, 2.0};
    for (int k = 0; k < 5; ++k) queue_insert(h.data(), &len, kxi_brk{keys[k], 1.0, k});
    std::vector<double> got;
    while (len > 0) got.push_back(queue_get_min(h.data(), &len).key);
    EXPECT_EQ(got, (std::vector<double>{0.5, 1.0, 2.0, 2.0, 3.0}));
    /* equal children: the right one comes up */
    kxi_brk t[3] = {{0.0, 0, 0}, {1.0, 0, 1}, {1.0, 0, 2}};
    len = 3;
    queue_get_min(t, &len);
    EXPECT_EQ(t[0].j, 2);
}

TEST(DualBlocks, WeightUpdates)
{
    double w[3] = {5.0, 7.0, 9.0};
    Sv col({1, 2}, {0.0, 1e-9});
    updnorm3(0, &col.v, w, 3, 2.0, 1.0, 0.0); /* beta / alpha^2 = 0.25 -> 1.0 */
    EXPECT_EQ(w[0], 1.0);
    EXPECT_EQ(w[1], 7.0);  /* zero alpha_i keeps the old value */
    EXPECT_EQ(w[2], 9.0);
    double w4[2] = {10.0, 0.0};
    Sv c4({1}, {1e-5});
    updnorm4(0, &c4.v, w4, 2, 1.0, 1.0, 0.0);
    EXPECT_EQ(w4[0], 10.0);          /* larger old pivot-row weight kept */
    EXPECT_EQ(w4[1], 1.00000001);    /* below 1e-8: floor value */
    double w3[2] = {1.0, 0.0};
    Sv c3({1}, {1e-4});
    updnorm3(0, &c3.v, w3, 2, 1.0, 1.0, 0.0);
    EXPECT_DOUBLE_EQ(w3[1], 1e-8);   /* about 1e-8 is stored, not floored */
    /* exact update: empty pivcol changes only the pivot row; the floor */
    double we[2] = {3.0, 0.5};
    Sv none({}, {});
    std::vector<double> scratch(2, 0.0);
    updnorm(0, &none.v, &none.v, we, scratch.data(), 2, 2.0, 8.0, 0.0);
    EXPECT_EQ(we[0], 2.0);
    EXPECT_EQ(we[1], 0.5);
    Sv a({1}, {0.0});
    Sv tau({1}, {0.3});
    updnorm(0, &a.v, &tau.v, we, scratch.data(), 2, 2.0, 8.0, 0.0);
    EXPECT_EQ(we[1], 1.0);           /* max(old, t^2 + 1) with t = 0 */
    EXPECT_EQ(scratch[1], 0.0);
}

TEST(DualBlocks, DoubleCompareAndSignRecovery)
{
    const double nan = std::nan("");
    const double one = 1.0;
    EXPECT_EQ(double_comp(&nan, &one), 0);
    EXPECT_EQ(double_comp(&one, &nan), 0);
    glp g{};
    int cbas[3] = {0, CBAS_LOWER, CBAS_UPPER};
    g.n = 1;
    g.m = 2;
    g.cbas = cbas;
    double v[3] = {4.0, 0.0, 2.0};
    drecover(&g, v);
    EXPECT_TRUE(std::signbit(v[1]));
    EXPECT_EQ(v[2], 2.0);
    EXPECT_EQ(v[0], 4.0);
}

TEST_F(DualParts, RowCopyPrefixesAndPivotRowForms)
{
    set_int(KX_IPARAM_LP_SCALE, 0);
    load(afiro_lp());
    int err = 0;
    g = build(&err);
    ASSERT_NE(g, nullptr) << err;
    ASSERT_EQ(dlpini(g, nullptr), 0);
    EXPECT_EQ(check_row(g), 0);
    for (int i = 0; i < g->m; ++i) {
        int cnt = 0;
        for (int p = 0; p < g->rowmat[i].len; ++p) {
            const int s = g->cbas[g->rowmat[i].ind[p]];
            if (s < 0 && s != CBAS_FIXED) ++cnt;
        }
        EXPECT_EQ(g->nnbrow[i], cnt) << i;
    }
    /* a basis exchange kept by row_update */
    int q = -1;
    for (int j = 0; j < g->n && q < 0; ++j)
        if (g->cbas[j] == CBAS_LOWER) q = j;
    ASSERT_GE(q, 0);
    const int r = g->col[q].ind[0];
    const int p = g->rbas[r];
    g->cbas[p] = CBAS_LOWER;
    g->cbas[q] = r;
    g->rbas[r] = q;
    row_update(g, q, p);
    EXPECT_EQ(check_row(g), 0);
    /* row-wise and column-wise pivot rows agree */
    ASSERT_EQ(KXI_lu_fact(g), 0);
    sparsv *in = &g->bvec;
    in->nnz = 1;
    in->ind[0] = r;
    in->val[0] = 1.0;
    KXI_lu_btran(g, in, &g->binvi);
    in->nnz = 0;
    const int saved = g->nzmax;
    kxi_dual_pivot_row(g);
    std::vector<double> a(g->n + g->m, 0.0), b(g->n + g->m, 0.0);
    for (int k = 0; k < g->alpharow.nnz; ++k) a[g->alpharow.ind[k]] = g->alpharow.val[k];
    g->nzmax = INT_MAX; /* 3 nzmax count >= m n: column by column */
    EXPECT_EQ(kxi_dual_rowwise(g, 1), 0);
    kxi_dual_pivot_row(g);
    for (int k = 0; k < g->alpharow.nnz; ++k) b[g->alpharow.ind[k]] = g->alpharow.val[k];
    g->nzmax = saved;
    for (size_t j = 0; j < a.size(); ++j) EXPECT_NEAR(a[j], b[j], 1e-12) << j;
    for (int j = 0; j < g->n + g->m; ++j) {
        EXPECT_EQ(g->dscratch[j], 0.0);
        EXPECT_EQ(g->iscratch[j], 0);
    }
    /* a dense row of the basis inverse gives the same pivot row and leaves
     * packed: the same nonzeros in increasing position */
    {
        std::vector<std::pair<int, double>> rho;
        for (int k = 0; k < g->binvi.nnz; ++k) rho.push_back({g->binvi.ind[k], g->binvi.val[k]});
        std::sort(rho.begin(), rho.end());
        std::fill(g->binvi.val, g->binvi.val + g->m, 0.0);
        for (const auto &[i, v] : rho) g->binvi.val[i] = v;
        g->binvi.nnz = -1;
        kxi_dual_pivot_row(g);
        std::vector<double> c(g->n + g->m, 0.0);
        for (int k = 0; k < g->alpharow.nnz; ++k) c[g->alpharow.ind[k]] = g->alpharow.val[k];
        for (size_t j = 0; j < a.size(); ++j) EXPECT_NEAR(a[j], c[j], 1e-12) << j;
        std::vector<std::pair<int, double>> packed;
        for (int k = 0; k < g->binvi.nnz; ++k) packed.push_back({g->binvi.ind[k], g->binvi.val[k]});
        std::erase_if(rho, [](const auto &e) { return e.second == 0.0; });
        EXPECT_EQ(packed, rho);
    }
    /* the fixed slacks of the touched rows join the row only when the
     * leaving variable is a fixed structural, in both forms alike */
    g->pivi = r;
    std::vector<int> fixed_slacks;
    for (int k = 0; k < g->binvi.nnz; ++k) {
        const int i = g->binvi.ind[k];
        if (g->cbas[g->n + i] < 0 && std::fabs(g->binvi.val[k]) > 1e-12) {
            g->cbas[g->n + i] = CBAS_FIXED; /* as the slack of an equality row */
            fixed_slacks.push_back(g->n + i);
        }
    }
    ASSERT_FALSE(fixed_slacks.empty());
    ASSERT_EQ(reset_nnb(g), 0);
    auto has = [&](int j) {
        for (int k = 0; k < g->alpharow.nnz; ++k)
            if (g->alpharow.ind[k] == j) return true;
        return false;
    };
    kxi_dual_pivot_row(g);
    for (const int s : fixed_slacks) EXPECT_FALSE(has(s)) << s;
    const double lo = g->clb[q], up = g->cub[q];
    g->cub[q] = lo; /* the leaving structural becomes fixed */
    for (const bool rowwise : {true, false}) {
        g->nzmax = rowwise ? saved : INT_MAX;
        kxi_dual_pivot_row(g);
        for (const int s : fixed_slacks) EXPECT_TRUE(has(s)) << s << " " << rowwise;
    }
    g->nzmax = saved;
    g->cub[q] = up;
}

TEST(DualBlocks, RowWiseTestWithoutOverflow)
{
    glp g{};
    g.m = 100000;
    g.n = 100000; /* m n above 2^31 */
    g.nzmax = 1000000;
    EXPECT_EQ(kxi_dual_rowwise(&g, 3333), 1);
    EXPECT_EQ(kxi_dual_rowwise(&g, 3334), 0);
}

TEST(DualBlocks, BisortOrdersByDecreasingKey)
{
    const double key[] = {3.0, 1.0, 2.0};
    int32_t list[] = {0, 1, 2};
    bisort(3, list, key);
    EXPECT_EQ(list[0], 0);
    EXPECT_EQ(list[1], 2);
    EXPECT_EQ(list[2], 1);
    /* a longer list with repeated keys */
    std::vector<double> k2 = {5, 1, 4, 4, 9, 0, 2, 7, 7, 3};
    std::vector<int32_t> l2 = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    bisort(10, l2.data(), k2.data());
    for (int i = 1; i < 10; ++i) EXPECT_GE(k2[l2[i - 1]], k2[l2[i]]);
}

namespace {

/* Positions 0..m-1 with single-variable rows: bounds [0, 1], values set
 * by the test, unit weights. */
struct ListBed {
    int m;
    glp g{};
    std::vector<double> x, lo, up, w, key;
    std::vector<int32_t> rbas, list, work;
    std::vector<char> marks;
    explicit ListBed(int rows)
        : m(rows), x(rows, 0.5), lo(rows, 0.0), up(rows, 1.0), w(rows, 1.0), key(rows, 0.0), rbas(rows),
          list(rows, 0), work(rows, 0), marks(rows, 'N')
    {
        for (int i = 0; i < m; ++i) rbas[i] = i;
        g.m = m;
        g.rhscndmax = 7;
        g.maxmerge = 3;
    }
    void build(double tol)
    {
        int32_t cnt = 0;
        rhssort_phase2(tol, m, list.data(), marks.data(), x.data(), w.data(), rbas.data(), lo.data(), up.data(),
                       key.data(), &cnt);
        g.ncinf = cnt;
    }
    void merge(double tol)
    {
        rhsmerg_phase2(&g, tol, m, list.data(), marks.data(), x.data(), w.data(), rbas.data(), lo.data(), up.data(),
                       key.data(), work.data(), &g.ncinf);
    }
    double merit(int i) const
    {
        const double v = x[i] < lo[i] ? x[i] - lo[i] : x[i] - up[i];
        return v * v / w[i];
    }
    void expect_sane(double tol)
    {
        for (int k = 1; k < g.ncinf; ++k) EXPECT_GE(merit(list[k - 1]), merit(list[k])) << k;
        std::vector<int> listed(m, 0);
        for (int k = 0; k < g.ncinf; ++k) {
            EXPECT_EQ(marks[list[k]], '0');
            ++listed[list[k]];
        }
        for (int i = 0; i < m; ++i) {
            EXPECT_LE(listed[i], 1);
            const bool inf = x[i] - lo[i] <= -tol || x[i] - up[i] >= tol;
            if (marks[i] == '3') continue;
            if (!inf) { EXPECT_EQ(marks[i], '1') << i; }
            else { EXPECT_EQ(listed[i], 1) << i; }
            EXPECT_EQ(key[i], 0.0);
            EXPECT_EQ(work[i], 0);
        }
    }
};

} // namespace

TEST(DualBlocks, CandidateListBuildAndMerge)
{
    const double tol = 1e-6;
    ListBed b(12);
    b.x[1] = -3.0;
    b.x[4] = 2.0;        /* 1 above */
    b.x[7] = -1.0 - 0.5; /* 1.5 below */
    b.lo[9] = -1.0;
    b.up[9] = 0.0;
    b.x[9] = -0.5;
    b.build(tol);
    ASSERT_EQ(b.g.ncinf, 3);
    EXPECT_EQ(b.list[0], 1);
    EXPECT_EQ(b.list[1], 7);
    EXPECT_EQ(b.list[2], 4);
    EXPECT_EQ(b.marks[9], '1');
    for (int i = 0; i < b.m; ++i) EXPECT_EQ(b.key[i], 0.0);
    /* phase-1 values exactly at the tolerance: not listed by a build, but
     * infeasible in a merge */
    {
        ListBed p(3);
        std::vector<double> v = {0.0, tol, -2 * tol};
        int32_t cnt = 0;
        rhssort_phase1(tol, 3, p.list.data(), p.marks.data(), v.data(), p.w.data(), p.key.data(), &cnt);
        EXPECT_EQ(cnt, 1);
        EXPECT_EQ(p.list[0], 2);
        p.g.ncinf = cnt;
        rhsmerg_phase1(&p.g, tol, 3, p.list.data(), p.marks.data(), v.data(), p.w.data(), p.key.data(),
                       p.work.data(), &p.g.ncinf);
        EXPECT_EQ(p.g.ncinf, 2);
        EXPECT_EQ(p.list[0], 2);
        EXPECT_EQ(p.list[1], 1);
        EXPECT_EQ(p.marks[0], '1');
    }
    /* nothing new and the old list still decreasing: copied, no sort, the
     * counters untouched */
    b.x[9] = -0.5;
    b.g.rhscndleft = -2;
    b.g.clpos = 2;
    b.merge(tol);
    EXPECT_EQ(b.g.ncinf, 3);
    EXPECT_EQ(b.g.rhscndleft, -2);
    EXPECT_EQ(b.g.clpos, 2);
    b.expect_sane(tol);
    /* the value exactly at the tolerance is infeasible in a merge; a kept
     * row moved ahead, a row turned feasible and a rejected row */
    b.x[9] = tol;
    b.x[4] = 11.0;
    b.x[1] = 0.5;
    b.x[2] = -0.25;
    b.marks[2] = '3';
    b.x[5] = 4.0;
    b.merge(tol);
    EXPECT_EQ(b.g.ncinf, 4);
    EXPECT_EQ(b.list[0], 4);
    EXPECT_EQ(b.list[1], 5);
    EXPECT_EQ(b.list[2], 7);
    EXPECT_EQ(b.list[3], 9);
    EXPECT_EQ(b.marks[2], '3');
    EXPECT_EQ(b.g.rhscndleft, 7);
    EXPECT_EQ(b.g.clpos, 0);
    b.expect_sane(tol);
    /* an empty table */
    ListBed e(0);
    e.build(tol);
    EXPECT_EQ(e.g.ncinf, 0);
}

TEST(DualBlocks, RatioTestsOnACaseTable)
{
    const int L = CBAS_LOWER, U = CBAS_UPPER;
    for (const bool harris : {true, false}) {
        auto run = [&](RatioBed &b, double delta) {
            return harris ? kxi_dual_harris(&b.g, delta) : kxi_dual_ratio(&b.g, delta);
        };
        {
            /* entries of the wrong sign or within pvteps: no candidate */
            RatioBed b({L, L, U}, {1.0, 0.0, -1.0}, {-1.0, 0.5e-9, 2.0});
            const int res = run(b, 1.0);
            EXPECT_EQ(b.g.pivj, -1);
            if (harris) { EXPECT_EQ(res, 2); }
        }
        {
            /* two candidates with equal entries: the earlier one */
            RatioBed b({L, L}, {0.5, 0.5}, {1.0, 1.0});
            EXPECT_EQ(run(b, 1.0), 0);
            EXPECT_EQ(b.g.pivj, 0) << harris;
        }
        {
            /* one candidate at its upper bound, leaving below: it pivots */
            RatioBed b({U}, {-1.0}, {1.0});
            EXPECT_EQ(run(b, -1.0), 0);
            EXPECT_EQ(b.g.pivj, 0) << harris;
            EXPECT_DOUBLE_EQ(b.g.mrat, 1.0);
        }
        {
            /* leaving above its upper bound, nonbasics at both bounds: the
             * step keeps every reduced cost dual feasible */
            RatioBed b({L, U, U, L}, {2.0, -1.0, -0.1, 0.3}, {1.0, -2.0, 1.0, -1.0});
            EXPECT_EQ(run(b, 1.0), 0);
            EXPECT_EQ(b.g.pivj, 1) << harris;
            EXPECT_TRUE(b.step_keeps_feasibility(1.0)) << harris;
        }
    }
}

TEST_F(DualParts, HarrisSecondPassOnASmallPivot)
{
    /* variable 0 at its lower bound with a pivot-row entry of half the
     * pivot tolerance (sign form); variable 1 basic in the leaving row,
     * one below its lower bound */
    int err = 0;
    KXmodel model = KXcreateModel(env, &err);
    std::string log;
    KXsetModelLogfunc(
        model, [](KXmodel, const char *l, void *p) { *static_cast<std::string *>(p) += l; }, &log);
    const struct {
        double range;  /* of variable 0 */
        int dpickrow, nrejpiv;
        int result, pivj;
        char mark;
    } cases[] = {
        {1e30, 0, 0, 0, 0, 'N'}, /* list mode, fresh factor, list exhausted: accepted */
        {1e30, 1, 0, 3, -1, '3'}, /* dense mode: the row is rejected */
        {1e30, 1, -1, 0, 0, 'N'}, /* rejection switched off: accepted */
        {1.0, 0, 0, 2, -1, 'N'},  /* flipping cannot reach the bound: a ray */
    };
    for (const auto &c : cases) {
        RatioBed b({CBAS_LOWER, 0}, {0.0, 0.0}, {-0.5e-9, 0.0});
        b.up[0] = c.range;
        int32_t rbas = 1;
        double xbas = -1.0;
        char rhsf = 'N';
        b.g.m = 1;
        b.g.rbas = &rbas;
        b.g.xbas = &xbas;
        b.g.rhsf = &rhsf;
        b.g.pivi = 0;
        b.g.reps = 1e-9;
        b.g.xstat = XSTAT_CONT;
        b.g.dpickrow = c.dpickrow;
        b.g.nrejpiv = c.nrejpiv;
        b.g.rejpivi = -1;
        b.g.model = model;
        b.g.prtfg = 2;
        b.scratch[0] = 1; /* candidate: row position 0 (stored + 1) */
        log.clear();
        EXPECT_EQ(dual_ratio2_harris(&b.g, -1.0, 1, 1.0), c.result) << c.range << " " << c.dpickrow;
        EXPECT_EQ(b.g.pivj, c.pivj);
        EXPECT_EQ(rhsf, c.mark);
        EXPECT_EQ(b.scratch[0], 0);
        if (c.result == 3) {
            EXPECT_EQ(b.g.nrejpiv, 1);
            EXPECT_EQ(b.g.pivi, -1);
        }
        if (c.result == 2) {
            EXPECT_EQ(b.g.xstat, XSTAT_INF);
            EXPECT_NE(log.find("\n A dual ray is found, primal is infeasible\n"), std::string::npos);
        }
    }
    KXdeleteModel(&model);
}

TEST_F(DualParts, LongStepPhase2CaseTable)
{
    /* variables at their lower bounds; entry a, reduced cost d, range of
     * each; the leaving row lies delta above its upper bound (sign form) */
    int err = 0;
    KXmodel model = KXcreateModel(env, &err);
    std::string log;
    KXsetModelLogfunc(
        model, [](KXmodel, const char *l, void *p) { *static_cast<std::string *>(p) += l; }, &log);
    const double inf = 1e30;
    const struct {
        const char *what;
        std::vector<double> d, a, range;
        double delta, bigtol;
        int pivj;
        std::vector<int32_t> flips;
        bool logged;
    } cases[] = {
        {"dual infeasible boxed first, flipped when its range fits", {-1.0, 0.5}, {1.0, 1.0}, {1.0, inf}, 3.0, 0.0,
         1, {0}, false},
        {"dual infeasible boxed first, enters when it does not", {-1.0, 0.5}, {1.0, 1.0}, {1.0, inf}, 0.5, 0.0, 0,
         {}, false},
        {"step equal to the range: the row turns feasible there, it enters", {0.1, 0.5}, {1.0, 1.0}, {1.0, inf}, 1.0,
         0.0, 0, {}, false},
        {"step equal to the range of the last record enters", {0.1}, {1.0}, {1.0}, 1.0, 0.0, 0, {}, false},
        {"a range beyond the step ends the pass", {0.1, 0.5}, {1.0, 1.0}, {1.0, inf}, 0.5, 0.0, 0, {}, false},
        {"an infinite range always ends the pass", {0.1, 0.5}, {1.0, 1.0}, {inf, inf}, 1e20, 0.0, 0, {}, false},
        {"the range runs out with the queue: the last one enters", {0.1, 0.5}, {1.0, 1.0}, {1.0, 1.0}, 5.0, 0.0, 1,
         {0}, false},
        {"a tiny pivot gives way to the larger one popped before it", {0.08, 0.1, 1e-10}, {0.8, 0.5, 1e-9},
         {1.0, 1.0, inf}, 2.0, 1e-7, 1, {0}, true},
        {"a tiny pivot without a larger one stays", {1e-10}, {1e-9}, {inf}, 2.0, 1e-7, 0, {}, false},
    };
    for (const auto &c : cases) {
        const int N = static_cast<int>(c.d.size());
        RatioBed b(std::vector<int32_t>(N, CBAS_LOWER), c.d, c.a);
        for (int j = 0; j < N; ++j) b.up[j] = c.range[j];
        b.g.dphase = 2;
        b.g.pvteps = 1e-10;
        b.g.reps = 1e-9;
        b.g.piv_bigtol = c.bigtol;
        b.g.pivi = -1;
        b.g.model = model;
        b.g.prtfg = 0x400;
        log.clear();
        EXPECT_EQ(kxi_dual_ratio(&b.g, c.delta), 0) << c.what;
        EXPECT_EQ(b.g.pivj, c.pivj) << c.what;
        std::vector<int32_t> flips(kxi_dual_flips(&b.g), kxi_dual_flips(&b.g) + b.g.nflip);
        EXPECT_EQ(flips, c.flips) << c.what;
        EXPECT_EQ(log.find("dual ratio found new pivj=1, pivcoe_d=5.000000e-01 (1.000000e-09)") != std::string::npos,
                  c.logged)
            << c.what << log;
        if (c.pivj >= 0) { EXPECT_DOUBLE_EQ(b.g.mrat, std::max(0.0, c.d[c.pivj] / c.a[c.pivj])) << c.what; }
    }
    {
        /* leaving below its lower bound: the row is negated, so an entry
         * of -1 at lower bound is the candidate and the key is that of
         * the oriented entry */
        RatioBed b({CBAS_LOWER, CBAS_LOWER}, {0.2, 0.1}, {-1.0, 1.0});
        b.g.dphase = 2;
        EXPECT_EQ(kxi_dual_ratio(&b.g, -1.0), 0);
        EXPECT_EQ(b.g.pivj, 0);
        EXPECT_EQ(b.g.lvdir, 0);
        EXPECT_DOUBLE_EQ(b.g.rowpivcoe, -1.0);
        EXPECT_DOUBLE_EQ(b.g.mrat, 0.2);
    }
    KXdeleteModel(&model);
}

TEST(DualBlocks, LongStepFixedSlackFallback)
{
    /* structurals 0 (basic in the leaving row 0, entry 1.0) and 1 (fixed,
     * never offered); slacks 2 and 3, both fixed.  The slacks pass in key
     * order (|d| + h)/|a|, a zero range flips nothing, the last enters. */
    const struct {
        const char *what;
        bool fixed_leaving, only_leaving;
        int pivj;
    } cases[] = {
        {"fixed leaving structural: a fixed slack enters", true, false, 2},
        {"a leaving variable that is not fixed never brings them in", false, false, -1},
        {"a row whose only entry is the leaving variable", true, true, -1},
        {"the same with a leaving variable that is not fixed", false, true, -1},
    };
    for (const auto &c : cases) {
        RatioBed b({0, CBAS_FIXED, CBAS_FIXED, CBAS_FIXED}, {0.0, 0.1, -0.3, 0.2}, {1.0, 0.9, -0.6, 0.5});
        if (c.only_leaving) b.g.alpharow.nnz = 1;
        int32_t rbas = 0;
        b.g.n = 2;
        b.g.m = 2;
        b.up[0] = c.fixed_leaving ? 0.0 : 1.0;
        b.up[1] = b.up[2] = b.up[3] = 0.0;
        b.g.rbas = &rbas;
        b.g.pivi = 0;
        b.g.dphase = 2;
        b.g.reps = 1e-9;
        EXPECT_EQ(kxi_dual_ratio(&b.g, 1.0), 0) << c.what;
        EXPECT_EQ(b.g.pivj, c.pivj) << c.what;
        EXPECT_EQ(b.g.nflip, 0) << c.what;
        if (c.pivj >= 0) { EXPECT_DOUBLE_EQ(b.g.rowpivcoe, -0.6) << c.what; }
    }
}

TEST(DualBlocks, ReducedCostUpdateByPhase)
{
    /* one pivot-row entry of 1.0 for variable 0; step 1 with the leaving
     * variable (1) going to its upper bound */
    const struct {
        int phase;
        double cub, d, mrat;
        int status_after, nlo, ndinf_change;
        double d_after;
    } cases[] = {
        {1, 1.0, 0.0, 1.0, CBAS_UPPER, 0, 0, -1.0},  /* boxed: moves to its upper bound */
        {1, 1e30, 0.0, 1.0, CBAS_LOWER, 1, 1, -1.0}, /* no upper bound: listed */
        {1, 1e30, -0.5, 0.0, CBAS_LOWER, 0, 0, -0.5}, /* zero step: nothing moves */
        {3, 1.0, 0.5, 1.0, CBAS_LOWER, 0, 0, 0.5},   /* flipped: dj of the right sign */
    };
    for (const auto &c : cases) {
        RatioBed b({CBAS_LOWER, 0, 1}, {c.d, 0.0, 0.0}, {1.0, 0.0, 0.0});
        b.g.alpharow.nnz = 1;
        b.up[0] = c.cub;
        std::vector<int32_t> lo(4), up(4);
        b.g.dinflo.ind = lo.data();
        b.g.dinfup.ind = up.data();
        b.g.dphase = c.phase;
        b.g.pivj = 2;
        b.g.vleave = 1;
        b.cbas[1] = CBAS_UPPER;
        b.g.enterstat = CBAS_LOWER;
        b.g.lvdir = 1;
        b.g.mrat = c.mrat;
        b.g.zerostep = 0;
        if (c.phase == 3) {
            b.g.nflip = 1;
            const_cast<int32_t *>(kxi_dual_flips(&b.g))[0] = 0;
        }
        update_redcost(&b.g);
        EXPECT_EQ(b.cbas[0], c.status_after) << c.phase << " " << c.cub;
        EXPECT_EQ(b.dj[0], c.d_after) << c.phase;
        if (c.phase == 1) {
            EXPECT_EQ(b.g.dinflo.nnz, c.nlo);
            EXPECT_EQ(b.g.ndinf, c.ndinf_change);
            EXPECT_EQ(b.g.zerostep, c.mrat == 0.0 ? 1 : 0);
            if (c.nlo) {
                EXPECT_EQ(lo[0], 0);
            }
        }
        EXPECT_EQ(b.dj[2], 0.0);
    }
    /* phase 2: the entering reduced cost is exactly zero, the leaving
     * variable gets minus the step */
    RatioBed b({CBAS_LOWER, CBAS_UPPER, CBAS_LOWER}, {0.1, 0.0, 0.0}, {3.0, 0.0, 0.0});
    b.g.alpharow.nnz = 1;
    b.g.dphase = 2;
    b.g.pivj = 0;
    b.g.vleave = 1;
    b.g.lvdir = 1;
    b.g.mrat = 0.1 / 3.0;
    update_redcost(&b.g);
    EXPECT_EQ(b.dj[0], 0.0);
    EXPECT_EQ(b.dj[1], -0.1 / 3.0);
}
