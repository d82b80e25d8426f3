// Cuts as LP rows: attaching and detaching, insertion modes, solves under
// the MIP mark, warm pushes into the live instance, the outside relay, and
// the refusals of an attached pool.
#include <cmath>

#include "cut_pool_fixture.h"
#include "data/miplib_manifest.h"
#include "env/env.h"
#include "env/memory.h"
#include "fakes/fake_relay.h"
#include "model/model_results.h"
#include "model/profiler.h"
#include "model/profiler_entry.h"
#include "simplex/glp.h"
#include "simplex/splex_pam.h"

namespace {

using cutfx::PoolModel;
using cutfx::PoolSnapshot;
using cutfx::Snapshot;

double objective(KXmodel m)
{
    double v = 0;
    EXPECT_EQ(KXgetInfo(m, KX_DINFO_POBJ, &v), 0);
    return v;
}

int iterations(KXmodel m)
{
    int v = 0;
    EXPECT_EQ(KXgetInfo(m, KX_IINFO_SIM_ITER, &v), 0);
    return v;
}

TEST_F(PoolModel, AttachAndDetach)
{
    ASSERT_EQ(add({0, 1}, {1, 1}, 'L', 1.5), 0);
    ASSERT_EQ(add({1, 2}, {1, 2}, 'G', 0.5), 0);
    const Snapshot own = Snapshot::of(m);
    const int lens[] = {m->col_len[0], m->col_len[1], m->col_len[2]};

    EXPECT_EQ(KXunuseCuts(m), 0); // nothing attached: nothing changes
    EXPECT_TRUE(Snapshot::of(m) == own);

    ASSERT_EQ(KXuseCuts(m), 0);
    EXPECT_EQ(m->n_cons, 4);
    EXPECT_EQ(m->col_len[0], lens[0] + 1);
    EXPECT_EQ(m->col_len[1], lens[1] + 2);
    EXPECT_EQ(m->col_len[2], lens[2] + 1);
    EXPECT_EQ(m->n_nonz, own.n_nonz + 4);
    EXPECT_EQ(m->con_type[3], 'G');
    ASSERT_EQ(KXuseCuts(m), 0); // a second attach adds nothing
    EXPECT_EQ(m->n_cons, 4);
    EXPECT_EQ(m->n_nonz, own.n_nonz + 4);
    EXPECT_EQ(KXunuseCuts(m), 0);
    EXPECT_TRUE(Snapshot::of(m) == own);
    EXPECT_EQ(m->cut_flag, 1); // rows stay inserted for the next attach
}

TEST_F(PoolModel, InsertionModes)
{
    ASSERT_EQ(add({0, 1}, {1, 1}, 'L', 1.5), 0);
    ASSERT_EQ(add({1, 2}, {1, 2}, 'G', 0.5, 0), 0); // inactive
    ASSERT_EQ(KXuseCuts(m), 0);
    EXPECT_EQ(m->con_type[3], 'N');
    EXPECT_EQ(m->rhs[3], 0.5);
    EXPECT_EQ(m->col_len[2], 3); // its coefficient is there
    KXunuseCuts(m);

    // only active cuts as rows: an empty 'E' row with rhs 0, range untouched
    ASSERT_EQ(KXsetModelIntParameter(m, KX_IPARAM_LP_OPRFREE, CUT_ACTIVE_ROWS_ONLY), 0);
    const int r3[] = {3};
    const double rng[] = {7.0};
    ASSERT_EQ(KXuseCuts(m), 0);
    KXunuseCuts(m);
    m->cut_flag = 0;
    if (m->row_range) m->row_range[3] = rng[0];
    ASSERT_EQ(KXuseCuts(m), 0);
    EXPECT_EQ(m->con_type[3], 'E');
    EXPECT_EQ(m->rhs[3], 0);
    EXPECT_EQ(m->col_len[2], 2);
    if (m->row_range) {
        EXPECT_EQ(m->row_range[3], 7.0);
    }
    (void)r3;
    KXunuseCuts(m);
}

TEST_F(PoolModel, SolveUnderTheMipMarkMatchesAddedRows)
{
    ASSERT_EQ(add({0, 1}, {1, 1}, 'L', 1.2), 0);
    ASSERT_EQ(add({1, 2}, {1, 1}, 'L', 0.7), 0);
    const Snapshot own = Snapshot::of(m);
    ASSERT_EQ(KXIprofNew(m), 0);
    m->SplexPam->mip_mode = 1;
    int status = 0;
    ASSERT_EQ(KXoptimize(m, KX_METHOD_FREE, &status), 0);
    const double with_cuts = objective(m);
    m->SplexPam->mip_mode = 0;
    EXPECT_EQ(m->cuts_in_use, 0);
    EXPECT_TRUE(Snapshot::of(m) == own);
    const profiler_entry *prof = static_cast<const profiler_entry *>(m->prof);
    EXPECT_EQ(prof[125].calls, 1);
    EXPECT_EQ(prof[126].calls, 1);

    // the same rows added to a copy of the model
    KXmodel c = KXcreateModel(env, &status);
    const double cost[] = {-1, -1, -1}, rhs[] = {2.5, -1, 1.2, 0.7}, lb[] = {0, 0, 0}, ub[] = {1, 1, 1};
    const int beg[] = {0, 2, 3, 5}, ndx[] = {0, 1, 0, 0, 1};
    const double val[] = {1, 1, 1, 1, -1};
    ASSERT_EQ(KXloadLPData(c, 2, 3, 1, 0.0, cost, rhs, "LG", 5, beg, nullptr, val, ndx, lb, ub), 0);
    const int rb[] = {0, 2, 4}, rc[] = {0, 1, 1, 2};
    const double rv[] = {1, 1, 1, 1};
    ASSERT_EQ(KXaddConstraints(c, 2, "LL", nullptr, rb, rv, rc, rhs + 2), 0);
    ASSERT_EQ(KXoptimize(c, KX_METHOD_FREE, &status), 0);
    EXPECT_NEAR(with_cuts, objective(c), 1e-9);
    EXPECT_NEAR(with_cuts, -1.7, 1e-9);
    KXdeleteModel(&c);

    // the pool freed twice, NULL, then a fresh pool on the next append
    KXfreeCutpool(m);
    KXfreeCutpool(m);
    KXfreeCutpool(nullptr);
    EXPECT_EQ(m->cut_pool, nullptr);
    m->SplexPam->mip_mode = 1;
    ASSERT_EQ(KXoptimize(m, KX_METHOD_FREE, &status), 0); // no pool: as an empty one
    EXPECT_NEAR(objective(m), -2.5, 1e-9);
    m->SplexPam->mip_mode = 0;
    ASSERT_EQ(add({0}, {1}, 'L', 0), 0);
    EXPECT_EQ(pool()->ncuts, 1);
}

TEST_F(PoolModel, InsertionFailureLeavesTheModelIntact)
{
    ASSERT_EQ(add({0, 1}, {1, 1}, 'L', 1.5), 0);
    ASSERT_EQ(add({1, 2}, {1, 2}, 'G', 0.5), 0);
    const Snapshot own = Snapshot::of(m);
    for (uint64_t k = 1; k <= 10; ++k) {
        kxi_test_fail_alloc_from(k);
        const int rc = KXuseCuts(m);
        kxi_test_fail_alloc_from(0);
        if (rc == 0) {
            KXunuseCuts(m);
            break;
        }
        EXPECT_EQ(rc, KXERR_OUT_OF_MEMORY);
        EXPECT_EQ(m->cuts_in_use, 0);
        EXPECT_EQ(m->cut_flag, 0);
        EXPECT_TRUE(Snapshot::of(m) == own) << "failure at allocation " << k;
    }
    EXPECT_TRUE(Snapshot::of(m) == own);
}

TEST_F(PoolModel, AttachedPoolTakesOnlyPushes)
{
    ASSERT_EQ(add({0, 1}, {1, 1}, 'L', 1.2), 0);
    ASSERT_EQ(add({1, 2}, {1, 1}, 'L', 0.7), 0);
    ASSERT_EQ(add({0, 2}, {1, 1}, 'L', 5.0, 0), 0);
    m->SplexPam->mip_mode = 1;
    int status = 0;
    ASSERT_EQ(KXoptimize(m, KX_METHOD_FREE, &status), 0);
    ASSERT_EQ(KXuseCuts(m), 0);
    ASSERT_NE(m->glp, nullptr);
    const PoolSnapshot pool_before = PoolSnapshot::of(pool());
    const Snapshot model_before = Snapshot::of(m);
    const int one[] = {1}, ind[] = {0}, extra[] = {1, 1, 1};
    const double v[] = {2.0};
    const char t = 'L', st = 1;
    const int b[] = {0, 1};
    std::vector<int> work(3);
    const double lb[] = {0, 0, 0}, ub[] = {1, 1, 1};
    const int colstat[] = {0, 0, 0};
    EXPECT_EQ(KXaddCuts(m, 1, &st, &t, b, v, 0, ind, v, 1, 100), KXERR_INTERNAL_ERROR);
    EXPECT_EQ(cp_insert_one_cut_cutpool2(m, nullptr, 1, ind, v, 1.0, 0, 1), KXERR_INTERNAL_ERROR);
    EXPECT_EQ(KXdeleteCuts(m, 1, one), KXERR_INTERNAL_ERROR);
    EXPECT_EQ(KXinsertEmptySpacesCut(m, 0, 2), KXERR_INTERNAL_ERROR);
    EXPECT_EQ(KXinsertEmptySpacesCuts(m, extra), KXERR_INTERNAL_ERROR);
    EXPECT_EQ(KXinsertCutsAij(m, 0, 2, 1.0), KXERR_INTERNAL_ERROR);
    EXPECT_EQ(KXmodifyCutsAij(m, 0, 0, 3.0), KXERR_INTERNAL_ERROR);
    EXPECT_EQ(KXreplaceCut(m, 0, 1, ind, v, 'L', 1.0, 0), 0);
    EXPECT_EQ(cp_modifyCut(m, 0, 'L', 1, ind, v, 1.0, work.data()), KXERR_INTERNAL_ERROR);
    EXPECT_EQ(KXsetCutsPermActive(m, 1, one), KXERR_INTERNAL_ERROR);
    KXdeleteFixed(m, ub, ub);
    EXPECT_EQ(cp_reduce_nnz_last_ncuts(m, 3, ub, ub, colstat, -1), 0);
    KXdeleteCutsVals(m);
    EXPECT_TRUE(PoolSnapshot::of(pool()) == pool_before);
    EXPECT_TRUE(Snapshot::of(m) == model_before);
    EXPECT_EQ(m->cut_flag, 1);

    // the check functions give their verdicts without storing a fold
    const double x[] = {1, 0.2, 0};
    int list[3], cnt = -1;
    EXPECT_EQ(cp_check_for_vio_cuts(m, x, lb, ub, list, &cnt, 1e-6, 3, -1), 0);
    const double fixed_lb[] = {1, 0, 0}, fixed_ub[] = {1, 1, 1};
    cut_slack_rec rec[3];
    (void)cp_check_for_inactive_cuts(m, x, fixed_lb, fixed_ub, rec, &cnt, 1e-6, 3, 0);
    EXPECT_TRUE(PoolSnapshot::of(pool()) == pool_before);

    // pushes reach the live instance at the right rows; the next solve,
    // still attached, sees them: deactivating both binding cuts gives -2.5
    glp *g = m->glp;
    const int both[] = {0, 1};
    ASSERT_EQ(KXunsetCutsActive(m, 2, both), 0);
    EXPECT_EQ(m->glp, g);
    EXPECT_EQ(g->clb[g->n + 2], -g->infinity);
    EXPECT_EQ(m->con_type[2], 'N');
    ASSERT_EQ(KXoptimize(m, KX_METHOD_FREE, &status), 0);
    EXPECT_NEAR(objective(m), -2.5, 1e-9);
    ASSERT_EQ(KXsetCutsActive(m, 2, both), 0);
    const int p0[] = {0};
    const double r0[] = {0.2};
    ASSERT_EQ(KXmodifyCutsRHS(m, 1, p0, r0), 0);
    EXPECT_EQ(m->rhs[2], 0.2);
    ASSERT_EQ(KXoptimize(m, KX_METHOD_FREE, &status), 0);
    EXPECT_NEAR(objective(m), -0.9, 1e-9); // x0 + x1 <= 0.2 and x1 + x2 <= 0.7
    EXPECT_EQ(m->cuts_in_use, 1);

    // freeing the pool detaches first
    KXfreeCutpool(m);
    EXPECT_EQ(m->n_cons, 2);
    EXPECT_EQ(m->cuts_in_use, 0);
    EXPECT_EQ(m->col_len[0], 2);
    EXPECT_EQ(m->col_len[1], 1);
    m->SplexPam->mip_mode = 0;
}

TEST_F(PoolModel, InsertionChecksTheColumnRange)
{
    ASSERT_EQ(add({0, 2}, {1, 1}, 'L', 1.5), 0);
    const int del[] = {2};
    ASSERT_EQ(KXdeleteVariables(m, 1, del), 0);
    const Snapshot own = Snapshot::of(m);
    EXPECT_EQ(KXuseCuts(m), KXERR_INDEX_OUT_OF_RANGE);
    EXPECT_EQ(m->cuts_in_use, 0);
    EXPECT_TRUE(Snapshot::of(m) == own);
}

/* afiro with three cuts, one binding at the optimum. */
class AfiroPool : public PoolModel {
protected:
    void SetUp() override
    {
        int rc = 0;
        env = KXcreateEnv(&rc, nullptr);
        ASSERT_NE(env, nullptr);
        m = KXcreateModel(env, &rc);
        ASSERT_EQ(KXreadMPSFile(m, korva_test::shared_data_path("netlib/afiro.mps.gz").c_str(), 1), 0);
        int status = 0;
        ASSERT_EQ(KXoptimize(m, KX_METHOD_FREE, &status), 0);
        cold_obj = objective(m);
        cold_iter = iterations(m);
        std::vector<double> x(m->n_vars);
        ASSERT_EQ(KXgetPrimalSolution(m, x.data()), 0);
        // a.x <= a.x* over the columns 0..7 is binding; the other two are loose
        std::vector<int> ind;
        std::vector<double> val;
        double ax = 0;
        for (int j = 0; j < 8; ++j) {
            ind.push_back(j);
            val.push_back(1.0);
            ax += x[j];
        }
        ASSERT_EQ(add(ind, val, 'L', ax), 0);
        ASSERT_EQ(add(ind, val, 'G', ax - 1000), 0);
        ASSERT_EQ(add({1}, {1}, 'L', 1e4), 0);
        KXfreeSolverMemory(m);
        m->SplexPam->mip_mode = 1;
        ASSERT_EQ(KXoptimize(m, KX_METHOD_FREE, &status), 0);
        ASSERT_NEAR(objective(m), cold_obj, 1e-6);
        m->SplexPam->mip_mode = 0;
        ASSERT_NE(m->glp, nullptr);
        ASSERT_EQ(m->cut_flag, 1);
    }
    double cold_obj = 0;
    int cold_iter = 0;
};

TEST_F(AfiroPool, WarmPushes)
{
    glp *g = m->glp;
    const int nrows = m->n_cons;
    const int k = g->n + nrows; // logical column of cut 0
    const bool nonbasic = g->cbas[k] < 0;
    const int zero[] = {0};
    g->dataChanged = g->rowDataChanged = 0;
    ASSERT_EQ(KXunsetCutsActive(m, 1, zero), 0);
    ASSERT_EQ(m->glp, g); // the instance survives
    EXPECT_EQ(g->clb[k], -g->infinity);
    EXPECT_EQ(g->cub[k], g->infinity);
    if (nonbasic) {
        EXPECT_EQ(g->cbas[k], -3);
    }
    EXPECT_EQ(g->dataChanged, 1);
    EXPECT_EQ(g->rowDataChanged, 1);
    EXPECT_EQ(m->model_state, 14);
    EXPECT_EQ(m->sol->model_status, 14);

    // re-attached and re-solved warm: the cold optimum in fewer iterations
    m->SplexPam->mip_mode = 1;
    int status = 0;
    ASSERT_EQ(KXoptimize(m, KX_METHOD_FREE, &status), 0);
    EXPECT_NEAR(objective(m), cold_obj, 1e-6);
    EXPECT_LT(iterations(m), cold_iter);
    m->SplexPam->mip_mode = 0;

    // statuses: 2 -> 1 with no push, 1 unchanged; unset leaves 2; perm
    cut_pool *cp = pool();
    cp->status[1] = 2;
    const int one[] = {1};
    ASSERT_EQ(KXunsetCutsActive(m, 1, one), 0);
    EXPECT_EQ(cp->status[1], 2);
    ASSERT_EQ(KXsetCutsActive(m, 1, one), 0);
    EXPECT_EQ(cp->status[1], 1);
    ASSERT_EQ(KXsetCutsActive(m, 1, one), 0);
    EXPECT_EQ(cp->status[1], 1);

    // type pushes: range and letter checks; 'G' flips the logical in the row copy
    g = m->glp;
    ASSERT_NE(g, nullptr);
    const int bad_row[] = {nrows + cp->ncuts};
    EXPECT_EQ(KXmodifyCutsType_prob(m, cp, 1, bad_row, "L"), KXERR_INDEX_OUT_OF_RANGE);
    const int row2[] = {nrows + 2};
    EXPECT_EQ(KXmodifyCutsType_prob(m, cp, 1, row2, "X"), KXERR_PARAMETER_OUT_OF_RANGE);
    const int k2 = g->n + nrows + 2;
    g->clb[k2] = 123; // a same-type push leaves the instance alone
    ASSERT_EQ(KXmodifyCutsType_prob(m, cp, 1, row2, "L"), 0);
    EXPECT_EQ(g->clb[k2], 123);
    g->clb[k2] = 0;
    m->sol->basic_status = 13;
    ASSERT_EQ(KXmodifyCutsType_prob(m, cp, 1, row2, "G"), 0);
    EXPECT_EQ(m->sol->basic_status, 13);
    EXPECT_EQ(g->col[k2].val[0], -1.0);
    if (g->rowmat) {
        const colrec &row = g->rowmat[nrows + 2];
        for (int e = 0; e < row.len; ++e)
            if (row.ind[e] == k2) {
                EXPECT_EQ(row.val[e], -1.0);
            }
    }
    ASSERT_EQ(KXmodifyCutsType_prob(m, cp, 1, row2, "L"), 0);
    EXPECT_EQ(g->col[k2].val[0], 1.0);

    // a permanent request on an inactive cut: status 2 and the untouchable bit
    ASSERT_EQ(KXsetCutsPermActive(m, 1, zero), 0);
    EXPECT_EQ(cp->status[0], 2);
    EXPECT_EQ(cp->flag[0] & 0x80, 0x80);
}

TEST_F(AfiroPool, RightHandSidePushesAndTheRelay)
{
    glp *g = m->glp;
    cut_pool *cp = pool();
    const int nrows = m->n_cons;
    const int pos[] = {1, 99, 2};
    const int kept_pos[] = {1, 99, 2};
    const double rhs[] = {-50, 0, 9000};
    m->sol->primal_status = 13;
    ASSERT_EQ(KXmodifyCutsRHS(m, 3, pos, rhs), 0);
    EXPECT_EQ(std::memcmp(pos, kept_pos, sizeof pos), 0);
    ASSERT_EQ(m->glp, g);
    const double s1 = g->rscal ? g->rscal[nrows + 1] : 1.0, s2 = g->rscal ? g->rscal[nrows + 2] : 1.0;
    EXPECT_DOUBLE_EQ(g->rhs[nrows + 1], (g->rawload ? 50 : -50) * s1); // a 'G' cut
    EXPECT_DOUBLE_EQ(g->rhs[nrows + 2], 9000 * s2);
    EXPECT_EQ(m->rhs[nrows + 2], 9000);
    EXPECT_EQ(cp->slack_bound[2], 1e30);
    EXPECT_EQ(cp->slack_count[2], 0);
    EXPECT_EQ(m->sol->model_status, 14);
    EXPECT_EQ(m->sol->primal_status, 13);
    m->sol->primal_status = 2;
    ASSERT_EQ(KXmodifyCutsRHS(m, 1, pos + 2, rhs + 2), 0);
    EXPECT_EQ(m->sol->primal_status, 12);

    // the outside relay sees the cut rows counted, on every path
    FakeRelay::reset();
    ASSERT_EQ(FakeRelay::install(env, 1), 0);
    static int seen_rows;
    seen_rows = -1;
    env->divivizOps->ModifyRHS = [](KXmodel mm, void *, int, const int *, const double *) {
        seen_rows = mm->n_cons;
        return 0;
    };
    FakeRelay::attach(m, &m->ext_task);
    ASSERT_EQ(KXmodifyCutsRHS(m, 1, pos, rhs), 0);
    EXPECT_EQ(seen_rows, nrows + 3);
    EXPECT_EQ(m->n_cons, nrows);
    env->divivizOps->ModifyRHS = [](KXmodel mm, void *, int, const int *, const double *) {
        seen_rows = mm->n_cons;
        return 2049;
    };
    EXPECT_EQ(KXmodifyCutsRHS(m, 1, pos, rhs), 2049);
    EXPECT_EQ(m->n_cons, nrows);
    // without the operation the outside model is deleted
    FakeRelay::attach(m, &m->ext_task);
    env->divivizOps->ModifyConstraintType = nullptr;
    const int one[] = {1};
    FakeRelay::calls.clear();
    ASSERT_EQ(KXunsetCutsActive(m, 1, one), 0);
    EXPECT_EQ(FakeRelay::count("DeleteModel"), 1);
    EXPECT_EQ(m->ext_task, nullptr);
    EXPECT_EQ(m->n_cons, nrows);
}

} // namespace
