// Copies with permuted rows and columns.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>
#include <tuple>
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
        for (int i = 0; i < afiro::n_cons; ++i) rn.push_back(std::string("R").append(std::to_string(i)));
        for (int j = 0; j < afiro::n_vars; ++j) cn.push_back(std::string("C").append(std::to_string(j)));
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

// Quadratic terms as a set of (row, lower column, upper column, value).
std::set<std::tuple<int, int, int, double>> qterms(KXmodel m, const std::vector<int> &row_new,
                                                   const std::vector<int> &col_new)
{
    std::set<std::tuple<int, int, int, double>> out;
    for (int k = 0; k < m->qc_nnz; ++k) {
        const int r = m->qc_rows[k] < 0 ? m->qc_rows[k] : row_new[(size_t)m->qc_rows[k]];
        const int a = col_new[(size_t)m->qc_cols1[k]], b = col_new[(size_t)m->qc_cols2[k]];
        out.emplace(r, std::min(a, b), std::max(a, b), m->qc_coef[k]);
    }
    return out;
}

TEST_F(Permuted, TypesQuadraticTermsAndStartPointsFollowTheirColumns)
{
    const int m = src->n_cons, n = src->n_vars;
    std::string types((size_t)n, 'C');
    types[0] = 'I';
    types[1] = 'B';
    ASSERT_EQ(KXloadVarType(src, types.c_str()), 0);
    const int qr[] = {-1, 0, 1}, q1[] = {0, 2, 3}, q2[] = {0, 1, 3};
    const double qv[] = {1.0, 2.0, 3.0};
    ASSERT_EQ(KXloadQCData(src, 3, qr, q1, q2, qv), 0);
    std::vector<double> start((size_t)n), mstart((size_t)n);
    for (int j = 0; j < n; ++j) {
        start[(size_t)j] = j + 0.5;
        mstart[(size_t)j] = j;
    }
    ASSERT_EQ(KXloadVarStartPoint(src, start.data()), 0);
    ASSERT_EQ(KXloadMIPVarStartPoint(src, mstart.data()), 0);
    const int part_cols[] = {3, 1}, mip_part_vals[] = {4, -2};
    const double part_vals[] = {0.5, -1.25};
    ASSERT_EQ(KXloadVarStartPointPartial(src, 2, part_cols, part_vals), 0);
    ASSERT_EQ(KXloadMIPVarStartPointPartial(src, 2, part_cols, mip_part_vals), 0);

    std::vector<int> ro((size_t)m), co((size_t)n), ri((size_t)m), ci((size_t)n), id_r((size_t)m), id_c((size_t)n);
    std::iota(ro.begin(), ro.end(), 0);
    std::iota(co.begin(), co.end(), 0);
    id_r = ro;
    id_c = co;
    std::swap(ro[0], ro[1]);
    std::reverse(co.begin(), co.end());
    for (int i = 0; i < m; ++i) ri[(size_t)ro[(size_t)i]] = i;
    for (int j = 0; j < n; ++j) ci[(size_t)co[(size_t)j]] = j;
    int err = -1;
    KXmodel p = KXcopyPermutedModel(src, 0, ro.data(), co.data(), &err, nullptr);
    ASSERT_NE(p, nullptr) << err;
    expect_permuted(src, p, ro, co);
    ASSERT_NE(p->var_type, nullptr);
    std::vector<double> got((size_t)n), mgot((size_t)n);
    ASSERT_EQ(KXgetVarStartPoint(p, got.data()), 0);
    ASSERT_EQ(KXgetMIPVarStartPoint(p, mgot.data()), 0);
    for (int j = 0; j < n; ++j) {
        EXPECT_EQ(p->var_type[j], types[(size_t)co[(size_t)j]]);
        EXPECT_EQ(got[(size_t)j], start[(size_t)co[(size_t)j]]);
        EXPECT_EQ(mgot[(size_t)j], mstart[(size_t)co[(size_t)j]]);
    }
    // objective terms stay on row -1, the others move with their rows
    EXPECT_EQ(qterms(p, id_r, id_c), qterms(src, ri, ci));
    int cnt = 0, cols[2] = {}, ivals[2] = {};
    double dvals[2] = {};
    ASSERT_EQ(KXgetVarStartPointPartial(p, &cnt, cols, dvals), 0);
    ASSERT_EQ(cnt, 2);
    EXPECT_EQ(cols[0], ci[3]);
    EXPECT_EQ(cols[1], ci[1]);
    EXPECT_EQ(dvals[0], 0.5);
    EXPECT_EQ(dvals[1], -1.25);
    ASSERT_EQ(KXgetMIPVarStartPointPartial(p, &cnt, cols, ivals), 0);
    EXPECT_EQ(cols[0], ci[3]);
    EXPECT_EQ(ivals[0], 4);
    EXPECT_EQ(ivals[1], -2);
    KXdeleteModel(&p);

    // stochastic defaults of a core matrix cannot be applied yet
    int fake_core = 0;
    EXPECT_EQ(KXcopyPermutedModel(src, 0, ro.data(), co.data(), &err, &fake_core), nullptr);
    EXPECT_EQ(err, 2029);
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

// A randomly permuted copy of the netlib afiro file solves to the source's
// optimum.
TEST(PermutedNetlib, AfiroSolvesToTheSourcesValue)
{
    int err = 0;
    KXenv env = KXcreateEnv(&err, nullptr);
    ASSERT_NE(env, nullptr);
    KXmodel src = KXcreateModel(env, &err);
    ASSERT_EQ(KXreadMPSFile(src, KORVA_SHARED_DATA "/netlib/afiro.mps.gz", 1), 0);
    std::vector<int> ro((size_t)src->n_cons), co((size_t)src->n_vars);
    std::iota(ro.begin(), ro.end(), 0);
    std::iota(co.begin(), co.end(), 0);
    std::mt19937 gen(11);
    std::shuffle(ro.begin(), ro.end(), gen);
    std::shuffle(co.begin(), co.end(), gen);
    KXmodel p = KXcopyPermutedModel(src, 0, ro.data(), co.data(), &err, nullptr);
    ASSERT_NE(p, nullptr) << err;
    const double optimum = -4.6475314286E+02;
    for (KXmodel model : {src, p}) {
        int status = -1;
        ASSERT_EQ(KXoptimize(model, KX_METHOD_FREE, &status), 0);
        double f = 0.0;
        ASSERT_EQ(KXgetInfo(model, KX_DINFO_POBJ, &f), 0);
        EXPECT_LE(std::fabs(f - optimum), 1e-9 * std::fabs(optimum)) << f;
    }
    KXdeleteModel(&p);
    KXdeleteModel(&src);
    KXdeleteEnv(&env);
}

} // namespace
