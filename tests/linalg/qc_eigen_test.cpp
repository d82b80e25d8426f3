#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "env/memory.h"
#include "linalg/lmat.h"
#include "linalg/qc_eigen.h"
#include "linalg/qc_services.h"
#include "qc_model.h"
#include "simplex/lpini.h"

namespace {

using qcfix::Term;

/* Diagonal objective (i, i, i+1) on n variables. */
std::vector<Term> diagonal(int n)
{
    std::vector<Term> t;
    for (int i = 0; i < n; ++i) t.push_back({-1, i, i, i + 1.0});
    return t;
}

/* Tridiagonal objective: d on the diagonal, o off it. */
std::vector<Term> tridiagonal(int n, double d, double o, bool laplacian = false)
{
    std::vector<Term> t;
    for (int i = 0; i < n; ++i) {
        t.push_back({-1, i, i, laplacian ? (i == 0 || i == n - 1 ? 1.0 : 2.0) : d});
        if (i + 1 < n) t.push_back({-1, i, i + 1, o});
    }
    return t;
}

/* Dense classification standing in for the LDL' kit in these tests. */
int dense_class(const lmat *a, int *cls)
{
    const int m = a->nvec;
    std::vector<double> q(static_cast<size_t>(m) * m, 0.0), w(m), z(static_cast<size_t>(m) * m);
    for (int r = 0; r < m; ++r)
        for (int p = a->adjlist[r]; p < a->adjlist[r + 1]; ++p)
            q[static_cast<size_t>(r) * m + a->subs[p]] = q[static_cast<size_t>(a->subs[p]) * m + r] = a->vals[p];
    if (int rc = KXgetEigs(m, 'U', q.data(), w.data(), z.data(), nullptr)) return rc;
    *cls = w[0] > 1e-12 ? 2 : (w[0] >= -1e-12 ? 4 : 1);
    return 0;
}

struct DenseClass {
    DenseClass() { kxi_test_qc_factor_override = dense_class; }
    ~DenseClass() { kxi_test_qc_factor_override = nullptr; }
};

TEST(QcEigen, Settings)
{
    struct Case {
        int n, nev, ncv, rc, used_ncv;
    } cases[] = {
        {30, 0, 0, 0, 20},  {100, 3, 0, 0, 20}, {100, 5, 0, 0, 25}, {100, 6, 0, 2024, 30},
        {12, 2, 0, 0, 12},  {100, 11, 30, 2024, 30}, {100, 4, 4, 2024, 4}, {1, 0, 0, 2024, 1},
        {6, 1, 10, 2015, 10},
    };
    for (const Case &c : cases) {
        qpfix::Env e;
        ASSERT_EQ(qcfix::load(e.m, 1, c.n, diagonal(c.n)), 0);
        std::vector<double> eig(10, 42.0);
        EXPECT_EQ(KXgetQCEigs(e.m, -1, "LA", eig.data(), nullptr, c.nev, c.ncv, 0.0, 0), c.rc) << c.n << " " << c.nev;
        EXPECT_EQ(kxi_test_eigs_ncv, c.used_ncv) << c.n << " " << c.nev;
        if (c.rc == 0 && c.nev == 0) {
            for (int j = 0; j < 4; ++j) EXPECT_NEAR(eig[j], c.n - 3 + j, 1e-8);
            EXPECT_EQ(eig[4], 42.0);
        }
    }
}

TEST(QcEigen, ExtremeValuesAndVectors)
{
    qpfix::Env e;
    ASSERT_EQ(qcfix::load(e.m, 1, 6, diagonal(6)), 0);
    double lo = 0, hi = 0;
    ASSERT_EQ(KXgetQCEigs(e.m, -1, "SA", &lo, nullptr, 1, 0, 0.0, 0), 0);
    ASSERT_EQ(KXgetQCEigs(e.m, -1, "LA", &hi, nullptr, 1, 0, 0.0, 0), 0);
    EXPECT_NEAR(lo, 1.0, 1e-12);
    EXPECT_NEAR(hi, 6.0, 1e-12);

    qpfix::Env d;
    ASSERT_EQ(KXreadMPSFile(d.m, qpfix::qps_path("dual4").c_str(), 0), 0);
    int n = 0;
    const std::vector<double> q = qpfix::objective_q(d.m, &n);
    const double norm = qpfix::max_abs(q);
    ASSERT_EQ(KXgetQCEigs(d.m, -1, "SA", &lo, nullptr, 1, 0, 0.0, 0), 0);
    ASSERT_EQ(KXgetQCEigs(d.m, -1, "LA", &hi, nullptr, 1, 0, 0.0, 0), 0);
    EXPECT_NEAR(lo, 8.18994213748, 1e-9 * 8.18994213748);
    EXPECT_NEAR(hi, 843.763568315, 1e-9 * 843.763568315);

    std::vector<double> eig(3), vec(3 * static_cast<size_t>(n));
    ASSERT_EQ(KXgetQCEigs(d.m, -1, "LA", eig.data(), vec.data(), 3, 0, 0.0, 0), 0);
    const double want[] = {613.297862772, 735.689477861, 843.763568315};
    for (int j = 0; j < 3; ++j) {
        EXPECT_NEAR(eig[j], want[j], 1e-9 * want[j]);
        double r = 0;
        for (int i = 0; i < n; ++i) {
            double qv = 0;
            for (int l = 0; l < n; ++l) qv += q[static_cast<size_t>(i) * n + l] * vec[static_cast<size_t>(j) * n + l];
            r += (qv - eig[j] * vec[static_cast<size_t>(j) * n + i]) * (qv - eig[j] * vec[static_cast<size_t>(j) * n + i]);
        }
        EXPECT_LE(std::sqrt(r), 1e-8 * norm) << j;
    }
}

TEST(QcEigen, SingularityProbe)
{
    DenseClass dense;
    /* A singular positive semidefinite matrix (path Laplacian): the solver
     * stops at its iteration limit and a first small shift settles it. */
    qpfix::Env e;
    ASSERT_EQ(qcfix::load(e.m, 1, 100, tridiagonal(100, 0, -1, true)), 0);
    const std::vector<double> q0 = qcfix::coefs(e.m);
    std::vector<double> eig(2, 42.0), vec(200, 42.0);
    e.log.clear();
    ASSERT_EQ(KXgetQCEigs(e.m, -1, "SA", eig.data(), vec.data(), 2, 0, 0.0, 1), 0);
    EXPECT_EQ(eig[0], -3.14159265358979e-07);
    EXPECT_EQ(eig[1], 0.0);
    EXPECT_EQ(vec, std::vector<double>(200, 0.0));
    std::string log;
    for (const std::string &l : e.log) log += l;
    EXPECT_EQ(log, "\nTrying to recover from singularity (deps:3.14159e-07), ok. ");
    EXPECT_EQ(qcfix::coefs(e.m), q0);
    double s = -1;
    ASSERT_EQ(KXgetQCShift(e.m, -1, &s), 0);
    EXPECT_EQ(s, 0.0);

    /* Indefinite: every trial fails; the matrix and the host's own shift
     * come back as they were. */
    for (double host : {0.0, 0.5}) {
        for (double limit : {0.01, 0.001}) {
            qpfix::Env t;
            ASSERT_EQ(KXsetEnvDouParameter(t.env, KX_DPARAM_SAMP_CDSMAX, limit), 0);
            ASSERT_EQ(qcfix::load(t.m, 1, 100, tridiagonal(100, 0.5, 1.0)), 0);
            if (host != 0.0) {
                ASSERT_EQ(KXaddQCShift(t.m, -1, host), 0);
            }
            const std::vector<double> before = qcfix::coefs(t.m);
            t.log.clear();
            EXPECT_EQ(KXgetQCEigs(t.m, -1, "SA", eig.data(), nullptr, 1, 0, 0.0, 1), KXERR_ITER_LIMIT);
            int tries = 0;
            for (const std::string &l : t.log) tries += l == "(type: 1). ";
            EXPECT_EQ(tries, limit == 0.01 ? 15 : 12);
            EXPECT_EQ(qcfix::coefs(t.m), before);
            ASSERT_EQ(KXgetQCShift(t.m, -1, &s), 0);
            EXPECT_EQ(s, host);
        }
    }
}

TEST(QcEigen, ErrorsAndProducts)
{
    qpfix::Env e;
    ASSERT_EQ(qcfix::load(e.m, 2, 3, {{-1, 0, 0, 2}, {-1, 0, 2, 1}, {-1, 2, 2, 3}, {1, 1, 1, 4}}), 0);
    double eig = 0;
    EXPECT_EQ(KXgetQCEigs(nullptr, -1, "SA", &eig, nullptr, 1, 0, 0, 0), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXgetQCEigs(e.m, -1, "SA", nullptr, nullptr, 1, 0, 0, 0), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXgetQCEigs(e.m, 0, "SA", &eig, nullptr, 1, 0, 0, 0), KXERR_INFO_NOT_AVAILABLE);
    qpfix::Env lp;
    ASSERT_EQ(qcfix::load(lp.m, 1, 3, {}), 0);
    EXPECT_EQ(KXgetQCEigs(lp.m, -1, "SA", &eig, nullptr, 1, 0, 0, 0), KXERR_QC_DATA_NOT_LOADED);

    /* Q x with the off-diagonal term on both sides; positions, not rows. */
    const double x[3] = {1, 2, 3};
    double y[3] = {0, 0, 0};
    ASSERT_EQ(kxi_calc_Qx(e.m, 0, x, y), 0);
    EXPECT_EQ((std::vector<double>(y, y + 3)), (std::vector<double>{2 + 3, 0, 1 + 9}));
    ASSERT_EQ(kxi_calc_Qx(e.m, 1, x, y), 0);
    EXPECT_EQ((std::vector<double>(y, y + 3)), (std::vector<double>{0, 8, 0}));
    EXPECT_EQ(kxi_calc_Qx(e.m, e.m->n_qc_rows, x, y), KXERR_INDEX_OUT_OF_RANGE);
    EXPECT_EQ(kxi_calc_Qx(lp.m, 0, x, y), KXERR_QC_DATA_NOT_LOADED);

    /* x'Qx of a slice of a longer vector. */
    const double coef[] = {2, 1, 3};
    const int i1[] = {0, 0, 2}, i2[] = {0, 2, 2};
    const double longx[] = {9, 9, 1, 2, 3};
    int work[12];
    double out = 0;
    EXPECT_EQ(cla_CalcxQx(3, coef, i1, i2, 3, longx, &out, work, 2), 2 * 1 + 2 * 1 * 3 + 3 * 9);
    EXPECT_EQ(out, 35.0);

    EXPECT_STREQ(kxi_qtype(0), "indefinite");
    EXPECT_STREQ(kxi_qtype(1), "indefinite");
    EXPECT_STREQ(kxi_qtype(9), "indefinite");
    EXPECT_STREQ(kxi_qtype(4), "positive semidefinite");
    EXPECT_STREQ(kxi_qtype(2), "positive definite");
    EXPECT_STREQ(kxi_qtype(5), "negative semidefinite");
}

/* A two-row instance whose basis header holds the two structural columns. */
struct BasisModel {
    qpfix::Env e;
    glp *g = nullptr;
    explicit BasisModel(double b10)
    {
        const int beg[] = {0, 2, 4};
        const int row[] = {0, 1, 0, 1};
        const double val[] = {2, b10, 1, 3}; /* B = [[2, 1], [b10, 3]] */
        const double c[] = {1, 1}, rhs[] = {1, 1}, lo[] = {0, 0}, up[] = {10, 10};
        EXPECT_EQ(KXloadLPData(e.m, 2, 2, 1, 0.0, c, rhs, "LL", 4, beg, nullptr, val, row, lo, up), 0);
        EXPECT_EQ(KXsetModelIntParameter(e.m, KX_IPARAM_LP_SCALE, 0), 0);
        int err = 0;
        KXmodel m = e.m;
        g = lpini(m, m->obj_sense, m->n_cons, m->n_vars, m->obj_const, m->obj_coef, m->col_beg, m->col_len,
                  m->row_ndx, m->coef, m->rhs, m->lower, m->upper, m->con_type, &err);
        EXPECT_NE(g, nullptr);
        if (!g) return;
        g->rbas[0] = 0;
        g->rbas[1] = 1;
        m->glp = g;
    }
    ~BasisModel()
    {
        e.m->glp = nullptr;
        freeglp(g);
    }
};

TEST(QcEigen, BasisEigenvalues)
{
    qpfix::Env none;
    double eig = 42;
    ASSERT_EQ(qcfix::load(none.m, 1, 2, {}), 0);
    EXPECT_EQ(KXgetBasisEigs(none.m, "LM", &eig, nullptr, 1, 0, 0, 0), KXERR_INFO_NOT_AVAILABLE);

    BasisModel sym(1.0);
    ASSERT_EQ(KXgetBasisEigs(sym.e.m, "LM", &eig, nullptr, 1, 0, 0, 0), 0);
    EXPECT_NEAR(eig, 3.618033988749895, 1e-13);
    ASSERT_EQ(KXgetBasisEigs(sym.e.m, "SM", &eig, nullptr, 1, 0, 0, 0), 0);
    EXPECT_NEAR(eig, 1.381966011250105, 1e-13);

    BasisModel tri(0.0);
    eig = 42;
    EXPECT_EQ(KXgetBasisEigs(tri.e.m, "LM", &eig, nullptr, 1, 0, 0, 0), KXERR_NOT_SUPPORTED);
    EXPECT_EQ(eig, 42.0);
}

/* Eigen calls from several threads at once give their own answers. */
TEST(QcEigen, ConcurrentCalls)
{
    qpfix::Env d, s;
    ASSERT_EQ(KXreadMPSFile(d.m, qpfix::qps_path("dual4").c_str(), 0), 0);
    ASSERT_EQ(qcfix::load(s.m, 1, 6, diagonal(6)), 0);
    BasisModel b(1.0);
    int bad[3] = {0, 0, 0};
    std::thread t1([&] {
        for (int k = 0; k < 100; ++k) {
            double v = 0;
            if (KXgetQCEigs(d.m, -1, "LA", &v, nullptr, 1, 0, 0.0, 0) || std::fabs(v - 843.763568315) > 1e-6) ++bad[0];
        }
    });
    std::thread t2([&] {
        for (int k = 0; k < 100; ++k) {
            double v = 0;
            if (KXgetQCEigs(s.m, -1, "SA", &v, nullptr, 1, 0, 0.0, 0) || std::fabs(v - 1.0) > 1e-10) ++bad[1];
        }
    });
    std::thread t3([&] {
        for (int k = 0; k < 100; ++k) {
            double v = 0;
            if (KXgetBasisEigs(b.e.m, "LM", &v, nullptr, 1, 0, 0, 0) || std::fabs(v - 3.618033988749895) > 1e-10)
                ++bad[2];
        }
    });
    t1.join();
    t2.join();
    t3.join();
    EXPECT_EQ(bad[0], 0);
    EXPECT_EQ(bad[1], 0);
    EXPECT_EQ(bad[2], 0);
}

}  // namespace
