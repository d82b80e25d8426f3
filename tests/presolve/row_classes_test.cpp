/* Row classes of the MIP presolve: the one-row classifier's rules, the
 * all-rows pass (fixed columns, class 26 turned into 6) and the codes on
 * real models checked against their definitions. */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "env/memory.h"
#include "mip/data/mip_fixture.h"
#include "presolve/mip_presolve_fixture.h"
#include "presolve/mip/toolkit.h"

namespace {

struct Row {
    const char *what;
    std::vector<double> a;
    const char *type;
    double rhs;
    std::string vt;             /* B binary, I integer [0, 5], C continuous [0, ub] */
    std::vector<double> ub;     /* upper bounds, 1 by default */
    int want;
};

struct Fixture {
    mipfx::Model model;
    mippre_fx::Work w;
    explicit Fixture(const mipfx::Dense &d)
    {
        EXPECT_EQ(model.load(d), 0);
        EXPECT_EQ(w.setup(model), 0);
    }
};

mipfx::Dense dense(const Row &r)
{
    mipfx::Dense d;
    const size_t n = r.a.size();
    d.cost.assign(n, 1.0);
    d.a = {r.a};
    d.types = r.type;
    d.rhs = {r.rhs};
    d.lb.assign(n, 0.0);
    d.ub = r.ub.empty() ? std::vector<double>(n, 1.0) : r.ub;
    for (size_t j = 0; j < n; ++j) {
        const char c = r.vt.empty() ? 'B' : r.vt[j];
        d.vartypes += c;
        if (c == 'I' && r.ub.empty()) d.ub[j] = 5;
    }
    return d;
}

TEST(RowClasses, OneRowRules)
{
    const Row rows[] = {
        {"packing", {1, 1, 1}, "L", 1, "", {}, 3},
        {"packing as equality", {1, 1, 1}, "E", 1, "", {}, 3},
        {"x1 - x2 <= 0", {1, -1}, "L", 0, "", {}, 3},
        {"negated packing >= 2", {1, 1, 1}, "G", 2, "", {}, 15},
        {"negated packing = 2", {1, 1, 1}, "E", 2, "", {}, 15},
        {"covering", {1, 1, 1}, "G", 1, "", {}, 4},
        {"covering from <=", {-1, -1, -1}, "L", -1, "", {}, 22},
        {"x1 + x2 - x3 <= 1", {1, 1, -1}, "L", 1, "", {}, 22},
        {"x1 + x2 + x3 <= 2", {1, 1, 1}, "L", 2, "", {}, 22},
        {"unit knapsack", {1, 1, 1, 1}, "L", 2, "", {}, 1},
        {"2 x1 + 3 x2 <= 4", {2, 3}, "L", 4, "", {}, 2},
        {"fractional rhs", {1, 1, 1}, "L", 1.5, "", {}, 2},
        {"plant location", {1, 1, 1, -3}, "L", 0, "", {}, 6},
        {"plant location as equality", {1, 1, 1, -3}, "E", 0, "", {}, 6},
        {"plant location >=", {-1, -1, -1, 3}, "G", 0, "", {}, 6},
        {"equality plant form", {1, 1, 1, 2}, "E", 3, "", {}, 26},
        {"one non-unit, no plant", {1, 1, 2}, "L", 3, "", {}, 23},
        {"one non-unit balancing the rest", {1, 1, 2}, "L", 2, "", {}, 6},
        {"disaggregation equal", {1, 1, -5}, "L", 0, "CCB", {2, 3, 1}, 19},
        {"disaggregation equal >=", {-1, -1, 5}, "G", 0, "CCB", {2, 3, 1}, 19},
        {"disaggregation covered", {1, 1, -6}, "L", 0, "CCB", {2, 3, 1}, 7},
        {"disaggregation covered >=", {-1, -1, 6}, "G", 0, "CCB", {2, 3, 1}, 7},
        {"disaggregation short", {1, 1, -4}, "L", 0, "CCB", {2, 3, 1}, 27},
        {"disaggregation short >=", {-1, -1, 4}, "G", 0, "CCB", {2, 3, 1}, 27},
        {"one binary one other", {1, 1}, "L", 1, "BC", {1, 4}, 12},
        {"continuous equal", {2, 2}, "L", 3, "CC", {4, 4}, 24},
        {"continuous unequal", {2, 3}, "L", 3, "CC", {4, 4}, 16},
        {"integer and continuous", {1, 1}, "L", 3, "IC", {5, 4}, 17},
        {"integer and two continuous", {1, 1, 1}, "L", 3, "ICC", {5, 4, 4}, 33},
        {"mixed", {1, 1, 1}, "L", 3, "IIC", {5, 5, 4}, 9},
        {"one binary, integers and continuous", {1, 1, 1, 1}, "L", 3, "IICB", {5, 5, 4, 1}, 8},
        {"general integers, units", {1, -1, 1}, "L", 3, "IIB", {}, 28},
        {"general integers", {2, -1, 1}, "L", 3, "IIB", {}, 25},
        {"single entry", {3}, "L", 2, "I", {}, 11},
        {"redundant", {1, 1}, "L", 2, "", {}, 10},
    };
    for (const Row &r : rows) {
        Fixture f(dense(r));
        int status = 9, flags = 0;
        EXPECT_EQ(mip_rowclass_irow(&f.w.pd, &f.w.pam, &status, &flags, 0), r.want) << r.what;
        EXPECT_EQ(status, 0) << r.what;
    }
}

TEST(RowClasses, StatusFlagsAndFixedRows)
{
    /* all columns fixed: 10 */
    {
        Row r{"fixed", {1, 1}, "E", 1, "", {}, 0};
        Fixture f(dense(r));
        f.w.pd.lb[0] = f.w.pd.ub[0] = 1;
        f.w.pd.lb[1] = f.w.pd.ub[1] = 0;
        EXPECT_EQ(mip_rowclass_irow(&f.w.pd, &f.w.pam, nullptr, nullptr, 0), 10);
    }
    /* minimum activity above the right-hand side: status -1 */
    {
        Row r{"infeasible", {1, 1}, "L", 3, "CC", {4, 4}, 0};
        mipfx::Dense d = dense(r);
        d.lb = {2, 2};
        Fixture f(d);
        int status = 0, flags = 0;
        mip_rowclass_irow(&f.w.pd, &f.w.pam, &status, &flags, 0);
        EXPECT_EQ(status, -1);
        EXPECT_EQ(flags & 1, 1);
    }
    /* a fractional coefficient on a non-binary clears the integral flag */
    {
        Row r{"fractional", {1, 1.5}, "L", 4, "IC", {5, 4}, 0};
        Fixture f(dense(r));
        int status = 0, flags = 0;
        mip_rowclass_irow(&f.w.pd, &f.w.pam, &status, &flags, 0);
        EXPECT_EQ(flags & 1, 0);
    }
}

TEST(RowClasses, AllRowsPassRemovesFixedColumnsAndTurnsPlantRows)
{
    /* row 0 the equality plant form (26), row 1 with a fixed column */
    mipfx::Dense d;
    d.cost = {1, 1, 1, 1, 1};
    d.a = {{1, 1, 1, 2, 0}, {1, 0, 0, 0, 1}};
    d.types = "EL";
    d.rhs = {3, 4};
    d.lb = {0, 0, 0, 0, 2};
    d.ub = {1, 1, 1, 1, 2};
    d.vartypes = "BBBBC";
    struct Case {
        bool with_stack;
        uint64_t fail;
        int want_rc;
    } cases[] = {{false, 0, 0}, {true, 0, 0}, {true, 1, 3}};
    for (const Case &c : cases) {
        Fixture f(d);
        mippre_fx::Work &w = f.w;
        deallocate_poststack(&w.stack);
        ASSERT_EQ(allocate_poststack(&w.stack, 0), 1);
        std::vector<int> p(2 * w.n + 2);
        std::vector<double> q(2 * w.n + w.m + 2);
        int status = 9;
        kxi_test_fail_alloc_from(c.fail);
        const int rc = mip_rowclass(&w.pd, c.with_stack ? &w.stack : nullptr, &w.pam, &w.sz, p.data(), q.data(),
                                    &status, 0, 0);
        kxi_test_fail_alloc_from(0);
        EXPECT_EQ(rc, c.want_rc);
        if (rc) continue;
        EXPECT_EQ(w.colstat[4], c.with_stack ? -1 : 1);
        EXPECT_EQ(w.pd.nfixrm, c.with_stack ? 1 : 0);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(w.lp.rclass[0], 6);
        EXPECT_EQ(w.pd.rhs[0], -3.0);
        EXPECT_TRUE(w.lp.rflag[0] & LPD_RF_UNSAFE);
        EXPECT_EQ(w.lp.acol->vals[w.lp.acol->adjlist[3]], -2.0);
        EXPECT_TRUE(w.consistent());
    }
}

TEST(RowClasses, CodesOnRealModelsFitTheirDefinitions)
{
    for (const auto &mm : mipfx::ci_models()) {
        mipfx::Model model;
        ASSERT_EQ(model.read(mm.file), 0);
        mippre_fx::Work w;
        ASSERT_EQ(w.setup(model), 0);
        std::vector<int> p(2 * w.n + 2);
        std::vector<double> q(2 * w.n + w.m + 2);
        int status = 9;
        ASSERT_EQ(mip_rowclass(&w.pd, &w.stack, &w.pam, &w.sz, p.data(), q.data(), &status, 0, 0), 0) << mm.name;
        EXPECT_GE(status, 0) << mm.name;
        const lmat *ar = w.lp.arow;
        for (int i = 0; i < w.m; ++i) {
            const int code = w.lp.rclass[i];
            int nbin = 0, ncont = 0, nother = 0;
            bool integral = true;
            for (int t = ar->adjlist[i]; t < ar->adjlist[i + 1]; ++t) {
                const int j = ar->subs[t];
                const double a = ar->vals[t];
                if (a == 0.0 || w.colstat[j] < 0 || w.pd.lb[j] == w.pd.ub[j]) continue;
                const int e = w.ip.col2int[j];
                const bool bin = e >= 0 && w.ip.ilb[e] == 0 && w.ip.iub[e] == 1;
                nbin += bin;
                ncont += e < 0;
                nother += !bin;
                if (std::fabs(a - std::round(a)) > 1e-9) integral = false;
            }
            const std::string at = mm.name + " row " + std::to_string(i) + " class " + std::to_string(code);
            switch (code) {
            case 1: case 2: case 3: case 4: case 6: case 15: case 22: case 23: case 26:
                EXPECT_EQ(nother, 0) << at;
                break;
            case 16: case 24:
                EXPECT_EQ(ncont, nbin + nother) << at;
                EXPECT_EQ(nbin, 0) << at;
                break;
            case 12:
                EXPECT_EQ(nbin, 1) << at;
                EXPECT_EQ(nother + nbin, 2) << at;
                break;
            default:
                break;
            }
            if (w.lp.rflag[i] & LPD_RF_INTCOEF) {
                EXPECT_TRUE(integral) << at;
            }
        }
        EXPECT_TRUE(w.consistent()) << mm.name;
    }
}

}  // namespace
