// Copies with permuted rows and columns.
#include <gtest/gtest.h>

#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "data/afiro_fixture.h"
#include "korva.h"
#include "model/model.h"

namespace {

struct Permuted : ::testing::Test {
    KXenv env = nullptr;
    KXmodel src = nullptr;
    void SetUp() override
    {
        int err = 0;
        env = KXcreateEnv(&err, nullptr);
        src = KXcreateModel(env, &err);
        ASSERT_EQ(KXloadLPData(src, afiro::n_cons, afiro::n_vars, 1, 0.0, afiro::cost, afiro::rhs, afiro::types,
                               afiro::n_nonz, afiro::starts, nullptr, afiro::coef, afiro::rows, nullptr, nullptr),
                  0);
        std::vector<std::string> rn, cn;
        std::vector<char *> rp, cp;
        for (int i = 0; i < afiro::n_cons; ++i) rn.push_back("R" + std::to_string(i));
        for (int j = 0; j < afiro::n_vars; ++j) cn.push_back("C" + std::to_string(j));
        for (auto &s : rn) rp.push_back(s.data());
        for (auto &s : cn) cp.push_back(s.data());
        ASSERT_EQ(KXloadNameData(src, "afiro", nullptr, nullptr, nullptr, nullptr, rp.data(), cp.data(), nullptr), 0);
    }
    void TearDown() override
    {
        KXdeleteModel(&src);
        KXdeleteEnv(&env);
    }
    // Coefficient of (row, column) in a model, 0 when absent.
    static double at(KXmodel m, int i, int j)
    {
        const int b = m->col_beg[j];
        const int len = m->col_len ? m->col_len[j] : m->col_beg[j + 1] - b;
        for (int p = b; p < b + len; ++p)
            if (m->row_ndx[p] == i) return m->coef[p];
        return 0.0;
    }
    static void expect_permuted(KXmodel src, KXmodel p, const std::vector<int> &ro, const std::vector<int> &co)
    {
        ASSERT_EQ(p->n_nonz, src->n_nonz);
        for (int i = 0; i < src->n_cons; ++i) {
            EXPECT_EQ(p->rhs[i], src->rhs[ro[(size_t)i]]);
            EXPECT_EQ(p->con_type[i], src->con_type[ro[(size_t)i]]);
            EXPECT_STREQ(p->con_names + p->con_name_pos[i], src->con_names + src->con_name_pos[ro[(size_t)i]]);
        }
        for (int j = 0; j < src->n_vars; ++j) {
            const int k = co[(size_t)j];
            EXPECT_EQ(p->obj_coef[j], src->obj_coef[k]);
            EXPECT_EQ(p->lower[j], src->lower[k]);
            EXPECT_EQ(p->upper[j], src->upper[k]);
            EXPECT_STREQ(p->var_names + p->var_name_pos[j], src->var_names + src->var_name_pos[k]);
            for (int i = 0; i < src->n_cons; ++i) EXPECT_EQ(at(p, i, j), at(src, ro[(size_t)i], k));
        }
    }
};

TEST_F(Permuted, IdentitySwapAndReverse)
{
    std::vector<int> ro((size_t)src->n_cons), co((size_t)src->n_vars);
    std::iota(ro.begin(), ro.end(), 0);
    std::iota(co.begin(), co.end(), 0);
    int err = -1;
    KXmodel p = KXcopyPermutedModel(src, 0, ro.data(), co.data(), &err, nullptr);
    ASSERT_NE(p, nullptr) << err;
    expect_permuted(src, p, ro, co);
    KXdeleteModel(&p);

    std::swap(ro[0], ro[1]);
    std::reverse(co.begin(), co.end());
    p = KXcopyPermutedModel(src, 1, ro.data(), co.data(), &err, nullptr); // no stochastic data: still a success
    ASSERT_NE(p, nullptr) << err;
    expect_permuted(src, p, ro, co);
    KXdeleteModel(&p);
}

TEST_F(Permuted, RandomPermutationAndItsInverseGiveTheSourceBack)
{
    std::vector<int> ro((size_t)src->n_cons), co((size_t)src->n_vars), ri(ro.size()), ci(co.size());
    std::iota(ro.begin(), ro.end(), 0);
    std::iota(co.begin(), co.end(), 0);
    std::mt19937 gen(7);
    std::shuffle(ro.begin(), ro.end(), gen);
    std::shuffle(co.begin(), co.end(), gen);
    for (size_t i = 0; i < ro.size(); ++i) ri[(size_t)ro[i]] = (int)i;
    for (size_t j = 0; j < co.size(); ++j) ci[(size_t)co[j]] = (int)j;
    int err = 0;
    KXmodel p = KXcopyPermutedModel(src, 0, ro.data(), co.data(), &err, nullptr);
    ASSERT_NE(p, nullptr) << err;
    KXmodel back = KXcopyPermutedModel(p, 0, ri.data(), ci.data(), &err, nullptr);
    ASSERT_NE(back, nullptr) << err;
    std::vector<int> id_r(ro.size()), id_c(co.size());
    std::iota(id_r.begin(), id_r.end(), 0);
    std::iota(id_c.begin(), id_c.end(), 0);
    expect_permuted(src, back, id_r, id_c);
    KXdeleteModel(&back);
    KXdeleteModel(&p);
}

TEST_F(Permuted, OrdersThatAreNotPermutations)
{
    std::vector<int> ro((size_t)src->n_cons), co((size_t)src->n_vars);
    std::iota(ro.begin(), ro.end(), 0);
    std::iota(co.begin(), co.end(), 0);
    struct Case {
        int row_pos, row_val, col_pos, col_val, rc;
    } cases[] = {{0, src->n_cons, -1, 0, 2052}, {-1, 0, 0, -1, 2049}, {1, 0, -1, 0, 2052}, {-1, 0, 2, 0, 2049}};
    for (const Case &c : cases) {
        std::vector<int> r = ro, k = co;
        if (c.row_pos >= 0) r[(size_t)c.row_pos] = c.row_val;
        if (c.col_pos >= 0) k[(size_t)c.col_pos] = c.col_val;
        int err = 0;
        EXPECT_EQ(KXcopyPermutedModel(src, 0, r.data(), k.data(), &err, nullptr), nullptr);
        EXPECT_EQ(err, c.rc);
    }
    int err = 0;
    EXPECT_EQ(KXcopyPermutedModel(nullptr, 0, ro.data(), co.data(), &err, nullptr), nullptr);
    EXPECT_EQ(err, 2010);
}

} // namespace
