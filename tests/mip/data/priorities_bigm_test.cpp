/* Equality-based branching priorities; big-M binaries, the exact-integrality
 * test and the coefficient ratios of the rows. */
#include <gtest/gtest.h>

#include <vector>

#include "root_fixture.h"

namespace {

using mipfx::Dense;
using rootph::Fx;

Dense model(std::vector<std::vector<double>> a, const char *types, std::vector<double> rhs, std::string vt,
            std::vector<double> lb = {}, std::vector<double> ub = {}, std::vector<double> cost = {})
{
    Dense d;
    d.a = std::move(a);
    d.types = types;
    d.rhs = std::move(rhs);
    d.vartypes = std::move(vt);
    const size_t n = d.vartypes.size();
    d.lb = lb.empty() ? std::vector<double>(n, 0.0) : lb;
    d.ub = ub;
    if (d.ub.empty())
        for (char c : d.vartypes) d.ub.push_back(c == 'B' ? 1.0 : c == 'I' ? 10.0 : 1e30);
    d.cost = cost.empty() ? std::vector<double>(n, 0.0) : cost;
    return d;
}

std::vector<int> priorities(Fx &f, std::vector<int> prio, const std::vector<double> &xval = {})
{
    lpdata_set_varpriority_eq(f.L(), f.I(), f.d.lb.data(), f.d.ub.data(), f.model, f.L()->rclass, prio.data(),
                              xval.empty() ? nullptr : xval.data());
    return prio;
}

TEST(EqualityPriorities, Table)
{
    struct Case {
        const char *name;
        Dense d;
        std::vector<int> force_class; /* per row, 0 keeps the computed class */
        std::vector<int> prio, want;
        std::vector<double> xval;
    };
    /* x0 + x1 + x2 = 2 and x0 + x3 + x4 = 2; x1, x2 in a third row, so x0 is no longer than they are */
    const auto shared = [](bool long_tail) {
        std::vector<std::vector<double>> a = {{1, 1, 1, 0, 0}, {1, 0, 0, 1, 1}, {0, 1, 1, 0, 0}};
        std::string t = "EEL";
        std::vector<double> rhs = {2, 2, 2};
        if (long_tail) a.push_back({0, 0, 0, 1, 1}), t += "L", rhs.push_back(2);
        return model(a, t.c_str(), rhs, "BBBBB");
    };
    const std::vector<Case> cases = {
        {"one column of each row promoted; a shorter column takes the second row",
         shared(false), {1, 1, 0}, {0, 0, 0, 0, 0}, {-1, 0, 0, -1, 0}, {}},
        {"the shared column stays the second row's pick", shared(true), {1, 1, 0, 0}, {0, 0, 0, 0, 0},
         {-1, 0, 0, 0, 0}, {}},
        {"columns at the smallest priority lifted to the row's other one",
         model({{1, 1, 1}}, "E", {1}, "BBB"), {1}, {0, 5, 5}, {-1, 5, 5}, {}},
        {"a column at another negative priority keeps the row out",
         model({{1, 1, 1}, {0, 1, 1}}, "EE", {1, 1}, "BBB"), {1, 1}, {-3, 0, 0}, {-3, -4, 0}, {}},
        {"a coefficient of 2 in a plant-location row takes no part",
         model({{2, 1, 1}}, "E", {2}, "BBB"), {6}, {0, 0, 0}, {0, -1, 0}, {}},
        {"without a solution: the shorter column", model({{1, 1, 1}, {1, 0, 0}}, "EL", {1, 1}, "BBB"), {1, 0},
         {0, 0, 0}, {0, -1, 0}, {}},
        {"with a solution: the more fractional column", model({{1, 1, 1}, {1, 0, 0}}, "EL", {1, 1}, "BBB"), {1, 0},
         {0, 0, 0}, {0, 0, -1}, {0.5, 0.0, 0.4}},
        {"a continuous column has range 0 and never wins on range",
         model({{1, 1}, {0, 1}}, "EL", {1, 1}, "CB", {}, {1, 1}), {1, 0}, {0, 0}, {0, -1}, {}},
        {"two continuous columns: the first preferred one", model({{1, 1}}, "E", {1}, "CC", {}, {1, 1}), {1},
         {0, 0}, {-1, 0}, {}},
        {"inequality row of one-way general integers", model({{1, 1}}, "L", {10}, "II"), {28}, {0, 0}, {-1, 0},
         {}},
        {"the same with a short binary range", model({{1, 1}}, "L", {1}, "II", {}, {1, 1}), {28}, {0, 0}, {0, 0},
         {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Fx f(c.d);
        for (size_t i = 0; i < c.force_class.size(); ++i)
            if (c.force_class[i]) f.L()->rclass[i] = static_cast<uint8_t>(c.force_class[i]);
        EXPECT_EQ(priorities(f, c.prio, c.xval), c.want);
    }
    Fx f(model({{1, 1, 1}}, "E", {1}, "BBB"));
    lpdata_set_varpriority_eq(f.L(), f.I(), f.d.lb.data(), f.d.ub.data(), f.model, f.L()->rclass, nullptr, nullptr);
}

/* ---- big-M binaries ---- */

struct BigM {
    std::vector<int> work;
    int run(Fx &f, bool second, double M, double R)
    {
        work.assign(f.n + 16, 0);
        return second ? lpdata_find_bigM_vars2(f.L(), f.I(), f.d.lb.data(), f.d.ub.data(), f.d.rhs.data(), work.data(),
                                               M, R)
                      : lpdata_find_bigM_vars(f.L(), f.I(), f.d.lb.data(), f.d.ub.data(), f.d.rhs.data(), work.data(),
                                              M, R);
    }
};

TEST(BigMBinaries, Table)
{
    struct Case {
        const char *name;
        Dense d;
        int row_class; /* forced on row 0, 0 keeps it */
        double M, R;
        int want; /* marked column, -1 none */
    };
    const std::vector<Case> cases = {
        {"x - 1e7 z <= 0", model({{1, -1e7}}, "L", {0}, "CB", {}, {1e8, 1}), 7, 1e4, 100, 1},
        {"the same with right-hand side 5e9", model({{1, -1e7}}, "L", {5e9}, "CB", {}, {1e10, 1}), 7, 1e4, 100, -1},
        {"a fixed column moves into Y (small)", model({{2, -1e7}}, "L", {0}, "CB", {3, 0}, {3, 1}), 7, 1e4, 100, 1},
        {"a fixed column moves into Y (large)", model({{2, -1e7}}, "L", {0}, "CB", {3e6, 0}, {3e6, 1}), 7, 1e4, 100,
         -1},
        {"a row of another class", model({{1, -1e7}}, "L", {0}, "CB", {}, {1e8, 1}), 2, 1e4, 100, -1},
        {"fixed charge: positive cost opens y", model({{1, -50}}, "L", {0}, "CB", {}, {}, {0, 5}), 0, 1e4, 10, 1},
        {"fixed charge: a negative cost does not", model({{1, -50}}, "L", {0}, "CB", {}, {}, {0, -5}), 0, 1e4, 10,
         -1},
        {"fixed charge: ratio below R", model({{1, -50}}, "L", {0}, "CB", {}, {}, {0, 5}), 0, 1e4, 100, -1},
        {"M at infinity", model({{1, -1e7}}, "L", {0}, "CB", {}, {1e8, 1}), 7, 1e30, 100, -1},
        {"no integer column", model({{1, -1e7}}, "L", {0}, "CC", {}, {1e8, 1}), 7, 1e4, 100, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        for (bool second : {false, true}) {
            Fx f(c.d);
            if (c.row_class) f.L()->rclass[0] = static_cast<uint8_t>(c.row_class);
            const int bit = second ? LPD_CF_BIGM2 : LPD_CF_BIGM, other = second ? LPD_CF_BIGM : LPD_CF_BIGM2;
            BigM b;
            EXPECT_EQ(b.run(f, second, c.M, c.R), c.want >= 0 ? 1 : 0);
            for (int j = 0; j < f.n; ++j) {
                EXPECT_EQ((f.L()->cflag[j] & bit) != 0, j == c.want) << "column " << j;
                EXPECT_FALSE(f.L()->cflag[j] & other);
            }
            EXPECT_EQ(b.run(f, second, c.M, c.R), 0);
        }
    }
}

TEST(ExactIntegrality, Table)
{
    /* x0 + 2 x1 + s = 4 with general integers x and a continuous s */
    struct Case {
        const char *name;
        Dense d;
        int want;
    };
    const auto row = [](double slb, double sub) {
        return model({{1, 2, 1}}, "E", {4}, "IIC", {0, 0, slb}, {10, 10, sub});
    };
    const std::vector<Case> cases = {
        {"unit slack with integral bounds", row(0, 3), 1},
        {"unit slack without an upper bound", row(0, 1e30), 1},
        {"unit slack with a fractional bound", row(0, 2.5), 0},
        {"continuous column with a second entry",
         model({{1, 2, 1}, {0, 1, 1}}, "EL", {4, 8}, "IIC", {}, {10, 10, 3}), 0},
        {"continuous column with coefficient 2", model({{1, 2, 2}}, "E", {4}, "IIC", {}, {10, 10, 3}), 0},
        {"fractional coefficients", model({{1, 2.5, 1}}, "E", {4}, "IIC", {}, {10, 10, 3}), 0},
        {"a row of an excluded class", model({{1, 1, 0.5}}, "L", {1}, "BBC", {}, {1, 1, 3}), 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Fx f(c.d);
        if (std::string(c.name) == "a row of an excluded class") f.L()->rclass[0] = 3;
        EXPECT_EQ(lpdata_check_if_zero_tol_prg(f.L(), f.I(), f.model, f.d.lb.data(), f.d.ub.data()), c.want);
        f.L()->has_nl = 1;
        EXPECT_EQ(lpdata_check_if_zero_tol_prg(f.L(), f.I(), f.model, f.d.lb.data(), f.d.ub.data()), 0);
    }
}

TEST(CoefficientRatios, RowsAndMasks)
{
    Fx f(model({{1, 1000, 0}, {0, 2, 4}, {3, 0, 0}}, "LLL", {5, 5, 5}, "CCC", {}, {1, 1, 1}));
    std::vector<double> rmax(3, -1.0);
    lpdata_set_rmax(f.L(), rmax.data(), nullptr);
    EXPECT_EQ(rmax, (std::vector<double>{1000, 4, 3}));
    EXPECT_EQ(f.L()->rratio_max, 1000.0);
    EXPECT_EQ(f.L()->rratio_row, 0);
    // a masked column leaves the largest coefficient but not the ratio
    const std::vector<int> colstat{1, -1, 1};
    lpdata_set_rmax(f.L(), rmax.data(), colstat.data());
    EXPECT_EQ(rmax, (std::vector<double>{1, 4, 3}));
    EXPECT_EQ(f.L()->rratio_max, 1000.0);
    // an explicit zero entry gives no ratio
    const lmat *ar = f.L()->arow;
    ar->vals[ar->adjlist[0]] = 0.0;
    lpdata_set_rmax(f.L(), rmax.data(), nullptr);
    EXPECT_EQ(rmax[0], 1000.0);
    EXPECT_EQ(f.L()->rratio_max, 2.0);
    EXPECT_EQ(f.L()->rratio_row, 1);
    ar->vals[ar->adjlist[1]] = 0.0;
    lpdata_set_rmax(f.L(), rmax.data(), nullptr);
    EXPECT_EQ(f.L()->rratio_max, 1.0);
    EXPECT_EQ(f.L()->rratio_row, -1);
}

}  // namespace
