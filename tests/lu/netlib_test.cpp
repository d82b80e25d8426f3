/* The sparse LU engine on bases of netlib models: factorisation, solves of
 * unit and random sparse vectors, and a run of basis exchanges with
 * Forrest-Tomlin updates and refactorisation on the engine's advice. */
#include <gtest/gtest.h>

#include "lu/slu.h"
#include "lu_fixture.h"
#include "netlib_basis.h"

using namespace lutest;

namespace {

std::vector<double> solve_dense_result(slu *e, const std::vector<std::pair<int, double>> &rhs, int n, bool btran) {
    Vec in(n), out(n);
    in.set_sparse(rhs);
    int rc = btran ? slu_do_btran_sd(e, &in.v, &out.v) : slu_do_ftran_sd(e, &in.v, &out.v, 0);
    EXPECT_EQ(rc, 0);
    return out.dense(n);
}

std::vector<double> solve_sparse_result(slu *e, const std::vector<std::pair<int, double>> &rhs, int n, bool btran,
                                        int save = 0) {
    Vec in(n), out(n);
    in.set_sparse(rhs);
    int rc = btran ? slu_do_btran_ss(e, &in.v, &out.v) : slu_do_ftran_ss(e, &in.v, &out.v, save);
    EXPECT_TRUE(rc == 0 || rc == 2015);
    return out.dense(n);
}

}  // namespace

TEST(SluNetlib, BasesFactoriseSolveAndUpdate) {
    const char *models[] = {"afiro", "sc205", "scfxm1", "ship04s", "25fv47"};
    for (const char *name : models) {
        Matrix mat;
        int nstruct = 0;
        std::string path = std::string(KORVA_SHARED_DATA) + "/netlib/" + name + ".mps.gz";
        ASSERT_TRUE(read_netlib(path, &mat, &nstruct)) << path;
        const int m = mat.n;
        int err = 0;
        slu *e = slu_create(m, &mat, datacol, &err);
        std::vector<int> head;
        ASSERT_EQ(repaired_basis(e, mat, nstruct, &head), 0) << name;
        std::mt19937 rng(7);
        /* unit vectors and random sparse vectors */
        for (int t = 0; t < 40; ++t) {
            std::vector<std::pair<int, double>> rhs;
            if (t < 20)
                rhs = {{static_cast<int>(rng() % m), 1.0}};
            else
                rhs = random_sparse(m, 1 + static_cast<int>(rng() % 8), rng);
            std::vector<double> b(m, 0.0);
            for (auto &p : rhs) b[p.first] = p.second;
            for (int btran = 0; btran < 2; ++btran) {
                EXPECT_LT(residual(mat, head, solve_dense_result(e, rhs, m, btran), b, btran), 1e-9) << name;
                EXPECT_LT(residual(mat, head, solve_sparse_result(e, rhs, m, btran), b, btran), 1e-9) << name;
            }
        }
        /* 2 x refacfrq exchanges with updates */
        std::vector<char> basic(mat.ncols(), 0);
        for (int k = 0; k < m; ++k) basic[head[k]] = 1;
        int updates = 0;
        for (int s = 0; s < 400; ++s) {
            int q = static_cast<int>(rng() % mat.ncols());
            if (basic[q] || mat.ind[q].empty()) continue;
            std::vector<std::pair<int, double>> col;
            for (size_t t = 0; t < mat.ind[q].size(); ++t) col.push_back({mat.ind[q][t], mat.val[q][t]});
            std::vector<double> alpha = solve_sparse_result(e, col, m, false, 1);
            int r = 0;
            for (int k = 1; k < m; ++k)
                if (fabs(alpha[k]) > fabs(alpha[r])) r = k;
            if (fabs(alpha[r]) < 1e-6) continue;
            basic[head[r]] = 0;
            basic[q] = 1;
            head[r] = q;
            int st = slu_update(e, r);
            if (st == 0) ++updates;
            if (st != 0 || slu_get_wfact(e, 200, 50) != 0) { ASSERT_EQ(slu_do_factor(e, head.data()), 0) << name; }
            auto rhs = random_sparse(m, 1 + static_cast<int>(rng() % 5), rng);
            std::vector<double> b(m, 0.0);
            for (auto &p : rhs) b[p.first] = p.second;
            ASSERT_LT(residual(mat, head, solve_sparse_result(e, rhs, m, false), b, false), 1e-8) << name << " " << s;
            ASSERT_LT(residual(mat, head, solve_sparse_result(e, rhs, m, true), b, true), 1e-8) << name << " " << s;
        }
        EXPECT_GT(updates, 100) << name;
        EXPECT_TRUE(work_clear(e));
        slu_delete(&e);
    }
}
