/* Reformulation of sets and semicontinuous columns into binaries and rows,
 * its removal, and the values of the added binaries. */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "korva.h"
#include "mip/data/mip_fixture.h"
#include "model/model.h"
#include "model/model_results.h"
#include "model/prep_model.h"
#include "mip/entry/reform_fixture.h"

namespace {

using namespace reformfx;

struct Growth {
    const char *what;
    int n;
    std::vector<std::vector<int>> sets;
    std::string kinds;
    std::vector<int> card;
    int rows, cols;
};

TEST(SetsReform, RowsAndBinariesAddedAndTakenAway)
{
    const Growth cases[] = {
        {"SOS1 of 3", 3, {{0, 1, 2}}, "1", {}, 7, 3},
        {"SOS1 of 1", 3, {{0}}, "1", {}, 0, 0},
        {"SOS2 of 2", 3, {{0, 1}}, "2", {}, 0, 0},
        {"SOS2 of 4", 4, {{0, 1, 2, 3}}, "2", {}, 5, 3},
        {"cardinality 1 member K 0", 3, {{1}}, "4", {0}, 3, 1},
        {"cardinality 1 member K 1", 3, {{1}}, "4", {1}, 0, 0},
        {"SOS3 of 3", 3, {{0, 1, 2}}, "3", {}, 1, 0},
        {"two sets", 5, {{0, 1}, {2, 3, 4}}, "12", {}, 5 + 4, 2 + 2},
    };
    for (const Growth &g : cases) {
        SCOPED_TRACE(g.what);
        mipfx::Model model;
        ASSERT_EQ(model.load(plain(g.n)), 0);
        ASSERT_EQ(load_sets(model, g.sets, g.kinds, g.card), 0);
        const Data before(model);
        ASSERT_EQ(bnb_add_sets_prob(model, nullptr), 0);
        int m = 0, n = 0;
        KXgetInfo(model, KX_IINFO_NUM_CONS, &m);
        KXgetInfo(model, KX_IINFO_NUM_VARS, &n);
        EXPECT_EQ(m, 1 + g.rows);
        EXPECT_EQ(n, g.n + g.cols);
        if (g.cols > 0) {
            const Data during(model);
            for (int j = g.n; j < n; ++j) {
                EXPECT_EQ(during.vt[j], 'B');
                EXPECT_EQ(during.lo[j], 0);
                EXPECT_EQ(during.up[j], 1);
                EXPECT_EQ(during.c[j], 0);
            }
        }
        bnb_del_sets_prob(model);
        EXPECT_TRUE(Data(model) == before);
        /* the removal on a plain model changes nothing */
        bnb_del_sets_prob(model);
        EXPECT_TRUE(Data(model) == before);
    }
}

TEST(SetsReform, Sos1RowsBoundTheMembersByTheirBinaries)
{
    mipfx::Model model;
    ASSERT_EQ(model.load(plain(2, 4)), 0);
    ASSERT_EQ(load_sets(model, {{0, 1}}, "1"), 0);
    ASSERT_EQ(bnb_add_sets_prob(model, nullptr), 0);
    const Data d(model);
    /* rows 1..4 per member (L then G), row 5 the sum of binaries <= 1 */
    EXPECT_EQ(d.rt.substr(0, 6), "LLGLGL");
    EXPECT_EQ(d.b[5], 1);
    /* binary of member 0 (column 2): -4 in row 1, 0 in row 2, 1 in row 5 */
    EXPECT_EQ(d.row[d.beg[2]], 1);
    EXPECT_EQ(d.a[d.beg[2]], -4);
    EXPECT_EQ(d.row[d.beg[3] - 1], 5);
    EXPECT_EQ(d.a[d.beg[3] - 1], 1);
    bnb_del_sets_prob(model);
}

TEST(SetsReform, SemicontinuousColumnGetsTwoRowsAndABinary)
{
    mipfx::Model model;
    mipfx::Dense d = plain(2);
    ASSERT_EQ(model.load(d), 0);
    const int cols[2] = {0, 1};
    const double L[2] = {2, 3}, U[2] = {8, 1e30};
    ASSERT_EQ(KXloadSemiContData(model, 2, cols, L, U), 0);
    const Data before(model);
    /* the bound calls refuse a semicontinuous column outside the reformulation */
    const double v = 5;
    EXPECT_EQ(KXmodifyUpperBounds(model, 1, cols, &v), KXERR_VALUES_OUT_OF_RANGE);
    ASSERT_EQ(bnb_add_sets_prob(model, nullptr), 0);
    const Data r(model);
    ASSERT_EQ(r.m, 5);
    ASSERT_EQ(r.n, 4);
    EXPECT_EQ(r.rt.substr(1, 4), "LGLG");
    /* column 0: x - 8 z <= 0 and x - 2 z >= 0 */
    EXPECT_EQ(r.a[r.beg[2]], -8);
    EXPECT_EQ(r.a[r.beg[2] + 1], -2);
    /* column 1 without an upper bound: 1e-5 x - M z <= 0 */
    double M = 0;
    KXgetModelDouParameter(model, KX_DPARAM_MIP_LBIGM, &M);
    EXPECT_EQ(r.a[r.beg[3]], -M);
    EXPECT_EQ(r.a[r.beg[1] + 1], 1e-5);
    /* inside the reformulation the bound calls accept it */
    EXPECT_EQ(KXmodifyUpperBounds(model, 1, cols, &r.up[0]), 0);
    bnb_del_sets_prob(model);
    EXPECT_TRUE(Data(model) == before);
}

TEST(SetsReform, BigMIsRaisedForTheCallOnlyWhenTheUserDidNotSetIt)
{
    for (bool user_set : {false, true}) {
        SCOPED_TRACE(user_set);
        mipfx::Model model;
        std::string log;
        ASSERT_EQ(KXsetModelLogfunc(model, collect, &log), 0);
        mipfx::Dense dense = plain(3, 3e5);
        dense.rhs = {1e6};
        ASSERT_EQ(model.load(dense), 0);
        ASSERT_EQ(KXsetModelIntParameter(model, KX_IPARAM_MIP_PRINTLEVEL, 9), 0);
        if (user_set) {
            ASSERT_EQ(KXsetModelDouParameter(model, KX_DPARAM_MIP_LBIGM, 1e5 * (1 + 1e-9)), 0);
        }
        ASSERT_EQ(load_sets(model, {{0, 1, 2}}, "1"), 0);
        ASSERT_EQ(bnb_add_sets_prob(model, nullptr), 0);
        const Data d(model);
        /* binary of member 0: -M in its L row */
        const double used = -d.a[d.beg[3]];
        double after = 0;
        KXgetModelDouParameter(model, KX_DPARAM_MIP_LBIGM, &after);
        if (user_set) {
            EXPECT_DOUBLE_EQ(used, 3e5 < 1e5 * (1 + 1e-9) ? 3e5 : 1e5 * (1 + 1e-9));
            EXPECT_EQ(log.find("not sufficiently big"), std::string::npos);
        } else {
            EXPECT_DOUBLE_EQ(used, 3e5);
            EXPECT_NE(log.find("\nWarning: LBIGM=100000 is not sufficiently big, threshold ~ "
                               "max(|best_ub|,|best_lb|)=300000 .."),
                      std::string::npos);
            EXPECT_NE(log.find("\nNew LBIGM=1e+07 .."), std::string::npos);
            EXPECT_NE(log.find("\nRestoring LBIGM to 100000 .."), std::string::npos);
            EXPECT_DOUBLE_EQ(after, 1e5);
        }
        EXPECT_NE(log.find("\nInserting { Sets (s1,s2,s3,card), SC, ALLDIFF, IND } = {(    1,    0,    0,    0),"
                           "      0,      0,      0} "),
                  std::string::npos);
        bnb_del_sets_prob(model);
    }
}

TEST(SetsReform, Sos3MembersGetTheirBoundsAndTypesBack)
{
    mipfx::Model model;
    ASSERT_EQ(model.load(plain(3, 7)), 0);
    ASSERT_EQ(load_sets(model, {{0, 1, 2}}, "3"), 0);
    const Data before(model);
    ASSERT_EQ(bnb_add_sets_prob(model, nullptr), 0);
    const Data during(model);
    EXPECT_EQ(during.vt.substr(0, 3), "BBB");
    EXPECT_EQ(during.up[0], 1);
    EXPECT_EQ(during.rt[1], 'E');
    EXPECT_EQ(during.b[1], 1);
    bnb_del_sets_prob(model);
    EXPECT_TRUE(Data(model) == before);
}

TEST(SetsReform, AddedBinariesTakeTheirValuesInTheStartPoint)
{
    struct Case {
        std::vector<double> x;
        std::vector<double> y;
    } cases[] = {{{0, 2, 3, 0}, {0, 1, 0}}, {{0, 0, 5, 0}, {0, 0, 1}}};
    for (const Case &c : cases) {
        mipfx::Model model;
        ASSERT_EQ(model.load(plain(4)), 0);
        ASSERT_EQ(load_sets(model, {{0, 1, 2, 3}}, "2"), 0);
        ASSERT_EQ(KXloadVarStartPoint(model, c.x.data()), 0);
        ASSERT_EQ(bnb_add_sets_prob(model, nullptr), 0);
        std::vector<double> got(7);
        ASSERT_EQ(KXgetVarStartPoint(model, got.data()), 0);
        EXPECT_EQ(std::vector<double>(got.begin() + 4, got.end()), c.y);
        bnb_del_sets_prob(model);
    }
    /* three members (0, 0, 5): the last segment's mark is replaced */
    mipfx::Model model;
    ASSERT_EQ(model.load(plain(3)), 0);
    ASSERT_EQ(load_sets(model, {{0, 1, 2}}, "2"), 0);
    const double x[3] = {0, 0, 5};
    ASSERT_EQ(KXloadVarStartPoint(model, x), 0);
    ASSERT_EQ(bnb_add_sets_prob(model, nullptr), 0);
    std::vector<double> got(5);
    ASSERT_EQ(KXgetVarStartPoint(model, got.data()), 0);
    EXPECT_EQ(got[3], 0);
    EXPECT_EQ(got[4], 0);
    bnb_del_sets_prob(model);
}

TEST(SetsReform, SemicontinuousBinaryValuesAndAHeldSolution)
{
    mipfx::Model model;
    ASSERT_EQ(model.load(plain(2)), 0);
    const int cols[2] = {0, 1};
    const double L[2] = {2, 2}, U[2] = {8, 8};
    ASSERT_EQ(KXloadSemiContData(model, 2, cols, L, U), 0);
    const double x[2] = {4, 0};
    ASSERT_EQ(KXloadVarStartPoint(model, x), 0);
    ASSERT_EQ(KXmipallocateSolution(model), 0);
    model.get()->mipsol->MIPstatus = 1;
    model.get()->mipsol->mip_obj = -4;
    ASSERT_EQ(bnb_add_sets_prob(model, nullptr), 0);
    std::vector<double> got(4);
    ASSERT_EQ(KXgetVarStartPoint(model, got.data()), 0);
    EXPECT_EQ(got[2], 1);
    EXPECT_EQ(got[3], 0);
    EXPECT_EQ(model.get()->mipsol->MIPstatus, 12);
    EXPECT_EQ(model.get()->mipsol->mip_obj, 1e30);
    EXPECT_GE(model.get()->mipsol->x_len, 4);
    bnb_del_sets_prob(model);
    std::vector<double> back(2);
    ASSERT_EQ(KXgetVarStartPoint(model, back.data()), 0);
    EXPECT_EQ(back, (std::vector<double>{4, 0}));
}

TEST(SetsReform, WriterLeavesTheModelAndReportsItsFailure)
{
    mipfx::Model model;
    ASSERT_EQ(model.load(plain(3)), 0);
    ASSERT_EQ(load_sets(model, {{0, 1, 2}}, "1"), 0);
    const Data before(model);
    EXPECT_NE(KXwriteWithSetsAndSC(model, "/nonexistent-folder/x.mps", 0), 0);
    EXPECT_TRUE(Data(model) == before);
    const std::string path = testing::TempDir() + "sets_reform.mps";
    EXPECT_EQ(KXwriteWithSetsAndSC(model, path.c_str(), 0), 0);
    EXPECT_TRUE(Data(model) == before);
    std::remove(path.c_str());
}

} // namespace
