// The KKT solution pool: distances, growth, acceptance, re-hits and the
// multistart bookkeeping.
#include <cmath>

#include "lp_fixture.h"
#include "model/obj_pool.h"
#include "optimize/kkt_pool.h"
#include "simplex/splex_pam.h"

namespace {

using Pool = SmallLP;

TEST(KKTDist, Norms)
{
    const double x[] = {1, 2}, y[] = {4, 6};
    EXPECT_DOUBLE_EQ(KKT_dist(1, x, y, 2), 7.0);
    EXPECT_DOUBLE_EQ(KKT_dist(2, x, y, 2), 5.0);
    EXPECT_DOUBLE_EQ(KKT_dist(0, x, y, 2), 4.0);
    EXPECT_NEAR(KKT_dist(3, x, y, 2), std::cbrt(91.0), 1e-12);
    EXPECT_DOUBLE_EQ(KKT_dist(2, nullptr, y, 2), std::sqrt(52.0)); // to the origin
    EXPECT_DOUBLE_EQ(KKT_dist(2, nullptr, nullptr, 2), -1.0);
    EXPECT_DOUBLE_EQ(KKT_dist(2, x, y, 0), 0.0);
}

TEST_F(Pool, GrowthAcceptanceAndEmptyObjective)
{
    int err = 0;
    KKT_pool *p = KKT_create_pool(m, 1, &err);
    ASSERT_EQ(err, 0);
    ASSERT_EQ(KXallocateSolution(m), 0);
    ModelSolution *s = m->sol;
    KXsetModelDouParameter(m, KX_DPARAM_NLP_MSW_EUCDIST_THRES, 1e-9);
    s->model_status = 3;
    int slot = 0;
    EXPECT_EQ(KKT_load_sol2kkt(m, s, p, 0, 0, &slot, nullptr), 2009);
    m->SplexPam->run_mode |= 134217728; // enumeration
    EXPECT_EQ(KKT_load_sol2kkt(m, s, p, 0, 0, &slot, nullptr), 0);
    EXPECT_EQ(slot, 0);
    m->SplexPam->run_mode &= ~134217728;
    s->model_status = 2;
    for (int k = 1; k < 11; ++k) {
        s->x[0] = k;
        s->pobj = -k;
        ASSERT_EQ(KKT_load_sol2kkt(m, s, p, 0, 0, &slot, nullptr), 0);
    }
    EXPECT_EQ(KKT_getSize(p), 11);
    EXPECT_EQ(p->cap, 20);
    EXPECT_DOUBLE_EQ(KKT_getObjAt(p, 10), -10.0);
    EXPECT_EQ(p->sols[3]->time_found, 1e30);
    KKT_delete(&p, -1);
    EXPECT_EQ(p, nullptr);

    m->obj_sense = -1;
    KKT_pool *e = KKT_create_pool(m, 5, &err);
    EXPECT_DOUBLE_EQ(KKT_getObjAt(e, 0), -1e30);
    KKT_delete(&e, -1);
    EXPECT_EQ(KKT_create_pool(nullptr, 1, &err), nullptr);
    EXPECT_EQ(err, 2010);
}

TEST_F(Pool, MultistartReHitsRadiiAndThreshold)
{
    int err = 0;
    KKT_pool *p = KKT_create_pool(m, 6, &err);
    ASSERT_EQ(err, 0);
    ASSERT_EQ(KXallocateSolution(m), 0);
    KXsetModelDouParameter(m, KX_DPARAM_NLP_MSW_EUCDIST_THRES, 0.001);
    KXsetModelIntParameter(m, KX_IPARAM_NLP_MSW_NORM, 2);
    KXsetModelDouParameter(m, KX_DPARAM_GOP_BNDLIM, 100.0); // radii at most 1
    const double start[] = {5, 5};
    ASSERT_EQ(KXloadVarStartPoint(m, start), 0);
    ModelSolution *s = m->sol;
    s->model_status = s->primal_status = 8;
    s->x[0] = 1;
    s->x[1] = 1;
    s->pobj = 3;
    int slot = -5;
    ASSERT_EQ(KKT_load_sol2kkt(m, s, p, 1, 1, &slot, nullptr), 0);
    EXPECT_EQ(slot, 0);
    EXPECT_LE(p->msw->radii[0], 1.0); // dist to the start point (5.6) capped
    s->x[0] = 1.0005;
    s->pobj = 2;
    ASSERT_EQ(KKT_load_sol2kkt(m, s, p, 2, 1, nullptr, nullptr), 0);
    EXPECT_EQ(p->msw->hits[0], 2);
    EXPECT_EQ(KKT_getSize(p), 2); // stored as well without a slot address
    EXPECT_EQ(p->msw->best_slot, 1);
    EXPECT_EQ(p->msw->best_worker, 1);
    for (int i = 0; i < 2; ++i) EXPECT_LE(p->msw->radii[i], 1.0);
    // A new best at or below the cutoff reports the threshold.
    KXsetModelIntParameter(m, KX_IPARAM_NLP_USECUTOFFOBJ, 1);
    KXsetModelDouParameter(m, KX_DPARAM_NLP_CUTOFFOBJ, 1.5);
    s->x[0] = 3;
    s->pobj = 1;
    EXPECT_EQ(KKT_load_sol2kkt(m, s, p, 1, 1, nullptr, nullptr), 2023);
    EXPECT_TRUE(logged("obj threshold reached!"));
    KKT_delete(&p, -1);
}

TEST_F(Pool, AddingToALevelTwice)
{
    const double c2[] = {1, 0};
    ASSERT_EQ(KXaddObjPool(m, c2, 1, 1, -1), 0);
    ASSERT_EQ(KXallocateSolution(m), 0);
    m->sol->model_status = 2;
    m->SplexPam->run_mode |= 134217728; // enumerating: a re-hit reports its slot
    ObjPool *rec = m->obj_pool->objpool;
    int added = -1;
    ASSERT_EQ(KKT_add_sol2pool(m, 0, m->sol, rec, &added, nullptr), 0);
    EXPECT_EQ(added, 1);
    ASSERT_EQ(KKT_add_sol2pool(m, 0, m->sol, rec, &added, nullptr), 0);
    EXPECT_EQ(added, 0);
    EXPECT_EQ(rec->entries[0].n_level_sols, 1);
}

} // namespace
