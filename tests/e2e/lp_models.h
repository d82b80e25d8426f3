/* Shared pieces of the LP end-to-end tests: an environment that owns the
 * models read into it from the shared data, the closeness of an objective
 * to a known one, and a solve expected to end at an optimum. */
#ifndef KORVA_TESTS_E2E_LP_MODELS_H
#define KORVA_TESTS_E2E_LP_MODELS_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "korva.h"

namespace lp_e2e {

inline bool close_rel(double f, double star, double tol)
{
    return std::fabs(f - star) <= tol * std::max(1.0, std::fabs(star));
}

/* An environment and the models read into it, all released with it. */
class ModelEnv {
public:
    ModelEnv()
    {
        int err = 0;
        env_ = KXcreateEnv(&err, nullptr);
        EXPECT_NE(env_, nullptr) << err;
    }
    ~ModelEnv()
    {
        for (KXmodel &m : models_)
            if (m) KXdeleteModel(&m);
        if (env_) KXdeleteEnv(&env_);
    }
    ModelEnv(const ModelEnv &) = delete;
    ModelEnv &operator=(const ModelEnv &) = delete;

    /* The model of a fixed-form MPS file of the shared data (`file` is
     * relative to it); null, with the failure recorded, when it cannot be
     * read. */
    KXmodel read(const std::string &file)
    {
        int err = 0;
        KXmodel m = env_ ? KXcreateModel(env_, &err) : nullptr;
        EXPECT_NE(m, nullptr) << err;
        if (!m) return nullptr;
        const std::string path = std::string(KORVA_SHARED_DATA) + "/" + file;
        const int rc = KXreadMPSFile(m, path.c_str(), 1);
        EXPECT_EQ(rc, 0) << path;
        if (rc != 0) {
            KXdeleteModel(&m);
            return nullptr;
        }
        models_.push_back(m);
        return m;
    }
    /* Releases one of its models before the environment goes. */
    void release(KXmodel *m)
    {
        std::replace(models_.begin(), models_.end(), *m, KXmodel{nullptr});
        KXdeleteModel(m);
    }
    KXenv env() const { return env_; }

private:
    KXenv env_ = nullptr;
    std::vector<KXmodel> models_;
};

/* One solve's outcome. */
struct Solved {
    int status = -1;
    double f = 0.0;
    int iters = 0;
};

/* Solves m by method: the call succeeds (fatal otherwise) and ends at an
 * optimum, basic or not. */
inline void solve_optimal(KXmodel m, int method, Solved *s)
{
    ASSERT_EQ(KXoptimize(m, method, &s->status), 0);
    EXPECT_TRUE(s->status == KX_STATUS_OPTIMAL || s->status == KX_STATUS_BASIC_OPTIMAL) << "status " << s->status;
    ASSERT_EQ(KXgetInfo(m, KX_DINFO_POBJ, &s->f), 0);
    ASSERT_EQ(KXgetInfo(m, KX_IINFO_SIM_ITER, &s->iters), 0);
}

/* As solve_optimal, and the objective is `optimum` within 1e-6 relative. */
inline void solve_to_optimum(KXmodel m, int method, double optimum, Solved *s)
{
    ASSERT_NO_FATAL_FAILURE(solve_optimal(m, method, s));
    EXPECT_TRUE(close_rel(s->f, optimum, 1e-6)) << s->f << " against " << optimum;
}

}  // namespace lp_e2e

#endif /* KORVA_TESTS_E2E_LP_MODELS_H */
