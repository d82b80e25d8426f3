/* Small models for the working-data tests: an environment with one model,
 * loaded from a dense row-by-row matrix, or read from the shared miplib3
 * data; and the cbc optimal points of those models, solved once per run. */
#ifndef KORVA_TESTS_MIP_DATA_MIP_FIXTURE_H
#define KORVA_TESTS_MIP_DATA_MIP_FIXTURE_H

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "data/miplib_manifest.h"
#include "korva.h"
#include "mip/data/ipdata.h"
#include "mip/data/lpdata.h"

namespace mipfx {

struct Dense {
    int sense = 1;
    double objconst = 0.0;
    std::vector<double> cost;
    std::vector<std::vector<double>> a; /* rows */
    std::string types;                  /* row letters */
    std::vector<double> rhs, lb, ub;
    std::string vartypes;               /* empty: all continuous */
};

class Model {
public:
    Model()
    {
        int rc = 0;
        env_ = KXcreateEnv(&rc, nullptr);
        model_ = env_ ? KXcreateModel(env_, &rc) : nullptr;
    }
    ~Model()
    {
        if (model_) KXdeleteModel(&model_);
        if (env_) KXdeleteEnv(&env_);
    }
    Model(const Model &) = delete;
    Model &operator=(const Model &) = delete;

    KXmodel get() const { return model_; }
    operator KXmodel() const { return model_; }

    int load(const Dense &d)
    {
        const int m = static_cast<int>(d.a.size());
        const int n = static_cast<int>(d.cost.size());
        std::vector<int> beg{0}, row;
        std::vector<double> val;
        for (int j = 0; j < n; ++j) {
            for (int i = 0; i < m; ++i)
                if (d.a[i][j] != 0.0 || nz_marks.count({i, j})) {
                    row.push_back(i);
                    val.push_back(d.a[i][j]);
                }
            beg.push_back(static_cast<int>(row.size()));
        }
        std::vector<double> lb = d.lb, ub = d.ub;
        if (lb.empty()) lb.assign(n, 0.0);
        if (ub.empty()) ub.assign(n, 1e30);
        int rc = KXloadLPData(model_, m, n, d.sense, d.objconst, d.cost.data(), d.rhs.data(), d.types.c_str(),
                              static_cast<int>(row.size()), beg.data(), nullptr, val.data(), row.data(), lb.data(),
                              ub.data());
        if (rc == 0 && !d.vartypes.empty()) rc = KXloadVarType(model_, d.vartypes.c_str());
        return rc;
    }

    int read(const std::string &rel) { return KXreadMPSFile(model_, korva_test::shared_data_path(rel).c_str(), 1); }

    /* Entries (row, column) stored even when their value is 0. */
    std::map<std::pair<int, int>, int> nz_marks;

private:
    KXenv env_ = nullptr;
    KXmodel model_ = nullptr;
};

/* Records released when the test leaves, also through a failed assertion. */
struct LP {
    lpdata lp{};
    ~LP() { lpdata_delete(&lp); }
    lpdata *operator->() { return &lp; }
    lpdata *operator&() { return &lp; }
};

struct IP {
    ipdata ip{};
    ~IP() { ipdata_delete(&ip); }
    ipdata *operator->() { return &ip; }
    ipdata *operator&() { return &ip; }
};

/* The cbc point of a ci model, solved once per test program. */
inline const std::vector<double> &cbc_point(const korva_test::MiplibModel &mm, KXmodel model)
{
    static std::map<std::string, std::vector<double>> cache;
    auto it = cache.find(mm.name);
    if (it != cache.end()) return it->second;
    std::vector<double> x;
    EXPECT_TRUE(korva_test::cbc_optimal_point(mm, model, &x));
    return cache[mm.name] = x;
}

inline std::vector<korva_test::MiplibModel> ci_models()
{
    return korva_test::miplib_models();
}

}  // namespace mipfx

#endif
