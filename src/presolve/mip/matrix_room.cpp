/* Tidying the two matrix copies of the MIP presolve: dropping dead slots (in
 * place or by compaction), opening room in one vector, inserting the room
 * that pending reductions asked for, and renumbering rows after deletions.
 *
 * A slot is live when its value is nonzero and the vector it points to is
 * live (a row without LPD_RF_REMOVED, a column with colstat >= 0). */
#include <cstring>

#include "presolve/mip/toolkit.h"

namespace {

bool row_live(const lpdata *lp, int i) { return !(lp->rflag[i] & LPD_RF_REMOVED); }

struct Side {
    lmat *a;
    bool cols; /* vectors are columns (acol) */
    const lpdata *lp;
    const int *colstat;
    bool vec_live(int v) const { return cols ? colstat[v] >= 0 : row_live(lp, v); }
    bool slot_live(int p) const
    {
        if (a->vals[p] == 0.0) return false;
        const int x = a->subs[p];
        return cols ? row_live(lp, x) : colstat[x] >= 0;
    }
    int spare() const { return a->maxnnz - a->adjlist[a->nvec]; }
    int live_in(int v) const
    {
        int c = 0;
        for (int p = a->adjlist[v]; p < a->adjlist[v + 1]; ++p) c += slot_live(p);
        return c;
    }
    /* live slots of v to the front of its range, the rest value 0 and index 0
     * (indices kept when keep_index); -1 when the kept indices are out of order */
    int pack(int v, bool keep_index)
    {
        int q = a->adjlist[v], last = -1, rc = 0;
        const int end = a->adjlist[v + 1];
        for (int p = q; p < end; ++p) {
            if (!slot_live(p)) continue;
            if (a->subs[p] <= last) rc = -1;
            last = a->subs[p];
            a->subs[q] = a->subs[p];
            a->vals[q] = a->vals[p];
            ++q;
        }
        for (; q < end; ++q) {
            a->vals[q] = 0.0;
            if (!keep_index) a->subs[q] = 0;
        }
        return rc;
    }
    /* compaction from the front; counts of kept slots into cnt when given */
    void compact(int *cnt)
    {
        int q = 0;
        for (int v = 0; v < a->nvec; ++v) {
            const int beg = a->adjlist[v], end = a->adjlist[v + 1];
            a->adjlist[v] = q;
            if (!vec_live(v)) continue;
            for (int p = beg; p < end; ++p) {
                if (!slot_live(p)) continue;
                a->subs[q] = a->subs[p];
                a->vals[q] = a->vals[p];
                ++q;
            }
            if (cnt) cnt[v] = q - a->adjlist[v];
        }
        a->adjlist[a->nvec] = q;
    }
    /* vectors after v move m slots towards the end (the caller made room) */
    void shift_after(int v, int m)
    {
        const int from = a->adjlist[v + 1], len = a->adjlist[a->nvec] - from;
        if (len > 0) {
            std::memmove(a->subs + from + m, a->subs + from, static_cast<size_t>(len) * sizeof(int));
            std::memmove(a->vals + from + m, a->vals + from, static_cast<size_t>(len) * sizeof(double));
        }
        for (int w = v + 1; w <= a->nvec; ++w) a->adjlist[w] += m;
        for (int p = from; p < from + m; ++p) {
            a->subs[p] = 0;
            a->vals[p] = 0.0;
        }
    }
};

Side col_side(lpdata *lp, const int *colstat) { return Side{lp->acol, true, lp, colstat}; }
Side row_side(lpdata *lp, const int *colstat) { return Side{lp->arow, false, lp, colstat}; }

int transpose_into(const lmat *src, lmat *dst, int nvec)
{
    dst->nvec = nvec;
    return lmat_transpose(src, dst) == 0;
}

/* make_room_col2 / make_room_row */
int make_room(Side s, int v, int k, int c, bool is_row)
{
    lmat *a = s.a;
    const int beg = a->adjlist[v], end = a->adjlist[v + 1];
    if (is_row && k <= end - beg) {
        bool tail_free = true;
        for (int p = end - k; p < end; ++p) tail_free = tail_free && a->vals[p] == 0.0;
        if (tail_free) return 1;
    }
    const int free = (end - beg) - s.live_in(v);
    const int have = free < k ? free : k;
    int m = k - have;
    if (m > s.spare()) return 0;
    if (m > 0) {
        if (v > 0 && !s.vec_live(v - 1) && a->adjlist[v] - a->adjlist[v - 1] >= m) {
            a->adjlist[v] -= m;
            for (int p = a->adjlist[v]; p < a->adjlist[v] + m; ++p) a->subs[p] = 0, a->vals[p] = 0.0;
        } else if (v + 1 < a->nvec && !s.vec_live(v + 1) && a->adjlist[v + 2] - a->adjlist[v + 1] >= m) {
            for (int p = a->adjlist[v + 1]; p < a->adjlist[v + 1] + m; ++p) a->subs[p] = 0, a->vals[p] = 0.0;
            a->adjlist[v + 1] += m;
        } else {
            const int want = k > c ? k : c;
            if (!is_row && want < s.spare()) m = want - have;
            s.shift_after(v, m);
        }
    }
    s.pack(v, false);
    return 1;
}

} // namespace

extern "C" {

void remove_zeros_a(lpdata *lp, int *colstat, int transpose)
{
    Side s = col_side(lp, colstat);
    s.compact(colstat);
    if (transpose) transpose_into(lp->acol, lp->arow, lp->m);
}

void remove_zeros_arow(lpdata *lp, int *colstat, int transpose)
{
    Side s = row_side(lp, colstat);
    s.compact(nullptr);
    if (transpose) transpose_into(lp->arow, lp->acol, lp->acol->nvec);
}

int remove_zeros_a_no_compress(lpdata *lp, int *colstat)
{
    Side s = col_side(lp, colstat);
    int rc = 0;
    for (int j = 0; j < s.a->nvec; ++j)
        if (colstat[j] >= 0 && s.pack(j, true) < 0) rc = -1;
    return rc;
}

int remove_zeros_arow_no_compress(lpdata *lp, int *colstat)
{
    Side s = row_side(lp, colstat);
    int rc = 0;
    for (int i = 0; i < s.a->nvec; ++i)
        if (row_live(lp, i) && s.pack(i, true) < 0) rc = -1;
    return rc;
}

int make_room_col(lpdata *lp, int *colstat, int j, int k)
{
    Side s = col_side(lp, colstat);
    if (k <= 0) return 1;
    if (s.spare() < k) {
        int live = 0;
        for (int v = 0; v < s.a->nvec; ++v)
            if (colstat[v] >= 0) live += s.live_in(v);
        if (s.a->maxnnz - live < k) return 0;
        s.compact(colstat);
    }
    s.shift_after(j, k);
    return 1;
}

int make_room_col2(lpdata *lp, int *colstat, int j, int k, int c)
{
    return make_room(col_side(lp, colstat), j, k, c, false);
}

int make_room_row(lpdata *lp, int *colstat, int i, int k) { return make_room(row_side(lp, colstat), i, k, 0, true); }

int mip_insert_extra_nnz_a_matrixs(mippre_data *pd)
{
    lpdata *lp = pd->lpdata;
    lmat *ac = lp->acol, *ar = lp->arow;
    int T = 0, S = 0, rc = 0;
    for (int j = 0; j < ac->nvec; ++j) {
        if (pd->colstat[j] < 1) pd->colwork[j] = 0;
        if (pd->colwork[j] > 0) T += pd->colwork[j];
    }
    for (int i = 0; i < ar->nvec; ++i) {
        if (!row_live(lp, i)) pd->rowwork[i] = 0;
        if (pd->rowwork[i] > 0) S += pd->rowwork[i];
    }
    bool ok = true, opened = false;
    if (T > 0) {
        const int spare = ac->maxnnz - ac->adjlist[ac->nvec];
        if (T + 999 >= spare) ok = lmat_resize_nnz(ac, ac->maxnnz + T + 1000) != 0;
        ok = ok && lmat_insert_emptyspaces_a(ac, pd->colwork) != 0;
        opened = ok;
    }
    if (ok && S > 0) {
        const int spare = ar->maxnnz - ar->adjlist[ar->nvec];
        if (S + 999 >= spare) ok = lmat_resize_nnz(ar, ar->maxnnz + S + 1000) != 0;
        ok = ok && lmat_insert_emptyspaces_a(ar, pd->rowwork) != 0;
        if (!ok && opened) {
            remove_zeros_a(lp, pd->colstat, 1);
            transpose_into(ar, ac, ac->nvec);
        }
    }
    rc = ok && T + S > 0 ? 1 : 0;
    std::memset(pd->colwork, 0, static_cast<size_t>(ac->nvec) * sizeof(int));
    std::memset(pd->rowwork, 0, static_cast<size_t>(ar->nvec) * sizeof(int));
    pd->nxnz = 0;
    return rc;
}

void mip_clean_extra_nnz(mippre_data *pd)
{
    lpdata *lp = pd->lpdata;
    remove_zeros_a(lp, pd->colstat, 1);
    transpose_into(lp->arow, lp->acol, lp->acol->nvec);
    std::memset(pd->colwork, 0, static_cast<size_t>(lp->acol->nvec) * sizeof(int));
    std::memset(pd->rowwork, 0, static_cast<size_t>(lp->arow->nvec) * sizeof(int));
    pd->nxnz = 0;
}

} // extern "C"
