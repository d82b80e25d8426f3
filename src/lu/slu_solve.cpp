/* Sparse LU solves: FTRAN (B x = a) and BTRAN (B' y = c) with listed and
 * dense kernels, heap-driven triangular solves and the kept update column. */
#include <limits.h>
#include <math.h>
#include <stdint.h>
#include <string.h>

#include <algorithm>

#include "lu/slu.h"

namespace {

const double kTiny = 1e-100;

/* w == 0.0 (either sign) as one integer test on the bits: a comparison of
 * doubles also tests for NaN, which costs a second branch. */
inline bool is_zero(double w) {
    uint64_t b;
    memcpy(&b, &w, sizeof b);
    return (b << 1) == 0;
}

inline double keep(double w) { return is_zero(w) ? kTiny : w; }

/* x -= g * (idx, val): an entry that cancels keeps a tiny value so that it
 * stays listed; a new entry above eps is created and reported to on_new. */
template <class OnNew>
inline void axpy_listed(const int *idx, const double *val, int len, double g, double *x, double eps, OnNew on_new) {
    for (int q = 0; q < len; ++q) {
        int k = idx[q];
        double a = val[q];
        const double old = x[k];
        if (!is_zero(old)) {
            x[k] = keep(old - a * g);
        } else if (fabs(g * a) > eps) {
            x[k] = -g * a;
            on_new(k);
        }
    }
}

bool ft_mode(const slu_inv *f) { return f->update_type != 0; }

/* ---------- FTRAN elementary kernels ---------- */

void ftranl_dd(slu_inv *f, double *x) {
    for (int t = 0; t < f->mark; ++t) {
        double v = x[f->ll_piv[t]];
        if (is_zero(v)) continue;
        for (int q = f->ll_beg[t]; q < f->ll_beg[t + 1]; ++q) x[f->ll_idx[q]] -= f->ll_val[q] * v;
    }
    if (!ft_mode(f)) return;
    for (int t = f->mark; t < f->top; ++t) {
        double g = 0.0;
        for (int q = f->ll_beg[t]; q < f->ll_beg[t + 1]; ++q) g += f->ll_val[q] * x[f->ll_idx[q]];
        x[f->ll_piv[t]] -= g;
    }
}

void ftranu_dd(slu_inv *f, double *out, double *x) {
    for (int p = f->n - 1; p >= 0; --p) {
        int r = f->pos_row[p];
        double u = f->diag[r] * x[r];
        int j = f->pos_col[p];
        out[j] = u;
        x[r] = 0.0;
        if (is_zero(u)) continue;
        for (int q = f->uu_beg[j]; q < f->uu_beg[j] + f->uu_len[j]; ++q) x[f->uu_idx[q]] -= f->uu_val[q] * u;
    }
}

void ftrane_dd(slu_inv *f, double *x) {
    for (int t = f->mark; t < f->top; ++t) {
        double v = x[f->ll_piv[t]];
        if (is_zero(v)) continue;
        for (int q = f->ll_beg[t]; q < f->ll_beg[t + 1]; ++q) x[f->ll_idx[q]] -= f->ll_val[q] * v;
    }
}

/* Applies one L column or eta column to a listed vector. */
inline int apply_col_listed(slu_inv *f, int t, double v, double *x, int *list, int count) {
    const int end = f->ll_beg[t + 1];
    const int *idx = f->ll_idx;
    const double *val = f->ll_val;
    for (int q = f->ll_beg[t]; q < end; ++q) {
        const int i = idx[q];
        const double old = x[i];
        if (is_zero(old)) list[count++] = i;
        x[i] = keep(old - val[q] * v);
    }
    return count;
}

inline int apply_row_eta_listed(slu_inv *f, int t, double *x, int *list, int count) {
    double g = 0.0;
    for (int q = f->ll_beg[t]; q < f->ll_beg[t + 1]; ++q) g += f->ll_val[q] * x[f->ll_idx[q]];
    int r = f->ll_piv[t];
    if (is_zero(x[r])) list[count++] = r;
    x[r] = keep(x[r] - g);
    return count;
}

/* Next value of the solve marks; all marks restart when it wraps. */
int next_stamp(slu_inv *f) {
    if (f->sv_stamp >= INT_MAX - 1) {
        for (int i = 0; i < f->n; ++i) f->sv_mark[i] = 0;
        f->sv_stamp = 0;
    }
    return ++f->sv_stamp;
}

/* Share of `mark` the L columns reached from a right-hand side may reach
 * before the search gives up and the plain pass over the L file is used. */
const int kReachRatio = 10;

/* The L columns that can change when L is applied to a vector whose
 * nonzeros are in the listed rows, in increasing order, in sv_reach; -1
 * when they are too many to be worth listing (or the row map is unusable).
 * Columns outside the list keep a zero at their pivot row through the
 * whole pass, so applying the listed ones in order gives exactly the result
 * of the full pass. */
int lreach(slu_inv *f, const int *list, int count) {
    const int mark = f->mark;
    if (!f->lcol_ok || mark <= 0 || count * kReachRatio > mark) return -1;
    const int budget = mark / kReachRatio;
    const int stamp = next_stamp(f);
    int *seen = f->sv_mark;
    int *stack = f->sv_stack;
    int *reach = f->sv_reach;
    const int *lcol = f->lcol_row;
    int ns = 0, nr = 0;
    for (int k = 0; k < count; ++k) {
        int t = lcol[list[k]];
        if (t < 0 || t >= mark || seen[t] == stamp) continue;
        seen[t] = stamp;
        stack[ns++] = t;
    }
    while (ns > 0) {
        int t = stack[--ns];
        if (nr == budget) return -1;
        reach[nr++] = t;
        for (int q = f->ll_beg[t]; q < f->ll_beg[t + 1]; ++q) {
            int t2 = lcol[f->ll_idx[q]];
            if (t2 < 0 || t2 >= mark || seen[t2] == stamp) continue;
            seen[t2] = stamp;
            stack[ns++] = t2;
        }
    }
    std::sort(reach, reach + nr);
    return nr;
}

/* Dense finish of the U solve from position `from` down to 0. */
int ftranu_dense_from(slu_inv *f, int from, double *out, int *out_list, int count, double *x, double eps) {
    const int *pos_row = f->pos_row, *pos_col = f->pos_col;
    const int *uu_beg = f->uu_beg, *uu_len = f->uu_len, *uu_idx = f->uu_idx;
    const double *uu_val = f->uu_val, *diag = f->diag;
    for (int p = from; p >= 0; --p) {
        const int r = pos_row[p];
        const double xr = x[r];
        if (is_zero(xr)) continue;
        x[r] = 0.0;
        const double u = diag[r] * xr;
        if (fabs(u) <= eps) continue;
        const int j = pos_col[p];
        if (out_list) out_list[count++] = j;
        out[j] = u;
        const int *idx = uu_idx + uu_beg[j];
        const double *val = uu_val + uu_beg[j];
        const int len = uu_len[j];
#pragma GCC unroll 4
        for (int q = 0; q < len; ++q) x[idx[q]] -= val[q] * u;
    }
    return count;
}

/* Share of the remaining positions above which a heap-driven triangular
 * solve stops popping and sweeps the remaining positions in order.  The
 * sweep does the same arithmetic in the same order as the heap would, so
 * the switch never changes a result; it only saves the heap work once the
 * pending set is no longer small. */
const int kSweepRatio = 12;

/* True when no key occurs twice in the heap (a sparse input with an explicit
 * zero can list a row twice). */
bool distinct_keys(slu_inv *f, const int *heap, int hsize) {
    const int stamp = next_stamp(f);
    int *seen = f->sv_mark;
    for (int k = 0; k < hsize; ++k) {
        if (seen[heap[k]] == stamp) return false;
        seen[heap[k]] = stamp;
    }
    return true;
}

/* The U solve of FTRAN from pivot position q0 downwards, every position in
 * turn, with `pending` the heap size it takes over (distinct keys, the
 * largest q0).  It counts the positions the heap would hold, so that it
 * hands over to the dense finish exactly where the heap-driven loop would;
 * the dense finish starting below the last processed position instead of
 * at the largest pending one only skips zeros. */
int sftranu_sweep(slu_inv *f, int q0, double *out, int *out_list, int count, double *x, int pending, double eps) {
    const double tol = f->spvtol_ftran;
    for (int q = q0; q >= 0; --q) {
        int r = f->pos_row[q];
        double xr = x[r];
        if (is_zero(xr)) {
            x[r] = 0.0;
            continue;
        }
        --pending;
        double u = f->diag[r] * xr;
        x[r] = 0.0;
        if (!(fabs(u) > eps)) {
            if (pending == 0) break;
            continue;
        }
        int j = f->pos_col[q];
        out_list[count++] = j;
        out[j] = u;
        axpy_listed(f->uu_idx + f->uu_beg[j], f->uu_val + f->uu_beg[j], f->uu_len[j], u, x, eps,
                    [&](int) { ++pending; });
        if (pending > q * tol) return ftranu_dense_from(f, q - 1, out, out_list, count, x, eps);
        /* every position still to come holds 0 */
        if (pending == 0) break;
    }
    return count;
}

int sftrane_ss(slu_inv *f, double *x, int *list, int count, double eps) {
    for (int t = f->mark; t < f->top; ++t) {
        double v = x[f->ll_piv[t]];
        if (!(fabs(v) > eps)) continue;
        count = apply_col_listed(f, t, v, x, list, count);
    }
    return count;
}

/* ---------- BTRAN elementary kernels ---------- */

void btrane_dd(slu_inv *f, double *x) {
    for (int t = f->top - 1; t >= f->mark; --t) {
        double g = 0.0;
        for (int q = f->ll_beg[t]; q < f->ll_beg[t + 1]; ++q) g += f->ll_val[q] * x[f->ll_idx[q]];
        x[f->ll_piv[t]] -= g;
    }
}

void btranu_dd(slu_inv *f, double *out, double *x) {
    for (int p = 0; p < f->n; ++p) {
        int j = f->pos_col[p];
        double g = x[j];
        x[j] = 0.0;
        if (is_zero(g)) continue;
        int r = f->pos_row[p];
        g *= f->diag[r];
        out[r] = g;
        for (int q = f->ut_beg[r]; q < f->ut_beg[r] + f->ut_len[r]; ++q) x[f->ut_idx[q]] -= f->ut_val[q] * g;
    }
}

void btranf_dd(slu_inv *f, double *y) {
    for (int t = f->top - 1; t >= f->mark; --t) {
        double v = y[f->ll_piv[t]];
        if (is_zero(v)) continue;
        for (int q = f->ll_beg[t]; q < f->ll_beg[t + 1]; ++q) y[f->ll_idx[q]] -= f->ll_val[q] * v;
    }
}

/* Only the rows with a nonempty row of L can change anything: they are
 * visited in the same decreasing key order, the others are passed over. */
void btranl_dd(slu_inv *f, double *y) {
    const int *rows = f->lt_rows, *lt_beg = f->lt_beg, *lt_idx = f->lt_idx;
    const double *lt_val = f->lt_val;
    const int nrows = f->lt_nrows;
    for (int k = 0; k < nrows; ++k) {
        const int i = rows[k];
        const double v = y[i];
        if (is_zero(v)) continue;
        for (int q = lt_beg[i]; q < lt_beg[i + 1]; ++q) y[lt_idx[q]] -= lt_val[q] * v;
    }
}

int sbtrane_ss(slu_inv *f, double *x, int *list, int count, double eps) {
    for (int t = f->top - 1; t >= f->mark; --t) {
        double g = 0.0;
        for (int q = f->ll_beg[t]; q < f->ll_beg[t + 1]; ++q) g += f->ll_val[q] * x[f->ll_idx[q]];
        int r = f->ll_piv[t];
        if (!is_zero(x[r])) {
            x[r] = keep(x[r] - g);
        } else if (fabs(g) > eps) {
            x[r] = -g;
            list[count++] = r;
        }
    }
    return count;
}

/* U' from pivot position p0 upwards, every position in turn. */
int sbtranu_sweep(slu_inv *f, int p0, double *out, int *out_list, int c, double *x, double eps) {
    const int n = f->n;
    for (int p = p0; p < n; ++p) {
        int j = f->pos_col[p];
        double g = x[j];
        x[j] = 0.0; /* also turns an input's -0 into 0 */
        if (!(fabs(g) > eps)) continue;
        int r = f->pos_row[p];
        if (out_list) out_list[c++] = r;
        g *= f->diag[r];
        out[r] = g;
        axpy_listed(f->ut_idx + f->ut_beg[r], f->ut_val + f->ut_beg[r], f->ut_len[r], g, x, eps, [](int) {});
    }
    return c;
}

/* U' by a min-heap over pivot positions; out_list null for a dense result. */
int sbtranu(slu_inv *f, double *out, int *out_list, double *x, int *heap, int count, double eps) {
    const int n = f->n;
    int c = 0;
    if (count <= 0) return c;
    /* a pending set already dense enough goes straight to the sweep from
     * its smallest position, without building the heap first */
    int low = INT_MAX;
    for (int k = 0; k < count; ++k) {
        heap[k] = f->col_pos[heap[k]];
        low = std::min(low, heap[k]);
    }
    if (count * kSweepRatio > n - low) return sbtranu_sweep(f, low, out, out_list, c, x, eps);
    int h = count;
    slu_make_minh(heap, h);
    while (h > 0) {
        if (h * kSweepRatio > n - heap[0]) return sbtranu_sweep(f, heap[0], out, out_list, c, x, eps);
        int p = slu_pop_minh(heap, &h);
        int j = f->pos_col[p];
        double g = x[j];
        x[j] = 0.0;
        if (!(fabs(g) > eps)) continue;
        int r = f->pos_row[p];
        if (out_list) out_list[c++] = r;
        g *= f->diag[r];
        out[r] = g;
        axpy_listed(f->ut_idx + f->ut_beg[r], f->ut_val + f->ut_beg[r], f->ut_len[r], g, x, eps,
                    [&](int k) { slu_push_minh(heap, &h, f->col_pos[k]); });
    }
    return c;
}

int sbtranf_ss(slu_inv *f, double *y, int *list, int count, double eps) {
    for (int t = f->top - 1; t >= f->mark; --t) {
        double v = y[f->ll_piv[t]];
        if (is_zero(v)) continue;
        for (int q = f->ll_beg[t]; q < f->ll_beg[t + 1]; ++q) {
            int i = f->ll_idx[q];
            double l = f->ll_val[q];
            if (!is_zero(y[i])) {
                y[i] = keep(y[i] - l * v);
            } else if (fabs(l * v) > eps) {
                y[i] = -l * v;
                list[count++] = i;
            }
        }
    }
    return count;
}

/* L' from key k0 of the row order downwards, every position in turn; the
 * results go below list[res]. */
int sbtranl_sweep(slu_inv *f, int k0, double *y, int *list, int res, double eps) {
    for (int k = k0; k >= 0; --k) {
        int i = f->pos_row0[k];
        double v = y[i];
        if (!(fabs(v) > eps)) {
            y[i] = 0.0;
            continue;
        }
        list[--res] = i;
        axpy_listed(f->lt_idx + f->lt_beg[i], f->lt_val + f->lt_beg[i], f->lt_beg[i + 1] - f->lt_beg[i], v, y, eps,
                    [](int) {});
    }
    return res;
}

int sbtranl_ss(slu_inv *f, double *y, int *list, int count, double eps) {
    const int n = f->n;
    int high = -1;
    for (int k = 0; k < count; ++k) {
        list[k] = f->row_pos0[list[k]];
        high = std::max(high, list[k]);
    }
    int h = count;
    int res = n;
    if (h > 0 && h * kSweepRatio > high + 1) {
        /* dense enough from the start: no heap */
        res = sbtranl_sweep(f, high, y, list, res, eps);
        h = 0;
    }
    slu_make_maxh(list, h);
    while (h > 0) {
        if (h * kSweepRatio > list[0] + 1) {
            res = sbtranl_sweep(f, list[0], y, list, res, eps);
            break;
        }
        int k = slu_pop_maxh(list, &h);
        int i = f->pos_row0[k];
        double v = y[i];
        if (!(fabs(v) > eps)) {
            y[i] = 0.0;
            continue;
        }
        list[--res] = i;
        axpy_listed(f->lt_idx + f->lt_beg[i], f->lt_val + f->lt_beg[i], f->lt_beg[i + 1] - f->lt_beg[i], v, y, eps,
                    [&](int p) { slu_push_maxh(list, &h, f->row_pos0[p]); });
    }
    int c = n - res;
    memmove(list, list + res, sizeof(int) * static_cast<size_t>(c));
    return c;
}

/* ---------- composites ---------- */

int sftran_ss_save(slu_inv *f, double *out, int *out_list, double *x, int *list, int count, double eps,
                   double *save_vals, sparsv *save_vec, int *save_list) {
    count = slu_sftranl_ss(f, x, list, count, eps);
    int h = slu_save_abar(f, x, list, count, save_vals, save_vec, eps, save_list);
    int c = slu_sftranu_ss(f, out, out_list, x, list, h, eps);
    if (!ft_mode(f)) c = sftrane_ss(f, out, out_list, c, eps);
    return c;
}

void sftran_sd_save(slu_inv *f, double *out, double *x, int *list, int count, double *save_vals, double eps,
                    sparsv *save_vec, int *save_list) {
    count = slu_sftranl_ss(f, x, list, count, eps);
    int h = slu_save_abar(f, x, list, count, save_vals, save_vec, eps, save_list);
    /* every nonzero is listed, so the U solve starts at the highest listed
     * position (first in the list): above it there are only zeros */
    if (h >= 1) ftranu_dense_from(f, list[0], out, nullptr, 0, x, eps);
    if (!ft_mode(f)) ftrane_dd(f, out);
}

int sbtran_ss(slu_inv *f, double *out, int *out_list, double *x, int *list, int count, double eps) {
    if (!ft_mode(f)) count = sbtrane_ss(f, x, list, count, eps);
    int c = sbtranu(f, out, out_list, x, list, count, eps);
    if (ft_mode(f)) c = sbtranf_ss(f, out, out_list, c, eps);
    return sbtranl_ss(f, out, out_list, c, eps);
}

void sbtran_sd(slu_inv *f, double *out, double *x, int *list, int count, double eps) {
    if (!ft_mode(f)) count = sbtrane_ss(f, x, list, count, eps);
    sbtranu(f, out, nullptr, x, list, count, eps);
    if (ft_mode(f)) btranf_dd(f, out);
    btranl_dd(f, out);
}

/* ---------- driver helpers ---------- */

void scatter(const sparsv *in, double *v) {
    for (int k = 0; k < in->nnz; ++k) v[in->ind[k]] = in->val[k];
}

void gather(sparsv *out, double *v) {
    for (int k = 0; k < out->nnz; ++k) {
        int i = out->ind[k];
        out->val[k] = v[i];
        v[i] = 0.0;
    }
}

void clear_by_list(sparsv *v) {
    for (int k = 0; k < v->nnz; ++k) v->val[v->ind[k]] = 0.0;
}

/* Clears what a scattered BTRAN result left in w_ftran, if the caller has
 * not done so already. */
void clear_scattered(slu *e) {
    sparsv *w = e->w_ftran;
    if (w->nnz > 0) {
        for (int k = 0; k < w->nnz; ++k) w->val[w->ind[k]] = 0.0;
        w->nnz = 0;
    }
}

bool usable(slu *e) { return e != nullptr && e->inv != nullptr && e->inv->stat == CLU_OK && e->inv->n > 0; }

void tic(slu *e, int k) {
    if (e->profiling > 0) slu_tic(e, k);
}
void toc(slu *e, int k) {
    if (e->profiling > 0) slu_toc(e, k);
}

/* Sparse input with a Forrest-Tomlin or eta-mode sparse result. */
int ftran_ss_core(slu *e, sparsv *in, sparsv *out, int save) {
    slu_inv *f = e->inv;
    tic(e, 1);
    scatter(in, e->w_btran->val);
    toc(e, 1);
    if (ft_mode(f)) {
        if (save) {
            clear_by_list(e->w_own);
            e->w_own->nnz = 0;
            out->nnz = sftran_ss_save(f, e->w_ftran->val, out->ind, e->w_btran->val, in->ind, in->nnz, f->eps_nonz,
                                      e->w_own->val, e->w_own, e->w_own->ind);
        } else {
            out->nnz = sftran_ss_save(f, e->w_ftran->val, out->ind, e->w_btran->val, in->ind, in->nnz, f->eps_nonz,
                                      nullptr, nullptr, nullptr);
        }
        if (out->nnz < 1) return 2015;
        tic(e, 1);
        gather(out, e->w_ftran->val);
        toc(e, 1);
        return 0;
    }
    out->nnz = sftran_ss_save(f, e->w_ftran->val, out->ind, e->w_btran->val, in->ind, in->nnz, f->eps_nonz, nullptr,
                              nullptr, nullptr);
    if (out->nnz < 1) return 2015;
    tic(e, 1);
    if (save && !e->use_pivcol) {
        sparsv *u = e->w_upd;
        if (u->nnz > 0) clear_by_list(u);
        for (int k = 0; k < out->nnz; ++k) {
            int i = out->ind[k];
            double v = e->w_ftran->val[i];
            u->val[i] = v;
            u->ind[k] = i;
            out->val[k] = v;
            e->w_ftran->val[i] = 0.0;
        }
        u->nnz = out->nnz;
    } else {
        gather(out, e->w_ftran->val);
    }
    toc(e, 1);
    return 0;
}

}  // namespace

int slu_sftranl_ss(slu_inv *f, double *x, int *list, int count, double eps) {
    int nreach = lreach(f, list, count);
    if (nreach >= 0) {
        const int *reach = f->sv_reach;
        for (int k = 0; k < nreach; ++k) {
            int t = reach[k];
            double v = x[f->ll_piv[t]];
            if (!(fabs(v) > eps)) continue;
            count = apply_col_listed(f, t, v, x, list, count);
        }
    } else {
        for (int t = 0; t < f->mark; ++t) {
            double v = x[f->ll_piv[t]];
            if (!(fabs(v) > eps)) continue;
            count = apply_col_listed(f, t, v, x, list, count);
        }
    }
    if (ft_mode(f))
        for (int t = f->mark; t < f->top; ++t) count = apply_row_eta_listed(f, t, x, list, count);
    return count;
}

/* Keeps the entries above eps (saving them when asked) and turns the list
 * into their pivot positions, the largest first; the U solve builds its
 * heap from there only when it needs one. */
int slu_save_abar(slu_inv *f, double *x, int *list, int count, double *save_vals, sparsv *save_vec, double eps,
                  int *save_list) {
    int h = 0;
    int ns = 0;
    for (int k = 0; k < count; ++k) {
        int i = list[k];
        if (fabs(x[i]) > eps) {
            list[h] = f->row_pos[i];
            if (list[h] > list[0]) std::swap(list[h], list[0]);
            ++h;
            if (save_vals) {
                save_list[ns++] = i;
                save_vals[i] = x[i];
            }
        } else {
            x[i] = 0.0;
        }
    }
    if (save_vec) save_vec->nnz = h;
    return h;
}

int slu_sftranu_ss(slu_inv *f, double *out, int *out_list, double *x, int *heap, int hsize, double eps) {
    int count = 0;
    const double tol = f->spvtol_ftran;
    bool may_sweep = true;
    if (hsize <= 0) return count;
    /* the list comes with its largest position first: when the pending set
     * is dense enough already, the sweep starts there and no heap is built */
    if (hsize * kSweepRatio > heap[0] + 1) {
        if (distinct_keys(f, heap, hsize)) return sftranu_sweep(f, heap[0], out, out_list, count, x, hsize, eps);
        may_sweep = false;
    }
    slu_make_maxh(heap, hsize);
    while (hsize > 0) {
        if (may_sweep && hsize * kSweepRatio > heap[0] + 1) {
            if (distinct_keys(f, heap, hsize))
                return sftranu_sweep(f, heap[0], out, out_list, count, x, hsize, eps);
            may_sweep = false;
        }
        int p = slu_pop_maxh(heap, &hsize);
        int r = f->pos_row[p];
        double u = f->diag[r] * x[r];
        x[r] = 0.0;
        if (!(fabs(u) > eps)) continue;
        int j = f->pos_col[p];
        out_list[count++] = j;
        out[j] = u;
        axpy_listed(f->uu_idx + f->uu_beg[j], f->uu_val + f->uu_beg[j], f->uu_len[j], u, x, eps,
                    [&](int i) { slu_push_maxh(heap, &hsize, f->row_pos[i]); });
        if (hsize > p * tol) return ftranu_dense_from(f, heap[0], out, out_list, count, x, eps);
    }
    return count;
}

void slu_ftranl_only(slu_inv *f, double *x) { ftranl_dd(f, x); }
void slu_ftranu_only(slu_inv *f, double *out, double *x) { ftranu_dd(f, out, x); }
void slu_btranu_only(slu_inv *f, double *out, double *x) { btranu_dd(f, out, x); }
void slu_btranl_only(slu_inv *f, double *y) { btranl_dd(f, y); }

void slu_ftran_dd(slu_inv *f, double *out, double *in) {
    ftranl_dd(f, in);
    ftranu_dd(f, out, in);
    if (!ft_mode(f)) ftrane_dd(f, out);
}

void slu_btran_dd(slu_inv *f, double *out, double *in) {
    if (ft_mode(f)) {
        btranu_dd(f, out, in);
        btranf_dd(f, out);
    } else {
        btrane_dd(f, in);
        btranu_dd(f, out, in);
    }
    btranl_dd(f, out);
}

int slu_do_ftran_ss(slu *e, sparsv *in, sparsv *out, int save) {
    if (!usable(e)) {
        if (out) out->nnz = 0;
        return 2015;
    }
    tic(e, 2);
    clear_scattered(e);
    int rc = 0;
    if (in->nnz < 0) {
        slu_ftran_dd(e->inv, out->val, in->val);
        out->nnz = -1;
    } else if (in->nnz == 0) {
        out->nnz = 0;
    } else {
        rc = ftran_ss_core(e, in, out, save);
    }
    toc(e, 2);
    return rc;
}

int slu_do_ftran_sd(slu *e, sparsv *in, sparsv *out, int save) {
    if (!usable(e)) {
        if (out) out->nnz = 0;
        return 2015;
    }
    tic(e, 2);
    clear_scattered(e);
    slu_inv *f = e->inv;
    const int n = f->n;
    if (in->nnz < 0) {
        slu_ftran_dd(f, out->val, in->val);
        out->nnz = -1;
    } else if (in->nnz == 0) {
        out->nnz = 0;
    } else {
        tic(e, 1);
        scatter(in, e->w_btran->val);
        for (int i = 0; i < n; ++i) out->val[i] = 0.0;
        toc(e, 1);
        if (ft_mode(f) && save) {
            clear_by_list(e->w_own);
            e->w_own->nnz = 0;
            sftran_sd_save(f, out->val, e->w_btran->val, in->ind, in->nnz, e->w_own->val, f->eps_nonz, e->w_own,
                           e->w_own->ind);
        } else {
            sftran_sd_save(f, out->val, e->w_btran->val, in->ind, in->nnz, nullptr, f->eps_nonz, nullptr, nullptr);
        }
        out->nnz = -1;
        if (!ft_mode(f) && save && !e->use_pivcol) {
            sparsv *u = e->w_upd;
            if (u->nnz > 0) clear_by_list(u);
            memcpy(u->val, out->val, sizeof(double) * static_cast<size_t>(n));
            u->nnz = -1;
        }
    }
    toc(e, 2);
    return 0;
}

int slu_do_ftran_ssss(slu *e, sparsv *in1, sparsv *out1, sparsv *in2, sparsv *out2, int save) {
    if (!usable(e)) {
        if (out1) out1->nnz = 0;
        if (out2) out2->nnz = 0;
        return 2015;
    }
    if (in1->nnz == 0) out1->nnz = 0;
    if (in2->nnz == 0) out2->nnz = 0;
    if (in1->nnz == 0 && in2->nnz == 0) return 0;
    if (in2->nnz == 0) return slu_do_ftran_ss(e, in1, out1, save);
    if (in1->nnz == 0) return slu_do_ftran_ss(e, in2, out2, 0);
    slu_inv *f = e->inv;
    if (in1->nnz < 0 && in2->nnz < 0) {
        tic(e, 2);
        clear_scattered(e);
        slu_ftran_dd(f, out1->val, in1->val);
        slu_ftran_dd(f, out2->val, in2->val);
        out1->nnz = out2->nnz = -1;
        toc(e, 2);
        return 0;
    }
    if (in1->nnz < 0) {
        tic(e, 2);
        clear_scattered(e);
        slu_ftran_dd(f, out1->val, in1->val);
        out1->nnz = -1;
        toc(e, 2);
        return slu_do_ftran_ss(e, in2, out2, 0);
    }
    if (in2->nnz < 0) {
        tic(e, 2);
        clear_scattered(e);
        slu_ftran_dd(f, out2->val, in2->val);
        out2->nnz = -1;
        toc(e, 2);
        return slu_do_ftran_ss(e, in1, out1, save);
    }
    tic(e, 2);
    clear_scattered(e);
    const double eps = f->eps_nonz;
    tic(e, 1);
    scatter(in1, e->w_btran->val);
    scatter(in2, e->w_ftran2->val);
    toc(e, 1);
    /* One pass over the L file for both vectors. */
    int c1 = in1->nnz, c2 = in2->nnz;
    double *x1 = e->w_btran->val, *x2 = e->w_ftran2->val;
    for (int t = 0; t < f->mark; ++t) {
        double v1 = x1[f->ll_piv[t]], v2 = x2[f->ll_piv[t]];
        if (fabs(v1) > eps) c1 = apply_col_listed(f, t, v1, x1, in1->ind, c1);
        if (fabs(v2) > eps) c2 = apply_col_listed(f, t, v2, x2, in2->ind, c2);
    }
    if (ft_mode(f)) {
        for (int t = f->mark; t < f->top; ++t) {
            double g1 = 0.0, g2 = 0.0;
            for (int q = f->ll_beg[t]; q < f->ll_beg[t + 1]; ++q) {
                g1 += f->ll_val[q] * x1[f->ll_idx[q]];
                g2 += f->ll_val[q] * x2[f->ll_idx[q]];
            }
            int r = f->ll_piv[t];
            if (is_zero(x1[r])) in1->ind[c1++] = r;
            x1[r] = keep(x1[r] - g1);
            if (is_zero(x2[r])) in2->ind[c2++] = r;
            x2[r] = keep(x2[r] - g2);
        }
    }
    const bool keep1 = ft_mode(f) && save;
    if (keep1) {
        clear_by_list(e->w_own);
        e->w_own->nnz = 0;
    }
    int h1 = slu_save_abar(f, x1, in1->ind, c1, keep1 ? e->w_own->val : nullptr, keep1 ? e->w_own : nullptr, eps,
                           keep1 ? e->w_own->ind : nullptr);
    int h2 = slu_save_abar(f, x2, in2->ind, c2, nullptr, nullptr, eps, nullptr);
    out1->nnz = slu_sftranu_ss(f, e->w_ftran->val, out1->ind, x1, in1->ind, h1, eps);
    out2->nnz = slu_sftranu_ss(f, e->w_ftran3->val, out2->ind, x2, in2->ind, h2, eps);
    if (!ft_mode(f)) {
        out1->nnz = sftrane_ss(f, e->w_ftran->val, out1->ind, out1->nnz, eps);
        out2->nnz = sftrane_ss(f, e->w_ftran3->val, out2->ind, out2->nnz, eps);
    }
    int rc = 0;
    if (out1->nnz < 1) {
        /* nothing to deliver; the second result stays unread: clear it */
        for (int k = 0; k < out2->nnz; ++k) e->w_ftran3->val[out2->ind[k]] = 0.0;
        rc = 2015;
    } else {
        if (!ft_mode(f) && save && !e->use_pivcol) {
            sparsv *u = e->w_upd;
            if (u->nnz > 0) clear_by_list(u);
            for (int k = 0; k < out1->nnz; ++k) {
                int i = out1->ind[k];
                double v = e->w_ftran->val[i];
                u->val[i] = v;
                u->ind[k] = i;
                out1->val[k] = v;
                e->w_ftran->val[i] = 0.0;
            }
            u->nnz = out1->nnz;
        } else {
            gather(out1, e->w_ftran->val);
        }
        if (out2->nnz < 1)
            rc = 2015;
        else
            gather(out2, e->w_ftran3->val);
    }
    toc(e, 2);
    return rc;
}

int slu_do_btran_ss(slu *e, sparsv *in, sparsv *out) {
    if (!usable(e)) {
        if (out) out->nnz = 0;
        return 2015;
    }
    tic(e, 3);
    clear_scattered(e);
    slu_inv *f = e->inv;
    const int n = f->n;
    int rc = 0;
    if (in->nnz < 0) {
        for (int i = 0; i < n; ++i) out->val[i] = 0.0;
        if (sparsv_scattered(out)) {
            memcpy(e->w_btran->val, in->val, sizeof(double) * static_cast<size_t>(n));
            slu_btran_dd(f, out->val, e->w_btran->val);
        } else {
            slu_btran_dd(f, out->val, in->val);
        }
        out->nnz = -1;
    } else if (in->nnz == 0) {
        out->nnz = 0;
    } else if (sparsv_scattered(out)) {
        tic(e, 1);
        memcpy(e->w_btran->ind, in->ind, sizeof(int) * static_cast<size_t>(in->nnz));
        scatter(in, e->w_btran->val);
        toc(e, 1);
        out->nnz = sbtran_ss(f, e->w_ftran->val, out->ind, e->w_btran->val, e->w_btran->ind, in->nnz, f->eps_nonz);
        out->aux = e->w_ftran->val;
        /* remember the list so the next solve can clear what is left */
        memcpy(e->w_ftran->ind, out->ind, sizeof(int) * static_cast<size_t>(out->nnz));
        e->w_ftran->nnz = out->nnz;
    } else {
        tic(e, 1);
        scatter(in, e->w_btran->val);
        toc(e, 1);
        out->nnz = sbtran_ss(f, e->w_ftran->val, out->ind, e->w_btran->val, in->ind, in->nnz, f->eps_nonz);
        if (out->nnz < 1) {
            rc = 2015;
        } else {
            tic(e, 1);
            gather(out, e->w_ftran->val);
            toc(e, 1);
        }
    }
    toc(e, 3);
    return rc;
}

int slu_do_btran_sd(slu *e, sparsv *in, sparsv *out) {
    if (!usable(e)) {
        if (out) out->nnz = 0;
        return 2015;
    }
    tic(e, 3);
    clear_scattered(e);
    slu_inv *f = e->inv;
    const int n = f->n;
    if (in->nnz < 0) {
        for (int i = 0; i < n; ++i) out->val[i] = 0.0;
        if (sparsv_scattered(out)) {
            memcpy(e->w_btran->val, in->val, sizeof(double) * static_cast<size_t>(n));
            slu_btran_dd(f, out->val, e->w_btran->val);
        } else {
            slu_btran_dd(f, out->val, in->val);
        }
        out->nnz = -1;
    } else if (in->nnz == 0) {
        out->nnz = 0;
    } else {
        int *list = in->ind;
        tic(e, 1);
        if (sparsv_scattered(out)) {
            memcpy(e->w_btran->ind, in->ind, sizeof(int) * static_cast<size_t>(in->nnz));
            list = e->w_btran->ind;
        }
        scatter(in, e->w_btran->val);
        for (int i = 0; i < n; ++i) out->val[i] = 0.0;
        toc(e, 1);
        sbtran_sd(f, out->val, e->w_btran->val, list, in->nnz, f->eps_nonz);
        if (sparsv_scattered(out)) out->aux = out->val;
        out->nnz = -1;
    }
    toc(e, 3);
    return 0;
}
