// Dense calls against the raw LAPACK routines they wrap (inverse, Cholesky,
// singular values, symmetric and general eigenproblems at n = 200, 500,
// 2000), and the quadratic-matrix services on large QP objectives.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "korva.h"
#include "linalg/lapack_calls.h"
#include "model/model.h"

namespace {

std::vector<double> random_spd(int n)
{
    std::mt19937 g(5);
    std::uniform_real_distribution<double> u(-1, 1);
    std::vector<double> a(static_cast<size_t>(n) * n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j <= i; ++j) a[static_cast<size_t>(i) * n + j] = a[static_cast<size_t>(j) * n + i] = u(g);
    for (int i = 0; i < n; ++i) a[static_cast<size_t>(i) * n + i] += n;
    return a;
}

void BM_Inverse(benchmark::State &s)
{
    const int n = static_cast<int>(s.range(0));
    const auto a = random_spd(n);
    std::vector<double> inv(a.size());
    for (auto _ : s) benchmark::DoNotOptimize(KXgetMatrixInverse(n, a.data(), inv.data()));
}

void BM_InverseRaw(benchmark::State &s)
{
    const int n = static_cast<int>(s.range(0));
    const auto a = random_spd(n);
    std::vector<double> w(a.size()), b(a.size());
    std::vector<int> piv(n);
    for (auto _ : s) {
        w = a;
        std::fill(b.begin(), b.end(), 0.0);
        for (int i = 0; i < n; ++i) b[static_cast<size_t>(i) * n + i] = 1.0;
        int info = 0;
        dgesv_(&n, &n, w.data(), &n, piv.data(), b.data(), &n, &info);
        benchmark::DoNotOptimize(info);
    }
}

void BM_Cholesky(benchmark::State &s)
{
    const int n = static_cast<int>(s.range(0));
    const auto a = random_spd(n);
    std::vector<double> f(a.size());
    int info = 0;
    for (auto _ : s) benchmark::DoNotOptimize(KXgetMatrixCholFactor(n, 'L', a.data(), f.data(), &info));
}

void BM_CholeskyRaw(benchmark::State &s)
{
    const int n = static_cast<int>(s.range(0));
    const auto a = random_spd(n);
    std::vector<double> f(a.size());
    for (auto _ : s) {
        f = a;
        int info = 0;
        dpotrf_("U", &n, f.data(), &n, &info, 1);
        benchmark::DoNotOptimize(info);
    }
}

void BM_SVD(benchmark::State &s)
{
    const int n = static_cast<int>(s.range(0));
    const auto a = random_spd(n);
    std::vector<double> u(a.size()), v(a.size()), sv(n);
    for (auto _ : s) benchmark::DoNotOptimize(KXgetMatrixSVDFactor(n, n, a.data(), u.data(), sv.data(), v.data()));
}

void BM_SVDRaw(benchmark::State &s)
{
    const int n = static_cast<int>(s.range(0));
    const auto a = random_spd(n);
    std::vector<double> w(a.size()), u(a.size()), v(a.size()), sv(n);
    std::vector<int> iw(8 * static_cast<size_t>(n));
    double q = 0;
    int lw = -1, info = 0;
    w = a;
    dgesdd_("A", &n, &n, w.data(), &n, sv.data(), u.data(), &n, v.data(), &n, &q, &lw, iw.data(), &info, 1);
    lw = static_cast<int>(q);
    std::vector<double> work(static_cast<size_t>(lw));
    for (auto _ : s) {
        w = a;
        dgesdd_("A", &n, &n, w.data(), &n, sv.data(), u.data(), &n, v.data(), &n, work.data(), &lw, iw.data(), &info,
                1);
        benchmark::DoNotOptimize(info);
    }
}

void BM_SymmetricEig(benchmark::State &s)
{
    const int n = static_cast<int>(s.range(0));
    const auto a = random_spd(n);
    std::vector<double> w(n), z(a.size());
    for (auto _ : s) benchmark::DoNotOptimize(KXgetEigs(n, 'U', a.data(), w.data(), z.data(), nullptr));
}

void BM_SymmetricEigRaw(benchmark::State &s)
{
    const int n = static_cast<int>(s.range(0));
    const auto a = random_spd(n);
    std::vector<double> c(a.size()), w(n), z(a.size()), work(134 * static_cast<size_t>(n));
    std::vector<int> sup(2 * static_cast<size_t>(n)), iw(100 * static_cast<size_t>(n));
    const int lw = 134 * n, liw = 100 * n, il = 1, iu = n;
    const double zero = 0.0;
    for (auto _ : s) {
        c = a;
        int found = 0, info = 0;
        dsyevr_("V", "A", "L", &n, c.data(), &n, &zero, &zero, &il, &iu, &zero, &found, w.data(), z.data(), &n,
                sup.data(), work.data(), &lw, iw.data(), &liw, &info, 1, 1, 1);
        benchmark::DoNotOptimize(info);
    }
}

void BM_GeneralEig(benchmark::State &s)
{
    const int n = static_cast<int>(s.range(0));
    auto a = random_spd(n);
    a[1] = -a[1]; /* not symmetric */
    std::vector<double> wr(n), wi(n), vr(a.size()), vi(a.size());
    for (auto _ : s)
        benchmark::DoNotOptimize(KXgetEigg(n, 'R', a.data(), wr.data(), wi.data(), vr.data(), vi.data(), nullptr, nullptr));
}

void BM_GeneralEigRaw(benchmark::State &s)
{
    const int n = static_cast<int>(s.range(0));
    auto a = random_spd(n);
    a[1] = -a[1];
    std::vector<double> c(a.size()), wr(n), wi(n), vr(a.size()), work(8 * static_cast<size_t>(n));
    const int lw = 8 * n;
    double dummy = 0;
    for (auto _ : s) {
        c = a;
        int info = 0;
        dgeev_("N", "V", &n, c.data(), &n, wr.data(), wi.data(), &dummy, &n, vr.data(), &n, work.data(), &lw, &info, 1,
               1);
        benchmark::DoNotOptimize(info);
    }
}

#define DENSE_SIZES ->Arg(200)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_Inverse) DENSE_SIZES;
BENCHMARK(BM_InverseRaw) DENSE_SIZES;
BENCHMARK(BM_Cholesky) DENSE_SIZES;
BENCHMARK(BM_CholeskyRaw) DENSE_SIZES;
BENCHMARK(BM_SVD) DENSE_SIZES;
BENCHMARK(BM_SVDRaw) DENSE_SIZES;
BENCHMARK(BM_SymmetricEig) DENSE_SIZES;
BENCHMARK(BM_SymmetricEigRaw) DENSE_SIZES;
BENCHMARK(BM_GeneralEig) DENSE_SIZES;
BENCHMARK(BM_GeneralEigRaw) DENSE_SIZES;

const char *const kQps[] = {"cvxqp1_l", "cvxqp2_l", "cvxqp3_l", "stcqp1", "stcqp2", "qship12l", "qshell", "q25fv47"};

struct QpModel {
    KXenv env = nullptr;
    KXmodel m = nullptr;
    explicit QpModel(const char *name)
    {
        int err = 0;
        env = KXcreateEnv(&err, nullptr);
        m = KXcreateModel(env, &err);
        const std::string path = std::string(KORVA_SHARED_DATA) + "/maros_meszaros/" + name + ".qps.gz";
        KXreadMPSFile(m, path.c_str(), 0);
    }
    ~QpModel()
    {
        KXdeleteModel(&m);
        KXdeleteEnv(&env);
    }
};

/* Class of the objective (label: the class, or the error of the call). */
void BM_CheckQterms(benchmark::State &s)
{
    QpModel q(kQps[s.range(0)]);
    const int row = -1;
    int type = 0, rc = 0;
    for (auto _ : s) rc = KXcheckQterms(q.m, 1, &row, &type);
    s.SetLabel(std::string(kQps[s.range(0)]) + (rc ? " error " + std::to_string(rc) : " class " + std::to_string(type)));
}

void BM_QCEigs(benchmark::State &s)
{
    QpModel q(kQps[s.range(0)]);
    const char *which = s.range(1) ? "LA" : "SA";
    double eig = 0;
    int rc = 0;
    for (auto _ : s) rc = KXgetQCEigs(q.m, -1, which, &eig, nullptr, 1, 0, 0.0, 0);
    s.SetLabel(std::string(kQps[s.range(0)]) + " " + which + " " + std::to_string(eig) + " rc " + std::to_string(rc));
}

BENCHMARK(BM_CheckQterms)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QCEigs)->ArgsProduct({benchmark::CreateDenseRange(0, 7, 1), {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace
