#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "data/afiro_fixture.h"
#include "linalg/lmat.h"
#include "model/model.h"
#include "model/model_load.h"
#include "model/model_params.h"

namespace {

struct Afiro : ::testing::Test {
    KXenv env = nullptr;
    KXmodel m = nullptr;
    std::vector<std::string> lines;
    static void collect(KXmodel, const char *line, void *data)
    {
        static_cast<std::vector<std::string> *>(data)->push_back(line);
    }
    void SetUp() override
    {
        int err = 0;
        env = KXcreateEnv(&err, nullptr);
        m = KXcreateModel(env, &err);
        ASSERT_NE(m, nullptr);
        KXsetModelLogfunc(m, collect, &lines);
        ASSERT_EQ(KXloadLPData(m, afiro::n_cons, afiro::n_vars, 1, 0.0, afiro::cost, afiro::rhs, afiro::types,
                               afiro::n_nonz, afiro::starts, nullptr, afiro::coef, afiro::rows, nullptr, nullptr),
                  0);
    }
    void TearDown() override
    {
        KXdeleteModel(&m);
        KXdeleteEnv(&env);
    }
    bool logged(const std::string &s) const { return std::find(lines.begin(), lines.end(), s) != lines.end(); }
};

TEST_F(Afiro, BaseStatisticsCounts)
{
    const ModelStats *s = m->stats;
    EXPECT_EQ(s->densest_row, 9);
    EXPECT_EQ(s->densest_col, 4);
    EXPECT_EQ(s->n_single_cols, 1);
    EXPECT_EQ(s->n_single_rows, 2);
    EXPECT_EQ(s->n_eq_pair_rows, 2);
    EXPECT_EQ(s->n_le_rows, 19);
    EXPECT_EQ(s->n_eq_rows, 8);
    EXPECT_EQ(s->n_lb_cols, 32);
    EXPECT_EQ(s->n_nonzeros, 83);
    EXPECT_NEAR(s->a_min, 0.107, 1e-12);
    EXPECT_NEAR(s->a_max, 2.429, 1e-12);
    EXPECT_EQ(s->badscale, 0);
}

TEST_F(Afiro, TransposesReproduceTheEntriesAndColumnsAreDistinct)
{
    ASSERT_EQ(KXtransposeA(m), 0);
    int dropped = -1;
    lmat *a = lmat_get_acol_model(m, 0, 0, 0, 0, &dropped, 0.0);
    ASSERT_NE(a, nullptr);
    lmat *t = lmat_make(afiro::n_cons, afiro::n_cons, a->adjlist[a->nvec]);
    lmat *b = lmat_make(afiro::n_vars, afiro::n_vars, a->adjlist[a->nvec]);
    ASSERT_EQ(lmat_transpose(a, t), 0);
    ASSERT_EQ(lmat_transpose(t, b), 0);
    std::vector<std::tuple<int, int, double>> want, got;
    for (int j = 0; j < m->n_vars; ++j)
        for (int p = m->col_beg[j]; p < m->col_beg[j] + m->col_len[j]; ++p)
            want.emplace_back(j, m->row_ndx[p], m->coef[p]);
    for (int j = 0; j < b->nvec; ++j)
        for (int p = b->adjlist[j]; p < b->adjlist[j + 1]; ++p) got.emplace_back(j, b->subs[p], b->vals[p]);
    EXPECT_EQ(got.size(), 83u);
    EXPECT_EQ(got, want);
    std::vector<int> work(2 * afiro::n_cons + 5 * afiro::n_vars), out(afiro::n_vars);
    EXPECT_EQ(lmat_same_col_struc(b, afiro::n_cons, work.data(), out.data(), nullptr, 0, 0.0), 32);
    for (int k = 0; k < afiro::n_vars; ++k) EXPECT_EQ(out[k], -k - 1);
    lmat_destroy(&a);
    lmat_destroy(&t);
    lmat_destroy(&b);
}

}  // namespace
