/* Real quadratic matrices for the dense and quadratic-matrix tests: the
 * objective of a Maros-Meszaros QP read through the MPS reader, assembled
 * row by row (diagonal term c -> Q_ii = c; (i, j, c), i < j -> Q_ij = Q_ji = c). */
#ifndef KORVA_TESTS_LINALG_QP_FIXTURE_H
#define KORVA_TESTS_LINALG_QP_FIXTURE_H

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "korva.h"
#include "model/model.h"

namespace qpfix {

struct Env {
    KXenv env = nullptr;
    KXmodel m = nullptr;
    std::vector<std::string> log;
    static void collect(KXmodel, const char *line, void *data)
    {
        static_cast<std::vector<std::string> *>(data)->push_back(line);
    }
    Env()
    {
        int err = 0;
        env = KXcreateEnv(&err, nullptr);
        m = KXcreateModel(env, &err);
        KXsetModelLogfunc(m, collect, &log);
    }
    ~Env()
    {
        KXdeleteModel(&m);
        KXdeleteEnv(&env);
    }
    Env(const Env &) = delete;
    Env &operator=(const Env &) = delete;
};

inline std::string qps_path(const std::string &name)
{
    return std::string(KORVA_SHARED_DATA) + "/maros_meszaros/" + name + ".qps.gz";
}

/* The objective's Q (n x n, row by row) of the model. */
inline std::vector<double> objective_q(KXmodel m, int *n)
{
    *n = m->n_vars;
    std::vector<double> q(static_cast<size_t>(*n) * *n, 0.0);
    for (int k = 0; k < m->qc_nnz; ++k) {
        if (m->qc_rows[k] != -1) continue;
        const int i = m->qc_cols1[k], j = m->qc_cols2[k];
        q[static_cast<size_t>(i) * *n + j] = m->qc_coef[k];
        q[static_cast<size_t>(j) * *n + i] = m->qc_coef[k];
    }
    return q;
}

/* Reads the named QP and returns its objective's Q. */
inline std::vector<double> read_q(const std::string &name, int *n)
{
    Env e;
    const int rc = KXreadMPSFile(e.m, qps_path(name).c_str(), 0);
    EXPECT_EQ(rc, 0) << name;
    if (rc) {
        *n = 0;
        return {};
    }
    return objective_q(e.m, n);
}

inline double max_abs(const std::vector<double> &a)
{
    double v = 0.0;
    for (double x : a) v = std::fmax(v, std::fabs(x));
    return v;
}

}  // namespace qpfix

#endif
