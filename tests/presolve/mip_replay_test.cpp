/* MIP postsolve replay: each record kind's rule, repeated and independent
 * replays, extra columns, model bounds, and damaged stacks that must end
 * with 2015 without reading or writing out of range. */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "mip/data/mip_fixture.h"
#include "env/memory.h"
#include "presolve/postsolve/poststack.h"

namespace {

struct Stack {
    poststack s{};
    Stack(int ncols, int nred = -1)
    {
        allocate_poststack(&s, 0);
        s.ncols = ncols;
        s.nred = nred < 0 ? ncols : nred;
        s.table = POST_TABLE_MIP;
    }
    ~Stack() { deallocate_poststack(&s); }
    /* a record pushed by hand, kind code last */
    Stack &push(std::vector<int> ints, std::vector<double> reals = {})
    {
        int *ip = get_post_stack_ispace(&s, static_cast<int>(ints.size()));
        for (size_t q = 0; q < ints.size(); ++q) ip[q] = ints[q];
        if (!reals.empty()) {
            double *rp = get_post_stack_rspace(&s, static_cast<int>(reals.size()));
            for (size_t q = 0; q < reals.size(); ++q) rp[q] = reals[q];
        }
        return *this;
    }
    std::vector<double> replay(std::vector<double> red, int *err, int n = -1)
    {
        std::vector<double> x(n < 0 ? s.ncols : n, -99.0);
        mip_undo_pre_stack(&s, nullptr, x.data(), red.data(), err);
        return x;
    }
};

TEST(MipReplay, RulesOfEachKind)
{
    const double B = 2147483645.0;
    struct Case {
        const char *what;
        std::vector<std::vector<int>> ints;
        std::vector<std::vector<double>> reals;
        std::vector<double> red, want;
    } cases[] = {
        {"empty stack copies", {}, {}, {1, 2, 3}, {1, 2, 3}},
        {"mark", {{2}}, {{}}, {1, 2, 3}, {1, 2, 3}},
        {"fixed real, fixed int", {{0, 3}, {-7, 2, 4}}, {{2.5}, {}}, {0, 0, 0}, {2.5, 0, -7}},
        /* x0 from x0 + x1 = 0.4 + x1 (value 0.4), rounded by t */
        {"elim t -1 rounds up", {{1, 1, -1, 0, 5}}, {{1.0, 1.0, 1.4, 0.0, 1.0}}, {0, 1, 0}, {1, 1, 0}},
        {"elim t 1 rounds down", {{1, 1, 1, 0, 5}}, {{1.0, 1.0, 1.4, 0.0, 1.0}}, {0, 1, 0}, {0, 1, 0}},
        {"elim keeps 0.9999995", {{1, 1, 1, 0, 5}}, {{1.0, 1.0, 0.9999995, 0.0, 1.0}}, {0, 0, 0}, {0.9999995, 0, 0}},
        {"elim clamps to bounds", {{1, 2, 2, 0, 0, 5}}, {{1.0, 1.0, 2.0, 20.0, 0.0, 5.0}}, {0, 1, 1}, {5, 1, 1}},
        {"dup a 1, w 7", {{0, 1, 2, 8}}, {{0, 10, 0, 10, 1}}, {0, 0, 7}, {0, 7, 7}},
        {"dup a 1, w 12", {{0, 1, 2, 8}}, {{0, 10, 0, 10, 1}}, {0, 0, 12}, {10, 2, 12}},
        {"dup f 2, w 7", {{0, 1, 2, 8}}, {{0, 3, 0, 10, 2}}, {0, 0, 7}, {0, 7, 7}},
        {"dup f 2, w 14", {{0, 1, 2, 8}}, {{0, 3, 0, 10, 2}}, {0, 0, 14}, {3, 8, 14}},
        /* l_j = -2147483646 is infinite only for an integral record */
        {"dup integral infinite", {{0, 1, ~2, 8}}, {{-B - 1, 10, 0, 3e9, 1}}, {0, 0, 5}, {5, 0, 5}},
        {"dup real same bounds", {{0, 1, 2, 8}}, {{-B - 1, 10, 0, 3e9, 1}}, {0, 0, 5}, {-B - 1, B + 6, 5}},
        {"shift", {{1, 9}}, {{2.0}}, {0, 3, 0}, {0, 5, 0}},
        {"scale shift s -1 d 1", {{1, 10}}, {{1.0, -1.0}}, {0, 1, 0}, {0, 0, 0}},
        {"scale", {{2, 11}}, {{3.0}}, {0, 0, 2}, {0, 0, 6}},
        {"complement", {{0, 1, 13}}, {{}}, {1, 0, 0}, {1, 0, 0}},
        {"copy", {{0, ~1, 13}}, {{}}, {1, 0, 0}, {1, 1, 0}},
        {"and of ~0, ~1 at 1, 0", {{~0, ~1, 2, 2, 15}}, {{}}, {1, 0, 9}, {1, 0, 0}},
        {"not-and of ~0, ~1", {{~0, ~1, 2, ~2, 15}}, {{}}, {1, 0, 9}, {1, 0, 1}},
        {"and of plain 0, 0", {{0, 1, 2, 2, 15}}, {{}}, {0, 0, 9}, {0, 0, 1}},
        {"and of plain 1, 0", {{0, 1, 2, 2, 15}}, {{}}, {1, 0, 9}, {1, 0, 0}},
    };
    for (const Case &c : cases) {
        Stack st(3);
        for (size_t r = 0; r < c.ints.size(); ++r) st.push(c.ints[r], c.reals[r]);
        int err = -1;
        EXPECT_EQ(st.replay(c.red, &err), c.want) << c.what;
        EXPECT_EQ(err, 0) << c.what;
    }
}

TEST(MipReplay, SemiBinaryMergeAndExtraColumns)
{
    /* member (x0, binary x1) ratio 2 limit 10 below the lead (x2, binary x3)
     * ratio 1 limit 5; merged 8 in x2 and 1.5 in x3 */
    Stack st(4);
    st.push({0, 2, 2, 4, 2, 14}, {2.0, 10.0, 1.0, 5.0});
    int err = -1;
    EXPECT_EQ(st.replay({0, 0, 8, 1.5}, &err), (std::vector<double>{6, 0.5, 5, 1}));
    EXPECT_EQ(err, 0);

    /* columns at and above ncols live in extra_x; renumbering clears only x */
    Stack ex(2, 1);
    ex.s.nextra = 1;
    ASSERT_EQ(DoubleCalloc(&ex.s.extra_x, 1, __FILE__, __LINE__), 0);
    ex.s.extra_x[0] = 4.0;
    ex.push({2, 1, 13});      /* x1 = 1 - extra */
    ex.push({2, 9}, {1.0});   /* extra += 1 */
    ex.push({0, 1, 6});       /* reduced column 0 is x0 */
    EXPECT_EQ(ex.replay({0.25}, &err), (std::vector<double>{0.25, -4.0}));
    EXPECT_EQ(err, 0);
    EXPECT_EQ(ex.s.extra_x[0], 5.0);
}

TEST(MipReplay, RepeatedAndIndependentReplays)
{
    Stack st(3, 2);
    st.push({1, 1, -1, 2, 5}, {1.0, 1.0, 1.0, 0.0, 1.0}); /* x2 = 1 - x1, fractions to 1 */
    st.push({0, 1, 2, 6});
    int err1 = -1, err2 = -1;
    const std::vector<double> a = st.replay({0.3, 0.6}, &err1), b = st.replay({0.7, 1.0}, &err2);
    EXPECT_EQ(err1, 0);
    EXPECT_EQ(err2, 0);
    EXPECT_EQ(a, (std::vector<double>{0.3, 0.6, 1.0}));
    EXPECT_EQ(b, (std::vector<double>{0.7, 1.0, 0.0}));
    EXPECT_EQ(st.replay({0.3, 0.6}, &err1), a);
}

TEST(MipReplay, ModelBoundsComeBackOnlyWithAModel)
{
    mipfx::Model model;
    mipfx::Dense d;
    d.cost = {1, 1};
    d.a = {{1, 1}};
    d.types = "L";
    d.rhs = {4};
    d.lb = {0, 0};
    d.ub = {5, 5};
    ASSERT_EQ(model.load(d), 0);
    const int c1 = 1;
    const double tight = 2.0;
    ASSERT_EQ(KXmodifyUpperBounds(model, 1, &c1, &tight), 0);
    Stack st(2);
    st.push({~1, 7}, {5.0});
    std::vector<double> x(2), red = {1, 1};
    int err = -1;
    mip_undo_pre_stack(&st.s, nullptr, x.data(), red.data(), &err);
    double ub[2];
    ASSERT_EQ(KXgetLPData(model, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                          nullptr, ub),
              0);
    EXPECT_EQ(ub[1], 2.0);
    for (int pass = 0; pass < 2; ++pass) {
        mip_undo_pre_stack(&st.s, model, x.data(), red.data(), &err);
        EXPECT_EQ(err, 0);
        ASSERT_EQ(KXgetLPData(model, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                              nullptr, nullptr, ub),
                  0);
        EXPECT_EQ(ub[1], 5.0);
    }
    EXPECT_EQ(x, red);
}

TEST(MipReplay, DamagedStacksEndWith2015)
{
    struct Case {
        const char *what;
        std::vector<std::vector<int>> ints;
        std::vector<std::vector<double>> reals;
    } cases[] = {
        {"code 0", {{0}}, {{}}},
        {"code 1", {{1}}, {{}}},
        {"code 12", {{12}}, {{}}},
        {"code 16", {{16}}, {{}}},
        {"code -3", {{-3}}, {{}}},
        {"count beyond the stack", {{1, 9, 0, 0, 5}}, {{1, 1, 1, 0, 1}}},
        {"reals short", {{0, 3}}, {{}}},
        {"column outside", {{7, 9}}, {{1.0}}},
        {"negative column", {{-2, 11}}, {{1.0}}},
        {"extra column without values", {{3, 9}}, {{1.0}}},
        {"elim a_j 0", {{0, 0, 1, 5}}, {{0.0, 1.0, 0.0, 1.0}}},
        {"dup factor 0", {{0, 1, 2, 8}}, {{0, 1, 0, 1, 0.0}}},
        {"renumber count above nred", {{0, 1, 2, 3, 4, 6}}, {{}}},
        {"semibin ratio 0", {{0, 2, 1, 14}}, {{0.0, 1.0}}},
        {"and literal outside", {{40, 1, 0, 15}}, {{}}},
    };
    for (const Case &c : cases) {
        Stack st(3);
        st.s.nextra = 1; /* column 3 is an extra column without extra_x */
        for (size_t r = 0; r < c.ints.size(); ++r) st.push(c.ints[r], c.reals[r]);
        int err = -1;
        st.replay({1, 2, 3}, &err);
        EXPECT_EQ(err, KXERR_INTERNAL_ERROR) << c.what;
    }

    /* a stack of the general presolve is not read with the MIP table */
    Stack gen(2);
    gen.s.table = POST_TABLE_GENERAL;
    int err = -1;
    gen.replay({1, 2}, &err);
    EXPECT_EQ(err, KXERR_INTERNAL_ERROR);

    /* renumbering with x and the reduced point one array: x untouched */
    Stack ren(2);
    ren.push({1, 0, 2, 6});
    std::vector<double> x = {3, 4};
    mip_undo_pre_stack(&ren.s, nullptr, x.data(), x.data(), &err);
    EXPECT_EQ(err, KXERR_INTERNAL_ERROR);
    EXPECT_EQ(x, (std::vector<double>{3, 4}));
}

}  // namespace
