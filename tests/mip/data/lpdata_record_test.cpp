/* The working-data and integer-data records: construction on the miplib3 ci
 * models, failures, nonlinear marks and objective classes. */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "env/memory.h"
#include "mip/data/ipdata.h"
#include "mip/data/lpdata.h"
#include "mip_fixture.h"

namespace {

using korva_test::MiplibModel;

template <class T>
bool all_zero(const T &rec)
{
    const unsigned char *p = reinterpret_cast<const unsigned char *>(&rec);
    return std::all_of(p, p + sizeof rec, [](unsigned char c) { return c == 0; });
}

class RealModels : public testing::TestWithParam<MiplibModel> {};

TEST_P(RealModels, RecordsHoldTheModelData)
{
    const MiplibModel &mm = GetParam();
    mipfx::Model model;
    ASSERT_EQ(model.read(mm.file), 0);
    const mipfx::LPData d(model);
    mipfx::LP guard;
    lpdata &lp = guard.lp;
    ASSERT_EQ(lpdata_allocate(model, 1, 1, &lp, 0, 0, 1e-10, 0, 0, 1), 0);
    ASSERT_EQ(lp.n, d.n);
    ASSERT_EQ(lp.m, d.m);
    EXPECT_EQ(lp.mmax, lp.m);

    // acol: the model's matrix less entries of magnitude <= 1e-10, rows ascending
    int dropped = 0, k = 0;
    for (int j = 0; j < d.n; ++j) {
        std::vector<std::pair<int, double>> want;
        for (int t = d.beg[j]; t < d.beg[j] + d.len[j]; ++t) {
            if (std::fabs(d.val[t]) <= 1e-10) ++dropped;
            else want.push_back({d.row[t], d.val[t]});
        }
        std::sort(want.begin(), want.end());
        ASSERT_EQ(lp.acol->adjlist[j + 1] - lp.acol->adjlist[j], static_cast<int>(want.size())) << j;
        for (size_t q = 0; q < want.size(); ++q, ++k) {
            ASSERT_EQ(lp.acol->subs[k], want[q].first);
            ASSERT_EQ(lp.acol->vals[k], want[q].second);
        }
    }
    EXPECT_EQ(lp.nnz, k);
    EXPECT_EQ(lp.nnz_dropped, dropped);
    // arow is the transpose, columns ascending in every row
    std::vector<int> seen(d.m, 0);
    for (int j = 0; j < d.n; ++j)
        for (int t = lp.acol->adjlist[j]; t < lp.acol->adjlist[j + 1]; ++t) {
            const int i = lp.acol->subs[t];
            const int p = lp.arow->adjlist[i] + seen[i]++;
            ASSERT_EQ(lp.arow->subs[p], j);
            ASSERT_EQ(lp.arow->vals[p], lp.acol->vals[t]);
        }
    for (int i = 0; i < d.m; ++i) ASSERT_EQ(seen[i], lp.arow->adjlist[i + 1] - lp.arow->adjlist[i]);

    // objective list
    int onnz = 0;
    double cmax = 0.0, clast = 0.0;
    for (int j = 0; j < d.n; ++j)
        if (std::fabs(d.c[j]) > 1e-10) {
            ASSERT_EQ(lp.obj_ind[onnz], j);
            ASSERT_EQ(lp.obj_val[onnz], d.c[j]);
            ++onnz;
            cmax = std::max(cmax, std::fabs(d.c[j]));
            clast = std::fabs(d.c[j]);
        }
    EXPECT_EQ(lp.obj_nnz, onnz);
    EXPECT_EQ(lp.cabs_max, cmax);
    EXPECT_EQ(lp.cabs_last, clast);
    EXPECT_EQ(lp.objsign, d.sense == -1 ? -1.0 : 1.0);
    EXPECT_EQ(lp.objconst, d.cst);
    // bound copies and row senses
    for (int j = 0; j < d.n; ++j) {
        ASSERT_EQ(lp.lb0[j], d.lo[j]);
        ASSERT_EQ(lp.ub0[j], d.up[j]);
    }
    for (int i = 0; i < d.m; ++i) {
        ASSERT_EQ(lp.rhs0[i], d.b[i]);
        ASSERT_EQ(lp.rtype0[i], d.rt[i]);
        ASSERT_EQ(lp.rclass[i], static_cast<uint8_t>(d.rt[i]));
        const int want = d.rt[i] == 'L' ? 1 : d.rt[i] == 'G' ? -1 : d.rt[i] == 'N' ? -2 : 0;
        ASSERT_EQ(lp.rtype[i], want);
    }
    // objective classes: objcla_col a permutation ordered by (class, column)
    std::vector<int> perm(lp.objcla_col, lp.objcla_col + d.n);
    for (int p = 1; p < d.n; ++p) {
        const int a = perm[p - 1], b = perm[p];
        ASSERT_TRUE(lp.objcla[a] < lp.objcla[b] || (lp.objcla[a] == lp.objcla[b] && a < b)) << p;
    }
    std::sort(perm.begin(), perm.end());
    for (int j = 0; j < d.n; ++j) ASSERT_EQ(perm[j], j);
    EXPECT_EQ(lp.objcla[perm.back()] < lp.nobjcla, true);

    // integer data: the manifest's count, binaries first in column order
    mipfx::IP ipguard;
    ipdata &ip = ipguard.ip;
    int rounded = -1;
    ASSERT_EQ(ipdata_allocate(model, &lp, 1, 100, 0, &ip, 1e-10, 1e-6, 0, &rounded), 0);
    EXPECT_EQ(ip.nint, mm.integers);
    EXPECT_EQ(ip.intcol_cap, 13 * ip.nint + 1);
    EXPECT_EQ(ip.col2int_cap, d.n + d.m + 100);
    for (int e = 0; e < ip.nint; ++e) {
        const int j = ip.intcol[e];
        ASSERT_EQ(ip.col2int[j], e);
        const bool bin = d.vt[j] == 'B' || (d.lo[j] == 0.0 && d.up[j] == 1.0);
        ASSERT_EQ(bin, e < ip.nbin) << e;
        if (e > 0 && (e < ip.nbin) == (e - 1 < ip.nbin)) {
            ASSERT_LT(ip.intcol[e - 1], j);
        }
        ASSERT_EQ(ip.objw1[e], static_cast<float>(d.c[j] * lp.objsign));
        ASSERT_EQ(ip.objw2[e], ip.objw1[e]);
    }
    for (int j = 0; j < d.n; ++j)
        if (d.vt[j] == 'C') {
            ASSERT_EQ(ip.col2int[j], -1);
        }
    for (int k2 = d.n; k2 < d.n + d.m + 100; ++k2) ASSERT_EQ(ip.col2int[k2], -1);
    EXPECT_EQ(ipdata_count_ints(model), mm.integers);

    ipdata_delete(&ip);
    ipdata_delete(&ip);
    EXPECT_TRUE(all_zero(ip));
    lpdata_delete(&lp);
    lpdata_delete(&lp);
    EXPECT_TRUE(all_zero(lp));

    // the light constructor sets only scalars
    ASSERT_EQ(lpdata_set_dim(model, &lp, 1e-9), 0);
    EXPECT_EQ(lp.n, d.n);
    EXPECT_EQ(lp.m, d.m);
    EXPECT_EQ(lp.mmax, d.m);
    EXPECT_EQ(lp.nnz, d.nnz);
    EXPECT_EQ(lp.nnz_made, 1);
    EXPECT_EQ(lp.objsign, d.sense == -1 ? -1.0 : 1.0);
    EXPECT_EQ(lp.acol, nullptr);
    EXPECT_EQ(lp.rflag, nullptr);
    EXPECT_EQ(lp.ipool, nullptr);
    lpdata_delete(&lp);
}

INSTANTIATE_TEST_SUITE_P(Miplib, RealModels, testing::ValuesIn(mipfx::ci_models()),
                         [](const auto &info) { return info.param.name; });

/* 13 columns: a quadratic row term on (x0, x1) in row 0, a quadratic
 * objective term on x11, a Q cone (x2, x3, x4), an R cone (x5, x6, x7), a
 * POSD block (x8, x9, x10) and a nonlinear entry of x12 in row 0. */
void load_nonlinear(mipfx::Model &model)
{
    mipfx::Dense d;
    d.cost.assign(13, 1.0);
    d.a = {std::vector<double>(13, 1.0), std::vector<double>(13, 2.0)};
    d.types = "LG";
    d.rhs = {10, 1};
    ASSERT_EQ(model.load(d), 0);
    const int qr[] = {0, -1}, q1[] = {0, 11}, q2[] = {1, 11};
    const double qc[] = {1.0, 2.0};
    ASSERT_EQ(KXloadQCData(model, 2, qr, q1, q2, qc), 0);
    const char cone_kind[] = {'Q', 'R'};
    const int cone_beg[] = {0, 3, 6}, cone_cols[] = {2, 3, 4, 5, 6, 7};
    ASSERT_EQ(KXloadConeData(model, 2, cone_kind, nullptr, cone_beg, cone_cols), 0);
    const int pdim[] = {2}, pbeg[] = {0, 3}, prow[] = {0, 1, 1}, pcol[] = {0, 0, 1}, pvar[] = {8, 9, 10};
    ASSERT_EQ(KXloadPOSDData(model, 1, pdim, pbeg, prow, pcol, pvar), 0);
    std::vector<int> nbeg(14, 0), nlen(13, 0);
    for (int j = 0; j < 13; ++j) nbeg[j + 1] = nbeg[j] + (j == 12);
    nlen[12] = 1;
    const int nrow[] = {0};
    const double nval[] = {1.0};
    ASSERT_EQ(KXloadNLPData(model, nbeg.data(), nlen.data(), nval, nrow, 0, nullptr, nullptr), 0);
}

TEST(NonlinearMarks, EveryMemberMarkedOnce)
{
    mipfx::Model model;
    load_nonlinear(model);
    ASSERT_EQ(KXsetModelIntParameter(model, KX_IPARAM_NLP_CONVEX, 0), 0);
    lpdata lp;
    ASSERT_EQ(lpdata_allocate(model, 1, 1, &lp, 0, 0, 1e-10, 0, 0, 1), 0);
    const int want[13] = {0x10, 0x10, 0x210, 0x410, 0x410, 0x210, 0x210, 0x410,
                          0x1000010, 0x1000010, 0x1000010, 0x10, 0x10};
    for (int j = 0; j < 13; ++j) EXPECT_EQ(lp.cflag[j], want[j]) << j;
    EXPECT_EQ(lp.nrow_nl, 1);
    EXPECT_EQ(lp.rnl[0] & LPD_RNL_NONLIN, LPD_RNL_NONLIN);
    EXPECT_EQ(lp.rnl[1], 0);
    EXPECT_EQ(lp.has_nl, 1);
    EXPECT_EQ(lp.nlp_convex, 0);
    EXPECT_EQ(lp.nqc, 2);
    EXPECT_EQ(lp.obj_nnl, 1);
    EXPECT_EQ(lp.ncone_nz, 6);
    EXPECT_EQ(lp.nposd_nz, 3);
    lpdata_delete(&lp);
}

/* Each allocation of the constructors failing in turn: 2001, the record
 * zeroed (lpdata) or releasable (ipdata), nothing leaked, model unchanged. */
void fail_each_allocation(KXmodel model)
{
    double before_lb = 0.0;
    KXgetLowerBoundj(model, 0, &before_lb);
    int k = 1;
    for (;; ++k) {
        lpdata lp;
        kxi_test_fail_alloc_from(static_cast<uint64_t>(k));
        const int rc = lpdata_allocate(model, 1, 1, &lp, 0, 0, 1e-10, 0, 0, 1);
        kxi_test_fail_alloc_from(0);
        if (rc == 0) {
            lpdata_delete(&lp);
            break;
        }
        ASSERT_EQ(rc, KXERR_OUT_OF_MEMORY) << k;
        ASSERT_TRUE(all_zero(lp)) << k;
    }
    EXPECT_GT(k, 5);
    lpdata lp;
    ASSERT_EQ(lpdata_allocate(model, 1, 1, &lp, 0, 0, 1e-10, 0, 0, 1), 0);
    for (k = 1;; ++k) {
        ipdata ip;
        kxi_test_fail_alloc_from(static_cast<uint64_t>(k));
        const int rc = ipdata_allocate(model, &lp, 1, 100, 0, &ip, 1e-10, 1e-6, 1, nullptr);
        kxi_test_fail_alloc_from(0);
        ipdata_delete(&ip);
        if (rc == 0) break;
        ASSERT_EQ(rc, KXERR_OUT_OF_MEMORY) << k;
    }
    EXPECT_EQ(k, 5);
    lpdata_delete(&lp);
    double after_lb = 0.0;
    KXgetLowerBoundj(model, 0, &after_lb);
    EXPECT_EQ(before_lb, after_lb);
}

TEST(Failures, EachAllocationOfTheConstructors)
{
    mipfx::Model p0033;
    ASSERT_EQ(p0033.read("miplib3/p0033.mps.gz"), 0);
    fail_each_allocation(p0033);
    mipfx::Model nl;
    load_nonlinear(nl);
    fail_each_allocation(nl);
}

TEST(Failures, UnreadableModel)
{
    mipfx::Model empty;
    lpdata lp;
    std::memset(&lp, 0x5a, sizeof lp);
    int nrc = KXgetDimensions(empty, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                              nullptr, nullptr);
    ASSERT_NE(nrc, 0);
    EXPECT_EQ(lpdata_allocate(empty, 1, 1, &lp, 0, 0, 1e-10, 0, 0, 1), nrc);
    EXPECT_TRUE(all_zero(lp));
    EXPECT_EQ(ipdata_count_ints(empty), -1);

    // integer data and range recomputation against a model that cannot be read
    mipfx::Model p0033;
    ASSERT_EQ(p0033.read("miplib3/p0033.mps.gz"), 0);
    ASSERT_EQ(lpdata_allocate(p0033, 1, 1, &lp, 0, 0, 1e-10, 0, 0, 1), 0);
    ipdata ip;
    EXPECT_EQ(ipdata_allocate(empty, &lp, 1, 0, 0, &ip, 1e-10, 1e-6, 0, nullptr), KXERR_INTERNAL_ERROR);
    EXPECT_TRUE(all_zero(ip) || ip.nextra == 0);
    ipdata_delete(&ip);

    std::vector<double> work(2 * lp.n + lp.m);
    ASSERT_EQ(lpdata_setup_rowbounds(&lp, p0033, work.data(), 0, nullptr, nullptr, nullptr), 1);
    lp.rflag[3] |= LPD_RF_ASEQ;
    const std::vector<int> pool(lp.ipool, lp.ipool + lp.ipool_len);
    const std::vector<double> res(lp.res_pool, lp.res_pool + 2 * lp.mmax);
    const std::vector<int> flags(lp.rflag, lp.rflag + lp.m);
    EXPECT_EQ(lpdata_setup_rowbounds(&lp, empty, work.data(), 0, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(lpdata_setup_rowbounds2(&lp, empty, work.data(), 0, lp.lb0, lp.ub0, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(pool, std::vector<int>(lp.ipool, lp.ipool + lp.ipool_len));
    EXPECT_EQ(res, std::vector<double>(lp.res_pool, lp.res_pool + 2 * lp.mmax));
    EXPECT_EQ(flags, std::vector<int>(lp.rflag, lp.rflag + lp.m));
    lpdata_delete(&lp);
}

TEST(Failures, Col2intGrowth)
{
    mipfx::Model p0033;
    ASSERT_EQ(p0033.read("miplib3/p0033.mps.gz"), 0);
    lpdata lp;
    ASSERT_EQ(lpdata_allocate(p0033, 0, 1, &lp, 0, 0, 1e-10, 0, 0, 0), 0);
    ipdata ip;
    ASSERT_EQ(ipdata_allocate(p0033, &lp, 0, 0, 0, &ip, 1e-10, 1e-6, 0, nullptr), 0);
    const int cap = ip.col2int_cap;
    int *arr = ip.col2int;
    EXPECT_EQ(ipdate_reallocate_var_num(&ip, cap - 5), 1);
    EXPECT_EQ(ip.col2int, arr);
    EXPECT_EQ(ip.col2int_cap, cap);

    const std::vector<int> old(ip.col2int, ip.col2int + cap);
    kxi_test_fail_alloc_from(1);
    EXPECT_EQ(ipdate_reallocate_var_num(&ip, cap + 10), 0);
    kxi_test_fail_alloc_from(0);
    EXPECT_EQ(ip.col2int, arr);
    EXPECT_EQ(ip.col2int_cap, cap);

    ASSERT_EQ(ipdate_reallocate_var_num(&ip, cap + 10), 1);
    EXPECT_EQ(ip.col2int_cap, cap + 10 + 1000);
    EXPECT_EQ(old, std::vector<int>(ip.col2int, ip.col2int + cap));
    for (int k = cap; k < ip.col2int_cap; ++k) ASSERT_EQ(ip.col2int[k], -1);
    ipdata_delete(&ip);
    lpdata_delete(&lp);
}

/* Objective classes with zerotol 1e-6. */
struct ClassCase {
    std::vector<double> cost;
    std::vector<int> classes;
    int nobjcla;
    std::vector<int> order;
};

TEST(ObjectiveClasses, Table)
{
    const ClassCase cases[] = {
        {{0, 3, 3.0000001, 7}, {0, 1, 1, 2}, 3, {0, 1, 2, 3}},
        {{0, 4.9999991, 5.0000009, 7}, {0, 1, 1, 2}, 3, {0, 1, 2, 3}},
        {{0, 0, 0}, {0, 0, 0}, 1, {0, 1, 2}},
        {{2.5, -1.5, 1.5, 0.25}, {2, 1, 1, 0}, 3, {3, 1, 2, 0}},
        {{-7, 7, 0}, {1, 1, 0}, 2, {2, 0, 1}},
    };
    for (const ClassCase &cc : cases) {
        mipfx::Model model;
        mipfx::Dense d;
        d.cost = cc.cost;
        d.a = {std::vector<double>(cc.cost.size(), 1.0)};
        d.types = "L";
        d.rhs = {1};
        ASSERT_EQ(model.load(d), 0);
        lpdata lp;
        ASSERT_EQ(lpdata_allocate(model, 0, 1, &lp, 0, 0, 1e-6, 0, 0, 1), 0);
        for (size_t j = 0; j < cc.cost.size(); ++j) EXPECT_EQ(lp.objcla[j], cc.classes[j]) << cc.cost[1] << " " << j;
        EXPECT_EQ(lp.nobjcla, cc.nobjcla);
        EXPECT_EQ(std::vector<int>(lp.objcla_col, lp.objcla_col + cc.cost.size()), cc.order);
        if (cc.nobjcla == 1) {
            EXPECT_EQ(lp.obj_nnz, 0);
            EXPECT_EQ(lp.obj_val, nullptr);
            EXPECT_EQ(lp.cabs_max, 0.0);
        }
        lpdata_delete(&lp);
    }
}

TEST(ObjectiveClasses, MaximisationKeepsCoefficients)
{
    mipfx::Model model;
    mipfx::Dense d;
    d.sense = -1;
    d.cost = {0, -2, 3};
    d.a = {{1, 1, 1}};
    d.types = "L";
    d.rhs = {1};
    ASSERT_EQ(model.load(d), 0);
    lpdata lp;
    ASSERT_EQ(lpdata_allocate(model, 0, 0, &lp, 0, 0, 0.0, 0, 0, 0), 0);
    EXPECT_EQ(lp.objsign, -1.0);
    EXPECT_EQ(lp.obj_nnz, 2);
    EXPECT_EQ(lp.obj_val[0], -2.0);
    EXPECT_EQ(lp.obj_val[1], 3.0);
    EXPECT_EQ(lp.cabs_max, 3.0);
    EXPECT_EQ(lp.cabs_last, 3.0);
    EXPECT_EQ(lp.rnterm, nullptr);
    lpdata_delete(&lp);
}

}  // namespace
