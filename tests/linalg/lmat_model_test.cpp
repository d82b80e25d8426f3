#include <gtest/gtest.h>

#include <vector>

#include "env/memory.h"
#include "linalg/lmat.h"
#include "model/model.h"

namespace {

/* A loaded 3x3 model by hand: columns {0:1.0, 2:0.0}, {1:1e-20, 2:4.0},
 * {0:0.0}; column 2 has a nonlinear entry in row 0. */
struct Fixture {
    std::vector<int> beg{0, 2, 4, 5}, len{2, 2, 1}, rows{0, 2, 1, 2, 0};
    std::vector<double> coef{1.0, 0.0, 1e-20, 4.0, 0.0}, obj{0, 0, 0}, lo{0, 0, 0}, up{1, 1, 1};
    std::vector<int> nl_beg{0, 0, 0}, nl_len{0, 0, 1}, nl_pos{0};
    KXmodelRec m{};
    Fixture()
    {
        m.model_state = 14;
        m.n_cons = 3;
        m.n_vars = 3;
        m.n_nonz = 5;
        m.col_beg = beg.data();
        m.col_len = len.data();
        m.row_ndx = rows.data();
        m.coef = coef.data();
        m.obj_coef = obj.data();
        m.lower = lo.data();
        m.upper = up.data();
    }
    void nonlinear()
    {
        m.nlp_nnz = 1;
        m.nlp_col_beg = nl_beg.data();
        m.nlp_col_len = nl_len.data();
        m.nlp_row_ndx = nl_pos.data();
    }
};

struct Del {
    void operator()(lmat *a) const { lmat_destroy(&a); }
};
using Ptr = std::unique_ptr<lmat, Del>;

std::vector<int> starts(const lmat *a) { return {a->adjlist, a->adjlist + a->nvec + 1}; }

TEST(LmatModel, ColumnWiseDropsAndKeepsNonlinearPositions)
{
    Fixture f;
    int dropped = -1;
    Ptr all(lmat_get_acol_model(&f.m, 5, 100, 0, 0, &dropped, 0.0));
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->maxnvec, 8);
    EXPECT_EQ(all->maxnnz, 105);
    EXPECT_EQ(starts(all.get()), (std::vector<int>{0, 2, 4, 5}));
    EXPECT_EQ(dropped, 0);

    Ptr tiny(lmat_get_acol_model(&f.m, 0, 0, 0, 1, &dropped, 1e-16));
    ASSERT_NE(tiny, nullptr);
    EXPECT_EQ(dropped, 3);
    EXPECT_EQ(starts(tiny.get()), (std::vector<int>{0, 1, 2, 2}));

    f.nonlinear();
    Ptr nl(lmat_get_acol_model(&f.m, 0, 0, 0, 1, &dropped, 1e-16));
    ASSERT_NE(nl, nullptr);
    EXPECT_EQ(dropped, 2);
    EXPECT_EQ(starts(nl.get()), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(nl->vals[2], 0.0);
    Ptr marked(lmat_get_acol_model(&f.m, 0, 0, 1, 1, &dropped, 1e-16));
    ASSERT_NE(marked, nullptr);
    EXPECT_EQ(marked->vals[2], 1.0);
}

TEST(LmatModel, RowWiseAndNonlinearPattern)
{
    Fixture f;
    f.nonlinear();
    Ptr rows(lmat_get_arow_model(&f.m, 0, 0, 1, 1, 1e-16));
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(starts(rows.get()), (std::vector<int>{0, 2, 2, 3}));
    EXPECT_EQ(std::vector<int>(rows->subs, rows->subs + 3), (std::vector<int>{0, 2, 1}));
    Ptr pat(lmat_get_arow_model_nlp(&f.m, 1));
    ASSERT_NE(pat, nullptr);
    EXPECT_EQ(starts(pat.get()), (std::vector<int>{0, 1, 1, 1}));
    EXPECT_EQ(pat->subs[0], 2);

    /* no variables: column-wise NULL, row-wise m empty rows */
    Fixture g;
    g.m.n_vars = 0;
    g.m.n_nonz = 0;
    int dropped = 0;
    EXPECT_EQ(lmat_get_acol_model(&g.m, 0, 0, 0, 0, &dropped, 0.0), nullptr);
    Ptr empty(lmat_get_arow_model(&g.m, 0, 0, 1, 0, 0.0));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(starts(empty.get()), (std::vector<int>{0, 0, 0, 0}));
}

TEST(LmatModel, FailingQueriesAndMemoryLeaveNothing)
{
    Fixture f;
    f.m.busy = -1; /* queries refuse */
    int dropped = 0;
    EXPECT_EQ(lmat_get_acol_model(&f.m, 0, 0, 0, 0, &dropped, 0.0), nullptr);
    EXPECT_EQ(lmat_get_arow_model(&f.m, 0, 0, 1, 0, 0.0), nullptr);
    f.m.busy = 0;
    for (uint64_t k = 1; k <= 6; ++k) {
        kxi_test_fail_alloc_from(k);
        lmat *a = lmat_get_acol_model(&f.m, 0, 0, 0, 0, &dropped, 0.0);
        lmat *b = lmat_get_arow_model(&f.m, 0, 0, 1, 0, 0.0);
        lmat *c = lmat_get_arow_model_nlp(&f.m, 1);
        kxi_test_fail_alloc_from(0);
        lmat_destroy(&a);
        lmat_destroy(&b);
        lmat_destroy(&c);
    }
}

}  // namespace
