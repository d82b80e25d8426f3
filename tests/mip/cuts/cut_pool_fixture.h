/* A model with a small LP and a cut pool: 2 rows x 3 columns,
 *   min -x0 - x1 - x2  s.t.  x0 + x1 + x2 <= 2.5,  x0 - x2 >= -1,  x in [0, 1]^3,
 * helpers that add cuts, and a snapshot of the model's own arrays that
 * compares byte for byte. */
#ifndef KORVA_TESTS_MIP_CUTS_CUT_POOL_FIXTURE_H
#define KORVA_TESTS_MIP_CUTS_CUT_POOL_FIXTURE_H

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "korva.h"
#include "linalg/lmat.h"
#include "mip/cuts/cut_pool.h"
#include "model/model.h"

namespace cutfx {

/* The model's own data: rows, column entries within the lengths. */
struct Snapshot {
    int n_cons = 0, n_vars = 0, n_nonz = 0;
    std::vector<int> len, ndx;
    std::vector<double> coef, rhs;
    std::string types;

    static Snapshot of(KXmodel m)
    {
        Snapshot s;
        s.n_cons = m->n_cons;
        s.n_vars = m->n_vars;
        s.n_nonz = m->n_nonz;
        for (int j = 0; j < m->n_vars; ++j) {
            s.len.push_back(m->col_len[j]);
            for (int p = m->col_beg[j]; p < m->col_beg[j] + m->col_len[j]; ++p) {
                s.ndx.push_back(m->row_ndx[p]);
                s.coef.push_back(m->coef[p]);
            }
        }
        for (int i = 0; i < m->n_cons; ++i) {
            s.rhs.push_back(m->rhs[i]);
            s.types.push_back(m->con_type[i]);
        }
        return s;
    }
    bool operator==(const Snapshot &o) const
    {
        auto same = [](const auto &a, const auto &b) {
            return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), sizeof(a[0]) * a.size()) == 0);
        };
        return n_cons == o.n_cons && n_vars == o.n_vars && n_nonz == o.n_nonz && same(len, o.len) &&
               same(ndx, o.ndx) && same(coef, o.coef) && same(rhs, o.rhs) && types == o.types;
    }
};

/* The pool's data, to show that a refused call changed nothing. */
struct PoolSnapshot {
    int ncuts = 0, max_cuts = 0;
    std::vector<int> beg, ind;
    std::vector<double> val, rhs, bound, cmax;
    std::string type, status, flag, cls;

    static PoolSnapshot of(const cut_pool *cp)
    {
        PoolSnapshot s;
        if (!cp) return s;
        s.ncuts = cp->ncuts;
        s.max_cuts = cp->max_cuts;
        for (int i = 0; i < cp->ncuts; ++i) {
            s.type.push_back(cp->type[i]);
            s.status.push_back(static_cast<char>(cp->status[i]));
            s.flag.push_back(static_cast<char>(cp->flag[i]));
            s.cls.push_back(static_cast<char>(cp->cut_class[i]));
            s.rhs.push_back(cp->rhs[i]);
            s.bound.push_back(cp->slack_bound[i]);
            s.cmax.push_back(cp->coef_max[i]);
        }
        if (cp->cuts)
            for (int i = 0; i <= cp->ncuts; ++i) s.beg.push_back(cp->cuts->adjlist[i]);
        for (int p = 0; cp->cuts && p < cp->cuts->adjlist[cp->ncuts]; ++p) {
            s.ind.push_back(cp->cuts->subs[p]);
            s.val.push_back(cp->cuts->vals[p]);
        }
        return s;
    }
    bool operator==(const PoolSnapshot &o) const
    {
        return ncuts == o.ncuts && max_cuts == o.max_cuts && beg == o.beg && ind == o.ind && val == o.val &&
               rhs == o.rhs && bound == o.bound && cmax == o.cmax && type == o.type && status == o.status &&
               flag == o.flag && cls == o.cls;
    }
};

class PoolModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        int rc = 0;
        env = KXcreateEnv(&rc, nullptr);
        ASSERT_NE(env, nullptr);
        m = KXcreateModel(env, &rc);
        ASSERT_NE(m, nullptr);
        load_small();
    }
    void TearDown() override
    {
        if (m) KXdeleteModel(&m);
        KXdeleteEnv(&env);
    }

    void load_small()
    {
        const double cost[] = {-1, -1, -1}, rhs[] = {2.5, -1}, lb[] = {0, 0, 0}, ub[] = {1, 1, 1};
        const int beg[] = {0, 2, 3, 5}, ndx[] = {0, 1, 0, 0, 1};
        const double val[] = {1, 1, 1, 1, -1};
        ASSERT_EQ(KXloadLPData(m, 2, 3, 1, 0.0, cost, rhs, "LG", 5, beg, nullptr, val, ndx, lb, ub), 0);
    }

    /* Replaces the model by an empty one. */
    void fresh_model()
    {
        int rc = 0;
        KXdeleteModel(&m);
        m = KXcreateModel(env, &rc);
        ASSERT_NE(m, nullptr);
    }

    /* Appends one cut (status 1) through KXaddCuts. */
    int add(const std::vector<int> &ind, const std::vector<double> &val, char type, double rhs, char status = 1)
    {
        const int beg[2] = {0, static_cast<int>(ind.size())};
        return KXaddCuts(m, 1, &status, &type, beg, val.data(), 0.0, ind.data(), &rhs, 1, 100);
    }
    cut_pool *pool() const { return m->cut_pool; }

    KXenv env = nullptr;
    KXmodel m = nullptr;
};

} // namespace cutfx

#endif
