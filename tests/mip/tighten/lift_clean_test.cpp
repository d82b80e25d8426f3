/* Coefficient lifting and the cleaning of fixed binaries: the entry rules,
 * insertions, GUB comparisons, refused model calls, and by enumeration
 * that neither changes the set of feasible points.  After every call the
 * working model, the row copy, the column copy and the right-hand sides
 * agree. */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <vector>

#include "mip/bnb/bnb_services.h"
#include "mip/nodes/bnb_fixture.h"
#include "mip/tighten/enum_support.h"
#include "mip/tighten/lift_int.h"
#include "mip/tighten/tighten.h"

namespace {

mipfx::Dense binaries(std::vector<std::vector<double>> rows, std::string types, std::vector<double> rhs)
{
    mipfx::Dense d;
    const int n = static_cast<int>(rows[0].size());
    d.cost.assign(n, 0.0);
    d.a = std::move(rows);
    d.types = std::move(types);
    d.rhs = std::move(rhs);
    d.lb.assign(n, 0);
    d.ub.assign(n, 1);
    d.vartypes.assign(n, 'B');
    return d;
}

struct Lift {
    mipfx::Model model;
    bnbfx::Bnb b;
    std::vector<int> row_work, col_work, gen, scratch, iwork;
    std::vector<double> dwork;
    explicit Lift(const mipfx::Dense &d)
    {
        EXPECT_EQ(model.load(d), 0);
        EXPECT_EQ(bnbfx::fill_bnb(b.b, model), 0);
        const int n = b->lpdata.n, m = b->lpdata.m;
        scratch.assign(m + 1, 0);
        b->row_scratch = scratch.data();
        EXPECT_EQ(bnb_set_rowcla(b.get()), 0);
        row_work.assign(m, 0);
        col_work.assign(n, 0);
        gen.assign(m, 0);
        iwork.assign(2 * n + 6 * m + 8, 0);
        dwork.assign(2 * (n + m) + 2, 0);
        b->strat.pre_level_tree = 0x200;
        b->no_basis_store = 1;
        b->orig_model = model.get(); /* the search works on a copy: reductions allowed */
    }
    ~Lift()
    {
        b->row_scratch = nullptr;
        b->orig_model = nullptr;
    }
    int lift(std::vector<lift_entry> e, int with_row_bounds = 1, bool generate = true)
    {
        return bnb_add_lift_coefs(b.get(), static_cast<int>(e.size()), e.data(), row_work.data(), col_work.data(),
                                  with_row_bounds, generate ? gen.data() : nullptr);
    }
    int clean(std::vector<lift_entry> &room, const std::vector<double> &x)
    {
        return bnb_clean_A_fixed_binaries(b.get(), x.data(), room.data(), static_cast<int>(room.size()),
                                          iwork.data(), dwork.data());
    }
    /* Fixes column j at v for the whole tree (top bounds, integer bounds,
     * working model). */
    void fix(int j, int v)
    {
        if (v == 0) (void)change_bound2(b.get(), j, 1, nullptr, nullptr, 0);
        else (void)change_bound2(b.get(), j, 0, nullptr, nullptr, 1);
    }
    char type(int i)
    {
        mipfx::LPData d(model);
        return d.rt[i];
    }
    double coef(int i, int j)
    {
        mipfx::LPData d(model);
        for (int q = d.beg[j]; q < d.beg[j] + d.len[j]; ++q)
            if (d.row[q] == i) return d.val[q];
        return 0;
    }
};

/* The working model, the row copy, the column copy (the transpose of the
 * rows) and the right-hand sides hold the same rows. */
testing::AssertionResult copies_agree(bnb *b, KXmodel model)
{
    mipfx::LPData d(model);
    const lmat *ar = b->lpdata.arow;
    const lmat *ac = b->lpdata.acol;
    std::map<std::pair<int, int>, double> from_model, from_rows, from_cols;
    for (int j = 0; j < d.n; ++j)
        for (int q = d.beg[j]; q < d.beg[j] + d.len[j]; ++q)
            if (d.val[q] != 0) from_model[{d.row[q], j}] = d.val[q];
    for (int i = 0; i < d.m; ++i) {
        int prev = -1;
        for (int q = ar->adjlist[i]; q < ar->adjlist[i + 1]; ++q) {
            if (ar->subs[q] <= prev) return testing::AssertionFailure() << "row " << i << " not sorted";
            prev = ar->subs[q];
            if (ar->vals[q] != 0) from_rows[{i, ar->subs[q]}] = ar->vals[q];
        }
        if (d.b[i] != b->row_rhs[i])
            return testing::AssertionFailure() << "rhs of row " << i << ": " << d.b[i] << " vs " << b->row_rhs[i];
        if ((d.rt[i] == 'N') != (b->lpdata.rtype[i] == LPD_ROW_N))
            return testing::AssertionFailure() << "type of row " << i << ": " << d.rt[i];
    }
    if (ac)
        for (int j = 0; j < d.n; ++j)
            for (int q = ac->adjlist[j]; q < ac->adjlist[j + 1]; ++q)
                if (ac->vals[q] != 0) from_cols[{ac->subs[q], j}] = ac->vals[q];
    if (from_model != from_rows) return testing::AssertionFailure() << "row copy differs from the model";
    if (ac && from_model != from_cols) return testing::AssertionFailure() << "column copy differs from the model";
    return testing::AssertionSuccess();
}

/* Integer points of the model's current rows and bounds (binaries). */
std::vector<std::vector<int>> points(KXmodel model)
{
    mipfx::LPData d(model);
    std::vector<std::vector<int>> out;
    for (int mask = 0; mask < (1 << d.n); ++mask) {
        std::vector<int> x(d.n);
        bool ok = true;
        for (int j = 0; j < d.n && ok; ++j) {
            x[j] = (mask >> j) & 1;
            ok = x[j] >= d.lo[j] - 1e-9 && x[j] <= d.up[j] + 1e-9;
        }
        std::vector<double> act(d.m, 0.0);
        for (int j = 0; j < d.n && ok; ++j)
            for (int q = d.beg[j]; q < d.beg[j] + d.len[j]; ++q) act[d.row[q]] += d.val[q] * x[j];
        for (int i = 0; i < d.m && ok; ++i) {
            const char t = d.rt[i];
            if (t == 'L') ok = act[i] <= d.b[i] + 1e-9;
            else if (t == 'G') ok = act[i] >= d.b[i] - 1e-9;
            else if (t == 'E') ok = std::fabs(act[i] - d.b[i]) <= 1e-9;
        }
        if (ok) out.push_back(x);
    }
    return out;
}

TEST(LiftCoefs, EntryRules)
{
    /* rows: 0 x0 + 2x1 + 3x2 <= 4;  1 100 x0 + x3 <= 100;  2 x1 + x2 + x3 >= 1;  3 a free row */
    auto d = binaries({{1, 2, 3, 0}, {100, 0, 0, 1}, {0, 1, 1, 1}, {1, 1, 0, 0}}, "LLGN", {4, 100, 1, 5});
    Lift t(d);
    bnb *b = t.b.get();
    std::vector<double> top_rows(4, 7.0), duals(4, 3.0);
    b->row_rc = top_rows.data();
    b->node_sol.dual = duals.data();

    /* an empty list, or columns all fixed for the tree: nothing */
    EXPECT_EQ(t.lift({}), 0);
    t.fix(3, 0);
    EXPECT_EQ(t.lift({{3, 0, 1.0, 0.0}}), 0);
    EXPECT_EQ(t.coef(0, 3), 0);

    struct Case {
        const char *what;
        std::vector<lift_entry> e;
        int result;
        int row;
        double rhs;
        std::vector<double> coefs; /* columns 0..2 of the row after */
    };
    const Case cases[] = {
        {"tiny coefficient change", {{0, 0, 5e-5, 1.0}}, 0, 0, 4, {1, 2, 3}},
        {"rhs change of exactly feas_tol", {{0, 0, 0.0, 1e-7}}, 0, 0, 4, {1, 2, 3}},
        {"two entries for one row: the first", {{1, 0, -1.0, -1.0}, {2, 0, -1.0, 0.0}}, 1, 0, 3, {1, 1, 3}},
        {"5e-4 on a coefficient of 100", {{0, 1, 5e-4, 0.0}}, 0, 1, 100, {100, 0, 0}},
        {"a vanishing coefficient", {{0, 0, -1.0, 0.0}}, 1, 0, 3, {0, 1, 3}},
        {"an insertion at its sorted place", {{0, 2, 2.0, 1.0}}, 1, 2, 2, {2, 1, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const int deleted = b->n_coef_deleted;
        duals[1] = 3.0;
        EXPECT_EQ(t.lift(c.e), c.result);
        EXPECT_EQ(b->row_rhs[c.row], c.rhs);
        for (int j = 0; j < 3; ++j) EXPECT_EQ(t.coef(c.row, j), c.coefs[j]) << "column " << j;
        EXPECT_TRUE(copies_agree(b, t.model));
        if (std::string(c.what) == "a vanishing coefficient") {
            EXPECT_EQ(b->n_coef_deleted, deleted + 1);
        }
        if (std::string(c.what) == "5e-4 on a coefficient of 100") {
            EXPECT_EQ(duals[1], 0.0); /* not made, but the row's duals are gone */
            EXPECT_EQ(top_rows[1], 0.0);
        }
    }
    /* class 12 takes right-hand-side entries only */
    b->lpdata.rclass[1] = 12;
    EXPECT_EQ(t.lift({{0, 1, 5.0, 0.0}}), 0);
    EXPECT_EQ(t.lift({{0, 1, 0.0, 2.0}}), 1);
    EXPECT_EQ(b->row_rhs[1], 102);
    /* a free row of the model takes its sense back */
    b->lpdata.rtype[3] = LPD_ROW_L;
    EXPECT_EQ(t.lift({{0, 3, 0.0, -1.0}}), 1);
    EXPECT_EQ(t.type(3), 'L');
    EXPECT_TRUE(copies_agree(b, t.model));
    b->row_rc = nullptr;
    b->node_sol.dual = nullptr;
}

TEST(LiftCoefs, GubRowsTheNewCoefficientCovers)
{
    /* 0: x0 + x1 <= 1 takes x2; 1: x0 + x1 + x2 = 1 holds the same
     * literals; 3: x0 + x1 + x3 = 1 shares two of them */
    auto d = binaries({{1, 1, 0, 0}, {1, 1, 1, 0}, {1, 0, 1, 0}, {1, 1, 0, 1}}, "LELE", {1, 1, 1, 1});
    Lift t(d);
    bnb *b = t.b.get();
    ASSERT_EQ(b->lpdata.rclass[0], 3);
    ASSERT_EQ(b->lpdata.rclass[1], 3);
    EXPECT_EQ(t.lift({{2, 0, 1.0, 0.0}}), 1);
    EXPECT_EQ(b->lpdata.rclass[0], 10) << "the inequality with the equality's literals is dropped";
    EXPECT_EQ(t.type(0), 'N');
    EXPECT_EQ(b->lpdata.rtype[1], LPD_ROW_E);
    EXPECT_EQ(b->lpdata.rtype[3], LPD_ROW_E) << "an equality over other literals stays";
    EXPECT_TRUE(copies_agree(b, t.model));
    EXPECT_TRUE(std::all_of(t.scratch.begin(), t.scratch.end(), [](int v) { return v == 0; }));
}

/* A GUB row S one literal q away from the lifted row R, and an equality U
 * holding q's complement, a literal p of R outside S and a literal c common
 * to both: U says q = c + p, so c = q = 1 meets R and U but not S.  S must
 * stay (the count of common literals in U is not part of the test that
 * would drop it). */
TEST(LiftCoefs, RowOneLiteralAwayStaysWhenItsEqualityHoldsACommonLiteral)
{
    /* columns c=0, p=1, r=2, q=3 */
    auto d = binaries({{0, 1, 1, 0}, {1, 0, 0, 1}, {1, 1, 0, -1}, {1, 0, 1, 0}}, "LLEL", {1, 1, 0, 1});
    Lift t(d);
    bnb *b = t.b.get();
    for (int i = 0; i < 4; ++i) b->lpdata.rclass[i] = 3;
    const auto before = points(t.model);
    EXPECT_EQ(t.lift({{0, 0, 1.0, 0.0}}), 1); /* c joins R = p + r (it conflicts with both) */
    EXPECT_NE(b->lpdata.rtype[1], LPD_ROW_N);
    EXPECT_EQ(points(t.model), before);
    EXPECT_TRUE(copies_agree(b, t.model));
}

TEST(LiftCoefs, RefusedModelCallsSkipTheirChange)
{
    auto d = binaries({{1, 2, 3}, {0, 1, 1}}, "LL", {4, 1});
    struct Case {
        int refuse;
        std::vector<lift_entry> e;
        double rhs0;
        double a01;
    };
    const Case cases[] = {
        {KXI_LIFT_AJ, {{1, 0, -1.0, -1.0}}, 4, 2},     /* change refused */
        {KXI_LIFT_RHS, {{1, 0, -1.0, -1.0}}, 4, 2},    /* its rhs refused: the coefficient goes back */
        {KXI_LIFT_DEL, {{0, 0, -1.0, 0.0}}, 4, 2},     /* removal refused */
        {KXI_LIFT_AJ, {{0, 1, 1.0, 0.0}}, 4, 2},       /* insertion refused */
        {KXI_LIFT_RHS, {{0, 1, 1.0, 1.0}}, 4, 2},      /* insertion's rhs refused */
    };
    for (const Case &c : cases) {
        Lift t(d);
        kxi_test_lift_refuse(c.refuse);
        EXPECT_EQ(t.lift(c.e), 0);
        kxi_test_lift_refuse(0);
        EXPECT_EQ(t.b->row_rhs[0], c.rhs0);
        EXPECT_EQ(t.coef(0, 1), c.a01);
        EXPECT_EQ(t.coef(1, 0), 0);
        EXPECT_TRUE(copies_agree(t.b.get(), t.model));
    }
}

TEST(CleanFixedBinaries, RemovesFixedColumnsIntoTheRightHandSides)
{
    /* 0: 3x0 + x1 + x2 <= 5;  1: x0 + x1 + x2 + x3 <= 1 (GUB);  2: x2 + 2x3 <= 2 */
    auto d = binaries({{3, 1, 1, 0}, {1, 1, 1, 1}, {0, 0, 1, 2}}, "LLL", {5, 1, 2});
    std::vector<lift_entry> room(16);
    const std::vector<double> x(4, 0.0);
    {
        Lift t(d);
        t.b->orig_model = nullptr; /* no presolved copy, no load-time column copy: nothing */
        t.fix(0, 1);
        EXPECT_EQ(t.clean(room, x), 0);
        EXPECT_EQ(t.coef(0, 0), 3);
    }
    Lift t(d);
    bnb *b = t.b.get();
    ASSERT_EQ(b->lpdata.rclass[1], 3);
    t.fix(0, 1);
    EXPECT_EQ(t.clean(room, x), 2);
    EXPECT_EQ(t.coef(0, 0), 0);
    EXPECT_EQ(b->row_rhs[0], 2);
    EXPECT_EQ(b->row_rhs[1], 0);
    EXPECT_EQ(b->lpdata.rclass[1], 1) << "a GUB row whose fixed literal is true";
    EXPECT_TRUE(copies_agree(b, t.model));
    /* a column fixed at 2 is left alone */
    auto g = d;
    g.vartypes = "BBBI";
    g.ub[3] = 3;
    Lift t2(g);
    t2.b->col_lb[3] = t2.b->col_ub[3] = 2;
    const double two = 2;
    const int j = 3;
    KXmodifyLowerBounds(t2.model, 1, &j, &two);
    KXmodifyUpperBounds(t2.model, 1, &j, &two);
    EXPECT_EQ(t2.clean(room, x), 0);
    EXPECT_EQ(t2.coef(2, 3), 2);
}

TEST(CleanFixedBinaries, BasicColumnsAndNonbasicRowsStay)
{
    /* max x0 + x1 + x2 s.t. 0: x0 + x1 <= 1, 1: x0 + x1 + x2 <= 1; x2 fixed at 0 */
    auto d = binaries({{1, 1, 0}, {1, 1, 1}}, "LL", {1, 1});
    d.cost = {1, 1, 1};
    d.sense = -1;
    Lift t(d);
    bnb *b = t.b.get();
    t.fix(2, 0);
    int status = 0;
    ASSERT_EQ(KXoptimize(t.model, 0, &status), 0);
    b->no_basis_store = 0;
    std::vector<int> cst(3), rst(2);
    ASSERT_EQ(KXgetBasis(t.model, cst.data(), rst.data()), 0);
    std::vector<lift_entry> room(8);
    const int r = t.clean(room, std::vector<double>(3, 0.0));
    if (cst[2] >= 0) {
        EXPECT_EQ(t.coef(1, 2), 1) << "a basic fixed column keeps its coefficients";
    } else {
        EXPECT_GE(r, 1);
    }
    /* row 0 lies inside row 1 once x2 is gone: dropped unless binding */
    if (rst[0] < 0) {
        EXPECT_NE(b->lpdata.rtype[0], LPD_ROW_N);
    }
    EXPECT_TRUE(copies_agree(b, t.model));
}

/* Random set-packing and cover mixes with fixed binaries: cleaning and the
 * lifting it calls keep exactly the same integer points. */
TEST(CleanFixedBinaries, EnumerationKeepsTheFeasiblePoints)
{
    std::mt19937 rng(20261217);
    int changed_models = 0;
    for (int trial = 0; trial < 300; ++trial) {
        /* half the programs are overlapping GUB rows of 2 to 4 literals */
        const bool packing = trial % 2 == 1;
        const int n = 6 + static_cast<int>(rng() % 5);
        const int m = packing ? 6 + static_cast<int>(rng() % 6) : 3 + static_cast<int>(rng() % 5);
        std::vector<std::vector<double>> rows;
        std::string types;
        std::vector<double> rhs;
        for (int i = 0; i < m; ++i) {
            std::vector<double> a(n, 0.0);
            if (packing) {
                const int len = 2 + static_cast<int>(rng() % 3);
                for (int t = 0; t < len; ++t) a[rng() % n] = 1;
                rows.push_back(a);
                types += rng() % 4 == 0 ? 'E' : 'L';
                rhs.push_back(1);
                continue;
            }
            const int kind = static_cast<int>(rng() % 4);
            for (int j = 0; j < n; ++j)
                if (rng() % 3 == 0) a[j] = kind == 3 ? 1 + static_cast<int>(rng() % 4) : 1;
            a[rng() % n] = 1;
            a[rng() % n] = 1;
            rows.push_back(a);
            types += kind == 0 ? 'E' : (kind == 2 ? 'G' : 'L');
            rhs.push_back(kind == 3 ? 4 : 1);
        }
        auto d = binaries(rows, types, rhs);
        Lift t(d);
        std::vector<int> cols(n);
        for (int j = 0; j < n; ++j) cols[j] = j;
        std::shuffle(cols.begin(), cols.end(), rng);
        const int nfix = 1 + static_cast<int>(rng() % 3);
        for (int f = 0; f < nfix; ++f) t.fix(cols[f], packing ? 0 : static_cast<int>(rng() % 2));
        const auto before = points(t.model);
        std::vector<lift_entry> room(64);
        std::vector<double> x(n, 0.5);
        const int r = t.clean(room, x);
        if (r != 0) ++changed_models;
        SCOPED_TRACE(trial);
        EXPECT_EQ(points(t.model), before);
        EXPECT_TRUE(copies_agree(t.b.get(), t.model));
        EXPECT_TRUE(std::all_of(t.scratch.begin(), t.scratch.end(), [](int v) { return v == 0; }));
    }
    EXPECT_GT(changed_models, 10);
}

}  // namespace
