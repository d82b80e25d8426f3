/* A small loaded model for the query tests: 3 rows, 3 columns with
 * column lengths 2, 0, 3; column 0 stores its rows in descending order. */
#ifndef KORVA_TESTS_MODEL_QUERY_FIXTURE_H
#define KORVA_TESTS_MODEL_QUERY_FIXTURE_H

#include <gtest/gtest.h>

#include "korva.h"
#include "model/model.h"
#include "model/model_results.h"
#include "simplex/splex_pam.h"

struct SmallModel : ::testing::Test {
    KXenv env = nullptr;
    KXmodel m = nullptr;
    void SetUp() override
    {
        int err = 0;
        env = KXcreateEnv(&err, nullptr);
        ASSERT_NE(env, nullptr);
        m = KXcreateModel(env, &err);
        ASSERT_NE(m, nullptr);
    }
    void TearDown() override
    {
        KXdeleteModel(&m);
        KXdeleteEnv(&env);
    }
    void load()
    {
        static const double cost[] = {1.0, 2.0, 3.0};
        static const double rhs[] = {4.0, 5.0, 6.0};
        static const int beg[] = {0, 2, 2, 5};
        static const int rows[] = {2, 0, 0, 1, 2};
        static const double val[] = {20.0, 0.5, 1.0, 11.0, 21.0};
        static const double lo[] = {0.0, -1.0, 0.0};
        static const double up[] = {10.0, 1.0, 1e30};
        ASSERT_EQ(KXloadLPData(m, 3, 3, 1, 7.5, cost, rhs, "LGE", 5, beg, nullptr, val, rows, lo, up), 0);
    }
    /* A continuous record holding a complete optimal solution. */
    void solve_fake()
    {
        ASSERT_EQ(KXallocateSolution(m), 0);
        ModelSolution *s = m->sol;
        for (int j = 0; j < m->n_vars; ++j) {
            s->x[j] = 1.0 + j;
            s->dj[j] = 0.1 * j;
            s->col_status[j] = j;
        }
        for (int i = 0; i < kxi_solution_rows(m); ++i) {
            s->y[i] = -1.0 - i;
            s->slack[i] = 0.5 * i;
            s->row_status[i] = -1;
        }
        s->pobj = -42.0;
        s->model_status = 1;
        s->primal_status = 1;
        s->basic_status = 1;
        s->ipm_status = 13;
    }
};

#endif
