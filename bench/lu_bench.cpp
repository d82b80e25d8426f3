// The LU engines on bases of netlib models: factorisation time and fill,
// FTRAN and BTRAN time against result density, and the cost of updates
// against a refactorisation.  The sparse engine (core 4) runs through its
// own calls; the built-in engine (core 3), the kit engine (core 7) and the
// kit alone run the same bases.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "../tests/lu/clu_fixture.h"
#include "../tests/lu/netlib_basis.h"
#include "lu/clu.h"
#include "lu/kit/basiclu_kit.h"
#include "lu/slu.h"
#include "lu/xhlu.h"

namespace {

using namespace lutest;

struct Case {
    Matrix mat;
    int nstruct = 0;
    std::vector<int> head;
    bool ok = false;
};

const char *const kModels[] = {"afiro", "sc205",  "scfxm1", "ship04s", "25fv47",
                               "80bau3b", "bnl2", "dfl001", "fit2p",   "woodw"};

Case &load(int idx) {
    static std::map<int, std::unique_ptr<Case>> cache;
    auto &slot = cache[idx];
    if (!slot) {
        slot = std::make_unique<Case>();
        std::string path = std::string(KORVA_SHARED_DATA) + "/netlib/" + kModels[idx] + ".mps.gz";
        if (read_netlib(path, &slot->mat, &slot->nstruct)) {
            int err = 0;
            slu *e = slu_create(slot->mat.n, &slot->mat, datacol, &err);
            slot->ok = repaired_basis(e, slot->mat, slot->nstruct, &slot->head) == 0;
            slu_delete(&e);
        }
    }
    return *slot;
}

long basis_nnz(const Case &c) {
    long s = 0;
    for (int k : c.head) s += static_cast<long>(c.mat.ind[k].size());
    return s;
}

/* The model of the benchmark's argument, labelled; nullptr (the run marked
 * skipped) when it could not be read or given a basis. */
Case *open_case(benchmark::State &st) {
    Case &c = load(static_cast<int>(st.range(0)));
    if (!c.ok) {
        st.SkipWithError("model not available");
        return nullptr;
    }
    st.SetLabel(kModels[st.range(0)]);
    return &c;
}

long matrix_nnz(const Case &c) {
    long nz = 0;
    for (auto &v : c.mat.ind) nz += static_cast<long>(v.size());
    return nz;
}

/* Column j as (row, value) pairs. */
std::vector<std::pair<int, double>> column(const Case &c, int j) {
    std::vector<std::pair<int, double>> col;
    for (size_t t = 0; t < c.mat.ind[j].size(); ++t) col.push_back({c.mat.ind[j][t], c.mat.val[j][t]});
    return col;
}

/* The nonempty structural columns outside the basis: the entering columns
 * the solves are timed on. */
std::vector<int> entering_columns(const Case &c) {
    std::vector<char> basic(c.mat.ncols(), 0);
    for (int k : c.head) basic[k] = 1;
    std::vector<int> cols;
    for (int j = 0; j < c.nstruct; ++j)
        if (!basic[j] && !c.mat.ind[j].empty()) cols.push_back(j);
    return cols;
}

void BM_LuFactor(benchmark::State &st) {
    Case *cp = open_case(st);
    if (!cp) return;
    Case &c = *cp;
    int err = 0;
    slu *e = slu_create(c.mat.n, &c.mat, datacol, &err);
    for (auto _ : st) benchmark::DoNotOptimize(slu_do_factor(e, c.head.data()));
    st.counters["m"] = c.mat.n;
    st.counters["passes"] = e->nloop;
    st.counters["fill"] = static_cast<double>(slu_num_lnonz(e) + slu_num_unonz(e)) / basis_nnz(c);
    slu_delete(&e);
}

/* FTRAN of nonbasic structural columns (entering columns) or BTRAN of unit
 * vectors (pivot rows), with the sparse-result kernels. */
void solves(benchmark::State &st, bool btran) {
    Case *cp = open_case(st);
    if (!cp) return;
    Case &c = *cp;
    const int m = c.mat.n;
    int err = 0;
    slu *e = slu_create(m, &c.mat, datacol, &err);
    slu_do_factor(e, c.head.data());
    const std::vector<int> cols = entering_columns(c);
    Vec in(m), out(m);
    long results = 0, total = 0, sparse = 0, k = 0;
    for (auto _ : st) {
        if (btran) {
            in.set_sparse({{static_cast<int>(k % m), 1.0}});
            slu_do_btran_ss(e, &in.v, &out.v);
        } else {
            int j = cols.empty() ? static_cast<int>(k % m) : cols[k % cols.size()];
            const std::vector<std::pair<int, double>> col = column(c, j);
            in.set_sparse(col);
            slu_do_ftran_ss(e, &in.v, &out.v, 0);
        }
        results += out.v.nnz < 0 ? m : out.v.nnz;
        sparse += (out.v.nnz >= 0 && out.v.nnz < m / 10) ? 1 : 0;
        ++total;
        ++k;
    }
    st.counters["m"] = m;
    st.counters["density"] = total ? static_cast<double>(results) / total / m : 0.0;
    st.counters["sparse_share"] = total ? static_cast<double>(sparse) / total : 0.0;
    slu_delete(&e);
}

void BM_LuFtran(benchmark::State &st) { solves(st, false); }
void BM_LuBtran(benchmark::State &st) { solves(st, true); }

/* 200 basis exchanges (flagged FTRAN and update), refactorising on the
 * engine's advice; the time per exchange against one factorisation. */
void BM_LuUpdate(benchmark::State &st) {
    Case *cp = open_case(st);
    if (!cp) return;
    Case &c = *cp;
    const int m = c.mat.n;
    int err = 0;
    slu *e = slu_create(m, &c.mat, datacol, &err);
    long updates = 0, refactors = 0, pnonz = 0;
    for (auto _ : st) {
        std::vector<int> head = c.head;
        std::vector<char> basic(c.mat.ncols(), 0);
        for (int k : head) basic[k] = 1;
        slu_do_factor(e, head.data());
        std::mt19937 rng(5);
        Vec in(m), out(m);
        for (int s = 0; s < 200; ++s) {
            int q = static_cast<int>(rng() % c.mat.ncols());
            if (basic[q] || c.mat.ind[q].empty()) continue;
            const std::vector<std::pair<int, double>> col = column(c, q);
            in.set_sparse(col);
            if (slu_do_ftran_ss(e, &in.v, &out.v, 1) != 0) continue;
            int r = -1;
            double best = 1e-6;
            for (int k = 0; k < out.v.nnz; ++k)
                if (fabs(out.val[k]) > best) {
                    best = fabs(out.val[k]);
                    r = out.ind[k];
                }
            if (r < 0) continue;
            basic[head[r]] = 0;
            basic[q] = 1;
            head[r] = q;
            if (slu_update(e, r) == 0) ++updates;
            pnonz = slu_num_pnonz(e);
            if (slu_get_lu_stat(e) != 0 || slu_get_wfact(e, 200, 50) != 0) {
                slu_do_factor(e, head.data());
                ++refactors;
            }
        }
    }
    st.counters["updates"] = benchmark::Counter(static_cast<double>(updates), benchmark::Counter::kAvgIterations);
    st.counters["refactors"] = benchmark::Counter(static_cast<double>(refactors), benchmark::Counter::kAvgIterations);
    st.counters["pnonz_last"] = static_cast<double>(pnonz);
    slu_delete(&e);
}

/* ---- the built-in engine (core 3) and the kit engine (core 7) ---- */

/* One engine behind a common face: factorise, solve, and one exchange. */
struct Core3 {
    std::vector<colrec> col;
    clu *c = nullptr;
    explicit Core3(Case &k) {
        col = colrecs(k.mat);
        const long nz = matrix_nnz(k);
        int st = 0;
        c = clu_create(col.data(), k.mat.n, k.nstruct, static_cast<int>(nz), 5, 200, &st);
    }
    ~Core3() { clu_delete(&c); }
    int fact(const std::vector<int> &head) { return clu_fact(c, col.data(), head.data()); }
    void ftran(Wv &in, Wv &out, int) { clu_do_ftran(c, &in.v, &out.v); }
    void btran(Wv &in, Wv &out) { clu_do_btran(c, &in.v, &out.v); }
    int update(Wv &col, int r, double piv) {
        const int b = col.v.nnz < 0 ? c->m : col.v.nnz;
        return clu_update(c, 0, &col.v, r, b, piv);
    }
    int advice() { return clu_get_wfact(c, 200, 50); }
    double fill() const { return static_cast<double>(c->lnonz + c->unonz); }
    int etas() const { return c->neta; }
};

struct Core7 {
    xhlu *x = nullptr;
    explicit Core7(Case &k) {
        const long nz = matrix_nnz(k);
        int st = 0;
        x = xhlu_create(k.mat.n, &k.mat, datacol, static_cast<int>(nz), &st);
    }
    ~Core7() { xhlu_delete(&x); }
    int fact(const std::vector<int> &head) { return xhlu_do_factor(x, head.data()); }
    void ftran(Wv &in, Wv &out, int upd) { xhlu_do_ftran_ss(x, &in.v, &out.v, upd); }
    void btran(Wv &in, Wv &out) { xhlu_do_btran_ss(x, &in.v, &out.v); }
    int update(Wv &, int r, double piv) {
        xhlu_set_dinfo(x, 3101, piv);
        return xhlu_update(x, r);
    }
    int advice() { return xhlu_get_wfact(x, 200, 50); }
    double fill() const { return xhlu_num_lnonz(x) + xhlu_num_unonz(x) + 2.0 * x->m; }
    int etas() const { return xhlu_eta_size(x); }
};

template <class E>
void core_factor(benchmark::State &st) {
    Case *cp = open_case(st);
    if (!cp) return;
    Case &c = *cp;
    E e(c);
    for (auto _ : st) benchmark::DoNotOptimize(e.fact(c.head));
    st.counters["m"] = c.mat.n;
    st.counters["fill"] = e.fill() / basis_nnz(c);
}

template <class E>
void core_solves(benchmark::State &st, bool btran) {
    Case *cp = open_case(st);
    if (!cp) return;
    Case &c = *cp;
    const int m = c.mat.n;
    E e(c);
    e.fact(c.head);
    const std::vector<int> cols = entering_columns(c);
    Wv in(m), out(m);
    long results = 0, total = 0, k = 0;
    for (auto _ : st) {
        if (btran) {
            in.sparse({{static_cast<int>(k % m), 1.0}});
            e.btran(in, out);
        } else {
            int j = cols.empty() ? static_cast<int>(k % m) : cols[k % cols.size()];
            const std::vector<std::pair<int, double>> col = column(c, j);
            in.sparse(col);
            e.ftran(in, out, 0);
        }
        results += out.v.nnz < 0 ? m : out.v.nnz;
        ++total;
        ++k;
    }
    st.counters["m"] = m;
    st.counters["density"] = total ? static_cast<double>(results) / total / m : 0.0;
}

template <class E>
void core_update(benchmark::State &st) {
    Case *cp = open_case(st);
    if (!cp) return;
    Case &c = *cp;
    const int m = c.mat.n;
    E e(c);
    long updates = 0, refactors = 0, etas = 0;
    for (auto _ : st) {
        std::vector<int> head = c.head;
        std::vector<char> basic(c.mat.ncols(), 0);
        for (int k : head) basic[k] = 1;
        e.fact(head);
        std::mt19937 rng(5);
        for (int s = 0; s < 200; ++s) {
            int q = static_cast<int>(rng() % c.mat.ncols());
            if (basic[q] || c.mat.ind[q].empty()) continue;
            const std::vector<std::pair<int, double>> col = column(c, q);
            Wv in(m), out(m);
            in.sparse(col);
            e.ftran(in, out, 1);
            const std::vector<double> a = out.get(m);
            int r = -1;
            double best = 1e-6;
            for (int i = 0; i < m; ++i)
                if (fabs(a[i]) > best) {
                    best = fabs(a[i]);
                    r = i;
                }
            if (r < 0) continue;
            basic[head[r]] = 0;
            basic[q] = 1;
            head[r] = q;
            const int s2 = e.update(out, r, a[r]);
            if (s2 == 0) ++updates;
            etas = e.etas();
            if (s2 != 0 || e.advice() != 0) {
                e.fact(head);
                ++refactors;
            }
        }
    }
    st.counters["updates"] = benchmark::Counter(static_cast<double>(updates), benchmark::Counter::kAvgIterations);
    st.counters["refactors"] = benchmark::Counter(static_cast<double>(refactors), benchmark::Counter::kAvgIterations);
    st.counters["etas_last"] = static_cast<double>(etas);
}

void BM_CluFactor(benchmark::State &st) { core_factor<Core3>(st); }
void BM_XhluFactor(benchmark::State &st) { core_factor<Core7>(st); }
void BM_CluFtran(benchmark::State &st) { core_solves<Core3>(st, false); }
void BM_CluBtran(benchmark::State &st) { core_solves<Core3>(st, true); }
void BM_XhluFtran(benchmark::State &st) { core_solves<Core7>(st, false); }
void BM_XhluBtran(benchmark::State &st) { core_solves<Core7>(st, true); }
void BM_CluUpdate(benchmark::State &st) { core_update<Core3>(st); }
void BM_XhluUpdate(benchmark::State &st) { core_update<Core7>(st); }

/* The kit alone on the gathered basis. */
void BM_KitFactor(benchmark::State &st) {
    Case *cp = open_case(st);
    if (!cp) return;
    Case &c = *cp;
    std::vector<lu_int> beg, end, idx;
    std::vector<double> val;
    for (int k : c.head) {
        beg.push_back(static_cast<int>(idx.size()));
        idx.insert(idx.end(), c.mat.ind[k].begin(), c.mat.ind[k].end());
        val.insert(val.end(), c.mat.val[k].begin(), c.mat.val[k].end());
        end.push_back(static_cast<int>(idx.size()));
    }
    basiclu_object o{};
    basiclu_obj_initialize(&o, c.mat.n);
    for (auto _ : st) benchmark::DoNotOptimize(basiclu_obj_factorize(&o, beg.data(), end.data(), idx.data(), val.data()));
    basiclu_obj_free(&o);
}

void models(benchmark::internal::Benchmark *b) {
    for (int i = 0; i < static_cast<int>(sizeof kModels / sizeof kModels[0]); ++i) b->Arg(i);
}

}  // namespace

BENCHMARK(BM_LuFactor)->Apply(models)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LuFtran)->Apply(models)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LuBtran)->Apply(models)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LuUpdate)->Apply(models)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CluFactor)->Apply(models)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XhluFactor)->Apply(models)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KitFactor)->Apply(models)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CluFtran)->Apply(models)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CluBtran)->Apply(models)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_XhluFtran)->Apply(models)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_XhluBtran)->Apply(models)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CluUpdate)->Apply(models)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XhluUpdate)->Apply(models)->Unit(benchmark::kMillisecond);
