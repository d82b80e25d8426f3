#include <gtest/gtest.h>

#include <string>

#include "env/memory.h"
#include "qc_model.h"

namespace {

using qcfix::coefs;
using qcfix::Term;

/* Objective: diagonal only.  Row 0: x0 x1 alone.  Row 1: none.
 * Row 2: (0,0,1), (1,1,2), (0,1,0.5).  Row 3: (2,2,4). */
const std::vector<Term> kTerms = {{-1, 0, 0, 2}, {-1, 2, 2, 3}, {0, 0, 1, 1},  {2, 0, 0, 1},
                                  {2, 1, 1, 2},  {2, 0, 1, 0.5}, {3, 2, 2, 4}};

TEST(QcShift, ShiftReadAndReset)
{
    qpfix::Env e;
    ASSERT_EQ(qcfix::load(e.m, 4, 3, kTerms), 0);
    const std::vector<double> q0 = coefs(e.m);
    double s = -1;

    /* Never shifted: 0.0; reset succeeds for any index. */
    ASSERT_EQ(KXgetQCShift(e.m, 2, &s), 0);
    EXPECT_EQ(s, 0.0);
    EXPECT_EQ(KXresetQCShift(e.m, 1), 0);
    EXPECT_EQ(KXresetQCShift(e.m, 999), 0);

    /* Diagonal terms take the shift; off-diagonal terms do not. */
    ASSERT_EQ(KXaddQCShift(e.m, 2, 1.5), 0);
    ASSERT_EQ(KXgetQCShift(e.m, 2, &s), 0);
    EXPECT_EQ(s, 1.5);
    int n = 0;
    std::vector<int> c1(3), c2(3);
    std::vector<double> v(3);
    ASSERT_EQ(KXgetQCDatai(e.m, 2, &n, c1.data(), c2.data(), v.data()), 0);
    for (int k = 0; k < n; ++k) {
        double want = 0;
        for (const Term &t : kTerms)
            if (t.row == 2 && std::min(t.i, t.j) == c1[k] && std::max(t.i, t.j) == c2[k]) want = t.c;
        EXPECT_EQ(v[k], c1[k] == c2[k] ? want + 1.5 : want);
    }
    /* Two shifts accumulate in the record; one reset gives Q back. */
    ASSERT_EQ(KXaddQCShift(e.m, 2, 3.0), 0);
    ASSERT_EQ(KXgetQCShift(e.m, 2, &s), 0);
    EXPECT_EQ(s, 4.5);
    ASSERT_EQ(KXresetQCShift(e.m, 2), 0);
    EXPECT_EQ(coefs(e.m), q0);
    ASSERT_EQ(KXgetQCShift(e.m, 2, &s), 0);
    EXPECT_EQ(s, 0.0);

    /* Descending lookups, the objective first and as row -1. */
    ASSERT_EQ(KXaddQCShift(e.m, 3, 0.25), 0);
    ASSERT_EQ(KXaddQCShift(e.m, 2, 0.5), 0);
    ASSERT_EQ(KXaddQCShift(e.m, -1, 1.0), 0);
    EXPECT_EQ(e.m->qc_row_ndx[0], -1);
    for (int row : {3, 2, -1}) {
        ASSERT_EQ(KXgetQCShift(e.m, row, &s), 0) << row;
        EXPECT_EQ(s, row == 3 ? 0.25 : row == 2 ? 0.5 : 1.0);
    }
    for (int row : {3, 2, -1}) ASSERT_EQ(KXresetQCShift(e.m, row), 0);
    EXPECT_EQ(coefs(e.m), q0);

    /* After a shift was recorded, a row without terms is not found. */
    EXPECT_EQ(KXresetQCShift(e.m, 1), KXERR_INFO_NOT_AVAILABLE);
    EXPECT_EQ(KXgetQCShift(e.m, 1, &s), KXERR_INFO_NOT_AVAILABLE);
    EXPECT_EQ(KXaddQCShift(e.m, 1, 1.0), KXERR_INFO_NOT_AVAILABLE);
    EXPECT_EQ(KXgetQCShift(e.m, 2, nullptr), KXERR_ILLEGAL_NULL_POINTER);
}

TEST(QcShift, RefusalsChangeNothing)
{
    qpfix::Env e;
    ASSERT_EQ(qcfix::load(e.m, 4, 3, kTerms), 0);
    const std::vector<double> q0 = coefs(e.m);
    double s = -1;

    /* x0 x1 alone: two implicit zeros on the diagonal. */
    e.log.clear();
    EXPECT_EQ(KXaddQCShift(e.m, 0, 1.0), KXERR_NOT_SUPPORTED);
    EXPECT_EQ(coefs(e.m), q0);
    EXPECT_EQ(e.m->qc_shift, nullptr);
    ASSERT_EQ(e.log.size(), 1u);
    EXPECT_EQ(e.log[0], "\nWARNING: Qmatrix has implict zeros at 2 diagonals. Terminating.");

    /* Each allocation (marks, record) failing: 2001, nothing changed. */
    for (uint64_t k = 1; k <= 2; ++k) {
        kxi_test_fail_alloc_from(k);
        EXPECT_EQ(KXaddQCShift(e.m, 3, 1.0), KXERR_OUT_OF_MEMORY) << k;
        kxi_test_fail_alloc_from(0);
        EXPECT_EQ(coefs(e.m), q0);
        EXPECT_EQ(e.m->qc_shift, nullptr);
    }

    EXPECT_EQ(KXaddQCShift(nullptr, 0, 1.0), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXgetQCShift(nullptr, 0, &s), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXresetQCShift(nullptr, 0), KXERR_ILLEGAL_NULL_POINTER);

    qpfix::Env lp;
    ASSERT_EQ(qcfix::load(lp.m, 2, 2, {}), 0);
    EXPECT_EQ(KXaddQCShift(lp.m, -1, 1.0), KXERR_QC_DATA_NOT_LOADED);
    EXPECT_EQ(KXgetQCShift(lp.m, -1, &s), KXERR_QC_DATA_NOT_LOADED);
    EXPECT_EQ(KXresetQCShift(lp.m, -1), KXERR_QC_DATA_NOT_LOADED);
}

/* Records move with their rows when rows are deleted and the quadratic
 * store is compacted; a row whose terms were deleted has none. */
TEST(QcShift, RecordsFollowCompaction)
{
    qpfix::Env e;
    ASSERT_EQ(qcfix::load(e.m, 4, 3, kTerms), 0);
    ASSERT_EQ(KXaddQCShift(e.m, 3, 2.0), 0);
    const int gone[] = {0};
    ASSERT_EQ(KXdeleteConstraints(e.m, 1, gone), 0);  /* row 3 becomes row 2 */
    double s = -1;
    ASSERT_EQ(KXgetQCShift(e.m, 2, &s), 0);
    EXPECT_EQ(s, 2.0);
    ASSERT_EQ(KXgetQCShift(e.m, 1, &s), 0);
    EXPECT_EQ(s, 0.0);
    ASSERT_EQ(KXresetQCShift(e.m, 2), 0);
    int n = 0, c1 = 0, c2 = 0;
    double v = 0;
    ASSERT_EQ(KXgetQCDatai(e.m, 2, &n, &c1, &c2, &v), 0);
    EXPECT_EQ(v, 4.0);

    const int obj[] = {-1};
    ASSERT_EQ(KXdeleteQCterms(e.m, 1, obj), 0);
    EXPECT_EQ(KXaddQCShift(e.m, -1, 1.0), KXERR_INFO_NOT_AVAILABLE);
}

}  // namespace
