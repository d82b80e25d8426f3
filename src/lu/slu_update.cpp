/* Sparse LU updates after a basis change: the Forrest-Tomlin update of U
 * with a row eta, and the product-form eta update. */
#include <math.h>
#include <string.h>

#include "lu/slu.h"

namespace {

const double kTiny = 1e-100;

inline double keep(double w) { return w == 0.0 ? kTiny : w; }

/* Removes index x from a segment (last entry moves into its place). */
bool remove_from(int *idx, double *val, int beg, int *len, int x) {
    for (int s = beg + *len - 1; s >= beg; --s) {
        if (idx[s] == x) {
            int last = beg + *len - 1;
            idx[s] = idx[last];
            if (val) val[s] = val[last];
            *len -= 1;
            return true;
        }
    }
    return false;
}

bool remove_from_row(slu_inv *f, int row, int x) {
    return remove_from(f->ut_idx, f->ut_val, f->ut_beg[row], &f->ut_len[row], x);
}

bool remove_from_col(slu_inv *f, int col, int x) {
    return remove_from(f->uu_idx, f->uu_val, f->uu_beg[col], &f->uu_len[col], x);
}

void clear_listed(double *S, int n, int count, const int *list, int from) {
    if (count < 0) {
        for (int i = 0; i < n; ++i) S[i] = 0.0;
        return;
    }
    for (int k = from; k < count; ++k) S[list[k]] = 0.0;
}

void clear_heap(slu_inv *f, double *S, const int *heap, int h) {
    for (int k = 0; k < h; ++k) S[f->pos_col[heap[k]]] = 0.0;
}

void raise_umax(slu_inv *f, double v) {
    if (fabs(v) > f->umax) f->umax = fabs(v);
}

/* Appends (P, v) to column j, growing it by one slot when full. */
bool append_col(slu_inv *f, int j, int P, double v) {
    if (f->uu_len[j] >= f->uu_cap[j]) {
        slu_ft_resize_uu(f, j, f->uu_len[j] + 1);
        if (f->stat == CLU_OUT_OF_MEMORY) return false;
    }
    int pos = f->uu_beg[j] + f->uu_len[j]++;
    f->uu_idx[pos] = P;
    f->uu_val[pos] = v;
    return true;
}

int fail(slu_inv *f, int status) {
    f->stat = status;
    return status;
}

}  // namespace

void slu_ft_post_singular(slu_inv *f, double *S, const int *map, int count, const int *list) {
    if (count < 0) {
        for (int i = 0; i < f->n; ++i) S[i] = 0.0;
        return;
    }
    for (int k = 0; k < count; ++k) S[map ? map[list[k]] : list[k]] = 0.0;
}

int slu_ft_update(slu_inv *f, int r, double *S, int count, int *list) {
    const int n = f->n;
    /* 1. old column out of the row store */
    f->unonz -= f->uu_len[r];
    for (int s = f->uu_beg[r] + f->uu_len[r] - 1; s >= f->uu_beg[r]; --s) {
        if (!remove_from_row(f, f->uu_idx[s], r)) {
            clear_listed(S, n, count, list, 0);
            return fail(f, CLU_ERROR);
        }
    }
    /* 2. spike in */
    if (count == 0) return fail(f, CLU_ERROR);
    int h = 0;
    f->uu_len[r] = 0;
    const int total = count < 0 ? n : count;
    if (f->uu_cap[r] < total) {
        slu_ft_resize_uu(f, r, total);
        if (f->stat == CLU_OUT_OF_MEMORY) {
            clear_listed(S, n, count, list, 0);
            return CLU_OUT_OF_MEMORY;
        }
    }
    for (int k = 0; k < total; ++k) {
        int i = count < 0 ? k : list[k];
        double v = S[i];
        S[i] = 0.0;
        raise_umax(f, v);
        int pos = f->uu_beg[r] + f->uu_len[r]++;
        f->uu_idx[pos] = i;
        f->uu_val[pos] = v;
        if (f->ut_len[i] >= f->ut_cap[i]) {
            slu_resize_ut(f, i, f->ut_len[i] + 1);
            if (f->stat == CLU_OUT_OF_MEMORY) {
                clear_listed(S, n, count, list, k + 1);
                return CLU_OUT_OF_MEMORY;
            }
        }
        int rp = f->ut_beg[i] + f->ut_len[i]++;
        f->ut_idx[rp] = r;
        f->ut_val[rp] = v;
        if (f->row_pos[i] > h) h = f->row_pos[i];
    }
    f->unonz += total;
    /* 3. where the replaced column sits */
    const int g = f->col_pos[r];
    if (g > h) return fail(f, CLU_ERROR);
    if (g == h) {
        int R = f->pos_row[h];
        int last = f->ut_beg[R] + f->ut_len[R] - 1;
        if (f->ut_len[R] < 1 || f->ut_idx[last] != r) return fail(f, CLU_ERROR);
        double v = f->ut_val[last];
        f->ut_len[R] -= 1;
        if (fabs(v) < f->eps_diag) return fail(f, CLU_ERROR);
        f->diag[R] = 1.0 / v;
        if (!remove_from_col(f, r, R)) return fail(f, CLU_ERROR);
        f->unonz -= 1;
        return CLU_OK;
    }
    /* 4. rotation */
    const int P = f->pos_row[g];
    for (int t = g; t < h; ++t) {
        f->pos_row[t] = f->pos_row[t + 1];
        f->pos_col[t] = f->pos_col[t + 1];
        f->row_pos[f->pos_row[t]] = t;
        f->col_pos[f->pos_col[t]] = t;
    }
    f->pos_row[h] = P;
    f->pos_col[h] = r;
    f->row_pos[P] = h;
    f->col_pos[r] = h;
    /* 5. the form of the elimination of row P */
    const int len = f->ut_len[P];
    f->unonz -= len;
    const bool sparse = static_cast<double>(n - g) * f->spvtol_update > len;
    int *heap = list;
    if (sparse) {
        int hs = 0;
        const int beg = f->ut_beg[P];
        for (int s = beg + len - 1; s >= beg; --s) {
            int j = f->ut_idx[s];
            S[j] = f->ut_val[s];
            slu_push_minh(heap, &hs, f->col_pos[j]);
            if (!remove_from_col(f, j, P)) {
                f->ut_len[P] = 0;
                clear_heap(f, S, heap, hs);
                return fail(f, CLU_ERROR);
            }
        }
        f->ut_len[P] = 0;
        int start = 0;
        slu_resize_ll(f, h - g, P, &start);
        if (f->stat == CLU_OUT_OF_MEMORY) {
            clear_heap(f, S, heap, hs);
            return CLU_OUT_OF_MEMORY;
        }
        int w = start;
        bool reached = false;
        while (hs > 0) {
            int t = slu_pop_minh(heap, &hs);
            if (t == h) {
                reached = true;
                break;
            }
            int j = f->pos_col[t];
            int i = f->pos_row[t];
            double m = f->diag[i] * S[j];
            if (w - start >= h - g) {
                S[j] = 0.0;
                clear_heap(f, S, heap, hs);
                f->ll_beg[f->top] = w;
                f->ll_used = w;
                return fail(f, CLU_ERROR);
            }
            f->ll_idx[w] = i;
            f->ll_val[w] = m;
            ++w;
            S[j] = 0.0;
            raise_umax(f, m);
            for (int q = f->ut_beg[i]; q < f->ut_beg[i] + f->ut_len[i]; ++q) {
                int k = f->ut_idx[q];
                if (S[k] == 0.0) slu_push_minh(heap, &hs, f->col_pos[k]);
                S[k] = keep(S[k] - f->ut_val[q] * m);
            }
        }
        if (w == start) {
            f->top -= 1;
        } else {
            f->ll_beg[f->top] = w;
        }
        f->ll_used = f->ll_beg[f->top];
        double Z = S[r];
        S[r] = 0.0;
        if (!reached || fabs(Z) < f->eps_diag) {
            clear_heap(f, S, heap, hs);
            return fail(f, CLU_ERROR);
        }
        f->diag[P] = 1.0 / Z;
        if (f->ut_cap[P] < hs) {
            slu_resize_ut(f, P, hs);
            if (f->stat == CLU_OUT_OF_MEMORY) {
                clear_heap(f, S, heap, hs);
                return CLU_OUT_OF_MEMORY;
            }
        }
        f->unonz += hs;
        int written = 0;
        for (int k = 0; k < hs; ++k) {
            int j = f->pos_col[heap[k]];
            double v = S[j];
            S[j] = 0.0;
            raise_umax(f, v);
            int pos = f->ut_beg[P] + written++;
            f->ut_idx[pos] = j;
            f->ut_val[pos] = v;
            f->ut_len[P] = written;
            if (!append_col(f, j, P, v)) {
                clear_heap(f, S, heap + k + 1, hs - k - 1);
                return CLU_OUT_OF_MEMORY;
            }
        }
        f->ut_len[P] = written;
        return f->stat;
    }
    /* 7. dense elimination */
    {
        const int beg = f->ut_beg[P];
        for (int s = beg + len - 1; s >= beg; --s) {
            int j = f->ut_idx[s];
            S[j] = f->ut_val[s];
            if (!remove_from_col(f, j, P)) {
                for (int q = beg; q < beg + len; ++q) S[f->ut_idx[q]] = 0.0;
                f->ut_len[P] = 0;
                return fail(f, CLU_ERROR);
            }
        }
        f->ut_len[P] = 0;
        int start = 0;
        slu_resize_ll(f, h - g, P, &start);
        if (f->stat == CLU_OUT_OF_MEMORY) {
            for (int i = 0; i < n; ++i) S[i] = 0.0;
            return CLU_OUT_OF_MEMORY;
        }
        int w = start;
        for (int t = g; t < h; ++t) {
            int j = f->pos_col[t];
            if (S[j] == 0.0) continue;
            int i = f->pos_row[t];
            double m = f->diag[i] * S[j];
            f->ll_idx[w] = i;
            f->ll_val[w] = m;
            ++w;
            S[j] = 0.0;
            raise_umax(f, m);
            for (int q = f->ut_beg[i]; q < f->ut_beg[i] + f->ut_len[i]; ++q) S[f->ut_idx[q]] -= f->ut_val[q] * m;
        }
        if (w == start) {
            f->top -= 1;
        } else {
            f->ll_beg[f->top] = w;
        }
        f->ll_used = f->ll_beg[f->top];
        double Z = S[r];
        S[r] = 0.0;
        if (fabs(Z) <= f->eps_diag) {
            for (int i = 0; i < n; ++i) S[i] = 0.0;
            return fail(f, CLU_ERROR);
        }
        f->diag[P] = 1.0 / Z;
        int cnt = 0;
        for (int t = h + 1; t < n; ++t)
            if (S[f->pos_col[t]] != 0.0) ++cnt;
        if (f->ut_cap[P] < cnt) {
            slu_resize_ut(f, P, cnt);
            if (f->stat == CLU_OUT_OF_MEMORY) {
                for (int i = 0; i < n; ++i) S[i] = 0.0;
                return CLU_OUT_OF_MEMORY;
            }
        }
        f->unonz += cnt;
        int written = 0;
        for (int t = h + 1; t < n; ++t) {
            int j = f->pos_col[t];
            double v = S[j];
            if (v == 0.0) continue;
            S[j] = 0.0;
            raise_umax(f, v);
            int pos = f->ut_beg[P] + written++;
            f->ut_idx[pos] = j;
            f->ut_val[pos] = v;
            f->ut_len[P] = written;
            if (!append_col(f, j, P, v)) {
                for (int i = 0; i < n; ++i) S[i] = 0.0;
                return CLU_OUT_OF_MEMORY;
            }
        }
        f->ut_len[P] = written;
        return f->stat;
    }
}

int slu_eta_update_noc(slu_inv *f, int r, double *values, int *list, int count) {
    if (count <= 0) return CLU_ERROR;
    bool has_r = false;
    for (int k = 0; k < count; ++k)
        if (list[k] == r) {
            has_r = true;
            break;
        }
    if (!has_r) return CLU_ERROR;
    const double a = values[r];
    if (!(fabs(a) >= f->eps_diag) || a == 0.0) return CLU_ERROR;
    int start = 0;
    slu_resize_ll(f, count, r, &start);
    if (f->stat == CLU_OUT_OF_MEMORY) return CLU_OUT_OF_MEMORY;
    const double h = 1.0 / a;
    int w = start;
    bool after = false;
    for (int k = count - 1; k >= 0; --k) {
        int i = list[k];
        f->ll_idx[w] = i;
        if (i == r) {
            f->ll_val[w] = 1.0 - h;
            after = true;
        } else {
            f->ll_val[w] = values[i] * h;
            if (after) raise_umax(f, f->ll_val[w]);
        }
        ++w;
    }
    return f->stat;
}

int slu_eta_update_nom(slu_inv *f, int r, double *values, int *list, int count) {
    const double p = f->info3101;
    if (count == 0) return CLU_ERROR;
    if (p == 0.0 || !(fabs(p) >= f->eps_diag)) return CLU_ERROR;
    double h = 1.0 / p;
    const bool neg = f->info3003 != 0;
    if (neg) h = -h;
    const double pivot = neg ? 1.0 + h : 1.0 - h;
    int start = 0;
    if (count > 0) {
        slu_resize_ll(f, count + 1, r, &start);
        if (f->stat == CLU_OUT_OF_MEMORY) return CLU_OUT_OF_MEMORY;
        int w = start;
        for (int k = count - 1; k >= 0; --k) {
            f->ll_idx[w] = list[k];
            f->ll_val[w] = values[k] * h;
            raise_umax(f, f->ll_val[w]);
            ++w;
        }
        f->ll_idx[w] = r;
        f->ll_val[w] = pivot;
        return f->stat;
    }
    const int n = f->n;
    slu_resize_ll(f, n, r, &start);
    if (f->stat == CLU_OUT_OF_MEMORY) return CLU_OUT_OF_MEMORY;
    int w = start;
    for (int i = n - 1; i > r; --i) {
        double v = values[i] * h;
        if (fabs(v) > f->eps_nonz) {
            f->ll_idx[w] = i;
            f->ll_val[w++] = v;
            raise_umax(f, v);
        }
    }
    f->ll_idx[w] = r;
    f->ll_val[w++] = pivot;
    for (int i = r - 1; i >= 0; --i) {
        double v = values[i] * h;
        if (fabs(v) > f->eps_nonz) {
            f->ll_idx[w] = i;
            f->ll_val[w++] = v;
            raise_umax(f, v);
        }
    }
    f->ll_beg[f->top] = w;
    f->ll_used = w;
    return f->stat;
}

int slu_update(slu *e, int r) {
    if (e == nullptr) return CLU_ERROR;
    slu_inv *f = e->inv;
    sparsv *own = e->w_own;
    if (f == nullptr || f->stat != CLU_OK || r < 0 || r >= f->n) {
        /* the kept column is used up in any case */
        if (own->nnz > 0)
            for (int k = 0; k < own->nnz; ++k) own->val[own->ind[k]] = 0.0;
        own->nnz = 0;
        return CLU_ERROR;
    }
    int status = CLU_OK;
    if (f->update_type == 1) {
        status = slu_ft_update(f, r, own->val, own->nnz, own->ind);
        own->nnz = 0;
    } else if (f->update_type == 0) {
        sparsv *v = e->w_upd;
        if (e->use_pivcol || v->nnz < 0)
            status = slu_eta_update_nom(f, r, v->val, v->ind, v->nnz);
        else
            status = slu_eta_update_noc(f, r, v->val, v->ind, v->nnz);
        if (v == own) {
            if (v->nnz < 0)
                memset(v->val, 0, sizeof(double) * static_cast<size_t>(f->n));
            else
                for (int k = 0; k < v->nnz; ++k) v->val[v->ind[k]] = 0.0;
        }
        v->nnz = 0;
    }
    if (status != CLU_OK) {
        f->stat = status;
        return status;
    }
    e->nupdates += 1;
    e->pnonz = f->ll_beg[f->top] - f->ll_beg[f->mark] + (f->update_type == 1 ? e->nupdates : 0);
    return CLU_OK;
}
