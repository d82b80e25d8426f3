/* The search's services on its working model: node-LP parameters, the
 * solve, coefficient changes in step with the column copy, column access,
 * classification, the cut-count estimate and the row-class log. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "env/memory.h"
#include "mip/bnb/bnb_services.h"
#include "mip/data/mip_fixture.h"
#include "mip/nodes/bnb_fixture.h"
#include "model/model.h"
#include "model/model_results.h"

extern "C" int kxi_test_free_solver_memory_calls(void);

namespace {

/* Columns: 0 integer [0, 10], 1 and 2 binary, 3 continuous [0, 5]. */
mipfx::Dense mixed()
{
    mipfx::Dense d;
    d.cost = {1, 2, 3, 1};
    d.a = {{1, 1, 0, 1}, {2, 0, 1, 1}, {0, 1, 1, 0}};
    d.types = "LGE";
    d.rhs = {12, 1, 1};
    d.lb = {0, 0, 0, 0};
    d.ub = {10, 1, 1, 5};
    d.vartypes = "IBBC";
    return d;
}

struct Search {
    mipfx::Model model;
    bnbfx::Bnb b;
    explicit Search(const mipfx::Dense &d = mixed())
    {
        EXPECT_EQ(model.load(d), 0);
        EXPECT_EQ(bnbfx::fill_bnb(b.b, model), 0);
    }
    int param(int id)
    {
        int v = -99;
        EXPECT_EQ(KXgetModelIntParameter(model, id, &v), 0);
        return v;
    }
};

TEST(NodeLpSetUp, Table)
{
    struct Case {
        const char *name;
        int mode, size1, size2, noscale, state, warm, barrier;
        int method, cold, scale, restart, dpricing, ppricing, mode_after, freed;
    };
    const std::vector<Case> cases = {
        {"sizes 15 and 25 turn scaling off for good; warm dual", 0, 15, 25, 0, 0, 1, 0, 2, 0, 0, 1, -1, 0, 2, 1},
        {"sizes 30 and 500 as well", 0, 170, 500, 0, 5, 0, 0, 1, 0, 0, 0, 0, -1, 2, 1},
        {"mode 0 scales with 1, primal", 0, 1, 100, 0, 0, 0, 0, 1, 0, 1, 0, 0, -1, 0, 0},
        {"mode 1 scales with 2", 1, 1, 100, 0, 0, 0, 0, 1, 0, 2, 0, 0, -1, 1, 0},
        {"noscale", 1, 1, 100, 1, 0, 0, 0, 1, 0, 0, 0, 0, -1, 1, 1},
        {"mode 2 stays off", 2, 1, 100, 0, 5, 1, 0, 2, 0, 0, 1, -1, 0, 2, 1},
        {"no warm start after the LP node went", 0, 1, 100, 0, 3, 1, 0, 2, 1, 1, 0, -1, 0, 0, 0},
        {"cold without warm", 0, 1, 100, 0, 3, 0, 0, 1, 1, 1, 0, 0, -1, 0, 0},
        {"barrier", 0, 1, 100, 0, 0, 1, 1, 3, 0, 1, 1, -1, 0, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Search s;
        bnb &b = s.b.b;
        for (int id : {KX_IPARAM_SPLEX_DPRICING, KX_IPARAM_SPLEX_PPRICING, KX_IPARAM_SOLVER_RESTART})
            ASSERT_EQ(KXsetModelIntParameter(s.model, id, 0), 0);
        ASSERT_EQ(KXsetModelIntParameter(s.model, KX_IPARAM_SOLVER_CONCURRENT_OPTMODE, 1), 0);
        b.lp_prelevel = 0;
        b.lp_scale_state = c.mode, b.n_lp_suspect = c.size1, b.n_lp_calls = c.size2, b.top_sol_loaded = c.state;
        const int freed0 = kxi_test_free_solver_memory_calls();
        int method = -1, cold = -1;
        init_optimizeLP(&b, c.warm, c.barrier, &method, &cold, c.noscale);
        EXPECT_EQ(method, c.method);
        EXPECT_EQ(cold, c.cold);
        EXPECT_EQ(s.param(KX_IPARAM_LP_SCALE), c.scale);
        EXPECT_EQ(s.param(KX_IPARAM_SOLVER_RESTART), c.restart);
        EXPECT_EQ(s.param(KX_IPARAM_SPLEX_DPRICING), c.dpricing);
        EXPECT_EQ(s.param(KX_IPARAM_SPLEX_PPRICING), c.ppricing);
        EXPECT_EQ(s.param(KX_IPARAM_SOLVER_CONCURRENT_OPTMODE), 0);
        EXPECT_EQ(s.param(KX_IPARAM_LP_PRELEVEL), 0);
        EXPECT_EQ(b.lp_scale_state, c.mode_after);
        EXPECT_EQ(kxi_test_free_solver_memory_calls() - freed0, c.freed);
    }
    // the node presolve level reaches the model
    Search s;
    s.b->lp_prelevel = 2;
    int method = 0, cold = 0;
    init_optimizeLP(s.b.get(), 0, 0, &method, &cold, 0);
    EXPECT_EQ(s.param(KX_IPARAM_LP_PRELEVEL), 2);
}

TEST(NodeLpSetUp, SolveReturnsTheSolversCode)
{
    Search s;
    EXPECT_EQ(kxi_optimize(s.model, KX_METHOD_DSIMPLEX), KXoptimize(s.model, KX_METHOD_DSIMPLEX, nullptr));
    mipfx::Model empty;
    const int direct = KXoptimize(empty, KX_METHOD_DSIMPLEX, nullptr);
    EXPECT_NE(direct, 0);
    EXPECT_EQ(kxi_optimize(empty, KX_METHOD_DSIMPLEX), direct);
}

/* Coefficient of row i in column j of the model, NaN when absent. */
double model_coef(KXmodel model, int j, int i)
{
    const mipfx::LPData d(model);
    for (int t = d.beg[j]; t < d.beg[j] + d.len[j]; ++t)
        if (d.row[t] == i) return d.val[t];
    return NAN;
}

double acol_coef(const lmat *a, int j, int i)
{
    for (int q = a->adjlist[j]; q < a->adjlist[j + 1]; ++q)
        if (a->subs[q] == i) return a->vals[q];
    return NAN;
}

TEST(CoefficientChanges, ColumnCopyRowCopyAndModelInStep)
{
    Search s;
    bnb &b = s.b.b;
    lpdata &lp = b.lpdata;
    // one coefficient: both copies and the model, and the row bounds follow the new value
    EXPECT_EQ(bnb_KXmodifyAij(&b, 1, 0, 3.5), 0);
    EXPECT_EQ(acol_coef(lp.acol, 0, 1), 3.5);
    EXPECT_EQ(model_coef(s.model, 0, 1), 3.5);
    bool in_row = false;
    for (int q = lp.arow->adjlist[1]; q < lp.arow->adjlist[2]; ++q)
        if (lp.arow->subs[q] == 0) in_row = lp.arow->vals[q] == 3.5;
    EXPECT_TRUE(in_row);
    lpdata_setup_rowbounds_irow(&lp, b.row_rhs, b.col_lb, b.col_ub, b.ipdata.col2int, b.ipdata.ilb, b.ipdata.iub, 1,
                                nullptr);
    const mipfx::LPData d(s.model);
    const auto ref = mipfx::reference(d, {b.col_lb, b.col_ub, b.ipdata.col2int, b.ipdata.ilb, b.ipdata.iub}, 0, 1e-10);
    EXPECT_TRUE(mipfx::same_act(lp, 1, ref[1]));

    // list forms: rows in the column's order; an absent row leaves acol alone
    const int rows[] = {0, 1};
    const double vals[] = {4.0, 5.0};
    EXPECT_EQ(bnb_KXmodifyAj(s.model, lp.acol, 0, 2, rows, vals), 0);
    EXPECT_EQ(acol_coef(lp.acol, 0, 0), 4.0);
    EXPECT_EQ(acol_coef(lp.acol, 0, 1), 5.0);
    const std::vector<double> before(lp.acol->vals, lp.acol->vals + lp.acol->adjlist[lp.n]);
    const int absent = 2;
    const double v7 = 7.0;
    mipfx::Model twin;
    ASSERT_EQ(twin.load(mixed()), 0);
    EXPECT_EQ(bnb_KXmodifyAj(s.model, lp.acol, 0, &absent, &v7), KXmodifyAj(twin, 0, 1, &absent, &v7));
    EXPECT_EQ(before, std::vector<double>(lp.acol->vals, lp.acol->vals + lp.acol->adjlist[lp.n]));

    // deletion keeps the entry at 0 in acol; the model loses it
    const int len0 = mipfx::LPData(s.model).len[1];
    const int r0 = 0;
    EXPECT_EQ(bnb_KXdeleteAj(s.model, lp.acol, 1, &r0), 0);
    EXPECT_EQ(acol_coef(lp.acol, 1, 0), 0.0);
    EXPECT_EQ(mipfx::LPData(s.model).len[1], len0 - 1);
    EXPECT_TRUE(std::isnan(model_coef(s.model, 1, 0)));

    // without acol only the model changes
    const int r2 = 2;
    const double v9 = 9.0;
    EXPECT_EQ(bnb_KXmodifyAj(s.model, nullptr, 2, &r2, &v9), 0);
    EXPECT_EQ(model_coef(s.model, 2, 2), 9.0);
    EXPECT_EQ(acol_coef(lp.acol, 2, 2), 1.0);
}

TEST(CoefficientChanges, ColumnAccessWithAndWithoutTheCopy)
{
    Search s;
    bnb &b = s.b.b;
    for (int j = 0; j < b.lpdata.n; ++j) {
        const int len = m_b_get_acol_nnzj(&b, j);
        const std::vector<double> v(m_b_get_acol_valj(&b, j), m_b_get_acol_valj(&b, j) + len);
        const std::vector<int> r(m_b_get_acol_subj(&b, j), m_b_get_acol_subj(&b, j) + len);
        lmat *keep = b.lpdata.acol;
        b.lpdata.acol = nullptr;
        EXPECT_EQ(m_b_get_acol_nnzj(&b, j), len);
        EXPECT_EQ(v, std::vector<double>(m_b_get_acol_valj(&b, j), m_b_get_acol_valj(&b, j) + len));
        EXPECT_EQ(r, std::vector<int>(m_b_get_acol_subj(&b, j), m_b_get_acol_subj(&b, j) + len));
        b.lpdata.acol = keep;
    }
}

TEST(WorkingDataClasses, ClassifiesOrReports2015)
{
    Search s;
    bnb &b = s.b.b;
    b.tol.fix_tol = 1e-10;
    std::fill(b.lpdata.rclass, b.lpdata.rclass + b.lpdata.m, 0);
    EXPECT_EQ(bnb_set_rowcla(&b), 0);
    EXPECT_EQ(b.lpdata.rclass[2], 3); /* x1 + x2 = 1: GUB */
    for (int j = 0; j < b.lpdata.n; ++j) EXPECT_GT(b.lpdata.colcla[j], 0);
    // right-hand sides that cannot be read
    mipfx::Model empty;
    b.model = empty;
    EXPECT_EQ(bnb_set_rowcla(&b), KXERR_INTERNAL_ERROR);
    b.model = s.model;
}

TEST(CutEstimate, CountsTheCutRichRows)
{
    /* plant location x0 + x1 + x2 - 3 y <= 0 (4 entries), knapsack 2 x0 + 3 x1 - 5 y <= 0
     * (conflict mark, 3 entries), knapsack 2 x0 + 3 x1 + 5 x2 <= 9 (no mark), GUB x1 + x2 <= 1 */
    mipfx::Dense d;
    d.cost = {1, 1, 1, 1};
    d.a = {{1, 1, 1, -3}, {2, 3, 0, -5}, {2, 3, 5, 0}, {0, 1, 1, 0}};
    d.types = "LLLL";
    d.rhs = {0, 0, 9, 1};
    d.lb.assign(4, 0);
    d.ub.assign(4, 1);
    d.vartypes = "BBBB";
    Search s(d);
    bnb &b = s.b.b;
    b.tol.fix_tol = 1e-10;
    const mipfx::LPData before(s.model);
    EXPECT_EQ(bnb_find_nscuts(&b, s.model), 3);
    for (uint64_t k = 1; k < 20; ++k) {
        kxi_test_fail_alloc_from(k);
        const int got = bnb_find_nscuts(&b, s.model);
        const uint64_t made = kxi_test_alloc_count();
        kxi_test_fail_alloc_from(0);
        if (made < k) {
            EXPECT_EQ(got, 3);
            break;
        }
        EXPECT_EQ(got, 0) << "allocation " << k << " failed";
    }
    const mipfx::LPData after(s.model);
    EXPECT_EQ(before.val, after.val);
    EXPECT_EQ(before.b, after.b);
    EXPECT_EQ(before.up, after.up);
    Search plain;
    plain.b->tol.fix_tol = 1e-10;
    EXPECT_EQ(bnb_find_nscuts(plain.b.get(), plain.model), 0);
}

void collect(KXmodel, const char *line, void *data) { static_cast<std::vector<std::string> *>(data)->push_back(line); }

TEST(RowClassLog, LinesAtLevelThree)
{
    Search s;
    bnb &b = s.b.b;
    ASSERT_EQ(KXmipallocateSolution(s.model), 0);
    MIPSolution &ms = *s.model.get()->mipsol;
    ms.gubCons = 1, ms.glbCons = 2, ms.plantLocCons = 3, ms.iknapCons = 4, ms.knapCons = 5, ms.disaggCons = 6;
    ms.sbCons = 7, ms.gknapCons = 8, ms.ginvarCons = 9, ms.mixedCons = 10, ms.contCons = 11, ms.nlpCons = 12;
    std::vector<std::string> lines;
    b.print_level = 3;
    print_row_classes(s.model, &b); /* no callback yet */
    ASSERT_EQ(KXsetModelLogfunc(s.model, collect, &lines), 0);
    const std::vector<std::string> table = {
        "\nConstraints stat:",
        "\n Num constraints           :3\n --------------------------:---",
        "\n GUB constraints           :1",
        "\n GLB constraints           :2",
        "\n PLANTLOC constraints      :3",
        "\n IKNAP constraints         :4",
        "\n KNAP constraints          :5",
        "\n DISAGG constraints        :6",
        "\n SB  constraints           :7",
        "\n GKNAP constraints         :8",
        "\n GINVAR constraints        :9",
        "\n MIXED  constraints        :10",
        "\n CONT constraints          :11",
        "\n NLP constraints           :12\n",
    };
    print_row_classes(s.model, &b);
    EXPECT_EQ(lines, table);
    lines.clear();
    ms.scVars = 2;
    print_row_classes(s.model, &b);
    std::vector<std::string> want = table;
    want.push_back("\nVariables stat:");
    want.push_back("\n Semicont vars             :2\n");
    EXPECT_EQ(lines, want);
    lines.clear();
    ms.scVars = 0, ms.bigMVars = 4;
    print_row_classes(s.model, &b);
    want = table;
    want.push_back("\nVariables stat:");
    want.push_back("\n bigM vars             :4\n");
    EXPECT_EQ(lines, want);
    lines.clear();
    b.print_level = 2;
    print_row_classes(s.model, &b);
    EXPECT_TRUE(lines.empty());
}

}  // namespace
