/* The built-in LU engine: sizing, the element pool and eta slots, the
 * Markowitz elimination on small fixtures and random bases, the solves and
 * the queries. */
#include <gtest/gtest.h>

#include <stdio.h>

#include <fstream>
#include <string>

#include "clu_fixture.h"
#include "env/memory.h"
#include "lu/clu.h"

using namespace lutest;

namespace {

struct Engine {
    Matrix mat;
    std::vector<colrec> col;
    std::vector<int> head;
    clu *c = nullptr;
    Engine(Matrix m, int maxeta = 200, int nonz = -1) : mat(std::move(m)) {
        col = colrecs(mat);
        head.resize(mat.n);
        for (int k = 0; k < mat.n; ++k) head[k] = k;
        int nz = 0;
        for (auto &v : mat.ind) nz += static_cast<int>(v.size());
        int st = -1;
        c = clu_create(col.data(), mat.n, mat.n, nonz >= 0 ? nonz : nz, 5, maxeta, &st);
        EXPECT_EQ(st, 0);
        c->droptol = 2.220446049250313e-16;
    }
    ~Engine() { clu_delete(&c); }
    int fact() { return clu_fact(c, col.data(), head.data()); }
};

Matrix from_dense(const std::vector<std::vector<double>> &rows) {
    Matrix m;
    m.n = static_cast<int>(rows.size());
    for (int j = 0; j < m.n; ++j) {
        std::vector<int> ii;
        std::vector<double> vv;
        for (int i = 0; i < m.n; ++i)
            if (rows[i][j] != 0.0) {
                ii.push_back(i);
                vv.push_back(rows[i][j]);
            }
        m.add_col(ii, vv);
    }
    return m;
}

Matrix slack_basis(int m, double v) {
    Matrix b;
    b.n = m;
    for (int j = 0; j < m; ++j) b.add_col({j}, {v});
    return b;
}

/* B = L U under prow and qcol, checked entry by entry. */
double factor_error(const Engine &e) {
    const int m = e.mat.n;
    std::vector<std::vector<double>> L(m, std::vector<double>(m, 0.0)), U = L, B = L;
    for (int i = 0; i < m; ++i) {
        for (int q = 0; q < e.c->lcol[i].count; ++q) L[e.c->lcol[i].ind[q]][i] = e.c->lcol[i].val[q];
        for (int q = 0; q < e.c->urow[i].count; ++q) U[i][e.c->urow[i].ind[q]] = e.c->urow[i].val[q];
    }
    for (int k = 0; k < m; ++k)
        for (size_t t = 0; t < e.mat.ind[k].size(); ++t) B[e.mat.ind[k][t]][k] = e.mat.val[k][t];
    double err = 0.0;
    for (int r = 0; r < m; ++r)
        for (int j = 0; j < m; ++j) {
            double s = 0.0;
            for (int i = 0; i < m; ++i) s += L[r][i] * U[i][j];
            err = std::max(err, fabs(s - B[r][j]));
        }
    return err;
}

}  // namespace

TEST(CluSizing, EtaCapacityAndPoolEstimate) {
    EXPECT_EQ(clu_etamax(10, 5), 20);
    EXPECT_EQ(clu_etamax(10000, 200), 630);
    EXPECT_EQ(clu_pool_estimate(100, 200, 600, 5), 14944);
    EXPECT_EQ(clu_pool_estimate(10, 10, 30, 5), 1292);
    /* nonz * m * 4 does not fit 32 bits */
    EXPECT_EQ(clu_pool_estimate(50000, 60000, 1000000, 5), 21333112);
}

TEST(CluCreate, EveryAllocationFailureGivesTheEmptiedRecord) {
    uint64_t allocs = 0;
    {
        kxi_test_fail_alloc_from(0);
        int st = -1;
        clu *c = clu_create(nullptr, 50, 60, 300, 5, 200, &st);
        allocs = kxi_test_alloc_count();
        ASSERT_EQ(st, 0);
        clu_delete(&c);
    }
    for (uint64_t k = 1; k <= allocs; ++k) {
        kxi_test_fail_alloc_from(k);
        int st = -1;
        clu *c = clu_create(nullptr, 50, 60, 300, 5, 200, &st);
        kxi_test_fail_alloc_from(0);
        EXPECT_EQ(st, 2001) << k;
        if (c != nullptr) {
            EXPECT_EQ(c->lu_stat, 5);
            EXPECT_EQ(c->lusp, nullptr);
        }
        clu_delete(&c);
        EXPECT_EQ(c, nullptr);
    }
}

TEST(CluUpdate, EtaSlotsAndGrowthWithoutRoom) {
    Engine e(slack_basis(100, 1.0));
    ASSERT_EQ(e.fact(), 0);
    clu_pool *p = e.c->lusp;
    Wv col(100);
    col.sparse({{3, 2.0}, {4, 1.0}, {5, 1.0}, {7, -1.0}}); /* pivot entry at 3 and three others */
    /* an eta of count 4 starts at the even-rounded low and takes 15 slots */
    p->low = 101;
    p->high = 102 + 16;
    ASSERT_EQ(clu_update(e.c, 0, &col.v, 3, 4, 2.0), 0);
    EXPECT_EQ(e.c->eta[0].vslot, 102);
    EXPECT_EQ(p->low, 117);
    /* room of exactly 15 does not fit */
    p->low = 101;
    p->high = 102 + 15;
    EXPECT_EQ(clu_update(e.c, 0, &col.v, 3, 4, 2.0), 4);
    /* no room with 30 etas held: the pool grows */
    struct Case {
        int m, b, grow;
    } cases[] = {{100, 8, 1000}, {100, 20, 2000}, {30, 2, 500}};
    for (const Case &k : cases) {
        Engine f(slack_basis(k.m, 1.0));
        ASSERT_EQ(f.fact(), 0);
        f.c->neta = 30;
        f.c->lusp->low = 102;
        f.c->lusp->high = 102;
        const int size0 = f.c->lusp->size;
        Wv v(k.m);
        v.sparse({{0, 1.0}});
        EXPECT_EQ(clu_update(f.c, 0, &v.v, 0, k.b, 1.0), 4);
        EXPECT_EQ(f.c->lusp->size, size0 + k.grow) << k.m << " " << k.b;
        EXPECT_EQ(clu_get_lu_stat(f.c), 4);
        /* 31 held: no growth */
        f.c->neta = 31;
        f.c->lusp->low = 102;
        f.c->lusp->high = 102;
        const int size1 = f.c->lusp->size;
        EXPECT_EQ(clu_update(f.c, 0, &v.v, 0, k.b, 1.0), 4);
        EXPECT_EQ(f.c->lusp->size, size1);
        f.c->neta = 0;
        EXPECT_EQ(f.fact(), 0);
    }
}

TEST(CluAdvice, LimitMinimumAndDensity) {
    Engine e(slack_basis(100, 1.0));
    ASSERT_EQ(e.fact(), 0);
    e.c->spsize = 1000000; /* the density rule would say 10 */
    e.c->neta = 50;
    EXPECT_EQ(clu_get_wfact(e.c, 50, 10), 2);
    EXPECT_EQ(clu_get_wfact(e.c, 60, 10), 10);
    EXPECT_EQ(clu_get_wfact(e.c, 60, 25), 0);
    /* 2 m spsize beyond 2^31 is compared as a real number */
    e.c->spsize = 2000000000;
    EXPECT_EQ(clu_get_wfact(e.c, 60, 10), 10);
}

TEST(CluQueries, FixedAnswersAndCandidateAdvice) {
    Engine e(slack_basis(100, 1.0));
    ASSERT_EQ(e.fact(), 0);
    EXPECT_EQ(e.c->spthr, 5);
    EXPECT_EQ(clu_get_npcand(e.c), 10);
    struct Case {
        int total, npcand;
    } cases[] = {{300, 15}, {150, 10}};
    for (const Case &k : cases) {
        e.c->neta = 10;
        for (int t = 0; t < 10; ++t) e.c->eta[t].count = k.total / 10;
        ASSERT_EQ(e.fact(), 0);
        EXPECT_EQ(clu_get_npcand(e.c), k.npcand);
    }
    EXPECT_EQ(clu_get_rcond(e.c), 1.0);
    int v = 77;
    EXPECT_EQ(clu_get_iinfo(e.c, 3007, &v), 0);
    EXPECT_EQ(v, 1);
    v = 77;
    EXPECT_EQ(clu_get_iinfo(e.c, 3003, &v), -1);
    EXPECT_EQ(clu_get_iinfo(e.c, 3015, &v), -1);
    EXPECT_EQ(v, 77);
    e.c->droptol = 1e-9;
    const double want[] = {1e-10, 1e-9, 1e-12, 0.01};
    for (int k = 0; k < 4; ++k) {
        double d = 0.0;
        EXPECT_EQ(clu_get_dpar(e.c, 2400 + k, &d), 0);
        EXPECT_EQ(d, want[k]);
    }
    double d = 5.0;
    EXPECT_EQ(clu_get_dpar(e.c, 2404, &d), 2009);
    EXPECT_EQ(d, 5.0);
    EXPECT_EQ(clu_set_ipar(e.c, 1000, 9), 0);
    EXPECT_EQ(clu_set_dpar(e.c, 2401, 3.0), 0);
    EXPECT_EQ(clu_get_dpar(e.c, 2401, &d), 0);
    EXPECT_EQ(d, 1e-9);
    /* a singular basis: status 1 (its factor is not used), rank m */
    Engine s(from_dense({{1, 1, 0}, {2, 2, 0}, {0, 0, 1}}));
    EXPECT_EQ(s.fact(), 1);
    EXPECT_EQ(clu_get_lu_stat(s.c), 1);
    EXPECT_EQ(clu_get_rank(s.c), 3);
}

TEST(CluDump, OneByOneBasis) {
    Engine e(from_dense({{4.0}}));
    ASSERT_EQ(e.fact(), 0);
    const std::string path = ::testing::TempDir() + "korva_clu_dump.txt";
    ASSERT_EQ(clu_print_fact(e.c, path.c_str(), e.col.data(), e.head.data()), 0);
    std::ifstream in(path);
    std::string line, text;
    int lines = 0;
    while (std::getline(in, line)) {
        text += line.substr(0, 1);
        ++lines;
    }
    EXPECT_EQ(text, "APQDLU");
    char buf[128];
    snprintf(buf, sizeof buf, "%s, %5d, %5d, %32.16e", "L", 0, 0, 1.0);
    std::ifstream in2(path);
    std::string all((std::istreambuf_iterator<char>(in2)), std::istreambuf_iterator<char>());
    EXPECT_NE(all.find(buf), std::string::npos);
    EXPECT_EQ(clu_print_fact(e.c, "/nonexistent-dir/x", e.col.data(), e.head.data()), -1);
}

/* ---- elimination ---- */

TEST(CluLufac, IdentityAndTriangularBasesNeedNoSearch) {
    Engine id(slack_basis(5, 1.0));
    ASSERT_EQ(id.fact(), 0);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(id.c->lcol[i].count, 1);
        EXPECT_EQ(id.c->urow[i].count, 1);
    }
    /* upper triangular 4x4: column 0 is the only column singleton at first */
    Engine tri(from_dense({{1, 2, 3, 4}, {0, 5, 6, 7}, {0, 0, 8, 9}, {0, 0, 0, 10}}));
    ASSERT_EQ(tri.fact(), 0);
    const int prow[] = {0, 1, 2, 3}, qcol[] = {0, 1, 2, 3};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(tri.c->prow[k], prow[k]);
        EXPECT_EQ(tri.c->qcol[k], qcol[k]);
    }
    EXPECT_LT(factor_error(tri), 1e-14);
    /* lower triangular: row 0 is the only row singleton; later singletons
     * come from the newest head of the count lists */
    Engine low(from_dense({{1, 0, 0, 0}, {2, 3, 0, 0}, {4, 5, 6, 0}, {7, 8, 9, 10}}));
    ASSERT_EQ(low.fact(), 0);
    EXPECT_EQ(low.c->prow[0], 3);
    EXPECT_EQ(low.c->qcol[0], 3);
    EXPECT_LT(factor_error(low), 1e-13);
}

TEST(CluLufac, SingularAndInvalidBasesEndWithOne) {
    const std::vector<std::vector<std::vector<double>>> cases = {
        {{1, 0}, {0, 0}},                  /* empty row and column */
        {{1, 1, 0}, {0, 0, 1}, {0, 0, 1}}, /* column singleton's row holds another column's only entry */
        {{0, 2}, {1, 3}},                  /* fine, control */
    };
    Engine a(from_dense(cases[0]));
    EXPECT_EQ(a.fact(), 1);
    Engine b(from_dense({{1, 1, 0}, {0, 1, 1}, {0, 1, 1}}));
    EXPECT_EQ(b.fact(), 1);
    Engine ok(from_dense(cases[2]));
    EXPECT_EQ(ok.fact(), 0);
    /* explicit zero pivots: a row singleton and a column singleton */
    Matrix rz;
    rz.n = 3;
    rz.add_col({0, 1}, {0.0, 1.0});
    rz.add_col({1, 2}, {1.0, 1.0});
    rz.add_col({1, 2}, {2.0, 3.0});
    Engine r(std::move(rz));
    EXPECT_EQ(r.fact(), 1);
    Matrix cz;
    cz.n = 2;
    cz.add_col({0}, {0.0});
    cz.add_col({0, 1}, {1.0, 1.0});
    Engine c(std::move(cz));
    EXPECT_EQ(c.fact(), 1);
    /* a row index out of range is refused before anything is written */
    Matrix bad;
    bad.n = 2;
    bad.add_col({0}, {1.0});
    bad.add_col({2}, {1.0});
    Engine x(std::move(bad));
    EXPECT_EQ(x.fact(), 1);
}

TEST(CluLufac, ThresholdAndNoAcceptablePivot) {
    /* all column maxima at or below droptol: the eleventh search fails */
    Engine e(from_dense({{1e-20, 1e-20}, {1e-20, -1e-20}}));
    e.c->droptol = 1e-16;
    EXPECT_EQ(e.fact(), 1);
    /* with ncand 1 the test is 2|v| > cmax: a column entry of 0.4 of the
     * maximum is never a pivot */
    Engine t(from_dense({{1.0, 1.0, 0.0}, {0.4, 1.0, 1.0}, {0.0, 1.0, 1.0}}));
    t.c->ncand = 1;
    ASSERT_EQ(t.fact(), 0);
    EXPECT_LT(factor_error(t), 1e-14);
}

TEST(CluLufac, PoolGrowsWhenTheFillDoesNotFit) {
    /* a dense 40x40 basis on a pool sized for a sparse one */
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::vector<std::vector<double>> rows(40, std::vector<double>(40));
    for (int i = 0; i < 40; ++i)
        for (int j = 0; j < 40; ++j) rows[i][j] = u(rng) + (i == j ? 4.0 : 0.0);
    Engine e(from_dense(rows), 200, 40);
    const int size0 = e.c->lusp->size;
    ASSERT_EQ(e.fact(), 0);
    EXPECT_GT(e.c->nfact_runs, 1);
    EXPECT_GT(e.c->lusp->size, size0);
    EXPECT_LT(factor_error(e), 1e-12);
}

TEST(CluLufac, RandomSparseBasesFactoriseExactly) {
    for (unsigned seed = 1; seed <= 4; ++seed) {
        Engine e(random_basis(200, 4, seed, 0.1));
        ASSERT_EQ(e.fact(), 0) << seed;
        EXPECT_LT(factor_error(e), 1e-12) << seed;
    }
    /* both elimination orders run on one dense block */
    Engine d(from_dense({{4, 1, 1, 1}, {1, 4, 1, 0}, {1, 1, 4, 1}, {1, 0, 1, 4}}));
    ASSERT_EQ(d.fact(), 0);
    EXPECT_LT(factor_error(d), 1e-13);
}

/* ---- solves ---- */

TEST(CluSolve, EdgeCasesOfTheKernelChoice) {
    Engine e(slack_basis(100, 2.0));
    ASSERT_EQ(e.fact(), 0);
    Wv in(100), out(100);
    in.v.nnz = 0;
    EXPECT_EQ(clu_do_ftran(e.c, &in.v, &out.v), 0);
    EXPECT_EQ(out.v.nnz, 0);
    EXPECT_EQ(clu_do_btran(e.c, &in.v, &out.v), 0);
    EXPECT_EQ(out.v.nnz, 0);
    /* FTRAN of e_r on the fresh slack basis: (r, 1/2) */
    in.sparse({{17, 1.0}});
    clu_do_ftran(e.c, &in.v, &out.v);
    ASSERT_EQ(out.v.nnz, 1);
    EXPECT_EQ(out.v.ind[0], 17);
    EXPECT_EQ(out.v.val[0], 0.5);
    /* the identity flag moves the input unchanged */
    e.c->slackbas = 1;
    in.sparse({{3, 7.0}, {5, 1.0}});
    clu_do_btran(e.c, &in.v, &out.v);
    EXPECT_EQ(out.v.nnz, 2);
    EXPECT_EQ(out.get(100)[3], 7.0);
    e.c->slackbas = 0;
    /* a dense input gives a dense result */
    std::vector<double> d(100, 0.0);
    d[4] = 1.0;
    in.dense(d);
    clu_do_ftran(e.c, &in.v, &out.v);
    EXPECT_EQ(out.v.nnz, -1);
    EXPECT_EQ(out.get(100)[4], 0.5);
    /* with etas and spthr 5: 21 entries go dense, 20 stay sparse */
    Wv col(100);
    col.sparse({{0, 1.0}, {1, 0.5}});
    ASSERT_EQ(clu_update(e.c, 0, &col.v, 0, 2, 1.0), 0);
    for (int c : {20, 21}) {
        std::vector<std::pair<int, double>> rhs;
        for (int i = 0; i < c; ++i) rhs.push_back({i, 1.0});
        in.sparse(rhs);
        clu_do_ftran(e.c, &in.v, &out.v);
        EXPECT_EQ(out.v.nnz < 0, c == 21) << c;
        in.sparse(rhs);
        clu_do_btran(e.c, &in.v, &out.v);
        EXPECT_EQ(out.v.nnz < 0, c == 21) << c;
        EXPECT_TRUE(clu_scratch_clear(e.c));
    }
}

TEST(CluSolve, SparseResultInTopologicalOrder) {
    /* L has the chain 0 -> 1 -> 2 through the lower triangle */
    Engine e(from_dense({{2, 0, 0}, {1, 2, 0}, {0, 1, 2}}));
    ASSERT_EQ(e.fact(), 0);
    Wv in(3), out(3);
    in.sparse({{0, 2.0}});
    clu_do_ftran(e.c, &in.v, &out.v);
    ASSERT_EQ(out.v.nnz, 3);
    std::vector<double> x = out.get(3);
    std::vector<double> b = mul(e.mat, e.head, x);
    EXPECT_NEAR(b[0], 2.0, 1e-15);
    EXPECT_NEAR(b[1], 0.0, 1e-15);
    EXPECT_NEAR(b[2], 0.0, 1e-15);
    /* the entries come in the order the kernels finished them */
    EXPECT_EQ(out.v.ind[0], 0);
    EXPECT_EQ(out.v.ind[1], 1);
    EXPECT_EQ(out.v.ind[2], 2);
}

TEST(CluSolve, RandomEtaFilesAgreeSparseAndDense) {
    std::mt19937 rng(11);
    for (unsigned seed = 1; seed <= 3; ++seed) {
        Engine e(random_basis(150, 3, seed, 0.2), 60);
        ASSERT_EQ(e.fact(), 0);
        const int m = 150;
        /* etas on a few shared positions */
        for (int t = 0; t < 40; ++t) {
            const int pos = static_cast<int>(rng() % 8);
            auto c = random_sparse(m, 1 + static_cast<int>(rng() % 4), rng);
            std::vector<std::pair<int, double>> keep;
            for (auto &p : c)
                if (p.first != pos) keep.push_back(p);
            Wv col(m);
            col.sparse(keep);
            ASSERT_EQ(clu_update(e.c, t % 2, &col.v, pos, static_cast<int>(keep.size()) + 1, 2.0 + t % 3), 0);
        }
        for (int r = 0; r < 20; ++r) {
            auto rhs = random_sparse(m, 1 + static_cast<int>(rng() % 6), rng);
            std::vector<double> b(m, 0.0);
            for (auto &p : rhs) b[p.first] = p.second;
            for (int bt = 0; bt < 2; ++bt) {
                Wv in(m), out(m), din(m), dout(m);
                in.sparse(rhs);
                din.dense(b);
                bt ? clu_do_btran(e.c, &in.v, &out.v) : clu_do_ftran(e.c, &in.v, &out.v);
                bt ? clu_do_btran(e.c, &din.v, &dout.v) : clu_do_ftran(e.c, &din.v, &dout.v);
                std::vector<double> xs = out.get(m), xd = dout.get(m);
                for (int i = 0; i < m; ++i) EXPECT_NEAR(xs[i], xd[i], 1e-12 * (1.0 + fabs(xd[i])));
                EXPECT_TRUE(clu_scratch_clear(e.c));
            }
        }
    }
}

TEST(CluSolve, ListchgKeepsTheScatteredFlag) {
    Wv a(3), b(3);
    a.v.flags = SPARSV_SCATTERED;
    a.v.nnz = 2;
    b.v.nnz = -1;
    a.v.ndense = 1;
    listchg(&a.v, &b.v);
    EXPECT_EQ(a.v.flags, SPARSV_SCATTERED);
    EXPECT_EQ(b.v.flags, 0);
    EXPECT_EQ(a.v.nnz, -1);
    EXPECT_EQ(b.v.ndense, 1);
    EXPECT_EQ(a.v.val, b.val.data());
}
