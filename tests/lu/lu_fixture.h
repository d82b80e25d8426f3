/* Test fixtures for the sparse LU engine: a column-stored matrix that serves
 * the column callback, random sparse bases and a plain sparse reference. */
#ifndef KORVA_TESTS_LU_FIXTURE_H
#define KORVA_TESTS_LU_FIXTURE_H

#include <math.h>

#include <algorithm>
#include <random>
#include <vector>

#include "lu/slu.h"

namespace lutest {

struct Matrix {
    int n = 0;                          /* rows */
    std::vector<std::vector<int>> ind;  /* per column */
    std::vector<std::vector<double>> val;
    int calls = 0;
    std::vector<int> calls_per_col;

    void add_col(std::vector<int> i, std::vector<double> v) {
        ind.push_back(std::move(i));
        val.push_back(std::move(v));
        calls_per_col.push_back(0);
    }
    int ncols() const { return static_cast<int>(ind.size()); }
};

inline int datacol(void *ud, int col, int **ind, double **val) {
    Matrix *m = static_cast<Matrix *>(ud);
    m->calls += 1;
    m->calls_per_col[col] += 1;
    *ind = m->ind[col].data();
    *val = m->val[col].data();
    return static_cast<int>(m->ind[col].size());
}

/* Identity basis columns 0..n-1. */
inline Matrix identity(int n) {
    Matrix m;
    m.n = n;
    for (int j = 0; j < n; ++j) m.add_col({j}, {1.0});
    return m;
}

/* Random sparse nonsingular matrix: a permuted diagonal of magnitude 2..4
 * plus `extra` off-diagonal entries per column of magnitude below 1,
 * some columns kept as singletons. */
inline Matrix random_basis(int n, int extra, unsigned seed, double singleton_share = 0.2) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::vector<int> perm(n);
    for (int i = 0; i < n; ++i) perm[i] = i;
    std::shuffle(perm.begin(), perm.end(), rng);
    Matrix m;
    m.n = n;
    for (int j = 0; j < n; ++j) {
        std::vector<int> ii{perm[j]};
        std::vector<double> vv{(u(rng) < 0 ? -1.0 : 1.0) * (2.0 + fabs(u(rng)) * 2.0)};
        if (std::uniform_real_distribution<double>(0, 1)(rng) >= singleton_share) {
            int k = std::min(extra, n - 1);
            for (int t = 0; t < k; ++t) {
                int r = static_cast<int>(rng() % n);
                if (std::find(ii.begin(), ii.end(), r) != ii.end()) continue;
                ii.push_back(r);
                vv.push_back(u(rng) * 0.9 / (extra > 0 ? sqrt(static_cast<double>(extra)) : 1.0));
            }
        }
        m.add_col(ii, vv);
    }
    return m;
}

/* y = B x, B the columns named by head. */
inline std::vector<double> mul(const Matrix &m, const std::vector<int> &head, const std::vector<double> &x) {
    std::vector<double> y(m.n, 0.0);
    for (size_t k = 0; k < head.size(); ++k) {
        int c = head[k];
        for (size_t t = 0; t < m.ind[c].size(); ++t) y[m.ind[c][t]] += m.val[c][t] * x[k];
    }
    return y;
}

/* y = B' x. */
inline std::vector<double> mult(const Matrix &m, const std::vector<int> &head, const std::vector<double> &x) {
    std::vector<double> y(head.size(), 0.0);
    for (size_t k = 0; k < head.size(); ++k) {
        int c = head[k];
        double s = 0.0;
        for (size_t t = 0; t < m.ind[c].size(); ++t) s += m.val[c][t] * x[m.ind[c][t]];
        y[k] = s;
    }
    return y;
}

inline double norm_inf(const std::vector<double> &v) {
    double s = 0.0;
    for (double a : v) s = std::max(s, fabs(a));
    return s;
}

/* Relative residual of B x = b (or B' x = b), scaled by the largest
 * entry of B. */
inline double residual(const Matrix &m, const std::vector<int> &head, const std::vector<double> &x,
                       const std::vector<double> &b, bool transposed) {
    std::vector<double> r = transposed ? mult(m, head, x) : mul(m, head, x);
    double d = 0.0;
    for (size_t i = 0; i < r.size(); ++i) d = std::max(d, fabs(r[i] - b[i]));
    double bmax = 1.0;
    for (int c : head)
        for (double v : m.val[c]) bmax = std::max(bmax, fabs(v));
    return d / (1.0 + norm_inf(b) + bmax * norm_inf(x));
}

/* A sparse vector for the engine, with index room n+1. */
struct Vec {
    std::vector<int> ind;
    std::vector<double> val;
    sparsv v{};
    explicit Vec(int n) : ind(n + 1, 0), val(n + 1, 0.0) {
        v.ind = ind.data();
        v.val = val.data();
    }
    void set_sparse(const std::vector<std::pair<int, double>> &e) {
        v.nnz = static_cast<int>(e.size());
        for (size_t k = 0; k < e.size(); ++k) {
            ind[k] = e[k].first;
            val[k] = e[k].second;
        }
    }
    void set_dense(const std::vector<double> &d) {
        v.nnz = -1;
        for (size_t i = 0; i < d.size(); ++i) val[i] = d[i];
    }
    /* Dense view of a result; scattered results read through scatval. */
    std::vector<double> dense(int n) const {
        std::vector<double> d(n, 0.0);
        if (v.nnz < 0) {
            for (int i = 0; i < n; ++i) d[i] = val[i];
        } else if (sparsv_scattered(&v) && v.aux) {
            for (int k = 0; k < v.nnz; ++k) d[ind[k]] = sparsv_scatval(&v)[ind[k]];
        } else {
            for (int k = 0; k < v.nnz; ++k) d[ind[k]] = val[k];
        }
        return d;
    }
};

/* The engine's scatter arrays must be zero between calls. */
inline bool work_clear(const slu *e) {
    const sparsv *w[] = {e->w_btran, e->w_ftran, e->w_ftran2, e->w_ftran3};
    for (const sparsv *v : w)
        for (int i = 0; i <= e->n; ++i)
            if (v->val[i] != 0.0) return false;
    return true;
}

inline std::vector<std::pair<int, double>> random_sparse(int n, int k, std::mt19937 &rng) {
    std::vector<std::pair<int, double>> e;
    std::vector<char> seen(n, 0);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int t = 0; t < k; ++t) {
        int i = static_cast<int>(rng() % n);
        if (seen[i]) continue;
        seen[i] = 1;
        e.push_back({i, u(rng) + (u(rng) < 0 ? -0.5 : 0.5)});
    }
    return e;
}

}  // namespace lutest

#endif
