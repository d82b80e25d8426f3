/* Dual feasibility of node LP solutions on the LP relaxations of real
 * models: accepted as solved, refused after a wrong-signed dual, blind to
 * equality rows, off by switch and on nonlinear models, and over the cut
 * rows that follow the model's rows. */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "mip/bnb/bnb_services.h"
#include "mip/data/mip_fixture.h"
#include "mip/nodes/bnb_fixture.h"
#include "model/model.h"

namespace {

korva_test::MiplibModel find_model(const std::string &name)
{
    for (const auto &m : korva_test::miplib_models())
        if (m.name == name) return m;
    return {};
}

int two_cuts(KXmodel, int *n, char *)
{
    *n = 2;
    return 0;
}

struct CutsHook {
    explicit CutsHook(int (*fn)(KXmodel, int *, char *)) { kxi_test_set_cuts_info(fn); }
    ~CutsHook() { kxi_test_set_cuts_info(nullptr); }
};

/* The search record of a model whose LP relaxation was solved by the dual simplex. */
struct Solved {
    bnbfx::Bnb b;
    KXmodel model;
    int status = 0;
    explicit Solved(KXmodel mdl) : model(mdl)
    {
        EXPECT_EQ(bnbfx::fill_bnb(b.b, model), 0);
        b->dinf_floor = 1e-9;
        b->dinf_default = 0.5;
        EXPECT_EQ(KXoptimize(model, KX_METHOD_DSIMPLEX, &status), 0);
        EXPECT_TRUE(status == KX_STATUS_OPTIMAL || status == KX_STATUS_BASIC_OPTIMAL) << status;
    }
    int check(double *dobj, double *maxinf) { return make_dual_feas(b.get(), dobj, maxinf, 0, 0.0); }
};

/* Loads the model's data with negated costs as a maximisation. */
void load_negated(KXmodel from, mipfx::Model &to)
{
    const mipfx::LPData d(from);
    std::vector<double> c(d.c);
    for (double &v : c) v = -v;
    std::vector<int> beg(d.beg);
    ASSERT_EQ(KXloadLPData(to, d.m, d.n, -1, -d.cst, c.data(), d.b.data(), d.rt.data(), d.nnz, beg.data(),
                           d.len.data(), d.val.data(), d.row.data(), d.lo.data(), d.up.data()),
              0);
    ASSERT_EQ(KXloadVarType(to, d.vt.data()), 0);
}

class DualFeasModels : public testing::TestWithParam<std::string> {};

TEST_P(DualFeasModels, SolvedRelaxationIsAcceptedAndWrongSignsAreSeen)
{
    const auto mm = find_model(GetParam());
    ASSERT_FALSE(mm.file.empty());
    mipfx::Model model;
    ASSERT_EQ(model.read(mm.file), 0);
    mipfx::Model maxed;
    load_negated(model, maxed);
    for (KXmodel mdl : {model.get(), maxed.get()}) {
        SCOPED_TRACE(mdl == maxed.get() ? "maximising" : "minimising");
        Solved s(mdl);
        double dobj = 0, maxinf = 1;
        EXPECT_EQ(s.check(&dobj, &maxinf), 1);
        EXPECT_LT(maxinf, 1e-7);
        double z = 0;
        KXgetObjective(mdl, &z);
        EXPECT_NEAR(dobj, z, 1e-6 * (1 + std::fabs(z)));
        EXPECT_EQ(cal_rel_dual_feas(s.b.get()), 1e-9);

        ModelSolution *sol = mdl->sol;
        const double sigma = s.b->lpdata.objsign;
        int lrow = -1, erow = -1;
        for (int i = 0; i < s.b->lpdata.m; ++i) {
            if (mdl->con_type[i] == 'L' && lrow < 0) lrow = i;
            if (mdl->con_type[i] == 'E' && erow < 0) erow = i;
        }
        if (erow >= 0) {
            const double keep = sol->y[erow];
            for (double v : {1e-3, -1e-3}) {
                sol->y[erow] = v;
                s.check(&dobj, &maxinf);
                EXPECT_LT(maxinf, 1e-7) << "dual " << v << " on an equality row";
            }
            sol->y[erow] = keep;
        }
        if (lrow >= 0) {
            sol->y[lrow] = sigma * 1e-3;
            EXPECT_EQ(s.check(&dobj, &maxinf), 0);
            EXPECT_GE(maxinf, 1e-3);
            EXPECT_GE(cal_rel_dual_feas(s.b.get()), 1e-3);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Miplib, DualFeasModels, testing::Values("lseu", "mod010", "p0033", "p0548"),
                         [](const auto &info) { return info.param; });

TEST(DualFeas, SwitchNonlinearAndCutRows)
{
    const auto mm = find_model("p0033");
    mipfx::Model model;
    ASSERT_EQ(model.read(mm.file), 0);
    {
        // the switch: nothing checked, outputs unwritten; the default even without a solution
        bnbfx::Bnb b;
        ASSERT_EQ(bnbfx::fill_bnb(b.b, model), 0);
        b->dual_check_off = 1;
        b->dinf_default = 0.25;
        double dobj = -7, maxinf = -7;
        EXPECT_EQ(make_dual_feas(b.get(), &dobj, &maxinf, 0, 0.0), 0);
        EXPECT_EQ(dobj, -7);
        EXPECT_EQ(maxinf, -7);
        EXPECT_EQ(cal_rel_dual_feas(b.get()), 0.25);
    }
    const int m = mipfx::LPData(model).m;
    Solved s(model);
    {
        // a working model with quadratic or nonlinear terms gives no dual bound
        s.b->lpdata.has_nl = 1;
        double dobj = -7, maxinf = -7;
        EXPECT_EQ(make_dual_feas(s.b.get(), &dobj, &maxinf, 0, 0.0), 0);
        EXPECT_EQ(dobj, -7);
        EXPECT_EQ(maxinf, -7);
        EXPECT_EQ(cal_rel_dual_feas(s.b.get()), 0.5);
        s.b->lpdata.has_nl = 0;
    }
    // two cut rows after the model's rows (the working data keeps m rows)
    const mipfx::LPData d(model);
    std::vector<int> beg{0, 2, 4}, cols{0, 1, 2, 3};
    std::vector<double> vals{1, 1, 1, 1}, rhs{1e4, -1e4};
    ASSERT_EQ(KXaddConstraints(model, 2, "LG", nullptr, beg.data(), vals.data(), cols.data(), rhs.data()), 0);
    int status = 0;
    ASSERT_EQ(KXoptimize(model, KX_METHOD_DSIMPLEX, &status), 0);
    double dobj = 0, maxinf = 1;
    {
        CutsHook hook(two_cuts);
        EXPECT_EQ(make_dual_feas(s.b.get(), &dobj, &maxinf, 0, 0.0), 1);
        model.get()->sol->y[m + 1] = -1e-3; /* the 'G' cut: a wrong sign */
        EXPECT_EQ(make_dual_feas(s.b.get(), &dobj, &maxinf, 0, 0.0), 0);
        EXPECT_GE(maxinf, 1e-3);
        EXPECT_GE(cal_rel_dual_feas(s.b.get()), 1e-3);
    }
    // without cuts reported the rows after m are not read
    EXPECT_EQ(make_dual_feas(s.b.get(), &dobj, &maxinf, 0, 0.0), 1);
    EXPECT_EQ(cal_rel_dual_feas(s.b.get()), 1e-9);
}

}  // namespace
