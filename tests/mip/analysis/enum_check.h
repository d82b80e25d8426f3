/* Checks on the working model after a reformulation: its points against
 * the enumerated points of the model before, and the search's copies
 * (row-wise matrix, right-hand sides, activity data) against the model. */
#ifndef KORVA_TESTS_MIP_ANALYSIS_ENUM_CHECK_H
#define KORVA_TESTS_MIP_ANALYSIS_ENUM_CHECK_H

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "analysis_fixture.h"
#include "mip/data/mip_fixture.h"
#include "mip/nodes/model_calls.h"

namespace anafx {

/* x satisfies the rows and the bounds of the model as it is now. */
inline bool feasible_now(KXmodel model, const std::vector<int> &x)
{
    const mipfx::LPData d(model);
    std::vector<double> act(d.m, 0.0);
    for (int j = 0; j < d.n; ++j) {
        if (x[j] < d.lo[j] - 1e-9 || x[j] > d.up[j] + 1e-9) return false;
        for (int t = d.beg[j]; t < d.beg[j] + d.len[j]; ++t) act[d.row[t]] += d.val[t] * x[j];
    }
    for (int i = 0; i < d.m; ++i) {
        const double tol = 1e-7 * (1 + std::fabs(d.b[i]));
        const char t = d.rt[i];
        if ((t == 'L' && act[i] > d.b[i] + tol) || (t == 'G' && act[i] < d.b[i] - tol) ||
            (t == 'E' && std::fabs(act[i] - d.b[i]) > tol))
            return false;
    }
    return true;
}

/* The search's copies agree with the working model entry by entry, and the
 * stored activity data with a recomputation. */
inline testing::AssertionResult copies_agree(bnb &b)
{
    lpdata &lp = b.lpdata;
    const mipfx::LPData d(b.model);
    for (int i = 0; i < lp.m; ++i) {
        if (std::fabs(b.row_rhs[i] - d.b[i]) > 1e-12)
            return testing::AssertionFailure() << "rhs of row " << i << ": " << b.row_rhs[i] << " vs " << d.b[i];
        for (int q = lp.arow->adjlist[i]; q < lp.arow->adjlist[i + 1]; ++q) {
            const int j = lp.arow->subs[q] < 0 ? ~lp.arow->subs[q] : lp.arow->subs[q];
            const double mv = bnb_model_coef(&b, j, i);
            if (std::fabs(mv - lp.arow->vals[q]) > 1e-12)
                return testing::AssertionFailure() << "a(" << i << "," << j << "): " << lp.arow->vals[q] << " vs " << mv;
        }
        if (lp.rflag[i] & LPD_RF_UNSAFE) continue;
        int nt, fmax, fmin;
        double rmax, rmin;
        lpdata_setup_rowbounds_irow2(&lp, b.row_rhs, b.col_lb, b.col_ub, b.ipdata.col2int, b.ipdata.ilb, b.ipdata.iub, i,
                                     nullptr, -1, &nt, &fmax, &fmin, &rmax, &rmin, nullptr);
        if (nt != lp.rnterm[i] || fmax != lp.rnfin_max[i] || fmin != lp.rnfin_min[i] ||
            std::fabs(rmax - lp.rres_max[i]) > 1e-7 * (1 + std::fabs(rmax)) ||
            std::fabs(rmin - lp.rres_min[i]) > 1e-7 * (1 + std::fabs(rmin)))
            return testing::AssertionFailure() << "activity data of row " << i;
    }
    if (lp.acol) {
        for (int j = 0; j < lp.n; ++j)
            for (int q = lp.acol->adjlist[j]; q < lp.acol->adjlist[j + 1]; ++q) {
                const double mv = bnb_model_coef(&b, j, lp.acol->subs[q]);
                if (std::fabs(mv - lp.acol->vals[q]) > 1e-12)
                    return testing::AssertionFailure() << "column copy of " << j;
            }
    }
    return testing::AssertionSuccess();
}

inline std::vector<int> int_bounds(const std::vector<double> &v)
{
    std::vector<int> r(v.size());
    for (size_t j = 0; j < v.size(); ++j) r[j] = static_cast<int>(v[j]);
    return r;
}

}  // namespace anafx

#endif
