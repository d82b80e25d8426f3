/* LU kit over the sparse engine `slu`: the kit validates and gathers the
 * basis, lets `slu` factorise it (replacing the columns it finds dependent
 * by unit columns and factorising again), solves through `slu`'s sparse and
 * dense kernels, updates by `slu`'s Forrest-Tomlin update, and keeps its
 * settings and results in `xstore`.  Condition estimates of L and U are
 * 1-norm estimates from a few triangular solves per factorisation. */
#include "lu/kit/basiclu_kit.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <new>

#include "env/memory.h"
#include "lu/slu.h"

struct basiclu_state {
    int m = 0;
    slu *eng = nullptr;
    int *head = nullptr;  /* identity basis head of the inner engine */
    int *unit = nullptr;  /* per position: row of its unit column, or -1 */
    int *stamp = nullptr; /* per index: stamp of the latest check */
    int stampv = 0;
    double *d1 = nullptr, *d2 = nullptr, *d3 = nullptr; /* dense scratch, zero between uses */
    sparsv *win = nullptr, *wout = nullptr;
    const lu_int *cb = nullptr, *ce = nullptr, *ci = nullptr;
    const double *cx = nullptr;
    double one = 1.0;
    int factored = 0; /* the inner engine holds a usable factor */
    int fresh = 0;    /* no update since the factorisation */
    int have_col = 0, have_row = 0, upd_pos = -1;
    basiclu_singular sing{};
};

namespace {

const lu_int kMagic = 7743090;

bool valid(const basiclu_object *o) {
    return o != nullptr && o->istore != nullptr && o->xstore != nullptr && o->state != nullptr &&
           o->istore[0] == kMagic;
}

lu_int finish(basiclu_object *o, lu_int code) {
    if (o && o->xstore) o->xstore[BASICLU_STATUS] = code;
    return code;
}

int kit_datacol(void *user, int j, int **ind, double **val) {
    basiclu_state *s = static_cast<basiclu_state *>(user);
    if (s->unit[j] >= 0) {
        *ind = &s->unit[j];
        *val = &s->one;
        return 1;
    }
    *ind = const_cast<int *>(s->ci + s->cb[j]);
    *val = const_cast<double *>(s->cx + s->cb[j]);
    return s->ce[j] - s->cb[j];
}

int alloc_vec(sparsv **v, int n) {
    if (KXI_BytesCalloc(reinterpret_cast<void **>(v), sizeof(sparsv), __FILE__, __LINE__) != 0) return 1;
    if (IntCalloc(&(*v)->ind, static_cast<uint64_t>(n) + 1, __FILE__, __LINE__) != 0) return 1;
    if (DoubleCalloc(&(*v)->val, static_cast<uint64_t>(n) + 1, __FILE__, __LINE__) != 0) return 1;
    return 0;
}

void free_vec(sparsv **v) {
    if (*v == nullptr) return;
    KXI_Free(&(*v)->ind);
    KXI_Free(&(*v)->val);
    KXI_Free(v);
}

void free_state(basiclu_state **sp) {
    basiclu_state *s = *sp;
    if (s == nullptr) return;
    slu_delete(&s->eng);
    KXI_Free(&s->head);
    KXI_Free(&s->unit);
    KXI_Free(&s->stamp);
    KXI_Free(&s->d1);
    KXI_Free(&s->d2);
    KXI_Free(&s->d3);
    KXI_Free(&s->sing.sing_row_idx);
    KXI_Free(&s->sing.sing_col_idx);
    free_vec(&s->win);
    free_vec(&s->wout);
    s->~basiclu_state();
    KXI_Free(sp);
}

int next_stamp(basiclu_state *s) {
    if (++s->stampv == 0x7fffffff) {
        for (int i = 0; i < s->m; ++i) s->stamp[i] = 0;
        s->stampv = 1;
    }
    return s->stampv;
}

/* Indices in 0..m-1 without repeats. */
bool check_indices(basiclu_state *s, const lu_int *idx, int n) {
    const int st = next_stamp(s);
    for (int k = 0; k < n; ++k) {
        const int i = idx[k];
        if (i < 0 || i >= s->m || s->stamp[i] == st) return false;
        s->stamp[i] = st;
    }
    return true;
}

void clear_result(basiclu_object *o) {
    for (int k = 0; k < o->nzlhs; ++k) o->lhs[o->ilhs[k]] = 0.0;
    o->nzlhs = 0;
}

/* Takes a solve's result (sparse pairs or dense values) into the object's
 * last-solve fields. */
void take_result(basiclu_object *o, sparsv *r) {
    basiclu_state *s = o->state;
    clear_result(o);
    int n = 0;
    if (r->nnz >= 0) {
        for (int k = 0; k < r->nnz; ++k) {
            const int i = r->ind[k];
            const double v = r->val[k];
            if (v == 0.0 || o->lhs[i] != 0.0) {
                o->lhs[i] += v;
                continue;
            }
            o->lhs[i] = v;
            o->ilhs[n++] = i;
        }
    } else {
        for (int i = 0; i < s->m; ++i) {
            const double v = r->val[i];
            if (v != 0.0) {
                o->lhs[i] = v;
                o->ilhs[n++] = i;
            }
        }
    }
    o->nzlhs = n;
}

void feed_settings(basiclu_object *o) {
    basiclu_state *s = o->state;
    const double *x = o->xstore;
    slu_set_dpar(s->eng, SLU_DPAR_EPS_NONZ, x[BASICLU_DROP_TOLERANCE]);
    slu_set_dpar(s->eng, SLU_DPAR_EPS_DIAG, x[BASICLU_DROP_TOLERANCE]);
    slu_set_dpar(s->eng, SLU_DPAR_EPS_PIVABS, x[BASICLU_ABS_PIVOT_TOLERANCE]);
    slu_set_dpar(s->eng, SLU_DPAR_EPS_PIVREL, x[BASICLU_REL_PIVOT_TOLERANCE]);
    const double c = x[KIT_X_SEARCH];
    slu_set_ipar(s->eng, SLU_IPAR_NUM_CANDITS, c >= 1.0 && c < 1e6 ? static_cast<int>(c) : 4);
    slu_set_dpar(s->eng, SLU_DPAR_SPVTOL_FTRAN, x[KIT_X_SPARSE]);
    slu_set_dpar(s->eng, SLU_DPAR_SPVTOL_BTRAN, x[KIT_X_SPARSE]);
    slu_set_ipar(s->eng, SLU_IPAR_UPDATE_TYPE, 1);
}

/* 1-norm estimate of the inverse of a triangular factor from its solves:
 * solve(x, y) gives y = T^-1 x, tsolve(x, y) gives y = T^-T x; both take
 * and leave scratch of m entries. */
template <class Solve, class TSolve>
double inv_norm_estimate(basiclu_state *s, Solve solve, TSolve tsolve) {
    const int m = s->m;
    double *x = s->d1, *y = s->d2, *z = s->d3;
    for (int i = 0; i < m; ++i) x[i] = 1.0 / m;
    double est = 0.0;
    int last = -1;
    for (int it = 0; it < 5; ++it) {
        solve(x, y);
        double nrm = 0.0;
        for (int i = 0; i < m; ++i) nrm += fabs(y[i]);
        est = std::max(est, nrm);
        for (int i = 0; i < m; ++i) x[i] = y[i] >= 0.0 ? 1.0 : -1.0;
        tsolve(x, z);
        int j = 0;
        for (int i = 1; i < m; ++i)
            if (fabs(z[i]) > fabs(z[j])) j = i;
        double ztx = 0.0;
        for (int i = 0; i < m; ++i) ztx += z[i] * (it == 0 ? 1.0 / m : (i == last ? 1.0 : 0.0));
        if ((it > 0 && fabs(z[j]) <= ztx) || j == last) break;
        for (int i = 0; i < m; ++i) x[i] = 0.0;
        x[j] = 1.0;
        last = j;
    }
    /* the alternating vector guards against an unlucky start */
    for (int i = 0; i < m; ++i) x[i] = (i % 2 ? -1.0 : 1.0) * (1.0 + (m > 1 ? static_cast<double>(i) / (m - 1) : 0.0));
    solve(x, y);
    double alt = 0.0;
    for (int i = 0; i < m; ++i) alt += fabs(y[i]);
    est = std::max(est, 2.0 * alt / (3.0 * m));
    for (int i = 0; i < m; ++i) x[i] = y[i] = z[i] = 0.0;
    return est;
}

void condition_estimates(basiclu_object *o) {
    basiclu_state *s = o->state;
    slu_inv *f = s->eng->inv;
    const int m = s->m;
    /* norms of L (unit diagonal) and U by columns */
    double *cs = s->d1;
    for (int i = 0; i < m; ++i) cs[i] = 1.0;
    for (int t = 0; t < f->mark; ++t)
        for (int q = f->ll_beg[t]; q < f->ll_beg[t + 1]; ++q) cs[f->ll_piv[t]] += fabs(f->ll_val[q]);
    double lnorm = 0.0;
    for (int i = 0; i < m; ++i) lnorm = std::max(lnorm, cs[i]);
    for (int i = 0; i < m; ++i) cs[i] = 0.0;
    for (int p = 0; p < m; ++p) cs[f->pos_col[p]] += fabs(1.0 / f->diag[f->pos_row[p]]);
    for (int r = 0; r < m; ++r)
        for (int q = f->ut_beg[r]; q < f->ut_beg[r] + f->ut_len[r]; ++q) cs[f->ut_idx[q]] += fabs(f->ut_val[q]);
    double unorm = 0.0;
    for (int i = 0; i < m; ++i) unorm = std::max(unorm, cs[i]);
    for (int i = 0; i < m; ++i) cs[i] = 0.0;
    /* a fourth scratch array: the solves of U leave their input cleared */
    double *w = s->win->val;
    const double linv = inv_norm_estimate(
        s,
        [&](double *x, double *y) {
            for (int i = 0; i < m; ++i) y[i] = x[i];
            slu_ftranl_only(f, y);
        },
        [&](double *x, double *y) {
            for (int i = 0; i < m; ++i) y[i] = x[i];
            slu_btranl_only(f, y);
        });
    const double uinv = inv_norm_estimate(
        s,
        [&](double *x, double *y) {
            for (int i = 0; i < m; ++i) w[i] = x[i];
            slu_ftranu_only(f, y, w);
            for (int i = 0; i < m; ++i) w[i] = 0.0;
        },
        [&](double *x, double *y) {
            for (int i = 0; i < m; ++i) {
                w[i] = x[i];
                y[i] = 0.0;
            }
            slu_btranu_only(f, y, w);
            for (int i = 0; i < m; ++i) w[i] = 0.0;
        });
    o->xstore[BASICLU_CONDEST_L] = lnorm * linv;
    o->xstore[BASICLU_CONDEST_U] = unorm * uinv;
}

}  // namespace

extern "C" {

lu_int basiclu_obj_initialize(basiclu_object *o, lu_int m) {
    if (o == nullptr) return KIT_MISSING;
    const double grow = o->realloc_factor;
    memset(o, 0, sizeof *o);
    o->realloc_factor = grow;
    if (m < 0) return KIT_BAD_ARGUMENT;
    if (m == 0) return KIT_OK;
    auto fail = [&]() {
        free_state(&o->state);
        KXI_Free(&o->istore);
        KXI_Free(&o->xstore);
        KXI_Free(&o->lhs);
        KXI_Free(&o->ilhs);
        return KIT_NO_MEMORY;
    };
    if (IntCalloc(&o->istore, KIT_SIZE_ISTORE, __FILE__, __LINE__) != 0) return fail();
    if (DoubleCalloc(&o->xstore, KIT_SIZE_XSTORE, __FILE__, __LINE__) != 0) return fail();
    if (DoubleCalloc(&o->lhs, static_cast<uint64_t>(m), __FILE__, __LINE__) != 0) return fail();
    if (IntCalloc(&o->ilhs, static_cast<uint64_t>(m), __FILE__, __LINE__) != 0) return fail();
    if (KXI_BytesCalloc(reinterpret_cast<void **>(&o->state), sizeof(basiclu_state), __FILE__, __LINE__) != 0)
        return fail();
    basiclu_state *s = new (o->state) basiclu_state();
    s->m = m;
    if (IntMalloc(&s->head, static_cast<uint64_t>(m), __FILE__, __LINE__) != 0) return fail();
    if (IntMalloc(&s->unit, static_cast<uint64_t>(m), __FILE__, __LINE__) != 0) return fail();
    if (IntCalloc(&s->stamp, static_cast<uint64_t>(m), __FILE__, __LINE__) != 0) return fail();
    if (DoubleCalloc(&s->d1, static_cast<uint64_t>(m), __FILE__, __LINE__) != 0) return fail();
    if (DoubleCalloc(&s->d2, static_cast<uint64_t>(m), __FILE__, __LINE__) != 0) return fail();
    if (DoubleCalloc(&s->d3, static_cast<uint64_t>(m), __FILE__, __LINE__) != 0) return fail();
    if (IntMalloc(&s->sing.sing_row_idx, static_cast<uint64_t>(m), __FILE__, __LINE__) != 0) return fail();
    if (IntMalloc(&s->sing.sing_col_idx, static_cast<uint64_t>(m), __FILE__, __LINE__) != 0) return fail();
    if (alloc_vec(&s->win, m) != 0 || alloc_vec(&s->wout, m) != 0) return fail();
    int err = 0;
    s->eng = slu_create(m, s, kit_datacol, &err);
    if (s->eng == nullptr || err != 0) return fail();
    for (int i = 0; i < m; ++i) {
        s->head[i] = i;
        s->unit[i] = -1;
    }
    o->istore[0] = kMagic;
    double *x = o->xstore;
    x[BASICLU_DROP_TOLERANCE] = 1e-20;
    x[BASICLU_ABS_PIVOT_TOLERANCE] = 1e-14;
    x[BASICLU_REL_PIVOT_TOLERANCE] = 0.1;
    x[KIT_X_SEARCH] = 4;
    x[KIT_X_SPARSE] = 0.05;
    x[BASICLU_DIM] = m;
    x[BASICLU_RANK] = -1;
    return finish(o, KIT_OK);
}

lu_int basiclu_obj_factorize(basiclu_object *o, const lu_int *Bbegin, const lu_int *Bend, const lu_int *Bi,
                             const double *Bx) {
    if (!valid(o)) return KIT_BAD_OBJECT;
    if (Bbegin == nullptr || Bend == nullptr || Bi == nullptr || Bx == nullptr) return finish(o, KIT_MISSING);
    basiclu_state *s = o->state;
    const int m = s->m;
    for (int j = 0; j < m; ++j) {
        if (Bbegin[j] < 0 || Bend[j] < Bbegin[j] || Bend[j] - Bbegin[j] > m) return finish(o, KIT_BAD_ARGUMENT);
        if (!check_indices(s, Bi + Bbegin[j], Bend[j] - Bbegin[j])) return finish(o, KIT_BAD_ARGUMENT);
    }
    clear_result(o);
    s->factored = s->fresh = 0;
    s->have_col = s->have_row = 0;
    s->cb = Bbegin;
    s->ce = Bend;
    s->ci = Bi;
    s->cx = Bx;
    feed_settings(o);
    for (int j = 0; j < m; ++j) s->unit[j] = -1;
    s->sing.nsing = 0;
    s->sing.status = 0;
    int rc = CLU_SINGULAR;
    /* dependent columns give way to unit columns of the rows left without a
     * pivot, and the basis is factorised again */
    for (int round = 0; round < 4 && rc == CLU_SINGULAR; ++round) {
        rc = slu_do_factor(s->eng, s->head);
        if (rc != CLU_SINGULAR) break;
        int cnt = 0;
        slu_get_singular_cnt(s->eng, &cnt);
        int added = 0;
        for (int i = 0; i < cnt; ++i) {
            int pos = -1, row = -1;
            slu_get_singular_idx(s->eng, &pos, &row, i);
            if (pos < 0 || row < 0 || pos >= m || row >= m || s->unit[pos] >= 0) continue;
            s->unit[pos] = row;
            s->sing.sing_row_idx[s->sing.nsing] = row;
            s->sing.sing_col_idx[s->sing.nsing] = pos;
            s->sing.nsing += 1;
            ++added;
        }
        if (added == 0) break;
    }
    s->cb = s->ce = s->ci = nullptr;
    s->cx = nullptr;
    double *x = o->xstore;
    if (rc == CLU_OUT_OF_MEMORY) return finish(o, KIT_NO_MEMORY);
    if (rc != CLU_OK) {
        s->sing.status = 1;
        return finish(o, KIT_BAD_CALL);
    }
    slu_inv *f = s->eng->inv;
    s->factored = s->fresh = 1;
    x[BASICLU_NUPDATE] = 0;
    x[KIT_X_NFT] = 0;
    x[KIT_X_NFACTOR] += 1;
    x[BASICLU_LNZ] = f->lnonz;
    x[BASICLU_UNZ] = f->unonz - m;
    x[KIT_X_RNZ] = 0;
    x[KIT_X_UPDCOST] = 0;
    x[BASICLU_RANK] = m - s->sing.nsing;
    x[KIT_X_NSEARCH] = f->nsearch;
    x[KIT_X_PIVERR] = 0;
    condition_estimates(o);
    return finish(o, s->sing.nsing > 0 ? KIT_SINGULAR : KIT_OK);
}

lu_int basiclu_obj_solve_dense(basiclu_object *o, const double *rhs, double *lhs, char trans) {
    if (!valid(o)) return KIT_BAD_OBJECT;
    if (rhs == nullptr || lhs == nullptr) return finish(o, KIT_MISSING);
    basiclu_state *s = o->state;
    if (!s->factored) return finish(o, KIT_BAD_CALL);
    const int m = s->m;
    double *w = s->d1;
    memcpy(w, rhs, sizeof(double) * static_cast<size_t>(m));
    for (int i = 0; i < m; ++i) lhs[i] = 0.0;
    if (trans == 'T' || trans == 't')
        slu_btran_dd(s->eng->inv, lhs, w);
    else
        slu_ftran_dd(s->eng->inv, lhs, w);
    for (int i = 0; i < m; ++i) w[i] = 0.0;
    return finish(o, KIT_OK);
}

static lu_int sparse_solve(basiclu_object *o, lu_int nz, const lu_int *irhs, const double *xrhs, char trans,
                           int save) {
    basiclu_state *s = o->state;
    if (nz < 0 || nz > s->m) return finish(o, KIT_BAD_ARGUMENT);
    if (nz > 0 && (irhs == nullptr || xrhs == nullptr)) return finish(o, KIT_MISSING);
    if (!check_indices(s, irhs, nz)) return finish(o, KIT_BAD_ARGUMENT);
    sparsv *in = s->win, *out = s->wout;
    for (int k = 0; k < nz; ++k) {
        in->ind[k] = irhs[k];
        in->val[k] = xrhs[k];
    }
    in->nnz = nz;
    int rc;
    if (nz == 0) {
        out->nnz = 0;
        rc = 0;
        if (save) rc = slu_do_ftran_ss(s->eng, in, out, save);
    } else if (trans == 'T' || trans == 't') {
        rc = slu_do_btran_ss(s->eng, in, out);
    } else {
        rc = slu_do_ftran_ss(s->eng, in, out, save);
    }
    if (rc != 0) {
        s->factored = 0;
        return finish(o, KIT_BAD_CALL);
    }
    take_result(o, out);
    return finish(o, KIT_OK);
}

lu_int basiclu_obj_solve_sparse(basiclu_object *o, lu_int nzrhs, const lu_int *irhs, const double *xrhs,
                                char trans) {
    if (!valid(o)) return KIT_BAD_OBJECT;
    if (!o->state->factored) return finish(o, KIT_BAD_CALL);
    return sparse_solve(o, nzrhs, irhs, xrhs, trans, 0);
}

lu_int basiclu_obj_solve_for_update(basiclu_object *o, lu_int nzrhs, const lu_int *irhs, const double *xrhs,
                                    char trans, lu_int want_solution) {
    if (!valid(o)) return KIT_BAD_OBJECT;
    basiclu_state *s = o->state;
    if (!s->factored) return finish(o, KIT_BAD_CALL);
    if (o->xstore[KIT_X_NFT] >= s->m) return finish(o, KIT_UPDATE_LIMIT);
    if (trans == 'T' || trans == 't') {
        if (irhs == nullptr) return finish(o, KIT_MISSING);
        const int p = irhs[0];
        if (p < 0 || p >= s->m) return finish(o, KIT_BAD_ARGUMENT);
        s->upd_pos = p;
        s->have_row = 1;
        return finish(o, KIT_OK);
    }
    (void)want_solution;
    const lu_int rc = sparse_solve(o, nzrhs, irhs, xrhs, 'N', 1);
    if (rc == KIT_OK) s->have_col = 1;
    return rc;
}

lu_int basiclu_obj_update(basiclu_object *o, double xtbl) {
    if (!valid(o)) return KIT_BAD_OBJECT;
    basiclu_state *s = o->state;
    if (!s->factored || !s->have_col || !s->have_row) return finish(o, KIT_BAD_CALL);
    slu_inv *f = s->eng->inv;
    const int r = s->upd_pos;
    const double old_piv = 1.0 / f->diag[f->pos_row[f->col_pos[r]]];
    const int spike = s->eng->w_own ? s->eng->w_own->nnz : 0;
    const int rnz0 = s->eng->pnonz;
    s->have_col = s->have_row = 0;
    const int rc = slu_update(s->eng, r);
    if (rc == CLU_OUT_OF_MEMORY) {
        s->factored = 0;
        return finish(o, KIT_NO_MEMORY);
    }
    double new_piv = 0.0;
    if (rc == CLU_OK) new_piv = 1.0 / f->diag[f->pos_row[f->col_pos[r]]];
    double *x = o->xstore;
    if (rc != CLU_OK || !(fabs(new_piv) >= x[BASICLU_ABS_PIVOT_TOLERANCE]) || new_piv == 0.0) {
        s->factored = 0;
        return finish(o, KIT_SINGULAR_UPDATE);
    }
    s->fresh = 0;
    x[BASICLU_NUPDATE] += 1;
    x[KIT_X_NFT] += 1;
    x[BASICLU_UNZ] = f->unonz - s->m;
    x[KIT_X_RNZ] = s->eng->pnonz;
    const double factor_cost = x[BASICLU_LNZ] + x[BASICLU_UNZ] + s->m;
    x[KIT_X_UPDCOST] += (std::max(spike, 0) + std::max(s->eng->pnonz - rnz0, 0) + 1.0) / factor_cost;
    x[KIT_X_PIVERR] = fabs(new_piv - old_piv * xtbl) / (1.0 + fabs(new_piv));
    return finish(o, KIT_OK);
}

lu_int basiclu_obj_get_factors(basiclu_object *o, lu_int *rowperm, lu_int *colperm, lu_int *Lcolptr,
                               lu_int *Lrowidx, double *Lvalue, lu_int *Ucolptr, lu_int *Urowidx, double *Uvalue) {
    if (!valid(o)) return KIT_BAD_OBJECT;
    basiclu_state *s = o->state;
    if (!s->factored || !s->fresh) return finish(o, KIT_BAD_CALL);
    const slu_inv *f = s->eng->inv;
    const int m = s->m;
    if (rowperm)
        for (int k = 0; k < m; ++k) rowperm[k] = f->pos_row[k];
    if (colperm)
        for (int k = 0; k < m; ++k) colperm[k] = f->pos_col[k];
    if (Lcolptr && Lrowidx && Lvalue) {
        /* L in pivot order: column k holds the unit diagonal and the
         * multipliers of the rows eliminated by pivot row pos_row[k] */
        int *cnt = s->stamp;
        for (int k = 0; k < m; ++k) cnt[k] = 1;
        for (int t = 0; t < f->mark; ++t) cnt[f->row_pos[f->ll_piv[t]]] += f->ll_beg[t + 1] - f->ll_beg[t];
        Lcolptr[0] = 0;
        for (int k = 0; k < m; ++k) Lcolptr[k + 1] = Lcolptr[k] + cnt[k];
        for (int k = 0; k < m; ++k) {
            cnt[k] = Lcolptr[k] + 1;
            Lrowidx[Lcolptr[k]] = k;
            Lvalue[Lcolptr[k]] = 1.0;
        }
        for (int t = 0; t < f->mark; ++t) {
            const int k = f->row_pos[f->ll_piv[t]];
            for (int q = f->ll_beg[t]; q < f->ll_beg[t + 1]; ++q) {
                Lrowidx[cnt[k]] = f->row_pos[f->ll_idx[q]];
                Lvalue[cnt[k]++] = f->ll_val[q];
            }
        }
        for (int k = 0; k < m; ++k) cnt[k] = 0;
        s->stampv = 0;
    }
    if (Ucolptr && Urowidx && Uvalue) {
        /* U in pivot order: column k holds its pivot first */
        int *cnt = s->stamp;
        for (int k = 0; k < m; ++k) cnt[k] = 1;
        for (int r = 0; r < m; ++r)
            for (int q = f->ut_beg[r]; q < f->ut_beg[r] + f->ut_len[r]; ++q) cnt[f->col_pos[f->ut_idx[q]]] += 1;
        Ucolptr[0] = 0;
        for (int k = 0; k < m; ++k) Ucolptr[k + 1] = Ucolptr[k] + cnt[k];
        for (int k = 0; k < m; ++k) {
            cnt[k] = Ucolptr[k] + 1;
            Urowidx[Ucolptr[k]] = k;
            Uvalue[Ucolptr[k]] = 1.0 / f->diag[f->pos_row[k]];
        }
        for (int r = 0; r < m; ++r) {
            const int kr = f->row_pos[r];
            for (int q = f->ut_beg[r]; q < f->ut_beg[r] + f->ut_len[r]; ++q) {
                const int k = f->col_pos[f->ut_idx[q]];
                Urowidx[cnt[k]] = kr;
                Uvalue[cnt[k]++] = f->ut_val[q];
            }
        }
        for (int k = 0; k < m; ++k) cnt[k] = 0;
        s->stampv = 0;
    }
    return finish(o, KIT_OK);
}

void basiclu_obj_free(basiclu_object *o) {
    if (o == nullptr) return;
    free_state(&o->state);
    KXI_Free(&o->istore);
    KXI_Free(&o->xstore);
    KXI_Free(&o->lhs);
    KXI_Free(&o->ilhs);
    o->nzlhs = 0;
    o->lu_ptr = nullptr;
}

basiclu_singular *basiclu_obj_singular_record(basiclu_object *o) {
    return valid(o) ? &o->state->sing : nullptr;
}

lu_int basiclu_obj_get_singularity_count(basiclu_object *o, lu_int *n) {
    if (o == nullptr || o->lu_ptr == nullptr) return KIT_BAD_OBJECT;
    if (n == nullptr) return KIT_MISSING;
    if (o->lu_ptr->status != 0) return KIT_BAD_CALL;
    *n = o->lu_ptr->nsing;
    return KIT_OK;
}

lu_int basiclu_obj_get_singularity_at(basiclu_object *o, lu_int i, lu_int *row, lu_int *position) {
    if (o == nullptr || o->lu_ptr == nullptr) return KIT_BAD_OBJECT;
    if (row == nullptr || position == nullptr) return KIT_MISSING;
    if (o->lu_ptr->status != 0 || o->lu_ptr->nsing == 0) return KIT_BAD_CALL;
    if (i < 0 || i >= o->lu_ptr->nsing) return KIT_BAD_ARGUMENT;
    *row = o->lu_ptr->sing_row_idx[i];
    *position = o->lu_ptr->sing_col_idx[i];
    return KIT_OK;
}

const char *basiclu_get_version_string(void) {
    static char buf[16];
    int a = 0, b = 0, c = 0;
    if (sscanf(KORVA_VERSION_TEXT, "%d.%d.%d", &a, &b, &c) != 3) a = b = c = 0;
    snprintf(buf, sizeof buf, "%d.%d.%d", a, b, c);
    return buf;
}

const char *basiclu_get_githash(void) {
#ifdef KORVA_BUILD_REVISION
    return KORVA_BUILD_REVISION;
#else
    return "local";
#endif
}

}  // extern "C"
