// The explicit dual on the netlib LPs: strong duality of the built dual, the
// primal point its row duals give, the mapped basis (optimal as loaded, in
// both senses), and the solve through the dual end to end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "data/lp_data_fetch.h"
#include "data/netlib_manifest.h"
#include "korva.h"
#include "model/model.h"
#include "optimize/dual/dual.h"

namespace {

using korva_test::NetlibModel;

bool close_rel(double f, double star, double tol) { return std::fabs(f - star) <= tol * std::max(1.0, std::fabs(star)); }

using korva_test::Lp;
using korva_test::fetch;

// Largest violation of rows and bounds by x, relative to the row's scale.
double violation(const Lp &lp, const std::vector<double> &x)
{
    std::vector<double> ax(lp.m, 0.0), scale(lp.m, 1.0);
    for (int j = 0; j < lp.n; ++j)
        for (int k = lp.beg[j]; k < lp.beg[j] + lp.len[j]; ++k) {
            ax[lp.row[k]] += lp.a[k] * x[j];
            scale[lp.row[k]] = std::max(scale[lp.row[k]], std::fabs(lp.a[k] * x[j]));
        }
    double worst = 0.0;
    for (int j = 0; j < lp.n; ++j) {
        const double s = std::max(1.0, std::fabs(x[j]));
        if (lp.l[j] > -1e30) worst = std::max(worst, (lp.l[j] - x[j]) / s);
        if (lp.u[j] < 1e30) worst = std::max(worst, (x[j] - lp.u[j]) / s);
    }
    for (int i = 0; i < lp.m; ++i) {
        const double s = std::max({scale[i], std::fabs(lp.b[i])});
        if (lp.type[i] == 'L' || lp.type[i] == 'E') worst = std::max(worst, (ax[i] - lp.b[i]) / s);
        if (lp.type[i] == 'G' || lp.type[i] == 'E') worst = std::max(worst, (lp.b[i] - ax[i]) / s);
    }
    return worst;
}

double objective(const Lp &lp, const std::vector<double> &x)
{
    double f = lp.objconst;
    for (int j = 0; j < lp.n; ++j) f += lp.c[j] * x[j];
    return f;
}

class DualNetlib : public ::testing::TestWithParam<NetlibModel> {
protected:
    void SetUp() override
    {
        int err = 0;
        env_ = KXcreateEnv(&err, nullptr);
        ASSERT_NE(env_, nullptr);
    }
    void TearDown() override
    {
        for (KXmodel &m : models_) KXdeleteModel(&m);
        KXdeleteEnv(&env_);
    }
    KXmodel fresh()
    {
        int err = 0;
        models_.push_back(KXcreateModel(env_, &err));
        KXsetModelIntParameter(models_.back(), KX_IPARAM_LP_PRINTLEVEL, 0);
        return models_.back();
    }
    KXmodel read()
    {
        KXmodel m = fresh();
        const std::string path = std::string(KORVA_SHARED_DATA) + "/" + GetParam().file;
        EXPECT_EQ(KXreadMPSFile(m, path.c_str(), 1), 0) << path;
        KXsetModelIntParameter(m, KX_IPARAM_LP_PRINTLEVEL, 0);
        return m;
    }
    // The model's maximisation form: costs and constant negated.
    KXmodel maximised(KXmodel m)
    {
        Lp lp = fetch(m);
        for (double &c : lp.c) c = -c;
        KXmodel x = fresh();
        EXPECT_EQ(KXloadLPData(x, lp.m, lp.n, -1, -lp.objconst, lp.c.data(), lp.b.data(), lp.type.data(),
                               static_cast<int>(lp.a.size()) - 1, lp.beg.data(), lp.len.data(), lp.a.data(),
                               lp.row.data(), lp.l.data(), lp.u.data()),
                  0);
        return x;
    }
    bool small() const { return GetParam().rows <= 1200; }
    KXenv env_ = nullptr;
    std::vector<KXmodel> models_;
};

TEST_P(DualNetlib, TheDualAttainsThePrimalOptimumAndItsDualsAreAnOptimalPrimalPoint)
{
    for (int sense : {1, -1}) {
        if (sense == -1 && !small()) break;
        SCOPED_TRACE(sense == 1 ? "minimise" : "maximise");
        KXmodel p = read();
        if (sense == -1) p = maximised(p);
        const double star = sense * GetParam().optimum;
        int status = 0;
        ASSERT_EQ(KXoptimize(p, 0, &status), 0);
        double fp = 0;
        ASSERT_EQ(KXgetInfo(p, KX_DINFO_POBJ, &fp), 0);
        KXmodel d = fresh();
        ASSERT_EQ(KXgetDualModel(p, d), 0);
        if (small()) {
            // The mapped basis: one basic variable per dual row.
            ASSERT_NE(d->sol, nullptr);
            ASSERT_EQ(d->sol->basic_status, 14);
            int basics = 0;
            for (int j = 0; j < d->n_vars; ++j) basics += d->sol->col_status[j] >= 0;
            for (int i = 0; i < d->n_cons; ++i) basics += d->sol->row_status[i] >= 0;
            EXPECT_EQ(basics, d->n_cons);
        }
        ASSERT_EQ(KXoptimize(d, 0, &status), 0);
        EXPECT_EQ(status, KX_STATUS_BASIC_OPTIMAL);
        double fd = 0;
        ASSERT_EQ(KXgetInfo(d, KX_DINFO_POBJ, &fd), 0);
        EXPECT_TRUE(close_rel(fd, star, 1e-6)) << fd << " against " << star;
        if (small()) {
            int iters = -1;
            ASSERT_EQ(KXgetInfo(d, KX_IINFO_SIM_ITER, &iters), 0);
            EXPECT_EQ(iters, 0) << "the mapped basis is optimal";
        }

        const Lp lp = fetch(p);
        std::vector<double> x(lp.n), v(d->n_vars);
        ASSERT_EQ(KXgetDualSolution(d, x.data()), 0);
        EXPECT_LE(violation(lp, x), 1e-9);
        EXPECT_TRUE(close_rel(objective(lp, x), fp, 1e-7)) << objective(lp, x) << " against " << fp;
        ASSERT_EQ(KXgetPrimalSolution(d, v.data()), 0);
        double vmax = 1.0;
        for (int i = 0; i < lp.m; ++i) vmax = std::max(vmax, std::fabs(v[i]));
        for (int i = 0; i < lp.m; ++i) {
            const double yi = sense * v[i];
            if (lp.type[i] == 'L') {
                EXPECT_LE(yi, 1e-12 * vmax) << "row " << i;
            } else if (lp.type[i] == 'G') {
                EXPECT_GE(yi, -1e-12 * vmax) << "row " << i;
            }
        }
    }
}

TEST_P(DualNetlib, SolvingThroughTheDualEndsWithThePrimalsOwnOptimalBasis)
{
    for (int sense : {1, -1}) {
        if (sense == -1 && !small()) break;
        SCOPED_TRACE(sense == 1 ? "minimise" : "maximise");
        KXmodel p = read();
        if (sense == -1) p = maximised(p);
        int pre = 0, scale = 0, opr = 0;
        ASSERT_EQ(KXsetModelIntParameter(p, KX_IPARAM_PROB_TO_SOLVE, 2), 0);
        KXgetModelIntParameter(p, KX_IPARAM_LP_PRELEVEL, &pre);
        KXgetModelIntParameter(p, KX_IPARAM_LP_SCALE, &scale);
        KXgetModelIntParameter(p, KX_IPARAM_LP_OPRFREE, &opr);
        int status = 0;
        ASSERT_EQ(KXoptimize(p, 0, &status), 0);
        EXPECT_EQ(status, KX_STATUS_BASIC_OPTIMAL);
        double f = 0;
        ASSERT_EQ(KXgetInfo(p, KX_DINFO_POBJ, &f), 0);
        EXPECT_TRUE(close_rel(f, sense * GetParam().optimum, 1e-6)) << f;
        if (small()) {
            EXPECT_EQ(kxi_test_dual_resolve_iters(), 0.0);
        }

        const Lp lp = fetch(p);
        std::vector<int> cs(lp.n), rs(lp.m);
        ASSERT_EQ(KXgetBasis(p, cs.data(), rs.data()), 0);
        int basics = 0;
        for (int s : cs) basics += s >= 0;
        for (int s : rs) basics += s >= 0;
        EXPECT_EQ(basics, lp.m);
        std::vector<double> x(lp.n), y(lp.m), dj(lp.n);
        ASSERT_EQ(KXgetPrimalSolution(p, x.data()), 0);
        ASSERT_EQ(KXgetDualSolution(p, y.data()), 0);
        ASSERT_EQ(KXgetReducedCosts(p, dj.data()), 0);
        EXPECT_LE(violation(lp, x), 1e-6);
        // Reduced costs are c - A'y and the dual objective meets f.
        std::vector<double> aty(lp.n, 0.0);
        for (int j = 0; j < lp.n; ++j)
            for (int k = lp.beg[j]; k < lp.beg[j] + lp.len[j]; ++k) aty[j] += lp.a[k] * y[lp.row[k]];
        double dobj = lp.objconst;
        for (int i = 0; i < lp.m; ++i) dobj += y[i] * lp.b[i];
        for (int j = 0; j < lp.n; ++j) {
            const double sc = std::max({1.0, std::fabs(lp.c[j]), std::fabs(aty[j])});
            EXPECT_NEAR(dj[j], lp.c[j] - aty[j], 1e-6 * sc) << "column " << j;
            dobj += dj[j] * x[j];
        }
        EXPECT_TRUE(close_rel(dobj, f, 1e-6)) << dobj << " against " << f;

        int v = 0;
        KXgetModelIntParameter(p, KX_IPARAM_PROB_TO_SOLVE, &v);
        EXPECT_EQ(v, 2);
        KXgetModelIntParameter(p, KX_IPARAM_LP_PRELEVEL, &v);
        EXPECT_EQ(v, pre);
        KXgetModelIntParameter(p, KX_IPARAM_LP_SCALE, &v);
        EXPECT_EQ(v, scale);
        KXgetModelIntParameter(p, KX_IPARAM_LP_OPRFREE, &v);
        EXPECT_EQ(v, opr);
    }
}

INSTANTIATE_TEST_SUITE_P(Netlib, DualNetlib, ::testing::ValuesIn(korva_test::manifest_models()),
                         [](const ::testing::TestParamInfo<NetlibModel> &info) {
                             std::string name = info.param.name;
                             for (char &c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
