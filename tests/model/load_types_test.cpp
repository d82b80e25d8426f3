#include <gtest/gtest.h>

#include <cstring>

#include "env/memory.h"
#include "loader_fixture.h"
#include "model/model_results.h"
#include "model/model_test_support.h"

using loader_test::LoaderFixture;
using loader_test::snapshot;

namespace {

using TypesTest = LoaderFixture;

TEST_F(TypesTest, BinaryAndSemicontinuousLetters)
{
    load(4, "LL", {0.5, 1.0, 2.0, 0.0}, {3.0, 5.0, 10.0, 10.0});
    ASSERT_EQ(KXloadVarType(m, "BBSI"), 0);
    EXPECT_EQ(std::string(m->var_type, 4), "BCCI");
    EXPECT_EQ(m->lower[0], 0.5);
    EXPECT_EQ(m->upper[0], 1.0);
    EXPECT_EQ(m->lower[1], 1.0);  // fixed at 1
    EXPECT_EQ(m->upper[1], 1.0);
    EXPECT_EQ(m->lower[2], 0.0);  // semicontinuous: the old lower value moves to sc_lower
    EXPECT_EQ(m->upper[2], 10.0);
    ASSERT_EQ(m->n_sc, 1);
    EXPECT_EQ(m->sc_cols[0], 2);
    EXPECT_EQ(m->sc_lower[0], 2.0);
    EXPECT_EQ(m->sc_pos[2], 1);

    // 'S' again while semicontinuous data exist: refused, nothing changes
    const std::string before = snapshot(m);
    EXPECT_EQ(KXloadVarType(m, "CCSC"), KXERR_ALREADY_LOADED);
    EXPECT_EQ(snapshot(m), before);
    // NULL removes the types
    ASSERT_EQ(KXloadVarType(m, nullptr), 0);
    EXPECT_EQ(m->var_type, nullptr);
}

TEST_F(TypesTest, RefusedLettersChangeNothing)
{
    load(3, "L", {0, 0, 0}, {-1.0, 5.0, 5.0});
    ASSERT_EQ(KXloadVarType(m, "CIC"), 0);
    ASSERT_EQ(kxi_test_make_mip_record(m), 0);
    const std::string before = snapshot(m);
    struct {
        const char *types;
        int rc;
    } cases[] = {{"BCC", KXERR_VALUES_OUT_OF_RANGE}, {"CBX", KXERR_INVALID_VARIABLE_TYPE}, {"Cb1", 2041}};
    for (const auto &c : cases) {
        EXPECT_EQ(KXloadVarType(m, c.types), c.rc) << c.types;
        EXPECT_EQ(snapshot(m), before) << c.types;
        EXPECT_NE(m->mipsol, nullptr);
    }
    // a successful load drops the MIP result
    ASSERT_EQ(KXloadVarType(m, "CBI"), 0);
    EXPECT_EQ(m->mipsol, nullptr);
}

TEST_F(TypesTest, AllocationFailuresChangeNothing)
{
    load(4, "LL", {0.5, 1.0, 2.0, 0.0}, {3.0, 5.0, 10.0, 10.0});
    ASSERT_EQ(KXloadVarType(m, "CICC"), 0);
    const std::string before = snapshot(m);
    for (uint64_t k = 1; k < 40; ++k) {
        kxi_test_fail_alloc_from(k);
        const int rc = KXloadVarType(m, "BBSI");
        kxi_test_fail_alloc_from(0);
        if (rc == 0) break;
        EXPECT_EQ(rc, KXERR_OUT_OF_MEMORY);
        EXPECT_EQ(snapshot(m), before) << k;
    }
}

TEST_F(TypesTest, Sets)
{
    load(6, "LL");
    capture_log();
    KXsetModelIntParameter(m, 4035, 1);  // base print level of the statistics
    const char kinds_bad[] = {2};
    const int one[] = {0, 1}, cols[] = {0, 1, 2, 3, 4, 5};
    const std::string empty = snapshot(m);
    EXPECT_EQ(KXloadSETSData(m, 1, kinds_bad, nullptr, one, cols), KXERR_INVALID_COLUMN_LENGTHS);
    EXPECT_EQ(KXloadSETSData(m, 1, "1", nullptr, one, cols), KXERR_INVALID_CONSTRAINT_TYPE);
    const char card_kind[] = {4};
    const int card_neg[] = {-1}, none[] = {0, 0}, twice[] = {0, 2}, dup_cols[] = {3, 3};
    EXPECT_EQ(KXloadSETSData(m, 1, card_kind, nullptr, none, cols), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXloadSETSData(m, 1, card_kind, card_neg, none, cols), KXERR_VALUES_OUT_OF_RANGE);
    EXPECT_EQ(KXloadSETSData(m, 1, kinds_bad, nullptr, twice, dup_cols), KXERR_COLUMN_INDEX_OUT_OF_RANGE);
    const int down[] = {0, 2, 1};
    const char two_kinds[] = {1, 1};
    EXPECT_EQ(KXloadSETSData(m, 2, two_kinds, nullptr, down, cols), KXERR_INVALID_COLUMN_LENGTHS);
    const int neg_beg[] = {-1, 1};
    EXPECT_EQ(KXloadSETSData(m, 1, two_kinds, nullptr, neg_beg, cols), KXERR_ERROR_IN_INPUT);
    EXPECT_EQ(KXloadSETSData(m, -1, two_kinds, nullptr, one, cols), KXERR_ERROR_IN_INPUT);
    EXPECT_EQ(snapshot(m), empty);

    const char kinds[] = {1, 2, 4};
    const int card[] = {0, 0, 0}, beg[] = {0, 3, 5, 5};
    ASSERT_EQ(KXloadSETSData(m, 3, kinds, card, beg, cols), 0);
    EXPECT_EQ(m->n_sets, 3);
    EXPECT_EQ(m->set_nnz, 5);
    EXPECT_EQ(m->set_len[2], 0);
    EXPECT_EQ(m->stats->n_sos1_vars, 3);
    EXPECT_TRUE(logged("\nSOS variables        : type-1:3, type-2:2, type-3:0"));
    const std::string loaded = snapshot(m);
    EXPECT_EQ(KXloadSETSData(m, 3, kinds, card, beg, cols), KXERR_ALREADY_LOADED);
    EXPECT_EQ(snapshot(m), loaded);
}

TEST_F(TypesTest, SemicontinuousColumns)
{
    load(5, "L", {1, 2, 3, 0, 0}, {9, 9, 9, 9, 9});
    const int twice[] = {3, 3}, out[] = {5};
    const double l2[] = {1, 1}, u2[] = {4, 4};
    const std::string before = snapshot(m);
    EXPECT_EQ(KXloadSemiContData(m, 2, twice, l2, u2), KXERR_INDEX_DUPLICATE);
    EXPECT_EQ(KXloadSemiContData(m, 1, out, l2, u2), KXERR_COLUMN_INDEX_OUT_OF_RANGE);
    EXPECT_EQ(KXloadSemiContData(m, 1, out, nullptr, u2), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(snapshot(m), before);
    const int cols[] = {1, 0};
    ASSERT_EQ(KXloadSemiContData(m, 2, cols, l2, u2), 0);
    EXPECT_EQ(m->lower[1], 0.0);
    EXPECT_EQ(m->upper[1], 4.0);
    EXPECT_EQ(m->sc_pos[0], 2);
    EXPECT_EQ(KXloadSemiContData(m, 2, cols, l2, u2), KXERR_ALREADY_LOADED);
}

}  // namespace
