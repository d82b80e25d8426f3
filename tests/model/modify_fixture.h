/* A loaded afiro model and helpers that read the matrix back as a set of
 * (row, column, value) entries, independent of the slot layout. */
#ifndef KORVA_TESTS_MODEL_MODIFY_FIXTURE_H
#define KORVA_TESTS_MODEL_MODIFY_FIXTURE_H

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "data/afiro_fixture.h"
#include "env/memory.h"
#include "model/model.h"
#include "model/model_results.h"
#include "model/model_test_support.h"
#include "optimize/external_ops.h"
#include "env/env.h"

using Entries = std::map<std::pair<int, int>, double>;

inline Entries entries_of(KXmodel m)
{
    Entries e;
    for (int j = 0; j < m->n_vars; ++j)
        for (int p = m->col_beg[j]; p < m->col_beg[j] + m->col_len[j]; ++p) e[{m->row_ndx[p], j}] = m->coef[p];
    return e;
}

/* Sum of column lengths equals the stored count and no column overlaps the next. */
inline void expect_matrix_sane(KXmodel m)
{
    int total = 0;
    for (int j = 0; j < m->n_vars; ++j) {
        EXPECT_LE(m->col_beg[j] + m->col_len[j], m->col_beg[j + 1]) << "column " << j;
        total += m->col_len[j];
    }
    EXPECT_EQ(total, m->n_nonz);
    if (m->n_vars > 0) {
        EXPECT_LE(m->col_beg[m->n_vars], m->nnz_cap);
    }
}

struct AfiroModel : ::testing::Test {
    KXenv env = nullptr;
    KXmodel m = nullptr;
    void SetUp() override
    {
        int err = 0;
        env = KXcreateEnv(&err, nullptr);
        m = KXcreateModel(env, &err);
        ASSERT_NE(m, nullptr);
        ASSERT_EQ(KXloadLPData(m, afiro::n_cons, afiro::n_vars, 1, 0.0, afiro::cost, afiro::rhs, afiro::types,
                               afiro::n_nonz, afiro::starts, nullptr, afiro::coef, afiro::rows, nullptr, nullptr),
                  0);
    }
    void TearDown() override
    {
        kxi_test_fail_alloc_from(0);
        KXdeleteModel(&m);
        KXdeleteEnv(&env);
    }
    /* A solution record with a basis: columns at lower, slacks basic. */
    void give_basis()
    {
        ASSERT_EQ(KXreallocateSolution(m), 0);
        for (int j = 0; j < m->n_vars; ++j) m->sol->col_status[j] = KX_BASTYPE_ATLO;
        for (int i = 0; i < m->n_cons; ++i) m->sol->row_status[i] = i;
        m->sol->basic_status = 14;
        m->sol->primal_status = 1;
        m->sol->model_status = 1;
        m->sol->method = 2;
    }
};

/* Fake outside solver: records which operation was called and its
 * arguments, and answers a chosen code. */
struct FakeOutside {
    static inline std::vector<std::string> calls;
    static inline int answer = 0;
    static inline int deletes = 0;
    static inline std::vector<int> ints;
    static int del(void **h) { ++deletes; *h = nullptr; return 0; }
    static int lb(KXmodel, void *, int n, const int *c, const double *) { calls.push_back("lb"); ints.assign(c, c + n); return answer; }
    static int ub(KXmodel, void *, int n, const int *c, const double *) { calls.push_back("ub"); ints.assign(c, c + n); return answer; }
    static int rhs(KXmodel, void *, int n, const int *r, const double *) { calls.push_back("rhs"); ints.assign(r, r + n); return answer; }
    static int aj(KXmodel, void *, int j, int, const int *, const double *) { calls.push_back("aj"); ints = {j}; return answer; }
    static int daj(KXmodel, void *, int j, int, const int *) { calls.push_back("daj"); ints = {j}; return answer; }
    static int obj(KXmodel, void *, int n, const int *c, const double *) { calls.push_back("obj"); ints.assign(c, c + n); return answer; }
    static int objc(KXmodel, void *, double) { calls.push_back("objc"); return answer; }
    static int ctype(KXmodel, void *, int n, const int *r, const char *) { calls.push_back("ctype"); ints.assign(r, r + n); return answer; }
    static int addc(KXmodel, void *, int n, const char *, const char *const *, const int *, const double *, const int *, const double *) { calls.push_back("addc"); ints = {n}; return answer; }
    static int addv(KXmodel, void *, int n, const char *, const char *const *, const int *, const int *, const double *, const int *, const double *, const double *, const double *) { calls.push_back("addv"); ints = {n}; return answer; }
    static int delc(KXmodel, void *, int n, const int *r) { calls.push_back("delc"); ints.assign(r, r + n); return answer; }
    static int delv(KXmodel, void *, int n, const int *c) { calls.push_back("delv"); ints.assign(c, c + n); return answer; }

    external_solver_ops ops{};
    KXmodel model;
    int handle = 0;
    FakeOutside(KXmodel m, bool with_slots) : model(m)
    {
        calls.clear();
        ints.clear();
        answer = 0;
        deletes = 0;
        ops.DeleteModel = del;
        if (with_slots) {
            ops.ModifyLowerBounds = lb;
            ops.ModifyUpperBounds = ub;
            ops.ModifyRHS = rhs;
            ops.ModifyAj = aj;
            ops.DeleteAj = daj;
            ops.ModifyObjective = obj;
            ops.ModifyObjConstant = objc;
            ops.ModifyConstraintType = ctype;
            ops.AddConstraints = addc;
            ops.AddVariables = addv;
            ops.DeleteConstraints = delc;
            ops.DeleteVariables = delv;
        }
        m->env->divivizOps = &ops;
        m->ext_task = &handle;
    }
    ~FakeOutside()
    {
        model->env->divivizOps = nullptr;
        model->ext_task = nullptr;
    }
};

#endif
