#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "env/memory.h"
#include "linalg/lmat.h"
#include "linalg/qc_services.h"
#include "qc_model.h"

namespace {

using qcfix::Term;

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

std::string joined(const std::vector<std::string> &log, size_t from = 0)
{
    std::string s;
    for (size_t k = from; k < log.size(); ++k) s += log[k];
    return s;
}

const std::vector<Term> kIndefinite = {{0, 0, 0, 1}, {0, 1, 1, 1}, {0, 0, 1, 2}}; /* [[1,2],[2,1]] */

TEST(QcRepair, ShiftsTowardsTheSense)
{
    DenseClass dense;
    for (int sense : {1, -1}) {
        qpfix::Env e;
        ASSERT_EQ(qcfix::load(e.m, 1, 2, kIndefinite, sense), 0);
        e.log.clear();
        EXPECT_EQ(KXrepairQterms(e.m, 1, nullptr), KXERR_LIBRARY_NOT_INSTALLED);
        /* "%g" keeps six significant digits: 1.000001 prints as 1. */
        const std::string s = sense == 1 ? "1" : "-3";
        const std::string cls = sense == 1 ? "positive definite" : "negative definite";
        EXPECT_EQ(joined(e.log),
                  "\nChecking for Q terms in 1 rows, 1 obj\nDone..\n"
                  "\nDetected the Qmatrix in constraint 0 to be indefinite.."
                  "\nShifting the diagonal in constraint 0 by " + s + " (x)"
                  "\nApplied a diagonal shift of " + s + " to Qmatrix in constraint 0"
                  "\nDiagonal shift succeeded in repairing the Qmatrix."
                  "\nRepaired constraint 0, it is " + cls + ".."
                  "\nThere are no Qmatrix in other constraints (total rows scanned: 1)."
                  "\n\nChecking convexity of model..\nDone..(2084)");
        double shift = 0;
        ASSERT_EQ(KXgetQCShift(e.m, 0, &shift), 0);
        EXPECT_NEAR(shift, sense == 1 ? 1.000001 : -3.000003, 1e-9);

        /* A second call finds the row definite and leaves it alone. */
        e.log.clear();
        EXPECT_EQ(KXrepairQterms(e.m, 1, nullptr), KXERR_LIBRARY_NOT_INSTALLED);
        EXPECT_NE(joined(e.log).find("\nDetected the Qmatrix in constraint 0 to be " + cls + ".."), std::string::npos);
        ASSERT_EQ(KXgetQCShift(e.m, 0, &shift), 0);
        EXPECT_NEAR(shift, sense == 1 ? 1.000001 : -3.000003, 1e-9);
    }
}

TEST(QcRepair, ListsCountsAndFailures)
{
    DenseClass dense;
    /* No quadratic terms: every row counted, the model line with m+1. */
    qpfix::Env lp;
    ASSERT_EQ(qcfix::load(lp.m, 3, 2, {}), 0);
    lp.log.clear();
    EXPECT_EQ(KXrepairQterms(lp.m, 5, nullptr), 0);
    EXPECT_NE(joined(lp.log).find("\nThere are no Qmatrix in the model (total rows scanned: 4)."), std::string::npos);

    /* Two listed rows, one without terms. */
    qpfix::Env e;
    ASSERT_EQ(qcfix::load(e.m, 3, 3, {{0, 0, 1, 1}, {2, 0, 0, 1}, {2, 1, 1, 1}, {2, 0, 1, 2}}), 0);
    const int two[] = {1, 2};
    e.log.clear();
    EXPECT_EQ(KXrepairQterms(e.m, 2, two), KXERR_LIBRARY_NOT_INSTALLED);
    std::string log = joined(e.log);
    EXPECT_EQ(log.find("\nChecking for Q terms in 2 rows\n"), 0u);
    EXPECT_NE(log.find("\nThere are no Qmatrix in other constraints (total rows scanned: 1)."), std::string::npos);

    /* A row of x0 x1 alone cannot be shifted; the next row is still repaired. */
    const int both[] = {0, 2};
    qpfix::Env f;
    ASSERT_EQ(qcfix::load(f.m, 3, 3, {{0, 0, 1, 1}, {2, 0, 0, 1}, {2, 1, 1, 1}, {2, 0, 1, 2}}), 0);
    f.log.clear();
    EXPECT_EQ(KXrepairQterms(f.m, 2, both), KXERR_LIBRARY_NOT_INSTALLED);
    log = joined(f.log);
    char msg[KX_MAX_ERRMSG_LENGTH] = "";
    KXgetErrorMessage(f.env, KXERR_NOT_SUPPORTED, msg);
    EXPECT_NE(log.find("\nFailed to shift diagonals of Qmatrix in constraint 0\nError 2029: " + std::string(msg)),
              std::string::npos);
    EXPECT_NE(log.find("\nRepaired constraint 2, it is positive definite.."), std::string::npos);

    EXPECT_EQ(KXrepairQterms(nullptr, 1, nullptr), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXrepairQterms(f.m, 0, nullptr), KXERR_ERROR_IN_INPUT);
    EXPECT_EQ(KXrepairQterms(f.m, 0, both), KXERR_ERROR_IN_INPUT);
    EXPECT_EQ(KXrepairQterms(f.m, -1, both), KXERR_ERROR_IN_INPUT);
    qpfix::Env unloaded;
    EXPECT_EQ(KXrepairQterms(unloaded.m, 1, nullptr), KXERR_NO_MODEL_DATA);

    /* Base print level 0: the same results, no line. */
    qpfix::Env quiet;
    ASSERT_EQ(qcfix::load(quiet.m, 1, 2, kIndefinite), 0);
    for (int id : {KX_IPARAM_LP_PRINTLEVEL, KX_IPARAM_MIP_PRINTLEVEL, KX_IPARAM_NLP_PRINTLEVEL})
        ASSERT_EQ(KXsetModelIntParameter(quiet.m, id, 0), 0);
    quiet.log.clear();
    EXPECT_EQ(KXrepairQterms(quiet.m, 1, nullptr), KXERR_LIBRARY_NOT_INSTALLED);
    double shift = 0;
    ASSERT_EQ(KXgetQCShift(quiet.m, 0, &shift), 0);
    EXPECT_NEAR(shift, 1.000001, 1e-9);
    EXPECT_TRUE(quiet.log.empty()) << joined(quiet.log);
}

/* Every allocation failing in turn: the code comes back, nothing leaks and
 * the coefficients stay as they were or carry the recorded shift. */
TEST(QcRepair, AllocationFailures)
{
    DenseClass dense;
    for (uint64_t k = 1;; ++k) {
        qpfix::Env e;
        ASSERT_EQ(qcfix::load(e.m, 1, 2, kIndefinite), 0);
        const std::vector<double> q0 = qcfix::coefs(e.m);
        kxi_test_fail_alloc_from(k);
        const int rc = KXrepairQterms(e.m, 1, nullptr);
        kxi_test_fail_alloc_from(0);
        if (rc == KXERR_LIBRARY_NOT_INSTALLED && e.m->qc_shift && e.m->qc_shift[0] != 0.0) break;
        double s = 0.0;
        ASSERT_EQ(KXgetQCShift(e.m, 0, &s), 0);
        std::vector<double> back = qcfix::coefs(e.m);
        for (size_t t = 0; t < back.size(); ++t)
            if (e.m->qc_cols1[t] == e.m->qc_cols2[t]) back[t] -= s;
        EXPECT_EQ(back, q0) << k;
        ASSERT_LT(k, 500u);
    }
}

}  // namespace
