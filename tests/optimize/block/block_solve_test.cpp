// Block-decomposed solves: real models that fall apart into blocks, a model
// stacked from independent netlib LPs, the consolidation of the parts in no
// block, stops, failures, and the threading rules (the host's thread count
// and host routines never running concurrently with themselves).
#include <gtest/gtest.h>
#include <omp.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "data/lp_data_fetch.h"
#include "env/memory.h"
#include "korva.h"
#include "model/model.h"
#include "model/model_results.h"
#include "model/model_test_support.h"
#include "optimize/block/block.h"
#include "optimize/dispatch.h"

namespace {

constexpr double kInf = 1e30;

bool close_rel(double f, double star, double tol) { return std::fabs(f - star) <= tol * std::max(1.0, std::fabs(star)); }

using korva_test::fetch;
using korva_test::Lp;

struct Block : ::testing::Test {
    KXenv env = nullptr;
    std::vector<KXmodel> models;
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
    }
    void TearDown() override
    {
        kxi_test_set_block_reopt(nullptr);
        for (KXmodel &m : models) KXdeleteModel(&m);
        KXdeleteEnv(&env);
    }
    KXmodel fresh()
    {
        int err = 0;
        models.push_back(KXcreateModel(env, &err));
        return models.back();
    }
    KXmodel read(const std::string &name)
    {
        KXmodel m = fresh();
        const std::string path = std::string(KORVA_SHARED_DATA) + "/netlib/" + name + ".mps.gz";
        EXPECT_EQ(KXreadMPSFile(m, path.c_str(), 1), 0) << path;
        KXsetModelLogfunc(m, collect, &lines);
        return m;
    }
    // A block-diagonal model of the given LPs (all minimising).
    KXmodel stack(const std::vector<std::string> &names, double *sum_of_constants)
    {
        Lp all;
        *sum_of_constants = 0.0;
        for (const auto &name : names) {
            KXmodel part = read(name);
            const Lp lp = fetch(part);
            const int r0 = all.m;
            *sum_of_constants += lp.objconst;
            for (int j = 0; j < lp.n; ++j) {
                all.beg.push_back(static_cast<int>(all.row.size()));
                for (int k = lp.beg[j]; k < lp.beg[j] + lp.len[j]; ++k) {
                    all.row.push_back(lp.row[k] + r0);
                    all.a.push_back(lp.a[k]);
                }
                all.c.push_back(lp.c[j]);
                all.l.push_back(lp.l[j]);
                all.u.push_back(lp.u[j]);
            }
            all.b.insert(all.b.end(), lp.b.begin(), lp.b.begin() + lp.m);
            all.type.insert(all.type.end(), lp.type.begin(), lp.type.begin() + lp.m);
            all.m += lp.m;
            all.n += lp.n;
        }
        all.beg.push_back(static_cast<int>(all.row.size()));
        all.type.push_back('\0');
        KXmodel m = fresh();
        EXPECT_EQ(KXloadLPData(m, all.m, all.n, 1, *sum_of_constants, all.c.data(), all.b.data(), all.type.data(),
                               static_cast<int>(all.a.size()), all.beg.data(), nullptr, all.a.data(), all.row.data(),
                               all.l.data(), all.u.data()),
                  0);
        KXsetModelLogfunc(m, collect, &lines);
        return m;
    }
    bool logged(const std::string &text) const
    {
        for (const auto &l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    int count(const std::string &text) const
    {
        int k = 0;
        for (const auto &l : lines) k += l.find(text) != std::string::npos;
        return k;
    }
    static double pobj(KXmodel m)
    {
        double f = 0;
        EXPECT_EQ(KXgetInfo(m, KX_DINFO_POBJ, &f), 0);
        return f;
    }
    static std::vector<double> primal(KXmodel m)
    {
        std::vector<double> x(m->n_vars);
        EXPECT_EQ(KXgetPrimalSolution(m, x.data()), 0);
        return x;
    }
};

TEST_F(Block, RealModelsSolveBlockByBlockOnOneAndFourThreads)
{
    struct Case {
        const char *name;
        int blocks;
        double optimum;
    };
    for (const Case &c : {Case{"recipe", 12, -266.616}, Case{"brandy", 2, 1518.5098965}}) {
        SCOPED_TRACE(c.name);
        double f1 = 0;
        std::vector<double> x1;
        for (int threads : {1, 4}) {
            lines.clear();
            KXmodel m = read(c.name);
            KXsetModelIntParameter(m, KX_IPARAM_DECOMPOSITION_TYPE, 2);
            KXsetModelIntParameter(m, KX_IPARAM_NUM_THREADS, threads);
            int status = 0;
            ASSERT_EQ(KXoptimize(m, 0, &status), 0);
            EXPECT_EQ(status, KX_STATUS_BASIC_OPTIMAL);
            const std::string line = "\nLP has been decomposed into " + std::to_string(c.blocks) + " independent blocks..\n";
            EXPECT_TRUE(logged(line)) << line;
            EXPECT_TRUE(close_rel(pobj(m), c.optimum, 1e-7)) << pobj(m);
            EXPECT_LE(kxi_test_block_reopt_iters(), 10.0);
            int v = 0;
            KXgetModelIntParameter(m, KX_IPARAM_NUM_THREADS, &v);
            EXPECT_EQ(v, threads);
            KXgetModelIntParameter(m, KX_IPARAM_DECOMPOSITION_TYPE, &v);
            EXPECT_EQ(v, 2);
            if (threads == 1) {
                f1 = pobj(m);
                x1 = primal(m);
            } else {
                EXPECT_EQ(pobj(m), f1);
                EXPECT_EQ(primal(m), x1);
            }
        }
    }
}

TEST_F(Block, RepeatedFourThreadRunsAreBitwiseEqual)
{
    double f0 = 0;
    std::vector<double> x0;
    for (int run = 0; run < 20; ++run) {
        KXmodel m = read("recipe");
        KXsetModelIntParameter(m, KX_IPARAM_LP_PRINTLEVEL, 0);
        KXsetModelIntParameter(m, KX_IPARAM_DECOMPOSITION_TYPE, 2);
        KXsetModelIntParameter(m, KX_IPARAM_NUM_THREADS, 4);
        ASSERT_EQ(KXoptimize(m, 0, nullptr), 0);
        if (run == 0) {
            f0 = pobj(m);
            x0 = primal(m);
        } else {
            ASSERT_EQ(pobj(m), f0) << "run " << run;
            ASSERT_EQ(primal(m), x0) << "run " << run;
        }
        KXdeleteModel(&models.back());
        models.pop_back();
    }
}

TEST_F(Block, AStackedModelGivesOneBlockPerPartAndTheSumOfTheirOptima)
{
    const std::vector<std::string> names = {"afiro", "sc50a", "kb2", "blend", "adlittle", "stocfor1"};
    const double optima[] = {-4.6475314286e+02, -6.4575077059e+01, -1.7499001299e+03,
                             -3.0812149846e+01, 2.2549496316e+05,  -4.1131976219e+04};
    double sum = 0;
    for (double f : optima) sum += f;
    double constants = 0;
    KXmodel m = stack(names, &constants);
    lines.clear();
    KXsetModelIntParameter(m, KX_IPARAM_LP_PRINTLEVEL, 1);
    KXsetModelIntParameter(m, KX_IPARAM_DECOMPOSITION_TYPE, 2);
    KXsetModelIntParameter(m, KX_IPARAM_NUM_THREADS, 3);
    int status = 0;
    ASSERT_EQ(KXoptimize(m, 0, &status), 0);
    EXPECT_EQ(status, KX_STATUS_BASIC_OPTIMAL);
    EXPECT_TRUE(logged("\nLP has been decomposed into 6 independent blocks..\n"));
    EXPECT_TRUE(close_rel(pobj(m), sum + constants, 1e-7)) << pobj(m) << " against " << sum + constants;
    EXPECT_EQ(count("Completed solving block "), 6);
    EXPECT_TRUE(logged("workload: "));
    EXPECT_LE(kxi_test_block_reopt_iters(), 10.0);
    std::vector<int> cs(m->n_vars), rs(m->n_cons);
    ASSERT_EQ(KXgetBasis(m, cs.data(), rs.data()), 0);
    int basics = 0;
    for (int s : cs) basics += s >= 0;
    for (int s : rs) basics += s >= 0;
    EXPECT_EQ(basics, m->n_cons);
}

// The re-optimisation replaced: the consolidated record as the blocks and
// the part in no block left it.
int g_reopt_calls = 0, g_reopt_result = 0, g_reopt_basics = 0;
int scripted_reopt(KXmodel m, int, int *)
{
    ++g_reopt_calls;
    g_reopt_basics = 0;
    for (int j = 0; j < m->n_vars; ++j) g_reopt_basics += m->sol->col_status[j] >= 0;
    for (int i = 0; i < m->n_cons; ++i) g_reopt_basics += m->sol->row_status[i] >= 0;
    return g_reopt_result;
}

TEST_F(Block, PartsInNoBlockAreConsolidatedAndSettingsSurviveAFailedReoptimisation)
{
    // Two blocks (x0 + x1 >= 1; x2 + x3 >= 2), an empty column on
    // [-inf, 5], a free empty column and an empty row.
    KXmodel m = fresh();
    const double c[] = {1, 2, 3, 4, 7, 9}, b[] = {1, 0, 2};
    const double l[] = {0, 0, 0, 0, -kInf, -kInf}, u[] = {kInf, kInf, kInf, kInf, 5, kInf};
    const double a[] = {1, 1, 1, 1};
    const int beg[] = {0, 1, 2, 3, 4, 4, 4}, row[] = {0, 0, 2, 2};
    ASSERT_EQ(KXloadLPData(m, 3, 6, 1, 0.0, c, b, "GLG", 4, beg, nullptr, a, row, l, u), 0);
    KXsetModelIntParameter(m, KX_IPARAM_DECOMPOSITION_TYPE, 2);
    for (int threads : {1, 2}) {
        SCOPED_TRACE(threads);
        KXsetModelIntParameter(m, KX_IPARAM_NUM_THREADS, threads);
        kxi_test_set_block_reopt(scripted_reopt);
        g_reopt_result = KXERR_NUMERIC_INSTABILITY;
        g_reopt_calls = 0;
        EXPECT_EQ(KXoptimize(m, 0, nullptr), KXERR_NUMERIC_INSTABILITY);
        EXPECT_EQ(g_reopt_calls, 1);
        EXPECT_EQ(g_reopt_basics, 3);
        const ModelSolution *s = m->sol;
        EXPECT_EQ(s->col_status[4], -2);
        EXPECT_EQ(s->dj[4], 7.0);
        EXPECT_EQ(s->col_status[5], -3);
        EXPECT_EQ(s->dj[5], 9.0);
        EXPECT_GE(s->row_status[1], 0);
        EXPECT_EQ(s->slack[1], 0.0);
        EXPECT_EQ(s->y[1], 0.0);
        EXPECT_EQ(s->x[0], 1.0);
        EXPECT_EQ(s->x[2], 2.0);
        int v = 0;
        KXgetModelIntParameter(m, KX_IPARAM_NUM_THREADS, &v);
        EXPECT_EQ(v, threads);
        KXgetModelIntParameter(m, KX_IPARAM_DECOMPOSITION_TYPE, &v);
        EXPECT_EQ(v, 2);
    }
}

TEST_F(Block, ModelsThatAreNotDecomposedAreSolvedNormally)
{
    KXmodel m = read("afiro");
    KXsetModelIntParameter(m, KX_IPARAM_DECOMPOSITION_TYPE, 1);
    ASSERT_EQ(KXoptimize(m, 0, nullptr), 0);
    EXPECT_FALSE(logged("decomposed"));
    EXPECT_FALSE(logged("decomposable"));

    KXsetModelIntParameter(m, KX_IPARAM_DECOMPOSITION_TYPE, 2);
    int status = 0;
    ASSERT_EQ(KXoptimize(m, 0, &status), 0);
    EXPECT_TRUE(logged("\nWARNING: model is not totally decomposable"));
    EXPECT_TRUE(logged("\nWARNING: reverting back to the original model...\n"));
    EXPECT_TRUE(close_rel(pobj(m), -4.6475314286e+02, 1e-7));

    // Quadratic terms: a warning, and the model is left to its own road
    // (the dispatch itself refuses total decomposition for them at the top).
    KXmodel q = fresh();
    KXsetModelLogfunc(q, collect, &lines);
    const double c[] = {1, 1}, b[] = {1, 1}, l[] = {0, 0}, u[] = {kInf, kInf}, a[] = {1, 1};
    const int beg[] = {0, 1, 2}, row[] = {0, 1};
    ASSERT_EQ(KXloadLPData(q, 2, 2, 1, 0.0, c, b, "GG", 2, beg, nullptr, a, row, l, u), 0);
    const int qr[] = {-1}, q1[] = {0}, q2[] = {0};
    const double qv[] = {1.0};
    ASSERT_EQ(KXloadQCData(q, 1, qr, q1, q2, qv), 0);
    KXsetModelIntParameter(q, KX_IPARAM_DECOMPOSITION_TYPE, 2);
    lines.clear();
    int done = -1;
    EXPECT_EQ(kxi_solvelp_decomp(q, 0, &done), 0);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(logged("\nWARNING: total decomposition is not supported for conic or quadratic models\n"));
    EXPECT_EQ(q->block_info, nullptr);
}

TEST_F(Block, PresolveBitDecidesWhichOfAModelAndItsPresolvedCopyDecomposes)
{
    KXmodel m = read("afiro");
    KXmodel copy = read("afiro");
    kxi_test_link_presolved(m, copy);
    copy->parent = m;
    KXsetModelIntParameter(m, KX_IPARAM_DECOMPOSITION_TYPE, 2);
    KXsetModelIntParameter(copy, KX_IPARAM_DECOMPOSITION_TYPE, 2);
    struct Case {
        int level;
        KXmodel model;
        bool decomposes;
    };
    const Case cases[] = {{0, m, true}, {4096, m, false}, {0, copy, false}, {4096, copy, true}};
    for (const Case &c : cases) {
        KXsetModelIntParameter(m, KX_IPARAM_LP_PRELEVEL, c.level);
        lines.clear();
        int done = -1;
        EXPECT_EQ(kxi_solvelp_decomp(c.model, 0, &done), 0);
        EXPECT_EQ(done, 0);  // afiro is one block
        EXPECT_EQ(logged("not totally decomposable"), c.decomposes)
            << "level " << c.level << (c.model == m ? " model" : " copy");
    }
    m->prep_model = nullptr;  // the copy is deleted on its own
}

TEST(BlockRules, ChunksAndOrder)
{
    int sizes[4];
    for (int t = 0; t < 4; ++t) {
        int first = 0, last = 0;
        kxi_block_chunk(10, 4, t, &first, &last);
        sizes[t] = last - first;
    }
    EXPECT_EQ(std::vector<int>(sizes, sizes + 4), (std::vector<int>{3, 3, 2, 2}));

    // Weights floor(sqrt(rows * cols)) + 1 of blocks 1..6: 3, 5, 2, 2, 5, 1;
    // ties in block order.
    const int rows[] = {7, 2, 4, 3, 1, 4, 0}, cols[] = {7, 2, 4, 1, 2, 4, 9};
    int order[6];
    ASSERT_EQ(kxi_block_order(7, rows, cols, order), 0);
    EXPECT_EQ(std::vector<int>(order, order + 6), (std::vector<int>{6, 3, 4, 1, 2, 5}));
    EXPECT_EQ(kxi_block_map_decode(4), 4);
    EXPECT_EQ(kxi_block_map_decode(-5), 4);
}

TEST_F(Block, CopyBackSkipsPositionsWithoutCounterpartAndUnusableBlocks)
{
    KXmodel whole = fresh();
    KXsetModelLogfunc(whole, collect, &lines);
    const double c[] = {1, 1, 1}, b[] = {1, 1}, l[] = {0, 0, 0}, u[] = {kInf, kInf, kInf}, a[] = {1, 1, 1};
    const int beg[] = {0, 1, 2, 3}, row[] = {0, 1, 1};
    ASSERT_EQ(KXloadLPData(whole, 2, 3, 1, 0.0, c, b, "GG", 3, beg, nullptr, a, row, l, u), 0);
    ASSERT_EQ(KXallocateSolution(whole), 0);
    KXmodel blk = fresh();
    const double bc[] = {1, 1}, bb[] = {1}, bl[] = {0, 0}, bu[] = {kInf, kInf}, ba[] = {1, 1};
    const int bbeg[] = {0, 1, 2}, brow[] = {0, 0};
    ASSERT_EQ(KXloadLPData(blk, 1, 2, 1, 0.0, bc, bb, "G", 2, bbeg, nullptr, ba, brow, bl, bu), 0);
    ASSERT_EQ(KXallocateSolution(blk), 0);
    ASSERT_EQ(KXallocateBlockInfo(&blk->block_info, 1, 2), 0);
    blk->block_info->col_block[0] = -3;           // whole column 2
    blk->block_info->col_block[1] = -2147483647;  // no counterpart
    blk->block_info->row_block[0] = 1;
    blk->sol->primal_status = 2;
    blk->sol->x[0] = 0.25;
    blk->sol->x[1] = 0.75;
    blk->sol->slack[0] = 0.5;
    for (int j = 0; j < 3; ++j) whole->sol->x[j] = -1;
    kxi_block_records recs{};
    recs.n_blocks = 2;
    std::vector<ModelSolution> keep(2);
    std::memset(static_cast<void *>(keep.data()), 0, sizeof(ModelSolution) * 2);
    recs.sol = keep.data();
    ASSERT_EQ(kxi_block_copy_sol(whole, 1, 1, blk, &recs), 0);
    EXPECT_EQ(whole->sol->x[2], 0.25);
    EXPECT_EQ(whole->sol->x[0], -1.0);
    EXPECT_EQ(whole->sol->x[1], -1.0);
    EXPECT_EQ(whole->sol->slack[1], 0.5);
    EXPECT_EQ(whole->sol->primal_status, 2);

    blk->sol->primal_status = 3;
    blk->sol->x[0] = 9;
    ASSERT_EQ(kxi_block_copy_sol(whole, 1, 1, blk, &recs), 0);
    EXPECT_TRUE(logged("\nWARNING: failed to find a solution to subproblem #1, status: 3"));
    EXPECT_EQ(whole->sol->x[2], 0.25);
    EXPECT_EQ(whole->sol->primal_status, 3);
    kxi_block_records_free(&recs);
}

int g_stop_block = 0;
std::atomic<int> g_started_after{0};
int stop_at_block(KXmodel m, int, void *)
{
    return m->blockIndex == g_stop_block ? 1 : 0;
}

TEST_F(Block, AnInterruptedBlockStopsTheLoop)
{
    // One thread: the loop ends with the block's code.
    KXmodel m = read("recipe");
    KXsetModelIntParameter(m, KX_IPARAM_DECOMPOSITION_TYPE, 2);
    g_stop_block = 3;
    KXsetCallback(m, stop_at_block, nullptr);
    lines.clear();
    EXPECT_EQ(KXoptimize(m, 0, nullptr), KXERR_USER_INTERRUPT);
    EXPECT_FALSE(logged("Reoptimizing the original LP"));

    // Four threads: the blocks already started run to their end; the whole
    // LP is then settled by the final re-optimisation.
    KXmodel p = read("recipe");
    KXsetModelIntParameter(p, KX_IPARAM_DECOMPOSITION_TYPE, 2);
    KXsetModelIntParameter(p, KX_IPARAM_NUM_THREADS, 4);
    KXsetCallback(p, stop_at_block, nullptr);
    lines.clear();
    EXPECT_EQ(KXoptimize(p, 0, nullptr), 0);
    EXPECT_TRUE(close_rel(pobj(p), -266.616, 1e-7));
}

TEST_F(Block, AllocationFailuresLeakNothing)
{
    const double c[] = {1, 2, 3, 4}, b[] = {1, 2};
    const double l[] = {0, 0, 0, 0}, u[] = {kInf, kInf, kInf, kInf}, a[] = {1, 1, 1, 1};
    const int beg[] = {0, 1, 2, 3, 4}, row[] = {0, 0, 1, 1};
    int out_of_memory = 0;
    for (uint64_t k = 1;; ++k) {
        KXmodel m = fresh();
        ASSERT_EQ(KXloadLPData(m, 2, 4, 1, 0.0, c, b, "GG", 4, beg, nullptr, a, row, l, u), 0);
        KXsetModelIntParameter(m, KX_IPARAM_DECOMPOSITION_TYPE, 2);
        KXsetModelIntParameter(m, KX_IPARAM_NUM_THREADS, 2);
        kxi_test_fail_alloc_from(k);
        const int rc = KXoptimize(m, 0, nullptr);
        kxi_test_fail_alloc_from(0);
        out_of_memory += rc == KXERR_OUT_OF_MEMORY;
        if (rc == 0) {
            EXPECT_NEAR(pobj(m), 7.0, 1e-9);
            break;
        }
        ASSERT_LT(k, 5000u);
    }
    EXPECT_GT(out_of_memory, 0);
}

// Host routines that notice re-entry.
std::atomic<int> g_inside{0}, g_overlaps{0}, g_calls{0};
void guarded_log(KXmodel, const char *, void *)
{
    if (g_inside.fetch_add(1) != 0) ++g_overlaps;
    ++g_calls;
    std::this_thread::sleep_for(std::chrono::microseconds(20));
    g_inside.fetch_sub(1);
}
int guarded_progress(KXmodel, int, void *)
{
    if (g_inside.fetch_add(1) != 0) ++g_overlaps;
    ++g_calls;
    std::this_thread::sleep_for(std::chrono::microseconds(20));
    g_inside.fetch_sub(1);
    return 0;
}

TEST_F(Block, HostRoutinesNeverOverlapAndTheHostThreadCountStays)
{
    omp_set_num_threads(3);
    KXmodel m = read("recipe");
    KXsetModelLogfunc(m, guarded_log, nullptr);
    KXsetCallback(m, guarded_progress, nullptr);
    KXsetModelIntParameter(m, KX_IPARAM_LP_PRINTLEVEL, 2);
    KXsetModelIntParameter(m, KX_IPARAM_DECOMPOSITION_TYPE, 2);
    KXsetModelIntParameter(m, KX_IPARAM_NUM_THREADS, 4);
    g_overlaps = 0;
    g_calls = 0;
    ASSERT_EQ(KXoptimize(m, 0, nullptr), 0);
    EXPECT_GT(g_calls.load(), 12);
    EXPECT_EQ(g_overlaps.load(), 0);
    EXPECT_EQ(omp_get_max_threads(), 3);
    EXPECT_TRUE(close_rel(pobj(m), -266.616, 1e-7));
}

}  // namespace

namespace {

// The MIP and global copies: status always, values and vectors only from a
// block with a usable status.
TEST_F(Block, MipAndGlobalCopiesCombineTotalsAndMapPrimalValues)
{
    KXmodel whole = fresh();
    KXsetModelLogfunc(whole, collect, &lines);
    const double c[] = {1, 1, 1}, b[] = {1}, l[] = {0, 0, 0}, u[] = {kInf, kInf, kInf}, a[] = {1, 1, 1};
    const int beg[] = {0, 1, 2, 3}, row[] = {0, 0, 0};
    ASSERT_EQ(KXloadLPData(whole, 1, 3, 1, 0.0, c, b, "G", 3, beg, nullptr, a, row, l, u), 0);
    ASSERT_EQ(KXmipallocateSolution(whole), 0);
    ASSERT_EQ(KXgopallocateSolution(whole), 0);
    KXmodel blk = fresh();
    const double bc[] = {1}, bb[] = {1}, bl[] = {0}, bu[] = {kInf}, ba[] = {1};
    const int bbeg[] = {0, 1}, brow[] = {0};
    ASSERT_EQ(KXloadLPData(blk, 1, 1, 1, 0.0, bc, bb, "G", 1, bbeg, nullptr, ba, brow, bl, bu), 0);
    ASSERT_EQ(KXmipallocateSolution(blk), 0);
    ASSERT_EQ(KXgopallocateSolution(blk), 0);
    ASSERT_EQ(KXallocateBlockInfo(&blk->block_info, 1, 1), 0);
    blk->block_info->col_block[0] = 2;

    std::vector<MIPSolution> mips(2);
    std::vector<GOPSolution> gops(2);
    std::memset(static_cast<void *>(mips.data()), 0, sizeof(MIPSolution) * 2);
    std::memset(static_cast<void *>(gops.data()), 0, sizeof(GOPSolution) * 2);
    kxi_block_records recs{};
    recs.n_blocks = 2;
    recs.mip = mips.data();
    recs.gop = gops.data();

    whole->mipsol->mip_obj = 10;
    whole->mipsol->best_bound = 5;
    whole->mipsol->pfeas = 0.5;
    whole->mipsol->x[2] = -1;
    blk->mipsol->MIPstatus = 1;
    blk->mipsol->mip_obj = 3;
    blk->mipsol->best_bound = 2;
    blk->mipsol->pfeas = 0.25;
    blk->mipsol->branch_count = 7;
    blk->mipsol->x[0] = 4;
    ASSERT_EQ(kxi_block_copy_mipsol(whole, 1, 1, blk, &recs), 0);
    EXPECT_EQ(whole->mipsol->MIPstatus, 1);
    EXPECT_EQ(whole->mipsol->mip_obj, 13.0);
    EXPECT_EQ(whole->mipsol->best_bound, 7.0);  // the smaller of the block's objective and bound
    EXPECT_EQ(whole->mipsol->pfeas, 0.5);       // by maximum
    EXPECT_EQ(whole->mipsol->branch_count, 7);
    EXPECT_EQ(whole->mipsol->x[2], 4.0);

    whole->gopsol->gop_obj = 1;
    whole->gopsol->max_depth = 9;
    blk->gopsol->GOPstatus = 8;
    blk->gopsol->gop_obj = 2;
    blk->gopsol->max_depth = 4;
    blk->gopsol->x[0] = 6;
    ASSERT_EQ(kxi_block_copy_gopsol(whole, 1, 1, blk, &recs), 0);
    EXPECT_EQ(whole->gopsol->GOPstatus, 8);
    EXPECT_EQ(whole->gopsol->gop_obj, 3.0);
    EXPECT_EQ(whole->gopsol->max_depth, 9);
    EXPECT_EQ(whole->gopsol->x[2], 6.0);

    // An unusable block: its status is taken, nothing else.
    blk->mipsol->MIPstatus = 3;
    blk->mipsol->x[0] = 99;
    lines.clear();
    ASSERT_EQ(kxi_block_copy_mipsol(whole, 1, 1, blk, &recs), 0);
    EXPECT_EQ(whole->mipsol->MIPstatus, 3);
    EXPECT_EQ(whole->mipsol->x[2], 4.0);
    EXPECT_EQ(whole->mipsol->mip_obj, 13.0);
    EXPECT_TRUE(logged("\nWARNING: failed to find a solution to subproblem #1, status: 3"));
    kxi_block_records_free(&recs);
}

}  // namespace
