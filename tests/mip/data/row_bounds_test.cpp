/* Row activity bounds: the rules on small rows, the non-storing variants,
 * and full recomputation on the miplib3 ci models. */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "mip/data/lpdata.h"
#include "mip_fixture.h"

namespace {

using mipfx::Dense;

/* Two columns in one row: cases of a single row. */
struct RowCase {
    const char *what;
    char type;
    std::vector<double> a;
    double rhs;
    std::vector<double> lb, ub;
    std::vector<int> ilb, iub; /* integer bounds of both columns when not empty */
    int nterm, nfin_min, nfin_max;
    double res_min, res_max;
};

TEST(RowBounds, SingleRowTable)
{
    const double g = 1.0000000000000002;
    const RowCase cases[] = {
        {"L row", 'L', {1, 1}, 10, {0, 0}, {4, 4}, {}, {}, 3, 3, 2, 10, 2},
        {"E row", 'E', {1, 1}, 10, {0, 0}, {4, 4}, {}, {}, 2, 2, 2, 10, 2},
        {"G row", 'G', {1, -1}, 1, {0, 0}, {4, 4}, {}, {}, 3, 2, 3, 5, -3},
        {"N row like E", 'N', {1, 1}, 10, {0, 0}, {4, 4}, {}, {}, 2, 2, 2, 10, 2},
        {"integer upper 2147483645 infinite", 'E', {1, 1}, 0, {0, 0}, {0, 0}, {0, 0}, {2147483645, 1}, 2, 2, 1, 0, -1},
        {"integer lower -2147483645 finite", 'E', {1, 1}, 0, {0, 0}, {0, 0}, {-2147483645, 0}, {0, 1}, 2, 2, 2,
         2147483645.0, -1},
        {"integer lower -2147483646 infinite", 'E', {1, 1}, 0, {0, 0}, {0, 0}, {-2147483646, 0}, {0, 1}, 2, 1, 2, 0,
         -1},
        {"real upper 1e28 infinite", 'E', {1, 1}, 0, {0, 0}, {1e28, 1}, {}, {}, 2, 2, 1, 0, -1},
        {"real upper 9.99e27 finite", 'E', {1, 1}, 0, {0, 0}, {9.99e27, 1}, {}, {}, 2, 2, 2, 0, -(9.99e27 * g) - 1},
        {"real lower -1e28 infinite", 'E', {1, 1}, 0, {-1e28, 0}, {1, 1}, {}, {}, 2, 1, 2, 0, -2},
        {"large bound guard", 'E', {1, 1}, 0, {0, 0}, {2e15, 1}, {}, {}, 2, 2, 2, 0, -(2e15 * g) - 1},
        {"negative coefficient", 'E', {-2, 1}, 0, {0, 0}, {3, 1}, {}, {}, 2, 2, 2, 6, -1},
    };
    for (const RowCase &rc : cases) {
        SCOPED_TRACE(rc.what);
        mipfx::Model model;
        Dense d;
        d.cost = {0, 0};
        d.a = {rc.a};
        d.types = std::string(1, rc.type);
        d.rhs = {rc.rhs};
        d.lb = rc.lb;
        d.ub = rc.ub;
        ASSERT_EQ(model.load(d), 0);
        mipfx::LP lp;
        ASSERT_EQ(lpdata_allocate(model, 1, 1, &lp, 0, 0, 0.0, 0, 0, 0), 0);
        const int col2int[] = {0, 1};
        const int *c2i = rc.ilb.empty() ? nullptr : col2int;
        lpdata_setup_rowbounds_irow(&lp, d.rhs.data(), rc.lb.data(), rc.ub.data(), c2i, rc.ilb.data(), rc.iub.data(),
                                    0, nullptr);
        EXPECT_EQ(lp->rnterm[0], rc.nterm);
        EXPECT_EQ(lp->rnfin_min[0], rc.nfin_min);
        EXPECT_EQ(lp->rnfin_max[0], rc.nfin_max);
        EXPECT_EQ(lp->rres_min[0], rc.res_min);
        EXPECT_EQ(lp->rres_max[0], rc.res_max);
    }
}

/* 2x0 + 0*x1 - x2 <= 4 (the 0 stored), x2 in [-1, 2e15]; N row x0 + x1;
 * E row x0 + x2 = 1.  Costs 1, -3, 0.5 with x1 in [0, 5]. */
struct Small {
    mipfx::Model model;
    Dense d;
    mipfx::LP lp;

    Small()
    {
        d.cost = {1, -3, 0.5};
        d.a = {{2, 0, -1}, {1, 1, 0}, {1, 0, 1}};
        d.types = "LNE";
        d.rhs = {4, 0, 1};
        d.lb = {0, 0, -1};
        d.ub = {3, 5, 2e15};
        model.nz_marks[{0, 1}] = 1;
        EXPECT_EQ(model.load(d), 0);
        EXPECT_EQ(lpdata_allocate(model, 1, 1, &lp, 0, 0, 0.0, 0, 0, 0), 0);
    }
};

TEST(RowBounds, ZeroEntriesMasksAndRowKinds)
{
    Small s;
    lpdata &lp = s.lp.lp;
    // the stored 0 survives a zerotol of 0 only when it is not dropped: it is dropped
    EXPECT_EQ(lp.nnz, 6);
    std::vector<double> work(2 * 3 + 3);
    ASSERT_EQ(lpdata_setup_rowbounds(&lp, s.model, work.data(), 0, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(lp.rnterm[0], 3);  // slack, x0, x2
    EXPECT_EQ(lp.rnterm[1], 0);  // N row skipped by the range operations
    EXPECT_EQ(lp.rres_max[1], 0.0);
    EXPECT_EQ(lp.rabsmax[1], 0.0);
    EXPECT_EQ(lp.rabsmax[0], 2.0);
    EXPECT_EQ(lp.rres_max[0], 4.0 - 6.0 - 1.0);
    // row 2 (E, x0 + x2 = 1) carries the guard on 2e15
    EXPECT_EQ(lp.rres_max[2], 1.0 - 3.0 - 2e15 * 1.0000000000000002);
    // the single-row operation treats the N row as an E row
    lpdata_setup_rowbounds_irow(&lp, s.d.rhs.data(), s.d.lb.data(), s.d.ub.data(), nullptr, nullptr, nullptr, 1,
                                nullptr);
    EXPECT_EQ(lp.rnterm[1], 2);
    EXPECT_EQ(lp.rres_max[1], -8.0);
    // a negative colstat leaves the entry out
    const int colstat[] = {0, 0, -1};
    lpdata_setup_rowbounds_irow(&lp, s.d.rhs.data(), s.d.lb.data(), s.d.ub.data(), nullptr, nullptr, nullptr, 2,
                                colstat);
    EXPECT_EQ(lp.rnterm[2], 1);
    EXPECT_EQ(lp.rres_min[2], 1.0);
    // the objective: no guard on 2e15
    EXPECT_EQ(lp.obj_nterm, 3);
    EXPECT_EQ(lp.obj_res_max, -(3.0 + 0.5 * 2e15));
    EXPECT_EQ(lp.obj_res_min, -(-15.0 - 0.5));
}

TEST(RowBounds, FlagsOfTheRangeOperations)
{
    Small s;
    lpdata &lp = s.lp.lp;
    std::vector<double> work(9), rhsbuf(3);
    for (int i = 0; i < 3; ++i) lp.rflag[i] = LPD_RF_INTCOEF | LPD_RF_ASEQ | LPD_RF_UNSAFE | LPD_RF_BIGCHG;
    lp.rnl[0] = LPD_RNL_NONLIN;
    ASSERT_EQ(lpdata_setup_rowbounds(&lp, s.model, work.data(), 0, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(lp.rflag[0], LPD_RF_NONLIN);
    EXPECT_EQ(lp.rflag[2], 0);
    for (int i = 0; i < 3; ++i) lp.rflag[i] = LPD_RF_INTCOEF | LPD_RF_ASEQ | LPD_RF_UNSAFE | LPD_RF_BIGCHG;
    lp.obj_res_max = 123.0;
    ASSERT_EQ(lpdata_setup_rowbounds2(&lp, s.model, rhsbuf.data(), 1, s.d.lb.data(), s.d.ub.data(), nullptr,
                                      nullptr, nullptr),
              1);
    EXPECT_EQ(lp.rflag[0], LPD_RF_INTCOEF | LPD_RF_ASEQ | LPD_RF_UNSAFE | LPD_RF_BIGCHG);  // before start
    EXPECT_EQ(lp.rflag[2], LPD_RF_INTCOEF | LPD_RF_ASEQ);
    EXPECT_EQ(lp.obj_res_max, 123.0);  // start > 0 leaves the objective alone
    // the single-row operation clears the unsafe mark and counts it
    lp.rflag[2] |= LPD_RF_UNSAFE;
    lp.nunsafe = 1;
    lpdata_setup_rowbounds_irow(&lp, s.d.rhs.data(), s.d.lb.data(), s.d.ub.data(), nullptr, nullptr, nullptr, 2,
                                nullptr);
    EXPECT_EQ(lp.nunsafe, 0);
    EXPECT_EQ(lp.rflag[2], LPD_RF_INTCOEF | LPD_RF_ASEQ);
}

TEST(RowBounds, NonStoringVariantsLeaveOneColumnOut)
{
    Small s;
    lpdata &lp = s.lp.lp;
    std::vector<double> work(9);
    ASSERT_EQ(lpdata_setup_rowbounds(&lp, s.model, work.data(), 0, nullptr, nullptr, nullptr), 1);
    std::vector<unsigned char> before(reinterpret_cast<unsigned char *>(lp.ipool),
                                      reinterpret_cast<unsigned char *>(lp.ipool + lp.ipool_len));
    std::vector<double> res(lp.res_pool, lp.res_pool + 2 * lp.mmax);
    const lpdata rec = lp;

    int nt, fmax, fmin;
    double rmax, rmin, askip = -1;
    lpdata_setup_rowbounds_irow2(&lp, s.d.rhs.data(), s.d.lb.data(), s.d.ub.data(), nullptr, nullptr, nullptr, 0,
                                 nullptr, 0, &nt, &fmax, &fmin, &rmax, &rmin, &askip);
    EXPECT_EQ(askip, 2.0);
    EXPECT_EQ(nt, lp.rnterm[0] - 1);
    EXPECT_EQ(fmin, lp.rnfin_min[0] - 1);
    EXPECT_EQ(fmax, lp.rnfin_max[0] - 1);
    EXPECT_EQ(rmax, lp.rres_max[0] + 2.0 * 3.0);
    EXPECT_EQ(rmin, lp.rres_min[0] + 0.0);
    lpdata_setup_rowbounds_irow2(&lp, s.d.rhs.data(), s.d.lb.data(), s.d.ub.data(), nullptr, nullptr, nullptr, 2,
                                 nullptr, 1, &nt, &fmax, &fmin, &rmax, &rmin, &askip);
    EXPECT_EQ(askip, 0.0);  // column 1 has no entry in row 2
    EXPECT_EQ(nt, lp.rnterm[2]);

    lpdata_setup_rowbounds_obj2(&lp, s.d.lb.data(), s.d.ub.data(), nullptr, nullptr, nullptr, nullptr, 1, &nt, &fmax,
                                &fmin, &rmax, &rmin);
    EXPECT_EQ(nt, lp.obj_nterm - 1);
    EXPECT_EQ(rmin, lp.obj_res_min - 15.0);
    EXPECT_EQ(rmax, lp.obj_res_max);
    const double dense[] = {1, -3, 0.5};
    int nt3, fmax3, fmin3;
    double rmax3, rmin3;
    lpdata_setup_rowbounds_obj3(&lp, s.d.lb.data(), s.d.ub.data(), dense, nullptr, nullptr, nullptr, nullptr, 1, &nt3,
                                &fmax3, &fmin3, &rmax3, &rmin3);
    EXPECT_EQ(nt3, nt);
    EXPECT_EQ(rmin3, rmin);
    EXPECT_EQ(rmax3, rmax);

    EXPECT_EQ(std::memcmp(&rec, &lp, sizeof lp), 0);
    EXPECT_EQ(before, std::vector<unsigned char>(reinterpret_cast<unsigned char *>(lp.ipool),
                                                 reinterpret_cast<unsigned char *>(lp.ipool + lp.ipool_len)));
    EXPECT_EQ(res, std::vector<double>(lp.res_pool, lp.res_pool + 2 * lp.mmax));
}

class RowBoundModels : public testing::TestWithParam<korva_test::MiplibModel> {};

TEST_P(RowBoundModels, RecomputationMatchesTheRules)
{
    mipfx::Model model;
    ASSERT_EQ(model.read(GetParam().file), 0);
    const mipfx::LPData d(model);
    mipfx::LP lp;
    ASSERT_EQ(lpdata_allocate(model, 1, 1, &lp, 0, 0, 1e-10, 0, 0, 0), 0);
    mipfx::IP ip;
    ASSERT_EQ(ipdata_allocate(model, &lp, 1, 0, 0, &ip, 1e-10, 1e-6, 0, nullptr), 0);
    std::vector<double> work(2 * d.n + d.m);
    for (int pass = 0; pass < 2; ++pass) {
        // pass 0 with real bounds only; pass 1 with the integer bounds, acol dropped
        const int *c2i = pass ? ip->col2int : nullptr;
        if (pass) {
            lpdata_delete_a(&lp);
            ASSERT_EQ(lp->acol, nullptr);
        }
        ASSERT_EQ(lpdata_setup_rowbounds(&lp, model, work.data(), 0, c2i, ip->ilb, ip->iub), 1);
        const auto ref = mipfx::reference(d, {d.lo.data(), d.up.data(), c2i, ip->ilb, ip->iub}, 1e-10, 1e-10);
        for (int i = 0; i <= d.m; ++i) {
            ASSERT_TRUE(mipfx::same_act(lp.lp, i, ref[i])) << "pass " << pass;
            if (i < d.m) {
                ASSERT_EQ(lp->rabsmax[i], ref[i].absmax) << i;
            }
        }
    }
    EXPECT_EQ(lpdata_create_arow(&lp), 1);
    ASSERT_NE(lp->arow, nullptr);
    lpdata_delete_arow(&lp);
    EXPECT_EQ(lp->arow, nullptr);
    EXPECT_EQ(lpdata_create_arow(&lp), 1);
    EXPECT_EQ(lp->arow->adjlist[d.m], d.nnz);
}

INSTANTIATE_TEST_SUITE_P(Miplib, RowBoundModels, testing::ValuesIn(mipfx::ci_models()),
                         [](const auto &info) { return info.param.name; });

}  // namespace
