#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "env/memory.h"
#include "loader_fixture.h"
#include "model/ranged_rows.h"

using loader_test::LoaderFixture;
using loader_test::snapshot;

namespace {

struct RangedRows : LoaderFixture {
    void set_ranges(const std::vector<double> &r)
    {
        void *p = nullptr;
        ASSERT_EQ(KXI_BytesCalloc(&p, sizeof(double) * r.size(), __FILE__, __LINE__), 0);
        std::memcpy(p, r.data(), sizeof(double) * r.size());
        KXI_Free(&m->row_range);
        m->row_range = static_cast<double *>(p);
    }
    /* The single entry of slack column j: its row and coefficient. */
    void slack_entry(int j, int *row, double *coef) const
    {
        const int k = m->col_beg[j];
        *row = m->row_ndx[k];
        *coef = m->coef[k];
    }
};

TEST_F(RangedRows, EachRowTypeGetsItsSlack)
{
    // rows: G range 3, E range -2, L given 0, E given 0, N range 5, E range 4
    load(6, "GELENE");
    set_ranges({3.0, -2.0, 0.0, 0.0, 5.0, 4.0});
    const int given[] = {1, 1, 1, 1, 1, 1};
    ASSERT_EQ(KXincorporateRanges(m, given), 0);

    ASSERT_EQ(m->n_vars, 6 + 4);
    EXPECT_EQ(std::string(m->con_type, 6), "EEEENE");
    struct Want { int row; double coef, up; const char *name; } want[] = {
        {0, -1.0, 3.0, "slk00000"}, {1, 1.0, 2.0, "slk00001"}, {2, 1.0, 0.0, "slk00002"}, {5, -1.0, 4.0, "slk00003"}};
    for (int s = 0; s < 4; ++s) {
        SCOPED_TRACE(s);
        const int j = 6 + s;
        int row = -1;
        double coef = 0;
        slack_entry(j, &row, &coef);
        EXPECT_EQ(row, want[s].row);
        EXPECT_EQ(coef, want[s].coef);
        EXPECT_EQ(m->lower[j], 0.0);
        EXPECT_EQ(m->upper[j], want[s].up);
        EXPECT_EQ(m->obj_coef[j], 0.0);
        EXPECT_EQ(m->var_type ? m->var_type[j] : 'C', 'C');
        char name[64] = {};
        ASSERT_EQ(KXgetVariableNamej(m, j, name), 0);
        EXPECT_STREQ(name, want[s].name);
        int idx = -1;
        ASSERT_EQ(KXgetVariableIndex(m, want[s].name, &idx), 0);
        EXPECT_EQ(idx, j);
    }
    int nranged = -1;
    ASSERT_EQ(KXgetInfo(m, 11050, &nranged), 0);
    EXPECT_EQ(nranged, 4);
}

TEST_F(RangedRows, NoRangesLeavesModelAlone)
{
    load(3, "GL");
    const std::string before = snapshot(m);
    EXPECT_EQ(KXincorporateRanges(m, nullptr), 0);
    EXPECT_EQ(snapshot(m), before);
    int nranged = -1;
    ASSERT_EQ(KXgetInfo(m, 11050, &nranged), 0);
    EXPECT_EQ(nranged, 0);

    set_ranges({0.0, 0.0});
    const int given[] = {0, 0};
    EXPECT_EQ(KXincorporateRanges(m, given), 0);
    EXPECT_EQ(m->n_vars, 3);
    EXPECT_EQ(KXincorporateRanges(nullptr, given), KXERR_ILLEGAL_NULL_POINTER);
}

TEST_F(RangedRows, FailedAllocationChangesNothing)
{
    load(3, "GL");
    set_ranges({1.0, 2.0});
    const std::string before = snapshot(m);
    for (uint64_t k = 1; k <= 7; ++k) {
        kxi_test_fail_alloc_from(k);
        const int rc = KXincorporateRanges(m, nullptr);
        kxi_test_fail_alloc_from(0);
        EXPECT_EQ(rc, KXERR_OUT_OF_MEMORY) << k;
        EXPECT_EQ(snapshot(m), before) << k;
    }
}

}  // namespace
