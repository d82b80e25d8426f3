#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "env/memory.h"
#include "linalg/lmat.h"
#include "linalg/qc_services.h"
#include "qc_model.h"

namespace {

using qcfix::Term;

/* Reference factorisation for the tests: checks that the block arrives as
 * one sorted triangle with a positive diagonal, then classifies it by its
 * dense eigenvalues (2 definite, 4 semidefinite, 1 otherwise). */
int reference_class(const lmat *a, int *cls)
{
    const int m = a->nvec;
    std::vector<double> q(static_cast<size_t>(m) * m, 0.0);
    for (int r = 0; r < m; ++r) {
        for (int p = a->adjlist[r]; p < a->adjlist[r + 1]; ++p) {
            const int c = a->subs[p];
            EXPECT_GE(c, r) << "entry below the triangle";
            EXPECT_LT(c, m);
            if (p > a->adjlist[r]) {
                EXPECT_GT(c, a->subs[p - 1]) << "vector not sorted";
            }
            if (c == r) {
                EXPECT_GT(a->vals[p], 0.0) << "diagonal not normalised";
            }
            q[static_cast<size_t>(r) * m + c] = q[static_cast<size_t>(c) * m + r] = a->vals[p];
        }
    }
    std::vector<double> w(m), z(static_cast<size_t>(m) * m);
    /* Its own work storage may fail under the allocation injector. */
    if (int rc = KXgetEigs(m, 'U', q.data(), w.data(), z.data(), nullptr)) return rc;
    double norm = 0;
    for (double x : q) norm = std::fmax(norm, std::fabs(x));
    const double tol = 1e-12 * norm * m;
    *cls = w[0] > tol ? 2 : (w[0] >= -tol ? 4 : 1);
    return 0;
}

int fixed_class = 0;
int fixed_class_fn(const lmat *, int *cls)
{
    *cls = fixed_class;
    return 0;
}

struct Override {
    explicit Override(int (*fn)(const lmat *, int *)) { kxi_test_qc_factor_override = fn; }
    ~Override() { kxi_test_qc_factor_override = nullptr; }
};

int classify(const std::vector<Term> &terms, int row = -1, int *calls = nullptr)
{
    qpfix::Env e;
    EXPECT_EQ(qcfix::load(e.m, 2, 3, terms), 0);
    int type = -7;
    const int before = kxi_test_qc_factor_calls;
    const int rc = KXcheckQterms(e.m, 1, &row, &type);
    if (calls) *calls = kxi_test_qc_factor_calls - before;
    return rc ? -rc : type;
}

TEST(QcCheck, Classes)
{
    Override ref(reference_class);
    struct Case {
        const char *what;
        std::vector<Term> terms;
        int type;
        bool factorised;
    } cases[] = {
        {"diagonal positive", {{-1, 0, 0, 2}, {-1, 1, 1, 3}}, 2, false},
        {"diagonal negative", {{-1, 0, 0, -2}, {-1, 1, 1, -3}}, 3, false},
        {"diagonal mixed", {{-1, 0, 0, 2}, {-1, 1, 1, -3}}, 1, false},
        {"variable without diagonal", {{-1, 0, 0, 1}, {-1, 0, 1, 1}}, 1, false},
        {"definite", {{-1, 0, 0, 2}, {-1, 0, 1, 1}, {-1, 1, 1, 2}}, 2, true},
        {"negative definite", {{-1, 0, 0, -2}, {-1, 0, 1, 1}, {-1, 1, 1, -2}}, 3, true},
        /* runs in stored order 1, 0, 2: off-diagonal terms fall on both
         * sides of the run numbering and still form one triangle */
        {"first occurrence order",
         {{-1, 1, 1, 2}, {-1, 1, 2, 1}, {-1, 0, 0, 2}, {-1, 0, 1, 1}, {-1, 2, 2, 2}}, 2, true},
        {"singular semidefinite", {{-1, 0, 0, 1}, {-1, 0, 1, 1}, {-1, 1, 1, 1}}, 4, true},
        {"singular negative semidefinite", {{-1, 0, 0, -1}, {-1, 0, 1, -1}, {-1, 1, 1, -1}}, 5, true},
        {"zero pivot, entry below", {{-1, 0, 0, 1}, {-1, 0, 1, 1}, {-1, 1, 1, 1}, {-1, 1, 2, 1}, {-1, 2, 2, 1}},
         1, true},
        {"constraint row", {{1, 0, 0, 1}, {1, 2, 2, 5}}, 2, false},
    };
    for (const Case &c : cases) {
        int calls = 0;
        const int row = c.terms[0].row;
        EXPECT_EQ(classify(c.terms, row, &calls), c.type) << c.what;
        EXPECT_EQ(calls, c.factorised ? 1 : 0) << c.what;
    }
    /* Only a clean positive report stands: any other class is indefinite. */
    Override fixed(fixed_class_fn);
    for (int cls : {3, 5, 0, 6}) {
        fixed_class = cls;
        EXPECT_EQ(classify({{-1, 0, 0, 2}, {-1, 0, 1, 1}, {-1, 1, 1, 2}}), 1) << cls;
    }
}

/* The same table through the blocked LDL' factorisation itself. */
TEST(QcCheck, ClassesThroughFactorisation)
{
    struct Case {
        const char *what;
        std::vector<Term> terms;
        int type;
    } cases[] = {
        {"definite", {{-1, 0, 0, 2}, {-1, 0, 1, 1}, {-1, 1, 1, 2}}, 2},
        {"negative definite", {{-1, 0, 0, -2}, {-1, 0, 1, 1}, {-1, 1, 1, -2}}, 3},
        {"first occurrence order",
         {{-1, 1, 1, 2}, {-1, 1, 2, 1}, {-1, 0, 0, 2}, {-1, 0, 1, 1}, {-1, 2, 2, 2}}, 2},
        {"singular semidefinite", {{-1, 0, 0, 1}, {-1, 0, 1, 1}, {-1, 1, 1, 1}}, 4},
        {"singular negative semidefinite", {{-1, 0, 0, -1}, {-1, 0, 1, -1}, {-1, 1, 1, -1}}, 5},
        {"zero pivot, entry below", {{-1, 0, 0, 1}, {-1, 0, 1, 1}, {-1, 1, 1, 1}, {-1, 1, 2, 1}, {-1, 2, 2, 1}}, 1},
        {"indefinite", {{-1, 0, 0, 1}, {-1, 0, 1, 2}, {-1, 1, 1, 1}}, 1},
    };
    for (const Case &c : cases) EXPECT_EQ(classify(c.terms, c.terms[0].row), c.type) << c.what;

    /* Every allocation of the check and of the factorisation failing in
     * turn: 2001, nothing leaked, then the class. */
    qpfix::Env e;
    ASSERT_EQ(qcfix::load(e.m, 1, 3, {{-1, 1, 1, 2}, {-1, 1, 2, 1}, {-1, 0, 0, 2}, {-1, 0, 1, 1}, {-1, 2, 2, 2}}), 0);
    const int row = -1;
    int type = 9;
    for (uint64_t k = 1;; ++k) {
        kxi_test_fail_alloc_from(k);
        const int rc = KXcheckQterms(e.m, 1, &row, &type);
        kxi_test_fail_alloc_from(0);
        if (rc == 0) break;
        ASSERT_EQ(rc, KXERR_OUT_OF_MEMORY) << k;
    }
    EXPECT_EQ(type, 2);
}

/* Objectives of real QPs: singular semidefinite ones (exact zero pivots)
 * are convex, the well-conditioned definite ones definite, and every other
 * small QP of the collection classifies as 2 or 4 without error (values
 * stays out: its tiny negative eigenvalues sit inside the lift rule). */
TEST(QcCheck, RealObjectives)
{
    const struct {
        const char *name;
        int type;
    } fixed[] = {{"tame", 4},    {"hs51", 4},    {"hs53", 4},     {"genhs28", 4},  {"qafiro", 2},
                 {"hs35", 2},    {"hs76", 2},    {"qptest", 2},   {"dual1", 2},    {"dual4", 2},
                 {"qisrael", 2}, {"qshare2b", 2}, {"qsc205", 2},  {"qrecipe", 2},  {"qbrandy", 2},
                 {"dualc5", 2}};
    auto type_of = [](const std::string &name, int *type) {
        qpfix::Env e;
        if (int rc = KXreadMPSFile(e.m, qpfix::qps_path(name).c_str(), 0)) return rc;
        const int row = -1;
        return KXcheckQterms(e.m, 1, &row, type);
    };
    for (const auto &c : fixed) {
        int type = -1;
        ASSERT_EQ(type_of(c.name, &type), 0) << c.name;
        EXPECT_EQ(type, c.type) << c.name;
    }
    std::ifstream manifest(std::string(KORVA_SHARED_DATA) + "/MANIFEST.csv");
    std::string line;
    int checked = 0;
    while (std::getline(manifest, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() < 20 || line.rfind("maros_meszaros,", 0) != 0 || line.substr(line.size() - 2) != "ci") continue;
        const std::string name = line.substr(15, line.find(',', 15) - 15);
        if (name == "values") continue;
        int type = -1;
        ASSERT_EQ(type_of(name, &type), 0) << name;
        EXPECT_TRUE(type == 2 || type == 4) << name << " " << type;
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

TEST(QcCheck, RowsAndErrors)
{
    qpfix::Env e;
    ASSERT_EQ(qcfix::load(e.m, 3, 3, {{-1, 0, 0, 1}, {1, 1, 1, -2}, {2, 0, 0, 1}, {2, 1, 1, -1}}), 0);
    const int rows[] = {-1, 0, 1, 2};
    int types[4] = {9, 9, 9, 9};
    ASSERT_EQ(KXcheckQterms(e.m, 4, rows, types), 0);
    EXPECT_EQ((std::vector<int>(types, types + 4)), (std::vector<int>{2, 0, 3, 1}));

    /* A row emptied by a deletion, before compaction: no terms. */
    const int obj[] = {-1};
    ASSERT_EQ(KXdeleteQCterms(e.m, 1, obj), 0);
    ASSERT_EQ(KXcheckQterms(e.m, 1, obj, types), 0);
    EXPECT_EQ(types[0], 0);

    int keep[2] = {9, 9};
    for (int bad : {3, -2}) {
        const int r2[] = {0, bad};
        EXPECT_EQ(KXcheckQterms(e.m, 2, r2, keep), KXERR_INDEX_OUT_OF_RANGE);
        EXPECT_EQ(keep[0], 9);
    }
    EXPECT_EQ(KXcheckQterms(e.m, 0, nullptr, nullptr), 0);
    EXPECT_EQ(KXcheckQterms(nullptr, 1, rows, keep), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXcheckQterms(e.m, 1, nullptr, keep), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXcheckQterms(e.m, 1, rows, nullptr), KXERR_ILLEGAL_NULL_POINTER);

    /* Marks failing: 2001, earlier rows keep their types. */
    kxi_test_fail_alloc_from(1);
    EXPECT_EQ(KXcheckQterms(e.m, 1, rows + 2, keep), KXERR_OUT_OF_MEMORY);
    kxi_test_fail_alloc_from(0);
    EXPECT_EQ(keep[0], 9);
    {
        Override ref(reference_class);
        qpfix::Env f;
        ASSERT_EQ(qcfix::load(f.m, 1, 2, {{-1, 0, 0, 1}, {0, 0, 0, 2}, {0, 0, 1, 1}, {0, 1, 1, 2}}), 0);
        const int both[] = {-1, 0};
        int t2[2] = {9, 9};
        for (uint64_t k = 2;; ++k) { /* allocations after the marks: the block's own */
            kxi_test_fail_alloc_from(k);
            const int rc = KXcheckQterms(f.m, 2, both, t2);
            kxi_test_fail_alloc_from(0);
            if (rc == 0) break;
            EXPECT_EQ(rc, KXERR_OUT_OF_MEMORY);
            EXPECT_EQ(t2[0], 2);
        }
        EXPECT_EQ(t2[1], 2);
    }

    qpfix::Env lp;
    ASSERT_EQ(qcfix::load(lp.m, 2, 2, {}), 0);
    int t3[3] = {9, 9, 9};
    const int r3[] = {-1, 0, 1};
    ASSERT_EQ(KXcheckQterms(lp.m, 3, r3, t3), 0);
    EXPECT_EQ((std::vector<int>(t3, t3 + 3)), (std::vector<int>{0, 0, 0}));
    qpfix::Env empty;
    EXPECT_EQ(KXcheckQterms(empty.m, 1, r3, t3), KXERR_NO_MODEL_DATA);
}

/* Diagonal objectives of real QPs: classified without a factorisation. */
TEST(QcCheck, DiagonalRealObjectives)
{
    for (const char *name : {"hs21", "yao", "primal1", "qpcboei1"}) {
        qpfix::Env e;
        ASSERT_EQ(KXreadMPSFile(e.m, qpfix::qps_path(name).c_str(), 0), 0) << name;
        const int row = -1;
        int type = 0;
        const int before = kxi_test_qc_factor_calls;
        ASSERT_EQ(KXcheckQterms(e.m, 1, &row, &type), 0) << name;
        EXPECT_EQ(type, 2) << name;
        EXPECT_EQ(kxi_test_qc_factor_calls, before) << name;
    }
}

TEST(QcCheck, StatusMaps)
{
    const int table[][2] = {{0, 0},         {10001, 2001}, {10002, 2201}, {10003, 2202}, {10004, 2203},
                            {10005, 2010},  {10006, 2002}, {10007, 2204}, {10008, 2205}, {10009, 2206},
                            {10010, 2204},  {10011, 2207}, {10012, 2208}, {10013, 2209}, {10014, 2210},
                            {10015, 2025},  {4242, 2015},  {10000, 2015}};
    for (const auto &t : table) EXPECT_EQ(kxi_map_xsf_err(t[0]), t[1]) << t[0];
    for (int t = 1; t <= 5; ++t) EXPECT_EQ(kxi_map_xsf_type(t), t);
    EXPECT_EQ(kxi_map_xsf_type(0), 1);
    EXPECT_EQ(kxi_map_xsf_type(6), 1);
}

}  // namespace
