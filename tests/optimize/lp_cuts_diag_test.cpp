// Cut pool forms, histogram log and the nonzero statistics query.
#include "lp_fixture.h"
#include "mip/cuts/cut_pool.h"
#include "optimize/lp_diagnostics.h"

namespace {

using Cuts = SmallLP;

TEST_F(Cuts, UseAndUnuseAttachExactlyThePoolRows)
{
    const int cols[] = {0, 1};
    const double vals[] = {1, 1};
    ASSERT_EQ(cp_insert_one_cut_cutpool2(m, nullptr, 2, cols, vals, 3.0, 0.0, -1), 0);
    ASSERT_EQ(cp_insert_one_cut_cutpool2(m, nullptr, 1, cols, vals, 1.0, 0.0, 1), 0);
    ASSERT_EQ(cp_insert_one_cut_cutpool2(m, nullptr, 1, cols + 1, vals, 0.5, 0.0, 0), 0);
    ASSERT_EQ(KXuseCuts(m), 0);
    EXPECT_EQ(m->n_cons, 5);
    EXPECT_EQ(m->con_type[2], 'G');
    EXPECT_EQ(m->con_type[3], 'L');
    EXPECT_EQ(m->con_type[4], 'E');
    EXPECT_DOUBLE_EQ(m->rhs[2], 3.0);
    EXPECT_EQ(m->cuts_in_use, 1);
    ASSERT_EQ(KXunuseCuts(m), 0);
    EXPECT_EQ(m->n_cons, 2);
    EXPECT_EQ(m->con_type[1], 'L');
    EXPECT_DOUBLE_EQ(m->rhs[1], 6.0);
    EXPECT_EQ(m->cuts_in_use, 0);
    KXfreeCutpool(m);
    EXPECT_EQ(m->cut_pool, nullptr);
}

TEST_F(Cuts, HistogramLogsOnlyWithTheSwitch)
{
    const int colv[] = {1, 7}, rowv[] = {3, 3};
    kxi_histwork w{};
    EXPECT_EQ(kxi_glp_whist(m, colv, "Col T", 0, rowv, "Row T", 1.0, 2.0, w, 0, 4), 0);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(kxi_glp_whist(m, colv, "Col T", 0, rowv, "Row T", 1.0, 2.0, w, 1, 4), 0);
    EXPECT_TRUE(logged("Col T (geomean:1)\n"));
    EXPECT_TRUE(logged("Row T (geomean:2)\n"));
    kxi_histwork h{};
    const int v[] = {0, 1, 2, 1000};
    ASSERT_EQ(kxi_whist(v, 4, 0, 0, &h), 0);
    EXPECT_EQ(h.nbins, 100);
    EXPECT_EQ(h.count[0], 3);
    EXPECT_EQ(h.count[99], 1);
}

TEST_F(Cuts, NonzeroStatistics)
{
    int buf[2] = {-7, -7};
    EXPECT_EQ(KXgetNnzData(m, 0, buf), 0);
    EXPECT_EQ(buf[0], -7);
    EXPECT_EQ(KXgetNnzData(m, KX_NNZDATA_COL_COUNT, nullptr), 2010);
    EXPECT_EQ(KXgetNnzData(nullptr, KX_NNZDATA_COL_COUNT, buf), 2010);
    ASSERT_EQ(KXgetNnzData(m, KX_NNZDATA_COL_COUNT, buf), 0);
    EXPECT_EQ(buf[0], 2);
    EXPECT_EQ(buf[1], 2);
    KXfreeSolverMemory(m); // releases the row-wise counts
    EXPECT_EQ(KXgetNnzData(m, KX_NNZDATA_ROW_COUNT, buf), 2009);
}

} // namespace
