/* Edge cases of the sparse LU solves and updates: the kept spike, the
 * two-vector FTRAN, update failures and the eta columns. */
#include <gtest/gtest.h>

#include "lu/slu.h"
#include "lu_fixture.h"

using namespace lutest;

namespace {

struct Eng {
    Matrix m;
    slu *e = nullptr;
    std::vector<int> head;
    explicit Eng(Matrix mat) : m(std::move(mat)) {
        int err = 0;
        e = slu_create(m.n, &m, datacol, &err);
        for (int k = 0; k < m.n; ++k) head.push_back(k);
    }
    ~Eng() { slu_delete(&e); }
    int factor() { return slu_do_factor(e, head.data()); }
    /* Flagged FTRAN of a new column for position r, then the update. */
    int replace(int r, const std::vector<std::pair<int, double>> &col, bool ftran = true) {
        if (ftran) {
            Vec in(m.n), out(m.n);
            in.set_sparse(col);
            slu_do_ftran_ss(e, &in.v, &out.v, 1);
        }
        return slu_update(e, r);
    }
};

}  // namespace

TEST(SluEdge, FlaggedFtranKeepsTheSpike) {
    Eng x(random_basis(80, 4, 41));
    ASSERT_EQ(x.factor(), 0);
    slu_inv *f = x.e->inv;
    ASSERT_GT(f->mark, 0);
    std::mt19937 rng(3);
    auto col = random_sparse(80, 6, rng);
    /* L^-1 a by the L file */
    std::vector<double> y(81, 0.0);
    for (auto &p : col) y[p.first] = p.second;
    for (int t = 0; t < f->mark; ++t) {
        double v = y[f->ll_piv[t]];
        for (int q = f->ll_beg[t]; q < f->ll_beg[t + 1]; ++q) y[f->ll_idx[q]] -= f->ll_val[q] * v;
    }
    Vec in(80), out(80);
    in.set_sparse(col);
    ASSERT_EQ(slu_do_ftran_ss(x.e, &in.v, &out.v, 1), 0);
    int expect = 0;
    for (int i = 0; i < 80; ++i) {
        if (fabs(y[i]) > f->eps_nonz) {
            ++expect;
            EXPECT_NEAR(x.e->w_own->val[i], y[i], 1e-12);
        } else {
            EXPECT_EQ(x.e->w_own->val[i], 0.0);
        }
    }
    EXPECT_EQ(x.e->w_own->nnz, expect);
    /* a Forrest-Tomlin result lists only entries above the drop tolerance */
    for (int k = 0; k < out.v.nnz; ++k) EXPECT_GT(fabs(out.val[k]), f->eps_nonz);
}

TEST(SluEdge, TwoVectorFtranWithAnEmptyInput) {
    Eng x(random_basis(30, 3, 43));
    ASSERT_EQ(x.factor(), 0);
    Vec a(30), ra(30), b(30), rb(30);
    a.v.nnz = 0;
    b.set_sparse({{3, 1.0}, {7, -2.0}});
    ASSERT_EQ(slu_do_ftran_ssss(x.e, &a.v, &ra.v, &b.v, &rb.v, 1), 0);
    EXPECT_EQ(ra.v.nnz, 0);
    EXPECT_GT(rb.v.nnz, 0);
    EXPECT_EQ(x.e->w_own->nnz, 0); /* the second vector is never kept */
    std::vector<double> want(30, 0.0);
    want[3] = 1.0;
    want[7] = -2.0;
    EXPECT_LT(residual(x.m, x.head, rb.dense(30), want, false), 1e-12);
    a.set_sparse({{3, 1.0}, {7, -2.0}});
    b.v.nnz = 0;
    ASSERT_EQ(slu_do_ftran_ssss(x.e, &a.v, &ra.v, &b.v, &rb.v, 1), 0);
    EXPECT_GT(x.e->w_own->nnz, 0);
    EXPECT_EQ(rb.v.nnz, 0);
    EXPECT_TRUE(work_clear(x.e));
}

TEST(SluEdge, ForrestTomlinCases) {
    /* g = h: no new L-file column, only the diagonal changes */
    {
        Eng x(identity(3));
        ASSERT_EQ(x.factor(), 0);
        const int top = x.e->inv->top;
        x.m.ind[1] = {1};
        x.m.val[1] = {2.0};
        EXPECT_EQ(x.replace(1, {{1, 2.0}}), 0);
        EXPECT_EQ(x.e->inv->top, top);
        EXPECT_EQ(x.e->inv->diag[1], 0.5);
        /* a second update without a flagged FTRAN finds no spike */
        EXPECT_EQ(x.replace(1, {{1, 2.0}}, false), 3);
        Vec in(3), out(3);
        in.set_sparse({{0, 1.0}});
        EXPECT_EQ(slu_do_ftran_ss(x.e, &in.v, &out.v, 0), 2015);
    }
    /* the same with a diagonal below eps_diag */
    {
        Eng x(identity(3));
        ASSERT_EQ(x.factor(), 0);
        slu_set_dpar(x.e, 1100, 1e-10);
        ASSERT_EQ(x.factor(), 0);
        EXPECT_EQ(x.replace(1, {{1, 1e-12}}), 3);
        EXPECT_EQ(slu_get_lu_stat(x.e), 3);
        EXPECT_TRUE(work_clear(x.e));
        EXPECT_EQ(x.e->w_own->nnz, 0);
    }
    /* a spike ending before the replaced position */
    {
        Eng x(identity(3));
        ASSERT_EQ(x.factor(), 0);
        EXPECT_EQ(x.replace(2, {{0, 1.0}}), 3);
        for (int i = 0; i <= 3; ++i) EXPECT_EQ(x.e->w_own->val[i], 0.0);
    }
    /* row P without entries between g and h: the row eta is dropped */
    {
        Eng x(identity(3));
        ASSERT_EQ(x.factor(), 0);
        const int top = x.e->inv->top;
        x.m.ind[0] = {0, 2};
        x.m.val[0] = {1.0, 1.0};
        EXPECT_EQ(x.replace(0, {{0, 1.0}, {2, 1.0}}), 0);
        EXPECT_EQ(x.e->inv->top, top);
        EXPECT_EQ(x.e->inv->col_pos[0], 2);
        Vec in(3), out(3);
        in.set_sparse({{2, 1.0}});
        ASSERT_EQ(slu_do_btran_ss(x.e, &in.v, &out.v), 0);
        std::vector<double> b{0, 0, 1};
        EXPECT_LT(residual(x.m, x.head, out.dense(3), b, true), 1e-15);
    }
}

TEST(SluEdge, UpdateCountersAfterForrestTomlinUpdates) {
    Eng x(random_basis(50, 3, 47));
    Matrix more = random_basis(50, 3, 48, 0.0);
    ASSERT_EQ(x.factor(), 0);
    int done = 0;
    for (int s = 0; s < 10; ++s) {
        std::vector<std::pair<int, double>> col;
        for (size_t t = 0; t < more.ind[s].size(); ++t) col.push_back({more.ind[s][t], more.val[s][t]});
        Vec in(50), out(50);
        in.set_sparse(col);
        ASSERT_EQ(slu_do_ftran_ss(x.e, &in.v, &out.v, 1), 0);
        std::vector<double> a = out.dense(50);
        int r = 0;
        for (int k = 1; k < 50; ++k)
            if (fabs(a[k]) > fabs(a[r])) r = k;
        ASSERT_EQ(slu_update(x.e, r), 0);
        ++done;
    }
    const slu_inv *f = x.e->inv;
    EXPECT_EQ(x.e->nupdates, done);
    EXPECT_EQ(slu_eta_size(x.e), done);
    EXPECT_EQ(x.e->pnonz, f->ll_beg[f->top] - f->ll_beg[f->mark] + done);
}

TEST(SluEdge, EtaColumnsFromTheCallersColumn) {
    Eng x(identity(4));
    slu_set_ipar(x.e, 1003, 0);
    slu_set_ipar(x.e, 1004, 1);
    ASSERT_EQ(x.factor(), 0);
    /* packed column without the pivot, values negated */
    Vec piv(4);
    piv.set_sparse({{0, 2.0}, {3, -1.0}});
    slu_set_vinfo(x.e, 3202, &piv.v);
    slu_set_dinfo(x.e, 3101, 4.0);
    slu_set_iinfo(x.e, 3003, 1);
    ASSERT_EQ(slu_update(x.e, 1), 0);
    const slu_inv *f = x.e->inv;
    int t = f->top - 1;
    ASSERT_EQ(f->ll_beg[t + 1] - f->ll_beg[t], 3);
    int q = f->ll_beg[t];
    EXPECT_EQ(f->ll_idx[q], 3);
    EXPECT_DOUBLE_EQ(f->ll_val[q], -1.0 * (-0.25));
    EXPECT_EQ(f->ll_idx[q + 1], 0);
    EXPECT_DOUBLE_EQ(f->ll_val[q + 1], 2.0 * (-0.25));
    EXPECT_EQ(f->ll_idx[q + 2], 1);
    EXPECT_DOUBLE_EQ(f->ll_val[q + 2], 0.75);
    EXPECT_EQ(piv.v.nnz, 0);
    /* dense column: values not above eps_nonz are left out */
    Vec d(4);
    d.set_dense({1e-20, 0.0, 3.0, 0.0});
    slu_set_vinfo(x.e, 3202, &d.v);
    slu_set_iinfo(x.e, 3003, 0);
    slu_set_dinfo(x.e, 3101, 2.0);
    ASSERT_EQ(slu_update(x.e, 1), 0);
    t = f->top - 1;
    ASSERT_EQ(f->ll_beg[t + 1] - f->ll_beg[t], 2);
    q = f->ll_beg[t];
    EXPECT_EQ(f->ll_idx[q], 2);
    EXPECT_DOUBLE_EQ(f->ll_val[q], 1.5);
    EXPECT_EQ(f->ll_idx[q + 1], 1);
    EXPECT_DOUBLE_EQ(f->ll_val[q + 1], 0.5);
    EXPECT_EQ(f->ll_used, f->ll_beg[f->top]);
}
