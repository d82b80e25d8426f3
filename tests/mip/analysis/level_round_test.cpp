/* Rounding candidates: chain classes, rows holding nearest zero, GUB
 * level links and their modified costs. */
#include <gtest/gtest.h>

#include <cstdlib>

#include "analysis_fixture.h"
#include "mip/analysis/analysis_int.h"
#include "mip/bnb/bnb_services.h"

namespace {

/* z (col 0) is one-way down; k1, k2, k3 (cols 1-3) each have one up-lock
 * on a chain of rows; w (col 4) has locks both ways.
 *   r0: k1 + z <= 1        (z at 0 keeps it)
 *   r1: -k1 + k2 <= 0      (k1 at 1 keeps it)
 *   r2: -k2 + k3 <= 0      (k2 at 1 keeps it)
 *   r3: k3 + w >= 1        (k3's down-lock) */
mipfx::Dense chain_model()
{
    mipfx::Dense d;
    d.cost = {0, 0, 0, 0, 0};
    d.a = {{1, 1, 0, 0, 0}, {0, -1, 1, 0, 0}, {0, 0, -1, 1, 0}, {0, 0, 0, 1, 1}};
    d.types = "LLLG";
    d.rhs = {1, 0, 0, 1};
    d.lb.assign(5, 0);
    d.ub.assign(5, 1);
    d.vartypes = "BBBBB";
    return d;
}

TEST(LevelRound, ChainOfThreeColumnsIsClassifiedFromOneWayColumn)
{
    anafx::Loaded L(chain_model());
    L.col_class(0, 3);
    for (int j = 1; j <= 4; ++j) L.col_class(j, 6);
    find_level_round_vars(&L.b);
    EXPECT_EQ(L.b.lpdata.colcla[1], 22);
    EXPECT_EQ(L.b.lpdata.colcla[2], 22);
    EXPECT_EQ(L.b.lpdata.colcla[3], 22);
    EXPECT_TRUE(L.scratch_clear());
}

TEST(LevelRound, ChainStopsWhereTheRowCanBeViolated)
{
    mipfx::Dense d = chain_model();
    d.rhs[0] = 0; /* r0: k1 + z <= 0 is not kept by z at 0 whatever k1 does */
    anafx::Loaded L(d);
    L.col_class(0, 3);
    for (int j = 1; j <= 4; ++j) L.col_class(j, 6);
    find_level_round_vars(&L.b);
    EXPECT_EQ(L.b.lpdata.colcla[1], 6);
    EXPECT_EQ(L.b.lpdata.colcla[2], 6);
}

TEST(LevelRound, InfiniteReferenceFreesTheRowWithoutTest)
{
    /* c (col 0) continuous one-way up with ub infinite; r0: k - c <= 5
     * holds only because c can rise, and k has its one up-lock there. */
    mipfx::Dense d;
    d.cost = {0, 0};
    d.a = {{-1, 1}, {0, 1}};
    d.types = "LG";
    d.rhs = {5, 0};
    d.lb = {0, 0};
    d.ub = {1e30, 10};
    d.vartypes = "CI";
    anafx::Loaded L(d);
    L.col_class(0, 4);
    L.col_class(1, 6);
    find_level_round_vars(&L.b);
    EXPECT_EQ(L.b.lpdata.colcla[1], 22);
}

TEST(LevelRound, RowFlagAtThePointNearestZero)
{
    /* x0 in [1, 2] (nearest zero 1), x1 in [-1, 4] (nearest zero 0) */
    mipfx::Dense d;
    d.cost = {0, 0};
    d.a = {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, -1}};
    d.types = "LGEGL";
    d.rhs = {3, 1, 1, 1.5, 0.5};
    d.lb = {1, -1};
    d.ub = {2, 4};
    d.vartypes = "II";
    anafx::Loaded L(d);
    find_level_round_vars(&L.b);
    const int want[] = {1, 1, 1, 0, 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ((L.b.lpdata.rflag[i] & ANA_RF_ZERO_HOLDS) != 0, want[i] == 1) << "row " << i;
}

/* One GUB row x0 + x1 + x2 <= 1 over binaries with the given costs. */
mipfx::Dense gub_model(std::vector<double> cost)
{
    mipfx::Dense d;
    d.cost = std::move(cost);
    const int n = static_cast<int>(d.cost.size());
    d.a = {std::vector<double>(n, 1.0)};
    d.types = "L";
    d.rhs = {1};
    d.lb.assign(n, 0);
    d.ub.assign(n, 1);
    d.vartypes.assign(n, 'B');
    return d;
}

TEST(LevelRound, GubLeaderCollectsTheCostsOfTheColumnsItDrags)
{
    struct Case {
        std::vector<double> cost;
        int nrec;   /* records expected */
        int col;    /* column of the first record */
        double val; /* its modified cost */
    };
    const Case cases[] = {
        {{5, -2, -3}, 1, 0, 5.0}, /* one standing out: the others linked to it */
        {{5, -5, 0}, 1, 0, 5.0},  /* equal |cost|, the standing-out one leads */
        {{5, 5, -1}, 0, -1, 0},   /* two standing out: nothing linked */
    };
    for (const Case &c : cases) {
        anafx::Loaded L(gub_model(c.cost));
        L.row_class(0, 3);
        find_level_round_vars(&L.b);
        ASSERT_EQ(L.b.n_mod_cost, c.nrec);
        if (c.nrec) {
            EXPECT_EQ(L.b.mod_cost_list[0].index, c.col);
            EXPECT_DOUBLE_EQ(L.b.mod_cost_list[0].value, c.val);
            EXPECT_EQ(L.b.mod_cost_rank[c.col], 2);
        } else {
            EXPECT_EQ(L.b.mod_cost_list, nullptr);
        }
        EXPECT_TRUE(L.scratch_clear());
    }
}

TEST(LevelRound, CyclicLinksKeepThePreviousLists)
{
    /* row 0 read reversed (class 15) links x0 to the complement of x1,
     * row 1 (class 3) links the complement of x1 back to x0 */
    mipfx::Dense d;
    d.cost = {3, -5};
    d.a = {{1, 1}, {1, 1}};
    d.types = "LL";
    d.rhs = {1, 1};
    d.lb = {0, 0};
    d.ub = {1, 1};
    d.vartypes = "BB";
    anafx::Loaded L(d);
    L.row_class(0, 15);
    L.row_class(1, 3);
    auto *prev = static_cast<bnb_cost_rec *>(std::calloc(1, sizeof(bnb_cost_rec)));
    prev->value = 7;
    prev->index = 1;
    L.b.mod_cost_list = prev;
    L.b.n_mod_cost = 1;
    find_level_round_vars(&L.b);
    EXPECT_EQ(L.b.mod_cost_list, prev);
    EXPECT_EQ(L.b.n_mod_cost, 1);
    EXPECT_TRUE(L.scratch_clear());
}

TEST(LevelRound, MessagesOnlyAbovePrintLevelThree)
{
    for (int level : {3, 4}) {
        anafx::Loaded L(gub_model({1, 2}));
        KXsetModelIntParameter(L.model, KX_IPARAM_MIP_PREHEU_PRINT_LEVEL, level);
        find_level_round_vars(&L.b);
        const bool shown = L.log.find("\nRunning rounding heuristics...") != std::string::npos &&
                           L.log.find(" Done.") != std::string::npos;
        EXPECT_EQ(shown, level > 3);
    }
}

}  // namespace
