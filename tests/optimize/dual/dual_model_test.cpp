// The explicit dual on hand-made fixtures: the bound-case table, names,
// free rows, the objective constant, refusals, allocation failures, the
// log lines, and the row-wise transpose it is built with.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/lp_data_fetch.h"
#include "env/memory.h"
#include "korva.h"
#include "model/model.h"
#include "optimize/dual/dual.h"

namespace {

constexpr double kInf = 1e30;

using korva_test::Lp;
using korva_test::fetch;

struct DualModel : ::testing::Test {
    KXenv env = nullptr;
    KXmodel p = nullptr, d = nullptr;
    std::vector<std::string> lines;
    static void collect(KXmodel, const char *line, void *data)
    {
        static_cast<std::vector<std::string> *>(data)->push_back(line);
    }
    void SetUp() override
    {
        int err = 0;
        env = KXcreateEnv(&err, nullptr);
        ASSERT_NE(env, nullptr);
        p = KXcreateModel(env, &err);
        d = KXcreateModel(env, &err);
        ASSERT_NE(p, nullptr);
        ASSERT_NE(d, nullptr);
    }
    void TearDown() override
    {
        KXdeleteModel(&p);
        KXdeleteModel(&d);
        KXdeleteEnv(&env);
    }
    bool logged(const std::string &text) const
    {
        for (const auto &l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    // One 'G' row (sum x >= 1) over nine columns, one per bound case.
    void load_cases(int sense, double objconst = 0.0)
    {
        const double l[] = {0, -kInf, -kInf, 0, 0, -3, 2, -kInf, 2};
        const double u[] = {kInf, 0, kInf, 0, 5, 0, kInf, 4, 7};
        const double c[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
        const double b[] = {1};
        std::vector<int> beg, rows;
        std::vector<double> a;
        for (int j = 0; j < 9; ++j) {
            beg.push_back(j);
            rows.push_back(0);
            a.push_back(1.0);
        }
        beg.push_back(9);
        ASSERT_EQ(KXloadLPData(p, 1, 9, sense, objconst, c, b, "G", 9, beg.data(), nullptr, a.data(), rows.data(), l, u),
                  0);
    }
};

struct BoundColumn {
    int primal_col;
    double cost, lo, up;
};

TEST_F(DualModel, EveryBoundCaseGivesItsRowTypeAndBoundColumnsInLayoutOrder)
{
    const char min_types[] = {'L', 'G', 'E', 'E', 'L', 'G', 'E', 'E', 'E'};
    // YL before YU, in primal column order; costs are the bounds as given.
    const BoundColumn bounds[] = {{3, 0, 0, kInf}, {3, 0, -kInf, 0}, {4, 5, -kInf, 0}, {5, -3, 0, kInf},
                                  {6, 2, 0, kInf}, {7, 4, -kInf, 0}, {8, 2, 0, kInf},  {8, 7, -kInf, 0}};
    for (int sense : {1, -1}) {
        SCOPED_TRACE(sense);
        KXdeleteModel(&p);
        KXdeleteModel(&d);
        int err = 0;
        p = KXcreateModel(env, &err);
        d = KXcreateModel(env, &err);
        load_cases(sense);
        ASSERT_EQ(KXgetDualModel(p, d), 0);
        const Lp lp = fetch(d);
        ASSERT_EQ(lp.m, 9);
        ASSERT_EQ(lp.n, 1 + 8);
        EXPECT_EQ(lp.sense, -sense);
        for (int j = 0; j < 9; ++j) {
            char want = min_types[j];
            if (sense == -1 && want != 'E') want = want == 'L' ? 'G' : 'L';
            EXPECT_EQ(lp.type[j], want) << "dual row " << j;
            EXPECT_EQ(lp.b[j], j + 1.0);
        }
        // The row's column: cost b = 1, 'G' row gives [0, inf), mirrored
        // when maximising; its entries are the row's coefficients.
        EXPECT_EQ(lp.c[0], 1.0);
        EXPECT_EQ(lp.l[0], sense == 1 ? 0.0 : -kInf);
        EXPECT_EQ(lp.u[0], sense == 1 ? kInf : 0.0);
        EXPECT_EQ(lp.len[0], 9);
        for (int k = 0; k < 8; ++k) {
            const BoundColumn &bc = bounds[k];
            const int col = 1 + k;
            EXPECT_EQ(lp.c[col], bc.cost) << "bound column " << k;
            EXPECT_EQ(lp.l[col], sense == 1 ? bc.lo : (bc.up >= kInf ? -kInf : -bc.up)) << "bound column " << k;
            EXPECT_EQ(lp.u[col], sense == 1 ? bc.up : (bc.lo <= -kInf ? kInf : -bc.lo)) << "bound column " << k;
            ASSERT_EQ(lp.len[col], 1);
            EXPECT_EQ(lp.row[lp.beg[col]], bc.primal_col);
            EXPECT_EQ(lp.a[lp.beg[col]], 1.0);
        }
    }
}

TEST_F(DualModel, NonNegativeColumnsGiveOnlyRowColumnsAndTheRightRowTypes)
{
    for (int sense : {1, -1}) {
        KXdeleteModel(&p);
        KXdeleteModel(&d);
        int err = 0;
        p = KXcreateModel(env, &err);
        d = KXcreateModel(env, &err);
        const double c[] = {1, 2, 3}, b[] = {4, 5}, l[] = {0, 0, 0}, u[] = {kInf, kInf, kInf};
        const double a[] = {1, 2, 3, 4};
        const int beg[] = {0, 2, 3, 4}, rows[] = {0, 1, 0, 1};
        ASSERT_EQ(KXloadLPData(p, 2, 3, sense, 0.0, c, b, "LE", 4, beg, nullptr, a, rows, l, u), 0);
        ASSERT_EQ(KXgetDualModel(p, d), 0);
        const Lp lp = fetch(d);
        EXPECT_EQ(lp.n, 2);
        for (int j = 0; j < 3; ++j) EXPECT_EQ(lp.type[j], sense == 1 ? 'L' : 'G');
        // 'L' row: [-inf, 0] minimising; 'E' row free either way.
        EXPECT_EQ(lp.l[0], sense == 1 ? -kInf : 0.0);
        EXPECT_EQ(lp.u[0], sense == 1 ? 0.0 : kInf);
        EXPECT_EQ(lp.l[1], -kInf);
        EXPECT_EQ(lp.u[1], kInf);
        // The transpose: dual column 0 is primal row 0 (columns 0 and 2).
        ASSERT_EQ(lp.len[0], 2);
        EXPECT_EQ(lp.row[lp.beg[0]], 0);
        EXPECT_EQ(lp.row[lp.beg[0] + 1], 1);
        EXPECT_EQ(lp.a[lp.beg[0] + 1], 3.0);
    }
}

TEST_F(DualModel, NamesFollowTheRowNamesAndGenerateNamesOfUnnamedColumns)
{
    load_cases(1);
    char r0[] = "cap";
    char *rn[] = {r0};
    std::vector<std::string> cn = {"a", "b", "c", "", "e", "f", "g", "h", "x"};
    std::vector<char *> cp;
    for (auto &s : cn) cp.push_back(s.data());
    ASSERT_EQ(KXloadNameData(p, "T", nullptr, nullptr, nullptr, nullptr, rn, cp.data(), nullptr), 0);
    ASSERT_EQ(KXgetDualModel(p, d), 0);
    char buf[256];
    ASSERT_EQ(KXgetVariableNamej(d, 0, buf), 0);
    EXPECT_STREQ(buf, "cap");
    ASSERT_EQ(KXgetVariableNamej(d, 1, buf), 0);
    EXPECT_STREQ(buf, "YL_X0000003");
    ASSERT_EQ(KXgetVariableNamej(d, 2, buf), 0);
    EXPECT_STREQ(buf, "YU_X0000003");
    ASSERT_EQ(KXgetVariableNamej(d, 7, buf), 0);
    EXPECT_STREQ(buf, "YL_x");
    ASSERT_EQ(KXgetConstraintNamei(d, 8, buf), 0);
    EXPECT_STREQ(buf, "x");
}

TEST_F(DualModel, APrimalWithoutRowNamesGivesADualWithoutColumnNames)
{
    load_cases(1);
    std::vector<std::string> cn = {"a", "b", "c", "d", "e", "f", "g", "h", "x"};
    std::vector<char *> cp;
    for (auto &s : cn) cp.push_back(s.data());
    ASSERT_EQ(KXloadNameData(p, "T", nullptr, nullptr, nullptr, nullptr, nullptr, cp.data(), nullptr), 0);
    ASSERT_EQ(KXgetDualModel(p, d), 0);
    char buf[256];
    EXPECT_NE(KXgetVariableNamej(d, 0, buf), 0) << buf;
    ASSERT_EQ(KXgetConstraintNamei(d, 8, buf), 0);
    EXPECT_STREQ(buf, "x");
}

TEST_F(DualModel, AFreeRowBindsNothingAndTheConstantIsCarried)
{
    // min x + 2 with x >= 1, and a free row over x: the optimum is 3.
    const double c[] = {1}, b[] = {1, 0}, l[] = {0}, u[] = {kInf}, a[] = {1, 1};
    const int beg[] = {0, 2}, rows[] = {0, 1};
    ASSERT_EQ(KXloadLPData(p, 2, 1, 1, 2.0, c, b, "GN", 2, beg, nullptr, a, rows, l, u), 0);
    ASSERT_EQ(KXgetDualModel(p, d), 0);
    const Lp lp = fetch(d);
    EXPECT_EQ(lp.objconst, 2.0);
    EXPECT_EQ(lp.l[1], 0.0);
    EXPECT_EQ(lp.u[1], 0.0);
    int status = 0;
    ASSERT_EQ(KXoptimize(d, 0, &status), 0);
    EXPECT_EQ(status, KX_STATUS_BASIC_OPTIMAL);
    double f = 0;
    ASSERT_EQ(KXgetInfo(d, KX_DINFO_POBJ, &f), 0);
    EXPECT_NEAR(f, 3.0, 1e-9);
}

TEST_F(DualModel, RefusesWhatItCannotDualise)
{
    EXPECT_EQ(KXgetDualModel(nullptr, d), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXgetDualModel(p, d), KXERR_INFO_NOT_AVAILABLE);  // unloaded
    load_cases(1);
    const int qr[] = {-1}, q1[] = {0}, q2[] = {0};
    const double qv[] = {1.0};
    ASSERT_EQ(KXloadQCData(p, 1, qr, q1, q2, qv), 0);
    EXPECT_EQ(KXgetDualModel(p, d), KXERR_NOT_SUPPORTED);
    EXPECT_EQ(d->n_vars, 0);
    EXPECT_EQ(d->model_state, 13);
}

TEST_F(DualModel, AllocationFailuresOfTheWorkArraysLoadNothing)
{
    load_cases(1);
    for (uint64_t k = 1;; ++k) {
        kxi_test_fail_alloc_from(k);
        const int rc = KXgetDualModel(p, d);
        kxi_test_fail_alloc_from(0);
        if (rc == 0) {
            ASSERT_GT(k, 11u);
            break;
        }
        ASSERT_EQ(rc, KXERR_OUT_OF_MEMORY) << "allocation " << k;
        if (k <= 11) {
            EXPECT_EQ(d->n_vars, 0) << "allocation " << k;
            EXPECT_EQ(d->model_state, 13) << "allocation " << k;
        }
        KXdeleteModel(&d);
        int err = 0;
        d = KXcreateModel(env, &err);
        ASSERT_NE(d, nullptr);
    }
}

TEST_F(DualModel, LogsTheConstructionAndMapsABasisOnlyFromASolvedPrimal)
{
    load_cases(1);
    KXsetModelLogfunc(p, collect, &lines);
    ASSERT_EQ(KXsetModelIntParameter(p, KX_IPARAM_LP_PRINTLEVEL, 1), 0);
    ASSERT_EQ(KXgetDualModel(p, d), 0);
    EXPECT_TRUE(logged("\nConstructing the explicit dual model..."));
    EXPECT_FALSE(logged("Computed a dual basis"));
    EXPECT_TRUE(d->sol == nullptr || d->sol->basic_status != 14);

    ASSERT_EQ(KXsetModelIntParameter(p, KX_IPARAM_LP_PRINTLEVEL, 0), 0);
    lines.clear();
    KXdeleteModel(&d);
    int err = 0;
    d = KXcreateModel(env, &err);
    ASSERT_EQ(KXgetDualModel(p, d), 0);
    EXPECT_FALSE(logged("Constructing")) << lines[0];
}

// makeAt: column lengths absent, or leaving gaps behind the columns.
TEST(MakeAt, RowWiseCopyHoldsEachRowInIncreasingColumnOrder)
{
    struct Case {
        const char *name;
        std::vector<int> beg, len, row;
        std::vector<double> val;
    };
    // Matrix (3 x 3): row 0: (0,1) (2,3); row 1: (1,2); row 2: (0,4) (1,5) (2,6).
    const std::vector<Case> cases = {
        {"no lengths", {0, 2, 4, 6}, {}, {0, 2, 1, 2, 0, 2}, {1, 4, 2, 5, 3, 6}},
        {"gaps", {0, 3, 7}, {2, 2, 2}, {2, 0, -1, 1, 2, -1, -1, 0, 2}, {4, 1, 0, 2, 5, 0, 0, 3, 6}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> rb(4, -7), ci(6, -7);
        std::vector<double> rv(6, -7);
        ASSERT_EQ(makeAt(3, 3, 6, c.beg.data(), c.len.empty() ? nullptr : c.len.data(), c.row.data(), c.val.data(),
                         rb.data(), ci.data(), rv.data()),
                  0);
        EXPECT_EQ(rb, (std::vector<int>{0, 2, 3, 6}));
        EXPECT_EQ(ci, (std::vector<int>{0, 2, 1, 0, 1, 2}));
        EXPECT_EQ(rv, (std::vector<double>{1, 3, 2, 4, 5, 6}));
    }
}

TEST(MakeAt, NoRowsWritesOnlyTheFirstStartAndAFailedCountArrayWritesNothing)
{
    int rb[3] = {-7, -7, -7}, ci[2] = {-7, -7};
    double rv[2] = {-7, -7};
    const int beg[] = {0, 0}, row[] = {0};
    const double val[] = {1};
    ASSERT_EQ(makeAt(0, 1, 0, beg, nullptr, row, val, rb, ci, rv), 0);
    EXPECT_EQ(rb[0], 0);
    EXPECT_EQ(rb[1], -7);

    const int beg2[] = {0, 1, 2}, row2[] = {1, 0};
    const double val2[] = {1, 2};
    rb[0] = -7;
    kxi_test_fail_alloc_from(1);
    EXPECT_EQ(makeAt(2, 2, 2, beg2, nullptr, row2, val2, rb, ci, rv), KXERR_OUT_OF_MEMORY);
    kxi_test_fail_alloc_from(0);
    EXPECT_EQ(rb[0], -7);
    EXPECT_EQ(ci[0], -7);
    EXPECT_EQ(rv[0], -7);
}

}  // namespace
