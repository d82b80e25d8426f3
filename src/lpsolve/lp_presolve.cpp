/* The simplex engine's own LP presolve: set-up of the linked structure, the
 * main loop of reductions, the postsolve records and the composition of the
 * reduced LP. */
#include "lpsolve/lp_presolve.h"

#include <algorithm>
#include <cstring>

#include "env/memory.h"
#include "lpsolve/lp_presolve_work.h"

namespace kxi_prep {

namespace {

template <typename T> int take(T *&p, int64_t count)
{
    void *v = nullptr;
    if (KXI_BytesCalloc(&v, static_cast<uint64_t>(std::max<int64_t>(count, 1)) * sizeof(T), __FILE__, __LINE__))
        return 1;
    p = static_cast<T *>(v);
    return 0;
}

void release(Work &w)
{
    KXI_Free(&w.cost);
    KXI_Free(&w.lb);
    KXI_Free(&w.ub);
    KXI_Free(&w.lb0);
    KXI_Free(&w.ub0);
    KXI_Free(&w.ccnt);
    KXI_Free(&w.bstat);
    KXI_Free(&w.chead);
    KXI_Free(&w.rhs);
    KXI_Free(&w.rtype);
    KXI_Free(&w.rcnt);
    KXI_Free(&w.rhead);
    KXI_Free(&w.U);
    KXI_Free(&w.L);
    KXI_Free(&w.Uinf);
    KXI_Free(&w.Linf);
    KXI_Free(&w.pool);
    KXI_Free(&w.queue);
    KXI_Free(&w.mark);
    KXI_Free(&w.order);
    KXI_Free(&w.bucket);
    KXI_Free(&w.minr);
    KXI_Free(&w.colbuf);
    KXI_Free(&w.scatter);
    KXI_Free(&w.ylo);
    KXI_Free(&w.yup);
    KXI_Free(&w.P);
    KXI_Free(&w.Q);
    KXI_Free(&w.Pinf);
    KXI_Free(&w.Qinf);
    KXI_Free(&w.dtype);
}

void release_records(Work &w)
{
    KXI_Free(&w.rstart);
    KXI_Free(&w.rval);
    KXI_Free(&w.rind);
}

int allocate(Work &w)
{
    const int m = w.m, n = w.n, big = std::max(m, n);
    int bad = 0;
    bad |= take(w.cost, n) | take(w.lb, n) | take(w.ub, n) | take(w.lb0, n) | take(w.ub0, n);
    bad |= take(w.ccnt, n) | take(w.bstat, n) | take(w.chead, n);
    bad |= take(w.rhs, m) | take(w.rtype, m) | take(w.rcnt, m) | take(w.rhead, m);
    bad |= take(w.U, m) | take(w.L, m) | take(w.Uinf, m) | take(w.Linf, m);
    bad |= take(w.pool, static_cast<int64_t>(w.nnz) + kSpareNodes);
    bad |= take(w.queue, big) | take(w.mark, big) | take(w.order, n) | take(w.bucket, big + 2);
    bad |= take(w.minr, n) | take(w.colbuf, n + 1) | take(w.scatter, n);
    bad |= take(w.ylo, m) | take(w.yup, m) | take(w.P, n) | take(w.Q, n) | take(w.Pinf, n) | take(w.Qinf, n);
    bad |= take(w.dtype, n);
    w.rcap = w.nnz / 5 + 10;
    bad |= take(w.rstart, static_cast<int64_t>(n) + 1) | take(w.rval, w.rcap) | take(w.rind, w.rcap);
    return bad;
}

inline bool stored(double v) { return v != 0.0 && v == v; }

/* Linked structure: nodes stored row by row in column-scan order. */
void builda(Work &w, const blp *lp)
{
    const int m = w.m, n = w.n;
    int *start = w.queue; /* m entries, borrowed */
    for (int i = 0; i < m; ++i) w.rcnt[i] = 0;
    for (int j = 0; j < n; ++j)
        for (int e = lp->colbeg[j]; e < lp->colbeg[j + 1]; ++e)
            if (stored(lp->val[e])) ++w.rcnt[lp->rowidx[e]];
    int pos = 0;
    for (int i = 0; i < m; ++i) {
        start[i] = pos;
        pos += w.rcnt[i];
    }
    prep_node **rtail = w.scatter; /* borrowed; cleared below */
    std::fill(w.rhead, w.rhead + m, nullptr);
    for (int j = 0; j < n; ++j) {
        prep_node *ctail = nullptr;
        w.chead[j] = nullptr;
        int cnt = 0;
        for (int e = lp->colbeg[j]; e < lp->colbeg[j + 1]; ++e) {
            const double v = lp->val[e];
            if (!stored(v)) continue;
            const int i = lp->rowidx[e];
            prep_node *p = &w.pool[start[i]++];
            p->a = v;
            p->row = i;
            p->col = j;
            p->rnext = nullptr;
            p->cnext = nullptr;
            if (ctail) ctail->cnext = p;
            else w.chead[j] = p;
            ctail = p;
            ++cnt;
        }
        w.ccnt[j] = cnt;
    }
    /* row lists in slot order */
    pos = 0;
    for (int i = 0; i < m; ++i) {
        prep_node *prev = nullptr;
        for (int k = 0; k < w.rcnt[i]; ++k) {
            prep_node *p = &w.pool[pos + k];
            if (prev) prev->rnext = p;
            else w.rhead[i] = p;
            prev = p;
        }
        pos += w.rcnt[i];
    }
    (void)rtail;
    std::fill(w.queue, w.queue + m, 0);
}

void setup_copy(Work &w, const blp *lp)
{
    for (int j = 0; j < w.n; ++j) {
        w.cost[j] = lp->cost[j];
        double l = lp->lower[j], u = lp->upper[j];
        if (l <= -w.inf) l = -w.inf;
        if (u >= w.inf) u = w.inf;
        w.lb[j] = w.lb0[j] = l;
        w.ub[j] = w.ub0[j] = u;
    }
    for (int i = 0; i < w.m; ++i) {
        w.rhs[i] = lp->rhs[i];
        w.rtype[i] = lp->rtype[i];
    }
}

/* The spare nodes form the free list, chained through cnext. */
void link_spares(Work &w)
{
    w.freelist = nullptr;
    for (int k = w.nnz + kSpareNodes - 1; k >= w.nnz; --k) {
        prep_node *p = &w.pool[k];
        p->col = -1;
        p->row = -1;
        p->rnext = nullptr;
        p->cnext = w.freelist;
        w.freelist = p;
    }
    w.nfree = kSpareNodes;
}

/* >= rows become <= rows. */
void negate_ge_rows(Work &w)
{
    for (int i = 0; i < w.m; ++i) {
        if (w.rtype[i] != -1) continue;
        w.rhs[i] = -w.rhs[i];
        for (prep_node *p = w.rhead[i]; p; p = p->rnext) p->a = -p->a;
        w.rtype[i] = 1;
    }
}

int main_loop(Work &w)
{
    int rc = rcempty(w);
    if (rc) return rc;
    for (int round = 1;; ++round) {
        comprmax(w);
        if ((rc = bndtitan(w)) != 0) return rc;
        if ((rc = ckbound(w)) != 0) return rc;
        rrempty(w);
        raempty(w);
        if (w.dual) {
            if ((rc = dprep(w)) != 0) return rc;
            raempty(w);
            comprmax(w);
            if ((rc = bndtitan(w)) != 0) return rc;
            if ((rc = ckbound(w)) != 0) return rc;
            rrempty(w);
            raempty(w);
        }
        if (!w.subst) break;
        w.nsubs = 0;
        if ((rc = subfree(w)) != 0) return rc;
        if ((rc = rcempty(w)) != 0) return rc;
        if (w.nsubs == 0 || w.m == 0 || (round > 10 && 50 * w.nsubs < w.m)) break;
    }
    if (w.relax != 0) {
        comprmax(w);
        bkbounds(w);
    }
    return 0;
}

/* The reduced LP and the postsolve information; 0 or the memory code. */
int compose(Work &w, blp *out, rinfo *info)
{
    const int m = w.m, n = w.n;
    int *colmap = nullptr, *rowmap = nullptr;
    if (take(colmap, n) || take(rowmap, m)) {
        KXI_Free(&colmap);
        KXI_Free(&rowmap);
        return w.memcode;
    }
    int n2 = 0, m2 = 0;
    int64_t nnz2 = 0;
    for (int j = 0; j < n; ++j) {
        const int c = w.ccnt[j];
        colmap[j] = c > 0 ? n2++ : (c == 0 ? kEmpty : c);
        if (c > 0) nnz2 += c;
    }
    for (int i = 0; i < m; ++i) {
        const int c = w.rcnt[i];
        rowmap[i] = c > 0 ? m2++ : (c == 0 ? kEmpty : c);
    }
    info->reserved = 0;
    if (m == 0 || n2 == 0 || nnz2 == 0 || m2 == 0) {
        KXI_Free(&colmap);
        KXI_Free(&rowmap);
        release_records(w);
        return 0;
    }
    if (w.relax == 0) mkcbnd(w);

    bool bad = take(out->cost, n2) || take(out->colbeg, static_cast<int64_t>(n2) + 1) || take(out->rowidx, nnz2) ||
               take(out->val, nnz2) || take(out->rhs, m2) || take(out->lower, n2) || take(out->upper, n2) ||
               take(out->bstat, n2) || take(out->rtype, m2);
    if (!bad && w.rlen < w.rcap) {
        /* cut the record store to its length */
        if (KX_CALLOC(DoubleRealloc, w.rval, std::max(w.rlen, 1)) || KX_CALLOC(IntRealloc, w.rind, std::max(w.rlen, 1)))
            bad = true;
    }
    if (bad) {
        kxi_blp_clear(out);
        KXI_Free(&colmap);
        KXI_Free(&rowmap);
        return w.memcode;
    }
    out->m = m2;
    out->n = n2;
    out->objconst = w.objconst;
    int64_t pos = 0;
    for (int j = 0; j < n; ++j) {
        const int t = colmap[j];
        if (t < 0) continue;
        const int st = w.bstat[j];
        out->cost[t] = w.cost[j];
        out->bstat[t] = st;
        if (w.relax != 0) {
            out->lower[t] = (st & 1) ? -w.inf : w.lb[j];
            out->upper[t] = (st & 2) ? w.inf : w.ub[j];
        } else {
            out->lower[t] = w.lb[j];
            out->upper[t] = w.ub[j];
        }
        out->colbeg[t] = static_cast<int32_t>(pos);
        for (prep_node *p = w.chead[j]; p; p = p->cnext) {
            if (p->col < 0) continue;
            out->rowidx[pos] = rowmap[p->row];
            out->val[pos] = p->a;
            ++pos;
        }
    }
    out->colbeg[n2] = static_cast<int32_t>(pos);
    for (int i = 0; i < m; ++i) {
        const int u = rowmap[i];
        if (u < 0) continue;
        out->rhs[u] = w.rhs[i];
        out->rtype[u] = w.rtype[i];
    }
    info->nrec = w.nrec;
    info->start = w.rstart;
    info->val = w.rval;
    info->ind = w.rind;
    info->rowmap = rowmap;
    info->colmap = colmap;
    w.rstart = nullptr;
    w.rval = nullptr;
    w.rind = nullptr;
    return 0;
}

} // namespace

int rec_single(Work &w, int j, double v)
{
    if (w.rlen >= w.rcap) {
        const int grow = w.nnz / 10 + 1;
        if (KX_CALLOC(DoubleRealloc, w.rval, static_cast<int64_t>(w.rcap) + grow) ||
            KX_CALLOC(IntRealloc, w.rind, static_cast<int64_t>(w.rcap) + grow))
            return w.memcode;
        w.rcap += grow;
    }
    w.rind[w.rlen] = j;
    w.rval[w.rlen] = v;
    ++w.rlen;
    ++w.nrec;
    w.rstart[w.nrec] = w.rlen;
    return 0;
}

void push_free(Work &w, prep_node *p)
{
    p->col = -1;
    p->cnext = w.freelist;
    w.freelist = p;
    ++w.nfree;
}

void unlink_dead_in_row(Work &w, int i)
{
    prep_node **link = &w.rhead[i];
    while (*link) {
        if ((*link)->col < 0) *link = (*link)->rnext;
        else link = &(*link)->rnext;
    }
}

} // namespace kxi_prep

using namespace kxi_prep;

extern "C" {

void kxi_blp_clear(blp *b)
{
    if (!b) return;
    KXI_Free(&b->cost);
    KXI_Free(&b->colbeg);
    KXI_Free(&b->rowidx);
    KXI_Free(&b->val);
    KXI_Free(&b->rhs);
    KXI_Free(&b->lower);
    KXI_Free(&b->upper);
    KXI_Free(&b->bstat);
    KXI_Free(&b->rtype);
    std::memset(b, 0, sizeof *b);
}

void freeblp(blp *record)
{
    if (!record) return;
    kxi_blp_clear(record);
    KXI_Free(&record);
}

void freerinfo(rinfo *record)
{
    if (!record) return;
    KXI_Free(&record->start);
    KXI_Free(&record->val);
    KXI_Free(&record->ind);
    KXI_Free(&record->rowmap);
    KXI_Free(&record->colmap);
    KXI_Free(&record);
}

int KXprep(KXmodel, const blp *lp, const prep_settings *s, blp *reduced, rinfo *info)
{
    Work w;
    w.m = lp->m;
    w.n = lp->n;
    w.nnz = lp->n > 0 ? lp->colbeg[lp->n] : 0;
    w.memcode = 2 * (w.m + w.n);
    w.inf = s->infinity;
    w.ftol = s->feastol;
    w.otol = s->opttol;
    w.ztol = s->zerotol;
    w.fill = s->fill;
    w.subst = s->subst;
    w.dual = s->dual;
    w.relax = s->relax;
    w.objconst = lp->objconst;

    int rc = 0;
    if (allocate(w)) {
        rc = w.memcode;
    } else {
        setup_copy(w, lp);
        link_spares(w);
        builda(w, lp);
        negate_ge_rows(w);
        w.nrec = 0;
        w.rstart[0] = 0;
        rc = main_loop(w);
        if (rc == 0) rc = compose(w, reduced, info);
    }
    release(w);
    release_records(w);
    return rc;
}

} // extern "C"
