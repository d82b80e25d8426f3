/* KXsplexOptimize end to end on small LPs and netlib models: the solve step
 * runs the real dual or primal simplex, the switch loop and the solution
 * installation, and the solution record is checked against the model. */
#include <cmath>

#include "driver_fixture.h"

namespace {

struct RecordCheck {
    double row_err = 0.0;   /* largest |slack - (b - a x)| (surplus for G rows) */
    double dj_err = 0.0;    /* largest |dj - (c - A'y)| */
    double pviol = 0.0;     /* largest bound or row violation */
    int nbasic = 0;
    bool positions_ok = true;
};

/* Checks the record against the model's data: slacks, reduced costs, bound
 * feasibility and one basic variable per basis position. */
RecordCheck check_record(KXmodel m)
{
    RecordCheck r;
    const ModelSolution *S = m->sol;
    const int n = m->n_vars, rows = m->n_cons;
    std::vector<double> ax(rows, 0.0), aty(n, 0.0);
    for (int j = 0; j < n; ++j)
        for (int k = m->col_beg[j]; k < m->col_beg[j] + m->col_len[j]; ++k) {
            ax[m->row_ndx[k]] += m->coef[k] * S->x[j];
            aty[j] += m->coef[k] * S->y[m->row_ndx[k]];
        }
    std::vector<int> seen(rows, 0);
    auto mark = [&](int pos) {
        if (pos < 0 || pos >= rows || seen[pos]++) r.positions_ok = false;
        ++r.nbasic;
    };
    for (int i = 0; i < rows; ++i) {
        const double expect = m->con_type[i] == 'G' ? ax[i] - m->rhs[i] : m->rhs[i] - ax[i];
        const double scale = 1.0 + std::fabs(m->rhs[i]);
        r.row_err = std::max(r.row_err, std::fabs(S->slack[i] - expect) / scale);
        if (m->con_type[i] != 'N') {
            double v = m->con_type[i] == 'E' ? std::fabs(expect) : -expect;
            r.pviol = std::max(r.pviol, v / scale);
        }
        if (S->row_status[i] >= 0) mark(S->row_status[i]);
    }
    for (int j = 0; j < n; ++j) {
        const double scale = 1.0 + std::fabs(m->obj_coef[j]);
        r.dj_err = std::max(r.dj_err, std::fabs(S->dj[j] - (m->obj_coef[j] - aty[j])) / scale);
        r.pviol = std::max(r.pviol, (m->lower[j] - S->x[j]) / (1.0 + std::fabs(m->lower[j])));
        r.pviol = std::max(r.pviol, (S->x[j] - m->upper[j]) / (1.0 + std::fabs(m->upper[j])));
        if (S->col_status[j] >= 0) mark(S->col_status[j]);
    }
    return r;
}

using SolveTest = DriverFixture;

} // namespace

TEST_F(SolveTest, SmallLpBothMethodsFillTheRecord)
{
    /* min -x - y  s.t.  x + 2y <= 4, 3x + y <= 6, x, y >= 0 */
    for (int method : {1, 2}) {
        SCOPED_TRACE(method);
        fresh_model();
        load(1, {-1, -1}, {{1, 2}, {3, 1}}, "LL", {4, 6}, {0, 0}, {1e30, 1e30});
        ASSERT_EQ(KXsplexOptimize(model, method), 0);
        const ModelSolution *S = model->sol;
        EXPECT_EQ(S->model_status, 2);
        EXPECT_EQ(S->primal_status, 2);
        EXPECT_EQ(S->dual_status, 1);
        EXPECT_EQ(S->basic_status, 2);
        EXPECT_NEAR(S->pobj, -2.8, 1e-12);
        EXPECT_NEAR(S->dobj, -2.8, 1e-12);
        EXPECT_NEAR(S->x[0], 1.6, 1e-12);
        EXPECT_NEAR(S->x[1], 1.2, 1e-12);
        EXPECT_NEAR(S->y[0], -0.4, 1e-12);
        EXPECT_NEAR(S->y[1], -0.2, 1e-12);
        EXPECT_NEAR(S->dj[0], 0.0, 1e-12);
        EXPECT_NEAR(S->dj[1], 0.0, 1e-12);
        EXPECT_GE(S->col_status[0], 0);
        EXPECT_GE(S->col_status[1], 0);
        EXPECT_EQ(S->row_status[0], -1);
        EXPECT_EQ(S->row_status[1], -1);
        EXPECT_NE(model->glp, nullptr); /* left resident */
    }
}

TEST_F(SolveTest, SignsOfMaximisationSurplusAndFlippedColumns)
{
    struct Case {
        const char *what;
        int sense;
        std::vector<double> c;
        std::vector<std::vector<double>> a;
        std::string types;
        std::vector<double> b, lo, up;
        double obj;
        std::vector<double> x, y, slack;
    } cases[] = {
        {"max", -1, {1, 1}, {{1, 2}, {3, 1}}, "LL", {4, 6}, {0, 0}, {1e30, 1e30}, 2.8, {1.6, 1.2}, {0.4, 0.2}, {0, 0}},
        {"surplus", 1, {-1, -1}, {{1, 2}, {3, 1}, {1, 1}}, "LLG", {4, 6, 1}, {0, 0}, {1e30, 1e30}, -2.8, {1.6, 1.2},
         {-0.4, -0.2, 0.0}, {0, 0, 1.8}},
        /* binding >= row: min x + y, x + y >= 2, x - y <= 0 */
        {"ge binding", 1, {1, 1}, {{1, 1}, {1, -1}}, "GL", {2, 0}, {0, 0}, {1e30, 1e30}, 2.0, {}, {1.0, 0.0}, {0, -1}},
        /* column bounded above only, maximised: x <= 3, x + y <= 5, y <= 1 */
        {"flipped", -1, {1, 1}, {{1, 1}}, "L", {5}, {-1e30, 0}, {3, 1}, 4.0, {3, 1}, {0.0}, {1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (int method : {1, 2}) {
            SCOPED_TRACE(method);
            fresh_model();
            load(c.sense, c.c, c.a, c.types, c.b, c.lo, c.up);
            ASSERT_EQ(KXsplexOptimize(model, method), 0);
            const ModelSolution *S = model->sol;
            EXPECT_EQ(S->primal_status, 2);
            EXPECT_NEAR(S->pobj, c.obj, 1e-12);
            for (size_t j = 0; j < c.x.size(); ++j) EXPECT_NEAR(S->x[j], c.x[j], 1e-12) << j;
            for (size_t i = 0; i < c.y.size(); ++i) EXPECT_NEAR(S->y[i], c.y[i], 1e-12) << i;
            if (std::string(c.what) != "ge binding") {
                for (size_t i = 0; i < c.slack.size(); ++i) EXPECT_NEAR(S->slack[i], c.slack[i], 1e-12) << i;
            }
            const RecordCheck r = check_record(model);
            EXPECT_LT(r.dj_err, 1e-12);
            EXPECT_LT(r.row_err, 1e-12);
            EXPECT_EQ(r.nbasic, model->n_cons);
            EXPECT_TRUE(r.positions_ok);
        }
    }
}

TEST_F(SolveTest, GreaterRowsHeldNegatedGiveTheSameRecord)
{
    /* bit 65536 of KX_IPARAM_LP_OPRFREE builds the instance with negated
     * >= rows; the record does not change */
    for (int method : {1, 2}) {
        SCOPED_TRACE(method);
        fresh_model();
        load(1, {1, 1}, {{1, 1}, {1, -1}, {1, 0}}, "GLG", {2, 0, 0.5}, {0, 0}, {1e30, 1e30});
        int opr = 0;
        ASSERT_EQ(KXgetModelIntParameter(model, KX_IPARAM_LP_OPRFREE, &opr), 0);
        ASSERT_EQ(KXsetModelIntParameter(model, KX_IPARAM_LP_OPRFREE, opr | 65536), 0);
        ASSERT_EQ(KXsplexOptimize(model, method), 0);
        ASSERT_NE(model->glp->rawload, 0);
        const ModelSolution *S = model->sol;
        EXPECT_EQ(S->primal_status, 2);
        EXPECT_NEAR(S->pobj, 2.0, 1e-12);
        EXPECT_NEAR(S->y[0], 1.0, 1e-12);
        EXPECT_NEAR(S->y[1], 0.0, 1e-12);
        const RecordCheck r = check_record(model);
        EXPECT_LT(r.dj_err, 1e-12);
        EXPECT_LT(r.row_err, 1e-12);
        EXPECT_EQ(r.nbasic, model->n_cons);
        EXPECT_TRUE(r.positions_ok);
    }
}

TEST_F(SolveTest, FinishedLineAtThePrintLevel)
{
    load(1, {-1, -1}, {{1, 2}, {3, 1}}, "LL", {4, 6}, {0, 0}, {1e30, 1e30});
    capture_log();
    ASSERT_EQ(KXsetModelIntParameter(model, KX_IPARAM_LP_PRINTLEVEL, 1), 0);
    ASSERT_EQ(KXsplexOptimize(model, 2), 0);
    int found = 0;
    for (const auto &l : lines) found += l.rfind("\nFinished solving, status:2, Objval:-2.8, Iter:", 0) == 0;
    EXPECT_EQ(found, 1);
}

TEST_F(SolveTest, UnstampedRecordDoesNotSpendTheTimeLimit)
{
    read_netlib("afiro");
    ASSERT_EQ(KXsetModelDouParameter(model, KX_DPARAM_SOLVER_TIMLMT, 50.0), 0);
    EXPECT_EQ(KXsplexOptimize(model, 2), 0);
    EXPECT_EQ(model->sol->model_status, 2);
    EXPECT_GT(model->sol->solve_start.sec, 0);
}

TEST_F(SolveTest, InfeasiblePairGivesStatusThree)
{
    load(1, {1, 1}, {{1, 1}, {1, 1}}, "LG", {1, 2}, {0, 0}, {1e30, 1e30});
    for (int method : {1, 2}) {
        SCOPED_TRACE(method);
        EXPECT_EQ(KXsplexOptimize(model, method), 0);
        EXPECT_EQ(model->sol->model_status, 3);
        EXPECT_EQ(model->err_optim, 0);
    }
}

TEST_F(SolveTest, NetlibModelsReachTheirOptimaWithAFullRecord)
{
    const char *names[] = {"afiro", "sc50a", "sc50b", "kb2", "adlittle", "blend", "share2b", "stocfor1", "boeing2",
                           "e226"};
    for (const char *name : names) {
        const double opt = kxt_manifest_optimum(name);
        ASSERT_FALSE(std::isnan(opt)) << name;
        for (int method : {2, 1}) {
            SCOPED_TRACE(std::string(name) + " method " + std::to_string(method));
            fresh_model();
            read_netlib(name);
            ASSERT_EQ(KXsplexOptimize(model, method), 0);
            const ModelSolution *S = model->sol;
            EXPECT_EQ(S->model_status, 2);
            EXPECT_EQ(S->primal_status, 2);
            EXPECT_EQ(S->dual_status, 1);
            EXPECT_NEAR(S->pobj, opt, 1e-7 * std::fabs(opt));
            EXPECT_LE(S->pinfeas, model->SplexPam->feastol);
            EXPECT_LE(S->dinfeas, model->SplexPam->opttol);
            const RecordCheck r = check_record(model);
            EXPECT_EQ(r.nbasic, model->n_cons);
            EXPECT_TRUE(r.positions_ok);
            EXPECT_LT(r.row_err, 1e-9);
            EXPECT_LT(r.dj_err, 1e-9);
            EXPECT_LT(r.pviol, 1e-7);
            /* the recomputed dual objective of an optimum is not asked for,
             * but b'y + l'd matches the primal objective */
            double dual = model->obj_const;
            for (int i = 0; i < model->n_cons; ++i) dual += S->y[i] * model->rhs[i];
            for (int j = 0; j < model->n_vars; ++j) {
                if (S->col_status[j] == -1) dual += S->dj[j] * model->lower[j];
                if (S->col_status[j] == -2) dual += S->dj[j] * model->upper[j];
            }
            EXPECT_NEAR(dual, opt, 1e-6 * (1.0 + std::fabs(opt)));
        }
    }
}
