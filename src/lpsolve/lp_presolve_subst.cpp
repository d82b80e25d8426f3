/* Substitution of implied free columns in the LP presolve: a column whose
 * bounds the rows make redundant is eliminated through an equality row,
 * with fill-in from the spare nodes, and a postsolve record rebuilds it. */
#include <algorithm>
#include <cmath>

#include "env/memory.h"
#include "lpsolve/lp_presolve_work.h"

namespace kxi_prep {

namespace {

/* Candidates ordered by the smallest count of their equality rows; returns
 * their number (in w.order). */
int candidates(Work &w)
{
    const int n = w.n, top = std::max(w.m, n) + 1;
    int *b = w.bucket;
    std::fill(b, b + top + 1, 0);
    const int lim = w.fill + 2;
    int k = 0;
    for (int j = 0; j < n; ++j) {
        w.minr[j] = 0;
        if (w.ccnt[j] <= 0) continue;
        int r = 0;
        for (const prep_node *p = w.chead[j]; p; p = p->cnext) {
            if (p->col < 0 || w.rtype[p->row] != 0) continue;
            const int c = w.rcnt[p->row];
            if (r == 0 || c < r) r = c;
        }
        if (r == 0) continue;
        if (static_cast<int64_t>(r - 2) * (w.ccnt[j] - 2) > lim) continue;
        w.minr[j] = std::min(r, top);
        ++b[w.minr[j]];
        ++k;
    }
    int pos = 0;
    for (int c = 0; c <= top; ++c) {
        const int t = b[c];
        b[c] = pos;
        pos += t;
    }
    for (int j = 0; j < n; ++j)
        if (w.minr[j] > 0) w.order[b[w.minr[j]]++] = j;
    return k;
}

/* Implied free columns among the candidates, listed in w.colbuf; returns
 * their number. */
int implied_free(Work &w, int ncand)
{
    int nlist = 0;
    for (int k = 0; k < ncand; ++k) {
        const int j = w.order[k];
        const int st = w.bstat[j];
        bool ok = false;
        switch (st) {
        case 3: ok = true; break;
        case 0: ok = implies_upper(w, j, false) && implies_lower(w, j, false); break;
        case 1: ok = implies_upper(w, j, true); break;
        case 2: ok = implies_lower(w, j, true); break;
        default: break;
        }
        if (!ok) continue;
        for (const prep_node *p = w.chead[j]; p; p = p->cnext) {
            if (p->col < 0) continue;
            const int r = p->row;
            if (st == 0) {
                ++w.Uinf[r];
                ++w.Linf[r];
            } else if (st == 1) {
                if (p->a > 0.0) ++w.Uinf[r];
                else ++w.Linf[r];
            } else if (st == 2) {
                if (p->a > 0.0) ++w.Linf[r];
                else ++w.Uinf[r];
            }
        }
        w.bstat[j] = 3;
        w.colbuf[nlist++] = j;
    }
    return nlist;
}

prep_node *pop_free(Work &w)
{
    prep_node *p = w.freelist;
    if (!p) return nullptr;
    w.freelist = p->cnext;
    --w.nfree;
    return p;
}

/* Moves the dead nodes of column k's list to the free list; a dead node of
 * a row other than skip is unlinked from its row list first. */
void collect_dead_in_col(Work &w, int k, int skip)
{
    prep_node **link = &w.chead[k];
    while (*link) {
        prep_node *p = *link;
        if (p->col >= 0) {
            link = &p->cnext;
            continue;
        }
        *link = p->cnext;
        if (p->row != skip) unlink_dead_in_row(w, p->row);
        push_free(w, p);
    }
}

/* Eliminates column j through its pivot; 0, 1 when skipped, or the memory
 * code. */
int substitute(Work &w, int j)
{
    const int X = w.fill;
    double g = 0.0;
    prep_node *piv = nullptr;
    for (prep_node *p = w.chead[j]; p; p = p->cnext) {
        if (p->col < 0) continue;
        g = std::max(g, std::fabs(p->a));
        if (w.rtype[p->row] == 0 && (!piv || w.rcnt[p->row] < w.rcnt[piv->row])) piv = p;
    }
    if (!piv) return 1;
    const int r = piv->row;
    const double pv = piv->a;
    const int cr = w.rcnt[r], cj = w.ccnt[j];
    if (0.1 * g > std::fabs(pv)) return 1;
    if (static_cast<int64_t>(cr - 2) * (cj - 2) > X + 2) return 1;
    if (static_cast<int64_t>(cj) + cr + X >= w.nfree) return 1;

    piv->col = -1;
    ++w.nsubs;

    /* record: x_j = rhs_r/p - sum (a_rk/p) x_k */
    if (w.rcap - w.rlen < cr) {
        const int64_t grow = w.nnz / 10 + 2 * static_cast<int64_t>(cr);
        if (KX_CALLOC(DoubleRealloc, w.rval, w.rcap + grow) || KX_CALLOC(IntRealloc, w.rind, w.rcap + grow))
            return w.memcode;
        w.rcap += static_cast<int>(grow);
    }
    const double d = w.rhs[r] / pv;
    const double cj_cost = w.cost[j];
    w.rind[w.rlen] = j;
    w.rval[w.rlen] = d;
    ++w.rlen;
    w.objconst += cj_cost * d;
    int ncols = 0;
    for (prep_node *s = w.rhead[r]; s; s = s->rnext) {
        const int k = s->col;
        if (k < 0) continue;
        const double f = s->a / pv;
        w.rind[w.rlen] = k;
        w.rval[w.rlen] = -f;
        ++w.rlen;
        w.cost[k] -= f * cj_cost;
        --w.ccnt[k];
        w.colbuf[ncols++] = k;
    }
    ++w.nrec;
    w.rstart[w.nrec] = w.rlen;

    w.rcnt[r] = kPivotRow;
    w.ccnt[j] = -(r + 3);

    /* eliminate j from the other rows */
    for (prep_node *q = w.chead[j]; q; q = q->cnext) {
        if (q->col < 0) continue;
        const int i = q->row;
        const double aij = q->a;
        w.rhs[i] -= w.rhs[r] * aij / pv;
        for (prep_node *t = w.rhead[i]; t; t = t->rnext)
            if (t->col >= 0) w.scatter[t->col] = t;
        for (prep_node *s = w.rhead[r]; s; s = s->rnext) {
            const int k = s->col;
            if (k < 0) continue;
            const double delta = s->a * aij / pv;
            prep_node *t = w.scatter[k];
            if (t) {
                /* a result within the rounding of its operands is a
                 * cancellation: the zero tolerance is taken relative to
                 * them once they exceed 1 in magnitude */
                const double scale = std::fmax(1.0, std::fmax(std::fabs(t->a), std::fabs(delta)));
                t->a -= delta;
                if (std::fabs(t->a) < w.ztol * scale) {
                    t->col = -1;
                    --w.rcnt[i];
                    --w.ccnt[k];
                }
            } else {
                prep_node *nn = pop_free(w);
                if (!nn) return w.memcode; /* cannot happen: guarded by the free count */
                nn->a = -delta;
                nn->row = i;
                nn->col = k;
                nn->rnext = w.rhead[i];
                w.rhead[i] = nn;
                nn->cnext = w.chead[k];
                w.chead[k] = nn;
                ++w.rcnt[i];
                ++w.ccnt[k];
            }
        }
        for (prep_node *t = w.rhead[i]; t; t = t->rnext)
            if (t->col >= 0) w.scatter[t->col] = nullptr;
        for (int c = 0; c < ncols; ++c) w.scatter[w.colbuf[c]] = nullptr;
    }

    /* free row r */
    for (prep_node *s = w.rhead[r]; s; s = s->rnext) s->col = -1;
    for (int c = 0; c < ncols; ++c) collect_dead_in_col(w, w.colbuf[c], r);
    collect_dead_in_col(w, j, r);

    /* free column j */
    prep_node *q = w.chead[j];
    while (q) {
        prep_node *next = q->cnext;
        if (q->col >= 0) {
            q->col = -1;
            --w.rcnt[q->row];
            unlink_dead_in_row(w, q->row);
        }
        push_free(w, q);
        q = next;
    }
    w.chead[j] = nullptr;
    w.rhead[r] = nullptr;
    return 0;
}

} // namespace

int subfree(Work &w)
{
    for (int j = 0; j < w.n; ++j)
        if (w.ccnt[j] > 0) w.bstat[j] = w.status_of(j);
    const int ncand = candidates(w);
    const int nlist = implied_free(w, ncand);
    /* the list is consumed from colbuf's tail end: keep it in order */
    int *list = w.order; /* candidates no longer needed */
    for (int k = 0; k < nlist; ++k) list[k] = w.colbuf[k];
    for (int k = 0; k < nlist; ++k) {
        const int j = list[k];
        if (w.ccnt[j] <= 0) continue;
        const int rc = substitute(w, j);
        if (rc > 1) return rc;
    }
    return 0;
}

} // namespace kxi_prep
