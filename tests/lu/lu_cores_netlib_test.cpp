/* The three LU engines on the same bases of netlib models: each factorises
 * them, solves unit and random sparse vectors given sparse and dense, and
 * follows a run of basis exchanges with its own updates, refactorising on
 * its own advice. */
#include <gtest/gtest.h>

#include "clu_fixture.h"
#include "lu/clu.h"
#include "lu/slu.h"
#include "lu/xhlu.h"
#include "netlib_basis.h"

using namespace lutest;

namespace {

std::vector<double> clu_solve(clu *c, const std::vector<std::pair<int, double>> &rhs, int m, bool btran,
                              bool dense) {
    Wv in(m), out(m);
    if (dense) {
        std::vector<double> d(m, 0.0);
        for (auto &p : rhs) d[p.first] = p.second;
        in.dense(d);
    } else {
        in.sparse(rhs);
    }
    btran ? clu_do_btran(c, &in.v, &out.v) : clu_do_ftran(c, &in.v, &out.v);
    return out.get(m);
}

std::vector<double> xhlu_solve(xhlu *e, const std::vector<std::pair<int, double>> &rhs, int m, bool btran,
                               bool dense, int update = 0) {
    Wv in(m), out(m);
    if (dense) {
        std::vector<double> d(m, 0.0);
        for (auto &p : rhs) d[p.first] = p.second;
        in.dense(d);
    } else {
        in.sparse(rhs);
    }
    const int rc = btran ? xhlu_do_btran_ss(e, &in.v, &out.v) : xhlu_do_ftran_ss(e, &in.v, &out.v, update);
    EXPECT_EQ(rc, 0);
    return out.get(m);
}

}  // namespace

TEST(LuCoresNetlib, EnginesAgreeOnRealBases) {
    const char *models[] = {"afiro", "sc205", "scfxm1", "ship04s", "25fv47"};
    for (const char *name : models) {
        SCOPED_TRACE(name);
        Matrix mat;
        int nstruct = 0;
        const std::string path = std::string(KORVA_SHARED_DATA) + "/netlib/" + name + ".mps.gz";
        ASSERT_TRUE(read_netlib(path, &mat, &nstruct));
        const int m = mat.n;
        int err = 0, nnz = 0;
        for (auto &c : mat.ind) nnz += static_cast<int>(c.size());
        slu *s = slu_create(m, &mat, datacol, &err);
        std::vector<int> head;
        ASSERT_EQ(repaired_basis(s, mat, nstruct, &head), 0);
        slu_delete(&s);
        std::vector<colrec> col = colrecs(mat);
        int st = -1;
        clu *c = clu_create(col.data(), m, mat.ncols() - m, nnz, 5, 200, &st);
        ASSERT_EQ(st, 0);
        ASSERT_EQ(clu_fact(c, col.data(), head.data()), 0);
        xhlu *x = xhlu_create(m, &mat, datacol, nnz, &st);
        ASSERT_EQ(st, 0);
        ASSERT_EQ(xhlu_do_factor(x, head.data()), 0);
        std::mt19937 rng(13);
        for (int t = 0; t < 40; ++t) {
            std::vector<std::pair<int, double>> rhs =
                t < 20 ? std::vector<std::pair<int, double>>{{static_cast<int>(rng() % m), 1.0}}
                       : random_sparse(m, 1 + static_cast<int>(rng() % 8), rng);
            std::vector<double> b(m, 0.0);
            for (auto &p : rhs) b[p.first] = p.second;
            for (int bt = 0; bt < 2; ++bt)
                for (int dn = 0; dn < 2; ++dn) {
                    EXPECT_LT(residual(mat, head, clu_solve(c, rhs, m, bt, dn), b, bt), 1e-9);
                    EXPECT_LT(residual(mat, head, xhlu_solve(x, rhs, m, bt, dn), b, bt), 1e-9);
                }
        }
        EXPECT_TRUE(clu_scratch_clear(c));
        /* 2 x refacfrq exchanges; every second one holds the column negated */
        std::vector<char> basic(mat.ncols(), 0);
        for (int k = 0; k < m; ++k) basic[head[k]] = 1;
        int exchanges = 0;
        for (int s2 = 0; s2 < 4000 && exchanges < 400; ++s2) {
            const int q = static_cast<int>(rng() % mat.ncols());
            if (basic[q] || mat.ind[q].empty()) continue;
            std::vector<std::pair<int, double>> a;
            for (size_t t = 0; t < mat.ind[q].size(); ++t) a.push_back({mat.ind[q][t], mat.val[q][t]});
            Wv cin(m), ccol(m);
            cin.sparse(a);
            clu_do_ftran(c, &cin.v, &ccol.v);
            const std::vector<double> alpha = ccol.get(m);
            const std::vector<double> alpha7 = xhlu_solve(x, a, m, false, false, 1);
            int r = 0;
            for (int k = 1; k < m; ++k)
                if (fabs(alpha[k]) > fabs(alpha[r])) r = k;
            if (fabs(alpha[r]) < 1e-3) {
                /* the kit's kept column is replaced by the next solve */
                continue;
            }
            const int dir = exchanges % 2;
            if (dir) {
                if (ccol.v.nnz < 0)
                    for (int k = 0; k < m; ++k) ccol.v.val[k] = -ccol.v.val[k];
                else
                    for (int k = 0; k < ccol.v.nnz; ++k) ccol.v.val[k] = -ccol.v.val[k];
            }
            int b3 = 0;
            for (int k = 0; k < m; ++k) b3 += fabs(alpha[k]) > c->droptol;
            const int s3 = clu_update(c, dir, &ccol.v, r, b3, alpha[r]);
            xhlu_set_dinfo(x, 3101, alpha7[r]);
            xhlu_set_iinfo(x, 3003, dir);
            const int s7 = xhlu_update(x, r);
            basic[head[r]] = 0;
            basic[q] = 1;
            head[r] = q;
            ++exchanges;
            if (s3 != 0 || clu_get_wfact(c, 200, 50) != 0) {
                ASSERT_EQ(clu_fact(c, col.data(), head.data()), 0);
            }
            if (s7 != 0 || xhlu_get_wfact(x, 200, 50) != 0) {
                ASSERT_EQ(xhlu_do_factor(x, head.data()), 0);
            }
            auto rhs = random_sparse(m, 1 + static_cast<int>(rng() % 5), rng);
            std::vector<double> b(m, 0.0);
            for (auto &p : rhs) b[p.first] = p.second;
            for (int bt = 0; bt < 2; ++bt) {
                ASSERT_LT(residual(mat, head, clu_solve(c, rhs, m, bt, false), b, bt), 1e-8) << s2;
                ASSERT_LT(residual(mat, head, xhlu_solve(x, rhs, m, bt, false), b, bt), 1e-8) << s2;
            }
        }
        EXPECT_EQ(exchanges, 400);
        EXPECT_TRUE(clu_scratch_clear(c));
        clu_delete(&c);
        xhlu_delete(&x);
    }
}
