// A small LP for the objective-pool tests: min x + y, x + y >= 1,
// 0 <= x, y <= 1, with a line collector on the model's log.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "env/memory.h"
#include "korva.h"
#include "model/model.h"

struct PoolLP : ::testing::Test {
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
    static void load(KXmodel model, int sense)
    {
        const double c[] = {1, 1}, b[] = {1}, a[] = {1, 1}, l[] = {0, 0}, u[] = {1, 1};
        const int beg[] = {0, 1, 2}, rows[] = {0, 0};
        ASSERT_EQ(KXloadLPData(model, 1, 2, sense, 0.0, c, b, "G", 2, beg, nullptr, a, rows, l, u), 0);
    }
    void make_integer(int j)
    {
        if (!m->var_type) {
            ASSERT_EQ(CharMalloc(&m->var_type, (uint64_t)m->n_vars, __FILE__, __LINE__), 0);
            for (int k = 0; k < m->n_vars; ++k) m->var_type[k] = 'C';
        }
        m->var_type[j] = 'I';
    }
    void TearDown() override
    {
        KXdeleteModel(&m);
        KXdeleteEnv(&env);
    }
    bool logged(const std::string &s) const
    {
        for (const auto &l : lines)
            if (l == s) return true;
        return false;
    }
    int count_logged(const std::string &s) const
    {
        int n = 0;
        for (const auto &l : lines) n += l == s;
        return n;
    }
};
