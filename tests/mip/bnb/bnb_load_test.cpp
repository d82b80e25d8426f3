/* Loading and unloading of the search record, the parameter journal and
 * the restore of the working model. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "env/memory.h"
#include "mip/bandb_pam.h"
#include "mip/bnb/bnb_load.h"
#include "linalg/lmat.h"
#include "mip/data/mip_fixture.h"
#include "mip/nodes/model_calls.h"
#include "model/model.h"

namespace {

/* Snapshot of everything the restore must bring back. */
struct Snapshot {
    std::vector<double> lo, up, b, val;
    std::vector<int> beg, len, row;
    std::vector<char> rt;
    explicit Snapshot(KXmodel model)
    {
        mipfx::LPData d(model);
        lo = d.lo, up = d.up, b = d.b, rt = d.rt;
        for (int j = 0; j < d.n; ++j) {
            beg.push_back(static_cast<int>(row.size()));
            for (int q = d.beg[j]; q < d.beg[j] + d.len[j]; ++q) row.push_back(d.row[q]), val.push_back(d.val[q]);
        }
        len.push_back(static_cast<int>(row.size()));
    }
    bool operator==(const Snapshot &o) const
    {
        return lo == o.lo && up == o.up && b == o.b && val == o.val && beg == o.beg && row == o.row && rt == o.rt;
    }
};

/* n x m pure-integer or mixed model with a dense diagonal band. */
mipfx::Dense band(int n, int m, bool pure)
{
    mipfx::Dense d;
    d.cost.assign(n, 1.0);
    d.a.assign(m, std::vector<double>(n, 0.0));
    for (int i = 0; i < m; ++i) d.a[i][i % n] = 1.0, d.a[i][(i + 1) % n] = 2.0;
    d.types.assign(m, 'L');
    d.rhs.assign(m, 10.0);
    d.lb.assign(n, 0.0);
    d.ub.assign(n, 5.0);
    d.vartypes.assign(n, 'I');
    if (!pure)
        for (int j = 0; j < n; j += 2) d.vartypes[j] = 'C';
    return d;
}

/* Columns: 0 integer [0.5, 3.7], 1 and 2 binary, 3 continuous. */
mipfx::Dense small()
{
    mipfx::Dense d;
    d.cost = {1, 2, 3, 1};
    d.a = {{1, 1, 0, 1}, {2, 0, 1, 1}, {0, 1, 1, 0}};
    d.types = "LGL";
    d.rhs = {12, 1, 1};
    d.lb = {0.5, 0, 0, 0};
    d.ub = {3.7, 1, 1, 5};
    d.vartypes = "IBBC";
    return d;
}

struct Loaded {
    mipfx::Model model;
    bnb b{};
    std::string log;
    ~Loaded() { bnb_unload(&b); }
    BandBPam *pam() { return model.get()->BandBPam; }
    int load(const mipfx::Dense &d, int print_level = 0, int sub = 0, bool loaded_model = false)
    {
        if (!loaded_model) {
            EXPECT_EQ(model.load(d), 0);
        }
        KXsetModelLogfunc(
            model, [](KXmodel, const char *line, void *u) { *static_cast<std::string *>(u) += line; }, &log);
        const lt_time t0 = lt_get_cputime();
        return bnb_load(&b, model, nullptr, pam(), pam(), t0, print_level, sub, t0, nullptr, nullptr, 0);
    }
    double dpar(int id)
    {
        double v = 0;
        EXPECT_EQ(KXgetModelDouParameter(model, id, &v), 0);
        return v;
    }
};

TEST(BnbLoad, LpWithoutIntegersWritesOneLineAndNoWorkArrays)
{
    Loaded s;
    mipfx::Dense d = small();
    d.vartypes = "CCCC";
    ASSERT_EQ(s.load(d, 1), 0);
    EXPECT_EQ(s.log, "\n\nThe problem is an LP.\n\n");
    EXPECT_EQ(s.b.dbl_work, nullptr);
    EXPECT_EQ(s.b.int_work, nullptr);
    EXPECT_EQ(s.b.col_lb, nullptr);
    EXPECT_EQ(s.b.ipdata.nint, 0);
}

TEST(BnbLoad, SettingsAndStartValues)
{
    struct Case {
        const char *name;
        int sense, selrule, psrule;
        double w;
        int want_rule;
        double wmax, wmin;
    };
    const std::vector<Case> cases = {
        {"rule 0 taken as 4; rule 0 weights at 6.25", 1, 0, 0, 6.25, 4, 1.0, 6.25},
        {"rule 1", 1, 2, 1, 6.25, 2, 0.0, 6.25},
        {"rule 2, maximise", -1, 1, 2, 6.25, 1, 6.25, 0.0},
        {"weight below one", 1, 4, 0, 0.5, 4, 6.25, 3.125},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Loaded s;
        mipfx::Dense d = small();
        d.sense = c.sense;
        ASSERT_EQ(s.model.load(d), 0);
        ASSERT_EQ(KXsetModelIntParameter(s.model, KX_IPARAM_MIP_NODESELRULE, c.selrule), 0);
        ASSERT_EQ(KXsetModelIntParameter(s.model, KX_IPARAM_MIP_PSEUDOCOST_RULE, c.psrule), 0);
        ASSERT_EQ(KXsetModelDouParameter(s.model, KX_DPARAM_MIP_PSEUDOCOST_WEIGT, c.w), 0);
        ASSERT_EQ(s.load(d, 0, 0, true), 0);
        EXPECT_EQ(s.b.strat.node_sel_rule, c.want_rule);
        EXPECT_DOUBLE_EQ(s.b.strat.pscost_weight_max, c.wmax);
        EXPECT_DOUBLE_EQ(s.b.strat.pscost_weight_min, c.wmin);
        EXPECT_EQ(s.b.best_obj, c.sense > 0 ? 1e30 : -1e30);
        EXPECT_EQ(s.b.prune_obj, 1e30);
        EXPECT_EQ(s.b.global_bound, -1e30);
        EXPECT_EQ(s.b.nnum, -1);
        EXPECT_EQ(s.b.top_node, -1);
        EXPECT_EQ(s.b.lsol_state, -1);
        EXPECT_EQ(s.b.node_lp_method, -1);
        EXPECT_EQ(s.b.ipdata.nint, 3);
        EXPECT_EQ(s.b.row_slack_bound[0], 1e30);
        EXPECT_EQ(s.b.row_max_coef[1], 2.0);
        EXPECT_DOUBLE_EQ(s.b.obj_norm, std::sqrt(15.0)); /* costs 1, 2, 3, 1 */
    }
}

TEST(BnbLoad, AutomaticValuesAreJournalledAndPutBack)
{
    struct Case {
        const char *name;
        int n, m;
        bool pure;
        double scale;
    };
    for (const Case &c : {Case{"pure integer, square", 100, 100, true, 0.2}, Case{"mixed", 100, 50, false, 1.0}}) {
        SCOPED_TRACE(c.name);
        Loaded s;
        ASSERT_EQ(s.model.load(band(c.n, c.m, c.pure)), 0);
        ASSERT_EQ(KXsetModelDouParameter(s.model, KX_DPARAM_MIP_INTTOL, 1e-5), 0);
        ASSERT_EQ(KXsetModelDouParameter(s.model, KX_DPARAM_SOLVER_FEASTOL, 1e-7), 0);
        ASSERT_EQ(s.pam()->work_scale_a, -1.0);
        ASSERT_EQ(s.load(mipfx::Dense{}, 0, 0, true), 0);
        EXPECT_DOUBLE_EQ(s.b.work_time.iter_time_scale, c.scale);
        EXPECT_DOUBLE_EQ(s.pam()->work_scale_a, c.scale);
        EXPECT_DOUBLE_EQ(s.dpar(KX_DPARAM_SOLVER_FEASTOL), 1e-5);
        bnb_unload(&s.b);
        EXPECT_EQ(s.pam()->work_scale_a, -1.0);
        EXPECT_EQ(s.pam()->work_scale_b, -1.0);
        EXPECT_DOUBLE_EQ(s.dpar(KX_DPARAM_SOLVER_FEASTOL), 1e-7);
    }
    Loaded big;
    ASSERT_EQ(big.model.load(band(20, 100, true)), 0);
    ASSERT_EQ(KXsetModelDouParameter(big.model, KX_DPARAM_MIP_INTTOL, 1e-3), 0);
    ASSERT_EQ(big.load(mipfx::Dense{}, 0, 1, true), 0);
    EXPECT_EQ(big.b.max_cut_rows, 310); /* sub-MIP, m = 100, 0.75 */
    EXPECT_DOUBLE_EQ(big.dpar(KX_DPARAM_SOLVER_FEASTOL), 1e-6);
}

TEST(BnbLoad, RoundedIntegerBoundsDuringTheSolveOnlyAndModelRestored)
{
    Loaded s;
    ASSERT_EQ(s.model.load(small()), 0);
    const Snapshot before(s.model);
    ASSERT_EQ(s.load(mipfx::Dense{}, 0, 0, true), 0);
    double l = 0, u = 0;
    KXgetLowerBoundj(s.model, 0, &l);
    KXgetUpperBoundj(s.model, 0, &u);
    EXPECT_EQ(l, 1.0);
    EXPECT_EQ(u, 3.0);

    /* the search changes a right-hand side, a row type, bounds and a coefficient */
    int i = 1, j = 3;
    const double rhs = 7, lb = 2, a = 9;
    const char e = 'E';
    ASSERT_EQ(KXmodifyRHS(s.model, 1, &i, &rhs), 0);
    ASSERT_EQ(KXmodifyConstraintType(s.model, 1, &i, &e), 0);
    ASSERT_EQ(KXmodifyLowerBounds(s.model, 1, &j, &lb), 0);
    ASSERT_EQ(KXmodifyAj(s.model, j, 1, &i, &a), 0);
    EXPECT_EQ(restore_bounds(&s.b), 0);
    EXPECT_TRUE(Snapshot(s.model) == before);
    EXPECT_EQ(restore_bounds(&s.b), 0);
    EXPECT_TRUE(Snapshot(s.model) == before);

    /* the same without int_work: one call per element */
    ASSERT_EQ(KXmodifyRHS(s.model, 1, &i, &rhs), 0);
    ASSERT_EQ(KXmodifyConstraintType(s.model, 1, &i, &e), 0);
    ASSERT_EQ(KXmodifyLowerBounds(s.model, 1, &j, &lb), 0);
    int *iw = s.b.int_work;
    s.b.int_work = nullptr;
    EXPECT_EQ(restore_bounds(&s.b), 0);
    s.b.int_work = iw;
    EXPECT_TRUE(Snapshot(s.model) == before);
    bnb_unload(&s.b);
    EXPECT_TRUE(Snapshot(s.model) == before);
}

TEST(BnbLoad, InsertedCoefficientBecomesZeroOrIsRemoved)
{
    for (bool saved_matrix : {false, true}) {
        SCOPED_TRACE(saved_matrix ? "saved column matrix" : "no saved matrix");
        Loaded s;
        ASSERT_EQ(s.model.load(small()), 0);
        ASSERT_EQ(s.load(mipfx::Dense{}, 0, 0, true), 0);
        const int nnz0 = s.model.get()->col_len[0];
        int i = 2;
        const double a = 4;
        ASSERT_EQ(KXmodifyAj(s.model, 0, 1, &i, &a), 0); /* (column 0, row 2) inserted at load */
        ASSERT_EQ(IntCalloc(&s.b.lpdata.achg, 3, __FILE__, __LINE__), 0);
        s.b.lpdata.achg[0] = 0, s.b.lpdata.achg[1] = 2, s.b.lpdata.nachg = 1;
        if (!saved_matrix) lmat_destroy(&s.b.lpdata.aimpl);
        EXPECT_EQ(restore_bounds(&s.b), 0);
        KXmodel m = s.model.get();
        EXPECT_EQ(m->col_len[0], saved_matrix ? nnz0 : nnz0 + 1);
        if (!saved_matrix) {
            bool zero_found = false;
            for (int q = m->col_beg[0]; q < m->col_beg[0] + m->col_len[0]; ++q)
                if (m->row_ndx[q] == 2) zero_found = m->coef[q] == 0.0;
            EXPECT_TRUE(zero_found);
        }
        EXPECT_EQ(s.b.lpdata.nachg, 1);
    }
}

TEST(BnbLoad, FailingModelCallDoesNotStopTheRestore)
{
    Loaded s;
    ASSERT_EQ(s.model.load(small()), 0);
    const Snapshot before(s.model);
    ASSERT_EQ(s.load(mipfx::Dense{}, 0, 0, true), 0);
    int i = 0;
    const double rhs = 3;
    ASSERT_EQ(KXmodifyRHS(s.model, 1, &i, &rhs), 0);
    kxi_test_node_calls()->refuse = KXI_NODECALL_LB;
    const int rc = restore_bounds(&s.b);
    kxi_test_node_calls()->refuse = 0;
    EXPECT_NE(rc, 0);
    EXPECT_EQ(mipfx::LPData(s.model).b[0], 12.0); /* the later steps ran */
    EXPECT_EQ(restore_bounds(&s.b), 0);
    bnb_unload(&s.b);
    EXPECT_TRUE(Snapshot(s.model) == before);
}

TEST(BnbLoad, FreeingTheOnlyGubRowLeavesNoEntry)
{
    Loaded s;
    ASSERT_EQ(s.model.load(small()), 0);
    ASSERT_EQ(s.load(mipfx::Dense{}, 0, 0, true), 0);
    ASSERT_NE(s.b.gub_row_of_col, nullptr);
    s.b.gub_row_of_col[1] = 3; /* column 1: GUB row 2 */
    s.b.gub_row_of_col[2] = 3;
    s.b.lpdata.rclass[2] = 3;
    s.b.lpdata.rclass[1] = 15; /* column 2 also lies in row 1 (class 15, coefficient 1 negated) */
    make_irow2_free(&s.b, 2);
    EXPECT_EQ(s.b.gub_row_of_col[1], 0);
    EXPECT_EQ(s.b.gub_row_of_col[2], -2);
    EXPECT_EQ(s.b.lpdata.rtype[2], LPD_ROW_N);
    EXPECT_EQ(s.model.get()->con_type[2], 'N');
}

TEST(BnbLoad, EveryFailedAllocationGivesNoMemoryAndUnloadIsClean)
{
    mipfx::Model model;
    ASSERT_EQ(model.load(small()), 0);
    const Snapshot before(model);
    BandBPam *pam = model.get()->BandBPam;
    const lt_time t0 = lt_get_cputime();
    bnb probe{};
    ASSERT_EQ(bnb_load(&probe, model, nullptr, pam, pam, t0, 0, 0, t0, nullptr, nullptr, 0), 0);
    bnb_unload(&probe); /* the first load makes the row copy */
    kxi_test_fail_alloc_from(0);
    ASSERT_EQ(bnb_load(&probe, model, nullptr, pam, pam, t0, 0, 0, t0, nullptr, nullptr, 0), 0);
    const uint64_t count = kxi_test_alloc_count();
    bnb_unload(&probe);
    ASSERT_GT(count, 10u);
    for (uint64_t k = 1; k <= count; ++k) {
        SCOPED_TRACE(k);
        bnb b{};
        kxi_test_fail_alloc_from(k);
        const int rc = bnb_load(&b, model, nullptr, pam, pam, t0, 0, 0, t0, nullptr, nullptr, 0);
        kxi_test_fail_alloc_from(0);
        EXPECT_EQ(rc, KXERR_OUT_OF_MEMORY);
        bnb_unload(&b);
        EXPECT_TRUE(Snapshot(model) == before);
        EXPECT_EQ(pam->work_scale_a, -1.0);
    }
    bnb zeroed{};
    bnb_unload(&zeroed);
}

}  // namespace

namespace {

/* The alike-column chains of one load as lists of columns, chain by
 * chain (from each chain's first column). */
std::vector<std::vector<int>> chains(const int32_t *c, int n)
{
    std::vector<std::vector<int>> out;
    if (!c) return out;
    for (int j = 0; j < n; ++j) {
        if (c[2 * j] != 0 || c[2 * j + 1] == 0) continue;
        std::vector<int> one{j};
        for (int t = c[2 * j + 1] - 1; t >= 0; t = c[2 * t + 1] - 1) one.push_back(t);
        std::sort(one.begin(), one.end());
        out.push_back(one);
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST(BnbLoad, AlikeColumnsAreChainedByValueFirstThenByPattern)
{
    struct Case {
        const char *name;
        std::vector<std::vector<double>> a;
        std::vector<std::vector<int>> by_value, by_pattern;
    };
    const std::vector<Case> cases = {
        /* columns 0 and 2 proportional; 1 and 3 share the pattern only */
        {"proportional pair", {{1, 1, 2, 1}, {2, 0, 4, 0}, {0, 3, 0, 5}}, {{0, 2}}, {}},
        /* no proportional pair: the pattern groups are chained instead */
        {"pattern only", {{1, 1, 2, 1}, {2, 0, 5, 0}, {0, 3, 0, 5}}, {}, {{0, 2}, {1, 3}}},
        /* nothing alike: neither list is kept */
        {"nothing alike", {{1, 1, 0, 1}, {2, 0, 1, 1}, {0, 3, 1, 5}}, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        mipfx::Dense d = small();
        d.a = c.a;
        d.rhs = {12, 1, 9};
        Loaded l;
        ASSERT_EQ(l.load(d), 0);
        EXPECT_EQ(chains(l.b.same_col_chain1, 4), c.by_value);
        EXPECT_EQ(chains(l.b.same_col_chain0, 4), c.by_pattern);
        EXPECT_EQ(l.b.same_col_chain1 == nullptr, c.by_value.empty());
        EXPECT_EQ(l.b.same_col_chain0 == nullptr, c.by_pattern.empty());
    }
}

}  // namespace
