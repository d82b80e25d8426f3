/* Working data of a small dense model prepared as the root set-up prepares
 * it (row activity bounds, row classes, column classes), and the whole
 * root sequence of analyses on a loaded model. */
#ifndef KORVA_TESTS_MIP_DATA_ROOT_FIXTURE_H
#define KORVA_TESTS_MIP_DATA_ROOT_FIXTURE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "mip/data/ipdata.h"
#include "mip/data/lpdata.h"
#include "mip/data/root_analyses.h"
#include "mip_fixture.h"

/* Entries compare field by field (found by argument-dependent lookup). */
inline bool operator==(const SClist_entry &a, const SClist_entry &b)
{
    return a.swcol == b.swcol && a.sccol == b.sccol && a.lorow == b.lorow && a.uprow == b.uprow &&
           a.loratio == b.loratio;
}


namespace rootph {

/* A dense model with its working data, integer data, row bounds, row
 * classes and column classes. */
struct Fx {
    mipfx::Model model;
    mipfx::LP lp;
    mipfx::IP ip;
    mipfx::Dense d;
    std::vector<int> work;
    int n = 0, m = 0;
    int infeas = 0; /* row classes' report of an infeasible row (~row), 0 none */

    /* strict: a proven infeasible row fails the test */
    explicit Fx(const mipfx::Dense &dense, bool classify_cols = true, bool strict = true) : d(dense)
    {
        n = static_cast<int>(d.cost.size());
        m = static_cast<int>(d.a.size());
        if (d.lb.empty()) d.lb.assign(n, 0.0);
        if (d.ub.empty()) d.ub.assign(n, 1e30);
        EXPECT_EQ(model.load(d), 0);
        EXPECT_EQ(lpdata_allocate(model, 1, 1, &lp, 0, 0, 1e-9, 0, 0, 0), 0);
        EXPECT_EQ(ipdata_allocate(model, &lp, 0, 0, 0, &ip, 1e-10, 1e-6, 1, nullptr), 0);
        std::vector<double> w(2 * n + m + 1);
        EXPECT_EQ(lpdata_setup_rowbounds(&lp, model, w.data(), 0, ip->col2int, ip->ilb, ip->iub), 1);
        std::vector<int> colmark(n + 1), gubrow(n + 1);
        int ng = 0, mg = 0;
        EXPECT_EQ(lpdata_rowcla(&lp, model, lp->rclass, lp->rtype_chr, &ng, &mg, 1e-7, 1e-10, 0, ip->col2int, ip->ilb,
                                ip->iub, ip->nint, colmark.data(), &infeas, d.lb.data(), d.ub.data(), d.rhs.data(), 0,
                                w.data(), gubrow.data()),
                  0);
        if (strict) {
            EXPECT_EQ(infeas, 0);
        }
        work.assign(2 * n + m + 1, 0);
        if (classify_cols)
            lpdata_colcla(model, &lp, lp->colcla, lp->rclass, ip->col2int, nullptr, d.lb.data(), d.ub.data(), nullptr,
                          d.rhs.data(), work.data(), 0, 0);
    }
    lpdata *L() { return &lp.lp; }
    ipdata *I() { return &ip.ip; }
    int k(int j) const { return ip.ip.col2int[j]; }
};

/* Everything the root sequence leaves behind, for comparing two runs. */
struct RootResult {
    std::vector<int> rflag, cflag, thr, rowmark, prio, sc_entry_of;
    std::vector<int16_t> colcla;
    std::vector<uint8_t> rclass;
    std::vector<double> rmax;
    std::vector<SClist_entry> sc;
    int nsemi = 0, nsc = 0, thr_changed = 0, nbigm = 0, nbigm2 = 0, neq = 0, zerotol_prg = 0;
    double rratio = 0.0;
    int rratio_row = 0;
};

/* The root set-up's order of analyses with the search's arguments. */
struct Root {
    KXmodel model;
    mipfx::LP lp;
    mipfx::IP ip;
    SClist sc{};
    std::vector<double> lb, ub, rhs, cost;
    std::vector<int> thr;
    RootResult res;

    explicit Root(KXmodel mdl) : model(mdl) {}
    ~Root() { lpdata_delete_SClist(&sc); }

    testing::AssertionResult run()
    {
        const mipfx::LPData d(model);
        lb = d.lo, ub = d.up, rhs = d.b, cost = d.c;
        const int n = d.n, m = d.m;
        if (lpdata_allocate(model, 0, 1, &lp, 0, 0, 1e-9, 0, 0, 1)) return testing::AssertionFailure() << "lpdata";
        if (ipdata_allocate(model, &lp, 1, 0, 0, &ip, 1e-10, 1e-6, 1, nullptr))
            return testing::AssertionFailure() << "ipdata";
        lpdata &L = lp.lp;
        ipdata &I = ip.ip;
        res.rmax.assign(m + 1, -1.0);
        lpdata_set_rmax(&L, res.rmax.data(), nullptr);
        std::vector<double> w(2 * n + m + 1);
        if (lpdata_setup_rowbounds(&L, model, w.data(), 0, I.col2int, I.ilb, I.iub) != 1)
            return testing::AssertionFailure() << "row bounds";
        std::vector<int> colmark(n + 1), gubrow(n + 1);
        int ng = 0, mg = 0, inf = 0;
        if (lpdata_rowcla(&L, model, L.rclass, L.rtype_chr, &ng, &mg, 1e-7, 1e-10, 0, I.col2int, I.ilb, I.iub, I.nint,
                          colmark.data(), &inf, lb.data(), ub.data(), rhs.data(), 0, w.data(), gubrow.data()) ||
            inf)
            return testing::AssertionFailure() << "row classes";
        int maxrow = 0;
        for (int i = 0; i < m; ++i) maxrow = std::max(maxrow, L.arow->adjlist[i + 1] - L.arow->adjlist[i]);
        std::vector<int> work(2 * n + maxrow + m + 1);
        lpdata_colcla(model, &L, L.colcla, L.rclass, I.col2int, nullptr, lb.data(), ub.data(), nullptr, rhs.data(),
                      work.data(), 0, 0);
        res.nsemi = lpdata_set_semi_free_row(model, &L, L.colcla, L.rclass, I.col2int, nullptr, lb.data(), ub.data(),
                                             nullptr, rhs.data());
        std::vector<int> mark(n);
        res.nsc = lpdata_setup_SClist(model, &L, &I, lb.data(), ub.data(), rhs.data(), &sc, mark.data(), nullptr);
        thr.assign(I.nint + m + 1, -7);
        res.thr_changed =
            lpdata_int_SC_lj(&L, &I, rhs.data(), &sc, thr.data(), nullptr, 1e-5, thr.data() + I.nint, nullptr);
        double bigm = 0.0;
        KXgetModelDouParameter(model, KX_DPARAM_MIP_BIGM_FOR_INTTOL, &bigm);
        res.nbigm = lpdata_find_bigM_vars(&L, &I, lb.data(), ub.data(), rhs.data(), work.data(), std::max(1e4, bigm),
                                          bigm < 1e4 ? 100.0 : bigm / 100.0);
        res.nbigm2 = lpdata_find_bigM_vars2(&L, &I, lb.data(), ub.data(), rhs.data(), work.data(), 1000.0, 1000.0);
        lpdata_rowcla_eq(&L, L.rclass, L.colcla, I.nint, I.ilb, I.iub, 1e-7, 1e-10, I.col2int, I.intcol, &res.neq,
                         nullptr, cost.data(), lb.data(), ub.data(), rhs.data(), work.data());
        res.prio.assign(n, 0);
        lpdata_set_varpriority_eq(&L, &I, lb.data(), ub.data(), model, L.rclass, res.prio.data(), nullptr);
        res.zerotol_prg = lpdata_check_if_zero_tol_prg(&L, &I, model, lb.data(), ub.data());

        res.rflag.assign(L.rflag, L.rflag + m);
        res.cflag.assign(L.cflag, L.cflag + n);
        res.colcla.assign(L.colcla, L.colcla + n);
        res.rclass.assign(L.rclass, L.rclass + m);
        res.thr = thr;
        res.sc.assign(sc.entries, sc.entries + sc.len);
        if (sc.entry_of) res.sc_entry_of.assign(sc.entry_of, sc.entry_of + n);
        res.rratio = L.rratio_max;
        res.rratio_row = L.rratio_row;
        return testing::AssertionSuccess();
    }
};

}  // namespace rootph

#endif
