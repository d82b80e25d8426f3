/* Small models with quadratic rows for the quadratic-matrix tests. */
#ifndef KORVA_TESTS_LINALG_QC_MODEL_H
#define KORVA_TESTS_LINALG_QC_MODEL_H

#include <algorithm>
#include <vector>

#include "qp_fixture.h"

namespace qcfix {

struct Term {
    int row, i, j;
    double c;
};

/* An LP with n_cons 'L' rows, n_vars columns, no linear coefficients,
 * then the quadratic terms (none: nothing loaded). */
inline int load(KXmodel m, int n_cons, int n_vars, const std::vector<Term> &terms, int sense = 1)
{
    std::vector<double> c(n_vars, 0.0), b(n_cons, 1.0), l(n_vars, -10.0), u(n_vars, 10.0);
    std::vector<char> types(n_cons + 1, 'L');
    types[n_cons] = 0;
    std::vector<int> beg(n_vars + 1, 0);
    int dummy_i = 0;
    double dummy_d = 0;
    int rc = KXloadLPData(m, n_cons, n_vars, sense, 0.0, c.data(), b.data(), types.data(), 0, beg.data(),
                          nullptr, &dummy_d, &dummy_i, l.data(), u.data());
    if (rc || terms.empty()) return rc;
    std::vector<int> r, i, j;
    std::vector<double> v;
    for (const Term &t : terms) {
        r.push_back(t.row);
        i.push_back(t.i);
        j.push_back(t.j);
        v.push_back(t.c);
    }
    return KXloadQCData(m, static_cast<int>(terms.size()), r.data(), i.data(), j.data(), v.data());
}

/* Coefficients of all stored terms, in stored order. */
inline std::vector<double> coefs(KXmodel m) { return {m->qc_coef, m->qc_coef + m->qc_nnz}; }

}  // namespace qcfix

#endif
