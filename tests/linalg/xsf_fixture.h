/* Small helpers for the tests of the sparse LDL' kit: column forms of
 * patterns and matrices, grid and random matrices, Hessians of real QPs. */
#ifndef KORVA_TESTS_LINALG_XSF_FIXTURE_H
#define KORVA_TESTS_LINALG_XSF_FIXTURE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "linalg/xsf/xsf.h"
#include "qp_fixture.h"

namespace xsffix {

/* Zero-based compressed columns. */
struct Csc {
    int n = 0;
    std::vector<int> beg{0}, ind;
    std::vector<double> val;
};

/* Full symmetric matrix from entries (i, j, v) given once per pair (either
 * triangle); the diagonal entries as given. */
inline Csc symmetric(int n, const std::vector<std::tuple<int, int, double>> &entries)
{
    std::vector<std::map<int, double>> cols(n);
    for (auto [i, j, v] : entries) {
        cols[j][i] = v;
        cols[i][j] = v;
    }
    Csc a;
    a.n = n;
    for (int j = 0; j < n; ++j) {
        for (auto [i, v] : cols[j]) {
            a.ind.push_back(i);
            a.val.push_back(v);
        }
        a.beg.push_back(static_cast<int>(a.ind.size()));
    }
    return a;
}

inline Csc from_dense(int n, const std::vector<double> &d)
{
    std::vector<std::tuple<int, int, double>> e;
    for (int j = 0; j < n; ++j)
        for (int i = j; i < n; ++i)
            if (d[static_cast<size_t>(i) * n + j] != 0.0 || i == j) e.emplace_back(i, j, d[static_cast<size_t>(i) * n + j]);
    return symmetric(n, e);
}

/* k x k grid Laplacian (5-point), or k^3 with 7 points. */
inline Csc grid2d(int k, double diag = 4.0)
{
    std::vector<std::tuple<int, int, double>> e;
    for (int x = 0; x < k; ++x)
        for (int y = 0; y < k; ++y) {
            const int v = x * k + y;
            e.emplace_back(v, v, diag);
            if (x + 1 < k) e.emplace_back(v + k, v, -1.0);
            if (y + 1 < k) e.emplace_back(v + 1, v, -1.0);
        }
    return symmetric(k * k, e);
}

inline Csc grid3d(int k)
{
    std::vector<std::tuple<int, int, double>> e;
    for (int x = 0; x < k; ++x)
        for (int y = 0; y < k; ++y)
            for (int z = 0; z < k; ++z) {
                const int v = (x * k + y) * k + z;
                e.emplace_back(v, v, 6.0);
                if (x + 1 < k) e.emplace_back(v + k * k, v, -1.0);
                if (y + 1 < k) e.emplace_back(v + k, v, -1.0);
                if (z + 1 < k) e.emplace_back(v + 1, v, -1.0);
            }
    return symmetric(k * k * k, e);
}

/* Seeded random symmetric matrix with a full diagonal, diagonally dominant
 * (positive definite) when dominant is set. */
inline Csc random_sym(int n, double density, unsigned seed, bool dominant = true)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0), p(0.0, 1.0);
    std::vector<std::tuple<int, int, double>> e;
    std::vector<double> rowsum(n, 0.0);
    for (int j = 0; j < n; ++j)
        for (int i = j + 1; i < n; ++i)
            if (p(rng) < density) {
                const double v = u(rng);
                e.emplace_back(i, j, v);
                rowsum[i] += std::fabs(v);
                rowsum[j] += std::fabs(v);
            }
    for (int i = 0; i < n; ++i) e.emplace_back(i, i, dominant ? rowsum[i] + 1.0 + p(rng) : u(rng));
    return symmetric(n, e);
}

/* Hessian of the objective of a Maros-Meszaros QP over the variables that
 * occur in its terms. */
inline Csc hessian(const std::string &name)
{
    qpfix::Env e;
    Csc a;
    if (KXreadMPSFile(e.m, qpfix::qps_path(name).c_str(), 0) != 0) {
        ADD_FAILURE() << name;
        return a;
    }
    KXmodel m = e.m;
    std::vector<int> id(m->n_vars, -1);
    int n = 0;
    std::vector<std::tuple<int, int, double>> t;
    for (int k = 0; k < m->qc_nnz; ++k) {
        if (m->qc_rows[k] != -1) continue;
        for (int c : {m->qc_cols1[k], m->qc_cols2[k]})
            if (id[c] < 0) id[c] = n++;
        t.emplace_back(m->qc_cols1[k], m->qc_cols2[k], m->qc_coef[k]);
    }
    std::vector<std::tuple<int, int, double>> e2;
    for (auto [i, j, v] : t) e2.emplace_back(id[i], id[j], v);
    return symmetric(n, e2);
}

inline xsf_spmat *make(const Csc &a, int *err = nullptr)
{
    int st = 0;
    xsf_spmat *m = xsf_spmat_new(a.n, a.n, a.ind.data(), a.beg.data(), a.val.data(), &st);
    if (err) *err = st;
    return m;
}

/* A factor object through both phases. */
struct Factor {
    xsf_ldlnp *f = nullptr;
    int status = 0, type = 0;
    explicit Factor(const Csc &a, const double *q = nullptr)
    {
        xsf_spmat *m = make(a, &status);
        if (!m) return;
        f = xsf_ldlblk_new(m, a.n, &status);
        xsf_spmat_dispose(&m);
        if (!status) status = xsf_ldlblk_symfact(f, 0);
        if (!status) status = xsf_ldlblk_numfact(f, q, &type);
    }
    ~Factor() { xsf_ldlblk_dispose(&f); }
    Factor(const Factor &) = delete;
    Factor &operator=(const Factor &) = delete;
};

/* L·D·L' against P'AP + diag(lift) through products with seeded random
 * vectors: the largest difference relative to the size of |P'AP|·|x|. */
inline double residual(const Csc &a, const xsf_ldlnp *f, int nvec = 4)
{
    const int n = f->n;
    const xsf_ldlnp_np *np = f->np;
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    double worst = 0.0;
    for (int v = 0; v < nvec; ++v) {
        std::vector<double> x(n), y1(n, 0.0), scale(n, 0.0), z(n, 0.0), y2(n, 0.0);
        for (double &t : x) t = u(rng);
        for (int j = 0; j < n; ++j)
            for (int p = a.beg[j]; p < a.beg[j + 1]; ++p) {
                const int pi = f->invp0[a.ind[p]], pj = f->invp0[j];
                y1[pi] += a.val[p] * x[pj];
                scale[pi] += std::fabs(a.val[p] * x[pj]);
            }
        for (int k = 0; k < f->nlift; ++k) {
            y1[f->lift_col[k]] += f->lift_add[k] * x[f->lift_col[k]];
            scale[f->lift_col[k]] += std::fabs(f->lift_add[k] * x[f->lift_col[k]]);
        }
        for (int k = 0; k < n; ++k) {
            double s = 0.0;
            for (int p = np->xlnz[k]; p < np->xlnz[k + 1]; ++p) s += np->lnz[p] * x[np->lrow[p]];
            z[k] = s * f->ds[k];
        }
        for (int k = 0; k < n; ++k)
            for (int p = np->xlnz[k]; p < np->xlnz[k + 1]; ++p) y2[np->lrow[p]] += np->lnz[p] * z[k];
        double smax = 0.0;
        for (double s : scale) smax = std::fmax(smax, s);
        for (int i = 0; i < n; ++i) worst = std::fmax(worst, std::fabs(y1[i] - y2[i]) / (smax > 0 ? smax : 1.0));
    }
    return worst;
}

/* Value of L(i, j) in pivot order (0 off the structure). */
inline double lval(const xsf_ldlnp *f, int i, int j)
{
    for (int p = f->np->xlnz[j]; p < f->np->xlnz[j + 1]; ++p)
        if (f->np->lrow[p] == i) return f->np->lnz[p];
    return 0.0;
}

}  // namespace xsffix

#endif
