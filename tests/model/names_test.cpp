#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "env/memory.h"
#include "io/hash_table.h"
#include "model/model.h"

namespace {

struct NamesFixture : ::testing::Test {
    KXenv env = nullptr;
    KXmodel m = nullptr;
    void SetUp() override
    {
        int err = 0;
        env = KXcreateEnv(&err, nullptr);
        m = KXcreateModel(env, &err);
        ASSERT_NE(m, nullptr);
    }
    void TearDown() override
    {
        KXdeleteModel(&m);
        KXdeleteEnv(&env);
    }
    void load_2x2()
    {
        const double c[] = {1, 1}, b[] = {1, 1};
        const int st[] = {0, 1, 2}, rows[] = {0, 1};
        const double a[] = {1, 1};
        ASSERT_EQ(KXloadLPData(m, 2, 2, 1, 0, c, b, "LL", 2, st, nullptr, a, rows, nullptr, nullptr), 0);
    }
    std::string row(int i) const { return m->con_names + m->con_name_pos[i]; }
    std::string col(int j) const { return m->var_names + m->var_name_pos[j]; }
};

TEST_F(NamesFixture, KindsAreReplacedOnlyWhenGiven)
{
    char *none[] = {nullptr};
    ASSERT_EQ(KXloadNameData(m, nullptr, nullptr, nullptr, nullptr, nullptr, none, nullptr, none), 0);
    EXPECT_EQ(m->con_names, nullptr); /* no rows, no cones: nothing stored */
    EXPECT_EQ(m->cone_names, nullptr);
    load_2x2();
    char r1[] = "row one", r2[] = "row one";
    char *rows[] = {r1, r2};
    char c1[] = "x", c2[] = "y";
    char *cols[] = {c1, c2};
    ASSERT_EQ(KXloadNameData(m, "t", "obj", "rhs", "rng", "bnd", rows, cols, nullptr), 0);
    EXPECT_EQ(row(0), "row one");
    EXPECT_EQ(row(1), "row one");
    EXPECT_EQ(m->con_name_pos[2], 0);
    EXPECT_EQ(col(1), "y");
    EXPECT_EQ(m->con_name_cap, 16);
    ASSERT_EQ(KXloadNameData(m, "title", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_STREQ(m->title, "title");
    EXPECT_STREQ(m->obj_name, "obj");
    EXPECT_EQ(row(0), "row one");
    char s1[] = "a", s2[] = "b";
    char *shorter[] = {s1, s2};
    ASSERT_EQ(KXloadNameData(m, nullptr, nullptr, nullptr, nullptr, nullptr, shorter, nullptr, nullptr), 0);
    EXPECT_EQ(m->con_name_cap, 16);
    EXPECT_EQ(row(1), "b");
    EXPECT_EQ(KXloadNameData(nullptr, "t", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 2010);
}

TEST_F(NamesFixture, RenameDropsHashAndFailureChangesNothing)
{
    load_2x2();
    char c1[] = "x", c2[] = "y";
    char *cols[] = {c1, c2};
    ASSERT_EQ(KXloadNameData(m, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, cols, nullptr), 0);
    /* a built look-up table of the old names */
    ASSERT_EQ(KXI_BytesCalloc(reinterpret_cast<void **>(&m->var_hash), sizeof(HashTable), __FILE__, __LINE__), 0);
    m->var_hash_ready = 1;
    char d1[] = "u", d2[] = "v";
    char *cols2[] = {d1, d2};
    char r1[] = "r", r2[] = "s";
    char *rows[] = {r1, r2};
    for (uint64_t k = 1; k <= 6; ++k) {
        kxi_test_fail_alloc_from(k);
        const int rc = KXloadNameData(m, "new", nullptr, nullptr, nullptr, nullptr, rows, cols2, nullptr);
        kxi_test_fail_alloc_from(0);
        if (rc == 0) break;
        EXPECT_EQ(rc, 2001);
        EXPECT_EQ(m->title, nullptr);
        EXPECT_EQ(m->con_names, nullptr);
        EXPECT_EQ(col(0), "x");
        EXPECT_EQ(m->var_hash_ready, 1);
    }
    EXPECT_EQ(col(0), "u");
    EXPECT_EQ(row(1), "s");
    EXPECT_EQ(m->var_hash, nullptr);
    EXPECT_EQ(m->var_hash_ready, 0);
}

}  // namespace
