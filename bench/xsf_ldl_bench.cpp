// The sparse LDL' kits: the supernodal kit (ordering, symbolic and numeric
// phases) on 2D and 3D grid Laplacians and on large QP Hessians, with the
// fill of AMD and METIS_NodeND on the same patterns and CHOLMOD's
// supernodal numeric factorisation beside it; the sparse kit's exact
// minimum degree and L·D·L' on dense and banded correlation-like matrices.
#include <benchmark/benchmark.h>

#include <amd.h>
#include <cholmod.h>
#include <metis.h>

#include <chrono>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "env/memory.h"
#include "korva.h"
#include "linalg/lmat.h"
#include "linalg/sparse_ldl.h"
#include "linalg/xsf/xsf.h"
#include "model/model.h"

namespace {

struct Csc {
    int n = 0;
    std::vector<int> beg{0}, ind;
    std::vector<double> val;
};

Csc symmetric(int n, const std::vector<std::tuple<int, int, double>> &e)
{
    std::vector<std::map<int, double>> cols(n);
    for (auto [i, j, v] : e) cols[j][i] = cols[i][j] = v;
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

Csc grid(int k, int dim)
{
    std::vector<std::tuple<int, int, double>> e;
    const int n = dim == 2 ? k * k : k * k * k;
    const int s[3] = {1, k, k * k};
    for (int v = 0; v < n; ++v) {
        e.emplace_back(v, v, 2.0 * dim);
        int c[3] = {v % k, (v / k) % k, v / (k * k)};
        for (int d = 0; d < dim; ++d)
            if (c[d] + 1 < k) e.emplace_back(v + s[d], v, -1.0);
    }
    return symmetric(n, e);
}

Csc hessian(const std::string &name)
{
    int err = 0;
    KXenv env = KXcreateEnv(&err, nullptr);
    KXmodel m = KXcreateModel(env, &err);
    Csc a;
    const std::string path = std::string(KORVA_SHARED_DATA) + "/maros_meszaros/" + name + ".qps.gz";
    if (KXreadMPSFile(m, path.c_str(), 0) == 0) {
        std::vector<int> id(m->n_vars, -1);
        int n = 0;
        std::vector<std::tuple<int, int, double>> e;
        for (int k = 0; k < m->qc_nnz; ++k) {
            if (m->qc_rows[k] != -1) continue;
            for (int c : {m->qc_cols1[k], m->qc_cols2[k]})
                if (id[c] < 0) id[c] = n++;
            e.emplace_back(id[m->qc_cols1[k]], id[m->qc_cols2[k]], m->qc_coef[k]);
        }
        a = symmetric(n, e);
    }
    KXdeleteModel(&m);
    KXdeleteEnv(&env);
    return a;
}

const Csc &pattern(int id)
{
    static std::map<int, Csc> cache;
    static const char *names[] = {"cvxqp1_l", "cvxqp3_l", "stcqp1", "stcqp2", "qship12l", "qshell", "q25fv47"};
    auto it = cache.find(id);
    if (it != cache.end()) return it->second;
    Csc a;
    if (id < 3) a = grid(id == 0 ? 100 : id == 1 ? 300 : 1000, 2);
    else if (id < 5) a = grid(id == 3 ? 20 : 40, 3);
    else a = hessian(names[id - 5]);
    return cache[id] = std::move(a);
}

const char *label(int id)
{
    static const char *l[] = {"grid2d 100", "grid2d 300", "grid2d 1000", "grid3d 20", "grid3d 40", "cvxqp1_l",
                              "cvxqp3_l", "stcqp1", "stcqp2", "qship12l", "qshell", "q25fv47"};
    return l[id];
}

/* Fill (entries of L, diagonal included) of a one-based ordering. */
double fill_of(const Csc &a, std::vector<int> perm)
{
    const int n = a.n;
    std::vector<int> invp(n), xsuper(n + 1), snode(n), split(n);
    int *xlnz = nullptr, *lrow = nullptr, nnzl = 0, nsuper = 0, tmpsiz = 0;
    double *lnz = nullptr;
    xsf_ldlblk_symf(n, a.beg.data(), a.ind.data(), perm.data(), invp.data(), 0, &xlnz, &lrow, &lnz, &nnzl,
                    xsuper.data(), &nsuper, snode.data(), split.data(), &tmpsiz);
    KXI_Free(&xlnz);
    KXI_Free(&lrow);
    KXI_Free(&lnz);
    return nnzl;
}

using Clock = std::chrono::steady_clock;
double secs(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

void BM_XsfLdl(benchmark::State &s)
{
    const Csc &a = pattern(static_cast<int>(s.range(0)));
    s.SetLabel(label(static_cast<int>(s.range(0))));
    if (a.n == 0) {
        s.SkipWithError("no matrix");
        return;
    }
    double t_ord = 0, t_sym = 0, t_num = 0, nnzl = 0, nsuper = 0, flops = 0;
    int runs = 0;
    for (auto _ : s) {
        int st = 0, type = 0;
        xsf_spmat *m = xsf_spmat_new(a.n, a.n, a.ind.data(), a.beg.data(), a.val.data(), &st);
        xsf_ldlnp *f = xsf_ldlblk_new(m, a.n, &st);
        const auto t0 = Clock::now();
        std::vector<int> perm(a.n), invp(a.n);
        xsf_ldlblk_ordmmd(a.n, f->A->colbeg, f->A->rowind, perm.data(), invp.data());
        const auto t1 = Clock::now();
        xsf_ldlblk_symfact(f, 0); /* ordering again, then the symbolic steps */
        const auto t2 = Clock::now();
        xsf_ldlblk_numfact(f, nullptr, &type);
        const auto t3 = Clock::now();
        t_ord += secs(t0, t1);
        t_sym += secs(t1, t2) - secs(t0, t1);
        t_num += secs(t2, t3);
        nnzl = f->nnzl;
        nsuper = f->np->nsuper;
        flops = 0;
        for (int j = 0; j < a.n; ++j) {
            const double c = f->np->xlnz[j + 1] - f->np->xlnz[j] - 1;
            flops += c * (c + 3);
        }
        ++runs;
        xsf_ldlblk_dispose(&f);
        xsf_spmat_dispose(&m);
    }
    s.counters["fill"] = nnzl / a.ind.size();
    s.counters["supernodes"] = nsuper;
    s.counters["order_s"] = t_ord / runs;
    s.counters["symbolic_s"] = t_sym / runs;
    s.counters["numeric_s"] = t_num / runs;
    s.counters["Mflops"] = flops / (t_num / runs) * 1e-6;
}

/* AMD's and METIS_NodeND's fill on the same pattern, relative to nnz(A). */
void BM_OtherOrderingsFill(benchmark::State &s)
{
    const Csc &a = pattern(static_cast<int>(s.range(0)));
    s.SetLabel(label(static_cast<int>(s.range(0))));
    if (a.n == 0) {
        s.SkipWithError("no matrix");
        return;
    }
    double famd = 0, fmetis = 0;
    for (auto _ : s) {
        std::vector<int> p(a.n), perm(a.n), iperm(a.n);
        amd_order(a.n, a.beg.data(), a.ind.data(), p.data(), nullptr, nullptr);
        for (int &v : p) ++v;
        famd = fill_of(a, p);
        /* METIS: the graph without diagonal entries */
        std::vector<idx_t> xadj{0}, adj;
        for (int j = 0; j < a.n; ++j) {
            for (int q = a.beg[j]; q < a.beg[j + 1]; ++q)
                if (a.ind[q] != j) adj.push_back(a.ind[q]);
            xadj.push_back(static_cast<idx_t>(adj.size()));
        }
        idx_t n = a.n;
        METIS_NodeND(&n, xadj.data(), adj.data(), nullptr, nullptr, perm.data(), iperm.data());
        for (int &v : perm) ++v;
        fmetis = fill_of(a, perm);
    }
    s.counters["amd_fill"] = famd / a.ind.size();
    s.counters["metis_fill"] = fmetis / a.ind.size();
}

/* CHOLMOD's supernodal numeric factorisation on the same matrix. */
void BM_CholmodNumeric(benchmark::State &s)
{
    const Csc &a = pattern(static_cast<int>(s.range(0)));
    s.SetLabel(label(static_cast<int>(s.range(0))));
    if (a.n == 0) {
        s.SkipWithError("no matrix");
        return;
    }
    cholmod_common c;
    cholmod_start(&c);
    c.supernodal = CHOLMOD_SUPERNODAL;
    cholmod_sparse *A = cholmod_allocate_sparse(a.n, a.n, a.ind.size(), 1, 1, 0, CHOLMOD_REAL, &c);
    std::copy(a.beg.begin(), a.beg.end(), static_cast<int *>(A->p));
    std::copy(a.ind.begin(), a.ind.end(), static_cast<int *>(A->i));
    std::copy(a.val.begin(), a.val.end(), static_cast<double *>(A->x));
    A->stype = 0;
    cholmod_sparse *L = cholmod_copy(A, -1, 1, &c);
    cholmod_factor *F = cholmod_analyze(L, &c);
    for (auto _ : s) cholmod_factorize(L, F, &c);
    cholmod_free_factor(&F, &c);
    cholmod_free_sparse(&L, &c);
    cholmod_free_sparse(&A, &c);
    cholmod_finish(&c);
}

/* The sparse kit on dense and banded correlation-like matrices. */
void BM_SparseKitLdl(benchmark::State &s)
{
    const int n = static_cast<int>(s.range(0));
    const int band = s.range(1) ? 10 : n;
    lmat *a = lmat_make(n, n, static_cast<int>(std::min<long>(static_cast<long>(n) * band, static_cast<long>(n) * (n + 1) / 2)));
    int pos = 0;
    for (int j = 0; j < n; ++j) {
        a->adjlist[j] = pos;
        for (int i = j; i < n && i < j + band; ++i) {
            a->subs[pos] = i;
            a->vals[pos++] = i == j ? 1.0 : 0.5 / (1 + i - j) / n;
        }
    }
    a->adjlist[n] = pos;
    double nnz = 0;
    for (auto _ : s) {
        SparseFactor f;
        SparseFactor_Initialize(&f);
        int type = 0;
        setup_factor_Q(nullptr, &f, a, n, &type);
        nnz = f.nnz;
        SparseFactor_Delete(&f);
    }
    s.counters["nnzL"] = nnz;
    lmat_destroy(&a);
}

BENCHMARK(BM_XsfLdl)->DenseRange(0, 11)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OtherOrderingsFill)->DenseRange(0, 11)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CholmodNumeric)->DenseRange(0, 11)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SparseKitLdl)->ArgsProduct({{500, 1000, 2000, 5000}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
