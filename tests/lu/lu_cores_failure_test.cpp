/* Allocation failures in the built-in and kit engines: the engine keeps
 * what it had and reports memory, and a whole solve on either engine ends
 * with an error code and the model's data untouched. */
#include <gtest/gtest.h>

#include <string>

#include "clu_fixture.h"
#include "env/memory.h"
#include "korva.h"
#include "lu/clu.h"

using namespace lutest;

TEST(LuCoresFailure, BuiltInEngineKeepsItsPoolWhenGrowthFails) {
    /* a dense 30x30 basis on a pool far too small for its fill */
    std::mt19937 rng(2);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    Matrix mat;
    mat.n = 30;
    for (int j = 0; j < 30; ++j) {
        std::vector<int> ii;
        std::vector<double> vv;
        for (int i = 0; i < 30; ++i) {
            ii.push_back(i);
            vv.push_back(u(rng) + (i == j ? 4.0 : 0.0));
        }
        mat.add_col(ii, vv);
    }
    std::vector<colrec> col = colrecs(mat);
    std::vector<int> head(30);
    for (int k = 0; k < 30; ++k) head[k] = k;
    bool failed = false;
    for (uint64_t k = 1; k < 40; ++k) {
        int st = -1;
        clu *c = clu_create(col.data(), 30, 30, 30, 5, 200, &st);
        ASSERT_EQ(st, 0);
        const int size0 = c->lusp->size;
        kxi_test_fail_alloc_from(k);
        const int rc = clu_fact(c, col.data(), head.data());
        kxi_test_fail_alloc_from(0);
        if (rc == 0) {
            clu_delete(&c);
            break;
        }
        failed = true;
        EXPECT_EQ(rc, 2) << k;
        EXPECT_EQ(clu_get_lu_stat(c), 2);
        EXPECT_GE(c->lusp->size, size0);
        EXPECT_NE(c->lusp->ind, nullptr);
        EXPECT_EQ(clu_fact(c, col.data(), head.data()), 0) << k;
        clu_delete(&c);
    }
    EXPECT_TRUE(failed);
    /* the growth of an update that does not fit */
    int st = -1;
    clu *c = clu_create(col.data(), 30, 30, 900, 5, 200, &st);
    ASSERT_EQ(clu_fact(c, col.data(), head.data()), 0);
    c->lusp->low = c->lusp->high - 2;
    Wv v(30);
    v.sparse({{0, 1.0}, {1, 1.0}});
    const int size0 = c->lusp->size;
    kxi_test_fail_alloc_from(1);
    EXPECT_EQ(clu_update(c, 0, &v.v, 0, 2, 1.0), 2);
    kxi_test_fail_alloc_from(0);
    EXPECT_EQ(c->lusp->size, size0);
    EXPECT_EQ(clu_get_lu_stat(c), 2);
    EXPECT_EQ(clu_fact(c, col.data(), head.data()), 0);
    clu_delete(&c);
}

TEST(LuCoresFailure, SolvesOnEitherEngineFailCleanly) {
    const std::string path = std::string(KORVA_SHARED_DATA) + "/netlib/afiro.mps.gz";
    for (int core : {3, 7}) {
        SCOPED_TRACE(core);
        int err = 0;
        KXenv env = KXcreateEnv(&err, nullptr);
        ASSERT_NE(env, nullptr);
        KXmodel m = KXcreateModel(env, &err);
        ASSERT_EQ(KXreadMPSFile(m, path.c_str(), 1), 0);
        ASSERT_EQ(KXsetModelIntParameter(m, KX_IPARAM_LU_CORE, core), 0);
        double c0 = 0.0;
        ASSERT_EQ(KXgetLPVariableDataj(m, 0, nullptr, &c0, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
        kxi_test_fail_alloc_from(0);
        int status = -1;
        ASSERT_EQ(KXoptimize(m, KX_METHOD_FREE, &status), 0);
        const uint64_t n = kxi_test_alloc_count();
        int failures = 0;
        for (uint64_t k = 1; k <= n; k += (k < 50 ? 1 : 7)) {
            kxi_test_fail_alloc_from(k);
            const int rc = KXoptimize(m, KX_METHOD_FREE, &status);
            kxi_test_fail_alloc_from(0);
            if (rc != 0) ++failures;
            double c1 = 0.0;
            ASSERT_EQ(KXgetLPVariableDataj(m, 0, nullptr, &c1, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
            EXPECT_EQ(c1, c0) << k;
        }
        EXPECT_GT(failures, 0);
        /* and the model still solves */
        ASSERT_EQ(KXoptimize(m, KX_METHOD_FREE, &status), 0);
        double f = 0.0;
        ASSERT_EQ(KXgetInfo(m, KX_DINFO_POBJ, &f), 0);
        EXPECT_NEAR(f, -4.6475314286e+02, 1e-6 * 464.75);
        KXdeleteModel(&m);
        KXdeleteEnv(&env);
    }
}
