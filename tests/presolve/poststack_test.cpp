/* Postsolve stack: growth and trimming, all-or-nothing pushes under
 * allocation failures, the layouts the pushers write, and release. */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "env/memory.h"
#include "mip/data/mip_fixture.h"
#include "presolve/mip_presolve_fixture.h"
#include "presolve/mip/toolkit.h"

namespace {

struct Stack {
    poststack s{};
    ~Stack() { deallocate_poststack(&s); }
};

struct Injector {
    explicit Injector(uint64_t k) { kxi_test_fail_alloc_from(k); }
    ~Injector() { kxi_test_fail_alloc_from(0); }
};

std::vector<int> ints(const poststack &s, int from = 0) { return {s.istack + from, s.istack + s.itop}; }
std::vector<double> reals(const poststack &s, int from = 0) { return {s.rstack + from, s.rstack + s.rtop}; }

TEST(PostStack, GrowthTrimAndFailedResize)
{
    struct Case {
        int cap, top, n, want_cap;
    } cases[] = {
        {10, 7, 3, 3 + 32 / 2},  /* t + n = c: grows to n + (3c + 2)/2 */
        {10, 7, 2, 10},          /* t + n = c - 1: no growth */
        {0, 0, 2, 3},            /* empty stack: the push's size plus 1 */
        {1, 0, 1, 1 + 5 / 2},
    };
    for (const Case &c : cases) {
        Stack st;
        ASSERT_EQ(allocate_poststack(&st.s, c.cap), 1);
        if (c.top) {
            ASSERT_NE(get_post_stack_ispace(&st.s, c.top), nullptr);
        }
        const int *before = st.s.istack;
        int *p = get_post_stack_ispace(&st.s, c.n);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(st.s.icap, c.want_cap) << c.cap << " " << c.top << " " << c.n;
        EXPECT_EQ(st.s.itop, c.top + c.n);
        if (c.want_cap == c.cap) {
            EXPECT_EQ(st.s.istack, before);
        }
        double *r = get_post_stack_rspace(&st.s, c.top + c.n);
        ASSERT_NE(r, nullptr);
    }

    Stack st;
    ASSERT_EQ(allocate_poststack(&st.s, 0), 1);
    EXPECT_EQ(st.s.istack, nullptr);
    ASSERT_EQ(store_post_fixed_real(&st.s, 4, 2.5), 1);
    EXPECT_EQ(st.s.icap, 3);
    EXPECT_EQ(st.s.rcap, 2);

    /* trims to top + 1; a failed resize and a size at or below the top change nothing */
    ASSERT_EQ(allocate_poststack(&st.s, 0), 1);
    deallocate_poststack(&st.s);
    ASSERT_EQ(allocate_poststack(&st.s, 50), 1);
    ASSERT_EQ(store_post_fixed_real(&st.s, 1, 7.0), 1);
    {
        Injector fail(1);
        EXPECT_EQ(reallocate_post_istack(&st.s, st.s.itop + 1), 0);
        EXPECT_EQ(reallocate_post_rstack(&st.s, st.s.rtop + 1), 0);
    }
    EXPECT_EQ(st.s.icap, 50);
    EXPECT_EQ(st.s.rcap, 50);
    EXPECT_EQ(ints(st.s), (std::vector<int>{1, POST_FIX_REAL}));
    EXPECT_EQ(reallocate_post_istack(&st.s, st.s.itop + 1), 1);
    EXPECT_EQ(reallocate_post_rstack(&st.s, st.s.rtop + 1), 1);
    EXPECT_EQ(st.s.icap, 3);
    EXPECT_EQ(st.s.rcap, 2);
    EXPECT_EQ(reallocate_post_istack(&st.s, 1), 1);
    EXPECT_EQ(st.s.icap, 3);
    EXPECT_EQ(ints(st.s), (std::vector<int>{1, POST_FIX_REAL}));
    EXPECT_EQ(reals(st.s), (std::vector<double>{7.0}));
}

TEST(PostStack, FailedPushLeavesBothTops)
{
    Stack st;
    ASSERT_EQ(allocate_poststack(&st.s, 0), 1);
    ASSERT_NE(get_post_stack_ispace(&st.s, 20), nullptr); /* room for ints, none for doubles */
    st.s.itop = 0;
    ASSERT_EQ(store_post_fixed_int(&st.s, 2, 5), 1);
    {
        Injector fail(1); /* the double reservation is the first allocation */
        EXPECT_EQ(store_post_fixed_real(&st.s, 3, 1.5), 0);
        EXPECT_EQ(store_post_mul_bound_move(3, &st.s, 1.0, 2.0), 0);
    }
    EXPECT_EQ(st.s.itop, 3);
    EXPECT_EQ(st.s.rtop, 0);
    int err = -1;
    std::vector<double> x(4, 0.0);
    st.s.ncols = st.s.nred = 4;
    mip_undo_pre_stack(&st.s, nullptr, x.data(), x.data(), &err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(x[2], 5.0);

    /* allocation failing inside allocate_poststack frees what it had */
    Stack st2;
    {
        Injector fail(2);
        EXPECT_EQ(allocate_poststack(&st2.s, 10), 0);
    }
    EXPECT_EQ(st2.s.istack, nullptr);
    EXPECT_EQ(st2.s.icap, 0);
}

TEST(PostStack, ReleaseOfZeroedPartlyFilledAndFreedRecords)
{
    poststack s{};
    EXPECT_EQ(deallocate_poststack(&s), 0);
    EXPECT_EQ(deallocate_poststack(nullptr), 0);
    ASSERT_EQ(allocate_poststack(&s, 8), 1);
    ASSERT_EQ(DoubleCalloc(&s.extra_x, 4, __FILE__, __LINE__), 0);
    ASSERT_EQ(IntCalloc(&s.col_back, 4, __FILE__, __LINE__), 0);
    s.nworker = 2;
    ASSERT_EQ(DoublePtrMalloc(&s.worker_slack_values, 2, __FILE__, __LINE__), 0);
    ASSERT_EQ(DoubleCalloc(&s.worker_slack_values[0], 3, __FILE__, __LINE__), 0);
    s.worker_slack_values[1] = nullptr;
    int dummy = 0;
    EXPECT_EQ(genpre_deinstall_par_model_post_stack(&s, &dummy), KXERR_NOT_SUPPORTED);
    EXPECT_EQ(s.nworker, 2);
    EXPECT_EQ(deallocate_poststack(&s), 0);
    EXPECT_EQ(s.istack, nullptr);
    EXPECT_EQ(s.worker_slack_values, nullptr);
    EXPECT_EQ(s.nworker, 0);
    EXPECT_EQ(deallocate_poststack(&s), 0);
}

/* Work data over x0 + 2 x1 - x2 + 3 x3 = 4, x1 + x3 <= 5. */
struct Small {
    mipfx::Model model;
    mippre_fx::Work w;
    explicit Small(const char *types = "CICB")
    {
        mipfx::Dense d;
        d.cost = {1, 2, 3, 4};
        d.a = {{1, 2, -1, 3}, {0, 1, 0, 1}};
        d.types = "EL";
        d.rhs = {4, 5};
        d.lb = {0, 0, 0, 0};
        d.ub = {10, 10, 10, 1};
        d.vartypes = types;
        EXPECT_EQ(model.load(d), 0);
        EXPECT_EQ(w.setup(model), 0);
    }
};

TEST(PostStack, PushersWriteTheirLayoutsAndMarks)
{
    Small f;
    poststack &s = f.w.stack;
    int *flags = f.w.lp.cflag;
    struct Case {
        const char *what;
        std::function<int()> push;
        std::vector<int> ints;
        std::vector<double> reals;
        std::vector<int> marked;
    };
    const int cols[] = {1, 3};
    const int sign[] = {1, -1, 1, 1};
    std::vector<Case> cases = {
        {"fixed real", [&] { return store_post_fixed_real(&s, 2, 1.5); }, {2, 3}, {1.5}, {}},
        {"fixed int", [&] { return store_post_fixed_int(&s, 1, -4); }, {-4, 1, 4}, {}, {}},
        {"shift", [&] { return store_post_bound_move(1, &s, &f.w.pd, 3.0); }, {1, 9}, {3.0}, {1}},
        {"scale shift", [&] { return store_post_mul_bound_move(2, &s, 1.0, -1.0); }, {2, 10}, {1.0, -1.0}, {2}},
        {"scale", [&] { return store_post_bound_mul(0, &s, 2.0); }, {0, 11}, {2.0}, {0}},
        {"complement", [&] { return store_invbin_poststack(&f.w.pd, &s, ~3, 1); }, {1, ~3, 13}, {}, {1, 3}},
        {"and of literals", [&] { return store_post_fixed_minbin(0, 1, 2, cols, sign, &s); },
         {~1, 3, 2, ~0, 15}, {}, {0}},
    };
    for (const Case &c : cases) {
        for (int j = 0; j < 4; ++j) flags[j] = 0;
        const int it = s.itop, rt = s.rtop;
        ASSERT_EQ(c.push(), 1) << c.what;
        EXPECT_EQ(ints(s, it), c.ints) << c.what;
        EXPECT_EQ(reals(s, rt), c.reals) << c.what;
        for (int j = 0; j < 4; ++j) {
            const bool want = std::find(c.marked.begin(), c.marked.end(), j) != c.marked.end();
            EXPECT_EQ((flags[j] & POST_COLFLAG_RECORDED) != 0, want) << c.what << " column " << j;
        }
    }
    EXPECT_EQ(f.w.pd.bound_moved, 1);
}

TEST(PostStack, EliminationRecordsHoldWhatTheyKeep)
{
    /* x0 eliminated through row 0 with x2 removed before and x3's entry
     * dropped to 0.0 in both matrices: only x1 is kept. */
    Small f;
    mippre_fx::Work &w = f.w;
    w.colstat[2] = -1;
    w.lp.arow->vals[w.lp.arow->adjlist[0] + 3] = 0.0;
    w.lp.acol->vals[w.lp.acol->adjlist[3]] = 0.0;
    std::vector<double> obj = w.cost;
    ASSERT_EQ(store_elimination_row(&w.pd, &w.stack, &w.lp, w.pd.lb, w.pd.ub, obj.data(), 1.0, w.pd.rhs,
                                    w.colstat.data(), 1, 0, 0, &w.sz, 0),
              1);
    EXPECT_EQ(ints(w.stack), (std::vector<int>{1, 1, 0, 0, POST_ELIM_ROW}));
    EXPECT_EQ(reals(w.stack), (std::vector<double>{2.0, 1.0, 4.0, 0.0, 10.0}));
    EXPECT_DOUBLE_EQ(obj[1], 2.0 - 2.0 * 1.0);
    EXPECT_EQ(w.colstat[1], 1);
    for (int j : {0, 1, 2, 3}) EXPECT_TRUE(w.lp.cflag[j] & POST_COLFLAG_RECORDED) << j;

    /* the same from a row given unpacked, j not in it */
    const int idx[] = {1, 2, 3};
    const double val[] = {2.0, 0.0, 1.0};
    mip_spvec row{3, idx, val};
    ASSERT_EQ(store_elimination_row2(&w.pd, &w.stack, w.pd.lb, w.pd.ub, &row, ~0, 6.0, 1.0), 1);

    /* replay: second record first: x0 = 6 - 2 x1 - x3; then the first: x0 = 4 - 2 x1 */
    std::vector<double> x = {0, 1.0, 0, 1.0};
    int err = -1;
    mip_undo_pre_stack(&w.stack, nullptr, x.data(), x.data(), &err);
    EXPECT_EQ(err, 0);
    EXPECT_DOUBLE_EQ(x[0], 2.0);
}

}  // namespace
