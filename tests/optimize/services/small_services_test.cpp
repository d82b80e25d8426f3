// Model compaction, the infeasibility of a MIP point, and the growable text
// buffer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "env/memory.h"
#include "model/model.h"
#include "model/model_test_support.h"
#include "optimize/services/string_buffer.h"
#include "netlib_lp.h"

namespace {

struct SmallServices : ::testing::Test {
    KXenv env = nullptr;
    NetlibLP lp;
    void SetUp() override
    {
        int err = 0;
        env = KXcreateEnv(&err, nullptr);
        ASSERT_NE(env, nullptr);
    }
    void TearDown() override
    {
        lp.release();
        KXdeleteEnv(&env);
    }
    // afiro reloaded with `gap` free slots behind every column.
    void load_afiro_with_gaps(int gap)
    {
        NetlibLP src;
        ASSERT_EQ(src.read(env, "afiro"), 0);
        src.data();
        int err = 0;
        lp.m = KXcreateModel(env, &err);
        KXsetModelIntParameter(lp.m, KX_IPARAM_LP_PRINTLEVEL, 0);
        KXsetModelIntParameter(lp.m, KX_IPARAM_LP_PRELEVEL, 0);
        const int n = src.n, nnz = src.beg[n];
        std::vector<int> beg(n + 1), idx(nnz + gap * n + 1);
        std::vector<double> a(nnz + gap * n + 1);
        int p = 0;
        for (int j = 0; j < n; ++j) {
            beg[j] = p;
            for (int k = 0; k < src.len[j]; ++k) {
                idx[p + k] = src.idx[src.beg[j] + k];
                a[p + k] = src.a[src.beg[j] + k];
            }
            p += src.len[j] + gap;
        }
        beg[n] = p;
        ASSERT_EQ(KXloadLPData(lp.m, src.rows, n, src.sense, src.objconst, src.c.data(), src.b.data(),
                               src.type.data(), nnz, beg.data(), src.len.data(), a.data(), idx.data(), src.l.data(),
                               src.u.data()),
                  0);
        src.release();
    }
    double solve(int *status_out = nullptr)
    {
        int status = 0;
        KXoptimize(lp.m, KX_METHOD_DSIMPLEX, &status);
        if (status_out) {
            *status_out = status;
        } else {
            EXPECT_EQ(status, 2);
        }
        return lp.info_d(KX_DINFO_POBJ);
    }
};

TEST_F(SmallServices, CompactionClosesGapsAndKeepsTheMatrix)
{
    load_afiro_with_gaps(2);
    lp.data();
    const NetlibLP before = lp;
    KXcompressModel(lp.m);
    const KXmodel md = lp.m;
    for (int j = 0; j < md->n_vars; ++j) EXPECT_EQ(md->col_beg[j + 1], md->col_beg[j] + md->col_len[j]) << j;
    EXPECT_EQ(md->col_beg[md->n_vars], 83);
    EXPECT_EQ(md->n_nonz, 83);
    lp.data();
    EXPECT_EQ(lp.a, before.a);
    EXPECT_EQ(lp.idx, before.idx);
    EXPECT_EQ(lp.beg, before.beg);
    std::vector<int> starts(md->col_beg, md->col_beg + md->n_vars + 1);
    KXcompressModel(lp.m);
    EXPECT_EQ(std::vector<int>(md->col_beg, md->col_beg + md->n_vars + 1), starts);
    EXPECT_NEAR(solve(), -464.7531428571, 1e-6);

    // a column shortened to 2 entries: the next starts 2 places after it
    int j = 0;
    while (md->col_len[j] < 3) ++j;
    md->col_len[j] = 2;
    KXcompressModel(lp.m);
    EXPECT_EQ(md->col_beg[j + 1], md->col_beg[j] + 2);
    KXcompressModel(nullptr);
}

TEST_F(SmallServices, CompactionAfterDeletedRows)
{
    ASSERT_EQ(lp.read(env, "afiro"), 0);
    const int del[] = {1, 4, 7, 10, 13};
    ASSERT_EQ(KXdeleteConstraints(lp.m, 5, del), 0);
    int s1 = 0, s2 = 0;
    const double want = solve(&s1);
    KXcompressModel(lp.m);
    EXPECT_EQ(lp.m->n_cons_cap, lp.m->n_cons);
    KXfreeSolverMemory(lp.m);
    const double got = solve(&s2);
    EXPECT_EQ(s1, s2);
    if (s1 == 2) {
        EXPECT_NEAR(got, want, 1e-9 * (1 + std::fabs(want)));
    }
}

#if defined(KORVA_TEST_HOOKS)
// A failing shrink at any step keeps the larger block: rows added up to the
// old capacity afterwards stay inside the arrays (ASan checks).
TEST_F(SmallServices, CompactionWithFailingShrinks)
{
    for (uint64_t k = 1; k <= 6; ++k) {
        lp.release();
        ASSERT_EQ(lp.read(env, "afiro"), 0);
        const int old_cap = lp.m->n_cons_cap;
        const int del[] = {0, 2, 5, 8, 11};
        ASSERT_EQ(KXdeleteConstraints(lp.m, 5, del), 0);
        ASSERT_GT(lp.m->n_cons_cap, lp.m->n_cons);
        kxi_test_fail_alloc_from(k);
        KXcompressModel(lp.m);
        kxi_test_fail_alloc_from(0);
        EXPECT_GE(lp.m->n_cons_cap, lp.m->n_cons);
        // add empty rows back up to the old capacity
        const int add = old_cap - lp.m->n_cons;
        std::vector<double> rhs(add, 1.0);
        std::string types(add, 'L');
        std::vector<int> beg(add + 1, 0), cols(1, 0);
        std::vector<double> vals(1, 0.0);
        ASSERT_EQ(KXaddConstraints(lp.m, add, types.c_str(), nullptr, beg.data(), vals.data(), cols.data(), rhs.data()),
                  0)
            << k;
        for (int i = 0; i < lp.m->n_cons; ++i) EXPECT_TRUE(std::strchr("LGEN", lp.m->con_type[i])) << i;
    }
}
#endif

// x0 integer in [-10, 1e9], x1 continuous in [0, 5]; x0 + x1 <= 10 (L),
// x1 >= 1 (G), x0 - x1 = 0 (E).
struct MipPoint : ::testing::Test {
    KXenv env = nullptr;
    KXmodel m = nullptr;
    void SetUp() override
    {
        int err = 0;
        env = KXcreateEnv(&err, nullptr);
        m = KXcreateModel(env, &err);
        const double c[] = {1, 1}, b[] = {10, 1, 0}, a[] = {1, 1, 1, 1, -1}, lo[] = {-10, 0}, up[] = {1e9, 5};
        const int beg[] = {0, 2, 5}, rows[] = {0, 2, 0, 1, 2};
        ASSERT_EQ(KXloadLPData(m, 3, 2, 1, 0.0, c, b, "LGE", 5, beg, nullptr, a, rows, lo, up), 0);
        ASSERT_EQ(KXloadVarType(m, "IC"), 0);
    }
    void TearDown() override
    {
        KXdeleteModel(&m);
        KXdeleteEnv(&env);
    }
};

TEST_F(MipPoint, Violations)
{
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    struct Case { double x0, x1, intv, infv; } cases[] = {
        {2, 2, 0, 0},                 // feasible
        {2.5, 2.5, 0.5, 0},           // fractional
        {-2.5, 0, 0.5, 2.5},          // fractional, E row off by 2.5, G row by 1
        {3.0000001, 3.0000001, 1e-7, 0},
        {2e8, 1, 0, 2e8 - 1},         // beyond 1e8: no integrality check; the E row
        {2, 7, 0, 9},                 // bound by 2, L row by -1... E row by 5
        {nan, 1, 1e30, 1e30},
        {1, inf, 0, 1e30},
    };
    for (const Case &k : cases) {
        const double x[] = {k.x0, k.x1};
        double iv = -1, fv = -1;
        ASSERT_EQ(KXcalinfeasMIPsolution(m, &iv, &fv, x), 0) << k.x0 << " " << k.x1;
        EXPECT_NEAR(iv, k.intv, 1e-9 * (1 + k.intv)) << k.x0 << " " << k.x1;
        if (k.x0 == 2 && k.x1 == 7) {
            EXPECT_NEAR(fv, 5, 1e-9); // the E row: 2 - 7
        } else if (k.x0 == -2.5) {
            EXPECT_NEAR(fv, 2.5, 1e-9);
        } else {
            EXPECT_NEAR(fv, k.infv, 1e-9 * (1 + std::fabs(k.infv))) << k.x0 << " " << k.x1;
        }
    }
    double iv = 0, fv = 0;
    const double x[] = {1, 1};
    EXPECT_EQ(KXcalinfeasMIPsolution(m, nullptr, &fv, x), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXcalinfeasMIPsolution(m, &iv, nullptr, x), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXcalinfeasMIPsolution(nullptr, &iv, &fv, x), KXERR_INFO_NOT_AVAILABLE);
    EXPECT_EQ(KXcalinfeasMIPsolution(m, &iv, &fv, nullptr), KXERR_INFO_NOT_AVAILABLE); // no MIP record
#if defined(KORVA_TEST_HOOKS)
    ASSERT_EQ(kxi_test_make_mip_record(m), 0);
    m->mipsol->MIPstatus = 3;
    EXPECT_EQ(KXcalinfeasMIPsolution(m, &iv, &fv, nullptr), KXERR_INFO_NOT_AVAILABLE);
#endif
    // a quadratic row: the slacks cannot be evaluated
    const int qr[] = {0}, qc[] = {1};
    const double qv[] = {1.0};
    ASSERT_EQ(KXloadQCData(m, 1, qr, qc, qc, qv), 0);
    EXPECT_EQ(KXcalinfeasMIPsolution(m, &iv, &fv, x), 0);
    EXPECT_EQ(fv, 1e30);
    // the model is unchanged
    double lo[2], up[2];
    KXgetLPData(m, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, lo, up);
    EXPECT_EQ(lo[0], -10);
    EXPECT_EQ(up[1], 5);
}

TEST(StringBuffer, GrowthAndContents)
{
    StringBuffer *sb = StringBuffer_new(nullptr);
    ASSERT_NE(sb, nullptr);
    EXPECT_EQ(sb->capacity, 1024);
    EXPECT_EQ(sb->length, 0);
    StringBuffer_delete(sb);
    const std::string t1500(1500, 'a');
    sb = StringBuffer_new(t1500.c_str());
    EXPECT_EQ(sb->capacity, 1501);
    EXPECT_EQ(std::string(StringBuffer_getRef(sb)), t1500);
    StringBuffer_delete(sb);

    sb = StringBuffer_new(std::string(1020, 'b').c_str());
    StringBuffer_add(sb, "0123456789");
    EXPECT_EQ(sb->capacity, 2048);
    EXPECT_EQ(sb->length, 1030);
    StringBuffer_prune(sb);
    EXPECT_EQ(sb->length, 0);
    EXPECT_STREQ(sb->text, "");
    EXPECT_EQ(sb->capacity, 2048);
    StringBuffer_delete(sb);

    sb = StringBuffer_new("");
    StringBuffer_makeRoom(sb, 5000);
    EXPECT_EQ(sb->capacity, 7048);
    StringBuffer_set(sb, "middle");
    StringBuffer_prepend(sb, "<<");
    StringBuffer_addChar(sb, '>');
    StringBuffer_addAll(sb, 3, "a", "bc", "d");
    StringBuffer_addN(sb, "xyz", 2);
    EXPECT_STREQ(StringBuffer_getRef(sb), "<<middle>abcdxy");
    EXPECT_EQ(StringBuffer_len(sb), 15);
    char *copy = StringBuffer_getCopy(sb);
    EXPECT_STREQ(copy, "<<middle>abcdxy");
    KXI_Free(&copy);
    char *owned = StringBuffer_getBuffer(sb);
    EXPECT_STREQ(owned, "<<middle>abcdxy");
    KXI_Free(&owned);
    EXPECT_EQ(sb->length, 0);
    EXPECT_EQ(sb->capacity, 1024);
    StringBuffer_add(sb, "again");
    char *last = StringBuffer_deleteGet(sb);
    EXPECT_STREQ(last, "again");
    KXI_Free(&last);
}

#if defined(KORVA_TEST_HOOKS)
TEST(StringBuffer, FormattingWindowsAndFailedGrowth)
{
    StringBuffer *sb = StringBuffer_new("keep");
    const std::string s250(250, 'z');
    kxi_test_stringbuffer_reset_windows();
    StringBuffer_printf(sb, "%s", s250.c_str());
    int count = 0;
    int32_t w[8];
    kxi_test_stringbuffer_windows(&count, w);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(w[0], 100);
    EXPECT_EQ(w[1], 200);
    EXPECT_EQ(w[2], 400);
    EXPECT_EQ(std::string(sb->text), s250);
    StringBuffer_addPrintf(sb, "-%d", 42);
    EXPECT_EQ(std::string(sb->text), s250 + "-42");

    // a failed growth loses the storage; later writes do nothing
    kxi_test_fail_alloc_from(1);
    StringBuffer_makeRoom(sb, 100000);
    kxi_test_fail_alloc_from(0);
    EXPECT_EQ(sb->text, nullptr);
    EXPECT_EQ(sb->capacity, 0);
    StringBuffer_add(sb, "lost");
    StringBuffer_printf(sb, "%d", 1);
    EXPECT_EQ(sb->text, nullptr);
    StringBuffer_delete(sb);

    // a size the 32-bit capacity cannot hold is a failed growth
    sb = StringBuffer_new("x");
    StringBuffer_makeRoom(sb, int64_t{1} << 31);
    EXPECT_EQ(sb->text, nullptr);
    EXPECT_EQ(sb->length, 0);
    StringBuffer_delete(sb);
}
#endif

} // namespace
