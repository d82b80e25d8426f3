// Registration of host routines and the evaluator hook over them.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "model/model.h"
#include "optimize/callbacks.h"

namespace {

struct Callbacks : ::testing::Test {
    KXenv env = nullptr;
    KXmodel m = nullptr;
    void SetUp() override
    {
        int err = 0;
        env = KXcreateEnv(&err, nullptr);
        m = KXcreateModel(env, &err);
        const double c[2] = {0, 0}, b[3] = {1, 2, 3}, a[2] = {1, 1}, lo[2] = {-10, -10}, up[2] = {10, 10};
        const int beg[3] = {0, 1, 2}, ndx[2] = {0, 1};
        ASSERT_EQ(KXloadLPData(m, 3, 2, 1, 0.0, c, b, "LLL", 2, beg, nullptr, a, ndx, lo, up), 0);
    }
    void TearDown() override
    {
        KXdeleteModel(&m);
        KXdeleteEnv(&env);
    }
    std::vector<int> flags() const
    {
        if (!m->deriv_flags) return {};
        return std::vector<int>(m->deriv_flags, m->deriv_flags + m->n_cons + 1);
    }
};

int g_fail_calls = 0, g_fn_calls = 0, g_fn_answer = 0, g_grad_calls = 0;
int g_seen_row = -99;
std::vector<int> g_seen_vars;

/* f(row, x) = (row + 2) * x0 + x1^2 in host numbering; the first call of a
 * series can be made to fail. */
int fn(KXmodel, void *, int row, const double *x, int, double, double *value, void *)
{
    ++g_fn_calls;
    g_seen_row = row;
    if (g_fail_calls > 0) {
        --g_fail_calls;
        return 1;
    }
    *value = (row + 2) * x[0] + x[1] * x[1];
    return g_fn_answer;
}

int grad(KXmodel, void *, int row, const double *x, const double *, const double *, int, int count,
         const int *vars, double *partials)
{
    ++g_grad_calls;
    g_seen_vars.assign(vars, vars + count);
    for (int k = 0; k < count; ++k) partials[k] = vars[k] == 0 ? row + 2 : 2 * x[1];
    return 0;
}

int hess(KXmodel, void *, int, const double *, const double *, const double *, const double *, int, int,
         const int *, double *)
{
    return 0;
}

TEST_F(Callbacks, DerivativeRowFlags)
{
    const int rows[4] = {-1, 2, 3, -2};
    int ud = 0;
    ASSERT_EQ(KXsetGradcalc(m, grad, &ud, 4, rows), 0);
    EXPECT_EQ(flags(), (std::vector<int>{1, 0, 0, 1}));
    ASSERT_EQ(KXsetGradcalc(m, grad, &ud, 0, rows), 0);
    EXPECT_EQ(flags(), (std::vector<int>{0, 0, 0, 0}));
    ASSERT_EQ(KXsetGradcalcFullPartial(m, grad, &ud, 0, rows), 0);
    EXPECT_EQ(m->deriv_flags, nullptr);
    EXPECT_EQ(m->gradcalc_data, &ud);
    // A null partial routine drops flags and user data, keeps the other slot.
    ASSERT_EQ(KXsetGradcalc(m, grad, &ud, 4, rows), 0);
    ASSERT_EQ(KXsetGradcalc(m, nullptr, &ud, 4, rows), 0);
    EXPECT_EQ(m->deriv_flags, nullptr);
    EXPECT_EQ(m->gradcalc_data, nullptr);
    EXPECT_NE(m->gradcalc_fp, nullptr);
    ASSERT_EQ(KXsetHessdccalc(m, hess, &ud), 0);
    EXPECT_EQ(m->hessdccalc_data, &ud);
    ASSERT_EQ(KXsetHessdccalc(m, nullptr, &ud), 0);
    EXPECT_EQ(m->hessdccalc_data, nullptr);
}

TEST_F(Callbacks, FuncalcInstallsTheEvaluatorHook)
{
    int ud = 0;
    ASSERT_EQ(KXsetFuncalc(m, reinterpret_cast<KXfuncalcFunc>(-1), &ud), 0);
    EXPECT_EQ(m->funcalc, reinterpret_cast<kxi_generic_fn>(&KXFuncalcNLPCode));
    EXPECT_EQ(m->fdecalc, reinterpret_cast<kxi_generic_fn>(&FDE_general));
    EXPECT_EQ(m->funcalc_data, &ud);
    EXPECT_EQ(m->fdecalc_data, &ud);
    ASSERT_EQ(KXsetFuncalc(m, nullptr, &ud), 0);
    EXPECT_EQ(m->fdecalc, nullptr);
    EXPECT_EQ(m->fdecalc_data, nullptr);
    EXPECT_EQ(m->funcalc_data, &ud);
}

TEST(CallbackSetters, NullModel)
{
    EXPECT_EQ(KXsetCallback(nullptr, nullptr, nullptr), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXsetMIPCallback(nullptr, nullptr, nullptr), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXsetMIPCallbackInsMIPSol(nullptr, nullptr, nullptr), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXsetMIPCallbackInsMIPObj(nullptr, nullptr, nullptr), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXsetGOPCallback(nullptr, nullptr, nullptr), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXsetFDECallback(nullptr, nullptr, nullptr), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXsetFuncalc(nullptr, nullptr, nullptr), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXsetUsercalc(nullptr, nullptr, nullptr), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXsetUserInstructCallback(nullptr, nullptr, nullptr), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXsetHessdccalc(nullptr, nullptr, nullptr), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXsetGradcalc(nullptr, nullptr, nullptr, 0, nullptr), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXsetGradcalcFullPartial(nullptr, nullptr, nullptr, 0, nullptr), KXERR_ILLEGAL_NULL_POINTER);
}

struct Evaluator : Callbacks {
    void SetUp() override
    {
        Callbacks::SetUp();
        g_fail_calls = g_fn_calls = g_fn_answer = g_grad_calls = 0;
        g_seen_vars.clear();
        ASSERT_EQ(KXsetFuncalc(m, fn, nullptr), 0);
    }
};

TEST_F(Evaluator, ValueAndDerivatives)
{
    ASSERT_EQ(KXsetGradcalc(m, grad, nullptr, -1, nullptr), 0);
    const double x[2] = {1.0, 3.0};
    const int vars[2] = {0, 1};
    double value = 0, partials[2] = {0, 0};
    int errors = 0;
    g_fail_calls = 1;
    EXPECT_EQ(FDE_general(m, nullptr, 0, 1, 3, x, 1, vars, 2, &value, partials, &errors), 0);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(m->last_cb_code, 0);
    EXPECT_EQ(partials[0], 3.0);
    EXPECT_EQ(partials[1], 6.0);
    EXPECT_EQ(g_grad_calls, 1);
}

TEST_F(Evaluator, FlaggedOffRowIsDifferenced)
{
    const int listed[1] = {0};
    ASSERT_EQ(KXsetGradcalc(m, grad, nullptr, 1, listed), 0);  // row 1 not listed
    const double x[2] = {1.0, 3.0};
    const int vars[2] = {0, 1};
    double value = 0, partials[2] = {0, 0};
    int errors = 0;
    EXPECT_EQ(FDE_general(m, nullptr, 0, 1, 2, x, 1, vars, 2, &value, partials, &errors), 0);
    EXPECT_EQ(g_grad_calls, 0);
    EXPECT_NEAR(partials[0], 3.0, 1e-5);
    EXPECT_NEAR(partials[1], 6.0, 1e-5);
    EXPECT_EQ(errors, 0);
}

TEST_F(Evaluator, BaseOneShiftsRowsAndVariables)
{
    ASSERT_EQ(KXsetGradcalc(m, grad, nullptr, -1, nullptr), 0);
    const double x[2] = {2.0, 1.0};
    const int vars[2] = {1, 2};  // caller's numbering from 1
    double value = 0, partials[2] = {0, 0};
    int errors = 0;
    EXPECT_EQ(FDE_general(m, nullptr, 1, 3, 3, x, 1, vars, 2, &value, partials, &errors), 0);
    EXPECT_EQ(g_seen_row, 2);
    EXPECT_EQ(g_seen_vars, (std::vector<int>{0, 1}));
    EXPECT_EQ(value, 4 * 2.0 + 1.0);
    EXPECT_EQ(partials[0], 4.0);
    EXPECT_EQ(partials[1], 2.0);
}

TEST_F(Evaluator, InterruptEndsBeforeDerivatives)
{
    ASSERT_EQ(KXsetGradcalc(m, grad, nullptr, -1, nullptr), 0);
    g_fn_answer = KXERR_USER_INTERRUPT;
    const double x[2] = {1.0, 1.0};
    const int vars[1] = {0};
    double value = 0, partials[2] = {0, 0};
    int errors = 0;
    EXPECT_EQ(FDE_general(m, nullptr, 0, -1, 3, x, 0, vars, 1, &value, partials, &errors), 1);
    EXPECT_EQ(g_grad_calls, 0);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(m->last_cb_code, KXERR_USER_INTERRUPT);
}

TEST_F(Evaluator, LongVariableListsFitTheWorkArrays)
{
    // More listed variables than n + 1: the work arrays still hold them all.
    ASSERT_EQ(KXsetGradcalc(m, grad, nullptr, -1, nullptr), 0);
    const double x[2] = {1.0, 1.0};
    std::vector<int> vars(8, 1);
    double value = 0, partials[2] = {0, 0};
    int errors = 0;
    EXPECT_EQ(FDE_general(m, nullptr, 0, 0, 2, x, 1, vars.data(), 8, &value, partials, &errors), 0);
    EXPECT_GE(m->deriv_cap, 8);
    EXPECT_EQ(partials[1], 2.0);
}

}  // namespace
