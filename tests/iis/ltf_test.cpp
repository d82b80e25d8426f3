// KXfindLtf and KXapplyLtf.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "data/netlib_manifest.h"
#include "iis/iis_fixture.h"

namespace {

using namespace iis_test;

Lp triangle(bool emptyColumn)
{
    Lp lp;
    lp.a = {{1, 2, 3}, {4, 0, 0}, {5, 6, 0}};
    if (emptyColumn)
        for (auto &row : lp.a) row.push_back(0);
    lp.b = {1, 2, 3};
    lp.types = "LGE";
    lp.c = {1, 2, 3};
    lp.lo = {0, -1, 0};
    lp.up = {kInf, 4, 7};
    if (emptyColumn) {
        lp.c.push_back(4);
        lp.lo.push_back(1);
        lp.up.push_back(2);
    }
    return lp;
}

TEST(Ltf, SmallTriangleAndRoundTrip)
{
    for (bool empty : {false, true}) {
        Env env;
        KXmodel m = env.load(triangle(empty));
        char r0[] = "r0", r1[] = "r1", r2[] = "r2", c0[] = "x0", c1[] = "x1", c2[] = "x2", c3[] = "x3";
        char *rows[] = {r0, r1, r2}, *cols[] = {c0, c1, c2, c3};
        ASSERT_EQ(KXloadNameData(m, nullptr, nullptr, nullptr, nullptr, nullptr, rows, cols, nullptr), 0);
        const int n = empty ? 4 : 3;
        std::vector<int> cp(n), rp(3), cpos(n), rpos(3);
        ASSERT_EQ(KXfindLtf(m, cp.data(), rp.data(), cpos.data(), rpos.data()), 0);
        EXPECT_EQ(rp, std::vector<int>({1, 2, 0}));
        EXPECT_EQ(rpos, std::vector<int>({2, 0, 1}));
        if (empty) {
            EXPECT_EQ(cp, std::vector<int>({0, 1, 2, 3}));
            EXPECT_EQ(cpos[3], -1);
        } else {
            EXPECT_EQ(cp, std::vector<int>({0, 1, 2}));
            EXPECT_EQ(cpos, std::vector<int>({0, 1, 2}));
        }
        const std::string before = snapshot(m);
        ASSERT_EQ(KXapplyLtf(m, cp.data(), rp.data(), cpos.data(), rpos.data(), 1), 0);
        int nnz = 0;
        char name[64] = "";
        KXgetLPConstraintDatai(m, 0, nullptr, nullptr, &nnz, nullptr, nullptr);
        KXgetConstraintNamei(m, 0, name);
        EXPECT_EQ(nnz, 1);
        EXPECT_STREQ(name, "r1");
        ASSERT_EQ(KXapplyLtf(m, cp.data(), rp.data(), cpos.data(), rpos.data(), -1), 0);
        EXPECT_EQ(snapshot(m), before);
    }
}

TEST(Ltf, Refusals)
{
    Env env;
    KXmodel m = env.load(triangle(false));
    std::vector<int> cp(3), rp(3), cpos(3), rpos(3);
    EXPECT_EQ(KXfindLtf(m, nullptr, rp.data(), cpos.data(), rpos.data()), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXapplyLtf(m, cp.data(), rp.data(), nullptr, rpos.data(), 1), KXERR_ILLEGAL_NULL_POINTER);
    ASSERT_EQ(KXfindLtf(m, cp.data(), rp.data(), cpos.data(), rpos.data()), 0);
    EXPECT_EQ(KXapplyLtf(m, cp.data(), rp.data(), cpos.data(), rpos.data(), 0), KXERR_NOT_SUPPORTED);
    const std::string before = snapshot(m);
    std::vector<int> bad = {0, 0, 2};
    EXPECT_EQ(KXapplyLtf(m, bad.data(), rp.data(), cpos.data(), rpos.data(), 1), KXERR_INDEX_OUT_OF_RANGE);
    bad = {0, 1, 3};
    EXPECT_EQ(KXapplyLtf(m, bad.data(), rp.data(), cpos.data(), rpos.data(), 1), KXERR_INDEX_OUT_OF_RANGE);
    EXPECT_EQ(snapshot(m), before);
}

class LtfNetlib : public testing::TestWithParam<korva_test::NetlibModel> {};

/* True permutations; the permuted model reaches the optimum; the inverse
 * gives the data back bit for bit, and the primal point mapped back
 * satisfies the original rows. */
TEST_P(LtfNetlib, SolvesInTheNewOrderAndComesBack)
{
    const korva_test::NetlibModel &c = GetParam();
    Env env;
    KXmodel m = env.read_mps(std::string(KORVA_SHARED_DATA) + "/" + c.file);
    int n = 0, r = 0;
    KXgetInfo(m, KX_IINFO_NUM_VARS, &n);
    KXgetInfo(m, KX_IINFO_NUM_CONS, &r);
    std::vector<int> cp(n), rp(r), cpos(n), rpos(r);
    ASSERT_EQ(KXfindLtf(m, cp.data(), rp.data(), cpos.data(), rpos.data()), 0);
    std::vector<int> sc(cp), sr(rp);
    std::sort(sc.begin(), sc.end());
    std::sort(sr.begin(), sr.end());
    for (int j = 0; j < n; ++j) ASSERT_EQ(sc[j], j);
    for (int i = 0; i < r; ++i) ASSERT_EQ(sr[i], i);
    const std::string before = snapshot(m);
    ASSERT_EQ(KXapplyLtf(m, cp.data(), rp.data(), cpos.data(), rpos.data(), 1), 0);
    int status = 0;
    ASSERT_EQ(KXoptimize(m, 0, &status), 0);
    ASSERT_EQ(status, 2);
    double obj = 0;
    KXgetInfo(m, KX_DINFO_POBJ, &obj);
    EXPECT_NEAR(obj, c.optimum, 2e-6 * std::max(1.0, std::fabs(c.optimum)));
    ASSERT_EQ(KXapplyLtf(m, cp.data(), rp.data(), cpos.data(), rpos.data(), -1), 0);
    EXPECT_EQ(snapshot(m), before);
    int nz = 0;
    KXgetInfo(m, KX_IINFO_NUM_NONZ, &nz);
    std::vector<double> x(n), b(r + 1), a(nz + 1);
    std::vector<int> beg(n + 1), len(n + 1), ndx(nz + 1);
    std::vector<char> t(r + 2);
    ASSERT_EQ(KXgetPrimalSolution(m, x.data()), 0);
    KXgetLPData(m, nullptr, nullptr, nullptr, b.data(), t.data(), beg.data(), len.data(), a.data(), ndx.data(), nullptr,
                nullptr);
    std::vector<double> act(r, 0.0);
    for (int j = 0; j < n; ++j)
        for (int p = beg[j]; p < beg[j] + len[j]; ++p) act[ndx[p]] += a[p] * x[j];
    int violated = 0;
    for (int i = 0; i < r; ++i) {
        const double tol = 1e-6 * (1 + std::fabs(b[i]));
        violated += (t[i] == 'L' && act[i] > b[i] + tol) || (t[i] == 'G' && act[i] < b[i] - tol) ||
                    (t[i] == 'E' && std::fabs(act[i] - b[i]) > tol);
    }
    EXPECT_EQ(violated, 0);
}

/* Every netlib LP of size class "ci" in the manifest. */
INSTANTIATE_TEST_SUITE_P(Ci, LtfNetlib, testing::ValuesIn(korva_test::netlib_models(false)),
                         [](const testing::TestParamInfo<korva_test::NetlibModel> &i) {
                             std::string s = i.param.name;
                             for (char &ch : s)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return s;
                         });

}  // namespace
