/* The engine over the LU kit: factorisation statuses, vector conversion,
 * parameters and information in the kit's store, refactorisation advice,
 * display and dump, and allocation failures. */
#include <gtest/gtest.h>

#include <limits.h>
#include <math.h>

#include <fstream>
#include <string>

#include "env/memory.h"
#include "lu/xhlu.h"
#include "lu_fixture.h"

using namespace lutest;

namespace {

struct Eng {
    Matrix mat;
    std::vector<int> head;
    xhlu *e = nullptr;
    int status = -1;
    explicit Eng(Matrix m) : mat(std::move(m)) {
        head.resize(mat.n);
        for (int k = 0; k < mat.n; ++k) head[k] = k;
        e = xhlu_create(mat.n, &mat, datacol, 10, &status);
    }
    ~Eng() { xhlu_delete(&e); }
};

Matrix dense_matrix(const std::vector<std::vector<double>> &rows) {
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

std::string logged;
void capture(xhlu *, const char *text, void *) { logged = text; }

}  // namespace

TEST(Xhlu, FactorisationStatuses) {
    /* an empty column: status 3, the kit not called, factored cleared */
    Eng a(dense_matrix({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}));
    ASSERT_EQ(a.status, 0);
    ASSERT_EQ(xhlu_do_factor(a.e, a.head.data()), 0);
    EXPECT_EQ(a.e->factored, 1);
    a.mat.ind[1].clear();
    a.mat.val[1].clear();
    const double nf = a.e->obj.xstore[KIT_X_NFACTOR];
    EXPECT_EQ(xhlu_do_factor(a.e, a.head.data()), 3);
    EXPECT_EQ(a.e->factored, 0);
    EXPECT_EQ(a.e->obj.xstore[KIT_X_NFACTOR], nf);
    /* rows -1, m, repeated: status 3, nothing read out of range */
    for (int bad : {-1, 3}) {
        a.mat.ind[1] = {bad};
        a.mat.val[1] = {1.0};
        EXPECT_EQ(xhlu_do_factor(a.e, a.head.data()), 3) << bad;
    }
    a.mat.ind[1] = {0, 0};
    a.mat.val[1] = {1.0, 1.0};
    EXPECT_EQ(xhlu_do_factor(a.e, a.head.data()), 3);
    /* singular: status 1 with usable factors and the kit's count */
    Eng s(dense_matrix({{1, 1, 0}, {2, 2, 0}, {0, 0, 1}}));
    int cnt = 5;
    EXPECT_EQ(xhlu_get_singular_cnt(s.e, &cnt), 5);
    EXPECT_EQ(cnt, -1);
    EXPECT_EQ(xhlu_get_singular_cnt(s.e, nullptr), -3);
    EXPECT_EQ(xhlu_do_factor(s.e, s.head.data()), 1);
    EXPECT_EQ(s.e->factored, 1);
    EXPECT_EQ(xhlu_get_lu_stat(s.e), 1);
    EXPECT_EQ(xhlu_get_singular_cnt(s.e, &cnt), 0);
    EXPECT_EQ(cnt, 1);
    std::vector<int> i1(4), i2(4);
    std::vector<double> v1(4), v2(4);
    sparsv rhs{}, res{};
    rhs.ind = i1.data();
    rhs.val = v1.data();
    res.ind = i2.data();
    res.val = v2.data();
    rhs.nnz = 1;
    i1[0] = 2;
    v1[0] = 3.0;
    EXPECT_EQ(xhlu_do_ftran_ss(s.e, &rhs, &res, 0), 0);
    ASSERT_EQ(res.nnz, 1);
    EXPECT_EQ(i2[0], 2);
    EXPECT_EQ(v2[0], 3.0);
    /* m 0 and a negative m */
    int st = -1;
    xhlu *z = xhlu_create(0, nullptr, datacol, 0, &st);
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(xhlu_do_factor(z, nullptr), 5);
    EXPECT_EQ(z->factored, 0);
    xhlu_delete(&z);
    EXPECT_EQ(xhlu_create(-1, nullptr, datacol, 0, &st), nullptr);
    EXPECT_EQ(st, 3);
}

TEST(Xhlu, VectorConversions) {
    Eng a(random_basis(4, 2, 3, 0.0));
    ASSERT_EQ(xhlu_do_factor(a.e, a.head.data()), 0);
    std::vector<int> i1(5), i2(5), i3(5), i4(5);
    std::vector<double> v1(5), v2(5), v3(5), v4(5);
    sparsv rhs{}, res{}, rhs2{}, res2{};
    rhs.ind = i1.data();
    rhs.val = v1.data();
    res.ind = i2.data();
    res.val = v2.data();
    rhs2.ind = i3.data();
    rhs2.val = v3.data();
    res2.ind = i4.data();
    res2.val = v4.data();
    /* dense FTRAN: dense result without update, packed with it */
    rhs.nnz = -1;
    v1 = {1.0, 0.0, 2.0, 0.0, 0.0};
    EXPECT_EQ(xhlu_do_ftran_ss(a.e, &rhs, &res, 0), 0);
    EXPECT_EQ(res.nnz, -1);
    std::vector<double> x(v2.begin(), v2.begin() + 4), b = {1.0, 0.0, 2.0, 0.0};
    EXPECT_LT(residual(a.mat, a.head, x, b, false), 1e-14);
    rhs.nnz = -1;
    v1 = {1.0, 0.0, 2.0, 0.0, 0.0};
    EXPECT_EQ(xhlu_do_ftran_ss(a.e, &rhs, &res, 1), 0);
    EXPECT_GE(res.nnz, 0);
    /* a sparse rhs of count 0 leaves the result's arrays */
    rhs.nnz = 0;
    v2[0] = 42.0;
    EXPECT_EQ(xhlu_do_ftran_ss(a.e, &rhs, &res, 0), 0);
    EXPECT_EQ(res.nnz, 0);
    EXPECT_EQ(v2[0], 42.0);
    /* dense BTRAN marks the result dense even when the kit fails */
    basiclu_state *kept = a.e->obj.state;
    a.e->obj.state = nullptr; /* the kit now sees an invalid object */
    rhs.nnz = -1;
    res.nnz = 3;
    EXPECT_NE(xhlu_do_btran_ss(a.e, &rhs, &res), 0);
    EXPECT_EQ(res.nnz, -1);
    /* two right-hand sides: a failing first leaves the second result */
    rhs.nnz = 1;
    i1[0] = 0;
    v1[0] = 1.0;
    rhs2.nnz = 1;
    res2.nnz = 7;
    EXPECT_NE(xhlu_do_ftran_ssss(a.e, &rhs, &res, &rhs2, &res2, 1), 0);
    EXPECT_EQ(res2.nnz, 7);
    a.e->obj.state = kept;
}

TEST(Xhlu, ParametersAndInformation) {
    Eng a(random_basis(4, 2, 3, 0.0));
    xhlu *e = a.e;
    const double *x = e->obj.xstore;
    EXPECT_EQ(xhlu_set_dpar(e, 1100, 1e-12), 0);
    EXPECT_EQ(xhlu_set_dpar(e, 1101, 1e-14), 0);
    EXPECT_EQ(x[BASICLU_DROP_TOLERANCE], 1e-14);
    for (int code : {1105, 1106, 1107}) {
        EXPECT_EQ(xhlu_set_dpar(e, code, code / 10000.0), 0);
        EXPECT_EQ(x[KIT_X_SPARSE], code / 10000.0);
    }
    int v = 0;
    EXPECT_EQ(xhlu_get_ipar(e, 1007, &v), 3);
    EXPECT_EQ(xhlu_set_ipar(e, 1003, 1), 3);
    EXPECT_EQ(xhlu_set_dpar(e, 1104, 0.5), 3);
    /* reads round half away from zero; NaN and 3e9 read INT_MIN */
    const struct {
        double in;
        int out;
        int status;
    } reads[] = {{2.5, 3, 0}, {-2.5, -3, 0}, {NAN, INT_MIN, 5}, {3e9, INT_MIN, 5}};
    for (auto &r : reads) {
        e->obj.xstore[KIT_X_SEARCH] = r.in;
        EXPECT_EQ(xhlu_get_ipar(e, 1000, &v), r.status) << r.in;
        EXPECT_EQ(v, r.out) << r.in;
    }
    /* information: 3101 only as a double */
    EXPECT_EQ(xhlu_set_dinfo(e, 3101, -2.0), 0);
    double d = 0.0;
    EXPECT_EQ(xhlu_get_iinfo(e, 3101, &v), 2009);
    EXPECT_EQ(xhlu_get_dinfo(e, 3101, &d), 0);
    EXPECT_EQ(d, -2.0);
    for (int id : {3005, 3007, 3012}) {
        EXPECT_EQ(xhlu_get_iinfo(e, id, &v), 2009);
        EXPECT_EQ(xhlu_get_dinfo(e, id, &d), 2009);
    }
    /* without an initialised engine */
    v = 0;
    EXPECT_EQ(xhlu_get_ipar(nullptr, 1000, &v), 5);
    EXPECT_EQ(v, INT_MIN);
    EXPECT_EQ(xhlu_get_dpar(nullptr, 1102, &d), 3);
    EXPECT_TRUE(std::isnan(d));
    EXPECT_EQ(xhlu_set_ipar(nullptr, 1002, 1), -8);
    EXPECT_EQ(xhlu_set_dpar(nullptr, 1102, 1.0), -8);
    EXPECT_EQ(xhlu_get_iinfo(nullptr, 3004, &v), 2010);
    /* rcond with a zero estimate */
    e->obj.xstore[BASICLU_CONDEST_U] = 0.0;
    EXPECT_EQ(xhlu_get_rcond(e), 0.0);
    EXPECT_EQ(xhlu_map_basiclu_error_to_luerr(-4), 2024);
    EXPECT_EQ(xhlu_map_lu_stat(-5), 4);
    EXPECT_EQ(xhlu_map_lu_stat(-7), 3);
}

TEST(Xhlu, RefactorisationAdvice) {
    Eng a(random_basis(100, 2, 3, 0.0));
    xhlu *e = a.e;
    ASSERT_EQ(xhlu_do_factor(e, a.head.data()), 0);
    double *x = e->obj.xstore;
    /* mode 0, no kit test matching: 0 even where the density test says 10 */
    x[BASICLU_NUPDATE] = 50;
    x[KIT_X_RNZ] = 50 * 1000;
    EXPECT_EQ(xhlu_get_wfact(e, 200, 10), 0);
    e->advice_mode = XHLU_MODE_DENSITY_ONLY;
    EXPECT_EQ(xhlu_get_wfact(e, 200, 10), 10);
    EXPECT_EQ(xhlu_get_wfact(e, 50, 10), 2);
    x[KIT_X_NFT] = 100; /* the kit test does not run under 0x40 */
    EXPECT_EQ(xhlu_get_wfact(e, 200, 30), 0);
    e->advice_mode = 0;
    EXPECT_EQ(xhlu_get_wfact(e, 200, 30), 10);
    x[KIT_X_NFT] = 3;
    x[KIT_X_PIVERR] = 2e-8;
    EXPECT_EQ(xhlu_get_wfact(e, 200, 30), 6);
    x[KIT_X_PIVERR] = 0.0;
    x[KIT_X_UPDCOST] = 1.5;
    EXPECT_EQ(xhlu_get_wfact(e, 200, 30), 2);
    x[KIT_X_UPDCOST] = 0.0;
    e->advice_mode = XHLU_MODE_REFACFRQ;
    EXPECT_EQ(xhlu_get_wfact(e, 50, 30), 2);
}

TEST(Xhlu, DisplayAndDump) {
    Eng a(random_basis(5, 2, 3, 0.0));
    ASSERT_EQ(xhlu_do_factor(a.e, a.head.data()), 0);
    xhlu_set_logback(a.e, capture, nullptr);
    logged.clear();
    xhlu_disp_params(a.e);
    int lines = 0;
    for (char ch : logged) lines += ch == '\n';
    EXPECT_EQ(lines, 12);
    EXPECT_EQ(logged.rfind("XHLU Parameters/Info (from basiclu xstore, lu_int=32-bit):\n", 0), 0u);
    const std::string path = ::testing::TempDir() + "korva_xhlu_dump.txt";
    remove(path.c_str());
    xhlu_print_fact(a.e, path.c_str());
    std::ifstream in(path);
    std::string first;
    ASSERT_TRUE(std::getline(in, first));
    EXPECT_EQ(first, "BASICLU Factors (Dimension: 5, lu_int=32-bit)");
    remove(path.c_str());
    a.e->obj.xstore[BASICLU_UNZ] = NAN;
    xhlu_print_fact(a.e, path.c_str());
    EXPECT_FALSE(std::ifstream(path).good());
    char buf[256];
    const char *rev = xhlu_get_version(a.e, buf);
    EXPECT_NE(rev, nullptr);
    EXPECT_STREQ(buf, basiclu_get_version_string());
}

TEST(Xhlu, AllocationFailures) {
    Matrix mat = random_basis(30, 3, 7, 0.0);
    std::vector<int> head(30);
    for (int k = 0; k < 30; ++k) head[k] = k;
    /* creation */
    kxi_test_fail_alloc_from(0);
    int st = -1;
    xhlu *e = xhlu_create(30, &mat, datacol, 10, &st);
    const uint64_t n = kxi_test_alloc_count();
    xhlu_delete(&e);
    for (uint64_t k = 1; k <= n; ++k) {
        kxi_test_fail_alloc_from(k);
        e = xhlu_create(30, &mat, datacol, 10, &st);
        kxi_test_fail_alloc_from(0);
        EXPECT_EQ(e, nullptr) << k;
        EXPECT_EQ(st, 2) << k;
    }
    /* the gathering arrays and the kit's stores */
    for (uint64_t k = 1; k < 200; ++k) {
        e = xhlu_create(30, &mat, datacol, 10, &st);
        ASSERT_NE(e, nullptr);
        kxi_test_fail_alloc_from(k);
        const int rc = xhlu_do_factor(e, head.data());
        kxi_test_fail_alloc_from(0);
        if (rc == 0) {
            xhlu_delete(&e);
            break;
        }
        EXPECT_EQ(rc, 2) << k;
        EXPECT_EQ(e->factored, 0);
        /* the next factorisation allocates again */
        EXPECT_EQ(xhlu_do_factor(e, head.data()), 0) << k;
        xhlu_delete(&e);
    }
}
