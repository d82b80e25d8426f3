// The general presolve stand-in: it never claims a reduction; its postsolve
// copies a copy's solution back.
#include <gtest/gtest.h>

#include "korva.h"
#include "model/model.h"
#include "model/model_results.h"
#include "model/prep_model.h"
#include "presolve/gen_presolve.h"

namespace {

TEST(GenPresolve, NothingReducedAndPostsolveCopies)
{
    int err = 0;
    KXenv env = KXcreateEnv(&err, nullptr);
    KXmodel a = KXcreateModel(env, &err), b = KXcreateModel(env, &err);
    const double c[] = {1}, rhs[] = {1}, v[] = {1}, l[] = {0}, u[] = {5};
    const int beg[] = {0, 1}, rows[] = {0};
    for (KXmodel mm : {a, b}) ASSERT_EQ(KXloadLPData(mm, 1, 1, 1, 0, c, rhs, "G", 1, beg, nullptr, v, rows, l, u), 0);
    KXmodel reduced = a;
    int verdict = 9;
    poststack st{};
    EXPECT_EQ(gen_pre(a, &reduced, &st, 254, 1000, 0, -1.0, &verdict, 0, 1, 1, 0, 1), 0);
    EXPECT_EQ(verdict, 0);
    EXPECT_EQ(reduced, nullptr);
    EXPECT_EQ(gen_pre(a, &reduced, &st, 254, 1000, 0, -1.0, nullptr, 0, 1, 1, 0, 1), 2010);

    ASSERT_EQ(KXallocateSolution(b), 0);
    b->sol->model_status = b->sol->primal_status = 2;
    b->sol->pobj = 1.0;
    b->sol->x[0] = 1.0;
    b->sol->row_status[0] = -1;
    EXPECT_EQ(genpre_postsolv_prob(b, a, &st, 0), 0);
    ASSERT_NE(a->sol, nullptr);
    EXPECT_EQ(a->sol->primal_status, 2);
    EXPECT_DOUBLE_EQ(a->sol->x[0], 1.0);
    EXPECT_EQ(a->sol->row_status[0], -1);
    EXPECT_EQ(genpre_postsolv_prob(nullptr, a, &st, 7), 7); // nothing to copy
    KXdeleteModel(&a);
    KXdeleteModel(&b);
    KXdeleteEnv(&env);
}

} // namespace
