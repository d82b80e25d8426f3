/* Working data of a MIP presolve run over a loaded model, built as the
 * presolve driver builds it: lpdata with bound copies and row activities,
 * the integer data, the conflict graph, the work record with its size
 * counters and a postsolve stack of capacity 3 (n + m).  Released when the
 * fixture leaves, also through a failed assertion. */
#ifndef KORVA_TESTS_PRESOLVE_MIP_PRESOLVE_FIXTURE_H
#define KORVA_TESTS_PRESOLVE_MIP_PRESOLVE_FIXTURE_H

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "korva.h"
#include "presolve/mip/toolkit.h"

namespace mippre_fx {

struct Work {
    lpdata lp{};
    ipdata ip{};
    cgraph *graph = nullptr;
    mippre_data pd{};
    mippre_size sz{};
    poststack stack{};
    int n = 0, m = 0, N = 0, M = 0;
    std::vector<double> cost;
    std::vector<int> colstat, rowstat, colwork, rowwork, xnz, ilist;
    std::vector<uint8_t> cwork;
    std::vector<int16_t> rowtag, rowtag2, coltag;
    BandBPam pam{};

    Work() = default;
    Work(const Work &) = delete;
    Work &operator=(const Work &) = delete;
    ~Work()
    {
        deallocate_poststack(&stack);
        cgraph_destroy(&graph);
        ipdata_delete(&ip);
        lpdata_delete(&lp);
    }

    /* 0 on success; the stack capacity is 3 (n + m) unless cap >= 0. */
    int setup(KXmodel model, int xrows = 0, int xcols = 0, int room = 0, int cap = -1, bool with_graph = true)
    {
        int rc = lpdata_allocate(model, 1, 1, &lp, xrows, xcols, 1e-12, room, 1, 0);
        if (rc) return rc;
        rc = ipdata_allocate(model, &lp, 0, 0, 0, &ip, 1e-10, 1e-6, 1, nullptr);
        if (rc) return rc;
        n = lp.n;
        m = lp.m;
        N = n + xcols;
        M = m + xrows;
        std::vector<double> w(2 * static_cast<size_t>(n) + m + 1);
        if (lpdata_setup_rowbounds(&lp, model, w.data(), 0, ip.col2int, ip.ilb, ip.iub) != 1) return 1;
        cost.assign(N, 0.0);
        if (n > 0 && (rc = KXgetLPData(model, nullptr, nullptr, cost.data(), nullptr, nullptr, nullptr, nullptr,
                                       nullptr, nullptr, nullptr, nullptr)))
            return rc;
        if (with_graph && N > 0 && !(graph = cgraph_create(N, N + 1000))) return 2001;

        colstat.assign(N, 0);
        rowstat.assign(M + 1, 0);
        colwork.assign(N + 1, 0);
        rowwork.assign(M + 1, 0);
        xnz.assign(N + 1, 0);
        ilist.assign(2 * (n / 10 + xcols + ip.nint) + 2, 0);
        cwork.assign(static_cast<size_t>(m) + 2 * N + xrows + 1, 0); /* one spare byte for N = 0 */
        rowtag.assign(M + 1, 0);
        rowtag2.assign(M + 1, 0);
        coltag.assign(N + 1, 0);

        pd.lb = lp.lb0;
        pd.ub = lp.ub0;
        pd.rhs = lp.rhs0;
        pd.cost = cost.data();
        pd.colstat = colstat.data();
        pd.lpdata = &lp;
        pd.ipdata = &ip;
        pd.cwork = cwork.data();
        pd.isbin = cwork.data() + M + N; /* the last N bytes */
        pd.cgraph = graph;
        pd.rowtag = rowtag.data();
        pd.rowtag2 = rowtag2.data();
        pd.coltag = coltag.data();
        pd.ilist = ilist.data();
        pd.stack = &stack;
        pd.pam = &pam;
        pd.probe_ok = pd.switch_a = pd.switch_b = pd.switch_c = 1;
        pd.ontop = 1;
        pd.rowstat = rowstat.data();
        pd.colwork = colwork.data();
        pd.rowwork = rowwork.data();
        pd.xnz_list = xnz.data();
        pam.coef_zero_tol = 1e-10;
        pam.feas_tol = 1e-7;
        pam.inttol = 1e-6;

        sz.ncons = m;
        sz.nvars = n;
        sz.model = model;
        const lmat *ac = lp.acol;
        uint8_t *intcand = mippre_intcand(&pd);
        for (int j = 0; j < n; ++j) {
            int cnt = 0;
            for (int p = ac->adjlist[j]; p < ac->adjlist[j + 1]; ++p) cnt += ac->vals[p] != 0.0;
            colstat[j] = cnt;
            sz.nnz += cnt;
            const int e = ip.col2int[j];
            if (e >= 0) {
                ++sz.nint;
                intcand[j] = 1;
                if (ip.ilb[e] == 0 && ip.iub[e] == 1) {
                    pd.isbin[j] = 1;
                    ++sz.nbin;
                }
            }
        }
        if (!allocate_poststack(&stack, cap >= 0 ? cap : 3 * (n + m))) return 2001;
        stack.ncols = stack.nred = n;
        stack.table = POST_TABLE_MIP;
        stack.colflags = lp.cflag;
        return 0;
    }

    /* Both matrices hold the same live entries (value nonzero, row and
     * column live), each vector's live indices increasing. */
    testing::AssertionResult consistent() const
    {
        const int nr = lp.arow->nvec, nc = lp.acol->nvec;
        auto row_live = [&](int i) { return !(lp.rflag[i] & LPD_RF_REMOVED); };
        std::vector<std::vector<std::pair<int, double>>> bycol(nc);
        for (int i = 0; i < nr; ++i) {
            if (!row_live(i)) continue;
            int last = -1;
            for (int p = lp.arow->adjlist[i]; p < lp.arow->adjlist[i + 1]; ++p) {
                const int j = lp.arow->subs[p];
                if (lp.arow->vals[p] == 0.0 || colstat[j] < 0) continue;
                if (j <= last) return testing::AssertionFailure() << "row " << i << " out of order";
                last = j;
                bycol[j].push_back({i, lp.arow->vals[p]});
            }
        }
        for (int j = 0; j < nc; ++j) {
            if (colstat[j] < 0) continue;
            std::vector<std::pair<int, double>> c;
            for (int p = lp.acol->adjlist[j]; p < lp.acol->adjlist[j + 1]; ++p) {
                const int i = lp.acol->subs[p];
                if (lp.acol->vals[p] != 0.0 && i < nr && row_live(i)) c.push_back({i, lp.acol->vals[p]});
            }
            for (size_t q = 1; q < c.size(); ++q)
                if (c[q].first <= c[q - 1].first) return testing::AssertionFailure() << "column " << j << " out of order";
            if (c != bycol[j]) return testing::AssertionFailure() << "column " << j << " differs from the rows";
        }
        return testing::AssertionSuccess();
    }
};

}  // namespace mippre_fx

#endif
