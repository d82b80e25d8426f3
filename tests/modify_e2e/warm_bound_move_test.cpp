/* A bound of a nonbasic column moves on a solved model; the next solve
 * starts warm, either from the kept instance alone or after the optimal
 * basis of the earlier solve is loaded again with KXloadBasis.  Either
 * way every nonbasic column must sit at its current bound, so the warm
 * optimum equals the optimum of a cold solve of the changed model. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "korva.h"

namespace {

bool close_rel(double f, double star, double tol) { return std::fabs(f - star) <= tol * std::max(1.0, std::fabs(star)); }

struct BoundMove {
    const char *model;
    int col;
    bool lower;    // lower bound moves (else the upper bound)
    double value;  // the new bound
    bool moves;    // the optimum of the changed model differs from the first one
};

/* Nonbasic columns of the optimal bases: at lower (afiro 18 and 21, kb2 1,
 * sc50a 0, boeing2 93) and at upper (kb2 22 and 28, boeing2 88 and 110). */
const BoundMove kMoves[] = {
    {"afiro", 21, true, -1.0, false}, {"afiro", 18, true, 1.0, true},   {"kb2", 1, true, -1.0, true},
    {"kb2", 1, true, 2.0, true},      {"kb2", 22, false, 5.0, true},    {"kb2", 28, false, 2.0, true},
    {"kb2", 28, true, 1.0, false},    {"sc50a", 0, true, 1.0, true},    {"boeing2", 93, true, 1.0, true},
    {"boeing2", 110, false, 1.0, true}, {"boeing2", 88, true, -120.0, false}, {"boeing2", 88, false, -1.0, true},
};

std::string path_of(const char *name) { return std::string(KORVA_SHARED_DATA) + "/netlib/" + name + ".mps.gz"; }

int apply(KXmodel m, const BoundMove &c)
{
    return c.lower ? KXmodifyLowerBounds(m, 1, &c.col, &c.value) : KXmodifyUpperBounds(m, 1, &c.col, &c.value);
}

double optimum(KXmodel m)
{
    int status = -1;
    EXPECT_EQ(KXoptimize(m, KX_METHOD_FREE, &status), 0);
    EXPECT_TRUE(status == KX_STATUS_OPTIMAL || status == KX_STATUS_BASIC_OPTIMAL) << "status " << status;
    double f = 0.0;
    EXPECT_EQ(KXgetInfo(m, KX_DINFO_POBJ, &f), 0);
    return f;
}

TEST(WarmBoundMove, NonbasicColumnsStartAtTheirCurrentBound)
{
    int err = 0;
    KXenv env = KXcreateEnv(&err, nullptr);
    ASSERT_NE(env, nullptr);
    for (const BoundMove &c : kMoves) {
        for (const bool load : {false, true}) {
            SCOPED_TRACE(std::string(c.model) + " column " + std::to_string(c.col) + (c.lower ? " lower " : " upper ") +
                         std::to_string(c.value) + (load ? " after KXloadBasis" : " on the kept instance"));
            KXmodel warm = KXcreateModel(env, &err);
            ASSERT_EQ(KXreadMPSFile(warm, path_of(c.model).c_str(), 1), 0);
            const double before = optimum(warm);
            int n = 0, rows = 0;
            ASSERT_EQ(KXgetInfo(warm, KX_IINFO_NUM_VARS, &n), 0);
            ASSERT_EQ(KXgetInfo(warm, KX_IINFO_NUM_CONS, &rows), 0);
            std::vector<int> cs(n), rs(rows);
            ASSERT_EQ(KXgetBasis(warm, cs.data(), rs.data()), 0);
            ASSERT_LT(cs[c.col], 0) << "the case needs a nonbasic column";

            ASSERT_EQ(apply(warm, c), 0);
            if (load) {
                ASSERT_EQ(KXloadBasis(warm, cs.data(), rs.data()), 0);
            }
            const double f = optimum(warm);

            KXmodel cold = KXcreateModel(env, &err);
            ASSERT_EQ(KXreadMPSFile(cold, path_of(c.model).c_str(), 1), 0);
            ASSERT_EQ(apply(cold, c), 0);
            const double fc = optimum(cold);
            if (c.moves) {
                EXPECT_FALSE(close_rel(fc, before, 1e-6)) << "the move leaves the optimum " << before;
            }
            EXPECT_TRUE(close_rel(f, fc, 1e-6)) << "warm " << f << " cold " << fc << " before " << before;

            /* The warm solution itself: every nonbasic column at the bound
             * its status names, every column within its bounds. */
            std::vector<double> x(n);
            ASSERT_EQ(KXgetPrimalSolution(warm, x.data()), 0);
            ASSERT_EQ(KXgetBasis(warm, cs.data(), rs.data()), 0);
            for (int j = 0; j < n; ++j) {
                double lo = 0.0, up = 0.0;
                ASSERT_EQ(KXgetLowerBoundj(warm, j, &lo), 0);
                ASSERT_EQ(KXgetUpperBoundj(warm, j, &up), 0);
                const double tol = 1e-7 * std::max(1.0, std::fabs(x[j]));
                EXPECT_GE(x[j], lo - tol) << "column " << j;
                EXPECT_LE(x[j], up + tol) << "column " << j;
                if (cs[j] == KX_BASTYPE_ATLO) {
                    EXPECT_NEAR(x[j], lo, tol) << "column " << j;
                } else if (cs[j] == KX_BASTYPE_ATUP) {
                    EXPECT_NEAR(x[j], up, tol) << "column " << j;
                }
            }
            KXdeleteModel(&warm);
            KXdeleteModel(&cold);
        }
    }
    KXdeleteEnv(&env);
}

}  // namespace
