/* The root sequence of analyses on every ci model: repeatable, and its
 * findings hold at the cbc optimum, at random points and under re-solves
 * with cbc. */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "root_fixture.h"

namespace {

class RootSequenceModels : public testing::TestWithParam<korva_test::MiplibModel> {};

/* The optimum cbc reports for an MPS file, or NaN when it reports none. */
double cbc_optimum(const std::string &path)
{
    char tmpl[] = "/tmp/korva_eqrows_XXXXXX";
    if (!mkdtemp(tmpl)) return NAN;
    const std::string dir = tmpl, out = "solution.txt";
    const int rc = korva_test::detail::run_cbc(dir, path, out);
    std::ifstream in(dir + "/" + out);
    std::string header;
    std::getline(in, header);
    in.close();
    korva_test::detail::remove_dir(dir, out);
    const auto at = header.find("objective value");
    if (rc != 0 || header.find("Optimal") == std::string::npos || at == std::string::npos) return NAN;
    return std::strtod(header.c_str() + at + 15, nullptr);
}

TEST_P(RootSequenceModels, RepeatableAndValidAtTheOptimum)
{
    const auto &mm = GetParam();
    mipfx::Model model;
    ASSERT_EQ(model.read(mm.file), 0);
    const std::vector<double> x = mipfx::cbc_point(mm, model);
    ASSERT_FALSE(x.empty());
    const mipfx::LPData d(model);

    rootph::Root first(model), second(model);
    ASSERT_TRUE(first.run());
    ASSERT_TRUE(second.run());
    const rootph::RootResult &a = first.res, &b = second.res;
    EXPECT_EQ(a.rflag, b.rflag);
    EXPECT_EQ(a.cflag, b.cflag);
    EXPECT_EQ(a.colcla, b.colcla);
    EXPECT_EQ(a.rclass, b.rclass);
    EXPECT_EQ(a.thr, b.thr);
    EXPECT_EQ(a.prio, b.prio);
    EXPECT_EQ(a.sc, b.sc);
    EXPECT_EQ(a.sc_entry_of, b.sc_entry_of);
    EXPECT_EQ(a.rmax, b.rmax);
    EXPECT_EQ(a.nsemi, b.nsemi);
    EXPECT_EQ(a.neq, b.neq);
    EXPECT_EQ(a.zerotol_prg, b.zerotol_prg);
    EXPECT_EQ(a.rratio_row, b.rratio_row);

    const lpdata &L = first.lp.lp;
    const ipdata &I = first.ip.ip;

    // thresholds: an integer column sits at its lower bound or at its threshold or above
    for (int k = 0; k < I.nint; ++k) {
        const int j = I.intcol[k];
        if (a.thr[k] > I.ilb[k]) {
            EXPECT_TRUE(std::fabs(x[j] - I.ilb[k]) <= 1e-6 || x[j] >= a.thr[k] - 1e-6)
                << "column " << j << " x " << x[j] << " threshold " << a.thr[k];
        }
    }

    // semicontinuous list: every entry valid right after the build and named by both its columns
    for (int e = 0; e < first.sc.len; ++e) {
        EXPECT_EQ(lpdata_check_SClist_i(e, &L, &I, first.lb.data(), first.ub.data(), first.rhs.data(), &first.sc,
                                        nullptr),
                  1)
            << "entry " << e;
        for (int c : {first.sc.entries[e].swcol, first.sc.entries[e].sccol}) {
            int latest = -1;
            for (int f = 0; f < first.sc.len; ++f)
                if (first.sc.entries[f].swcol == c || first.sc.entries[f].sccol == c) latest = f;
            EXPECT_EQ(first.sc.entry_of[c], latest + 1) << "column " << c;
        }
    }

    // semi-free rows hold at random points once their one-way columns move to their free side
    std::mt19937 rng(12345);
    std::vector<int> semi;
    for (int i = 0; i < d.m; ++i) {
        if (!(L.rflag[i] & LPD_RF_SEMIFREE)) continue;
        bool bounded = true;
        for (int q = L.arow->adjlist[i]; q < L.arow->adjlist[i + 1]; ++q) {
            const int c = L.arow->subs[q];
            if ((L.colcla[c] == 3 && d.lo[c] <= -1e30) || (L.colcla[c] == 4 && d.up[c] >= 1e30)) bounded = false;
        }
        if (bounded) semi.push_back(i);
    }
    if (!semi.empty()) {
        std::vector<double> p(d.n);
        for (int trial = 0; trial < 1000; ++trial) {
            for (int j = 0; j < d.n; ++j) {
                const double lo = d.lo[j] <= -1e30 ? x[j] - 100 : d.lo[j];
                const double up = d.up[j] >= 1e30 ? x[j] + 100 : d.up[j];
                p[j] = std::uniform_real_distribution<double>(lo, std::max(lo, up))(rng);
                if (L.colcla[j] == 3) p[j] = d.lo[j];
                if (L.colcla[j] == 4) p[j] = d.up[j];
            }
            for (int i : semi) {
                double act = 0.0, size = 1.0;
                for (int q = L.arow->adjlist[i]; q < L.arow->adjlist[i + 1]; ++q) {
                    act += L.arow->vals[q] * p[L.arow->subs[q]];
                    size += std::fabs(L.arow->vals[q] * p[L.arow->subs[q]]);
                }
                const double tol = 1e-9 * std::max(size, std::fabs(d.b[i]));
                if (d.rt[i] == 'L') {
                    ASSERT_LE(act, d.b[i] + tol) << "row " << i;
                } else {
                    ASSERT_GE(act, d.b[i] - tol) << "row " << i;
                }
            }
        }
    }

    // implied equalities: the copy with every marked row an equality keeps the optimum
    std::vector<int> eqrows;
    for (int i = 0; i < d.m; ++i)
        if (L.rflag[i] & LPD_RF_ASEQ) eqrows.push_back(i);
    EXPECT_EQ(static_cast<int>(eqrows.size()), a.neq);
    if (!eqrows.empty()) {
        int err = 0;
        KXmodel copy = KXcopyModel(model, &err);
        ASSERT_EQ(err, 0);
        ASSERT_NE(copy, nullptr);
        const std::string types(eqrows.size(), 'E');
        EXPECT_EQ(KXmodifyConstraintType(copy, static_cast<int>(eqrows.size()), eqrows.data(), types.c_str()), 0);
        char path[] = "/tmp/korva_eqmodel_XXXXXX.mps";
        const int fd = mkstemps(path, 4);
        ASSERT_GE(fd, 0);
        close(fd);
        EXPECT_EQ(KXwriteMPSFile(copy, path, 1), 0);
        KXdeleteModel(&copy);
        const double opt = cbc_optimum(path);
        std::remove(path);
        EXPECT_NEAR(opt, mm.optimum, 1e-6 * std::max(1.0, std::fabs(mm.optimum)))
            << eqrows.size() << " rows made equalities";
    }
}

INSTANTIATE_TEST_SUITE_P(Miplib, RootSequenceModels, testing::ValuesIn(mipfx::ci_models()),
                         [](const auto &info) { return info.param.name; });

}  // namespace
