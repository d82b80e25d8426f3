#include <gtest/gtest.h>

#include "mip/cuts/cut_pool.h"
#include "env/memory.h"
#include "model/model_results.h"

namespace {

/* A bare record with the fields the result records read. */
struct BareModel {
    KXmodelRec m{};
    BareModel(int n_cons, int n_vars)
    {
        m.obj_sense = 1;
        m.n_cons = m.n_cons_cap = n_cons;
        m.n_vars = n_vars;
        m.n_vars_cap = n_vars > 0 ? n_vars : 1;
    }
    ~BareModel()
    {
        KXdeleteSolution(&m.sol);
        KXmipdeleteSolution(&m.mipsol);
        KXgopdeleteSolution(&m.gopsol);
        KXdeleteIISInfo(&m.iis_info);
        KXdeleteIUSInfo(&m.ius_info);
        KXdeleteBlockInfo(&m.block_info);
    }
};

TEST(ResultRecords, EmptyModelGetsRecordsWithoutArrays)
{
    BareModel b(0, 0);
    ASSERT_EQ(KXallocateSolution(&b.m), 0);
    ASSERT_NE(b.m.sol, nullptr);
    EXPECT_EQ(b.m.sol->x, nullptr);
    EXPECT_EQ(b.m.sol->row_status, nullptr);
    EXPECT_EQ(b.m.sol->model_status, 12);
    EXPECT_EQ(b.m.sol->basic_status, 13);
    ASSERT_EQ(KXgopallocateSolution(&b.m), 0);
    EXPECT_EQ(b.m.gopsol->x, nullptr);
    EXPECT_EQ(b.m.gopsol->GOPstatus, 12);
    EXPECT_EQ(b.m.gopsol->first_time, -1.0);
}

TEST(ResultRecords, ResizeKeepsValuesAndAddsCutRoom)
{
    BareModel b(3, 4);
    ASSERT_EQ(KXallocateSolution(&b.m), 0);
    ModelSolution *s = b.m.sol;
    EXPECT_EQ(s->x, s->dj + s->cols_cap);
    EXPECT_EQ(s->y, s->slack + s->rows_cap);
    for (int j = 0; j < 4; ++j) {
        s->x[j] = j + 1.0;
        s->dj[j] = -(j + 1.0);
    }
    s->y[2] = 7.0;
    b.m.n_vars = b.m.n_vars_cap = 14; /* ten columns added */
    cut_pool pool{};
    pool.ncuts = 5;
    pool.max_cuts = 2000;
    b.m.cut_pool = &pool;
    ASSERT_EQ(KXreallocateSolution(&b.m), 0);
    s = b.m.sol;
    EXPECT_EQ(s->cols_cap, 14);
    EXPECT_EQ(s->x, s->dj + 14);
    for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(s->x[j], j + 1.0);
        EXPECT_EQ(s->dj[j], -(j + 1.0));
    }
    for (int j = 4; j < 14; ++j) EXPECT_EQ(s->x[j], 0.0);
    EXPECT_EQ(s->rows_cap, 3 + 5 + 1000); /* m' plus spare cut room */
    EXPECT_EQ(s->rows_alloc, 3);
    EXPECT_EQ(s->y[2], 7.0);
    EXPECT_EQ(s->primal_status, 12);
    b.m.cut_pool = nullptr;
}

TEST(ResultRecords, IpmAndMipAllocationRules)
{
    BareModel b(2, 3);
    EXPECT_EQ(KXallocateIPMSolution(&b.m), 0);
    EXPECT_EQ(b.m.sol, nullptr);
    b.m.obj_sense = -1;
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(KXmipallocateSolution(&b.m), 0);
        EXPECT_EQ(b.m.mipsol->MIPstatus, 12);
        EXPECT_EQ(b.m.mipsol->best_bound, 1e30);
        EXPECT_EQ(b.m.mipsol->last_branch_status, -1);
        b.m.mipsol->MIPstatus = 1;
        b.m.mipsol->best_bound = 4.0;
        b.m.mipsol->x[2] = 9.0;
    }
    EXPECT_EQ(b.m.mipsol->x[2], 9.0);
}

TEST(ResultRecords, InjectedFailuresDeleteTheRecord)
{
    using Alloc = int (*)(KXmodel);
    struct Case {
        const char *name;
        Alloc call;
    } cases[] = {{"sol", KXallocateSolution}, {"mip", KXmipallocateSolution}, {"gop", KXgopallocateSolution},
                 {"iis", KXallocateIISInfo}, {"ius", KXallocateIUSInfo}};
    for (const auto &c : cases) {
        for (uint64_t k = 1; k < 12; ++k) {
            BareModel b(3, 4);
            b.m.n_sets = 0;
            kxi_test_fail_alloc_from(k);
            const int rc = c.call(&b.m);
            kxi_test_fail_alloc_from(0);
            if (rc == 0) break;
            EXPECT_EQ(rc, 2001) << c.name << " " << k;
            EXPECT_TRUE(!b.m.sol && !b.m.mipsol && !b.m.gopsol && !b.m.iis_info && !b.m.ius_info)
                << c.name << " " << k;
        }
    }
    /* a growing re-size that fails deletes the record too */
    BareModel b(3, 4);
    ASSERT_EQ(KXallocateSolution(&b.m), 0);
    ASSERT_EQ(KXmipallocateSolution(&b.m), 0);
    ASSERT_EQ(KXgopallocateSolution(&b.m), 0);
    b.m.n_vars = b.m.n_vars_cap = 20;
    kxi_test_fail_alloc_from(1);
    EXPECT_EQ(KXreallocateSolution(&b.m), 2001);
    EXPECT_EQ(KXmipreallocateSolution(&b.m), 2001);
    EXPECT_EQ(KXgopreallocateSolution(&b.m), 2001);
    kxi_test_fail_alloc_from(0);
    EXPECT_EQ(b.m.sol, nullptr);
    EXPECT_EQ(b.m.mipsol, nullptr);
    EXPECT_EQ(b.m.gopsol, nullptr);
}

TEST(AnalysisRecords, SizesDefaultsAndRelease)
{
    BareModel b(3, 4);
    ASSERT_EQ(KXallocateIISInfo(&b.m), 0);
    EXPECT_EQ(b.m.iis_info->iis_sets, nullptr);
    EXPECT_NE(b.m.iis_info->iis_rows, nullptr);
    ASSERT_EQ(KXallocateIUSInfo(&b.m), 0);
    EXPECT_EQ(b.m.ius_info->ius_state, 2);
    ASSERT_EQ(KXallocateBlockInfo(&b.m.block_info, 3, 4), 0);
    b.m.block_info->n_blocks = 7;
    ASSERT_EQ(KXallocateBlockInfo(&b.m.block_info, 3, 4), 0);
    EXPECT_EQ(b.m.block_info->n_blocks, 0);
    EXPECT_EQ(b.m.block_info->link_type, 1);
    EXPECT_STREQ(b.m.block_info->title, "NO_TITLE");
    EXPECT_STREQ(b.m.block_info->row_name, "");
    /* three blocks with their lists are released whole */
    BlockInfo *r = b.m.block_info;
    r->n_blocks = 3;
    ASSERT_EQ(KXIIntPtrCalloc(&r->blk_cols, 3, __FILE__, __LINE__), 0);
    ASSERT_EQ(KXIIntPtrCalloc(&r->blk_rows, 3, __FILE__, __LINE__), 0);
    for (int k = 0; k < 3; ++k) {
        ASSERT_EQ(IntCalloc(&r->blk_cols[k], 2, __FILE__, __LINE__), 0);
        ASSERT_EQ(IntCalloc(&r->blk_rows[k], 2, __FILE__, __LINE__), 0);
    }
    EXPECT_EQ(KXdeleteBlockInfo(&b.m.block_info), 0);
    EXPECT_EQ(b.m.block_info, nullptr);
    EXPECT_EQ(KXdeleteBlockInfo(&b.m.block_info), 0);
}

}  // namespace
