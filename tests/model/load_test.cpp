#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "env/memory.h"
#include "model/model.h"
#include "model/model_load.h"
#include "model/model_results.h"
#include "simplex/splex_pam.h"

namespace {

struct Lp {
    int n_cons = 2, n_vars = 2, sense = 1, n_annz = 3;
    std::vector<double> c{1, 2}, b{4, 5};
    std::string types = "LG";
    std::vector<int> starts{0, 2, 3};
    std::vector<int> lens;
    std::vector<double> coef{1, 2, 3};
    std::vector<int> rows{0, 1, 1};
    const double *lo = nullptr, *up = nullptr;
    bool null_rows = false;
    int load(KXmodel m) const
    {
        return KXloadLPData(m, n_cons, n_vars, sense, 0.0, c.data(), b.data(), types.data(), n_annz,
                            starts.data(), lens.empty() ? nullptr : lens.data(), null_rows ? nullptr : coef.data(),
                            null_rows ? nullptr : rows.data(), lo, up);
    }
};

struct LoadFixture : ::testing::Test {
    KXenv env = nullptr;
    KXmodel m = nullptr;
    void SetUp() override
    {
        int err = 0;
        env = KXcreateEnv(&err, nullptr);
        ASSERT_NE(env, nullptr);
        m = KXcreateModel(env, &err);
        ASSERT_NE(m, nullptr);
    }
    void TearDown() override
    {
        KXdeleteModel(&m);
        KXdeleteEnv(&env);
    }
};

TEST_F(LoadFixture, ArgumentErrorsLeaveAnEmptyModel)
{
    struct Case {
        const char *name;
        Lp lp;
        int rc;
    };
    std::vector<Case> cases;
    auto add = [&](const char *name, int rc, auto edit) {
        Lp lp;
        edit(lp);
        cases.push_back({name, lp, rc});
    };
    add("lower-case type", 2004, [](Lp &l) { l.types = "Lg"; });
    add("sense 0", 2007, [](Lp &l) { l.sense = 0; });
    add("row index = nCons", 2012, [](Lp &l) { l.rows[2] = 2; });
    add("negative first start", 2048, [](Lp &l) { l.starts = {-1, 2, 3}; });
    add("decreasing starts", 2048, [](Lp &l) { l.starts = {0, 3, 2}; l.n_annz = 2; });
    add("starts with gap, no lengths", 2053, [](Lp &l) {
        l.starts = {2, 4, 6};
        l.coef.resize(6);
        l.rows = {0, 0, 0, 1, 0, 1};
    });
    add("null rows with entries", 2010, [](Lp &l) { l.null_rows = true; });
    add("negative count", 2025, [](Lp &l) { l.n_cons = -1; });
    add("length longer than slot", 2050, [](Lp &l) { l.lens = {3, 0}; });
    add("extent below nAnnz", 2053, [](Lp &l) { l.n_annz = 4; });
    for (const auto &c : cases) {
        EXPECT_EQ(c.lp.load(m), c.rc) << c.name;
        EXPECT_EQ(m->model_state, 13) << c.name;
        EXPECT_EQ(m->n_vars, 0) << c.name;
        EXPECT_EQ(m->coef, nullptr) << c.name;
        EXPECT_NE(m->stats, nullptr) << c.name;
        EXPECT_NE(m->cut_pool, nullptr) << c.name;
    }
    EXPECT_EQ(KXloadLPData(nullptr, 0, 0, 1, 0, nullptr, nullptr, nullptr, 0, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr),
              2010);
    Lp ok;
    ASSERT_EQ(ok.load(m), 0);
    EXPECT_EQ(m->model_state, 14);
    Lp again;
    again.c = {9, 9};
    EXPECT_EQ(again.load(m), 2030);
    EXPECT_EQ(m->obj_coef[0], 1.0);
}

TEST_F(LoadFixture, GapsLengthsEmptyModelAndBounds)
{
    Lp lp;
    lp.starts = {0, 4, 6};
    lp.lens = {2, 1};
    lp.coef = {1, 2, 7, 7, 3, 7};
    lp.rows = {0, 1, 9, 9, 1, 9};
    const double lo[] = {-1e40, 2};
    lp.lo = lo;
    ASSERT_EQ(lp.load(m), 0);
    EXPECT_EQ(m->col_len[0], 2);
    EXPECT_EQ(m->col_len[1], 1);
    EXPECT_EQ(m->col_beg[1], 4);
    EXPECT_EQ(m->nnz_cap, 6);
    EXPECT_EQ(m->n_nonz, 3);
    EXPECT_EQ(m->lower[0], -1e30);
    EXPECT_EQ(m->lower[1], 2.0);
    EXPECT_EQ(m->upper[0], 1e30);

    /* starts with a leading gap and no lengths: the slots hold 4 entries */
    Lp gap;
    gap.starts = {2, 4, 6};
    gap.n_annz = 4;
    gap.coef = {9, 9, 1, 2, 3, 4};
    gap.rows = {7, 7, 0, 1, 0, 1};
    int err = 0;
    KXmodel g = KXcreateModel(env, &err);
    ASSERT_EQ(gap.load(g), 0);
    EXPECT_EQ(g->col_len[0], 2);
    EXPECT_EQ(g->n_nonz, 4);
    EXPECT_EQ(g->lower[1], 0.0); /* no lower bounds given */
    EXPECT_EQ(g->upper[1], 1e30);
    KXdeleteModel(&g);

    KXmodel e = KXcreateModel(env, &err);
    const int start0[] = {0};
    ASSERT_EQ(KXloadLPData(e, 0, 0, 1, 0, nullptr, nullptr, nullptr, 0, start0, nullptr, nullptr, nullptr,
                           nullptr, nullptr),
              0);
    EXPECT_EQ(e->model_state, 14);
    EXPECT_EQ(e->n_vars_cap, 1);
    /* an empty model holds no rows or columns: a second load is accepted
     * and replaces its one-entry arrays */
    Lp again;
    ASSERT_EQ(again.load(e), 0);
    EXPECT_EQ(e->n_vars, 2);
    EXPECT_EQ(e->obj_coef[1], 2.0);
    KXdeleteModel(&e);
}

TEST_F(LoadFixture, RepeatedRowsMergeAndTransposeSorts)
{
    Lp lp;
    lp.n_cons = 6;
    lp.n_vars = 2;
    lp.b.assign(6, 1.0);
    lp.types = "LLLLLL";
    lp.starts = {0, 2, 5};
    lp.n_annz = 5;
    lp.coef = {1.5, 2.0, 5.0, 1.0, 3.0};
    lp.rows = {3, 3, 5, 1, 3};
    ASSERT_EQ(lp.load(m), 0);
    EXPECT_EQ(m->col_len[0], 1);
    EXPECT_EQ(m->coef[0], 3.5);
    // The count stays the one given; the columns hold the merged entries.
    int nz = 0;
    ASSERT_EQ(KXgetDimensions(m, nullptr, nullptr, nullptr, &nz, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                              nullptr),
              0);
    EXPECT_EQ(nz, 5);
    EXPECT_EQ(m->n_nonz, 5);
    EXPECT_EQ(kxi_model_live_nonz(m), 4);
    // Copies are loaded from the entries the columns hold.
    int err = -1;
    KXmodel copy = KXcopyModel(m, &err);
    ASSERT_NE(copy, nullptr) << err;
    EXPECT_EQ(kxi_model_live_nonz(copy), 4);
    KXdeleteModel(&copy);
    const int row_order[] = {5, 4, 3, 2, 1, 0}, col_order[] = {1, 0};
    copy = KXcopyPermutedModel(m, 0, row_order, col_order, &err, nullptr);
    ASSERT_NE(copy, nullptr) << err;
    EXPECT_EQ(kxi_model_live_nonz(copy), 4);
    KXdeleteModel(&copy);
    ASSERT_EQ(KXtransposeA(m), 0);
    EXPECT_EQ(std::vector<int>(m->row_ndx + 2, m->row_ndx + 5), (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(std::vector<double>(m->coef + 2, m->coef + 5), (std::vector<double>{1.0, 3.0, 5.0}));
    EXPECT_EQ(m->col_beg[1], 2);
    EXPECT_EQ(m->cols_sorted, 1);
    EXPECT_EQ(m->cut_flag, 0);
    kxi_test_fail_alloc_from(1);
    EXPECT_EQ(KXtransposeA(m), 2001);
    kxi_test_fail_alloc_from(0);
}

void silent(KXmodel, const char *, void *) {}

TEST_F(LoadFixture, InjectedFailuresReturnToTheCreatedState)
{
    KXsetModelLogfunc(m, silent, this);
    ASSERT_EQ(KXsetModelIntParameter(m, KX_IPARAM_LP_PRINTLEVEL, 3), 0);
    for (uint64_t k = 1; k < 30; ++k) {
        Lp lp;
        kxi_test_fail_alloc_from(k);
        const int rc = lp.load(m);
        kxi_test_fail_alloc_from(0);
        if (rc == 0) break;
        EXPECT_EQ(rc, 2001) << k;
        EXPECT_EQ(m->model_state, 13) << k;
        EXPECT_EQ(m->n_cons, 0) << k;
        EXPECT_NE(m->stats, nullptr) << k;
        EXPECT_NE(m->cut_pool, nullptr) << k;
        EXPECT_NE(m->SplexPam, nullptr) << k;
        EXPECT_NE(m->pam_items, nullptr) << k;
        EXPECT_EQ(m->log_data, this) << k;
        int level = 0;
        EXPECT_EQ(KXgetModelIntParameter(m, KX_IPARAM_LP_PRINTLEVEL, &level), 0) << k;
        EXPECT_EQ(level, 3) << k;
    }
    EXPECT_EQ(m->model_state, 14);
}

int stats_calls = 0;
int fake_stats(KXmodel)
{
    ++stats_calls;
    return 77;
}

TEST_F(LoadFixture, EpilogueMarksResultsStale)
{
    Lp lp;
    ASSERT_EQ(lp.load(m), 0);
    ASSERT_EQ(KXallocateSolution(m), 0);
    ASSERT_EQ(KXmipallocateSolution(m), 0);
    m->sol->primal_status = 1;
    m->sol->method = 3;
    EXPECT_EQ(kxi_load_epilogue(m, fake_stats), 77);
    EXPECT_EQ(stats_calls, 1);
    EXPECT_EQ(m->sol->model_status, 14);
    EXPECT_EQ(m->sol->primal_status, 12);
    EXPECT_EQ(m->sol->method, 0);
    EXPECT_EQ(m->mipsol, nullptr);
    ASSERT_EQ(KXmipallocateSolution(m), 0);
    m->SplexPam->mip_mode = 1; /* a MIP solve runs: its result stays */
    EXPECT_EQ(kxi_load_epilogue(m, nullptr), 0);
    EXPECT_NE(m->mipsol, nullptr);
    m->SplexPam->mip_mode = 0;
}

}  // namespace
