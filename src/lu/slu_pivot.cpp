/* Sparse LU nucleus: Markowitz pivot search with a relative threshold, the
 * application of one pivot and the elimination of one active row. */
#include <limits.h>
#include <math.h>
#include <stdint.h>

#include "lu/slu.h"

namespace {

const int kFree = -5;

int bucket_of(const slu_inv *f, int len) { return len < f->n ? len : f->n; }

double row_max(slu_inv *f, int r) {
    double mx = 0.0;
    const int beg = f->ut_beg[r];
    for (int s = 0; s < f->ut_len[r]; ++s) {
        double a = fabs(f->ut_val[beg + s]);
        if (a > mx) mx = a;
    }
    f->rowmax[r] = mx;
    return mx;
}

/* Removes row i from column j's segment, the segment's last entry moving
 * into its slot; false when i is not there. */
bool remove_from_col(slu_inv *f, int j, int i) {
    const int beg = f->uu_beg[j];
    for (int s = beg + f->uu_len[j] - 1; s >= beg; --s) {
        if (f->uu_idx[s] == i) {
            f->uu_idx[s] = f->uu_idx[beg + f->uu_len[j] - 1];
            f->uu_len[j] -= 1;
            return true;
        }
    }
    return false;
}

bool take_from_active(slu_inv *f, int q, int r) {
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

}  // namespace

void slu_pickz_pivotsbyrows(slu_inv *f, int k, int *row, int *pos, int *count, int *slot) {
    *count = INT_MAX;
    slu_node32 *head = &f->row_bucket[k];
    if (head->next == head) return;
    const int r = head->next->index;
    if (f->row_pos[r] != kFree) return;
    double mx = f->rowmax[r] < 0.0 ? row_max(f, r) : f->rowmax[r];
    const double t = mx * f->eps_piv;
    const int beg = f->ut_beg[r];
    int best = INT_MAX;
    for (int s = f->ut_len[r] - 1; s >= 0; --s) {
        int j = f->ut_idx[beg + s];
        if (fabs(f->ut_val[beg + s]) >= t && f->col_pos[j] == kFree && f->col_cnt[j] < best) {
            best = f->col_cnt[j];
            *row = r;
            *pos = j;
            *slot = beg + s;
            if (best <= k) break;
        }
    }
    *count = best;
}

void slu_pickz_pivotsbycols(slu_inv *f, int k, int *row, int *pos, int *count, int *slot) {
    *count = INT_MAX;
    slu_node32 *head = &f->col_bucket[k];
    if (head->next == head) return;
    const int q = head->next->index;
    if (f->col_pos[q] != kFree) return;
    const int end = f->uu_beg[q] + f->uu_len[q];
    const int act0 = end - f->col_cnt[q];
    int best = INT_MAX;
    for (int s = end - 1; s >= act0; --s) {
        int i = f->uu_idx[s];
        if (f->ut_len[i] >= best || f->row_pos[i] != kFree || f->row_node[i].cost >= 0) continue;
        const int beg = f->ut_beg[i];
        int hit = -1;
        for (int t = f->ut_len[i] - 1; t >= 0; --t)
            if (f->ut_idx[beg + t] == q) {
                hit = beg + t;
                break;
            }
        if (hit < 0) continue;
        double mx = f->rowmax[i] <= 0.0 ? row_max(f, i) : f->rowmax[i];
        if (fabs(f->ut_val[hit]) >= mx * f->eps_piv) {
            best = f->ut_len[i];
            *row = i;
            *pos = q;
            *slot = hit;
            if (best <= k + 1) break;
        }
    }
    *count = best;
}

void slu_pickz_pivots(slu_inv *f) {
    f->nsearch += 1;
    const int m = f->n - f->rank;
    int maxcand = f->num_candits < m - 1 ? f->num_candits : m - 1;
    if (maxcand < 1) maxcand = 1;
    int found = 0;
    f->ncand = 0;
    int k = 2;
    while (k <= m) {
        int r = -1, q = -1, cnt = INT_MAX, slot = -1;
        slu_pickz_pivotsbyrows(f, k, &r, &q, &cnt, &slot);
        if (slot < 0) {
            r = q = slot = -1;
            slu_pickz_pivotsbycols(f, k, &r, &q, &cnt, &slot);
        }
        if (slot < 0) {
            ++k;
            continue;
        }
        slu_list_unlink(&f->col_node[q]);
        slu_node32 *node = &f->row_node[r];
        node->slot = slot - f->ut_beg[r];
        int64_t cost = static_cast<int64_t>(k - 1) * (cnt - 1);
        node->cost = cost > INT_MAX ? INT_MAX : static_cast<int>(cost);
        slu_list_unlink(node);
        slu_node32 *at = f->cand_head.next;
        while (at != &f->cand_head && at->cost < node->cost) at = at->next;
        node->next = at;
        node->prev = at->prev;
        at->prev->next = node;
        at->prev = node;
        f->sing_col[f->ncand++] = q;
        if (++found >= maxcand) break;
    }
}

void slu_apply_pivot(slu_inv *f, int r, int slot, int q) {
    int s = f->ut_beg[r] + slot;
    const double a = f->ut_val[s];
    int last = f->ut_beg[r] + f->ut_len[r] - 1;
    f->ut_idx[s] = f->ut_idx[last];
    f->ut_val[s] = f->ut_val[last];
    f->ut_len[r] -= 1;
    slu_list_unlink(&f->col_node[q]);
    slu_record_pivot(f, r, q, a);
    const int cnt = f->col_cnt[q];
    int lslot = -1;
    if (cnt > 1) {
        slu_resize_ll(f, cnt - 1, r, &lslot);
        if (f->stat == CLU_OUT_OF_MEMORY) return;
    }
    for (int t = 0; t < f->ut_len[r]; ++t) {
        int j = f->ut_idx[f->ut_beg[r] + t];
        f->mark_col[j] = 1;
        f->dwork[j] = f->ut_val[f->ut_beg[r] + t];
        slu_list_unlink(&f->col_node[j]);
        if (!take_from_active(f, j, r)) f->stat = CLU_ERROR;
    }
    bool found_r = false;
    if (f->stat != CLU_ERROR) {
        for (int t = 0; t < cnt; ++t) {
            int i = f->uu_idx[f->uu_beg[q] + f->uu_len[q] - cnt + t];
            if (i == r) {
                found_r = true;
                continue;
            }
            slu_update_row(f, i, lslot, r, q, a);
            if (lslot >= 0) ++lslot;
            if (f->stat == CLU_OUT_OF_MEMORY || f->stat == CLU_ERROR) break;
        }
        if (!found_r && f->stat != CLU_OUT_OF_MEMORY) f->stat = CLU_ERROR;
    }
    if (cnt > 1 && lslot >= 0 && f->ll_beg[f->top] != lslot) {
        f->ll_beg[f->top] = lslot;
        f->ll_used = lslot;
    }
    f->uu_len[q] -= cnt;
    f->col_cnt[q] = 0;
    for (int t = 0; t < f->ut_len[r]; ++t) {
        int j = f->ut_idx[f->ut_beg[r] + t];
        f->dwork[j] = 0.0;
        f->mark_col[j] = 0;
        if (f->col_pos[j] == kFree)
            slu_list_push_front(&f->col_bucket[bucket_of(f, f->col_cnt[j])], &f->col_node[j]);
    }
}

void slu_update_row(slu_inv *f, int i, int slot, int r, int q, double a) {
    if (f->profiling > 0) slu_tic(f->owner, 14);
    int beg = f->ut_beg[i];
    int pos = -1;
    for (int s = beg + f->ut_len[i] - 1; s >= beg; --s)
        if (f->ut_idx[s] == q) {
            pos = s;
            break;
        }
    if (pos < 0) {
        f->stat = CLU_ERROR;
        if (f->profiling > 0) slu_toc(f->owner, 14);
        return;
    }
    const double l = f->ut_val[pos] / a;
    if (slot >= 0) {
        f->ll_val[slot] = l;
        f->ll_idx[slot] = i;
    }
    int last = beg + f->ut_len[i] - 1;
    f->ut_idx[pos] = f->ut_idx[last];
    f->ut_val[pos] = f->ut_val[last];
    f->ut_len[i] -= 1;
    int h = f->ut_len[r];
    for (int t = f->ut_len[i] - 1; t >= 0; --t) {
        int j = f->ut_idx[beg + t];
        if (!f->mark_col[j]) continue;
        f->mark_col[j] = 0;
        double nv = f->ut_val[beg + t] - f->dwork[j] * l;
        --h;
        if (fabs(nv) <= f->eps_nonz) {
            int lst = beg + f->ut_len[i] - 1;
            f->ut_idx[beg + t] = f->ut_idx[lst];
            f->ut_val[beg + t] = f->ut_val[lst];
            f->ut_len[i] -= 1;
            f->col_cnt[j] -= 1;
            if (!remove_from_col(f, j, i)) {
                f->stat = CLU_ERROR;
                break;
            }
        } else {
            f->ut_val[beg + t] = nv;
        }
    }
    if (f->stat != CLU_ERROR && f->ut_cap[i] < h + f->ut_len[i]) slu_resize_ut(f, i, h + f->ut_len[i]);
    if (f->stat == CLU_OUT_OF_MEMORY || f->stat == CLU_ERROR) {
        /* restore the marks of the pivot row for a clean state */
        for (int t = 0; t < f->ut_len[r]; ++t) f->mark_col[f->ut_idx[f->ut_beg[r] + t]] = 1;
        if (f->profiling > 0) slu_toc(f->owner, 14);
        return;
    }
    beg = f->ut_beg[i];
    const int rbeg = f->ut_beg[r];
    for (int t = 0; t < f->ut_len[r]; ++t) {
        int j = f->ut_idx[rbeg + t];
        if (f->mark_col[j]) {
            double fv = -f->dwork[j] * l;
            if (fabs(fv) > f->eps_nonz) {
                int p2 = beg + f->ut_len[i]++;
                f->ut_idx[p2] = j;
                f->ut_val[p2] = fv;
                if (f->uu_len[j] >= f->uu_cap[j]) {
                    slu_resize_uu(f, j, f->uu_len[j] + 1);
                    if (f->stat == CLU_OUT_OF_MEMORY) {
                        for (int t2 = t + 1; t2 < f->ut_len[r]; ++t2) f->mark_col[f->ut_idx[rbeg + t2]] = 1;
                        if (f->profiling > 0) slu_toc(f->owner, 14);
                        return;
                    }
                }
                f->uu_idx[f->uu_beg[j] + f->uu_len[j]++] = i;
                f->col_cnt[j] += 1;
            }
        } else {
            f->mark_col[j] = 1;
        }
    }
    f->row_node[i].cost = -1;
    slu_list_push_front(&f->row_bucket[bucket_of(f, f->ut_len[i])], &f->row_node[i]);
    f->rowmax[i] = -1.0;
    if (f->profiling > 0) slu_toc(f->owner, 14);
}
