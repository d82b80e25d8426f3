/* Sparse LU factor storage: the factor record, its segment stores with
 * move-to-end, packing and growth, the L file, L by rows, integer heaps and
 * the text dump. */
#include <limits.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "env/memory.h"
#include "lu/slu.h"

namespace {

/* Enlarges an array to new_n elements keeping its first old_n; on failure
 * the old array stays as it was. */
int grow_ints(int **p, int64_t old_n, int64_t new_n) {
    int *q = nullptr;
    if (new_n > INT_MAX || IntMalloc(&q, static_cast<uint64_t>(new_n), __FILE__, __LINE__) != 0) return 2;
    if (*p && old_n > 0) memcpy(q, *p, sizeof(int) * static_cast<size_t>(old_n < new_n ? old_n : new_n));
    KXI_Free(p);
    *p = q;
    return 0;
}

int grow_dbls(double **p, int64_t old_n, int64_t new_n) {
    double *q = nullptr;
    if (new_n > INT_MAX || DoubleMalloc(&q, static_cast<uint64_t>(new_n), __FILE__, __LINE__) != 0) return 2;
    if (*p && old_n > 0) memcpy(q, *p, sizeof(double) * static_cast<size_t>(old_n < new_n ? old_n : new_n));
    KXI_Free(p);
    *p = q;
    return 0;
}

/* A view of one segment store (rows or columns). */
struct Store {
    int **idx;
    double **val; /* null when the store carries no values */
    int *beg, *cap, *len;
    int *max, *used;
    slu_node *nodes;
    slu_node *head;
    int grow;
};

Store row_store(slu_inv *f) {
    return Store{&f->ut_idx, &f->ut_val, f->ut_beg, f->ut_cap, f->ut_len, &f->ut_max,
                 &f->ut_used, f->ut_node, &f->ut_head, f->ut_grow};
}

Store col_store(slu_inv *f, bool values) {
    return Store{&f->uu_idx, values ? &f->uu_val : nullptr, f->uu_beg, f->uu_cap, f->uu_len, &f->uu_max,
                 &f->uu_used, f->uu_node, &f->uu_head, f->uu_grow};
}

void pack(const Store &s, int n) {
    int pos = 0;
    for (slu_node *x = s.head->next; x != s.head; x = x->next) {
        int i = x->index;
        if (s.beg[i] != pos) {
            memmove(*s.idx + pos, *s.idx + s.beg[i], sizeof(int) * static_cast<size_t>(s.len[i]));
            if (s.val) memmove(*s.val + pos, *s.val + s.beg[i], sizeof(double) * static_cast<size_t>(s.len[i]));
            s.beg[i] = pos;
        }
        s.cap[i] = s.len[i];
        pos += s.len[i];
    }
    s.beg[n] = 0;
    s.cap[n] = 0;
    *s.used = pos;
}

/* Sets the capacity to room + grow * used when it is below that. */
int enlarge(const Store &s, int64_t room) {
    int64_t want = room + static_cast<int64_t>(s.grow) * (*s.used);
    if (*s.max >= want) return 0;
    if (want > INT_MAX) return 2;
    if (grow_ints(s.idx, *s.used, want) != 0) return 2;
    if (s.val && grow_dbls(s.val, *s.used, want) != 0) {
        /* keep the recorded capacity consistent with the smaller array */
        return 2;
    }
    *s.max = static_cast<int>(want);
    return 0;
}

void resize_line(slu_inv *f, const Store &s, int x, int room) {
    const int n = f->n;
    slu_node *node = &s.nodes[x];
    if (room <= s.cap[x]) return;
    if (node->next != s.head) {
        if (static_cast<int64_t>(*s.max) - *s.used < room) {
            pack(s, n);
            if (enlarge(s, room) != 0) {
                f->stat = CLU_OUT_OF_MEMORY;
                return;
            }
        }
        int pred = node->prev->index; /* n for the head */
        s.cap[pred] += s.cap[x];
        int old = s.beg[x];
        s.beg[x] = *s.used;
        *s.used += room;
        s.cap[x] = room;
        node->prev->next = node->next;
        node->next->prev = node->prev;
        node->prev = s.head->prev;
        node->next = s.head;
        s.head->prev->next = node;
        s.head->prev = node;
        memcpy(*s.idx + s.beg[x], *s.idx + old, sizeof(int) * static_cast<size_t>(s.len[x]));
        if (s.val) memcpy(*s.val + s.beg[x], *s.val + old, sizeof(double) * static_cast<size_t>(s.len[x]));
    } else {
        int64_t e = static_cast<int64_t>(room) - s.cap[x];
        if (static_cast<int64_t>(*s.max) - *s.used < e) {
            pack(s, n);
            e = static_cast<int64_t>(room) - s.cap[x];
            if (enlarge(s, room) != 0) {
                f->stat = CLU_OUT_OF_MEMORY;
                return;
            }
        }
        *s.used += static_cast<int>(e);
        s.cap[x] = room;
    }
}

}  // namespace

int slu_alloc_inv(slu_inv *f) {
    const int n = f->n;
    const uint64_t nn = n > 0 ? static_cast<uint64_t>(n) : 0;
    if (IntCalloc(&f->iblock, 24 * nn + 9, __FILE__, __LINE__) != 0 ||
        DoubleCalloc(&f->dblock, 3 * nn, __FILE__, __LINE__) != 0 ||
        KXI_BytesCalloc(reinterpret_cast<void **>(&f->nblock), sizeof(slu_node) * (2 * nn), __FILE__,
                        __LINE__) != 0 ||
        KXI_BytesCalloc(reinterpret_cast<void **>(&f->bblock), sizeof(slu_node32) * (4 * (nn + 1)), __FILE__,
                        __LINE__) != 0) {
        f->stat = CLU_OUT_OF_MEMORY;
        return 2;
    }
    int *p = f->iblock;
    f->row_pos = p; p += nn;
    f->pos_row = p; p += nn;
    f->col_pos = p; p += nn;
    f->pos_col = p; p += nn;
    f->sing_col = p; p += nn + 1;
    f->sing_row = p; p += nn + 1;
    f->pos_row0 = p; p += nn;
    f->row_pos0 = p; p += nn;
    f->ut_beg = p; p += nn + 1;
    f->ut_len = p; p += nn + 1;
    f->ut_cap = p; p += nn + 1;
    f->uu_beg = p; p += nn + 1;
    f->uu_len = p; p += nn + 1;
    f->uu_cap = p; p += nn + 1;
    f->col_cnt = p; p += nn;
    f->lt_beg = p; p += nn + 1;
    f->mark_col = p; p += nn;
    f->bhead = p; p += nn;
    f->stamp = p; p += nn;
    f->lcol_row = p; p += nn;
    f->sv_mark = p; p += nn;
    f->sv_stack = p; p += nn;
    f->sv_reach = p; p += nn;
    f->lt_rows = p;
    f->lt_nrows = 0;
    f->sv_stamp = 0;
    f->lcol_ok = 0;
    for (int i = 0; i < n; ++i) f->lcol_row[i] = -1;
    f->diag = f->dblock;
    f->dwork = f->dblock + nn;
    f->rowmax = f->dblock + 2 * nn;
    f->ut_node = f->nblock;
    f->uu_node = f->nblock + nn;
    f->col_node = f->bblock;
    f->col_bucket = f->bblock + (nn + 1);
    f->row_node = f->bblock + 2 * (nn + 1);
    f->row_bucket = f->bblock + 3 * (nn + 1);
    if (IntMalloc(&f->ll_beg, static_cast<uint64_t>(f->ll_cols), __FILE__, __LINE__) != 0 ||
        IntMalloc(&f->ll_piv, static_cast<uint64_t>(f->ll_cols), __FILE__, __LINE__) != 0 ||
        DoubleMalloc(&f->ll_val, static_cast<uint64_t>(f->ll_max), __FILE__, __LINE__) != 0 ||
        IntMalloc(&f->ll_idx, static_cast<uint64_t>(f->ll_max), __FILE__, __LINE__) != 0 ||
        DoubleMalloc(&f->lt_val, static_cast<uint64_t>(f->ll_max), __FILE__, __LINE__) != 0 ||
        IntMalloc(&f->lt_idx, static_cast<uint64_t>(f->ll_max), __FILE__, __LINE__) != 0 ||
        DoubleMalloc(&f->ut_val, static_cast<uint64_t>(f->ut_max), __FILE__, __LINE__) != 0 ||
        IntMalloc(&f->ut_idx, static_cast<uint64_t>(f->ut_max), __FILE__, __LINE__) != 0 ||
        IntMalloc(&f->uu_idx, static_cast<uint64_t>(f->uu_max), __FILE__, __LINE__) != 0 ||
        DoubleMalloc(&f->uu_val, static_cast<uint64_t>(f->uu_max), __FILE__, __LINE__) != 0) {
        f->stat = CLU_OUT_OF_MEMORY;
        return 2;
    }
    f->lt_max = f->ll_max;
    f->ll_beg[0] = 0;
    for (int i = 0; i < n; ++i) {
        f->ut_node[i].index = i;
        f->uu_node[i].index = i;
    }
    f->ut_head.index = n;
    f->uu_head.index = n;
    f->ut_head.next = f->ut_head.prev = &f->ut_head;
    f->uu_head.next = f->uu_head.prev = &f->uu_head;
    for (int i = 0; i <= n; ++i) {
        f->row_node[i].index = i;
        f->col_node[i].index = i;
        f->row_node[i].cost = -1;
        f->col_node[i].cost = -1;
        f->row_node[i].next = f->row_node[i].prev = &f->row_node[i];
        f->col_node[i].next = f->col_node[i].prev = &f->col_node[i];
        slu_list_init(&f->row_bucket[i]);
        slu_list_init(&f->col_bucket[i]);
    }
    slu_list_init(&f->cand_head);
    return 0;
}

void slu_dealloc_inv(slu_inv *f) {
    if (f == nullptr) return;
    KXI_Free(&f->iblock);
    KXI_Free(&f->dblock);
    KXI_Free(&f->nblock);
    KXI_Free(&f->bblock);
    KXI_Free(&f->ll_beg);
    KXI_Free(&f->ll_piv);
    KXI_Free(&f->ll_val);
    KXI_Free(&f->ll_idx);
    KXI_Free(&f->lt_val);
    KXI_Free(&f->lt_idx);
    KXI_Free(&f->ut_val);
    KXI_Free(&f->ut_idx);
    KXI_Free(&f->uu_idx);
    KXI_Free(&f->uu_val);
    KXI_Free(&f);
}

void slu_list_init(slu_node32 *head) {
    head->next = head->prev = head;
    head->index = -1;
    head->slot = -1;
    head->cost = -1;
}

void slu_list_unlink(slu_node32 *node) {
    node->prev->next = node->next;
    node->next->prev = node->prev;
    node->next = node->prev = node;
}

void slu_list_push_front(slu_node32 *head, slu_node32 *node) {
    slu_list_unlink(node);
    node->next = head->next;
    node->prev = head;
    head->next->prev = node;
    head->next = node;
}

void slu_resize_lu(slu_inv *f, int S) {
    const int64_t s = S;
    if (f->ut_max < f->ut_grow * s) {
        int64_t want = f->ut_grow * s;
        if (grow_dbls(&f->ut_val, 0, want) != 0 || grow_ints(&f->ut_idx, 0, want) != 0) {
            f->stat = CLU_OUT_OF_MEMORY;
            return;
        }
        f->ut_max = static_cast<int>(want);
    }
    if (f->uu_max < f->uu_grow * s) {
        int64_t want = f->uu_grow * s;
        if (grow_ints(&f->uu_idx, 0, want) != 0) {
            f->stat = CLU_OUT_OF_MEMORY;
            return;
        }
        f->uu_max = static_cast<int>(want);
    }
    if (f->ll_max < f->ll_grow * s) {
        int64_t want = s + static_cast<int64_t>(0.2 * f->ll_max);
        if (grow_dbls(&f->ll_val, 0, want) != 0 || grow_ints(&f->ll_idx, 0, want) != 0) {
            f->stat = CLU_OUT_OF_MEMORY;
            return;
        }
        f->ll_max = static_cast<int>(want);
    }
}

void slu_rebuild_order(slu_inv *f) {
    const int n = f->n;
    slu_node *lists[2] = {f->ut_node, f->uu_node};
    slu_node *heads[2] = {&f->ut_head, &f->uu_head};
    for (int w = 0; w < 2; ++w) {
        slu_node *h = heads[w];
        slu_node *prev = h;
        for (int i = 0; i < n; ++i) {
            lists[w][i].prev = prev;
            prev->next = &lists[w][i];
            prev = &lists[w][i];
        }
        prev->next = h;
        h->prev = prev;
    }
}

void slu_resize_ut(slu_inv *f, int row, int room) { resize_line(f, row_store(f), row, room); }
void slu_resize_uu(slu_inv *f, int col, int room) { resize_line(f, col_store(f, false), col, room); }
void slu_ft_resize_uu(slu_inv *f, int col, int room) { resize_line(f, col_store(f, true), col, room); }
void slu_pack_ut(slu_inv *f) { pack(row_store(f), f->n); }
void slu_pack_uu(slu_inv *f) { pack(col_store(f, false), f->n); }
void slu_ft_pack_uu(slu_inv *f) { pack(col_store(f, true), f->n); }

void slu_resize_ll(slu_inv *f, int count, int pivot_row, int *start) {
    int st = f->ll_beg[f->top];
    if (start) *start = st;
    if (f->top + 1 >= f->ll_cols) {
        int64_t want = static_cast<int64_t>(f->ll_cols) + 100;
        if (grow_ints(&f->ll_beg, f->ll_cols, want) != 0 || grow_ints(&f->ll_piv, f->ll_cols, want) != 0) {
            f->stat = CLU_OUT_OF_MEMORY;
            return;
        }
        f->ll_cols = static_cast<int>(want);
    }
    if (static_cast<int64_t>(f->ll_max) - st < count) {
        int64_t want = static_cast<int64_t>(st) + count + static_cast<int64_t>(0.2 * f->ll_max);
        if (grow_dbls(&f->ll_val, st, want) != 0 || grow_ints(&f->ll_idx, st, want) != 0) {
            f->stat = CLU_OUT_OF_MEMORY;
            return;
        }
        f->ll_max = static_cast<int>(want);
    }
    f->ll_piv[f->top] = pivot_row;
    f->top += 1;
    f->ll_beg[f->top] = st + count;
    f->ll_used = f->ll_beg[f->top];
}

void slu_resize_lt(slu_inv *f, int count) {
    if (count <= 0) return;
    if (count != f->lt_max || f->lt_val == nullptr || f->lt_idx == nullptr) {
        if (grow_dbls(&f->lt_val, 0, count) != 0 || grow_ints(&f->lt_idx, 0, count) != 0) {
            f->stat = CLU_OUT_OF_MEMORY;
            return;
        }
    }
    f->lt_max = count;
}

void slu_resize_uv(slu_inv *f) {
    if (grow_dbls(&f->uu_val, 0, f->uu_max > 0 ? f->uu_max : 1) != 0) {
        f->stat = CLU_OUT_OF_MEMORY;
        return;
    }
    for (int j = 0; j < f->n; ++j) f->uu_len[j] = 0;
}

namespace {

template <class Before>
void sift_down(int *heap, int n, int i, Before before) {
    int key = heap[i];
    for (;;) {
        int c = 2 * i + 1;
        if (c >= n) break;
        c += (c + 1 < n && before(heap[c + 1], heap[c]));
        if (!before(heap[c], key)) break;
        heap[i] = heap[c];
        i = c;
    }
    heap[i] = key;
}

}  // namespace

void slu_make_maxh(int *heap, int count) {
    for (int i = count / 2 - 1; i >= 0; --i) sift_down(heap, count, i, [](int a, int b) { return a > b; });
}

void slu_make_minh(int *heap, int count) {
    for (int i = count / 2 - 1; i >= 0; --i) sift_down(heap, count, i, [](int a, int b) { return a < b; });
}

void slu_debug_fprint_inv(slu_inv *f, const char *path) {
    if (f == nullptr) return;
    FILE *fp = stdout;
    if (path) {
        fp = fopen(path, "wt");
        if (fp == nullptr) return;
    }
    const int n = f->n;
    if (f->datacol) {
        for (int k = 0; k < n; ++k) {
            int *ind = nullptr;
            double *val = nullptr;
            int c = f->datacol(f->user_data, f->bhead[k], &ind, &val);
            for (int t = 0; t < c; ++t) fprintf(fp, "%s, %5d, %5d, %32.16e\n", "A", ind[t], k, val[t]);
        }
    }
    for (int i = 0; i < n; ++i) fprintf(fp, "%s, %5d, %5d, %32d\n", "P", i, i, f->row_pos[i]);
    for (int j = 0; j < n; ++j) fprintf(fp, "%s, %5d, %5d, %32d\n", "Q", j, j, f->col_pos[j]);
    for (int r = 0; r < n; ++r) {
        int p = f->row_pos[r];
        if (p >= 0 && p < n) fprintf(fp, "%s, %5d, %5d, %32.16e\n", "D", r, f->pos_col[p], f->diag[r]);
    }
    for (int p = 0; p < n && f->stat == CLU_OK; ++p) {
        int r = f->pos_row[p];
        int k = f->pos_col[p];
        for (int t = 0; t < f->mark; ++t) {
            if (f->ll_piv[t] != r) continue;
            for (int q = f->ll_beg[t]; q < f->ll_beg[t + 1]; ++q)
                fprintf(fp, "%s, %5d, %5d, %32.16e\n", "L", f->ll_idx[q], k, f->ll_val[q]);
        }
        fprintf(fp, "%s, %5d, %5d, %32.16e\n", "L", r, k, 1.0);
    }
    for (int r = 0; r < n; ++r)
        for (int q = 0; q < f->ut_len[r]; ++q)
            fprintf(fp, "%s, %5d, %5d, %32.16e\n", "U", r, f->ut_idx[f->ut_beg[r] + q], f->ut_val[f->ut_beg[r] + q]);
    fflush(fp);
    if (fp != stdout) fclose(fp);
}
