/* Tree-time operations: the reduced sub-MIP rule, the polishing share,
 * the levels of a top round, the moves of the working model, the top
 * re-optimisation and the single top LP solve. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis_fixture.h"
#include "mip/bnb/tree_fixture.h"
#include "model/model.h"

namespace {

using anafx::Loaded;

mipfx::Dense small_model() { return bnbfx::binary_model({{1, 1, 1}}, "G", {1}); }

TEST(TreeTime, ReducedSubMipRule)
{
    struct Case {
        const char *name;
        int N, F, m, heu, sub, transport;
        double gap;
        int want;
    };
    const Case cases[] = {
        {"N - F = 4", 12, 8, 50, 2, 0, 0, 0.2, 0},
        {"path A", 20, 12, 50, 2, 0, 0, 0.2, 1},
        {"gap 5e-6", 20, 12, 50, 2, 0, 0, 5e-6, 0},
        {"gap 5e-4 sub-MIP", 20, 12, 50, 2, 1, 0, 5e-4, 0},
        {"gap 5e-4", 20, 12, 50, 2, 0, 0, 5e-4, 1},
        {"heuristic level 1", 20, 12, 50, 1, 0, 0, 0.2, 0},
        {"transport", 20, 12, 50, 2, 0, 1, 0.2, 0},
        {"path B", 20, 6, 50, 2, 0, 0, 0.2, 1},
        {"path B, too many rows", 20, 6, 120, 2, 0, 0, 0.2, 0},
    };
    for (const Case &c : cases) {
        Loaded L(small_model());
        bnb &b = L.b;
        const int m0 = b.lpdata.m;
        b.ipdata.nint_removed = c.N - b.ipdata.nint;
        b.n_fixed_ints = c.F;
        b.lpdata.m = c.m;
        b.strat.heu_level = c.heu;
        b.is_sub_mip = c.sub;
        b.is_transport = c.transport;
        b.short_int_cols = 0;
        b.search_status = 3;
        b.best_obj = 1.0;
        b.global_bound = 1.0 - c.gap;
        EXPECT_EQ(bnb_use_reduced_prg(&b), c.want) << c.name;
        b.lpdata.m = m0;
        b.ipdata.nint_removed = 0;
    }
}

TEST(TreeTime, PolishingShare)
{
    EXPECT_DOUBLE_EQ(bnb_polish_share(0.8, 2), 0.8);
    EXPECT_DOUBLE_EQ(bnb_polish_share(0.8, 7), 0.5);
    EXPECT_DOUBLE_EQ(bnb_polish_share(0.8, 12), 0.25);
    for (int idle : {0, 7, 12}) EXPECT_DOUBLE_EQ(bnb_polish_share(0.005, idle), 0.01);
}

TEST(TreeTime, TopRoundLevelsAndTheirRestore)
{
    Loaded L(small_model());
    bnb &b = L.b;
    b.search_status = 3;
    b.strat.heu_level = 3;
    int r = 0, mdl = 0;
    b.prune_obj = 10.0;
    b.global_bound = 10.05; /* within 0.01 (|t| + 1) */
    bnb_top_round_levels(&b, 1, 4, &r, &mdl);
    EXPECT_EQ(r, 2);
    EXPECT_EQ(mdl, 2);
    b.global_bound = 5.0;
    bnb_top_round_levels(&b, 1, 4, &r, &mdl);
    EXPECT_EQ(r, 8);
    EXPECT_EQ(mdl, 2 * 4 + 2 + 1);

    KXsetModelIntParameter(L.model, KX_IPARAM_MIP_HEULEVEL, 4);
    int found = 7;
    EXPECT_EQ(bnb_try_get_better_bound_ip_sol2(&b, &found, 1), 0);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(b.strat.heu_level, 3);
    int h = 0;
    KXgetModelIntParameter(L.model, KX_IPARAM_MIP_HEULEVEL, &h);
    EXPECT_EQ(h, 4);
}

/* The column bounds of the working model. */
std::vector<double> model_bounds(KXmodel m)
{
    int n = 0;
    KXgetInfo(m, KX_IINFO_NUM_VARS, &n);
    std::vector<double> lo(n), up(n);
    KXgetLPData(m, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, lo.data(),
                up.data());
    lo.insert(lo.end(), up.begin(), up.end());
    return lo;
}

TEST(TreeTime, OperationsLeaveTheModelAtTheirNode)
{
    bnbfx::LoadedTree T(bnbfx::tree_model(), true);
    bnb &b = T.b;
    const int c = T.add_child(b.top_node, MOD_UB, 0, 5, 4.0, true, 1);
    ASSERT_EQ(node_constructLP(b.top_node, c, &b, nullptr), 0);
    b.nnum = c;
    const auto before = model_bounds(T.model);
    ASSERT_EQ(before[4 + 0], 5.0);

    int found = 0, ran = 0, stop = 0, lp = 0, cnt = 0;
    EXPECT_EQ(bnb_try_get_better_bound_ip_sol2(&b, &found, 0), 0);
    EXPECT_EQ(b.nnum, c);
    EXPECT_EQ(bnb_try_lift_cut(&b, &found, -1, 0.0), 0);
    EXPECT_EQ(b.nnum, c);
    b.search_status = 3;
    b.best_obj = 10;
    b.global_bound = 4;
    EXPECT_EQ(bnb_try_get_better_bound_ip_polish(&b, &found, &ran, 7), 0);
    EXPECT_EQ(b.nnum, c);
    EXPECT_EQ(bnb_try_simple_enum_heu(&b, &stop, &lp, 1, &cnt), 0);
    EXPECT_EQ(b.nnum, c);
    int code = 0;
    EXPECT_EQ(bnb_try_get_better_bound_ip_sol(&b, &code), 0);
    EXPECT_EQ(code, 3); /* the sub-search did not end normally: the node is not settled */
    EXPECT_EQ(model_bounds(T.model), before);
}

TEST(TreeTime, TopReoptimisationInstallsAnIntegralTopPoint)
{
    bnbfx::LoadedTree T(bnbfx::tree_model(), true);
    bnb &b = T.b;
    const int c = T.add_child(b.top_node, MOD_UB, 1, 0, 4.0, true, 1);
    ASSERT_EQ(node_constructLP(b.top_node, c, &b, nullptr), 0);
    b.nnum = c;
    int finished = 0;
    EXPECT_EQ(bnb_do_reopt_top_tree(&b, &finished), 0);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(b.nnum, b.top_node);
    EXPECT_EQ(b.pnum, c);
    EXPECT_EQ(b.search_status, 3);
    EXPECT_DOUBLE_EQ(b.best_obj, 4.0);
    const auto bd = model_bounds(T.model);
    /* the model stands at the top: the child's bound is not in it (the top
     * bound itself may have been fixed by reduced costs once the incumbent
     * closed the gap) */
    EXPECT_EQ(bd[4 + 1], b.col_ub[1]);
}

TEST(TreeTime, SingleTopSolveBannersAnyLabelLength)
{
    for (size_t len : {size_t{5}, size_t{5000}}) {
        Loaded L(small_model());
        L.b.print_level = 3;
        const std::string label(len, 'q');
        int st = -7;
        EXPECT_EQ(bnb_solve_opt_only(&L.b, &st, label.c_str()), 0);
        EXPECT_TRUE(st == 1 || st == 2) << st;
        EXPECT_NE(L.log.find("\n-------------------------BEGIN  OPTIMIZATION (" + label +
                             ")----------------------\n"),
                  std::string::npos);
        EXPECT_NE(L.log.find("\n-------------------------END    OPTIMIZATION (" + label +
                             ")----------------------\n"),
                  std::string::npos);
        int p1 = -1, p2 = -1;
        KXgetModelIntParameter(L.model, KX_IPARAM_LP_PRINTLEVEL, &p1);
        KXgetModelIntParameter(L.model, KX_IPARAM_NLP_PRINTLEVEL, &p2);
        EXPECT_EQ(p1, 0);
        EXPECT_EQ(p2, 0);
    }
}

}  // namespace
