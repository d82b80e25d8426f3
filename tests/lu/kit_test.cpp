/* The LU kit: initialisation, factorisation with dependent columns
 * replaced, solves, updates and their bookkeeping, factors, condition
 * estimates, and the numbers it keeps in its store. */
#include <gtest/gtest.h>

#include <string.h>

#include "env/memory.h"
#include "lu/kit/basiclu_kit.h"
#include "lu_fixture.h"

using namespace lutest;

namespace {

/* A matrix in the kit's compressed columns. */
struct Csc {
    int m = 0;
    std::vector<lu_int> beg, end, idx;
    std::vector<double> val;
    explicit Csc(const Matrix &a, const std::vector<int> *head = nullptr) : m(a.n) {
        for (int j = 0; j < m; ++j) {
            const int c = head ? (*head)[j] : j;
            beg.push_back(static_cast<int>(idx.size()));
            for (size_t t = 0; t < a.ind[c].size(); ++t) {
                idx.push_back(a.ind[c][t]);
                val.push_back(a.val[c][t]);
            }
            end.push_back(static_cast<int>(idx.size()));
        }
        if (idx.empty()) {
            idx.push_back(0);
            val.push_back(0.0);
        }
    }
};

struct Kit {
    basiclu_object o{};
    explicit Kit(int m) { EXPECT_EQ(basiclu_obj_initialize(&o, m), 0); }
    ~Kit() { basiclu_obj_free(&o); }
    int fact(const Csc &b) {
        const int rc = basiclu_obj_factorize(&o, b.beg.data(), b.end.data(), b.idx.data(), b.val.data());
        o.lu_ptr = basiclu_obj_singular_record(&o);
        return rc;
    }
    double x(int k) const { return o.xstore[k]; }
    std::vector<double> dense(int m, const std::vector<double> &rhs, char t) {
        std::vector<double> out(m);
        EXPECT_EQ(basiclu_obj_solve_dense(&o, rhs.data(), out.data(), t), 0);
        return out;
    }
    std::vector<double> sparse(int m, const std::vector<std::pair<int, double>> &rhs, char t, bool upd = false) {
        std::vector<lu_int> i;
        std::vector<double> v;
        for (auto &p : rhs) {
            i.push_back(p.first);
            v.push_back(p.second);
        }
        const int rc = upd ? basiclu_obj_solve_for_update(&o, static_cast<int>(i.size()), i.data(), v.data(), 'N', 1)
                           : basiclu_obj_solve_sparse(&o, static_cast<int>(i.size()), i.data(), v.data(), t);
        EXPECT_EQ(rc, 0);
        std::vector<double> d(m, 0.0);
        for (int k = 0; k < o.nzlhs; ++k) d[o.ilhs[k]] = o.lhs[o.ilhs[k]];
        /* entries outside the pattern are zero */
        int nz = 0;
        for (int r = 0; r < m; ++r) nz += o.lhs[r] != 0.0;
        EXPECT_EQ(nz, o.nzlhs);
        return d;
    }
};

std::vector<int> iota_head(int m) {
    std::vector<int> h(m);
    for (int k = 0; k < m; ++k) h[k] = k;
    return h;
}

}  // namespace

TEST(LuKit, InitialiseAndEveryCallOnAnObjectWithoutStores) {
    basiclu_object o{};
    EXPECT_EQ(basiclu_obj_initialize(&o, -1), -4);
    EXPECT_EQ(basiclu_obj_initialize(&o, 0), 0);
    lu_int n = 0, i = 0;
    double d = 0.0;
    EXPECT_EQ(basiclu_obj_factorize(&o, &i, &i, &i, &d), -8);
    EXPECT_EQ(basiclu_obj_solve_dense(&o, &d, &d, 'N'), -8);
    EXPECT_EQ(basiclu_obj_solve_sparse(&o, 0, &i, &d, 'N'), -8);
    EXPECT_EQ(basiclu_obj_update(&o, 1.0), -8);
    EXPECT_EQ(basiclu_obj_get_singularity_count(&o, &n), -8);
    basiclu_obj_free(&o);
    /* every failing allocation: -9, nothing leaked (the sanitizer checks) */
    kxi_test_fail_alloc_from(0);
    basiclu_object p{};
    ASSERT_EQ(basiclu_obj_initialize(&p, 5), 0);
    const uint64_t allocs = kxi_test_alloc_count();
    basiclu_obj_free(&p);
    for (uint64_t k = 1; k <= allocs; ++k) {
        basiclu_object q{};
        kxi_test_fail_alloc_from(k);
        EXPECT_EQ(basiclu_obj_initialize(&q, 5), -9) << k;
        kxi_test_fail_alloc_from(0);
        basiclu_obj_free(&q);
    }
    EXPECT_EQ(sizeof(lu_int), 4u);
    const char *v = basiclu_get_version_string();
    int a = -1, b = -1, c = -1;
    EXPECT_EQ(sscanf(v, "%d.%d.%d", &a, &b, &c), 3);
    EXPECT_LT(strlen(v), 16u);
}

TEST(LuKit, FactoriseSingularAndInvalidBases) {
    const int m = 5;
    Matrix a = random_basis(m, 2, 5, 0.0);
    Kit k(m);
    ASSERT_EQ(k.fact(Csc(a)), 0);
    EXPECT_EQ(k.x(BASICLU_RANK), m);
    EXPECT_EQ(k.x(KIT_X_NFACTOR), 1);
    /* equal columns at positions 1 and 3 */
    Matrix s = a;
    s.ind[3] = s.ind[1];
    s.val[3] = s.val[1];
    EXPECT_EQ(k.fact(Csc(s)), 2);
    EXPECT_EQ(k.x(BASICLU_RANK), 4);
    lu_int n = 0, row = -1, pos = -1;
    ASSERT_EQ(basiclu_obj_get_singularity_count(&k.o, &n), 0);
    ASSERT_EQ(n, 1);
    ASSERT_EQ(basiclu_obj_get_singularity_at(&k.o, 0, &row, &pos), 0);
    EXPECT_TRUE(pos == 1 || pos == 3);
    /* the solves are those of the basis with that column made e_row */
    Matrix r = s;
    r.ind[pos] = {row};
    r.val[pos] = {1.0};
    std::vector<double> b(m, 0.0);
    b[0] = 1.0;
    b[2] = -2.0;
    const auto head = iota_head(m);
    EXPECT_LT(residual(r, head, k.dense(m, b, 'N'), b, false), 1e-12);
    EXPECT_LT(residual(r, head, k.dense(m, b, 'T'), b, true), 1e-12);
    /* rows -1, m and a repeated row are refused */
    for (int bad : {-1, m, -2}) {
        Matrix x = a;
        if (bad == -2)
            x.ind[2] = {0, 0};
        else
            x.ind[2][0] = bad;
        x.val[2].resize(x.ind[2].size(), 1.0);
        EXPECT_EQ(k.fact(Csc(x)), -4) << bad;
    }
}

TEST(LuKit, SolvesOnRandomBases) {
    const int m = 200;
    std::mt19937 rng(9);
    for (unsigned seed = 1; seed <= 3; ++seed) {
        Matrix a = random_basis(m, 4, seed);
        Kit k(m);
        ASSERT_EQ(k.fact(Csc(a)), 0);
        const auto head = iota_head(m);
        for (int t = 0; t < 10; ++t) {
            auto rhs = random_sparse(m, 1 + static_cast<int>(rng() % 10), rng);
            std::vector<double> b(m, 0.0);
            for (auto &p : rhs) b[p.first] = p.second;
            for (char tr : {'N', 'T'}) {
                const bool T = tr == 'T';
                EXPECT_LT(residual(a, head, k.sparse(m, rhs, tr), b, T), 1e-12);
                EXPECT_LT(residual(a, head, k.dense(m, b, tr), b, T), 1e-12);
            }
        }
    }
}

TEST(LuKit, UpdatesKeepTheSolvesAndTheirBookkeeping) {
    const int m = 200;
    std::mt19937 rng(4);
    Matrix a = random_basis(m, 3, 21);
    /* candidate entering columns */
    for (int j = 0; j < 300; ++j) {
        auto c = random_sparse(m, 2 + static_cast<int>(rng() % 4), rng);
        std::vector<int> i;
        std::vector<double> v;
        for (auto &p : c) {
            i.push_back(p.first);
            v.push_back(p.second);
        }
        a.add_col(i, v);
    }
    auto head = iota_head(m);
    Kit k(m);
    ASSERT_EQ(k.fact(Csc(a, &head)), 0);
    /* an update without its two solves is refused */
    EXPECT_EQ(basiclu_obj_update(&k.o, 1.0), -2);
    int done = 0;
    double cost = 0.0;
    for (int q = m; q < a.ncols() && done < 100; ++q) {
        std::vector<std::pair<int, double>> col;
        for (size_t t = 0; t < a.ind[q].size(); ++t) col.push_back({a.ind[q][t], a.val[q][t]});
        std::vector<double> alpha = k.sparse(m, col, 'N', true);
        int r = 0;
        for (int i = 1; i < m; ++i)
            if (fabs(alpha[i]) > fabs(alpha[r])) r = i;
        if (fabs(alpha[r]) < 0.1) continue;
        lu_int pos = r;
        ASSERT_EQ(basiclu_obj_solve_for_update(&k.o, 0, &pos, nullptr, 'T', 0), 0);
        const double n70 = k.x(BASICLU_NUPDATE), n71 = k.x(KIT_X_NFT);
        /* the signed tableau entry: the pivot check stays quiet */
        ASSERT_EQ(basiclu_obj_update(&k.o, alpha[r]), 0);
        EXPECT_LT(k.x(KIT_X_PIVERR), 1e-10);
        EXPECT_EQ(k.x(BASICLU_NUPDATE), n70 + 1);
        EXPECT_EQ(k.x(KIT_X_NFT), n71 + 1);
        EXPECT_GT(k.x(KIT_X_UPDCOST), cost);
        cost = k.x(KIT_X_UPDCOST);
        head[r] = q;
        ++done;
        /* a second update without new solves is refused */
        if (done == 1) {
            EXPECT_EQ(basiclu_obj_update(&k.o, 1.0), -2);
        }
    }
    ASSERT_EQ(done, 100);
    EXPECT_GT(k.x(KIT_X_RNZ), 0);
    /* the updated factors solve like a fresh factorisation */
    Kit f(m);
    ASSERT_EQ(f.fact(Csc(a, &head)), 0);
    for (int t = 0; t < 10; ++t) {
        auto rhs = random_sparse(m, 3, rng);
        for (char tr : {'N', 'T'}) {
            auto x1 = k.sparse(m, rhs, tr), x2 = f.sparse(m, rhs, tr);
            for (int i = 0; i < m; ++i) EXPECT_NEAR(x1[i], x2[i], 1e-9 * (1.0 + fabs(x2[i])));
        }
    }
    /* the factors are given only right after a factorisation */
    std::vector<lu_int> p(m), qv(m), lp(m + 1), up(m + 1), li(1), ui(1);
    std::vector<double> lx(1), ux(1);
    EXPECT_EQ(basiclu_obj_get_factors(&k.o, p.data(), qv.data(), lp.data(), li.data(), lx.data(), up.data(),
                                      ui.data(), ux.data()),
              -2);
    /* the negated entry reads 2|u|/(1+|u|) */
    std::vector<std::pair<int, double>> col;
    const int q = a.ncols() - 1;
    for (size_t t = 0; t < a.ind[q].size(); ++t) col.push_back({a.ind[q][t], a.val[q][t]});
    std::vector<double> alpha = f.sparse(m, col, 'N', true);
    int r = 0;
    for (int i = 1; i < m; ++i)
        if (fabs(alpha[i]) > fabs(alpha[r])) r = i;
    lu_int pos = r;
    ASSERT_EQ(basiclu_obj_solve_for_update(&f.o, 0, &pos, nullptr, 'T', 0), 0);
    ASSERT_EQ(basiclu_obj_update(&f.o, -alpha[r]), 0);
    const double err = f.x(KIT_X_PIVERR);
    EXPECT_GT(err, 1e-3);
}

TEST(LuKit, UpdateLimitLeavesTheFactorsAlone) {
    const int m = 3;
    Matrix a = random_basis(m, 1, 2, 0.0);
    Kit k(m);
    ASSERT_EQ(k.fact(Csc(a)), 0);
    k.o.xstore[KIT_X_NFT] = m;
    std::vector<std::pair<int, double>> col = {{0, 1.0}};
    lu_int i = 0;
    double v = 1.0;
    EXPECT_EQ(basiclu_obj_solve_for_update(&k.o, 1, &i, &v, 'N', 1), -5);
    std::vector<double> b = {1.0, 2.0, 3.0};
    EXPECT_LT(residual(a, iota_head(m), k.dense(m, b, 'N'), b, false), 1e-12);
    (void)col;
}

TEST(LuKit, FactorsAndConditionEstimates) {
    const int m = 50;
    std::mt19937 rng(5);
    for (unsigned seed = 1; seed <= 4; ++seed) {
        Matrix a = random_basis(m, 4, seed, 0.1);
        Kit k(m);
        ASSERT_EQ(k.fact(Csc(a)), 0);
        const int L = static_cast<int>(k.x(BASICLU_LNZ)) + m, U = static_cast<int>(k.x(BASICLU_UNZ)) + m;
        std::vector<lu_int> p(m), q(m), lp(m + 1), li(L), up(m + 1), ui(U);
        std::vector<double> lx(L), ux(U);
        ASSERT_EQ(basiclu_obj_get_factors(&k.o, p.data(), q.data(), lp.data(), li.data(), lx.data(), up.data(),
                                          ui.data(), ux.data()),
                  0);
        EXPECT_EQ(lp[m], L);
        EXPECT_EQ(up[m], U);
        std::vector<std::vector<double>> Ld(m, std::vector<double>(m, 0.0)), Ud = Ld, B = Ld;
        for (int j = 0; j < m; ++j) {
            for (int t = lp[j]; t < lp[j + 1]; ++t) Ld[li[t]][j] = lx[t];
            for (int t = up[j]; t < up[j + 1]; ++t) Ud[ui[t]][j] = ux[t];
            for (size_t t = 0; t < a.ind[j].size(); ++t) B[a.ind[j][t]][j] = a.val[j][t];
        }
        double err = 0.0;
        for (int i = 0; i < m; ++i)
            for (int j = 0; j < m; ++j) {
                double s = 0.0;
                for (int t = 0; t < m; ++t) s += Ld[i][t] * Ud[t][j];
                err = std::max(err, fabs(s - B[p[i]][q[j]]));
            }
        EXPECT_LT(err, 1e-12) << seed;
        /* exact 1-norm condition numbers of the triangular factors */
        auto cond = [&](std::vector<std::vector<double>> T, bool lower) {
            double nrm = 0.0, inrm = 0.0;
            for (int j = 0; j < m; ++j) {
                double s = 0.0;
                for (int i = 0; i < m; ++i) s += fabs(T[i][j]);
                nrm = std::max(nrm, s);
            }
            for (int j = 0; j < m; ++j) {
                std::vector<double> x(m, 0.0);
                x[j] = 1.0;
                if (lower) {
                    for (int i = 0; i < m; ++i) {
                        for (int t = 0; t < i; ++t) x[i] -= T[i][t] * x[t];
                        x[i] /= T[i][i];
                    }
                } else {
                    for (int i = m - 1; i >= 0; --i) {
                        for (int t = i + 1; t < m; ++t) x[i] -= T[i][t] * x[t];
                        x[i] /= T[i][i];
                    }
                }
                double s = 0.0;
                for (double v : x) s += fabs(v);
                inrm = std::max(inrm, s);
            }
            return nrm * inrm;
        };
        const double cl = cond(Ld, true), cu = cond(Ud, false);
        EXPECT_LE(k.x(BASICLU_CONDEST_L), cl * (1 + 1e-12));
        EXPECT_GE(k.x(BASICLU_CONDEST_L) * 10, cl);
        EXPECT_LE(k.x(BASICLU_CONDEST_U), cu * (1 + 1e-12));
        EXPECT_GE(k.x(BASICLU_CONDEST_U) * 10, cu);
    }
    (void)rng;
    /* identity: 1 and 1, no search; a tiny pivot: at least 1e9 */
    Matrix id = random_basis(6, 0, 1, 1.0);
    for (int j = 0; j < 6; ++j) {
        id.ind[j] = {j};
        id.val[j] = {1.0};
    }
    Kit k(6);
    ASSERT_EQ(k.fact(Csc(id)), 0);
    EXPECT_EQ(k.x(BASICLU_CONDEST_L), 1.0);
    EXPECT_EQ(k.x(BASICLU_CONDEST_U), 1.0);
    EXPECT_EQ(k.x(KIT_X_NSEARCH), 0.0);
    id.val[2] = {1e-10};
    ASSERT_EQ(k.fact(Csc(id)), 0);
    EXPECT_GE(k.x(BASICLU_CONDEST_U), 1e9);
}
