/* FTRAN and BTRAN of the built-in LU engine.  A dense input is solved
 * densely through L, U and the eta file; a sparse input goes through L and
 * U by kernels that touch only the pattern reached from the right-hand side
 * (ordered by counting incoming edges), and through the eta file densely or
 * sparsely by the engine's threshold.  BTRAN's sparse eta pass follows the
 * per-position chains of the eta entries. */
#include <math.h>
#include <string.h>

#include <utility>

#include "lu/clu.h"

namespace {

/* Sparse triangular solve with records whose first entry is the diagonal.
 * With map == nullptr the record of index i is R[i], its diagonal 1 and the
 * output index i; with a map the record is R[j], j = map[i].ind[0], the
 * value is divided by its diagonal and the output index is j. */
void trisolve(clu *c, const luvec *R, const luvec *map, const sparsv *in, sparsv *out) {
    int *mark = c->mark, *list = c->list;
    double *dw = c->dwork;
    const double tol = c->droptol;
    auto rec = [&](int i) -> const luvec & { return map ? R[map[i].ind[0]] : R[i]; };
    int n = 0;
    for (int k = 0; k < in->nnz; ++k) {
        const int i = in->ind[k];
        if (mark[i] == 0) list[n++] = i;
        mark[i] += 1;
    }
    for (int p = 0; p < n; ++p) {
        const luvec &r = rec(list[p]);
        for (int q = 1; q < r.count; ++q) {
            const int t = r.ind[q];
            if (mark[t] == 0) list[n++] = t;
            mark[t] += 1;
        }
    }
    int qt = 0;
    for (int k = 0; k < in->nnz; ++k) {
        const int i = in->ind[k];
        dw[i] += in->val[k];
        if (--mark[i] == 0) list[qt++] = i;
    }
    int cnt = 0;
    for (int qh = 0; qh < qt; ++qh) {
        const int i = list[qh];
        double v = dw[i];
        dw[i] = 0.0;
        const luvec &r = rec(i);
        if (map) v /= r.val[0];
        const bool keep = fabs(v) >= tol;
        if (keep) {
            out->ind[cnt] = map ? map[i].ind[0] : i;
            out->val[cnt] = v;
            ++cnt;
        }
        for (int q = 1; q < r.count; ++q) {
            const int t = r.ind[q];
            if (keep) dw[t] -= r.val[q] * v;
            if (--mark[t] == 0) list[qt++] = t;
        }
    }
    out->nnz = cnt;
}

/* Dense pass through L held by columns (FTRAN, pivot order forward) or by
 * rows (BTRAN, backward): the value of each pivot row above tol is
 * subtracted through its record, a value not above it is set to 0. */
void dense_l(const clu *c, const luvec *recs, bool forward, double *x) {
    const int m = c->m;
    const double tol = c->droptol;
    for (int s = 0; s < m; ++s) {
        const int i = c->prow[forward ? s : m - 1 - s];
        const double v = x[i];
        if (fabs(v) > tol) {
            const luvec &l = recs[i];
            for (int q = 1; q < l.count; ++q) x[l.ind[q]] -= v * l.val[q];
        } else {
            x[i] = 0.0;
        }
    }
}

/* Dense pass through U held by columns (FTRAN: backward, reading x by pivot
 * row and writing y by pivot column) or by rows (BTRAN: forward, the two
 * orders exchanged); y is cleared first. */
void dense_u(const clu *c, const luvec *recs, const int *from, const int *to, bool forward, double *x, double *y) {
    const int m = c->m;
    const double tol = c->droptol;
    memset(y, 0, sizeof(double) * static_cast<size_t>(m));
    for (int s = 0; s < m; ++s) {
        const int k = forward ? s : m - 1 - s;
        double v = x[from[k]];
        if (!(fabs(v) > tol)) continue;
        const int j = to[k];
        const luvec &u = recs[j];
        const double d = u.val[0];
        if (d != 0.0) {
            v /= d;
            if (!(fabs(v) > tol)) continue;
        }
        y[j] = v;
        for (int q = 1; q < u.count; ++q) x[u.ind[q]] -= v * u.val[q];
    }
}

/* Scatters the pairs of a sparse vector into a cleared dense value array. */
void scatter_into(int m, const sparsv *from, double *to) {
    memset(to, 0, sizeof(double) * static_cast<size_t>(m));
    for (int k = 0; k < from->nnz; ++k) to[from->ind[k]] = from->val[k];
}

/* Gathers the listed entries of dwork into out, clearing dwork and mark. */
void gather(clu *c, int n, sparsv *out) {
    int cnt = 0;
    for (int p = 0; p < n; ++p) {
        const int q = c->list[p];
        const double v = c->dwork[q];
        if (fabs(v) >= c->droptol) {
            out->ind[cnt] = q;
            out->val[cnt] = v;
            ++cnt;
        }
        c->dwork[q] = 0.0;
        c->mark[q] = 0;
    }
    out->nnz = cnt;
}

/* Scatters a sparse vector into dwork, marking and listing its indices. */
int scatter_marked(clu *c, const sparsv *in) {
    int n = 0;
    for (int k = 0; k < in->nnz; ++k) {
        const int i = in->ind[k];
        c->dwork[i] += in->val[k];
        if (!c->mark[i]) {
            c->mark[i] = 1;
            c->list[n++] = i;
        }
    }
    return n;
}

bool eta_dense(const clu *c, const sparsv *v) {
    return v->nnz < 0 || static_cast<double>(c->m) < static_cast<double>(c->spthr) * v->nnz;
}

/* Moves the data of in to out as a dense vector. */
void to_dense_out(clu *c, sparsv *in, sparsv *out) {
    if (in->nnz < 0) {
        listchg(in, out);
        in->nnz = -1;
    } else {
        scatter_into(c->m, in, out->val);
    }
    out->nnz = -1;
}

/* ---- BTRAN's sparse eta pass ---- */
struct Ring {
    clu *c;
    int size, head = 0, tail = 0, pending = 0;
    void push(int link) {
        if (pending >= size) return; /* cannot happen within the node bound */
        c->ring[tail].item = link;
        tail = c->ring[tail].next;
        ++pending;
    }
    int pop() {
        const int v = c->ring[head].item;
        head = c->ring[head].next;
        --pending;
        return v;
    }
};

void btran_eta_sparse(clu *c, sparsv *in, sparsv *out) {
    const clu_pool *p = c->lusp;
    Ring q{c, c->m + c->etamax + 1};
    for (int k = 0; k < in->nnz; ++k)
        if (c->rowchain[in->ind[k]] >= 0) q.push(c->rowchain[in->ind[k]]);
    /* counting pass: how many entries of each eta will be visited */
    while (q.pending > 0) {
        const int id = q.pop();
        const etalink e = clu_link(p, id);
        const int t = e.etanum;
        if (c->etacnt[t] == 0) {
            const etalink pv = clu_link(p, c->etapiv[t]);
            if (pv.next >= 0) q.push(pv.next);
        }
        if (e.next >= 0 && id != c->etapiv[t]) q.push(e.next);
        c->etacnt[t] += 1;
    }
    int n = scatter_marked(c, in);
    q.head = q.tail = q.pending = 0;
    for (int k = 0; k < in->nnz; ++k)
        if (c->rowchain[in->ind[k]] >= 0) q.push(c->rowchain[in->ind[k]]);
    /* numeric pass: an eta's own position is written when it is complete */
    while (q.pending > 0) {
        const int id = q.pop();
        const etalink e = clu_link(p, id);
        const int t = e.etanum;
        c->etasum[t] += c->dwork[e.epos] * e.evalue;
        if (e.next >= 0 && id != c->etapiv[t]) q.push(e.next);
        if (--c->etacnt[t] == 0) {
            const etalink pv = clu_link(p, c->etapiv[t]);
            const int pos = pv.epos;
            c->dwork[pos] = c->etasum[t];
            c->etasum[t] = 0.0;
            if (pv.next >= 0) q.push(pv.next);
            if (!c->mark[pos]) {
                c->mark[pos] = 1;
                c->list[n++] = pos;
            }
        }
    }
    gather(c, n, out);
}

}  // namespace

void listchg(sparsv *a, sparsv *b) {
    std::swap(a->nnz, b->nnz);
    std::swap(a->ind, b->ind);
    std::swap(a->val, b->val);
    std::swap(a->ndense, b->ndense);
    std::swap(a->nsparse, b->nsparse);
}

int clu_do_ftran(clu *c, sparsv *in, sparsv *out) {
    if (in->nnz == 0) {
        out->nnz = 0;
        return 0;
    }
    const double tol = c->droptol;
    if (c->slackbas == 0) {
        if (in->nnz < 0) {
            listchg(in, out);
            in->nnz = -1;
            dense_l(c, c->lcol, true, out->val);
            dense_u(c, c->ucol, c->prow, c->qcol, false, out->val, in->val);
        } else {
            trisolve(c, c->lcol, nullptr, in, out);
            if (out->nnz == 0) return 0;
            trisolve(c, c->ucol, c->urow, out, in);
            if (in->nnz == 0) {
                out->nnz = 0;
                return 0;
            }
        }
    }
    if (c->neta == 0) {
        listchg(in, out);
        return 0;
    }
    if (eta_dense(c, in)) {
        to_dense_out(c, in, out);
        double *x = out->val;
        for (int t = 0; t < c->neta; ++t) {
            const clu_eta &e = c->eta[t];
            const double v = x[e.pos];
            if (fabs(v) > tol) {
                for (int q = 0; q < e.count; ++q) {
                    const double w = clu_eta_val(c->lusp, &e, q);
                    if (e.ind[q] == e.pos)
                        x[e.pos] = w * v;
                    else
                        x[e.ind[q]] += w * v;
                }
            } else {
                x[e.pos] = 0.0;
            }
        }
        out->nnz = -1;
        return 0;
    }
    int n = scatter_marked(c, in);
    for (int t = 0; t < c->neta; ++t) {
        const clu_eta &e = c->eta[t];
        const double v = c->dwork[e.pos];
        if (v == 0.0) continue;
        c->dwork[e.ind[0]] = clu_eta_val(c->lusp, &e, 0) * v;
        for (int q = 1; q < e.count; ++q) {
            const int i = e.ind[q];
            c->dwork[i] += clu_eta_val(c->lusp, &e, q) * v;
            if (!c->mark[i]) {
                c->mark[i] = 1;
                c->list[n++] = i;
            }
        }
    }
    gather(c, n, out);
    return 0;
}

int clu_do_btran(clu *c, sparsv *in, sparsv *out) {
    if (in->nnz == 0) {
        out->nnz = 0;
        return 0;
    }
    const double tol = c->droptol;
    if (c->neta == 0) {
        listchg(in, out);
    } else if (eta_dense(c, in)) {
        to_dense_out(c, in, out);
        double *x = out->val;
        for (int t = c->neta - 1; t >= 0; --t) {
            const clu_eta &e = c->eta[t];
            double s = 0.0;
            for (int q = 0; q < e.count; ++q) s += clu_eta_val(c->lusp, &e, q) * x[e.ind[q]];
            x[e.pos] = fabs(s) > tol ? s : 0.0;
        }
        out->nnz = -1;
    } else {
        btran_eta_sparse(c, in, out);
    }
    if (c->slackbas != 0) return 0;
    if (out->nnz == 0) return 0;
    if (out->nnz < 0) {
        dense_u(c, c->urow, c->qcol, c->prow, true, out->val, in->val);
        listchg(in, out);
        in->nnz = -1;
        dense_l(c, c->lrow, false, out->val);
        out->nnz = -1;
        return 0;
    }
    trisolve(c, c->urow, c->ucol, out, in);
    if (in->nnz == 0) {
        out->nnz = 0;
        return 0;
    }
    trisolve(c, c->lrow, nullptr, in, out);
    return 0;
}
