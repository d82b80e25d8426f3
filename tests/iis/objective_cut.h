/* The objective cut that makes a model with a known optimum f* infeasible,
 * shared by the IIS tests and benchmark: the row "IISCUT",
 * sum c_j x_j <= f* - 0.01 max(1, |f*|). */
#ifndef KORVA_TESTS_IIS_OBJECTIVE_CUT_H
#define KORVA_TESTS_IIS_OBJECTIVE_CUT_H

#include <algorithm>
#include <cmath>
#include <vector>

#include "korva.h"

namespace iis_test {

/* Adds the cut to m; its row index, or -1 when it could not be added. */
inline int add_objective_cut(KXmodel m, double fstar)
{
    int n = 0;
    if (KXgetInfo(m, KX_IINFO_NUM_VARS, &n) != 0) return -1;
    std::vector<double> c(n);
    KXgetLPData(m, nullptr, nullptr, c.data(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    std::vector<int> cols;
    std::vector<double> vals;
    for (int j = 0; j < n; ++j)
        if (c[j] != 0.0) {
            cols.push_back(j);
            vals.push_back(c[j]);
        }
    const int beg[2] = {0, static_cast<int>(cols.size())};
    const double rhs = fstar - 0.01 * std::max(1.0, std::fabs(fstar));
    const char *names[1] = {"IISCUT"};
    if (KXaddConstraints(m, 1, "L", names, beg, vals.data(), cols.data(), &rhs) != 0) return -1;
    int r = 0;
    KXgetInfo(m, KX_IINFO_NUM_CONS, &r);
    return r - 1;
}

}  // namespace iis_test

#endif /* KORVA_TESTS_IIS_OBJECTIVE_CUT_H */
