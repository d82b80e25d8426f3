/* A presolve sweep built from the toolkit's reductions, repeated until a
 * round changes nothing, and the reduced model it leaves: loaded as a model
 * with a renumbering record on the stack, so that its points replay to
 * points of the original model. */
#ifndef KORVA_TESTS_PRESOLVE_PRESOLVE_SWEEP_H
#define KORVA_TESTS_PRESOLVE_PRESOLVE_SWEEP_H

#include <climits>
#include <string>
#include <vector>

#include "presolve/mip_presolve_fixture.h"

namespace mippre_fx {

struct SweepResult {
    int rc = 0;        /* 0, or the first result above 2 (or a negative status) */
    int rounds = 0;
    std::string where; /* the call that stopped the sweep */
};

inline bool above2(int rc) { return static_cast<unsigned>(rc) > 2u; }

/* Live rows, columns and nonzeros of the working data. */
inline void live_size(const Work &w, int *rows, int *cols, int *nnz)
{
    *rows = *cols = *nnz = 0;
    for (int j = 0; j < w.n; ++j) *cols += w.colstat[j] >= 0;
    for (int i = 0; i < w.lp.m; ++i) {
        if (w.lp.rflag[i] & LPD_RF_REMOVED) continue;
        ++*rows;
        for (int p = w.lp.arow->adjlist[i]; p < w.lp.arow->adjlist[i + 1]; ++p)
            *nnz += w.lp.arow->vals[p] != 0.0 && w.colstat[w.lp.arow->subs[p]] >= 0;
    }
}

inline SweepResult sweep(Work &w, int max_rounds = 20)
{
    SweepResult res;
    const int cap = std::max(w.n, w.m) + 1;
    std::vector<int> worklist(cap), p(2 * w.n + 2), rowwork(2 * w.m + 2), pairwork(w.m + w.n + 1);
    std::vector<double> q(2 * w.n + w.m + 2);
    std::vector<int> rows;
    std::vector<double> vals;
    auto stop = [&](int rc, const char *what) {
        res.rc = rc;
        res.where = what;
        return res;
    };
    for (res.rounds = 0; res.rounds < max_rounds;) {
        ++res.rounds;
        int r0, c0, n0;
        live_size(w, &r0, &c0, &n0);
        int status = 0;
        int rc = mip_rowclass(&w.pd, &w.stack, &w.pam, &w.sz, p.data(), q.data(), &status, 0, 0);
        if (rc) return stop(rc, "mip_rowclass");
        if (status < 0) return stop(-1, "mip_rowclass status");
        for (int i = 0; i < w.lp.m; ++i) {
            if ((w.lp.rflag[i] & LPD_RF_REMOVED) || w.lp.rtype[i] != LPD_ROW_E || w.lp.rnterm[i] != 2) continue;
            rc = mip_eli_doubleton(&w.pd, &w.stack, &w.pam, &w.sz, i, nullptr, nullptr, worklist.data(), cap, 1, 1);
            if (above2(rc)) return stop(rc, "mip_eli_doubleton");
        }
        for (int j = 0; j < w.n; ++j) {
            if (w.colstat[j] < 1 || w.colstat[j] > 20) continue;
            rc = mip_check_singleton_col(&w.pd, &w.stack, &w.pam, &w.sz, 1, j, 1, cap, worklist.data(), nullptr,
                                         nullptr);
            if (above2(rc)) return stop(rc, "mip_check_singleton_col");
        }
        for (int j = 0; j < w.n; ++j) {
            if (w.colstat[j] < 0) continue;
            rows.clear();
            vals.clear();
            for (int t = w.lp.acol->adjlist[j]; t < w.lp.acol->adjlist[j + 1]; ++t) {
                rows.push_back(w.lp.acol->subs[t]);
                vals.push_back(w.lp.acol->vals[t]);
            }
            int count = 0;
            rc = check_sing_rows(&w.pd, &w.stack, &w.pam, &w.sz, j, static_cast<int>(rows.size()), rows.data(),
                                 vals.data(), nullptr, nullptr, &count, nullptr, worklist.data(), cap, 0, 20, 0);
            if (above2(rc)) return stop(rc, "check_sing_rows");
        }
        rc = mip_find_ints_scale(&w.pd, &w.stack, &w.pam, &w.sz, mippre_intcand(&w.pd), rowwork.data(), pairwork.data(),
                                 1);
        if (above2(rc)) return stop(rc, "mip_find_ints_scale");
        remove_zeros_a(&w.lp, w.colstat.data(), 1);
        int r1, c1, n1;
        live_size(w, &r1, &c1, &n1);
        if (r1 == r0 && c1 == c0 && n1 == n0) break;
    }
    return res;
}

/* The reduced model: live rows and columns, with the renumbering record
 * pushed and nred set. */
struct Reduced {
    std::vector<int> colmap; /* reduced column -> original column */
    std::vector<char> vtype;
    int n = 0, m = 0;
};

inline int load_reduced(Work &w, KXmodel target, Reduced *red)
{
    std::vector<int> rowmap(w.lp.m, -1);
    std::vector<double> rhs;
    std::string types;
    for (int i = 0; i < w.lp.m; ++i) {
        if ((w.lp.rflag[i] & LPD_RF_REMOVED) || w.lp.rtype[i] == LPD_ROW_N) continue;
        rowmap[i] = static_cast<int>(rhs.size());
        rhs.push_back(w.pd.rhs[i]);
        types += w.lp.rtype[i] == LPD_ROW_E ? 'E' : w.lp.rtype[i] == LPD_ROW_L ? 'L' : 'G';
    }
    std::vector<int> newcol(w.n, -1);
    std::vector<double> cost, lb, ub;
    red->colmap.clear();
    red->vtype.clear();
    for (int j = 0; j < w.n; ++j) {
        if (w.colstat[j] < 0) continue;
        newcol[j] = static_cast<int>(red->colmap.size());
        red->colmap.push_back(j);
        cost.push_back(w.cost[j]);
        const int e = w.ip.col2int[j];
        if (e >= 0) {
            const int il = w.ip.ilb[e], iu = w.ip.iub[e];
            lb.push_back(il <= -2147483646 ? -1e30 : il);
            ub.push_back(iu >= 2147483645 ? 1e30 : iu);
            red->vtype.push_back(il == 0 && iu == 1 ? 'B' : 'I');
        } else {
            lb.push_back(w.pd.lb[j] <= -1e28 ? -1e30 : w.pd.lb[j]);
            ub.push_back(w.pd.ub[j] >= 1e28 ? 1e30 : w.pd.ub[j]);
            red->vtype.push_back('C');
        }
    }
    red->n = static_cast<int>(red->colmap.size());
    red->m = static_cast<int>(rhs.size());
    std::vector<std::vector<std::pair<int, double>>> cols(red->n);
    for (int i = 0; i < w.lp.m; ++i) {
        if (rowmap[i] < 0) continue;
        for (int p = w.lp.arow->adjlist[i]; p < w.lp.arow->adjlist[i + 1]; ++p) {
            const int j = w.lp.arow->subs[p];
            if (w.lp.arow->vals[p] != 0.0 && newcol[j] >= 0) cols[newcol[j]].push_back({rowmap[i], w.lp.arow->vals[p]});
        }
    }
    std::vector<int> beg{0}, idx;
    std::vector<double> val;
    for (const auto &c : cols) {
        for (const auto &e : c) idx.push_back(e.first), val.push_back(e.second);
        beg.push_back(static_cast<int>(idx.size()));
    }
    if (idx.empty()) idx.push_back(0), val.push_back(0.0);
    int rc = KXloadLPData(target, red->m, red->n, w.lp.objsense, w.lp.objconst, cost.data(), rhs.data(),
                          types.c_str(), beg.back(), beg.data(), nullptr, val.data(), idx.data(), lb.data(),
                          ub.data());
    if (rc == 0 && red->n > 0) {
        std::string vt(red->vtype.begin(), red->vtype.end());
        rc = KXloadVarType(target, vt.c_str());
    }
    if (rc) return rc;
    /* renumbering record: reduced column t is original column colmap[t] */
    int *ip = get_post_stack_ispace(&w.stack, red->n + 2);
    if (!ip) return 2001;
    for (int t = 0; t < red->n; ++t) ip[t] = red->colmap[t];
    ip[red->n] = red->n;
    ip[red->n + 1] = POST_RENUMBER;
    w.stack.nred = red->n;
    return 0;
}

}  // namespace mippre_fx

#endif
