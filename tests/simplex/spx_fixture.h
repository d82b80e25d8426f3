/* Shared fixture of the simplex instance tests: an environment, a model
 * loaded through KXloadLPData, and instances built from it. */
#ifndef KORVA_TESTS_SIMPLEX_SPX_FIXTURE_H
#define KORVA_TESTS_SIMPLEX_SPX_FIXTURE_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "korva.h"
#include "model/model.h"
#include "simplex/glp.h"
#include "simplex/lpini.h"

struct LpData {
    int m = 0, n = 0, sense = 1;
    double objconst = 0.0;
    std::vector<double> c, b, lo, up, val;
    std::string types;
    std::vector<int> beg, len, rows;
};

struct SpxFixture : ::testing::Test {
    KXenv env = nullptr;
    KXmodel model = nullptr;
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
        model = KXcreateModel(env, &err);
        ASSERT_NE(model, nullptr);
    }
    void TearDown() override
    {
        KXdeleteModel(&model);
        KXdeleteEnv(&env);
    }
    void capture_log() { KXsetModelLogfunc(model, collect, &lines); }
    bool logged(const std::string &text) const
    {
        for (const auto &l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    void load(const LpData &d)
    {
        ASSERT_EQ(KXloadLPData(model, d.m, d.n, d.sense, d.objconst, d.c.data(), d.b.data(), d.types.data(),
                               static_cast<int>(d.val.size()), d.beg.data(), d.len.empty() ? nullptr : d.len.data(),
                               d.val.data(), d.rows.data(), d.lo.data(), d.up.data()),
                  0);
    }
    void set_int(int id, int v) { ASSERT_EQ(KXsetModelIntParameter(model, id, v), 0); }
    /* Builds an instance from the model's loaded data. */
    glp *build(int *err = nullptr) const { return build_from(model, err); }
    static glp *build_from(KXmodel m, int *err = nullptr)
    {
        int local = 0;
        return lpini(m, m->obj_sense, m->n_cons, m->n_vars, m->obj_const, m->obj_coef, m->col_beg, m->col_len,
                     m->row_ndx, m->coef, m->rhs, m->lower, m->upper, m->con_type, err ? err : &local);
    }
};

/* Two-variable LP: columns x, y, both in [0, inf). */
inline LpData lp2(int sense, std::vector<double> c, std::string types, std::vector<double> b, std::vector<double> a_x,
           std::vector<double> a_y)
{
    LpData d;
    d.m = static_cast<int>(b.size());
    d.n = 2;
    d.sense = sense;
    d.c = c;
    d.b = b;
    d.types = types;
    d.lo = {0.0, 0.0};
    d.up = {1e30, 1e30};
    d.beg = {0};
    for (int i = 0; i < d.m; ++i)
        if (a_x[i] != 0.0) {
            d.rows.push_back(i);
            d.val.push_back(a_x[i]);
        }
    d.beg.push_back(static_cast<int>(d.rows.size()));
    for (int i = 0; i < d.m; ++i)
        if (a_y[i] != 0.0) {
            d.rows.push_back(i);
            d.val.push_back(a_y[i]);
        }
    d.beg.push_back(static_cast<int>(d.rows.size()));
    return d;
}

#endif
