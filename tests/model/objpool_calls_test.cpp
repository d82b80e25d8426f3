#include <climits>
#include <cstring>
#include <utility>

#include "model/model_query.h"
#include "model/obj_pool.h"
#include "objpool_fixture.h"

namespace {

constexpr double kEps = 2.220446049250313e-16;

using ObjPoolCalls = PoolLP;

const ObjPool *rec_of(KXmodel m) { return kxi_objpool_active(m)->objpool; }

TEST_F(ObjPoolCalls, FirstAddHoldsOwnObjectiveAndNegatedCopy)
{
    const double c[] = {2, 8};
    ASSERT_EQ(KXaddObjPool(m, c, -1, 3, 0.25), 0);
    ASSERT_NE(m->obj_pool, nullptr);
    EXPECT_EQ(m->mip_pool, nullptr);
    int n = 0;
    ASSERT_EQ(KXgetInfo(m, 11064, &n), 0);
    EXPECT_EQ(n, 2);
    const ObjPool *rec = rec_of(m);
    const ObjPoolEntry &e1 = rec->entries[1];
    EXPECT_EQ(e1.obj_coefs[0], -2.0);
    EXPECT_EQ(e1.obj_coefs[1], -8.0);
    EXPECT_DOUBLE_EQ(e1.scale, 4.0);
    EXPECT_EQ(e1.rank, 3);
    EXPECT_EQ(e1.sense, -1);
    EXPECT_EQ(e1.time_limit, 0.0);
    const ObjPoolEntry &e0 = rec->entries[0];
    EXPECT_EQ(e0.obj_coefs[0], 1.0);
    EXPECT_EQ(e0.abstol, 0.0);
    EXPECT_EQ(e0.reltol, 0.25);
    double v = 0;
    ASSERT_EQ(KXgetObjPoolParam(m, 0, 11073, &v), 0);
    EXPECT_EQ(v, -1.0);
    EXPECT_NE(rec->lex_cuts, nullptr);
    EXPECT_NE(rec->cut_cols, nullptr);
    EXPECT_EQ(m->obj_pool->sol_callback, &cbObjPoolLoadSol);

    const double zero[] = {0, 0};
    ASSERT_EQ(KXaddObjPool(m, zero, 1, 1, 0.5), 0);
    EXPECT_EQ(rec_of(m)->entries[2].scale, 1.0);
    EXPECT_EQ(rec_of(m)->entries[2].obj_coefs[1], 0.0);
}

TEST_F(ObjPoolCalls, AddRefusals)
{
    const double c[] = {1, 1};
    struct Case {
        int sense, rank;
        double reltol;
        int rc;
    } cases[] = {{1, 0, 0.1, 2024}, {1, -3, 0.1, 2024}, {0, 1, 0.1, 2024}, {2, 1, 0.1, 2024},
                 {1, 1, 1.0, 2024},  {1, 1, -0.5, 2024}, {1, 1, 1.5, 2024}};
    for (const Case &k : cases) EXPECT_EQ(KXaddObjPool(m, c, k.sense, k.rank, k.reltol), k.rc) << k.sense << k.rank;
    EXPECT_EQ(m->obj_pool, nullptr);
    EXPECT_EQ(KXaddObjPool(nullptr, c, 1, 1, 0.1), 2010);
    EXPECT_EQ(KXaddObjPool(m, nullptr, 1, 1, 0.1), 2010);
    m->qc_nnz = 1;
    EXPECT_EQ(KXaddObjPool(m, c, 1, 1, 0.1), 2029);
    m->qc_nnz = 0;
    m->cone_nnz = 2;
    EXPECT_EQ(KXaddObjPool(m, c, 1, 1, 0.1), 2029);
    m->cone_nnz = 0;
    ASSERT_EQ(KXaddObjPool(m, c, 1, 1, 0.1), 0);
    m->obj_pool->flags |= KXI_KKT_FULL;
    EXPECT_EQ(KXaddObjPool(m, c, 1, 2, 0.1), 2088);
    EXPECT_EQ(rec_of(m)->n_objs, 2);
}

TEST_F(ObjPoolCalls, ToleranceRule)
{
    const double c[] = {1, 0};
    ASSERT_EQ(KXsetModelDouParameter(m, KX_DPARAM_MIP_RELOPTTOL, 1e-6), 0);
    ASSERT_EQ(KXaddObjPool(m, c, 1, 1, -1.0), 0);
    EXPECT_EQ(rec_of(m)->entries[1].reltol, 1e-6);
    ASSERT_EQ(KXaddObjPool(m, c, 1, 1, 0.0), 0);
    EXPECT_EQ(rec_of(m)->entries[2].reltol, kEps);
}

TEST_F(ObjPoolCalls, MixedIntegerModelUsesTheMipPool)
{
    make_integer(1);
    ASSERT_EQ(KXsetModelDouParameter(m, KX_DPARAM_MIP_ABSOPTTOL, 0.5), 0);
    ASSERT_EQ(KXsetModelDouParameter(m, KX_DPARAM_MIP_RELOPTTOL, 1e-4), 0);
    const double c[] = {1, 2};
    ASSERT_EQ(KXaddObjPool(m, c, 1, 2, 0.3), 0);
    EXPECT_EQ(m->obj_pool, nullptr);
    ASSERT_NE(m->mip_pool, nullptr);
    EXPECT_EQ(m->mip_pool->sol_callback, &cbObjPoolLoadMipSol);
    const ObjPool *rec = rec_of(m);
    ASSERT_EQ(rec->n_objs, 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(rec->entries[i].abstol, 0.5);
        EXPECT_EQ(rec->entries[i].time_limit, -1.0);
    }
    EXPECT_EQ(rec->entries[0].reltol, 1e-4);
    EXPECT_EQ(rec->entries[1].reltol, 0.3);
    int added = 7;
    EXPECT_EQ(cbObjPoolLoadMipSol(m, 0, 0, &added), 0);
    EXPECT_EQ(added, 0);
}

TEST_F(ObjPoolCalls, AddLineAtBasePrintLevelAboveTwo)
{
    const double c[] = {1, 1};
    ASSERT_EQ(KXsetModelIntParameter(m, KX_IPARAM_LP_PRINTLEVEL, 3), 0);
    ASSERT_EQ(KXaddObjPool(m, c, 1, 4, 0.5), 0);
    EXPECT_TRUE(logged("\nAdded obj 0, rank:-1, wgt:0, abstol:0, reltol:0.5, sense:1"));
    EXPECT_TRUE(logged("\nAdded obj 1, rank:4, wgt:0, abstol:0, reltol:0.5, sense:1"));
    lines.clear();
    ASSERT_EQ(KXsetModelIntParameter(m, KX_IPARAM_LP_PRINTLEVEL, 2), 0);
    ASSERT_EQ(KXaddObjPool(m, c, 1, 4, 0.5), 0);
    EXPECT_TRUE(lines.empty());
}

TEST_F(ObjPoolCalls, FailedAllocationInAnAddLeavesTheCount)
{
    const double c[] = {1, 1};
    ASSERT_EQ(KXaddObjPool(m, c, 1, 1, 0.5), 0);
    for (int i = 0; i < 8; ++i) ASSERT_EQ(KXaddObjPool(m, c, 1, 1, 0.5), 0); // 10 entries: full capacity
    const int before = rec_of(m)->n_objs;
    ASSERT_EQ(before, rec_of(m)->objs_cap);
    int failures = 0;
    for (uint64_t k = 1; k <= 10; ++k) {
        kxi_test_fail_alloc_from(k);
        const int rc = KXaddObjPool(m, c, 1, 1, 0.5);
        kxi_test_fail_alloc_from(0);
        if (rc == 0) break;
        ++failures;
        EXPECT_EQ(rc, 2001);
        EXPECT_EQ(rec_of(m)->n_objs, before);
    }
    EXPECT_EQ(failures, 3); // the integer count's type buffer, the room, then (room kept) the name
    EXPECT_EQ(rec_of(m)->n_objs, before + 1);
}

TEST_F(ObjPoolCalls, ParametersByItem)
{
    const double c[] = {3, 4};
    ASSERT_EQ(KXaddObjPool(m, c, 1, 1, 0.5), 0);
    EXPECT_EQ(KXsetObjPoolParam(m, 0, 11077, 5.0), 0);
    double v = 0;
    EXPECT_EQ(KXgetObjPoolParam(m, 0, 11077, &v), 0);
    EXPECT_EQ(v, 5.0);
    ASSERT_EQ(KXgetModelDouParameter(m, KX_DPARAM_MIP_ABSOPTTOL, &v), 0);
    EXPECT_EQ(v, 5.0);
    EXPECT_EQ(KXsetObjPoolParam(m, 1, 11077, 7.0), 0);
    ASSERT_EQ(KXgetModelDouParameter(m, KX_DPARAM_MIP_ABSOPTTOL, &v), 0);
    EXPECT_EQ(v, 5.0);
    EXPECT_EQ(KXsetObjPoolParam(m, 1, 11077, -1.0), 2024);
    EXPECT_EQ(KXsetObjPoolParam(m, 1, 11075, 2.0), 2024);
    EXPECT_EQ(KXsetObjPoolParam(m, 1, 11075, -1.0), 0);
    EXPECT_EQ(rec_of(m)->entries[1].obj_coefs[0], 3.0); // a sense change keeps the coefficients
    EXPECT_EQ(KXsetObjPoolParam(m, 1, 11078, 9.0), 0);
    EXPECT_EQ(rec_of(m)->entries[1].time_limit, 9.0);
    EXPECT_EQ(KXgetObjPoolParam(m, 1, 11078, &v), 2024);
    EXPECT_EQ(KXsetObjPoolInfo(m, 1, 11301, 12.5), 0);
    EXPECT_EQ(KXgetObjPoolInfo(m, 1, 11201, &v), 0);
    EXPECT_EQ(v, 12.5);
    EXPECT_EQ(KXsetObjPoolParam(m, 1, 11076, 1.0), 2024);
    EXPECT_EQ(KXsetObjPoolParam(m, 1, 11076, 0.0), 0);
    EXPECT_EQ(rec_of(m)->entries[1].reltol, kEps);
    EXPECT_EQ(KXsetObjPoolParam(m, 0, 11076, 0.01), 0);
    ASSERT_EQ(KXgetModelDouParameter(m, KX_DPARAM_MIP_RELOPTTOL, &v), 0);
    EXPECT_EQ(v, 0.01);
    EXPECT_EQ(KXsetObjPoolParam(m, 0, 11999, 1.0), 2024);
    EXPECT_EQ(KXgetObjPoolParam(m, 0, 11999, &v), 2024);
    EXPECT_EQ(KXsetObjPoolParam(m, 2, 11074, 1.0), 2012);
    EXPECT_EQ(KXgetObjPoolParam(m, -1, 11074, &v), 2012);
    EXPECT_EQ(KXgetObjPoolParam(m, 0, 11074, nullptr), 2010);
    EXPECT_EQ(KXsetObjPoolParam(nullptr, 0, 11074, 1.0), 2010);
}

TEST_F(ObjPoolCalls, RemoveNameCountFree)
{
    double v = 0;
    int n = 0;
    EXPECT_EQ(KXremObjPool(m, 0), 2009);
    EXPECT_EQ(KXgetObjPoolParam(m, 0, 11074, &v), 2009);
    EXPECT_EQ(KXgetObjPoolNumSol(m, -1, &n), 2009);
    EXPECT_EQ(KXfreeObjPool(m), 0);
    EXPECT_EQ(KXsetObjPoolName(m, 0, "x"), 2009);

    const double c[] = {5, 6};
    ASSERT_EQ(KXaddObjPool(m, c, 1, 9, 0.5), 0);
    ASSERT_EQ(KXsetObjPoolParam(m, 1, 11074, 3.0), 0);
    ASSERT_EQ(KXaddObjPool(m, c, -1, 7, 0.25), 0);
    ASSERT_EQ(KXsetObjPoolName(m, 2, "third"), 0);
    ObjPool *rec = kxi_objpool_active(m)->objpool;
    KKT_sol dummy{};
    int listed = 0;
    ASSERT_EQ(kxi_objpool_list_sol(rec, 2, &dummy, 4, &listed), 0);
    EXPECT_EQ(listed, 1);
    const double *coefs2 = rec->entries[2].obj_coefs;

    ASSERT_EQ(KXremObjPool(m, 0), 0);
    EXPECT_EQ(rec->n_objs, 2);
    const ObjPoolEntry &moved = rec->entries[0];
    EXPECT_EQ(moved.rank, 7);
    EXPECT_EQ(moved.sense, -1);
    EXPECT_EQ(moved.reltol, 0.25);
    EXPECT_EQ(moved.obj_coefs, coefs2);
    EXPECT_STREQ(moved.entry_name, "third");
    ASSERT_EQ(moved.n_level_sols, 1);
    EXPECT_EQ(moved.level_slots[0], 4);
    EXPECT_EQ(moved.level_sols[0], &dummy);
    EXPECT_EQ(rec->entries[2].obj_coefs, nullptr); // vacated slot cleared
    EXPECT_EQ(rec->entries[2].n_level_sols, 0);
    EXPECT_EQ(rec->entries[1].obj_weight, 3.0);

    ASSERT_EQ(KXsetObjPoolName(m, 1, "second"), 0);
    EXPECT_STREQ(rec->entries[1].entry_name, "second");
    EXPECT_EQ(KXsetObjPoolName(m, 1, std::string(33, 'a').c_str()), 2061);
    EXPECT_EQ(KXsetObjPoolName(m, 1, std::string(32, 'b').c_str()), 0);
    EXPECT_EQ(KXsetObjPoolName(m, 2, "x"), 2012);
    EXPECT_EQ(KXsetObjPoolName(m, 0, nullptr), 2010);

    EXPECT_EQ(KXgetObjPoolNumSol(m, -1, &n), 0);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(KXgetObjPoolNumSol(m, 0, &n), 0);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(KXgetObjPoolNumSol(m, 2, &n), 2012);

    ASSERT_EQ(KXremObjPool(m, 1), 0);
    ASSERT_EQ(KXremObjPool(m, 0), 0);
    EXPECT_EQ(KXremObjPool(m, 0), 2087);
    EXPECT_EQ(KXgetObjPoolNumSol(m, -1, &n), 2087);
    EXPECT_EQ(KXsetObjPoolName(m, 0, "x"), 2087);

    ASSERT_EQ(KXfreeObjPool(m), 0);
    EXPECT_EQ(m->obj_pool, nullptr);
    ASSERT_EQ(KXgetInfo(m, 11064, &n), 0);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(KXfreeObjPool(nullptr), 2010);
}

TEST_F(ObjPoolCalls, MipPoolAnswerReplacesTheLpOne)
{
    const double c[] = {1, 2};
    ASSERT_EQ(KXaddObjPool(m, c, 1, 1, 0.5), 0); // LP pool with 2 entries
    make_integer(0);
    ASSERT_EQ(KXaddObjPool(m, c, 1, 1, 0.5), 0); // a model with an integer column: a MIP pool
    ASSERT_NE(m->mip_pool, nullptr);
    int n = -5;
    EXPECT_EQ(KXgetObjPoolNumSol(m, 1, &n), 0);
    EXPECT_EQ(KXgetObjPoolNumSol(m, 2, &n), 2012); // the MIP pool holds 2 as well
    ASSERT_EQ(KXremObjPool(m, 0), 0);               // works on the LP pool
    EXPECT_EQ(KXgetObjPoolNumSol(m, 1, &n), 0);     // LP 2012, MIP answer replaces it
}

} // namespace

namespace {

/* Level items read the objective set the lexicographic solve advances: the
 * LP pool and the MIP pool swap which counter 11715 and 11716 report. */
TEST_F(ObjPoolCalls, LevelItemsFollowTheObjectiveSet)
{
    int v = -1;
    ASSERT_EQ(KXgetInfo(m, 11071, &v), 0);
    EXPECT_EQ(v, 0);
    const double c[] = {2, 8};
    ASSERT_EQ(KXaddObjPool(m, c, 1, 1, 0.1), 0);
    ObjPool *set = m->obj_pool->objpool;
    set->levels_done = 2;
    set->lex_marks[0] = 5;
    set->lex_marks[1] = 9;
    m->obj_pool->level_cursor = 1;
    const struct { int id, want; } lp[] = {{11071, 2}, {11714, 2}, {11072, 1}, {11715, 5}, {11716, 2}};
    for (const auto &c2 : lp) {
        ASSERT_EQ(KXgetInfo(m, c2.id, &v), 0) << c2.id;
        EXPECT_EQ(v, c2.want) << c2.id;
    }
    /* The same set behind the MIP pool. */
    std::swap(m->obj_pool, m->mip_pool);
    const struct { int id, want; } mip[] = {{11715, 2}, {11716, 9}};
    for (const auto &c2 : mip) {
        ASSERT_EQ(KXgetInfo(m, c2.id, &v), 0) << c2.id;
        EXPECT_EQ(v, c2.want) << c2.id;
    }
    std::swap(m->obj_pool, m->mip_pool);
}

}  // namespace
