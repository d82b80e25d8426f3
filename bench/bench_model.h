/* A model of the shared data opened for a benchmark: read into an
 * environment of its own, optionally as a block model of several copies
 * and with its MIP solution record, and released with it; and what a MIP
 * solve of it reports. */
#ifndef KORVA_BENCH_BENCH_MODEL_H
#define KORVA_BENCH_BENCH_MODEL_H

#include <cstdint>
#include <string>
#include <vector>

#include "korva.h"
#include "model/model_results.h"

namespace korva_bench {

inline std::string shared_path(const std::string &file) { return std::string(KORVA_SHARED_DATA) + "/" + file; }
inline std::string miplib3_file(const std::string &name) { return "miplib3/" + name + ".mps.gz"; }
inline std::string netlib_file(const std::string &name) { return "netlib/" + name + ".mps.gz"; }

/* Loads `copies` copies of src side by side into dst as one block-diagonal
 * model (no entry links them); 0 on success. */
inline int load_block_copy(KXmodel src, KXmodel dst, int copies)
{
    int n = 0, m = 0, nnz = 0, sense = 1;
    double cst = 0.0;
    if (KXgetDimensions(src, &n, &m, nullptr, &nnz, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr))
        return 1;
    std::vector<double> c(n), b(m), val(nnz + 1), lo(n), up(n);
    std::vector<int> beg(n + 1), len(n), row(nnz + 1);
    std::vector<char> rt(m + 1), vt(n + 1);
    if (KXgetLPData(src, &sense, &cst, c.data(), b.data(), rt.data(), beg.data(), len.data(), val.data(), row.data(),
                    lo.data(), up.data()) ||
        KXgetVarType(src, vt.data()))
        return 1;
    const int64_t N = static_cast<int64_t>(n) * copies, M = static_cast<int64_t>(m) * copies;
    std::vector<double> C, B, V, L, U;
    std::vector<int> Beg{0}, R;
    std::string RT, VT;
    for (int k = 0; k < copies; ++k) {
        C.insert(C.end(), c.begin(), c.end());
        L.insert(L.end(), lo.begin(), lo.end());
        U.insert(U.end(), up.begin(), up.end());
        B.insert(B.end(), b.begin(), b.end());
        RT.append(rt.data(), m);
        VT.append(vt.data(), n);
        for (int j = 0; j < n; ++j) {
            for (int t = beg[j]; t < beg[j] + len[j]; ++t) {
                R.push_back(row[t] + k * m);
                V.push_back(val[t]);
            }
            Beg.push_back(static_cast<int>(R.size()));
        }
    }
    if (KXloadLPData(dst, static_cast<int>(M), static_cast<int>(N), sense, cst * copies, C.data(), B.data(),
                     RT.c_str(), static_cast<int>(R.size()), Beg.data(), nullptr, V.data(), R.data(), L.data(),
                     U.data()))
        return 1;
    return KXloadVarType(dst, VT.c_str());
}

struct OpenOptions {
    int fixed = 1;           /* 1: fixed-form MPS, 0: free form */
    int copies = 1;          /* more than 1: a block model of that many copies */
    bool mip_record = false; /* allocate the MIP solution record */
};

/* `file` is relative to the shared data; `model` is null when the file
 * could not be read, copied or given its MIP record. */
struct BenchModel {
    KXenv env = nullptr;
    KXmodel model = nullptr;

    explicit BenchModel(const std::string &file, OpenOptions opt = {})
    {
        int rc = 0;
        env = KXcreateEnv(&rc, nullptr);
        model = env ? KXcreateModel(env, &rc) : nullptr;
        if (!model) return;
        const std::string path = shared_path(file);
        bool ok = false;
        if (opt.copies > 1) {
            KXmodel one = KXcreateModel(env, &rc);
            ok = one && KXreadMPSFile(one, path.c_str(), opt.fixed) == 0 && load_block_copy(one, model, opt.copies) == 0;
            if (one) KXdeleteModel(&one);
        } else {
            ok = KXreadMPSFile(model, path.c_str(), opt.fixed) == 0;
        }
        if (ok && opt.mip_record) ok = KXmipallocateSolution(model) == 0;
        if (!ok) KXdeleteModel(&model);
    }
    ~BenchModel()
    {
        if (model) KXdeleteModel(&model);
        if (env) KXdeleteEnv(&env);
    }
    BenchModel(const BenchModel &) = delete;
    BenchModel &operator=(const BenchModel &) = delete;
};

/* What a MIP solve reports of its search. */
struct MipCounts {
    int nodes = 0, sim_iters = 0, lp_solves = 0;
    double objective = 0.0;
};

inline MipCounts mip_counts(KXmodel model)
{
    MipCounts c;
    KXgetInfo(model, KX_IINFO_MIP_BRANCHCOUNT, &c.nodes);
    KXgetInfo(model, KX_IINFO_MIP_SIM_ITER, &c.sim_iters);
    KXgetInfo(model, KX_IINFO_MIP_LPCOUNT, &c.lp_solves);
    KXgetInfo(model, KX_DINFO_MIP_OBJ, &c.objective);
    return c;
}

}  // namespace korva_bench

#endif /* KORVA_BENCH_BENCH_MODEL_H */
