/* All-different constraints and the Gray encoding of SOS2 sets in the
 * reformulation, and the partial MIP start while a model is reformulated. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "korva.h"
#include "mip/entry/gray_code.h"
#include "mip/entry/reform_fixture.h"
#include "model/model.h"
#include "model/prep_model.h"

namespace {

using namespace reformfx;

int counts(KXmodel model, int *m, int *n)
{
    KXgetInfo(model, KX_IINFO_NUM_CONS, m);
    return KXgetInfo(model, KX_IINFO_NUM_VARS, n);
}

struct Alldiff {
    std::vector<std::vector<int>> cols;
    std::vector<int> lo, hi;
};

int load_alldiff(KXmodel model, const Alldiff &a)
{
    std::vector<int> dim, beg{0}, vars;
    for (auto &c : a.cols) {
        dim.push_back(static_cast<int>(c.size()));
        vars.insert(vars.end(), c.begin(), c.end());
        beg.push_back(static_cast<int>(vars.size()));
    }
    return KXloadALLDIFFData(model, static_cast<int>(a.cols.size()), dim.data(), a.lo.data(), a.hi.data(),
                             beg.data(), vars.data());
}

TEST(AlldiffReform, FormsChosenByMethodAndTakenAway)
{
    struct Case {
        const char *what;
        int method, n;
        double ub;
        Alldiff ad;
        int rows, cols;
    } cases[] = {
        {"assignment by default: n 3 on [1, 3]", -1, 3, 3, {{{0, 1, 2}}, {1}, {3}}, 6 + 3, 9},
        {"sequencing by default: n 2 on [0, 100]", -1, 2, 100, {{{0, 1}}, {0}, {100}}, 2, 1},
        {"method 1 sequencing: n 3 on [1, 3]", 1, 3, 3, {{{0, 1, 2}}, {1}, {3}}, 6, 3},
        {"method 2 assignment: n 2 on [0, 100]", 2, 2, 100, {{{0, 1}}, {0}, {100}}, 4 + 101, 202},
        {"one column adds nothing", -1, 2, 3, {{{1}}, {0}, {3}}, 0, 0},
        {"one column adds nothing under method 1", 1, 2, 3, {{{1}}, {0}, {3}}, 0, 0},
        /* column 1 shared: one pair of rows and one set of w for it */
        {"shared column", -1, 3, 3, {{{0, 1}, {1, 2}}, {1, 1}, {3, 3}}, 6 + 3 + 3, 9},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        mipfx::Model model;
        mipfx::Dense d = plain(c.n, c.ub);
        d.vartypes.assign(c.n, 'I');
        ASSERT_EQ(model.load(d), 0);
        ASSERT_EQ(load_alldiff(model, c.ad), 0);
        ASSERT_EQ(KXsetModelIntParameter(model, KX_IPARAM_MIP_ALLDIFF_METHOD, c.method), 0);
        const Data before(model);
        ASSERT_EQ(bnb_add_sets_prob(model, nullptr), 0);
        int m = 0, n = 0;
        counts(model, &m, &n);
        EXPECT_EQ(m, 1 + c.rows);
        EXPECT_EQ(n, c.n + c.cols);
        const Data during(model);
        for (int j = c.n; j < n; ++j) {
            EXPECT_EQ(during.vt[j], 'B');
            EXPECT_EQ(during.lo[j], 0);
            EXPECT_EQ(during.up[j], 1);
        }
        if (std::string(c.what) == "shared column") {
            /* w of column 1 (columns 6..8): its two rows and one value row
             * of each constraint */
            for (int j = 6; j < 9; ++j) EXPECT_EQ(during.beg[j + 1] - during.beg[j], 4);
            /* w of column 0 (value 2): rows 1, 2 and the value row of 2 */
            EXPECT_EQ(during.row[during.beg[4]], 1);
            EXPECT_EQ(during.a[during.beg[4] + 1], -2);
            EXPECT_EQ(during.row[during.beg[4] + 2], 7 + 1);
        }
        bnb_del_sets_prob(model);
        EXPECT_TRUE(Data(model) == before);
    }
}

TEST(AlldiffReform, WidenedBoundsComeBackAfterTheRemoval)
{
    mipfx::Model model;
    mipfx::Dense d = plain(3, 3);
    d.vartypes = "III";
    ASSERT_EQ(model.load(d), 0);
    ASSERT_EQ(load_alldiff(model, {{{0, 1, 2}}, {1}, {3}}), 0);
    /* the user widens a member after loading */
    const int j = 0;
    const double lo = -5, up = 9;
    ASSERT_EQ(KXmodifyLowerBounds(model, 1, &j, &lo), 0);
    ASSERT_EQ(KXmodifyUpperBounds(model, 1, &j, &up), 0);
    const Data before(model);
    ASSERT_EQ(bnb_add_sets_prob(model, nullptr), 0);
    const Data during(model);
    EXPECT_EQ(during.lo[0], 1);
    EXPECT_EQ(during.up[0], 3);
    bnb_del_sets_prob(model);
    EXPECT_TRUE(Data(model) == before);
}

/* min c'x over integers in [0, 3] with x0 + x1 <= 4 and all three
 * different: brute force against the solve under each method. */
TEST(AlldiffReform, SolveMeetsTheBruteForceOptimum)
{
    const double cost[3] = {-2, -3, -1};
    double best = 1e30;
    for (int a = 0; a <= 3; ++a)
        for (int b = 0; b <= 3; ++b)
            for (int c = 0; c <= 3; ++c)
                if (a != b && b != c && a != c && a + b <= 4)
                    best = std::min(best, cost[0] * a + cost[1] * b + cost[2] * c);
    for (int method : {-1, 1, 2}) {
        SCOPED_TRACE(method);
        mipfx::Model model;
        mipfx::Dense d;
        d.cost.assign(cost, cost + 3);
        d.a = {{1, 1, 0}};
        d.types = "L";
        d.rhs = {4};
        d.lb.assign(3, 0);
        d.ub.assign(3, 3);
        d.vartypes = "III";
        ASSERT_EQ(model.load(d), 0);
        ASSERT_EQ(load_alldiff(model, {{{0, 1, 2}}, {0}, {3}}), 0);
        ASSERT_EQ(KXsetModelIntParameter(model, KX_IPARAM_MIP_ALLDIFF_METHOD, method), 0);
        const Data before(model);
        int status = 0;
        ASSERT_EQ(KXsolveMIP(model, &status), 0);
        EXPECT_EQ(status, KX_STATUS_OPTIMAL);
        double obj = 0;
        ASSERT_EQ(KXgetInfo(model, KX_DINFO_MIP_OBJ, &obj), 0);
        EXPECT_NEAR(obj, best, 1e-9);
        std::vector<double> x(3);
        ASSERT_EQ(KXgetMIPPrimalSolution(model, x.data()), 0);
        EXPECT_NE(std::lround(x[0]), std::lround(x[1]));
        EXPECT_NE(std::lround(x[1]), std::lround(x[2]));
        EXPECT_NE(std::lround(x[0]), std::lround(x[2]));
        EXPECT_TRUE(Data(model) == before);
    }
}

TEST(GrayCode, CodesAndTables)
{
    const unsigned want[8] = {0, 1, 3, 2, 6, 7, 5, 4};
    for (unsigned v = 0; v < 8; ++v) EXPECT_EQ(kxi_gcode_bin2gray(v), want[v]);
    EXPECT_EQ(kxi_gcode_width(3), 2);
    EXPECT_EQ(kxi_gcode_width(4), 2);
    EXPECT_EQ(kxi_gcode_width(5), 3);
}

TEST(GrayCode, TestDriverPrintsTablesAndRows)
{
    char a0[] = "3", a1[] = "1";
    char *args[] = {a0, a1};
    testing::internal::CaptureStdout();
    EXPECT_EQ(kxi_gcode_test(2, args), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string want = "width=2\n"
                             "  Dec        Bin       Gray      Gray'\n" +
                             std::string(38, '-') +
                             "\n"
                             "    0         00         00         11\n"
                             "    1         01         01         10\n"
                             "    2         10         11         00\n"
                             "    3         11         10         01\n"
                             " [GP1] w2 +  0 <= y_1;\n"
                             " [GN1] w0 +  0 <= 1 - y_1;\n"
                             " [GP2] w3 +  0 <= y_2;\n"
                             " [GN2] w0 + w1 +  0 <= 1 - y_2;\n"
                             "@BIN(y_1);\n"
                             "@BIN(y_2);\n";
    EXPECT_EQ(out, want);

    testing::internal::CaptureStdout();
    EXPECT_EQ(kxi_gcode_test(1, args), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "usage: bin2gray <max-index> [verb]\n");
}

TEST(GrayCode, Sos2SetsTakeLogarithmicallyManyBinaries)
{
    struct Case {
        int n, rows, cols;
    } cases[] = {{3, 4, 2}, {5, 6, 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.n);
        mipfx::Model model;
        ASSERT_EQ(model.load(plain(c.n, 4)), 0);
        std::vector<int> set(c.n);
        for (int k = 0; k < c.n; ++k) set[k] = k;
        ASSERT_EQ(load_sets(model, {set}, "2"), 0);
        ASSERT_EQ(KXsetModelIntParameter(model, KX_IPARAM_MIP_GENERAL_MODE, 2 | 128), 0);
        const Data before(model);
        ASSERT_EQ(bnb_add_sets_prob(model, nullptr), 0);
        const Data r(model);
        EXPECT_EQ(r.m, 1 + c.rows);
        EXPECT_EQ(r.n, c.n + c.cols);
        if (c.n == 3) {
            /* bit 1: w2 <= 4 y1 and w0 <= 4 (1 - y1); bit 2: a row holding
             * only y2 with coefficient 0, and w0 + w1 <= 8 (1 - y2) */
            EXPECT_EQ(r.rt.substr(1, 4), "LLLL");
            EXPECT_EQ(r.b[2], 4);
            EXPECT_EQ(r.b[4], 8);
            const int y2 = 4;
            ASSERT_EQ(r.beg[y2 + 1] - r.beg[y2], 2);
            EXPECT_EQ(r.row[r.beg[y2]], 3);
            EXPECT_EQ(r.a[r.beg[y2]], 0);
            EXPECT_EQ(r.a[r.beg[y2] + 1], 8);
            int cnt = 0;
            for (int j = 0; j < r.n; ++j)
                for (int k = r.beg[j]; k < r.beg[j + 1]; ++k) cnt += r.row[k] == 3 && j != y2;
            EXPECT_EQ(cnt, 0);
        }
        bnb_del_sets_prob(model);
        EXPECT_TRUE(Data(model) == before);
    }
}

/* The bit binaries of a start point leave every added row satisfied. */
TEST(GrayCode, StartPointBinariesSatisfyTheRows)
{
    const std::vector<std::vector<double>> points = {{0, 0, 0, 3, 1}, {2, 1, 0, 0, 0}, {0, 0, 0, 0, 4},
                                                     {4, 0, 0, 0, 0}, {0, 1, 2, 0, 0}};
    for (const auto &x : points) {
        mipfx::Model model;
        ASSERT_EQ(model.load(plain(5, 4)), 0);
        ASSERT_EQ(load_sets(model, {{0, 1, 2, 3, 4}}, "2"), 0);
        ASSERT_EQ(KXsetModelIntParameter(model, KX_IPARAM_MIP_GENERAL_MODE, 2 | 128), 0);
        ASSERT_EQ(KXloadVarStartPoint(model, x.data()), 0);
        ASSERT_EQ(bnb_add_sets_prob(model, nullptr), 0);
        const Data r(model);
        std::vector<double> v(r.n);
        ASSERT_EQ(KXgetVarStartPoint(model, v.data()), 0);
        std::vector<double> act(r.m, 0.0);
        for (int j = 0; j < r.n; ++j)
            for (int k = r.beg[j]; k < r.beg[j + 1]; ++k) act[r.row[k]] += r.a[k] * v[j];
        for (int i = 1; i < r.m; ++i) EXPECT_LE(act[i], r.b[i] + 1e-9) << "row " << i;
        bnb_del_sets_prob(model);
    }
}

TEST(GrayCode, SolveOfAnSos2ModelAgreesWithTheDefaultEncoding)
{
    /* max x0 + 2 x1 + 3 x2 + x3 + 2 x4 over [0, 4], sum <= 5, SOS2 */
    double objs[2] = {0, 0};
    for (int gray = 0; gray < 2; ++gray) {
        mipfx::Model model;
        mipfx::Dense d = plain(5, 4);
        d.cost = {-1, -2, -3, -1, -2};
        d.rhs = {5};
        ASSERT_EQ(model.load(d), 0);
        ASSERT_EQ(load_sets(model, {{0, 1, 2, 3, 4}}, "2"), 0);
        ASSERT_EQ(KXsetModelIntParameter(model, KX_IPARAM_MIP_GENERAL_MODE, gray ? 2 | 128 : 2), 0);
        int status = 0;
        ASSERT_EQ(KXsolveMIP(model, &status), 0);
        EXPECT_EQ(status, KX_STATUS_OPTIMAL);
        ASSERT_EQ(KXgetInfo(model, KX_DINFO_MIP_OBJ, &objs[gray]), 0);
    }
    /* members 1 and 2: 4 x2 + ... best is x2 = 4, x1 = 1: -14 */
    EXPECT_NEAR(objs[0], -14, 1e-9);
    EXPECT_NEAR(objs[1], objs[0], 1e-9);
}

TEST(PartialStart, SemicontinuousEntryRedirectedWhileReformulatedAndStartsKept)
{
    mipfx::Model model;
    ASSERT_EQ(model.load(plain(2)), 0);
    const int cols[2] = {0, 1};
    const double L[2] = {2, 2}, U[2] = {8, 8};
    ASSERT_EQ(KXloadSemiContData(model, 2, cols, L, U), 0);
    const int part_cols[1] = {1}, part_vals[1] = {3};
    ASSERT_EQ(KXloadMIPVarStartPointPartial(model, 1, part_cols, part_vals), 0);
    const double full[2] = {0, 3};
    ASSERT_EQ(KXloadMIPVarStartPoint(model, full), 0);
    ASSERT_EQ(bnb_add_sets_prob(model, nullptr), 0);
    int cnt = 0, got_col = -1, got_val = -1;
    ASSERT_EQ(KXgetMIPVarStartPointPartial(model, &cnt, &got_col, &got_val), 0);
    EXPECT_EQ(cnt, 1);
    EXPECT_EQ(got_col, 3); /* the binary of column 1 */
    EXPECT_EQ(got_val, 1);
    bnb_del_sets_prob(model);
    ASSERT_EQ(KXgetMIPVarStartPointPartial(model, &cnt, &got_col, &got_val), 0);
    EXPECT_EQ(cnt, 1);
    EXPECT_EQ(got_col, 1);
    EXPECT_EQ(got_val, 3);
    /* the full MIP start outlives the removal too */
    std::vector<double> back(2);
    ASSERT_EQ(KXgetMIPVarStartPoint(model, back.data()), 0);
    EXPECT_EQ(back, std::vector<double>(full, full + 2));
}

} // namespace
