/* The semicontinuous switch list (build, growth, allocation failures,
 * re-validation) and the semi-free row pass. */
#include <gtest/gtest.h>

#include <vector>

#include "env/memory.h"
#include "root_fixture.h"

namespace {

using mipfx::Dense;
using rootph::Fx;

/* Switch y (column 0) and controlled x (column 1) in x - 10y <= 0 and
 * x - 2y >= 0. */
Dense one_pair()
{
    Dense d;
    d.cost = {0, 0};
    d.a = {{-10, 1}, {-2, 1}};
    d.types = "LG";
    d.rhs = {0, 0};
    d.lb = {0, 0};
    d.ub = {1, 10};
    d.vartypes = "BC";
    return d;
}

/* Three switches (columns 0..2) each with its own controlled column (3..5). */
Dense three_pairs()
{
    Dense d;
    d.cost.assign(6, 0.0);
    d.a.assign(6, std::vector<double>(6, 0.0));
    for (int p = 0; p < 3; ++p) {
        d.a[2 * p][p] = -10, d.a[2 * p][3 + p] = 1;
        d.a[2 * p + 1][p] = -(2 + p), d.a[2 * p + 1][3 + p] = 1;
    }
    d.types = "LGLGLG";
    d.rhs.assign(6, 0.0);
    d.lb.assign(6, 0.0);
    d.ub = {1, 1, 1, 10, 10, 10};
    d.vartypes = "BBBCCC";
    return d;
}

struct ScRun {
    SClist sc{};
    std::vector<int> mark;
    ~ScRun() { lpdata_delete_SClist(&sc); }
    int build(Fx &f, bool with_model = true, const double *rhs = nullptr)
    {
        mark.assign(f.n, -5);
        return lpdata_setup_SClist(with_model ? f.model.get() : nullptr, f.L(), f.I(), f.d.lb.data(), f.d.ub.data(),
                                   rhs ? rhs : f.d.rhs.data(), &sc, mark.data(), nullptr);
    }
};

TEST(SClist, PairsFromTheSwitchMarks)
{
    Fx f(one_pair());
    ASSERT_TRUE(f.L()->cflag[0] & LPD_CF_SWITCH);
    ASSERT_TRUE(f.L()->cflag[1] & LPD_CF_CONTROLLED);
    ScRun r;
    ASSERT_EQ(r.build(f), 1);
    const SClist_entry want{0, 1, 1, 0, 2.0};
    EXPECT_TRUE(r.sc.entries[0] == want);
    EXPECT_TRUE(f.L()->rflag[0] & LPD_RF_SCPAIR);
    EXPECT_TRUE(f.L()->rflag[1] & LPD_RF_SCPAIR);
    EXPECT_EQ(r.sc.entry_of[0], 1);
    EXPECT_EQ(r.sc.entry_of[1], 1);
    EXPECT_EQ(r.mark[1], 1);
    EXPECT_EQ(r.mark[0], 0);
    EXPECT_EQ(lpdata_check_SClist_i(0, f.L(), f.I(), f.d.lb.data(), f.d.ub.data(), f.d.rhs.data(), &r.sc, nullptr),
              1);

    // a right-hand side above zerotol on either row: no entry, and no row keeps its pair mark
    for (int row : {0, 1}) {
        std::vector<double> rhs = f.d.rhs;
        rhs[row] = 1e-3;
        ScRun s;
        EXPECT_EQ(s.build(f, true, rhs.data()), 0) << "row " << row;
        EXPECT_FALSE(f.L()->rflag[0] & LPD_RF_SCPAIR);
        EXPECT_FALSE(f.L()->rflag[1] & LPD_RF_SCPAIR);
    }

    // re-validation: a fixed x fails; a changed lower-row coefficient refreshes the ratio
    ASSERT_EQ(r.build(f), 1);
    std::vector<double> ub = f.d.ub;
    ub[1] = 0.0;
    EXPECT_EQ(lpdata_check_SClist_i(0, f.L(), f.I(), f.d.lb.data(), ub.data(), f.d.rhs.data(), &r.sc, nullptr), 0);
    for (int q = f.L()->arow->adjlist[1]; q < f.L()->arow->adjlist[2]; ++q)
        if (f.L()->arow->subs[q] == 0) f.L()->arow->vals[q] = -3.0;
    EXPECT_EQ(lpdata_check_SClist_i(0, f.L(), f.I(), f.d.lb.data(), f.d.ub.data(), f.d.rhs.data(), &r.sc, nullptr),
              1);
    EXPECT_EQ(r.sc.entries[0].loratio, 3.0);
    // entry indices outside the list, and removed columns
    EXPECT_EQ(lpdata_check_SClist_i(1, f.L(), f.I(), f.d.lb.data(), f.d.ub.data(), f.d.rhs.data(), &r.sc, nullptr),
              0);
    EXPECT_EQ(lpdata_check_SClist_i(-1, f.L(), f.I(), f.d.lb.data(), f.d.ub.data(), f.d.rhs.data(), &r.sc, nullptr),
              0);
    const std::vector<int> colstat{2, 1};
    EXPECT_EQ(
        lpdata_check_SClist_i(0, f.L(), f.I(), f.d.lb.data(), f.d.ub.data(), f.d.rhs.data(), &r.sc, colstat.data()),
        0);
}

TEST(SClist, ControlledOnceSingleSwitchAndNoCandidate)
{
    {
        // two switches on one x: only the first is entered
        Dense d;
        d.cost = {0, 0, 0};
        d.a = {{-10, 0, 1}, {-2, 0, 1}, {0, -10, 1}, {0, -2, 1}};
        d.types = "LGLG";
        d.rhs = {0, 0, 0, 0};
        d.lb = {0, 0, 0};
        d.ub = {1, 1, 10};
        d.vartypes = "BBC";
        Fx f(d);
        f.L()->cflag[0] |= LPD_CF_SWITCH, f.L()->cflag[1] |= LPD_CF_SWITCH, f.L()->cflag[2] |= LPD_CF_CONTROLLED;
        ScRun r;
        ASSERT_EQ(r.build(f), 1);
        EXPECT_EQ(r.sc.entries[0].swcol, 0);
        EXPECT_EQ(r.sc.entry_of[1], 0);
    }
    {
        // x - 5y <= 0, x integer in [0, 5], y paying 3: entered with a model only
        Dense d;
        d.cost = {3, 0};
        d.a = {{-5, 1}};
        d.types = "L";
        d.rhs = {0};
        d.lb = {0, 0};
        d.ub = {1, 5};
        d.vartypes = "BI";
        Fx f(d);
        ASSERT_TRUE(f.L()->cflag[0] & LPD_CF_SWITCH);
        ASSERT_TRUE(f.L()->cflag[1] & LPD_CF_CONTROLLED);
        ScRun r;
        ASSERT_EQ(r.build(f), 1);
        const SClist_entry want{0, 1, -1, -1, 1.0};
        EXPECT_TRUE(r.sc.entries[0] == want);
        EXPECT_FALSE(f.L()->rflag[0] & LPD_RF_SCPAIR);
        // a single-switch entry has no rows to re-validate
        EXPECT_EQ(
            lpdata_check_SClist_i(0, f.L(), f.I(), f.d.lb.data(), f.d.ub.data(), f.d.rhs.data(), &r.sc, nullptr), 0);
        ScRun s;
        EXPECT_EQ(s.build(f, false), 0);
    }
    {
        // nothing marked controlled: 0, nothing allocated
        Fx f(one_pair());
        for (int j = 0; j < f.n; ++j) f.L()->cflag[j] &= ~LPD_CF_CONTROLLED;
        ScRun r;
        EXPECT_EQ(r.build(f), 0);
        EXPECT_EQ(r.sc.entries, nullptr);
        EXPECT_EQ(r.sc.entry_of, nullptr);
    }
}

TEST(SClist, GrowthAndAllocationFailures)
{
    Fx f(three_pairs());
    for (int j = 3; j < 6; ++j) ASSERT_TRUE(f.L()->cflag[j] & LPD_CF_CONTROLLED);
    const auto expect_pairs = [](const SClist &sc, int len) {
        for (int p = 0; p < len; ++p) {
            const SClist_entry want{p, 3 + p, 2 * p + 1, 2 * p, 2.0 + p};
            EXPECT_TRUE(sc.entries[p] == want) << "entry " << p;
        }
    };
    const auto only_first_candidate = [&] {
        f.L()->cflag[4] &= ~LPD_CF_CONTROLLED;
        f.L()->cflag[5] &= ~LPD_CF_CONTROLLED;
    };
    {
        // one candidate column: room for one entry, the rest comes from growth
        only_first_candidate();
        ScRun r;
        ASSERT_EQ(r.build(f), 3);
        EXPECT_EQ(r.sc.cap, 1001);
        expect_pairs(r.sc, 3);
        // a rebuild reuses the grown list
        only_first_candidate();
        EXPECT_EQ(r.build(f), 3);
        EXPECT_EQ(r.sc.cap, 1001);
        expect_pairs(r.sc, 3);
    }
    {
        // the growth fails: the entries built so far, the list valid
        only_first_candidate();
        ScRun r;
        kxi_test_fail_alloc_from(3);
        const int len = r.build(f);
        kxi_test_fail_alloc_from(0);
        EXPECT_EQ(len, 1);
        EXPECT_EQ(r.sc.len, 1);
        EXPECT_LE(r.sc.len, r.sc.cap);
        expect_pairs(r.sc, 1);
    }
    for (int k : {1, 2}) {
        // the first allocations fail: 0, the list consistent
        ScRun r;
        kxi_test_fail_alloc_from(k);
        const int len = r.build(f);
        kxi_test_fail_alloc_from(0);
        EXPECT_EQ(len, 0) << k;
        EXPECT_EQ(r.sc.len, 0);
        EXPECT_LE(r.sc.len, r.sc.cap);
        EXPECT_EQ(r.sc.cap == 0, r.sc.entries == nullptr);
    }
    SClist zero{};
    lpdata_delete_SClist(&zero);
    lpdata_delete_SClist(&zero);
    lpdata_delete_SClist(nullptr);
}

/* Semi-free rows: the fixture's colcla is overwritten where a case needs a
 * one-way class, so each case states its own classes. */
struct SemiCase {
    const char *name;
    Dense d;
    std::vector<int> cls;       /* class per column, 0 keeps the computed one */
    int pre_flag_row0;          /* rflag bits set on row 0 before the call */
    int want_result;
    std::vector<int> want_semi; /* 1 when the row ends semi-free */
    std::vector<int> want_cls;  /* class per column after the call, -1 unchanged */
    bool want_only_flag;        /* column 1 meets only semi-free or ignored rows */
};

Dense rows(std::vector<std::vector<double>> a, const char *types, std::vector<double> rhs, std::vector<double> lb,
           std::vector<double> ub, std::vector<double> cost = {})
{
    Dense d;
    d.a = std::move(a);
    d.types = types;
    d.rhs = std::move(rhs);
    d.lb = std::move(lb);
    d.ub = std::move(ub);
    d.cost = cost.empty() ? std::vector<double>(d.lb.size(), 0.0) : cost;
    return d;
}

TEST(SemiFreeRows, Table)
{
    /* y (the last column) is an ordinary column locked both ways: down by
     * row 0 or 1 and up by y <= 0.5 or y >= 0.5 rows */
    const std::vector<SemiCase> cases = {
        {"class 3 unbounded below in a <= row: semi-free at once",
         rows({{1, 1}, {0, 1}}, "LG", {5, 0.5}, {-1e30, 0}, {10, 1}), {3, 0}, 0, 1, {1, 0}, {3, 18}, false},
        {"nearly free >= row (g 9, D 8)", rows({{2, 1}, {0, 1}}, "GL", {9, 0.5}, {0, 0}, {4, 1}), {4, 0}, 0, 1,
         {0, 0}, {4, 19}, false},
        {"semi-free >= row (g 10, D 10)", rows({{2, 1}, {0, 1}}, "GL", {10, 0.5}, {0, 0}, {5, 1}), {4, 0}, 0, 1,
         {1, 0}, {4, 17}, false},
        {"other column unbounded on the binding side",
         rows({{2, 1}, {0, 1}}, "GL", {10, 0.5}, {0, -1e30}, {5, 1}), {4, 0}, 0, 0, {0, 0}, {-1, -1}, false},
        {"row marked by the column classes never examined", rows({{2, 1}, {0, 1}}, "GL", {10, 0.5}, {0, 0}, {5, 1}),
         {4, 0}, LPD_RF_DEFINED, 0, {0, 0}, {-1, -1}, false},
        {"unsafe row: the sums are not used", rows({{2, 1}, {0, 1}}, "GL", {10, 0.5}, {0, 0}, {5, 1}), {4, 0},
         LPD_RF_UNSAFE, 0, {0, 0}, {-1, -1}, false},
        {"unsafe row: an unbounded free direction still marks",
         rows({{2, 1}, {0, 1}}, "GL", {10, 0.5}, {0, 0}, {1e30, 1}), {4, 0}, LPD_RF_UNSAFE, 1, {1, 0}, {4, 17},
         false},
        {"two one-way columns reach one row: counted once",
         rows({{1, 1, 1}, {0, 0, 1}}, "LG", {5, 0.5}, {-1e30, -1e30, 0}, {10, 10, 1}), {3, 3, 0}, 0, 1, {1, 0},
         {3, 3, 18}, false},
        {"a column whose only rows are semi-free",
         rows({{1, 1}, {-2, 1}}, "LG", {5, 1}, {-1e30, 0}, {1e30, 1}), {3, 0}, 0, 2, {1, 1}, {3, 17}, true},
        {"the same under a negative cost",
         rows({{1, 1}, {-2, 1}}, "LG", {5, 1}, {-1e30, 0}, {1e30, 1}, {0, -1}), {3, 0}, 0, 2, {1, 1}, {3, 18}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Fx f(c.d);
        for (int j = 0; j < f.n; ++j)
            if (c.cls[j]) f.L()->colcla[j] = static_cast<int16_t>(c.cls[j]);
        ASSERT_EQ(f.L()->colcla[f.n - 1], 6);
        for (int i = 0; i < f.m; ++i) f.L()->rflag[i] &= ~LPD_RF_DEFINED; /* isolates the cases from phase 4 */
        f.L()->rflag[0] |= c.pre_flag_row0;
        f.L()->rflag[1] |= LPD_RF_IMPLMARK | LPD_RF_SEMIFREE; /* left over: cleared at the start */
        const std::vector<int16_t> before(f.L()->colcla, f.L()->colcla + f.n);
        const int got = lpdata_set_semi_free_row(f.model, f.L(), f.L()->colcla, f.L()->rclass, nullptr, nullptr,
                                                 f.d.lb.data(), f.d.ub.data(), nullptr, nullptr);
        EXPECT_EQ(got, c.want_result);
        for (int i = 0; i < f.m; ++i) {
            EXPECT_EQ((f.L()->rflag[i] & LPD_RF_SEMIFREE) != 0, c.want_semi[i] != 0) << "row " << i;
            EXPECT_FALSE(f.L()->rflag[i] & (LPD_RF_NEARFREE | LPD_RF_IMPLMARK)) << "row " << i;
        }
        for (int j = 0; j < f.n; ++j)
            EXPECT_EQ(f.L()->colcla[j], c.want_cls[j] < 0 ? before[j] : c.want_cls[j]) << "column " << j;
        EXPECT_EQ((f.L()->cflag[f.n - 1] & LPD_CF_FREEROWS_ONLY) != 0, c.want_only_flag);
    }
}

}  // namespace
