/* The evaluator wrappers of a reduced model: points replayed once per new
 * point, partials in reduced numbering with either index base, the
 * objective constant, rows that became linear answered by the reduced
 * model, replay errors, and the parent's evaluator state restored. */
#include <gtest/gtest.h>

#include <vector>

#include "env/memory.h"
#include "mip/data/mip_fixture.h"
#include "model/model.h"
#include "model/model_results.h"
#include "presolve/mip/mip_pre.h"

namespace {

struct Host {
    KXmodel parent = nullptr;
    poststack *stack = nullptr;
    int calls = 0, hess_calls = 0;
    std::vector<int> new_points;
    bool state_ok = true;
    void *hess_data_seen = nullptr;
};

/* row 0: x0^2 (and its linear part), objective: x2^2 */
int host_fde(KXmodel m, void *data, int base, int row, int mode, const double *x, int new_point, const int *cols,
             int n, double *f, double *grad, int *err)
{
    Host *h = static_cast<Host *>(data);
    ++h->calls;
    h->new_points.push_back(new_point);
    h->state_ok = h->state_ok && m->sol == nullptr && m->eval_lower == h->stack->lb_save && base == 0;
    const int j = row < 0 ? 2 : 0;
    if (x[j] < 0) { /* outside the domain: counted as the evaluators count */
        ++m->fde_errors;
        *err = 1;
        return 1;
    }
    if (mode & 1) *f = x[j] * x[j];
    if (mode & 2)
        for (int k = 0; k < n; ++k) grad[cols[k]] = cols[k] == j ? 2 * x[j] : 0.0;
    *err = 0;
    return 0;
}

Host *g_host = nullptr;

int host_hess(KXmodel m, void *data, int, const double *, const double *, const double *, const double *, int, int,
              const int *, double *)
{
    ++g_host->hess_calls;
    ++m->fde_errors;
    g_host->hess_data_seen = data;
    g_host->state_ok = g_host->state_ok && m->sol == nullptr;
    return 0;
}

void load(KXmodel m, double objconst)
{
    const double c[] = {0, 1, 0}, b[] = {4, 5}, lo[] = {0, 0, 0}, up[] = {10, 10, 10};
    const int beg[] = {0, 1, 3, 4}, idx[] = {0, 0, 1, 1};
    const double val[] = {0, 1, 2, 1};
    ASSERT_EQ(KXloadLPData(m, 2, 3, 1, objconst, c, b, "LL", 4, beg, nullptr, val, idx, lo, up), 0);
    const int nbeg[] = {0, 1, 1, 1}, nlen[] = {1, 0, 0}, nrow[] = {0}, nobj[] = {2};
    ASSERT_EQ(KXloadNLPData(m, nbeg, nlen, nullptr, nrow, 1, nobj, nullptr), 0);
}

class ReducedCallbacks : public testing::Test {
protected:
    mipfx::Model orig, red;
    poststack s{};
    Host host;
    double hess_marker = 0;

    void SetUp() override
    {
        load(orig, 1.0);
        load(red, 4.0); /* the reduced constant 3 above the original */
        ASSERT_EQ(KXallocateSolution(orig), 0);
        ASSERT_EQ(KXallocateSolution(red), 0);
        host.parent = orig;
        host.stack = &s;
        KXsetFDECallback(orig, host_fde, &host);
        g_host = &host;
        KXsetHessdccalc(orig, host_hess, &hess_marker);
        ASSERT_EQ(allocate_poststack(&s, 16), 1);
        s.ncols = s.nred = 3;
        s.table = POST_TABLE_MIP;
        int *rec = get_post_stack_ispace(&s, 5);
        rec[0] = 0, rec[1] = 1, rec[2] = 2, rec[3] = 3, rec[4] = POST_RENUMBER;
        for (double **p : {&s.work_x, &s.grad_orig, &s.y_orig, &s.x_last, &s.y_last, &s.lb_save, &s.ub_save})
            ASSERT_EQ(DoubleCalloc(p, 4, "test", __LINE__), 0);
        for (int **p : {&s.row_back, &s.col_back, &s.col_list}) ASSERT_EQ(IntCalloc(p, 4, "test", __LINE__), 0);
        for (int k = 0; k < 3; ++k) s.col_back[k] = k;
        s.row_back[0] = 0, s.row_back[1] = 1;
        static_cast<KXmodel>(red)->presolve_stack = &s;
        static_cast<KXmodel>(red)->parent = orig;
    }
    void TearDown() override
    {
        static_cast<KXmodel>(red)->presolve_stack = nullptr;
        static_cast<KXmodel>(red)->parent = nullptr;
        deallocate_poststack(&s);
    }
};

TEST_F(ReducedCallbacks, OneReplayPerPointAndPartialsInReducedNumbering)
{
    const double x[] = {3, 1, 2};
    double f = 0, g[3] = {0, 0, 0};
    int err = -1;
    ASSERT_EQ(FDE_presolve(red, nullptr, 0, 0, 1, x, 0, nullptr, 0, &f, nullptr, &err), 0);
    EXPECT_EQ(f, 9.0);
    const int cols1[] = {1}; /* base 1: column 0 */
    ASSERT_EQ(FDE_presolve(red, nullptr, 1, 1, 2, x, 0, cols1, 1, nullptr, g, &err), 0);
    EXPECT_EQ(g[0], 6.0);
    EXPECT_EQ(host.new_points, (std::vector<int>{1, 0}));
    /* the objective: the original's value less the constant difference */
    ASSERT_EQ(FDE_presolve(red, nullptr, 0, -1, 1, x, 0, nullptr, 0, &f, nullptr, &err), 0);
    EXPECT_EQ(f, 4.0 - 3.0);
    EXPECT_TRUE(host.state_ok);
    EXPECT_EQ(static_cast<KXmodel>(orig)->eval_lower, nullptr);
    EXPECT_NE(static_cast<KXmodel>(orig)->sol, nullptr);
}

TEST_F(ReducedCallbacks, LinearRowsAreAnsweredByTheReducedModel)
{
    const double x[] = {3, 1, 2};
    double f = 0, g[3] = {-1, -1, -1};
    int err = -1;
    const int cols[] = {1, 2};
    ASSERT_EQ(FDE_presolve(red, nullptr, 0, 1, 3, x, 1, cols, 2, &f, g, &err), 0);
    EXPECT_EQ(host.calls, 0);
    EXPECT_DOUBLE_EQ(f, 2 * 1 + 2 - 5.0); /* activity less the right-hand side */
    EXPECT_EQ(g[1], 2.0);
    EXPECT_EQ(g[2], 1.0);
    g[1] = g[2] = -1;
    ASSERT_EQ(FDE_presolve(red, nullptr, 0, 1, 2, x, 0, cols, 2, nullptr, g, &err), 0);
    EXPECT_EQ(g[1], 2.0);
    EXPECT_EQ(host.calls, 0);
}

TEST_F(ReducedCallbacks, ReplayErrorsNeverReachTheHost)
{
    s.table = POST_TABLE_GENERAL;
    const double x[] = {3, 1, 2};
    double f = 0;
    int err = 0;
    EXPECT_EQ(FDE_presolve(red, nullptr, 0, 0, 1, x, 1, nullptr, 0, &f, nullptr, &err), 1);
    EXPECT_EQ(err, KXERR_INTERNAL_ERROR);
    EXPECT_EQ(host.calls, 0);
    static_cast<KXmodel>(red)->presolve_stack = nullptr;
    EXPECT_EQ(FDE_presolve(red, nullptr, 0, 0, 1, x, 1, nullptr, 0, &f, nullptr, &err), 1);
    EXPECT_EQ(err, 2147483647);
}

TEST_F(ReducedCallbacks, HessianWrapperPassesTheHessianUserData)
{
    const double x[] = {3, 1, 2}, y[] = {1, 0, 0};
    const int cols[] = {0};
    double out[4] = {0};
    EXPECT_EQ(Hessdccalc_presolve(red, nullptr, 0, x, y, nullptr, nullptr, 1, 1, cols, out), 0);
    EXPECT_EQ(host.hess_calls, 1);
    EXPECT_EQ(host.hess_data_seen, &hess_marker);
    EXPECT_TRUE(host.state_ok);
    EXPECT_NE(static_cast<KXmodel>(orig)->sol, nullptr);
}

/* Failed evaluations the host counts on the original model end up on the
 * reduced model, on the error path too. */
TEST_F(ReducedCallbacks, EvaluationErrorsMoveToTheReducedModel)
{
    const double bad[] = {-1, 1, 2}, y[] = {1, 0, 0};
    double f = 0;
    int err = 0;
    EXPECT_EQ(FDE_presolve(red, nullptr, 0, 0, 1, bad, 1, nullptr, 0, &f, nullptr, &err), 1);
    EXPECT_EQ(err, 1);
    EXPECT_EQ(static_cast<KXmodel>(red)->fde_errors, 1);
    EXPECT_EQ(static_cast<KXmodel>(orig)->fde_errors, 0);
    EXPECT_EQ(static_cast<KXmodel>(orig)->eval_lower, nullptr);
    const int cols[] = {0};
    double out[4] = {0};
    EXPECT_EQ(Hessdccalc_presolve(red, nullptr, 0, bad, y, nullptr, nullptr, 0, 1, cols, out), 0);
    EXPECT_EQ(static_cast<KXmodel>(red)->fde_errors, 2);
    EXPECT_EQ(static_cast<KXmodel>(orig)->fde_errors, 0);
}

} // namespace
