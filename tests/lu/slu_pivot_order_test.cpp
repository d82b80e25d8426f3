/* The sparse solves against a plain reference that visits the pending pivot
 * positions one by one through a priority queue, with the same drop and
 * cancellation rules: whatever shortcut a solve takes (sweeps once the
 * pending set is large, the reach of the right-hand side in L), the results
 * must agree bit for bit. */
#include <gtest/gtest.h>
#include <math.h>

#include <map>
#include <queue>

#include "lu/slu.h"
#include "lu_fixture.h"

using namespace lutest;

namespace {

using Sparse = std::vector<std::pair<int, double>>;
using Result = std::map<int, double>;

double keep(double w) { return w == 0.0 ? 1e-100 : w; }

Result ref_ftran(const slu_inv *f, const Sparse &rhs) {
    const int n = f->n;
    const double eps = f->eps_nonz;
    const bool ft = f->update_type != 0;
    std::vector<double> x(n, 0.0);
    std::vector<int> list;
    for (auto &p : rhs) {
        x[p.first] = p.second;
        list.push_back(p.first);
    }
    for (int t = 0; t < f->mark; ++t) {
        double v = x[f->ll_piv[t]];
        if (!(fabs(v) > eps)) continue;
        for (int q = f->ll_beg[t]; q < f->ll_beg[t + 1]; ++q) {
            int i = f->ll_idx[q];
            if (x[i] == 0.0) list.push_back(i);
            x[i] = keep(x[i] - f->ll_val[q] * v);
        }
    }
    if (ft) {
        for (int t = f->mark; t < f->top; ++t) {
            double g = 0.0;
            for (int q = f->ll_beg[t]; q < f->ll_beg[t + 1]; ++q) g += f->ll_val[q] * x[f->ll_idx[q]];
            int r = f->ll_piv[t];
            if (x[r] == 0.0) list.push_back(r);
            x[r] = keep(x[r] - g);
        }
    }
    std::priority_queue<int> pq;
    for (int i : list) {
        if (fabs(x[i]) > eps)
            pq.push(f->row_pos[i]);
        else
            x[i] = 0.0;
    }
    std::vector<double> out(n, 0.0);
    std::vector<int> outl;
    auto apply = [&](int j, double u, bool tests) {
        for (int q = f->uu_beg[j]; q < f->uu_beg[j] + f->uu_len[j]; ++q) {
            int i = f->uu_idx[q];
            double a = f->uu_val[q];
            if (!tests) {
                x[i] -= a * u;
            } else if (x[i] != 0.0) {
                x[i] = keep(x[i] - a * u);
            } else if (fabs(u * a) > eps) {
                x[i] = -u * a;
                pq.push(f->row_pos[i]);
            }
        }
    };
    while (!pq.empty()) {
        int p = pq.top();
        pq.pop();
        int r = f->pos_row[p];
        double u = f->diag[r] * x[r];
        x[r] = 0.0;
        if (!(fabs(u) > eps)) continue;
        int j = f->pos_col[p];
        outl.push_back(j);
        out[j] = u;
        apply(j, u, true);
        if (static_cast<double>(pq.size()) > p * f->spvtol_ftran) {
            for (int q = pq.top(); q >= 0; --q) {
                r = f->pos_row[q];
                u = f->diag[r] * x[r];
                x[r] = 0.0;
                if (!(fabs(u) > eps)) continue;
                j = f->pos_col[q];
                outl.push_back(j);
                out[j] = u;
                apply(j, u, false);
            }
            break;
        }
    }
    if (!ft) {
        for (int t = f->mark; t < f->top; ++t) {
            double v = out[f->ll_piv[t]];
            if (!(fabs(v) > eps)) continue;
            for (int q = f->ll_beg[t]; q < f->ll_beg[t + 1]; ++q) {
                int i = f->ll_idx[q];
                if (out[i] == 0.0) outl.push_back(i);
                out[i] = keep(out[i] - f->ll_val[q] * v);
            }
        }
    }
    Result res;
    for (int j : outl) res[j] = out[j];
    return res;
}

Result ref_btran(const slu_inv *f, const Sparse &rhs) {
    const int n = f->n;
    const double eps = f->eps_nonz;
    const bool ft = f->update_type != 0;
    std::vector<double> x(n, 0.0);
    std::vector<int> list;
    for (auto &p : rhs) {
        x[p.first] = p.second;
        list.push_back(p.first);
    }
    if (!ft) {
        for (int t = f->top - 1; t >= f->mark; --t) {
            double g = 0.0;
            for (int q = f->ll_beg[t]; q < f->ll_beg[t + 1]; ++q) g += f->ll_val[q] * x[f->ll_idx[q]];
            int r = f->ll_piv[t];
            if (x[r] != 0.0) {
                x[r] = keep(x[r] - g);
            } else if (fabs(g) > eps) {
                x[r] = -g;
                list.push_back(r);
            }
        }
    }
    std::priority_queue<int, std::vector<int>, std::greater<int>> up;
    for (int j : list) up.push(f->col_pos[j]);
    std::vector<double> y(n, 0.0);
    std::vector<int> rows;
    while (!up.empty()) {
        int p = up.top();
        up.pop();
        int j = f->pos_col[p];
        double g = x[j];
        x[j] = 0.0;
        if (!(fabs(g) > eps)) continue;
        int r = f->pos_row[p];
        rows.push_back(r);
        g *= f->diag[r];
        y[r] = g;
        for (int q = f->ut_beg[r]; q < f->ut_beg[r] + f->ut_len[r]; ++q) {
            int k = f->ut_idx[q];
            double a = f->ut_val[q];
            if (x[k] != 0.0) {
                x[k] = keep(x[k] - a * g);
            } else if (fabs(g * a) > eps) {
                x[k] = -g * a;
                up.push(f->col_pos[k]);
            }
        }
    }
    if (ft) {
        for (int t = f->top - 1; t >= f->mark; --t) {
            double v = y[f->ll_piv[t]];
            if (v == 0.0) continue;
            for (int q = f->ll_beg[t]; q < f->ll_beg[t + 1]; ++q) {
                int i = f->ll_idx[q];
                double l = f->ll_val[q];
                if (y[i] != 0.0) {
                    y[i] = keep(y[i] - l * v);
                } else if (fabs(l * v) > eps) {
                    y[i] = -l * v;
                    rows.push_back(i);
                }
            }
        }
    }
    std::priority_queue<int> lp;
    for (int i : rows) lp.push(f->row_pos0[i]);
    std::vector<int> done;
    while (!lp.empty()) {
        int k = lp.top();
        lp.pop();
        int i = f->pos_row0[k];
        double v = y[i];
        if (!(fabs(v) > eps)) {
            y[i] = 0.0;
            continue;
        }
        done.push_back(i);
        for (int q = f->lt_beg[i]; q < f->lt_beg[i + 1]; ++q) {
            int p = f->lt_idx[q];
            double l = f->lt_val[q];
            if (y[p] != 0.0) {
                y[p] = keep(y[p] - l * v);
            } else if (fabs(v * l) > eps) {
                y[p] = -v * l;
                lp.push(f->row_pos0[p]);
            }
        }
    }
    Result res;
    for (int i : done) res[i] = y[i];
    return res;
}

Result packed(const Vec &v) {
    Result r;
    for (int k = 0; k < v.v.nnz; ++k) {
        EXPECT_EQ(r.count(v.ind[k]), 0u) << "listed twice";
        r[v.ind[k]] = v.val[k];
    }
    return r;
}

/* Right-hand sides from one entry up to half the rows, now and then with an
 * explicit zero that the L pass fills (so that a row is listed twice). */
void compare_solves(slu *e, std::mt19937 &rng, int rounds) {
    const int n = e->inv->n;
    for (int t = 0; t < rounds; ++t) {
        int k = 1 + static_cast<int>(rng() % std::max(1, (t % 3 == 0) ? n / 2 : n / 40 + 1));
        Sparse rhs = random_sparse(n, k, rng);
        if (t % 5 == 4) {
            int z = static_cast<int>(rng() % n);
            bool listed = false;
            for (auto &p : rhs) listed = listed || p.first == z;
            if (!listed) rhs.push_back({z, 0.0});
        }
        Vec in(n), out(n);
        in.set_sparse(rhs);
        Result want = ref_ftran(e->inv, rhs);
        int rc = slu_do_ftran_ss(e, &in.v, &out.v, 0);
        if (want.empty()) {
            EXPECT_EQ(rc, 2015);
        } else {
            ASSERT_EQ(rc, 0);
            ASSERT_EQ(packed(out), want) << "FTRAN round " << t << " n " << n;
        }
        Vec bin(n), bout(n);
        bin.set_sparse(rhs);
        want = ref_btran(e->inv, rhs);
        rc = slu_do_btran_ss(e, &bin.v, &bout.v);
        if (want.empty()) {
            EXPECT_EQ(rc, 2015);
        } else {
            ASSERT_EQ(rc, 0);
            ASSERT_EQ(packed(bout), want) << "BTRAN round " << t << " n " << n;
        }
        ASSERT_TRUE(work_clear(e));
    }
}

struct Engine {
    slu *e = nullptr;
    explicit Engine(int n, Matrix *m) {
        int err = -1;
        e = slu_create(n, m, datacol, &err);
        EXPECT_EQ(err, 0);
    }
    ~Engine() { slu_delete(&e); }
};

}  // namespace

TEST(SluPivotOrder, FreshFactorsMatchThePivotOrderReference) {
    unsigned seed = 71;
    for (int n : {5, 60, 500, 2500}) {
        for (int extra : {1, 4}) {
            Matrix m = random_basis(n, extra, seed++);
            std::vector<int> head(n);
            for (int k = 0; k < n; ++k) head[k] = k;
            Engine eng(n, &m);
            ASSERT_EQ(slu_do_factor(eng.e, head.data()), 0);
            std::mt19937 rng(seed);
            compare_solves(eng.e, rng, 30);
            /* no dense finish at all, and one at the first chance */
            ASSERT_EQ(slu_set_dpar(eng.e, SLU_DPAR_SPVTOL_FTRAN, 1.0), 0);
            ASSERT_EQ(slu_do_factor(eng.e, head.data()), 0);
            compare_solves(eng.e, rng, 10);
            ASSERT_EQ(slu_set_dpar(eng.e, SLU_DPAR_SPVTOL_FTRAN, 0.01), 0);
            ASSERT_EQ(slu_do_factor(eng.e, head.data()), 0);
            compare_solves(eng.e, rng, 10);
        }
    }
}

/* The same after basis exchanges, with both kinds of update. */
TEST(SluPivotOrder, UpdatedFactorsMatchThePivotOrderReference) {
    for (int update_type : {1, 0}) {
        const int n = 400;
        std::mt19937 rng(90 + update_type);
        Matrix m = random_basis(n, 3, 91);
        Matrix more = random_basis(n, 3, 92, 0.0);
        for (int j = 0; j < n; ++j) m.add_col(more.ind[j], more.val[j]);
        std::vector<int> head(n);
        for (int k = 0; k < n; ++k) head[k] = k;
        std::vector<char> basic(2 * n, 0);
        for (int k = 0; k < n; ++k) basic[k] = 1;
        Engine eng(n, &m);
        ASSERT_EQ(slu_set_ipar(eng.e, SLU_IPAR_UPDATE_TYPE, update_type), 0);
        ASSERT_EQ(slu_do_factor(eng.e, head.data()), 0);
        int updates = 0;
        for (int s = 0; s < 60; ++s) {
            int q;
            do q = static_cast<int>(rng() % (2 * n));
            while (basic[q]);
            Vec in(n), out(n);
            Sparse col;
            for (size_t t = 0; t < m.ind[q].size(); ++t) col.push_back({m.ind[q][t], m.val[q][t]});
            in.set_sparse(col);
            ASSERT_EQ(slu_do_ftran_ss(eng.e, &in.v, &out.v, 1), 0);
            std::vector<double> alpha = out.dense(n);
            int r = 0;
            for (int k = 1; k < n; ++k)
                if (fabs(alpha[k]) > fabs(alpha[r])) r = k;
            if (fabs(alpha[r]) < 1e-3) continue;
            basic[head[r]] = 0;
            basic[q] = 1;
            head[r] = q;
            eng.e->inv->info3101 = alpha[r];
            if (slu_update(eng.e, r) == 0)
                ++updates;
            else
                ASSERT_EQ(slu_do_factor(eng.e, head.data()), 0);
            compare_solves(eng.e, rng, 4);
        }
        EXPECT_GT(updates, 30);
    }
}
