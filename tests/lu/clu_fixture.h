/* Helpers for the built-in LU engine's tests: column records over a test
 * matrix, an engine factorised on a basis, and dense views of work vectors
 * whose arrays the solves may exchange. */
#ifndef KORVA_TESTS_LU_CLU_FIXTURE_H
#define KORVA_TESTS_LU_CLU_FIXTURE_H

#include <vector>

#include "lu/clu.h"
#include "lu_fixture.h"

namespace lutest {

/* Column records that point into a Matrix (which must outlive them). */
inline std::vector<colrec> colrecs(Matrix &m) {
    std::vector<colrec> c(m.ncols());
    for (int j = 0; j < m.ncols(); ++j) {
        c[j].len = static_cast<int>(m.ind[j].size());
        c[j].ind = m.ind[j].data();
        c[j].xref = nullptr;
        c[j].val = m.val[j].data();
    }
    return c;
}

/* A work vector whose arrays live here; a solve may exchange them with
 * another vector's, so results are read through the record's pointers. */
struct Wv {
    std::vector<int> ind;
    std::vector<double> val;
    sparsv v{};
    explicit Wv(int n) : ind(n + 1, 0), val(n + 1, 0.0) {
        v.ind = ind.data();
        v.val = val.data();
    }
    void sparse(const std::vector<std::pair<int, double>> &e) {
        v.nnz = static_cast<int>(e.size());
        for (size_t k = 0; k < e.size(); ++k) {
            v.ind[k] = e[k].first;
            v.val[k] = e[k].second;
        }
    }
    void dense(const std::vector<double> &d) {
        v.nnz = -1;
        for (size_t i = 0; i < d.size(); ++i) v.val[i] = d[i];
    }
    std::vector<double> get(int n) const {
        std::vector<double> d(n, 0.0);
        if (v.nnz < 0) {
            for (int i = 0; i < n; ++i) d[i] = v.val[i];
        } else {
            for (int k = 0; k < v.nnz; ++k) d[v.ind[k]] += v.val[k];
        }
        return d;
    }
};

/* The scratch of the solves is all zero between calls. */
inline bool clu_scratch_clear(const clu *c) {
    for (int i = 0; i < c->m; ++i)
        if (c->dwork[i] != 0.0 || c->mark[i] != 0) return false;
    for (int t = 0; t <= c->etamax; ++t)
        if (c->etacnt[t] != 0 || c->etasum[t] != 0.0) return false;
    return true;
}

}  // namespace lutest

#endif
