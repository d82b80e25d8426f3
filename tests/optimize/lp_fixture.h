// The small LP of the LP-road tests: min -x - y, x + 2y <= 4, 3x + y <= 6,
// x, y >= 0 (optimum -2.8 at (1.6, 1.2)), with a line collector on the log
// and helpers that plant a scripted simplex instance.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "env/memory.h"
#include "korva.h"
#include "model/model.h"
#include "model/model_results.h"
#include "simplex/glp.h"
#include "simplex/lpini.h"

struct SmallLP : ::testing::Test {
    KXenv env = nullptr;
    KXmodel m = nullptr;
    std::vector<std::string> lines;
    static void collect(KXmodel, const char *line, void *data)
    {
        static_cast<std::vector<std::string> *>(data)->push_back(line);
    }
    void SetUp() override
    {
        int err = 0;
        env = KXcreateEnv(&err, nullptr);
        ASSERT_NE(env, nullptr);
        m = KXcreateModel(env, &err);
        ASSERT_NE(m, nullptr);
        load(m, 1);
        KXsetModelLogfunc(m, collect, &lines);
    }
    void TearDown() override
    {
        if (m) {
            freeglp(m->glp);
            m->glp = nullptr;
        }
        KXdeleteModel(&m);
        KXdeleteEnv(&env);
    }
    static void load(KXmodel model, int sense)
    {
        const double c[] = {-1, -1}, b[] = {4, 6}, a[] = {1, 3, 2, 1}, l[] = {0, 0}, u[] = {1e30, 1e30};
        const int beg[] = {0, 2, 4}, rows[] = {0, 1, 0, 1};
        ASSERT_EQ(KXloadLPData(model, 2, 2, sense, 0.0, c, b, "LL", 4, beg, nullptr, a, rows, l, u), 0);
    }
    // A zeroed instance the checks can read (plain fields only).
    static glp *plant(KXmodel model)
    {
        if (!model->glp) {
            glp *g = nullptr;
            EXPECT_EQ(KXI_BytesCalloc(reinterpret_cast<void **>(&g), sizeof(glp), __FILE__, __LINE__), 0);
            g->m = model->n_cons;
            g->n = model->n_vars;
            g->cond1est_B = 1.0;
            model->glp = g;
        }
        if (!model->sol) {
            EXPECT_EQ(KXallocateSolution(model), 0);
        }
        return model->glp;
    }
    bool logged(const std::string &text) const
    {
        for (const auto &l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    std::string joined() const
    {
        std::string s;
        for (const auto &l : lines) s += l;
        return s;
    }
};
