/* Extreme eigenvalues of the quadratic matrix of a row and of the simplex
 * basis by implicitly restarted Lanczos in reverse communication, with the
 * products supplied here; and the singularity probe of a quadratic matrix
 * that the eigen-solver could not resolve. */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "env/memory.h"
#include "linalg/dense_util.h"
#include "linalg/qc_eigen.h"
#include "linalg/qc_services.h"
#include "model/model.h"
#include "model/model_stats.h"
#include "simplex/glp.h"

extern "C" {
void dsaupd_c(int *ido, const char *bmat, int n, const char *which, int nev, double tol, double *resid,
              int ncv, double *v, int ldv, int *iparam, int *ipntr, double *workd, double *workl,
              int lworkl, int *info);
void dseupd_c(int rvec, const char *howmny, const int *select, double *d, double *z, int ldz, double sigma,
              const char *bmat, int n, const char *which, int nev, double tol, double *resid, int ncv,
              double *v, int ldv, int *iparam, int *ipntr, double *workd, double *workl, int lworkl,
              int *info);
}

using korva_dense::Buffer;

#if defined(KORVA_TEST_HOOKS)
thread_local int kxi_test_eigs_ncv = 0;
#endif

const char *kxi_qtype(int code)
{
    switch (code) {
    case KXI_QTYPE_POSDEF: return "positive definite";
    case KXI_QTYPE_NEGDEF: return "negative definite";
    case KXI_QTYPE_POSSEMIDEF: return "positive semidefinite";
    case KXI_QTYPE_NEGSEMIDEF: return "negative semidefinite";
    default: return "indefinite";
    }
}

/* ---- products --------------------------------------------------------------- */

int cla_CalcQx(int nterms, const double *coef, const int *index1, const int *index2, int n, const double *x,
               double *y, int *work)
{
    std::memset(y, 0, sizeof(double) * static_cast<size_t>(n));
    int *marks = work + 2 * static_cast<size_t>(n), *seen = work + 3 * static_cast<size_t>(n);
    std::memset(marks, 0, sizeof(int) * static_cast<size_t>(n));
    int nseen = 0;
    for (int k = 0; k < nterms; ++k) {
        const int i = index1[k], j = index2[k];
        y[i] += coef[k] * x[j];
        if (i != j) y[j] += coef[k] * x[i];
        for (int v : {i, j})
            if (!marks[v] && nseen < n) marks[v] = 1, seen[nseen++] = v;
    }
    return 0;
}

double cla_CalcxQx(int nterms, const double *coef, const int *index1, const int *index2, int n,
                   const double *x, double *out, int *work, int offset)
{
    int *marks = work + 2 * static_cast<size_t>(n), *seen = work + 3 * static_cast<size_t>(n);
    std::memset(marks, 0, sizeof(int) * static_cast<size_t>(n));
    int nseen = 0;
    double v = 0.0;
    for (int k = 0; k < nterms; ++k) {
        const int i = index1[k], j = index2[k];
        const double xi = x[offset + i], xj = x[offset + j];
        v += i == j ? coef[k] * xi * xi : 2.0 * coef[k] * xi * xj;
        for (int u : {i, j})
            if (!marks[u] && nseen < n) marks[u] = 1, seen[nseen++] = u;
    }
    if (out) *out = v;
    return v;
}

namespace {

/* y = Q x for quadratic row position p with a scratch of 4 n_vars ints. */
void row_product(KXmodel m, int p, const double *x, double *y, int *scratch)
{
    const int beg = m->qc_row_beg[p];
    cla_CalcQx(m->qc_row_len[p], m->qc_coef + beg, m->qc_cols1 + beg, m->qc_cols2 + beg, m->n_vars, x, y,
               scratch);
}

}  // namespace

int kxi_calc_Qx(KXmodel m, int p, const double *x, double *y)
{
    if (!m || !x || !y) return KXERR_ILLEGAL_NULL_POINTER;
    if (m->qc_nnz == 0) return KXERR_QC_DATA_NOT_LOADED;
    if (p < 0 || p >= m->n_qc_rows) return KXERR_INDEX_OUT_OF_RANGE;
    Buffer<int> scratch;
    if (scratch.alloc(4 * static_cast<uint64_t>(m->n_vars))) return KXERR_OUT_OF_MEMORY;
    row_product(m, p, x, y, scratch.p);
    return 0;
}

int kxi_calc_Bx(const glp *g, const double *x, double *y)
{
    if (!g || !x || !y) return KXERR_ILLEGAL_NULL_POINTER;
    const int m = g->m;
    std::memset(y, 0, sizeof(double) * static_cast<size_t>(m));
    for (int k = 0; k < m; ++k) {
        const colrec &c = g->col[g->rbas[k]];
        const double xk = x[k];
        for (int q = 0; q < c.len; ++q) y[c.ind[q]] += c.val[q] * xk;
    }
    return 0;
}

/* ---- the Lanczos driver ------------------------------------------------------- */

namespace {

constexpr double kMachEps = 2.220446049250313e-16;
constexpr int kMaxNcv = 25;

/* ARPACK keeps state of its own between calls (its random start among
 * others): one run at a time in the process. */
std::mutex arpack_lock;

/* Defaults and limits of nev and ncv for order n: 0 or 2024. */
int settle(int n, int *nev, int *ncv)
{
    if (*nev <= 0) {
        *nev = 4;
        if (*ncv <= 0) *ncv = n < 20 ? n : 20;
    } else if (*ncv <= 0) {
        const int want = 5 * *nev > 20 ? 5 * *nev : 20;
        *ncv = want < n ? want : n;
    }
#if defined(KORVA_TEST_HOOKS)
    kxi_test_eigs_ncv = *ncv;
#endif
    if (*nev > 10 || *nev >= *ncv || *ncv > kMaxNcv) return KXERR_PARAMETER_OUT_OF_RANGE;
    return 0;
}

struct Run {
    int n, nev, ncv, maxiter;
    double tol;
    const char *which;
    int saupd_info = 0; /* dsaupd's final info */
};

/* One Lanczos run: 0 with the converged values and vectors written, or 2001
 * / 2015.  product(x, y) computes y = A x. */
template <typename Product>
int lanczos(Run &r, double *eig, double *vec, Product product)
{
    const int n = r.n, ncv = r.ncv, lworkl = ncv * (ncv + 8);
    Buffer<double> V, resid, workd, workl, d;
    Buffer<int> select;
    if (V.alloc(static_cast<uint64_t>(n) * ncv) || resid.alloc(n) || workd.alloc(3 * static_cast<uint64_t>(n)) ||
        workl.alloc(static_cast<uint64_t>(lworkl)) || d.alloc(2 * kMaxNcv) || select.alloc(ncv))
        return KXERR_OUT_OF_MEMORY;
    int iparam[11] = {0}, ipntr[14] = {0};
    iparam[0] = 1;
    iparam[2] = r.maxiter;
    iparam[6] = 1;
    int ido = 0, info = 0, nconv = 0;
    {
        std::lock_guard<std::mutex> hold(arpack_lock);
        for (;;) {
            dsaupd_c(&ido, "I", n, r.which, r.nev, r.tol, resid.p, ncv, V.p, n, iparam, ipntr, workd.p, workl.p,
                     lworkl, &info);
            if (ido != -1 && ido != 1) break;
            product(workd.p + ipntr[0] - 1, workd.p + ipntr[1] - 1);
        }
        r.saupd_info = info;
        if (info < 0) return KXERR_INTERNAL_ERROR;
        int ierr = 0;
        dseupd_c(1, "A", select.p, d.p, V.p, n, 0.0, "I", n, r.which, r.nev, r.tol, resid.p, ncv, V.p, n, iparam,
                 ipntr, workd.p, workl.p, lworkl, &ierr);
        if (ierr != 0) return KXERR_INTERNAL_ERROR;
        nconv = iparam[4];
    }
    if (nconv > r.nev) nconv = r.nev;
    for (int j = 0; j < nconv; ++j) {
        eig[j] = d.p[j];
        if (vec) std::memcpy(vec + static_cast<size_t>(j) * n, V.p + static_cast<size_t>(j) * n, sizeof(double) * n);
    }
    return 0;
}

int prepare_run(Run &r, int n, const char *which, int nev, int ncv, double tol, int maxiter)
{
    r.n = n;
    r.nev = nev;
    r.ncv = ncv;
    if (int rc = settle(n, &r.nev, &r.ncv)) return rc;
    r.which = which;
    r.tol = tol > 0.0 ? tol : kMachEps;
    r.maxiter = maxiter > 0 ? maxiter : 300;
    return 0;
}

/* Diagonal coefficients of a quadratic row and its shift record, saved at
 * entry and written back on every exit of the probe. */
struct SavedRow {
    std::vector<double> diag;
    double shift = 0.0;
    void save(KXmodel m, int p)
    {
        const int beg = m->qc_row_beg[p], end = beg + m->qc_row_len[p];
        for (int k = beg; k < end; ++k)
            if (m->qc_cols1[k] == m->qc_cols2[k]) diag.push_back(m->qc_coef[k]);
        shift = m->qc_shift ? m->qc_shift[p] : 0.0;
    }
    void restore(KXmodel m, int p) const
    {
        const int beg = m->qc_row_beg[p], end = beg + m->qc_row_len[p];
        size_t q = 0;
        for (int k = beg; k < end; ++k)
            if (m->qc_cols1[k] == m->qc_cols2[k]) m->qc_coef[k] = diag[q++];
        if (m->qc_shift) m->qc_shift[p] = shift;
    }
};

/* Tests whether Q becomes positive (semi)definite after small diagonal
 * shifts; on success reports minus the shift as the smallest eigenvalue. */
int singularity_probe(KXmodel m, int row, int p, int nev, int n, double *eig, double *vec, int level)
{
    double limit = 0.001;
    double v = 0.0;
    if (m->env && KXgetEnvDouParameter(m->env, KX_DPARAM_SAMP_CDSMAX, &v) == 0) limit = v;
    SavedRow saved;
    saved.save(m, p);
    double deps = 3.14159265358979e-07;
    while (limit > deps) {
        KXlogmod(m, level, "\nTrying to recover from singularity (deps:%g), ", deps);
        saved.restore(m, p);
        int type = 0;
        if (KXaddQCShift(m, row, deps) || KXcheckQterms(m, 1, &row, &type)) break;
        if (type == KXI_QTYPE_POSDEF || type == KXI_QTYPE_POSSEMIDEF) {
            saved.restore(m, p);
            eig[0] = -deps;
            for (int j = 1; j < nev; ++j) eig[j] = 0.0;
            if (vec) std::memset(vec, 0, sizeof(double) * static_cast<size_t>(nev) * static_cast<size_t>(n));
            KXlogmod(m, level, "ok. ");
            return 0;
        }
        KXlogmod(m, level, "(type: %d). ", type);
        deps *= 2.0;
    }
    saved.restore(m, p);
    return KXERR_ITER_LIMIT;
}

}  // namespace

int KXgetQCEigs(KXmodel m, int row, const char *which, double *eig, double *vec, int nev, int ncv, double tol,
                int maxiter)
{
    if (!m || !eig || !which) return KXERR_ILLEGAL_NULL_POINTER;
    if (m->qc_nnz == 0) return KXERR_QC_DATA_NOT_LOADED;
    int level = 0;
    KXI_get_base_printlevel(m, &level);
    const int p = kxi_qc_find_row(m, row);
    if (p < 0) return KXERR_INFO_NOT_AVAILABLE;
    const int n = m->n_vars;
    Run r;
    if (int rc = prepare_run(r, n, which, nev, ncv, tol, maxiter)) return rc;
    Buffer<int> scratch;
    if (scratch.alloc(4 * static_cast<uint64_t>(n))) return KXERR_OUT_OF_MEMORY;
    int rc = lanczos(r, eig, vec, [&](const double *x, double *y) { row_product(m, p, x, y, scratch.p); });
    if (!rc) {
        if (r.saupd_info == 3) rc = KXERR_INTERNAL_ERROR;
        else if (r.saupd_info == 1) rc = singularity_probe(m, row, p, r.nev, n, eig, vec, level);
    }
    if (level > 1) std::fflush(stdout);
    return rc;
}

namespace {

/* B (header order) must be symmetric for the Lanczos run to mean anything:
 * B_ij = B_ji within 1e-12 max(|B_ij|, |B_ji|), through a counting
 * transpose of its columns.  0, 2029 or 2001. */
int check_basis_symmetric(const glp *g)
{
    const int m = g->m;
    uint64_t total = 0;
    for (int k = 0; k < m; ++k) total += static_cast<uint64_t>(g->col[g->rbas[k]].len);
    Buffer<int> cnt, pos, tcol;
    Buffer<double> tval, colv, rowv;
    if (cnt.alloc(static_cast<uint64_t>(m) + 1) || pos.alloc(m) || tcol.alloc(total) || tval.alloc(total) ||
        colv.alloc(m) || rowv.alloc(m))
        return KXERR_OUT_OF_MEMORY;
    std::fill(cnt.p, cnt.p + m + 1, 0);
    std::fill(colv.p, colv.p + m, 0.0);
    std::fill(rowv.p, rowv.p + m, 0.0);
    for (int k = 0; k < m; ++k) {
        const colrec &c = g->col[g->rbas[k]];
        for (int q = 0; q < c.len; ++q) ++cnt.p[c.ind[q] + 1];
    }
    for (int i = 0; i < m; ++i) cnt.p[i + 1] += cnt.p[i];
    std::copy(cnt.p, cnt.p + m, pos.p);
    for (int k = 0; k < m; ++k) {
        const colrec &c = g->col[g->rbas[k]];
        for (int q = 0; q < c.len; ++q) {
            const int at = pos.p[c.ind[q]]++;
            tcol.p[at] = k; /* row c.ind[q] of B holds column k */
            tval.p[at] = c.val[q];
        }
    }
    /* Column i of B against row i of B (from the transpose), scattered. */
    for (int i = 0; i < m; ++i) {
        const colrec &c = g->col[g->rbas[i]];
        for (int q = 0; q < c.len; ++q) colv.p[c.ind[q]] += c.val[q];
        for (int at = cnt.p[i]; at < cnt.p[i + 1]; ++at) rowv.p[tcol.p[at]] += tval.p[at];
        bool ok = true;
        auto test = [&](int j) {
            const double a = colv.p[j], b = rowv.p[j];
            if (std::fabs(a - b) > 1e-12 * std::max(std::fabs(a), std::fabs(b))) ok = false;
        };
        for (int q = 0; q < c.len; ++q) test(c.ind[q]);
        for (int at = cnt.p[i]; at < cnt.p[i + 1]; ++at) test(tcol.p[at]);
        for (int q = 0; q < c.len; ++q) colv.p[c.ind[q]] = 0.0;
        for (int at = cnt.p[i]; at < cnt.p[i + 1]; ++at) rowv.p[tcol.p[at]] = 0.0;
        if (!ok) return KXERR_NOT_SUPPORTED;
    }
    return 0;
}

}  // namespace

int KXgetBasisEigs(KXmodel m, const char *which, double *eig, double *vec, int nev, int ncv, double tol,
                   int maxiter)
{
    if (!m || !eig || !which) return KXERR_ILLEGAL_NULL_POINTER;
    int level = 0;
    KXI_get_base_printlevel(m, &level);
    const glp *g = m->glp;
    if (!g || !g->rbas || !g->col) return KXERR_INFO_NOT_AVAILABLE;
    Run r;
    if (int rc = prepare_run(r, g->m, which, nev, ncv, tol, maxiter)) return rc;
    if (int rc = check_basis_symmetric(g)) return rc;
    int rc = lanczos(r, eig, vec, [&](const double *x, double *y) { kxi_calc_Bx(g, x, y); });
    if (!rc) {
        if (r.saupd_info == 1) rc = KXERR_ITER_LIMIT;
        else if (r.saupd_info == 3) rc = KXERR_INTERNAL_ERROR;
    }
    if (level > 1) std::fflush(stdout);
    return rc;
}
