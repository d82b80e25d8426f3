/* A solved model whose bounds, right-hand sides and row types change keeps its simplex
 * instance, patched in place; the next solve starts from the kept basis,
 * reaches the optimum of a cold solve of the changed model and takes far
 * fewer iterations. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "korva.h"
#include "model/model.h"
#include "simplex/glp.h"

namespace {

bool close_rel(double f, double star, double tol) { return std::fabs(f - star) <= tol * std::max(1.0, std::fabs(star)); }

struct Solved {
    double f = 0.0;
    int iters = 0;
};

Solved solve(KXmodel m)
{
    Solved s;
    int status = -1;
    EXPECT_EQ(KXoptimize(m, KX_METHOD_FREE, &status), 0);
    EXPECT_TRUE(status == KX_STATUS_OPTIMAL || status == KX_STATUS_BASIC_OPTIMAL) << "status " << status;
    EXPECT_EQ(KXgetInfo(m, KX_DINFO_POBJ, &s.f), 0);
    EXPECT_EQ(KXgetInfo(m, KX_IINFO_SIM_ITER, &s.iters), 0);
    return s;
}

/* The changes: upper bounds of a few columns positive at the optimum cut
 * to 98% of their values, the right-hand sides of a few inequality rows
 * loosened by 1%, a binding 'L' row made an equation and a row whose slack
 * is basic made free. */
struct Change {
    std::vector<int> cols, rows, typed;
    std::vector<double> upper, rhs;
    std::string types;
    void pick(KXmodel m)
    {
        int n = 0, rowsn = 0;
        ASSERT_EQ(KXgetInfo(m, KX_IINFO_NUM_VARS, &n), 0);
        ASSERT_EQ(KXgetInfo(m, KX_IINFO_NUM_CONS, &rowsn), 0);
        std::vector<double> x(n), u(n), b(rowsn);
        std::vector<char> t(rowsn + 1);
        ASSERT_EQ(KXgetPrimalSolution(m, x.data()), 0);
        for (int j = 0; j < n && cols.size() < 2; ++j) {
            double uj = 0.0;
            ASSERT_EQ(KXgetUpperBoundj(m, j, &uj), 0);
            double lj = 0.0;
            ASSERT_EQ(KXgetLowerBoundj(m, j, &lj), 0);
            if (x[j] > 1e-3 && lj == 0.0) {
                cols.push_back(j);
                upper.push_back(0.98 * x[j]);
            }
        }
        for (int i = 0; i < rowsn && rows.size() < 3; ++i) {
            char ti = 0;
            double bi = 0.0;
            ASSERT_EQ(KXgetConstraintDatai(m, i, &ti, nullptr, &bi), 0);
            if ((ti == 'L' || ti == 'G') && bi != 0.0) {
                rows.push_back(i);
                rhs.push_back(ti == 'L' ? bi + 0.01 * std::fabs(bi) : bi - 0.01 * std::fabs(bi));
            }
        }
        std::vector<int> cstat(n), rstat(rowsn);
        ASSERT_EQ(KXgetBasis(m, cstat.data(), rstat.data()), 0);
        for (int i = rowsn - 1; i >= 0 && types.size() < 2; --i) {
            char ti = 0;
            ASSERT_EQ(KXgetConstraintDatai(m, i, &ti, nullptr, nullptr), 0);
            if (std::find(rows.begin(), rows.end(), i) != rows.end()) continue;
            const bool want_e = types.find('E') == std::string::npos;
            const bool want_n = types.find('N') == std::string::npos;
            if (want_e && ti == 'L' && rstat[i] < 0) {
                typed.push_back(i);
                types += 'E';
            } else if (want_n && ti != 'N' && ti != 'E' && rstat[i] >= 0) {
                typed.push_back(i);
                types += 'N';
            }
        }
        ASSERT_FALSE(cols.empty());
        ASSERT_FALSE(rows.empty());
        ASSERT_EQ(types.size(), 2u);
    }
    void apply(KXmodel m) const
    {
        ASSERT_EQ(KXmodifyUpperBounds(m, static_cast<int>(cols.size()), cols.data(), upper.data()), 0);
        ASSERT_EQ(KXmodifyRHS(m, static_cast<int>(rows.size()), rows.data(), rhs.data()), 0);
        ASSERT_EQ(KXmodifyConstraintType(m, static_cast<int>(typed.size()), typed.data(), types.c_str()), 0);
    }
};

TEST(WarmResolve, BoundRhsAndRowTypeChangesResolveFromThePatchedInstance)
{
    int err = 0;
    KXenv env = KXcreateEnv(&err, nullptr);
    ASSERT_NE(env, nullptr);
    for (const char *name : {"25fv47", "ship04l"}) {
        SCOPED_TRACE(name);
        const std::string path = std::string(KORVA_SHARED_DATA) + "/netlib/" + name + ".mps.gz";
        KXmodel warm = KXcreateModel(env, &err);
        ASSERT_EQ(KXreadMPSFile(warm, path.c_str(), 1), 0);
        const Solved first = solve(warm);
        ASSERT_NE(warm->glp, nullptr);
        Change change;
        change.pick(warm);
        change.apply(warm);
        ASSERT_NE(warm->glp, nullptr) << "the instance was released, not patched";
        EXPECT_EQ(warm->glp->dataChanged, 1);
        EXPECT_EQ(warm->glp->rowDataChanged, 1);
        const Solved w = solve(warm);
        if (warm->glp) {
            EXPECT_EQ(warm->glp->dataChanged, 0);  // taken in by the solve
            EXPECT_EQ(warm->glp->rowDataChanged, 0);
        }

        KXmodel cold = KXcreateModel(env, &err);
        ASSERT_EQ(KXreadMPSFile(cold, path.c_str(), 1), 0);
        change.apply(cold);
        const Solved c = solve(cold);
        EXPECT_TRUE(close_rel(w.f, c.f, 1e-7)) << w.f << " against " << c.f << " (before " << first.f << ")";
        EXPECT_LT(w.iters * 4, c.iters) << "warm " << w.iters << " cold " << c.iters;
        RecordProperty(std::string(name) + "_iterations", std::to_string(w.iters) + " warm, " + std::to_string(c.iters) + " cold");
        KXdeleteModel(&warm);
        KXdeleteModel(&cold);
    }
    KXdeleteEnv(&env);
}

}  // namespace
