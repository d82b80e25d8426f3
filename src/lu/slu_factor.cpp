/* Sparse LU factorisation: the tolerance driver and one factorisation pass
 * (singleton passes, the Markowitz nucleus, L by rows, U by columns). */
#include <limits.h>
#include <math.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "env/memory.h"
#include "lu/slu.h"

namespace {

const int kFree = -5;

void tic(slu_inv *f, int k) {
    if (f->profiling > 0) slu_tic(f->owner, k);
}
void toc(slu_inv *f, int k) {
    if (f->profiling > 0) slu_toc(f->owner, k);
}

bool logging(const slu *e) { return e->logback != nullptr && e->print_level > 0; }

void logf_line(slu *e, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
void logf_line(slu *e, const char *fmt, ...) {
    char buf[2048];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    e->logback(e, buf, e->user_data);
}

/* Schedule A. */
double sched_a(double j) {
    if (j < 0.01) return 0.01;
    if (j < 0.1) return 0.1;
    if (j < 0.25) return 0.25;
    if (j < 0.35) return 0.35;
    if (j < 0.5) return 0.5;
    if (j < 0.7) return 0.7;
    return 0.85;
}

/* Schedule B. */
double sched_b(double j) {
    if (j < 0.1) return 10.0 * j;
    if (j < 0.9) return (1.0 + j) / 2.0;
    if (j < 0.999) return 0.99999;
    return j;
}

int create_inv(slu *e) {
    slu_inv *f = nullptr;
    if (KXI_BytesCalloc(reinterpret_cast<void **>(&f), sizeof(slu_inv), __FILE__, __LINE__) != 0) return 2;
    f->stat = CLU_NO_FACTOR;
    f->owner = e;
    f->n = e->n;
    f->datacol = e->datacol;
    f->user_data = e->user_data;
    f->ut_max = f->uu_max = f->ll_max = 500;
    int64_t cols = static_cast<int64_t>(e->n) + e->max_updates;
    if (cols < 2) cols = 2;
    if (cols > INT_MAX) {
        KXI_Free(&f);
        return 2;
    }
    f->ll_cols = static_cast<int>(cols);
    f->ut_grow = 5;
    f->uu_grow = 5;
    f->ll_grow = 1;
    f->amax = f->umax = 1.0;
    f->dinv_max = 0.0;
    f->dinv_min = 1e30;
    if (slu_alloc_inv(f) != 0) {
        slu_dealloc_inv(f);
        return 2;
    }
    f->ut_beg[f->n] = f->ut_cap[f->n] = f->ut_len[f->n] = 0;
    f->uu_beg[f->n] = f->uu_cap[f->n] = f->uu_len[f->n] = 0;
    e->inv = f;
    return 0;
}

/* Calls the column callback for position k and checks what it returns:
 * every row in [0, n) and no row twice.  stamp_val marks the rows seen. */
int fetch_col(slu_inv *f, int k, int stamp_val, int **ind, double **val) {
    *ind = nullptr;
    *val = nullptr;
    int cnt = f->datacol(f->user_data, f->bhead[k], ind, val);
    if (cnt < 0 || cnt > f->n || (cnt > 0 && (*ind == nullptr || *val == nullptr))) return -1;
    for (int t = 0; t < cnt; ++t) {
        int r = (*ind)[t];
        if (r < 0 || r >= f->n || f->stamp[r] == stamp_val) return -1;
        f->stamp[r] = stamp_val;
    }
    return cnt;
}

int find_in_row(const slu_inv *f, int r, int j) {
    const int beg = f->ut_beg[r];
    for (int s = beg + f->ut_len[r] - 1; s >= beg; --s)
        if (f->ut_idx[s] == j) return s;
    return -1;
}

void remove_row_entry(slu_inv *f, int r, int s) {
    int last = f->ut_beg[r] + f->ut_len[r] - 1;
    f->ut_idx[s] = f->ut_idx[last];
    f->ut_val[s] = f->ut_val[last];
    f->ut_len[r] -= 1;
}

/* Moves row r from the active part of column q into its pivoted part;
 * false when r is not active in q. */
bool deactivate(slu_inv *f, int q, int r) {
    int end = f->uu_beg[q] + f->uu_len[q];
    int act0 = end - f->col_cnt[q];
    for (int s = act0; s < end; ++s) {
        if (f->uu_idx[s] == r) {
            f->uu_idx[s] = f->uu_idx[act0];
            f->uu_idx[act0] = r;
            f->col_cnt[q] -= 1;
            return true;
        }
    }
    return false;
}

int bucket_of(const slu_inv *f, int len) { return len < f->n ? len : f->n; }

/* Step f: column singletons found by removing the pivot rows of earlier
 * singletons from their columns. */
void singleton_cols(slu_inv *f) {
    f->csing_end = -1;
    for (int p = 0; p < f->rank; ++p) {
        int r = f->pos_row[p];
        if (f->ut_len[r] == 0) continue;
        f->csing_end = p;
        for (int t = 0; t < f->ut_len[r]; ++t) {
            int q = f->ut_idx[f->ut_beg[r] + t];
            if (f->col_cnt[q] == 0 || !deactivate(f, q, r)) {
                f->stat = CLU_SINGULAR;
                if (f->col_pos[q] == kFree) f->col_pos[q] = -3;
                continue;
            }
            if (f->col_cnt[q] == 1 && f->col_pos[q] == kFree) {
                int rr = f->uu_idx[f->uu_beg[q] + f->uu_len[q] - 1];
                f->uu_len[q] -= 1;
                f->col_cnt[q] = 0;
                int s = f->row_pos[rr] == kFree ? find_in_row(f, rr, q) : -1;
                if (s >= 0) {
                    double v = f->ut_val[s];
                    f->mark_col[f->rank] = q;
                    slu_record_pivot(f, rr, q, v);
                    remove_row_entry(f, rr, s);
                } else {
                    f->stat = CLU_SINGULAR;
                    f->col_pos[q] = -2;
                }
            } else if (f->col_cnt[q] == 0 && f->col_pos[q] == kFree) {
                f->stat = CLU_SINGULAR;
                f->col_pos[q] = -3;
            }
        }
    }
}

/* Eliminates column j, pivoted at row r with value a, from its other active
 * rows into a new L column; rows losing their last entries are reported
 * through on_row. */
template <typename F>
void eliminate_column(slu_inv *f, int r, int j, double a, F on_row) {
    const int cnt = f->col_cnt[j];
    if (cnt < 2) {
        f->uu_len[j] -= cnt;
        f->col_cnt[j] = 0;
        return;
    }
    int w = 0;
    slu_resize_ll(f, cnt - 1, r, &w);
    if (f->stat == CLU_OUT_OF_MEMORY) return;
    const int act0 = f->uu_len[j] - cnt;
    for (int t = 0; t < cnt; ++t) {
        int i = f->uu_idx[f->uu_beg[j] + act0 + t];
        if (i == r) continue;
        int s = find_in_row(f, i, j);
        if (s < 0) {
            f->stat = CLU_SINGULAR;
            if (f->row_pos[i] == kFree) f->row_pos[i] = -3;
            continue;
        }
        f->ll_idx[w] = i;
        f->ll_val[w] = f->ut_val[s] / a;
        ++w;
        remove_row_entry(f, i, s);
        on_row(i);
    }
    f->ll_beg[f->top] = w;
    f->ll_used = w;
    f->uu_len[j] -= cnt;
    f->col_cnt[j] = 0;
}

/* Step g: row singletons, worked from a stack kept in mark_col. */
void singleton_rows(slu_inv *f) {
    const int n = f->n;
    int top = f->rank;
    for (int r = 0; r < n; ++r)
        if (f->row_pos[r] == kFree && f->ut_len[r] == 1 && top < n) f->mark_col[top++] = r;
    while (f->rank < top) {
        int r = f->mark_col[f->rank];
        if (f->row_pos[r] != kFree || f->ut_len[r] != 1) {
            f->mark_col[f->rank] = f->mark_col[--top];
            continue;
        }
        int s = f->ut_beg[r];
        int j = f->ut_idx[s];
        double a = f->ut_val[s];
        f->ut_len[r] = 0;
        if (f->col_pos[j] != kFree) {
            f->mark_col[f->rank] = f->mark_col[--top];
            continue;
        }
        slu_record_pivot(f, r, j, a);
        eliminate_column(f, r, j, a, [&](int i) {
            if (f->row_pos[i] != kFree) return;
            if (f->ut_len[i] == 1) {
                if (top < n) f->mark_col[top++] = i;
            } else if (f->ut_len[i] == 0) {
                f->stat = CLU_SINGULAR;
                f->row_pos[i] = -4;
            }
        });
        if (f->stat == CLU_OUT_OF_MEMORY) return;
    }
    f->rsing_end = f->rank - 1;
}

void pivot_singleton_row(slu_inv *f, int r) {
    int s = f->ut_beg[r];
    int j = f->ut_idx[s];
    double a = f->ut_val[s];
    if (f->col_pos[j] != kFree) {
        f->stat = CLU_ERROR;
        return;
    }
    slu_record_pivot(f, r, j, a);
    f->ut_len[r] = 0;
    slu_list_unlink(&f->col_node[j]);
    eliminate_column(f, r, j, a, [&](int i) {
        slu_list_push_front(&f->row_bucket[bucket_of(f, f->ut_len[i])], &f->row_node[i]);
        f->row_node[i].cost = -1;
        f->rowmax[i] = -1.0;
    });
}

void pivot_singleton_col(slu_inv *f, int q) {
    int rr = f->uu_idx[f->uu_beg[q] + f->uu_len[q] - 1];
    if (f->row_pos[rr] != kFree) {
        f->stat = CLU_ERROR;
        return;
    }
    int s = find_in_row(f, rr, q);
    if (s < 0) {
        f->stat = CLU_SINGULAR;
        f->col_pos[q] = -3;
        return;
    }
    slu_list_unlink(&f->row_node[rr]);
    f->row_node[rr].cost = -1;
    slu_record_pivot(f, rr, q, f->ut_val[s]);
    remove_row_entry(f, rr, s);
    f->uu_len[q] -= 1;
    f->col_cnt[q] = 0;
    for (int t = 0; t < f->ut_len[rr]; ++t) {
        int q2 = f->ut_idx[f->ut_beg[rr] + t];
        if (!deactivate(f, q2, rr)) {
            f->stat = CLU_ERROR;
            return;
        }
        slu_list_push_front(&f->col_bucket[bucket_of(f, f->col_cnt[q2])], &f->col_node[q2]);
    }
}

bool list_empty(const slu_node32 *h) { return h->next == h; }

/* Step h: the nucleus. */
void nucleus(slu_inv *f) {
    const int n = f->n;
    for (int k = 0; k <= n; ++k) {
        slu_list_init(&f->row_bucket[k]);
        slu_list_init(&f->col_bucket[k]);
    }
    slu_list_init(&f->cand_head);
    for (int r = 0; r < n; ++r) {
        if (f->row_pos[r] != kFree) continue;
        if (f->ut_len[r] >= 1) {
            slu_list_push_front(&f->row_bucket[bucket_of(f, f->ut_len[r])], &f->row_node[r]);
        } else {
            slu_list_push_front(&f->row_bucket[0], &f->row_node[r]);
            f->stat = CLU_SINGULAR;
            f->ndef_row += 1;
            f->row_pos[r] = -4;
        }
        f->rowmax[r] = -1.0;
    }
    for (int q = 0; q < n; ++q) {
        f->mark_col[q] = 0;
        if (f->col_pos[q] != kFree) continue;
        if (f->col_cnt[q] >= 1) {
            slu_list_push_front(&f->col_bucket[bucket_of(f, f->col_cnt[q])], &f->col_node[q]);
        } else {
            slu_list_push_front(&f->col_bucket[0], &f->col_node[q]);
            f->stat = CLU_SINGULAR;
            f->ndef_col += 1;
            f->col_pos[q] = -4;
        }
    }
    while (f->rank < n - 1) {
        if (!list_empty(&f->row_bucket[1])) {
            tic(f, 11);
            while (!list_empty(&f->row_bucket[1]) && f->stat != CLU_OUT_OF_MEMORY && f->stat != CLU_ERROR) {
                slu_node32 *node = f->row_bucket[1].prev;
                slu_list_unlink(node);
                int r = node->index;
                if (f->row_pos[r] != kFree || f->ut_len[r] != 1) continue;
                pivot_singleton_row(f, r);
            }
            toc(f, 11);
        } else if (!list_empty(&f->col_bucket[1])) {
            tic(f, 12);
            while (!list_empty(&f->col_bucket[1]) && f->stat != CLU_OUT_OF_MEMORY && f->stat != CLU_ERROR) {
                slu_node32 *node = f->col_bucket[1].prev;
                slu_list_unlink(node);
                int q = node->index;
                if (f->col_pos[q] != kFree || f->col_cnt[q] != 1) continue;
                pivot_singleton_col(f, q);
            }
            toc(f, 12);
        } else {
            tic(f, 10);
            slu_pickz_pivots(f);
            toc(f, 10);
            if (list_empty(&f->cand_head)) {
                f->stat = CLU_SINGULAR;
                break;
            }
            while (!list_empty(&f->cand_head)) {
                slu_node32 *node = f->cand_head.next;
                slu_list_unlink(node);
                node->cost = -1;
                int r = node->index;
                int q = f->ut_idx[f->ut_beg[r] + node->slot];
                tic(f, 13);
                slu_apply_pivot(f, r, node->slot, q);
                toc(f, 13);
                if (f->stat == CLU_OUT_OF_MEMORY || f->stat == CLU_ERROR) break;
            }
            /* Candidates whose row an earlier pivot changed were not applied:
             * their positions go back into the column buckets. */
            for (int c = 0; c < f->ncand; ++c) {
                int q = f->sing_col[c];
                if (f->col_pos[q] == kFree && f->col_node[q].next == &f->col_node[q])
                    slu_list_push_front(&f->col_bucket[bucket_of(f, f->col_cnt[q])], &f->col_node[q]);
            }
            f->ncand = 0;
        }
        if (f->stat == CLU_OUT_OF_MEMORY || f->stat == CLU_ERROR) return;
    }
    if (!list_empty(&f->row_bucket[0]) || !list_empty(&f->col_bucket[0])) f->stat = CLU_SINGULAR;
    if (f->rank == n - 1) {
        int r = -1, q = -1;
        for (int i = 0; i < n && r < 0; ++i)
            if (f->row_pos[i] == kFree) r = i;
        for (int j = 0; j < n && q < 0; ++j)
            if (f->col_pos[j] == kFree) q = j;
        if (r >= 0 && q >= 0 && f->ut_len[r] == 1 && f->ut_idx[f->ut_beg[r]] == q) {
            slu_record_pivot(f, r, q, f->ut_val[f->ut_beg[r]]);
            f->ut_len[r] = 0;
            f->uu_len[q] -= 1;
            f->col_cnt[q] = 0;
        } else {
            f->stat = CLU_SINGULAR;
        }
    }
}

void list_singular(slu_inv *f) {
    f->nsing_row = f->nsing_col = 0;
    for (int r = 0; r < f->n; ++r)
        if (f->row_pos[r] < 0) f->sing_row[f->nsing_row++] = r;
    for (int q = 0; q < f->n; ++q)
        if (f->col_pos[q] < 0) f->sing_col[f->nsing_col++] = q;
    if (f->nsing_row == 0 && f->nsing_col == 0) f->stat = CLU_OK;
}

void build_lt(slu_inv *f) {
    const int n = f->n;
    f->mark = f->top;
    const int total = f->ll_beg[f->top];
    slu_resize_lt(f, total);
    if (f->stat == CLU_OUT_OF_MEMORY) return;
    memcpy(f->pos_row0, f->pos_row, sizeof(int) * static_cast<size_t>(n));
    memcpy(f->row_pos0, f->row_pos, sizeof(int) * static_cast<size_t>(n));
    for (int i = 0; i <= n; ++i) f->lt_beg[i] = 0;
    for (int q = 0; q < total; ++q) f->lt_beg[f->ll_idx[q] + 1] += 1;
    for (int i = 0; i < n; ++i) f->lt_beg[i + 1] += f->lt_beg[i];
    int *cur = f->col_cnt;
    for (int i = 0; i < n; ++i) cur[i] = f->lt_beg[i];
    for (int t = 0; t < f->top; ++t) {
        for (int q = f->ll_beg[t]; q < f->ll_beg[t + 1]; ++q) {
            int i = f->ll_idx[q];
            f->lt_idx[cur[i]] = f->ll_piv[t];
            f->lt_val[cur[i]] = f->ll_val[q];
            cur[i] += 1;
        }
    }
    for (int i = 0; i < n; ++i) cur[i] = 0;
    f->lt_nrows = 0;
    for (int k = n - 1; k >= 0; --k) {
        const int i = f->pos_row0[k];
        if (f->lt_beg[i + 1] > f->lt_beg[i]) f->lt_rows[f->lt_nrows++] = i;
    }
    for (int i = 0; i < n; ++i) f->lcol_row[i] = -1;
    f->lcol_ok = 1;
    for (int t = 0; t < f->mark; ++t) {
        int r = f->ll_piv[t];
        if (r < 0 || r >= n || f->lcol_row[r] >= 0)
            f->lcol_ok = 0;
        else
            f->lcol_row[r] = t;
    }
    if (f->lt_beg[n] != total || f->lt_beg[0] != 0) f->stat = CLU_ERROR;
    f->lnonz = total;
}

void build_uu(slu_inv *f) {
    const int n = f->n;
    slu_resize_uv(f);
    if (f->stat == CLU_OUT_OF_MEMORY) return;
    f->umax = 0.0;
    int moved = 0;
    for (int r = n - 1; r >= 0; --r) {
        const int beg = f->ut_beg[r];
        for (int t = 0; t < f->ut_len[r]; ++t) {
            int j = f->ut_idx[beg + t];
            double v = f->ut_val[beg + t];
            if (f->uu_len[j] >= f->uu_cap[j]) {
                f->stat = CLU_ERROR;
                return;
            }
            int pos = f->uu_beg[j] + f->uu_len[j]++;
            f->uu_idx[pos] = r;
            f->uu_val[pos] = v;
            if (fabs(v) > f->umax) f->umax = fabs(v);
            ++moved;
        }
    }
    f->unonz = n + moved;
}

}  // namespace

void slu_record_pivot(slu_inv *f, int r, int k, double v) {
    int p = f->rank;
    f->pos_row[p] = r;
    f->pos_col[p] = k;
    f->row_pos[r] = p;
    f->col_pos[k] = p;
    double d = 1.0 / v;
    f->diag[r] = d;
    double ad = fabs(d);
    if (ad > f->umax) f->umax = ad;
    if (ad > f->dinv_max) f->dinv_max = ad;
    if (ad < f->dinv_min) f->dinv_min = ad;
    f->rank = p + 1;
}

int slu_refactor(slu_inv *f) {
    const int n = f->n;
    int prof = 0;
    if (f->owner) slu_get_ipar(f->owner, SLU_IPAR_PROFILE, &prof);
    f->profiling = prof;
    tic(f, 4);
    /* a. reset */
    f->dinv_max = 0.0;
    f->dinv_min = 1e30;
    f->rank = 0;
    f->nsing_col = f->ndef_col = f->nsing_row = f->ndef_row = 0;
    f->stat = CLU_OK;
    f->bad_input = 0;
    f->ll_beg[0] = 0;
    f->mark = f->top = 0;
    f->ll_used = 0;
    for (int i = 0; i < n; ++i) {
        f->pos_row[i] = f->pos_col[i] = f->col_pos[i] = f->row_pos[i] = kFree;
        f->ut_len[i] = f->ut_cap[i] = 0;
        f->uu_len[i] = f->uu_cap[i] = 0;
        f->col_cnt[i] = 0;
        f->mark_col[i] = 0;
        f->stamp[i] = 0;
        f->dwork[i] = 0.0;
        f->row_node[i].next = f->row_node[i].prev = &f->row_node[i];
        f->col_node[i].next = f->col_node[i].prev = &f->col_node[i];
        f->row_node[i].cost = f->col_node[i].cost = -1;
    }
    f->ut_cap[n] = f->ut_len[n] = 0;
    f->ut_beg[0] = 0;
    f->ut_beg[n] = 0;
    f->uu_beg[n] = f->uu_cap[n] = f->uu_len[n] = 0;

    /* b. count */
    tic(f, 15);
    int64_t S = 0;
    for (int k = 0; k < n; ++k) {
        int *ind;
        double *val;
        int cnt = fetch_col(f, k, k + 1, &ind, &val);
        if (cnt < 0) {
            toc(f, 15);
            toc(f, 4);
            f->bad_input = 1;
            return f->stat = CLU_ERROR;
        }
        f->col_cnt[k] = cnt;
        if (cnt == 0) {
            f->stat = CLU_SINGULAR;
        } else if (cnt >= 2) {
            S += cnt;
            for (int t = 0; t < cnt; ++t) f->ut_cap[ind[t]] += 1;
        }
    }
    toc(f, 15);
    if (S > INT_MAX / 5) {
        toc(f, 4);
        return f->stat = CLU_OUT_OF_MEMORY;
    }
    /* c. size */
    tic(f, 17);
    int keep = f->stat;
    f->stat = CLU_OK;
    slu_resize_lu(f, static_cast<int>(S));
    toc(f, 17);
    if (f->stat == CLU_OUT_OF_MEMORY) {
        toc(f, 4);
        return f->stat;
    }
    f->stat = keep;
    /* d. layout */
    tic(f, 18);
    int run = 0;
    for (int r = 0; r < n; ++r) {
        f->ut_beg[r] = run;
        run += f->ut_cap[r];
    }
    f->ut_used = run;
    slu_rebuild_order(f);
    toc(f, 18);
    /* e. load */
    tic(f, 16);
    f->amax = 0.0;
    run = 0;
    for (int k = 0; k < n; ++k) {
        int *ind;
        double *val;
        int cnt = fetch_col(f, k, -(k + 1), &ind, &val);
        if (cnt < 0 || cnt != f->col_cnt[k]) {
            toc(f, 16);
            toc(f, 4);
            f->bad_input = 1;
            return f->stat = CLU_ERROR;
        }
        f->uu_beg[k] = run;
        if (cnt == 1) {
            f->uu_cap[k] = f->uu_len[k] = 0;
            f->col_cnt[k] = 0;
            int r = ind[0];
            double v = val[0];
            if (f->row_pos[r] == kFree) {
                if (fabs(v) > f->amax) f->amax = fabs(v);
                f->mark_col[f->rank] = k;
                slu_record_pivot(f, r, k, v);
            } else {
                f->stat = CLU_SINGULAR;
                f->col_pos[k] = -2;
            }
        } else if (cnt == 0) {
            f->uu_cap[k] = f->uu_len[k] = 0;
            f->stat = CLU_SINGULAR;
            f->col_pos[k] = -3;
        } else {
            for (int t = 0; t < cnt; ++t) {
                int r = ind[t];
                double v = val[t];
                int pos = f->ut_beg[r] + f->ut_len[r]++;
                f->ut_idx[pos] = k;
                f->ut_val[pos] = v;
                f->uu_idx[run + t] = r;
                if (fabs(v) > f->amax) f->amax = fabs(v);
            }
            f->uu_cap[k] = f->uu_len[k] = f->col_cnt[k] = cnt;
            run += cnt;
        }
    }
    f->uu_used = run;
    toc(f, 16);
    toc(f, 4);
    /* f. column singletons */
    tic(f, 5);
    singleton_cols(f);
    toc(f, 5);
    /* g. row singletons */
    tic(f, 6);
    singleton_rows(f);
    toc(f, 6);
    if (f->stat == CLU_OUT_OF_MEMORY) return f->stat;
    if (f->rank < n) {
        /* h. nucleus */
        tic(f, 7);
        nucleus(f);
        toc(f, 7);
        if (f->stat == CLU_SINGULAR) list_singular(f);
        if (f->stat != CLU_OK) return f->stat;
    } else if (f->stat != CLU_OK) {
        return f->stat;
    }
    /* i. L by rows */
    tic(f, 8);
    build_lt(f);
    toc(f, 8);
    if (f->stat != CLU_OK) return f->stat;
    /* j. U by columns */
    tic(f, 9);
    build_uu(f);
    toc(f, 9);
    return f->stat;
}

int slu_do_factor(slu *e, const int *bhead) {
    if (e == nullptr) return CLU_NO_FACTOR;
    if (e->inv == nullptr) {
        if (create_inv(e) != 0) return CLU_OUT_OF_MEMORY;
    } else if (e->n <= 0 || e->inv->n <= 0) {
        e->inv->stat = CLU_NO_FACTOR;
        return CLU_NO_FACTOR;
    }
    slu_inv *f = e->inv;
    const int n = f->n;
    if (n > 0 && bhead != nullptr) memcpy(f->bhead, bhead, sizeof(int) * static_cast<size_t>(n));
    f->datacol = e->datacol;
    f->user_data = e->user_data;
    f->nsearch = 0;
    f->iter = e->iter;
    f->info3002 = e->info3002;
    f->pnonz = e->pnonz;
    f->nupdates = e->nupdates;
    f->num_candits = e->num_candits;
    f->eps_nonz = e->eps_nonz;
    f->eps_diag = e->eps_diag;
    f->eps_piv = e->eps_pivrel;
    f->eps_pivabs = e->eps_pivabs;
    f->spvtol_update = e->spvtol_update;
    f->spvtol_ftran = e->spvtol_ftran;
    f->spvtol_btran = e->spvtol_btran;
    f->print_level = e->print_level;
    f->mem_exp = e->mem_exp;
    f->update_type = e->update_type;
    e->min_rcond = e->ini_rcond;
    const double rcond0 = slu_inv_rcond(f);
    slu_rebuild_order(f);
    f->mark = f->top = 0;
    double u = e->eps_pivcur;
    const bool log = logging(e);
    if (log)
        logf_line(e, "\nLI: i:%06d, min_rcond:%e, rcond_est:%e, eps_pivcur:%e, eps_pivrel:%e", e->iter, e->min_rcond,
                  rcond0, e->eps_pivcur, e->eps_pivrel);
    if ((e->mode & SLU_MODE_SCHEDULE_B) && rcond0 > 2.0 * e->min_rcond) {
        double w = e->eps_pivrel;
        for (;;) {
            if (w >= u) break;
            double w2 = sched_b(w);
            if (w2 == w) break;
            w = w2;
        }
        e->eps_pivcur = w;
        u = w;
        e->min_rcond = 2.0 * e->ini_rcond;
    }
    if (log)
        logf_line(e, "\nL0: i:%06d, min_rcond:%e, rcond_est:%e, eps_pivcur:%e, eps_pivrel:%e, tot:%d, ok:%d, stab:%d",
                  e->iter, e->min_rcond, rcond0, e->eps_pivcur, e->eps_pivrel, e->tot, e->ok, e->stab);
    e->nloop = 0;
    double rcond = 0.0;
    for (;;) {
        f->stat = CLU_OK;
        f->eps_piv = u;
        slu_refactor(f);
        rcond = slu_inv_rcond(f);
        double c1 = slu_get_condest1(e);
        double c4 = slu_get_condest4(e);
        e->tot += 1;
        e->nloop += 1;
        if (f->stat == CLU_OUT_OF_MEMORY) return CLU_OUT_OF_MEMORY;
        if (f->bad_input) return f->stat;
        if (f->stat == CLU_OK) e->ok += 1;
        if (log)
            logf_line(e,
                      "\nL%d: i:%06d, min_rcond:%e, rcond_est:%e, eps_pivcur:%e, eps_pivrel:%e, umax:%e, rank:%d, "
                      "stat:%d, cond{4,1}=%g,%e",
                      e->nloop, e->iter, e->min_rcond, rcond, e->eps_pivcur, e->eps_pivrel, f->umax, f->rank, f->stat,
                      c4, c1);
        if (f->ndef_row + f->ndef_col > 0 || f->nsing_row + f->nsing_col > 0) break;
        if (rcond >= e->min_rcond) {
            e->stab += 1;
            if (log)
                logf_line(e,
                          "\nL%d: i:%06d, min_rcond:%e, rcond_est:%e, eps_pivcur:%e, eps_pivrel:%e, umax:%e, stat:%d "
                          "(OK)",
                          e->nloop, e->iter, e->min_rcond, rcond, e->eps_pivcur, e->eps_pivrel, f->umax, f->stat);
            break;
        }
        double J = e->eps_pivcur;
        u = (e->mode & SLU_MODE_SCHEDULE_B) ? sched_b(J) : sched_a(J);
        e->eps_pivcur = u;
        if (u == J) break;
        e->eps_pivrel = u;
        if ((e->mode & SLU_MODE_SCHEDULE_B) && e->min_rcond > e->ini_rcond) e->min_rcond /= 2.0;
        if (log)
            logf_line(e,
                      "\nL%d: i:%06d, min_rcond:%e, rcond_est:%e, eps_pivcur:%e, eps_pivrel:%e, umax:%e, stat:%d "
                      "(LOOP)",
                      e->nloop, e->iter, e->min_rcond, rcond, u, u, f->umax, f->stat);
        /* The floor holds whether or not the passes are logged. */
        if (e->min_rcond < 1e-8) {
            if (log) logf_line(e, " WARNING: min_rcond too small");
            e->min_rcond = 1e-8;
        }
    }
    if (log)
        logf_line(e,
                  "\nL%d: i:%06d, min_rcond:%e, rcond_est:%e, eps_pivcur:%e, eps_pivrel:%e, umax:%e, stat:%d (END)",
                  e->nloop, e->iter, e->min_rcond, rcond, e->eps_pivcur, e->eps_pivrel, f->umax, f->stat);
    if (f->stat == CLU_OK) {
        e->nupdates = 0;
        e->pnonz = 0;
    }
    return f->stat;
}
