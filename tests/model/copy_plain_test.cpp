// Plain copies of a model.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/afiro_fixture.h"
#include "env/env.h"
#include "env/memory.h"
#include "korva.h"
#include "model/model.h"
#include "model/model_copy.h"
#include "model/model_stats.h"
#include "simplex/splex_pam.h"

namespace {

int list_length(KXenv env)
{
    int n = 0;
    for (KXlistNode *p = env->modelList; p; p = p->next) ++n;
    return n;
}

void logf(KXmodel, const char *, void *) {}
int progress(KXmodel, int, void *) { return 0; }

struct CopyTest : ::testing::Test {
    KXenv env = nullptr;
    KXmodel src = nullptr;
    KXmodel copy = nullptr;
    void SetUp() override
    {
        int err = 0;
        env = KXcreateEnv(&err, nullptr);
        src = KXcreateModel(env, &err);
        ASSERT_NE(src, nullptr);
    }
    void load_afiro()
    {
        ASSERT_EQ(KXloadLPData(src, afiro::n_cons, afiro::n_vars, 1, 0.0, afiro::cost, afiro::rhs, afiro::types,
                               afiro::n_nonz, afiro::starts, nullptr, afiro::coef, afiro::rows, nullptr, nullptr),
                  0);
    }
    void TearDown() override
    {
        KXdeleteModel(&copy);
        KXdeleteModel(&src);
        KXdeleteEnv(&env);
    }
};

TEST_F(CopyTest, EmptyModelGivesEmptyLoadedCopy)
{
    const int beg[] = {0};
    ASSERT_EQ(KXloadLPData(src, 0, 0, 1, 0.0, nullptr, nullptr, nullptr, 0, beg, nullptr, nullptr, nullptr,
                           nullptr, nullptr),
              0);
    int err = -1;
    copy = KXcopyModel(src, &err);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(copy->model_state, 14);
    EXPECT_EQ(copy->n_cons, 0);
    EXPECT_EQ(copy->n_vars, 0);
    EXPECT_EQ(KXcopyModel(nullptr, &err), nullptr);
    EXPECT_EQ(err, 2010);
}

TEST_F(CopyTest, AfiroCopyReproducesEveryArray)
{
    load_afiro();
    std::vector<std::string> rn, cn;
    std::vector<char *> rp, cp;
    for (int i = 0; i < afiro::n_cons; ++i) rn.push_back(std::string("R").append(std::to_string(i)));
    for (int j = 0; j < afiro::n_vars; ++j) cn.push_back(std::string("C").append(std::to_string(j)));
    for (auto &s : rn) rp.push_back(s.data());
    for (auto &s : cn) cp.push_back(s.data());
    ASSERT_EQ(KXloadNameData(src, "afiro", "COST", "B", "RNG", "BND", rp.data(), cp.data(), nullptr), 0);
    src->obj_const = 2.5;
    int err = 0;
    copy = KXcopyModel(src, &err);
    ASSERT_NE(copy, nullptr) << err;
    ASSERT_EQ(copy->n_cons, src->n_cons);
    ASSERT_EQ(copy->n_vars, src->n_vars);
    ASSERT_EQ(copy->n_nonz, src->n_nonz);
    EXPECT_EQ(copy->obj_const, 2.5);
    EXPECT_EQ(copy->obj_sense, src->obj_sense);
    for (int j = 0; j < src->n_vars; ++j) {
        EXPECT_EQ(copy->obj_coef[j], src->obj_coef[j]);
        EXPECT_EQ(copy->lower[j], src->lower[j]);
        EXPECT_EQ(copy->upper[j], src->upper[j]);
        ASSERT_EQ(copy->col_len ? copy->col_len[j] : copy->col_beg[j + 1] - copy->col_beg[j],
                  src->col_len ? src->col_len[j] : src->col_beg[j + 1] - src->col_beg[j]);
        for (int p = 0; p < (src->col_len ? src->col_len[j] : src->col_beg[j + 1] - src->col_beg[j]); ++p) {
            EXPECT_EQ(copy->row_ndx[copy->col_beg[j] + p], src->row_ndx[src->col_beg[j] + p]);
            EXPECT_EQ(copy->coef[copy->col_beg[j] + p], src->coef[src->col_beg[j] + p]);
        }
        EXPECT_STREQ(copy->var_names + copy->var_name_pos[j], src->var_names + src->var_name_pos[j]);
    }
    for (int i = 0; i < src->n_cons; ++i) {
        EXPECT_EQ(copy->rhs[i], src->rhs[i]);
        EXPECT_EQ(copy->con_type[i], src->con_type[i]);
        EXPECT_STREQ(copy->con_names + copy->con_name_pos[i], src->con_names + src->con_name_pos[i]);
    }
    EXPECT_STREQ(copy->title, "afiro");
    EXPECT_STREQ(copy->obj_name, "COST");
    EXPECT_STREQ(copy->rhs_name, "B");
    EXPECT_STREQ(copy->rng_name, "RNG");
    EXPECT_STREQ(copy->bnd_name, "BND");
    EXPECT_NE(copy->coef, src->coef);
    EXPECT_EQ(copy->parent, nullptr);

    copy->upper[0] = 5.0; // the copy owns its arrays
    EXPECT_NE(src->upper[0], 5.0);
}

TEST_F(CopyTest, ParametersCallbacksAndPrintLevels)
{
    load_afiro();
    int sink = 0;
    KXsetModelLogfunc(src, logf, &sink);
    KXsetCallback(src, progress, &sink);
    src->aux_callback = progress;
    src->funcalc = reinterpret_cast<kxi_generic_fn>(&logf);
    src->gradcalc = reinterpret_cast<kxi_generic_fn>(&logf);
    src->hessdccalc = reinterpret_cast<kxi_generic_fn>(&logf);
    src->usercalc = reinterpret_cast<kxi_generic_fn>(&logf);
    src->usercalc_data = &sink;
    src->mip_callback = reinterpret_cast<kxi_generic_fn>(&logf);
    src->gop_callback = reinterpret_cast<kxi_generic_fn>(&logf);
    ASSERT_EQ(KXsetModelDouParameter(src, KX_DPARAM_SOLVER_FEASTOL, 3e-6), 0);
    ASSERT_EQ(KXsetModelIntParameter(src, KX_IPARAM_LP_PRINTLEVEL, 3), 0);
    ASSERT_EQ(KXsetModelIntParameter(src, KX_IPARAM_MIP_PRINTLEVEL, 2), 0);

    int err = 0;
    copy = KXcopyModel(src, &err);
    ASSERT_NE(copy, nullptr) << err;
    double v = 0;
    ASSERT_EQ(KXgetModelDouParameter(copy, KX_DPARAM_SOLVER_FEASTOL, &v), 0);
    EXPECT_EQ(v, 3e-6);
    ASSERT_EQ(KXsetModelDouParameter(copy, KX_DPARAM_SOLVER_FEASTOL, 4e-6), 0);
    ASSERT_EQ(KXgetModelDouParameter(src, KX_DPARAM_SOLVER_FEASTOL, &v), 0);
    EXPECT_EQ(v, 3e-6);
    EXPECT_EQ(src->SplexPam->feastol, 3e-6);
    EXPECT_EQ(copy->SplexPam->feastol, 4e-6);

    int lvl = -1;
    ASSERT_EQ(KXgetModelIntParameter(src, KX_IPARAM_LP_PRINTLEVEL, &lvl), 0);
    EXPECT_EQ(lvl, 3);
    ASSERT_EQ(KXgetModelIntParameter(src, KX_IPARAM_MIP_PRINTLEVEL, &lvl), 0);
    EXPECT_EQ(lvl, 2);
    for (int id : {KX_IPARAM_LP_PRINTLEVEL, KX_IPARAM_MIP_PRINTLEVEL, 2503, 6416}) {
        ASSERT_EQ(KXgetModelIntParameter(copy, id, &lvl), 0);
        EXPECT_EQ(lvl, 0) << id;
    }

    EXPECT_EQ(copy->log_func, src->log_func);
    EXPECT_EQ(copy->log_data, &sink);
    EXPECT_NE(copy->log_relay, nullptr);
    EXPECT_EQ(copy->callback, src->callback);
    EXPECT_EQ(copy->callback_data, &sink);
    EXPECT_EQ(copy->aux_callback, src->aux_callback);
    EXPECT_EQ(copy->funcalc, src->funcalc);
    EXPECT_EQ(copy->gradcalc, src->gradcalc);
    EXPECT_EQ(copy->hessdccalc, src->hessdccalc);
    EXPECT_EQ(copy->usercalc, src->usercalc);
    EXPECT_EQ(copy->usercalc_data, &sink);
    EXPECT_EQ(copy->mip_callback, nullptr);
    EXPECT_EQ(copy->gop_callback, nullptr);

    // The copy's item table is its own: with the source gone, parameters of
    // the copy still read and write the copy's blocks.
    KXdeleteModel(&src);
    ASSERT_EQ(KXsetModelDouParameter(copy, KX_DPARAM_SOLVER_OPTTOL, 2e-6), 0);
    ASSERT_EQ(KXgetModelDouParameter(copy, KX_DPARAM_SOLVER_OPTTOL, &v), 0);
    EXPECT_EQ(v, 2e-6);
    EXPECT_EQ(copy->SplexPam->opttol, 2e-6);
}

TEST_F(CopyTest, FailedAllocationLeavesNoModel)
{
    load_afiro();
    const int before = list_length(env);
    int failures = 0;
    for (uint64_t k = 1; k < 400; ++k) {
        int err = 0;
        kxi_test_fail_alloc_from(k);
        KXmodel c = KXcopyModel(src, &err);
        kxi_test_fail_alloc_from(0);
        if (c) {
            KXdeleteModel(&c);
            break;
        }
        ++failures;
        EXPECT_EQ(err, 2001) << k;
        EXPECT_EQ(list_length(env), before) << k;
    }
    EXPECT_GT(failures, 5);
    int lvl = -1;
    ASSERT_EQ(KXgetModelIntParameter(src, KX_IPARAM_LP_PRINTLEVEL, &lvl), 0);
    EXPECT_EQ(lvl, 2); // restored on every failure path
}

TEST_F(CopyTest, ParamCopyChecks)
{
    int err = 0;
    KXmodel other = KXcreateModel(env, &err);
    EXPECT_EQ(KXcopyParam(nullptr, other, -1), 2010);
    EXPECT_EQ(KXcopyParam(src, nullptr, -1), 2010);
    ASSERT_EQ(KXsetModelIntParameter(src, KX_IPARAM_LP_PRELEVEL, 0), 0);
    EXPECT_EQ(KXcopyParam(src, other, 1), 0); // a positive mode copies nothing
    int v = -1;
    ASSERT_EQ(KXgetModelIntParameter(other, KX_IPARAM_LP_PRELEVEL, &v), 0);
    EXPECT_NE(v, 0);
    EXPECT_EQ(KXcopyParam(src, other, 0), 0);
    ASSERT_EQ(KXgetModelIntParameter(other, KX_IPARAM_LP_PRELEVEL, &v), 0);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(KXcopyAllPam(nullptr, other), 2010);
    KXdeleteModel(&other);
}

} // namespace

namespace {

template <typename T> std::vector<T> vec(const T *p, int n) { return p ? std::vector<T>(p, p + n) : std::vector<T>(); }

TEST_F(CopyTest, StructureAndStartPointsReadBackEqual)
{
    load_afiro();
    const int n = afiro::n_vars;
    std::string types(n, 'C');
    types[0] = 'I';
    types[1] = 'B';
    ASSERT_EQ(KXloadVarType(src, types.c_str()), 0);
    const int set_card[] = {1}, set_beg[] = {0, 2}, set_cols[] = {2, 3};
    const char set_kind[] = {1, 0};
    ASSERT_EQ(KXloadSETSData(src, 1, set_kind, set_card, set_beg, set_cols), 0);
    const int sc_cols[] = {4};
    const double sc_lo[] = {0.5}, sc_up[] = {7.0};
    ASSERT_EQ(KXloadSemiContData(src, 1, sc_cols, sc_lo, sc_up), 0);
    const int qr[] = {-1, 0}, q1[] = {0, 1}, q2[] = {0, 2};
    const double qv[] = {2.0, 1.5};
    ASSERT_EQ(KXloadQCData(src, 2, qr, q1, q2, qv), 0);
    std::vector<double> start(n), mstart(n);
    for (int j = 0; j < n; ++j) {
        start[j] = 0.25 * j;
        mstart[j] = j % 3;
    }
    ASSERT_EQ(KXloadVarStartPoint(src, start.data()), 0);
    ASSERT_EQ(KXloadMIPVarStartPoint(src, mstart.data()), 0);
    const int part_cols[] = {3, 1}, mip_part_vals[] = {4, -2};
    const double part_vals[] = {0.5, -1.25};
    ASSERT_EQ(KXloadVarStartPointPartial(src, 2, part_cols, part_vals), 0);
    ASSERT_EQ(KXloadMIPVarStartPointPartial(src, 2, part_cols, mip_part_vals), 0);
    // cones after the quadratic terms, as the copy loads them
    const char cone_kind[] = {'Q'};
    const int cone_beg[] = {0, 3}, cone_cols[] = {5, 6, 7};
    ASSERT_EQ(KXloadConeData(src, 1, cone_kind, nullptr, cone_beg, cone_cols), 0);
    const int pdim[] = {2}, pbeg[] = {0, 3}, prow[] = {0, 1, 1}, pcol[] = {0, 0, 1}, pvar[] = {8, 9, 10};
    ASSERT_EQ(KXloadPOSDData(src, 1, pdim, pbeg, prow, pcol, pvar), 0);
    const int ad_dim[] = {3, 2}, ad_lo[] = {0, 1}, ad_up[] = {5, 4}, ad_beg[] = {0, 3}, ad_vars[] = {11, 12, 13, 14, 15};
    ASSERT_EQ(KXloadALLDIFFData(src, 2, ad_dim, ad_lo, ad_up, ad_beg, ad_vars), 0);

    int err = -1;
    copy = KXcopyModel(src, &err);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(err, 0);
    EXPECT_EQ(std::string(copy->var_type, n), std::string(src->var_type, n));
    EXPECT_EQ(copy->var_type[0], 'I');
    EXPECT_EQ(copy->var_type[11], 'I');
    EXPECT_EQ(vec(copy->lower, n), vec(src->lower, n));
    EXPECT_EQ(vec(copy->upper, n), vec(src->upper, n));
    ASSERT_EQ(copy->n_sets, 1);
    EXPECT_EQ(copy->set_type[0], 1);
    EXPECT_EQ(vec(copy->set_beg, 2), vec(src->set_beg, 2));
    EXPECT_EQ(vec(copy->set_cols, 2), vec(src->set_cols, 2));
    ASSERT_EQ(copy->n_sc, 1);
    EXPECT_EQ(copy->sc_cols[0], 4);
    EXPECT_EQ(copy->sc_lower[0], 0.5);
    EXPECT_EQ(copy->upper[4], src->upper[4]);
    ASSERT_EQ(copy->qc_nnz, src->qc_nnz);
    EXPECT_EQ(vec(copy->qc_rows, src->qc_nnz), vec(src->qc_rows, src->qc_nnz));
    EXPECT_EQ(vec(copy->qc_cols1, src->qc_nnz), vec(src->qc_cols1, src->qc_nnz));
    EXPECT_EQ(vec(copy->qc_cols2, src->qc_nnz), vec(src->qc_cols2, src->qc_nnz));
    EXPECT_EQ(vec(copy->qc_coef, src->qc_nnz), vec(src->qc_coef, src->qc_nnz));
    std::vector<double> got(n);
    ASSERT_EQ(KXgetVarStartPoint(copy, got.data()), 0);
    EXPECT_EQ(got, start);
    ASSERT_EQ(KXgetMIPVarStartPoint(copy, got.data()), 0);
    EXPECT_EQ(got, mstart);
    int cnt = 0, cols[2] = {}, ivals[2] = {};
    double dvals[2] = {};
    ASSERT_EQ(KXgetVarStartPointPartial(copy, &cnt, cols, dvals), 0);
    EXPECT_EQ(cnt, 2);
    EXPECT_EQ(vec(cols, 2), vec(part_cols, 2));
    EXPECT_EQ(vec(dvals, 2), vec(part_vals, 2));
    ASSERT_EQ(KXgetMIPVarStartPointPartial(copy, &cnt, cols, ivals), 0);
    EXPECT_EQ(vec(cols, 2), vec(part_cols, 2));
    EXPECT_EQ(vec(ivals, 2), vec(mip_part_vals, 2));
    ASSERT_EQ(copy->n_cones, 1);
    EXPECT_EQ(copy->cone_type[0], 'Q');
    EXPECT_EQ(vec(copy->cone_cols, 3), vec(cone_cols, 3));
    ASSERT_EQ(copy->nPOSD, 1);
    EXPECT_EQ(copy->POSDBlock[0].dim, 2);
    EXPECT_EQ(copy->POSDBlock[0].n_entries, 3);
    EXPECT_EQ(vec(copy->POSDBlock[0].var_ndx, 3), vec(src->POSDBlock[0].var_ndx, 3));
    ASSERT_EQ(copy->n_alldiff, 2);
    for (int k = 0; k < 2; ++k) {
        const AlldiffCon &a = copy->AlldiffCon[k], &b = src->AlldiffCon[k];
        EXPECT_EQ(a.ad_count, b.ad_count);
        EXPECT_EQ(a.ad_lower, b.ad_lower);
        EXPECT_EQ(a.ad_upper, b.ad_upper);
        EXPECT_EQ(vec(a.ad_vars, a.ad_count), vec(b.ad_vars, b.ad_count));
        EXPECT_NE(a.ad_vars, b.ad_vars);
    }
    int posd_src = -1, posd_copy = -2, ad_copy = -1;
    ASSERT_EQ(KXgetInfo(src, KX_IINFO_NUM_POSDS, &posd_src), 0);
    ASSERT_EQ(KXgetInfo(copy, KX_IINFO_NUM_POSDS, &posd_copy), 0);
    EXPECT_EQ(posd_copy, posd_src);
    ASSERT_EQ(KXgetALLDIFFData(copy, &ad_copy, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(ad_copy, 2);
    // the copy owns its arrays
    EXPECT_NE(copy->POSDBlock[0].var_ndx, src->POSDBlock[0].var_ndx);
    EXPECT_NE(copy->qc_coef, src->qc_coef);
    EXPECT_NE(copy->set_cols, src->set_cols);
}

// An allocation failing inside the copy of the blocks, the all-different
// constraints or the partial MIP start leaves no model and nothing leaked.
TEST_F(CopyTest, FailedAllocationInSpecialStructures)
{
    load_afiro();
    const int pdim[] = {3}, pbeg[] = {0, 2}, prow[] = {0, 2}, pcol[] = {0, 1}, pvar[] = {8, 9};
    ASSERT_EQ(KXloadPOSDData(src, 1, pdim, pbeg, prow, pcol, pvar), 0);
    const int ad_dim[] = {2, 2}, ad_lo[] = {0, 0}, ad_up[] = {3, 3}, ad_beg[] = {0, 2}, ad_vars[] = {11, 12, 13, 14};
    ASSERT_EQ(KXloadALLDIFFData(src, 2, ad_dim, ad_lo, ad_up, ad_beg, ad_vars), 0);
    const int part_cols[] = {2}, part_vals[] = {1};
    ASSERT_EQ(KXloadMIPVarStartPointPartial(src, 1, part_cols, part_vals), 0);
    const int before = list_length(env);
    bool copied = false;
    for (uint64_t k = 1; k < 2000 && !copied; ++k) {
        int err = 0;
        kxi_test_fail_alloc_from(k);
        KXmodel c = KXcopyModel(src, &err);
        kxi_test_fail_alloc_from(0);
        if (c) {
            copied = true;
            EXPECT_EQ(c->nPOSD, 1);
            EXPECT_EQ(c->n_alldiff, 2);
            EXPECT_EQ(c->n_mip_start_part, 1);
            KXdeleteModel(&c);
            break;
        }
        EXPECT_EQ(err, 2001) << k;
        EXPECT_EQ(list_length(env), before) << k;
    }
    EXPECT_TRUE(copied);
}

} // namespace
