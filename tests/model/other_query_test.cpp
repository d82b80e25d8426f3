#include <cstring>
#include <string>
#include <vector>

#include "model/model_query.h"
#include "model/model_release.h"
#include "model/other_query.h"
#include "model/query_standins.h"
#include "model/solution_query.h"
#include "nlp/instruction_data.h"
#include "query_alloc.h"
#include "query_fixture.h"

namespace {

using OtherQueries = SmallModel;

TEST_F(OtherQueries, DataTypes)
{
    EXPECT_EQ(KXgetDataType(nullptr, 11201), 8);
    EXPECT_EQ(KXgetDataType(nullptr, 12950), 0);
    EXPECT_EQ(KXgetDataType(nullptr, 11010), 4);
    EXPECT_EQ(KXgetDataType(nullptr, KX_IPARAM_IIS_GETMODE), 4);
    EXPECT_EQ(KXgetDataType(nullptr, KX_DPARAM_SOLVER_OPTTOL), 8);
    EXPECT_EQ(KXgetDataType(nullptr, 6600), 4);
    EXPECT_EQ(KXgetDataType(nullptr, -424242), -1);
}

TEST_F(OtherQueries, VariableTypeCounts)
{
    load();
    m->n_sets = 3;
    m->set_nnz = 12;
    m->set_type = dup_array<char>({1, 2, 1});
    m->set_beg = dup_array<int>({0, 4, 8, 12});
    m->set_len = dup_array<int>({4, 4, 4});
    m->set_cols = dup_array<int>({0, 1, 2, 0, 0, 1, 2, 0, 0, 1, 2, 0});
    m->n_sc = 2;
    m->sc_cols = dup_array<int>({0, 1});
    int c = -1, b = -1, i = -1;
    ASSERT_EQ(KXgetVarTypeCount(m, &c, &b, &i), 0);
    EXPECT_EQ(c, 3);
    EXPECT_EQ(b, 14);
    EXPECT_EQ(i, 0);
    KXdeleteSETSData(m);
    KXdeleteSCData(m);
    m->var_type = dup_array<char>({'I', 'I', 'C'});
    m->lower[0] = 0.0;
    m->upper[0] = 1.0;
    m->lower[1] = 0.0;
    m->upper[1] = 5.0;
    ASSERT_EQ(KXgetVarTypeCount(m, &c, &b, &i), 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(i, 1);
    EXPECT_EQ(c, 1);
    ASSERT_EQ(KXgetVarTypeCountByCons(m, &c, &b, &i), 0);
    EXPECT_EQ(b, 2); /* column 0 sits in rows 0 and 2 */
    EXPECT_EQ(c, 3);
}

TEST_F(OtherQueries, LibraryTexts)
{
    char text[KX_LIBARCH_TEXT_LENGTH], letter = 0;
    KXgetLibArch(text, &letter);
    EXPECT_EQ(letter, 'D');
    EXPECT_STREQ(text, "Linux 64x86");
    char version[64], build[KX_MAX_INFO_TEXT_LENGTH];
    EXPECT_GT(KXgetVersionInfo(version, build), 0);
    EXPECT_STREQ(version, "16.0.7099.068");
    const std::string b = build;
    const size_t l2 = b.find('\n', b.find('\n') + 1);
    ASSERT_NE(l2, std::string::npos);
    EXPECT_EQ(b.substr(l2 + 1, 24), "Platform Linux 64x86 (D)");
    EXPECT_NE(b.find("Barrier Solver Version 0.0.000"), std::string::npos);
    EXPECT_NE(b.find("Nonlinear Solver Version 0"), std::string::npos);
    EXPECT_EQ(KXgetVersionInfo(nullptr, nullptr), 0);
    EXPECT_STREQ(kxi_get_model_szstatus(0), "N/A");
    EXPECT_STREQ(kxi_get_model_szstatus(16), "N/A");
    EXPECT_STREQ(kxi_get_model_szstatus(6), "INFEASIBLE OR UNBOUNDED");
    char *p = kxi_strdup_prefix("b", "a");
    EXPECT_STREQ(p, "ab");
    KXI_Free(&p);
    EXPECT_EQ(kxi_get_global_conn_msk(), nullptr);
    EXPECT_EQ(MSK_vararg(1, 2.0, "x"), 0);
}

TEST_F(OtherQueries, StructuresAndModelLists)
{
    load();
    m->nPOSD = 1;
    void *blocks = nullptr;
    ASSERT_EQ(KXI_BytesCalloc(&blocks, sizeof(POSDBlock), __FILE__, __LINE__), 0);
    m->POSDBlock = static_cast<POSDBlock *>(blocks);
    m->POSDBlock[0].dim = 2;
    m->POSDBlock[0].tri_size = 3;
    m->POSDBlock[0].var_ndx = dup_array<int>({5, -1, 7});
    int dim = 0, ne = 0, r[3], c[3], v[3];
    ASSERT_EQ(KXgetPOSDDatai(m, 0, &dim, &ne, r, c, v), 0);
    EXPECT_EQ(dim, 2);
    EXPECT_EQ(ne, 2);
    EXPECT_EQ(std::vector<int>(r, r + 2), (std::vector<int>{0, 1}));
    EXPECT_EQ(std::vector<int>(c, c + 2), (std::vector<int>{0, 1}));
    EXPECT_EQ(std::vector<int>(v, v + 2), (std::vector<int>{5, 7}));
    EXPECT_EQ(KXgetPOSDDatai(m, 1, &dim, &ne, r, c, v), 2012);
    int prop = 0;
    EXPECT_EQ(KXgetConstraintProperty(m, 0, &prop), 2010);
    void *inst = nullptr;
    ASSERT_EQ(KXI_BytesCalloc(&inst, sizeof(InstructionData), __FILE__, __LINE__), 0);
    m->inst = static_cast<InstructionData *>(inst);
    EXPECT_EQ(KXgetConstraintProperty(m, -2, &prop), 2012);
    KXI_Free(&m->inst);
    KXenv owner = nullptr;
    EXPECT_EQ(KXgetModelEnv(m, nullptr), 0);
    ASSERT_EQ(KXgetModelEnv(m, &owner), 0);
    EXPECT_EQ(owner, env);
    int err = 0, count = -1;
    KXenv other = KXcreateEnv(&err, nullptr);
    ASSERT_EQ(KXgetEnvModelCount(other, &count), 0);
    EXPECT_EQ(count, 0);
    KXdeleteEnv(&other);
    ASSERT_EQ(KXgetEnvModelCount(env, &count), 0);
    EXPECT_EQ(count, 1);
    KXmodel list[1] = {nullptr};
    ASSERT_EQ(KXgetEnvModelList(env, list), 0);
    EXPECT_EQ(list[0], m);
}

TEST_F(OtherQueries, IisResults)
{
    load();
    int n = 0;
    EXPECT_EQ(KXgetIIS(m, &n, &n, nullptr, nullptr, nullptr, nullptr, nullptr), 2009);
    ASSERT_EQ(KXallocateIISInfo(m), 0);
    IISInfo *r = m->iis_info;
    r->n_iis_cols = 1;
    r->iis_cols[0] = 2;
    r->iis_bnds[0] = -1;
    r->n_iis_ints = 1;
    r->iis_ints[0] = 1;
    int nb = 0, cols[2] = {-5, -5}, types[2] = {-5, -5};
    ASSERT_EQ(KXgetIIS(m, nullptr, nullptr, nullptr, nullptr, &nb, cols, types), 0);
    EXPECT_EQ(cols[0], 2);
    EXPECT_EQ(types[0], -1);
    ASSERT_EQ(KXsetModelIntParameter(m, KX_IPARAM_IIS_GETMODE, 1), 0);
    types[0] = -5;
    ASSERT_EQ(KXgetIIS(m, nullptr, nullptr, nullptr, nullptr, &nb, cols, types), 0);
    EXPECT_EQ(cols[0], 1);
    EXPECT_EQ(types[0], -5);
}

int g_hook_calls = 0;
int g_hook_rc = 0;

int hook(KXmodel m, double *duals, double *redcosts, int *cs, int *rs)
{
    ++g_hook_calls;
    if (g_hook_rc) return g_hook_rc;
    for (int i = 0; i < m->n_cons; ++i) {
        duals[i] = 1.0 + i;
        rs[i] = -1;
    }
    for (int j = 0; j < m->n_vars; ++j) {
        redcosts[j] = 10.0 + j;
        cs[j] = j;
    }
    return 0;
}

TEST_F(OtherQueries, MipDualsAreComputedOnceAndKept)
{
    load();
    kxi_test_set_dual_mip_hook(hook);
    g_hook_calls = 0;
    g_hook_rc = 0;
    EXPECT_EQ(KXgetMIPBasis(m, nullptr, nullptr), 2010);
    double y[3], d[3];
    int cb[3], rb[3];
    EXPECT_EQ(KXgetMIPDualSolution(m, y), 2009);
    ASSERT_EQ(KXmipallocateSolution(m), 0);
    m->mipsol->MIPstatus = 3;
    EXPECT_EQ(KXgetMIPDualSolution(m, y), 2009);
    EXPECT_EQ(KXgetMIPReducedCosts(m, d), 2009);
    EXPECT_EQ(KXgetMIPBasis(m, cb, rb), 2009);
    EXPECT_EQ(g_hook_calls, 0);
    m->mipsol->MIPstatus = 1;
    ASSERT_EQ(KXgetMIPBasis(m, cb, nullptr), 0);
    ASSERT_EQ(KXgetMIPDualSolution(m, y), 0);
    ASSERT_EQ(KXgetMIPReducedCosts(m, d), 0);
    EXPECT_EQ(g_hook_calls, 1);
    EXPECT_EQ(y[2], 3.0);
    EXPECT_EQ(d[1], 11.0);
    EXPECT_EQ(cb[2], 2);
    ASSERT_EQ(KXmipreallocateSolution(m), 0);
    m->mipsol->MIPstatus = 1;
    ASSERT_EQ(KXgetMIPDualSolution(m, y), 0);
    EXPECT_EQ(g_hook_calls, 2);
    ASSERT_EQ(KXmipreallocateSolution(m), 0);
    m->mipsol->MIPstatus = 1;
    g_hook_rc = 2029;
    EXPECT_EQ(KXgetMIPReducedCosts(m, d), 2029);
    EXPECT_EQ(m->mipsol->mip_dj, nullptr);
    EXPECT_EQ(m->mipsol->mip_row_status, nullptr);
    g_hook_rc = 0;
    ASSERT_EQ(KXgetMIPReducedCosts(m, d), 0);
    EXPECT_EQ(g_hook_calls, 4);
    kxi_test_set_dual_mip_hook(nullptr);
    EXPECT_EQ(KXgetMIPReducedCosts(m, d), 0); /* kept */
}

TEST_F(OtherQueries, SolutionsByKind)
{
    load();
    solve_fake();
    for (int j = 0; j < 3; ++j) m->sol->ipm_x[j] = 100.0 + j;
    m->sol->ipm_status = 1;
    double x[8];
    EXPECT_EQ(KXgetSolution(m, 10, x), 2024);
    EXPECT_EQ(KXgetSolution(m, 19, x), 2024);
    ASSERT_EQ(KXgetSolution(m, 11, x), 0);
    EXPECT_EQ(x[1], 2.0);
    ASSERT_EQ(KXgetSolution(m, 15, x), 0);
    EXPECT_EQ(x[1], 101.0);
    ASSERT_EQ(KXsetModelIntParameter(m, KX_IPARAM_SOLVER_IPMSOL, 1), 0);
    EXPECT_EQ(KXgetSolution(m, 11, x), 2009);
    ASSERT_EQ(KXgetSolution(m, 15, x), 0);
    EXPECT_EQ(x[1], 2.0);
    ASSERT_EQ(KXsetModelIntParameter(m, KX_IPARAM_SOLVER_IPMSOL, 0), 0);
    m->qc_nnz = 1; /* a quadratic model: the barrier kinds read the final vectors */
    for (int k = 11; k <= 14; ++k) {
        double a[8], b[8];
        ASSERT_EQ(KXgetSolution(m, k, a), 0);
        ASSERT_EQ(KXgetSolution(m, k + 4, b), 0);
        EXPECT_EQ(std::vector<double>(a, a + 3), std::vector<double>(b, b + 3)) << k;
    }
    m->qc_nnz = 0;
    double xs[3], ss[3], ys[3], ds[3];
    int st = 0;
    ASSERT_EQ(KXgetSolution2(m, -1, &st, nullptr, nullptr, nullptr, nullptr, nullptr, xs, ss, ys, ds, nullptr,
                             nullptr, nullptr, nullptr),
              0);
    EXPECT_EQ(st, 1);
    EXPECT_EQ(xs[2], 102.0);
}

}  // namespace
