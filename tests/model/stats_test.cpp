#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "data/afiro_fixture.h"
#include "model/model.h"
#include "env/memory.h"
#include "model/model_stats.h"
#include "model/model_test_support.h"
#include "simplex/coef_ranges.h"
#include "simplex/splex_pam.h"

namespace {

struct StatsFixture : ::testing::Test {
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
        m = KXcreateModel(env, &err);
        ASSERT_NE(m, nullptr);
        KXsetModelLogfunc(m, collect, &lines);
    }
    void TearDown() override
    {
        KXdeleteModel(&m);
        KXdeleteEnv(&env);
    }
    /* Loads a model whose column j has the rows listed in cols[j] (value 1). */
    int load(int n_cons, const std::vector<std::vector<int>> &cols, std::vector<double> rhs = {},
             std::vector<double> cost = {}, std::vector<double> lo = {}, std::vector<double> up = {},
             std::string types = "")
    {
        std::vector<int> starts{0}, rows;
        for (auto &c : cols) {
            rows.insert(rows.end(), c.begin(), c.end());
            starts.push_back(static_cast<int>(rows.size()));
        }
        std::vector<double> coef(rows.size(), 1.0);
        if (rhs.empty()) rhs.assign(n_cons, 1.0);
        if (cost.empty()) cost.assign(cols.size(), 1.0);
        if (types.empty()) types.assign(n_cons, 'L');
        return KXloadLPData(m, n_cons, static_cast<int>(cols.size()), 1, 0.0, cost.data(), rhs.data(), types.data(),
                            static_cast<int>(rows.size()), starts.data(), nullptr, coef.data(), rows.data(),
                            lo.empty() ? nullptr : lo.data(), up.empty() ? nullptr : up.data());
    }
    bool logged(const std::string &s) const { return std::find(lines.begin(), lines.end(), s) != lines.end(); }
};

TEST_F(StatsFixture, SizeAndRangeLines)
{
    ASSERT_EQ(load(1, {{}, {}, {}, {}, {}}, {1.0}, {}, {0, -1e30, 1, 3, -1e30}, {1e30, 5, 2, 3, 1e30}), 0);
    EXPECT_TRUE(logged("\nNumber of variables  :       5    lb:       1, ub:       1, fr:       1, bx:       1 (fx:1)"));
    EXPECT_EQ(m->stats->n_sb_cols, 1);
    ModelStats before = *m->stats;
    ASSERT_EQ(KXI_LoadBaseStats(m), 0);
    EXPECT_EQ(std::memcmp(&before, m->stats, sizeof before), 0);

    int err = 0;
    KXmodel d = KXcreateModel(env, &err);
    std::swap(m, d);
    lines.clear();
    KXsetModelLogfunc(m, collect, &lines);
    ASSERT_EQ(load(3, {{0, 1}, {1, 2}, {0, 2}, {}}, {1e-8, 1e5, 1.0}, {0, 0, 0, 0}), 0);
    EXPECT_TRUE(logged("\nNumber of nonzeroes  :       6    density:      50(%)     , sb:       0, dir:min\n"));
    EXPECT_TRUE(logged("\nRHS Vector   (b):   1.0000e-08  100000.00000    1.0000e+13 (badly scaled)"));
    EXPECT_EQ(m->stats->c_max, 1e-100);
    EXPECT_EQ(m->stats->c_min, 1e-100);
    for (auto &l : lines) {
        if (l.rfind("\nObj. Vector", 0) == 0) {
            EXPECT_EQ(l.substr(l.size() - 13), "     1.00000 ") << l; /* ratio 1, no marker */
        }
    }
    EXPECT_TRUE(logged("\nBadScale Pre-Measure: 2"));
    std::swap(m, d);
    KXdeleteModel(&d);
}

TEST_F(StatsFixture, ParserAndLinearisationCounters)
{
    ASSERT_EQ(load(2, {{0}, {1}, {0, 1}}), 0);
    EXPECT_FALSE(logged("\nIntermediate stats i-list parser:"));
    m->wb.adjvars = 4;
    m->wb.celcons = 1;
    m->lnz.cons_added = 2;
    lines.clear();
    ASSERT_EQ(KXI_LoadBaseStats(m), 0);
    EXPECT_TRUE(logged("\nIntermediate stats i-list parser:"));
    EXPECT_TRUE(logged("\nwb.adjvars           :       4 (3)"));
    EXPECT_TRUE(logged("\nwb.celcons           :       1 (2)"));
    EXPECT_TRUE(logged("\nlnz.cons_added       :       2"));
}

TEST_F(StatsFixture, EmptyModelAndSilentModel)
{
    const int start0[] = {0};
    ASSERT_EQ(KXloadLPData(m, 0, 0, 1, 0, nullptr, nullptr, nullptr, 0, start0, nullptr, nullptr, nullptr, nullptr,
                           nullptr),
              0);
    ASSERT_FALSE(lines.empty());
    for (auto &l : lines) {
        EXPECT_EQ(l.find("nan"), std::string::npos) << l;
        EXPECT_EQ(l.find("inf"), std::string::npos) << l;
    }
    int err = 0;
    KXmodel q = KXcreateModel(env, &err);
    const long calls = kxs_test_format_calls();
    std::swap(m, q);
    ASSERT_EQ(load(2, {{0}, {1}}), 0);
    EXPECT_EQ(kxs_test_format_calls(), calls);
    std::swap(m, q);
    KXdeleteModel(&q);
}

TEST_F(StatsFixture, FailedLoadKeepsParametersAndLogging)
{
    EXPECT_EQ(load(2, {{0}, {1}}, {}, {}, {}, {}, "Lg"), 2004);
    EXPECT_EQ(m->model_state, 13);
    lines.clear();
    ASSERT_EQ(load(2, {{0}, {1}}), 0);
    EXPECT_EQ(KXsetModelIntParameter(m, KX_IPARAM_LP_PRINTLEVEL, 3), 0);
    EXPECT_TRUE(logged("\nNumber of constraints:       2    le:       2, ge:       0, eq:       0, rn:       0 (ne:0)"));
}

TEST_F(StatsFixture, KindRoutinesAndFullRefresh)
{
    ASSERT_EQ(load(4, {{0, 1, 2}, {0}, {3, 1}, {1}}), 0);
    lines.clear();
    EXPECT_EQ(KXI_LoadQCPStats(m), 0);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(KXI_LoadNLPStats(m), 0);
    EXPECT_EQ(lines, (std::vector<std::string>{"\n"}));
    ASSERT_EQ(KXI_LoadAllStats(m), 0);
    EXPECT_EQ(m->stats->stats_valid, 1);
    m->stats->stats_valid = 0;
    m->SplexPam->mip_mode = 1;
    ASSERT_EQ(KXI_LoadAllStats(m), 0);
    EXPECT_EQ(m->stats->stats_valid, 0);
    m->SplexPam->mip_mode = 0;

    ASSERT_EQ(KXsetModelIntParameter(m, KX_IPARAM_LP_XMODE, 8), 0);
    ASSERT_EQ(KXI_LoadBaseStats(m), 0);
    const int *r = m->stats->rows_by_nnz; /* row counts 2, 3, 1, 1 */
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(std::vector<int>(r, r + 8), (std::vector<int>{2, 3, 0, 1, 2, 3, 0, 1}));
    EXPECT_EQ(m->stats->row_nnz_rank, r + 4);
}

TEST_F(StatsFixture, RankingFollowsGrownDimensions)
{
    ASSERT_EQ(KXsetModelIntParameter(m, KX_IPARAM_LP_XMODE, 8), 0);
    ASSERT_EQ(load(2, {{0}, {0, 1}}), 0);
    ASSERT_NE(m->stats->rows_by_nnz, nullptr);
    /* rows and columns added behind the statistics' back, a longer column
     * among them: the ranking must neither run past its arrays nor past the
     * counting range of the last base run */
    const double obj[] = {1, 1, 1, 1, 1}, lo[] = {0, 0, 0, 0, 0}, up[] = {1, 1, 1, 1, 1};
    const int beg[] = {0, 1, 3, 8, 9, 10}, ndx[] = {0, 0, 1, 0, 1, 2, 3, 4, 5, 2};
    const double val[] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, rhs[] = {1, 1, 1, 1, 1, 1};
    ASSERT_EQ(kxi_test_place_lp(m, 6, 5, obj, 0.0, lo, up, nullptr, beg, ndx, val, rhs, "LLLLLL"), 0);
    ASSERT_EQ(IntCalloc(&m->col_len, 5, __FILE__, __LINE__), 0);
    for (int j = 0; j < 5; ++j) m->col_len[j] = beg[j + 1] - beg[j];
    double total = 0, rt = 0, ct = 0;
    EXPECT_EQ(KXI_LoadNnzData(m, &total, &rt, &ct), 2010); /* row counts of the old layout */
    ASSERT_EQ(KXI_LoadBaseStats(m), 0);
    m->stats->densest_col = 1; /* stale densest count */
    ASSERT_EQ(KXI_LoadNnzData(m, &total, &rt, &ct), 0);
    const int *c = m->stats->cols_by_nnz;
    EXPECT_EQ(std::vector<int>(c, c + 5), (std::vector<int>{0, 3, 4, 1, 2}));
    EXPECT_EQ(m->stats->col_nnz_rank[2], 4);
    EXPECT_EQ(m->stats->rows_by_nnz[5], 0); /* row 0 has the most entries */
}

TEST_F(StatsFixture, PrintLevels)
{
    const int ids[9] = {KX_IPARAM_LP_PRINTLEVEL,   KX_IPARAM_MIP_PRINTLEVEL,  6416, 6607, KX_IPARAM_NLP_PRINTLEVEL,
                        KX_IPARAM_MIP_PREPRINTLEVEL, 5392, KX_IPARAM_IIS_PRINT_LEVEL, 8012};
    auto get = [&](int id) {
        int v = -99;
        KXgetModelIntParameter(m, id, &v);
        return v;
    };
    std::vector<int> start;
    for (int id : ids) start.push_back(get(id));
    KXI_sav_printlevel(m, INT_MIN);
    for (int k = 0; k < 9; ++k) EXPECT_EQ(get(ids[k]), start[k]) << ids[k];
    KXI_sav_printlevel(m, 0);
    for (int id : ids) EXPECT_EQ(get(id), 0) << id;
    KXI_restore_printlevel(m);
    for (int k = 0; k < 9; ++k) EXPECT_EQ(get(ids[k]), start[k]) << ids[k];

    for (int id : ids) KXsetModelIntParameter(m, id, 0);
    KXsetModelIntParameter(m, KX_IPARAM_IIS_PRINT_LEVEL, 3);
    EXPECT_EQ(KXI_max_printlevel(m), 0);

    struct Case {
        const char *name;
        int lp, mip, pre;
        bool working, parent;
        int want;
    } cases[] = {
        {"working model ignores MIP", 0, 4, 0, true, false, 0},
        {"plain model takes MIP", 0, 4, 0, false, false, 4},
        {"derived, quiet presolve", 5, 0, 0, false, true, 0},
        {"derived, level 6", 6, 0, 0, false, true, 6},
        {"derived, presolve 2", 5, 0, 2, false, true, 5},
    };
    int err = 0;
    KXmodel host = KXcreateModel(env, &err);
    for (auto &c : cases) {
        KXsetModelIntParameter(m, KX_IPARAM_LP_PRINTLEVEL, c.lp);
        KXsetModelIntParameter(m, KX_IPARAM_MIP_PRINTLEVEL, c.mip);
        KXsetModelIntParameter(m, KX_IPARAM_MIP_PREPRINTLEVEL, c.pre);
        m->SplexPam->nlp_sub = c.working ? 1 : 0;
        m->parent = c.parent ? host : nullptr;
        int level = 0;
        KXI_get_base_printlevel(m, &level);
        EXPECT_EQ(level, c.want) << c.name;
    }
    m->SplexPam->nlp_sub = 0;
    m->parent = nullptr;
    KXdeleteModel(&host);
}

TEST_F(StatsFixture, ParameterCopiesAreIndependent)
{
    int err = 0;
    KXmodel other = KXcreateModel(env, &err);
    int env_level = -1, other_level = -1;
    KXgetEnvIntParameter(env, KX_IPARAM_LP_PRINTLEVEL, &env_level);
    ASSERT_EQ(KXsetModelIntParameter(m, KX_IPARAM_LP_PRINTLEVEL, env_level + 1), 0);
    int now = -1;
    KXgetEnvIntParameter(env, KX_IPARAM_LP_PRINTLEVEL, &now);
    EXPECT_EQ(now, env_level);
    KXgetModelIntParameter(other, KX_IPARAM_LP_PRINTLEVEL, &other_level);
    EXPECT_EQ(other_level, env_level);
    KXdeleteModel(&other);
}

TEST_F(StatsFixture, AfiroLogLines)
{
    ASSERT_EQ(KXloadLPData(m, afiro::n_cons, afiro::n_vars, 1, 0.0, afiro::cost, afiro::rhs, afiro::types,
                           afiro::n_nonz, afiro::starts, nullptr, afiro::coef, afiro::rows, nullptr, nullptr),
              0);
    for (const char *want :
         {"\nNumber of constraints:      27    le:      19, ge:       0, eq:       8, rn:       0 (ne:0)",
          "\nNumber of variables  :      32    lb:      32, ub:       0, fr:       0, bx:       0 (fx:0)",
          "\nNumber of nonzeroes  :      83    density:     9.6(%)     , sb:       0, dir:min\n",
          "\nMatrix Coef. (A):      0.10700       2.42900      22.70093 ", "\nBadScale Pre-Measure: 0"})
        EXPECT_TRUE(logged(want)) << want;
}

}  // namespace
