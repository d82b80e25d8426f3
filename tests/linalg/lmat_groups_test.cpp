#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "linalg/lmat.h"
#include "model/model.h"

namespace {

struct Vecs {
    std::vector<int> adj{0};
    std::vector<int> subs;
    std::vector<double> vals;
    lmat m{};
    explicit Vecs(const std::vector<std::vector<std::pair<int, double>>> &v)
    {
        for (auto &vec : v) {
            for (auto &e : vec) {
                subs.push_back(e.first);
                vals.push_back(e.second);
            }
            adj.push_back(static_cast<int>(subs.size()));
        }
        subs.push_back(0);
        vals.push_back(0.0);
        m.nvec = m.maxnvec = static_cast<int>(v.size());
        m.maxnnz = static_cast<int>(subs.size());
        m.adjlist = adj.data();
        m.subs = subs.data();
        m.vals = vals.data();
    }
};

constexpr int none(int k) { return -k - 1; }

std::vector<int> groups(const Vecs &v, int m, const int *adj, int cmp, double tol, int *res)
{
    std::vector<int> work(2 * m + 5 * v.m.nvec + 1, -7);
    std::vector<int> out(v.m.nvec, 99);
    *res = lmat_same_col_struc(&v.m, m, work.data(), out.data(), adj, cmp, tol);
    return out;
}

TEST(LmatGroups, StructureAndValueTests)
{
    Vecs v({{{0, 1.0}, {2, 2.0}}, {{1, 5.0}}, {{0, 2.0}, {2, 4.0}}, {}, {}});
    int res = 0;
    EXPECT_EQ(groups(v, 3, nullptr, 0, 0.0, &res), (std::vector<int>{-3, none(1), 0, 0, -4}));
    EXPECT_EQ(res, 2);
    auto out = groups(v, 3, nullptr, 1, 1e-10, &res);
    EXPECT_GT(res, 0);
    EXPECT_EQ(out[0], -3);
    EXPECT_EQ(out[2], 0);
    EXPECT_EQ(out[1], none(1));
    EXPECT_EQ(out[3], none(3));
    EXPECT_EQ(out[4], none(4));

    struct Case {
        const char *name;
        std::vector<std::vector<std::pair<int, double>>> vecs;
        int m;
        std::vector<int> adj;
        int cmp;
        std::vector<int> want;
    } cases[] = {
        {"ratios apart", {{{0, 1.0}, {1, 2.0}}, {{0, 1.0}, {1, 2.5}}}, 2, {}, 1, {none(0), none(1)}},
        {"length one, any values", {{{1, 3.0}}, {{1, -8.0}}}, 2, {}, 1, {-2, 0}},
        {"adj shortens", {{{0, 1.0}, {1, 1.0}, {5, 1.0}}, {{0, 1.0}, {1, 1.0}}}, 6, {1, 0}, 0, {-2, 0}},
        {"zero first values never group", {{{0, 0.0}, {1, 1.0}, {2, 1.0}}, {{0, 0.0}, {1, 1.0}, {2, 1.0}}},
         3, {}, 1, {none(0), none(1)}},
        {"zero inside never groups", {{{0, 1.0}, {1, 1.0}, {2, 0.0}}, {{0, 1.0}, {1, 1.0}, {2, 0.0}}},
         3, {}, 1, {none(0), none(1)}},
        {"parallel length three", {{{0, 1.0}, {1, 2.0}, {2, 3.0}}, {{0, 2.0}, {1, 4.0}, {2, 6.0}},
                                   {{0, 2.0}, {1, 4.0}, {2, 7.0}}},
         3, {}, 1, {-2, 0, none(2)}},
        {"three equal patterns", {{{1, 1.0}}, {{0, 1.0}}, {{1, 1.0}}, {{1, 1.0}}}, 2, {}, 0,
         {-3, none(1), 4, 0}},
    };
    for (auto &c : cases) {
        Vecs cv(c.vecs);
        int r = 0;
        EXPECT_EQ(groups(cv, c.m, c.adj.empty() ? nullptr : c.adj.data(), c.cmp, 1e-10, &r), c.want)
            << c.name;
        EXPECT_GT(r, 0) << c.name;
    }
}

TEST(LmatGroups, ModelColumnsNeedSortedFlag)
{
    int beg[] = {0, 2, 3};
    int len[] = {2, 1};
    int rows[] = {0, 1, 0};
    double coef[] = {1.0, 1.0, 1.0};
    KXmodelRec model{};
    model.n_vars = 2;
    model.col_beg = beg;
    model.col_len = len;
    model.row_ndx = rows;
    model.coef = coef;
    std::vector<int> work(2 * 2 + 5 * 2), out(2, 42);
    EXPECT_EQ(lmat_same_col_struc_prob(&model, 2, work.data(), out.data(), nullptr, 0, 0.0), 0);
    EXPECT_EQ(out, (std::vector<int>{42, 42}));
    model.cols_sorted = 1;
    EXPECT_EQ(lmat_same_col_struc_prob(&model, 2, work.data(), out.data(), nullptr, 0, 0.0), 2);
    EXPECT_EQ(out, (std::vector<int>{none(0), none(1)}));
}

TEST(LmatGroups, KeyOrderPutsNonFiniteKeysLast)
{
    struct R {
        double key;
        int vec;
    };
    const R a{2.0, 0}, b{1.0, 1}, inf{HUGE_VAL, 2}, nan{std::nan(""), 3};
    EXPECT_EQ(compare_rkey(&a, &b), -1);
    EXPECT_EQ(compare_rkey(&b, &a), 1);
    EXPECT_EQ(compare_rkey(&a, &a), 0);
    EXPECT_EQ(compare_rkey(&b, &inf), -1);
    EXPECT_EQ(compare_rkey(&inf, &nan), -1);
    EXPECT_EQ(compare_rkey(&nan, &a), 1);
    EXPECT_EQ(compare_rkey(&nan, &nan), 0);
}

}  // namespace
