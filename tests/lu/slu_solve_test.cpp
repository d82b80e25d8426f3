/* Factorisation, solves and updates of the sparse LU engine checked against
 * residuals of the basis they stand for. */
#include <gtest/gtest.h>

#include "lu/slu.h"
#include "lu_fixture.h"

using namespace lutest;

namespace {

struct Engine {
    slu *e = nullptr;
    explicit Engine(int n, Matrix *m) {
        int err = -1;
        e = slu_create(n, m, datacol, &err);
        EXPECT_EQ(err, 0);
    }
    ~Engine() { slu_delete(&e); }
};

enum Driver { FTRAN_SS, FTRAN_SD, FTRAN_SSSS, BTRAN_SS, BTRAN_SD, BTRAN_SS_SCAT, BTRAN_SD_SCAT };

/* Solves rhs with one driver and returns the dense result. */
std::vector<double> solve(slu *e, Driver d, const std::vector<std::pair<int, double>> &rhs, int n, int *rc) {
    Vec in(n), out(n), in2(n), out2(n);
    in.set_sparse(rhs);
    if (d == BTRAN_SS_SCAT || d == BTRAN_SD_SCAT) out.v.flags = SPARSV_SCATTERED;
    switch (d) {
        case FTRAN_SS: *rc = slu_do_ftran_ss(e, &in.v, &out.v, 0); break;
        case FTRAN_SD: *rc = slu_do_ftran_sd(e, &in.v, &out.v, 0); break;
        case FTRAN_SSSS:
            in2.set_sparse(rhs);
            *rc = slu_do_ftran_ssss(e, &in.v, &out.v, &in2.v, &out2.v, 0);
            EXPECT_EQ(out.dense(n), out2.dense(n));
            break;
        case BTRAN_SS:
        case BTRAN_SS_SCAT: *rc = slu_do_btran_ss(e, &in.v, &out.v); break;
        case BTRAN_SD:
        case BTRAN_SD_SCAT: *rc = slu_do_btran_sd(e, &in.v, &out.v); break;
    }
    std::vector<double> r = out.dense(n);
    if (d == BTRAN_SS_SCAT && out.v.nnz > 0) {
        for (int k = 0; k < out.v.nnz; ++k) sparsv_scatval(&out.v)[out.ind[k]] = 0.0;
    }
    if (d == BTRAN_SS_SCAT || d == BTRAN_SD_SCAT) {
        /* the input stays as it was */
        std::vector<std::pair<int, double>> again;
        for (int k = 0; k < in.v.nnz; ++k) again.push_back({in.ind[k], in.val[k]});
        EXPECT_EQ(again, rhs);
    }
    return r;
}

bool is_btran(Driver d) { return d >= BTRAN_SS; }

void check_all_drivers(slu *e, Matrix &m, const std::vector<int> &head, std::mt19937 &rng, double tol,
                       int nrhs = 6) {
    const int n = m.n;
    for (int d = FTRAN_SS; d <= BTRAN_SD_SCAT; ++d) {
        for (int t = 0; t < nrhs; ++t) {
            auto rhs = random_sparse(n, 1 + static_cast<int>(rng() % std::max(1, n / 20 + 1)), rng);
            std::vector<double> b(n, 0.0);
            for (auto &p : rhs) b[p.first] = p.second;
            int rc = -1;
            std::vector<double> x = solve(e, static_cast<Driver>(d), rhs, n, &rc);
            ASSERT_EQ(rc, 0) << "driver " << d;
            EXPECT_LT(residual(m, head, x, b, is_btran(static_cast<Driver>(d))), tol) << "driver " << d << " n " << n;
            ASSERT_TRUE(work_clear(e)) << "driver " << d;
        }
    }
}

}  // namespace

TEST(SluSolve, RandomBasesAgreeWithTheirResiduals) {
    const int sizes[] = {1, 2, 3, 7, 30, 150, 600, 2000};
    unsigned seed = 11;
    for (int n : sizes) {
        for (int extra : {1, 3, 6}) {
            Matrix m = random_basis(n, extra, seed++);
            std::vector<int> head(n);
            for (int k = 0; k < n; ++k) head[k] = k;
            Engine eng(n, &m);
            m.calls = 0;
            ASSERT_EQ(slu_do_factor(eng.e, head.data()), 0) << "n " << n << " extra " << extra;
            EXPECT_EQ(slu_get_rank(eng.e), n);
            /* twice per position and pass */
            EXPECT_EQ(m.calls, 2 * n * eng.e->nloop);
            std::mt19937 rng(seed);
            check_all_drivers(eng.e, m, head, rng, 1e-10, n > 600 ? 3 : 6);
        }
    }
}

TEST(SluSolve, DenseInputsAndEmptyInputs) {
    const int n = 40;
    Matrix m = random_basis(n, 3, 5);
    std::vector<int> head(n);
    for (int k = 0; k < n; ++k) head[k] = k;
    Engine eng(n, &m);
    ASSERT_EQ(slu_do_factor(eng.e, head.data()), 0);
    std::vector<double> b(n);
    for (int i = 0; i < n; ++i) b[i] = 1.0 + i % 3;
    /* dense input to the sparse-result kernels: dense result, input consumed */
    {
        Vec in(n), out(n);
        in.set_dense(b);
        ASSERT_EQ(slu_do_ftran_ss(eng.e, &in.v, &out.v, 0), 0);
        EXPECT_EQ(out.v.nnz, -1);
        EXPECT_LT(residual(m, head, out.dense(n), b, false), 1e-12);
        for (int i = 0; i < n; ++i) EXPECT_EQ(in.val[i], 0.0);
    }
    {
        Vec in(n), out(n);
        in.set_dense(b);
        ASSERT_EQ(slu_do_btran_ss(eng.e, &in.v, &out.v), 0);
        EXPECT_EQ(out.v.nnz, -1);
        EXPECT_LT(residual(m, head, out.dense(n), b, true), 1e-12);
        for (int i = 0; i < n; ++i) EXPECT_EQ(in.val[i], 0.0);
    }
    {
        Vec in(n), out(n);
        in.set_dense(b);
        out.v.flags = SPARSV_SCATTERED;
        ASSERT_EQ(slu_do_btran_ss(eng.e, &in.v, &out.v), 0);
        EXPECT_LT(residual(m, head, out.dense(n), b, true), 1e-12);
        for (int i = 0; i < n; ++i) EXPECT_EQ(in.val[i], b[i]);
    }
    /* empty input: empty result, 0, nothing saved */
    {
        Vec in(n), out(n);
        in.v.nnz = 0;
        EXPECT_EQ(slu_do_ftran_ss(eng.e, &in.v, &out.v, 1), 0);
        EXPECT_EQ(out.v.nnz, 0);
        EXPECT_EQ(eng.e->w_own->nnz, 0);
        EXPECT_EQ(slu_do_btran_ss(eng.e, &in.v, &out.v), 0);
        EXPECT_EQ(out.v.nnz, 0);
    }
    EXPECT_TRUE(work_clear(eng.e));
}

TEST(SluSolve, RefusesWithoutAUsableFactor) {
    const int n = 4;
    Matrix m = identity(n);
    m.ind[2].clear();
    m.val[2].clear();
    std::vector<int> head{0, 1, 2, 3};
    Engine eng(n, &m);
    Vec in(n), out(n);
    in.set_sparse({{1, 2.0}});
    out.v.nnz = 7;
    EXPECT_EQ(slu_do_ftran_ss(eng.e, &in.v, &out.v, 0), 2015);  /* no factor */
    EXPECT_EQ(out.v.nnz, 0);
    EXPECT_EQ(slu_do_factor(eng.e, head.data()), 1);
    out.v.nnz = 7;
    EXPECT_EQ(slu_do_btran_sd(eng.e, &in.v, &out.v), 2015);  /* singular factor */
    EXPECT_EQ(out.v.nnz, 0);
    EXPECT_EQ(in.v.nnz, 1);
    EXPECT_EQ(in.val[0], 2.0);
    EXPECT_TRUE(work_clear(eng.e));
}

/* Random basis exchanges with updates, compared with fresh factorisations. */
void exchange_run(int update_type, int n, int extra, unsigned seed, int steps) {
    std::mt19937 rng(seed);
    /* columns: n basis columns, then n more candidates */
    Matrix m = random_basis(n, extra, seed);
    Matrix more = random_basis(n, extra, seed + 1000, 0.0);
    for (int j = 0; j < n; ++j) m.add_col(more.ind[j], more.val[j]);
    std::vector<int> head(n);
    for (int k = 0; k < n; ++k) head[k] = k;
    std::vector<char> basic(2 * n, 0);
    for (int k = 0; k < n; ++k) basic[k] = 1;
    Engine eng(n, &m);
    ASSERT_EQ(slu_set_ipar(eng.e, SLU_IPAR_UPDATE_TYPE, update_type), 0);
    ASSERT_EQ(slu_do_factor(eng.e, head.data()), 0);
    int refactors = 0, updates = 0;
    for (int s = 0; s < steps; ++s) {
        int q;
        do q = static_cast<int>(rng() % (2 * n));
        while (basic[q]);
        Vec in(n), out(n);
        std::vector<std::pair<int, double>> col;
        for (size_t t = 0; t < m.ind[q].size(); ++t) col.push_back({m.ind[q][t], m.val[q][t]});
        in.set_sparse(col);
        ASSERT_EQ(slu_do_ftran_ss(eng.e, &in.v, &out.v, 1), 0);
        std::vector<double> alpha = out.dense(n);
        int r = 0;
        for (int k = 1; k < n; ++k)
            if (fabs(alpha[k]) > fabs(alpha[r])) r = k;
        if (fabs(alpha[r]) < 1e-3) continue;
        basic[head[r]] = 0;
        basic[q] = 1;
        head[r] = q;
        eng.e->inv->info3101 = alpha[r];
        int st = slu_update(eng.e, r);
        if (st == 0) ++updates;
        if (st != 0 || slu_get_wfact(eng.e, 50, 10) != 0) {
            ASSERT_EQ(slu_do_factor(eng.e, head.data()), 0);
            ++refactors;
        }
        /* compare with the residuals of the new basis */
        for (int t = 0; t < 2; ++t) {
            auto rhs = random_sparse(n, 1 + static_cast<int>(rng() % 5), rng);
            std::vector<double> b(n, 0.0);
            for (auto &p : rhs) b[p.first] = p.second;
            int rc = -1;
            std::vector<double> x = solve(eng.e, FTRAN_SS, rhs, n, &rc);
            ASSERT_EQ(rc, 0);
            ASSERT_LT(residual(m, head, x, b, false), 1e-9) << "step " << s;
            x = solve(eng.e, BTRAN_SS, rhs, n, &rc);
            ASSERT_EQ(rc, 0);
            ASSERT_LT(residual(m, head, x, b, true), 1e-9) << "step " << s;
            x = solve(eng.e, FTRAN_SD, rhs, n, &rc);
            ASSERT_LT(residual(m, head, x, b, false), 1e-9) << "step " << s;
            x = solve(eng.e, BTRAN_SD, rhs, n, &rc);
            ASSERT_LT(residual(m, head, x, b, true), 1e-9) << "step " << s;
        }
        ASSERT_TRUE(work_clear(eng.e));
    }
    EXPECT_GT(updates, steps / 2);
    (void)refactors;
}

TEST(SluUpdate, ForrestTomlinExchangesKeepSolvesRight) {
    exchange_run(1, 60, 3, 21, 200);
    exchange_run(1, 400, 4, 22, 200);
}

TEST(SluUpdate, EtaExchangesKeepSolvesRight) {
    exchange_run(0, 60, 3, 31, 200);
    exchange_run(0, 300, 4, 32, 200);
}
