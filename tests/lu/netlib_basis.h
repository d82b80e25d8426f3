/* Constraint matrices of netlib models for the LU tests and benchmarks,
 * read with the library's MPS reader; a slack column is appended for every
 * constraint row. */
#ifndef KORVA_TESTS_LU_NETLIB_BASIS_H
#define KORVA_TESTS_LU_NETLIB_BASIS_H

#include <string>
#include <vector>

#include "korva.h"
#include "lu_fixture.h"
#include "model/model.h"

namespace lutest {

/* Matrix with m rows and n structural columns followed by m slacks;
 * false when the file cannot be read. */
inline bool read_netlib(const std::string &path, Matrix *out, int *nstruct) {
    int err = 0;
    KXenv env = KXcreateEnv(&err, nullptr);
    if (env == nullptr) return false;
    KXmodel model = KXcreateModel(env, &err);
    bool ok = model != nullptr && KXreadMPSFile(model, path.c_str(), 1) == 0 && model->n_cons > 0;
    if (ok) {
        const int m = model->n_cons;
        Matrix mat;
        mat.n = m;
        for (int j = 0; j < model->n_vars; ++j) {
            std::vector<int> ii;
            std::vector<double> vv;
            for (int k = model->col_beg[j]; k < model->col_beg[j] + model->col_len[j]; ++k) {
                if (model->coef[k] == 0.0) continue;
                ii.push_back(model->row_ndx[k]);
                vv.push_back(model->coef[k]);
            }
            mat.add_col(ii, vv);
        }
        *nstruct = model->n_vars;
        for (int i = 0; i < m; ++i) mat.add_col({i}, {1.0});
        *out = std::move(mat);
    }
    KXdeleteModel(&model);
    KXdeleteEnv(&env);
    return ok;
}

/* The first min(m, n) structural columns plus slacks, repaired by slacks
 * at the positions the engine lists as singular.  Returns the final status. */
inline int repaired_basis(slu *e, const Matrix &mat, int nstruct, std::vector<int> *head) {
    const int m = mat.n;
    head->assign(m, 0);
    std::vector<char> basic(mat.ncols(), 0);
    for (int k = 0; k < m; ++k) {
        (*head)[k] = k < nstruct ? k : nstruct + k;
        basic[(*head)[k]] = 1;
    }
    int st = slu_do_factor(e, head->data());
    for (int pass = 0; pass < 50 && st == 1; ++pass) {
        int cnt = 0;
        slu_get_singular_cnt(e, &cnt);
        for (int i = 0; i < cnt; ++i) {
            int pos = -1, row = -1;
            slu_get_singular_idx(e, &pos, &row, i);
            basic[(*head)[pos]] = 0;
            (*head)[pos] = nstruct + row;
            basic[nstruct + row] = 1;
        }
        st = slu_do_factor(e, head->data());
    }
    /* positions whose pivot is numerically zero are repaired the same way */
    for (int pass = 0; pass < 50 && st == 0; ++pass) {
        int fixed = 0;
        const slu_inv *f = e->inv;
        for (int r = 0; r < m; ++r) {
            if (fabs(f->diag[r]) < 1e9) continue;
            int pos = f->pos_col[f->row_pos[r]];
            if (basic[nstruct + r]) continue;
            basic[(*head)[pos]] = 0;
            (*head)[pos] = nstruct + r;
            basic[nstruct + r] = 1;
            ++fixed;
        }
        if (fixed == 0) break;
        st = slu_do_factor(e, head->data());
    }
    return st;
}

}  // namespace lutest

#endif
