/* Markowitz elimination of the built-in LU engine.
 *
 * The active submatrix lives in linked row and column lists of element
 * records carved from the element pool: rows of U are written from the
 * bottom of the pool, columns of L from its top, and the element area grows
 * between them.  Singletons are taken first; the search for the least
 * Markowitz count keeps a short list of equally good candidates that serves
 * several pivot steps.  Deletion is lazy: an element dies by a mark and
 * leaves the other list on that list's next walk.
 *
 * Nodes are named by an id: 2·slot on the index side of the pool (bare
 * nodes, four int slots each) or 2·slot + 1 on the value side (carrier
 * nodes, two double slots each).  Element records take two value-side
 * slots: the packed (row, column) pair and the value. */
#include <math.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>

#include "lu/clu.h"

namespace {

struct CountNode {
    int prev, next;
};

struct Lufac {
    int m = 0;
    clu_pool *p = nullptr;
    double droptol = 0.0;
    int *rcnt = nullptr, *ccnt = nullptr;
    double *cmax = nullptr;
    int *rlist = nullptr, *clist = nullptr;
    CountNode *rnode = nullptr, *cnode = nullptr;
    int *relem = nullptr, *celem = nullptr;
    int *pmap = nullptr;
    int *cand = nullptr, *csort = nullptr;
    int bare = -1, carrier = -1;
    int ucap = 0, ucount = 0;
    int ncand = 4;
    double thr[10] = {};
    double T = 16.0;
    luvec *urow = nullptr, *lcol = nullptr;
};

/* ---- nodes and element records ---- */
struct Pair {
    int a, b;
};

inline Pair vpair(const clu_pool *p, int slot) {
    Pair r;
    memcpy(&r, p->val + slot, sizeof r);
    return r;
}
inline void set_vpair(clu_pool *p, int slot, Pair v) { memcpy(p->val + slot, &v, sizeof v); }

inline int node_next(const Lufac &f, int id) {
    return (id & 1) ? vpair(f.p, id >> 1).a : f.p->ind[id >> 1];
}
inline int node_elem(const Lufac &f, int id) {
    return (id & 1) ? vpair(f.p, id >> 1).b : f.p->ind[(id >> 1) + 1];
}
inline void set_node(Lufac &f, int id, int next, int elem) {
    if (id & 1) {
        set_vpair(f.p, id >> 1, Pair{next, elem});
    } else {
        f.p->ind[id >> 1] = next;
        f.p->ind[(id >> 1) + 1] = elem;
    }
}
inline void set_node_next(Lufac &f, int id, int next) { set_node(f, id, next, node_elem(f, id)); }

inline int erow(const Lufac &f, int e) { return vpair(f.p, e).a; }
inline int ecol(const Lufac &f, int e) { return vpair(f.p, e).b; }
inline double &eval(Lufac &f, int e) { return f.p->val[e + 1]; }
inline void set_rc(Lufac &f, int e, int r, int c) { set_vpair(f.p, e, Pair{r, c}); }
inline void kill_row(Lufac &f, int e) { set_rc(f, e, -1, ecol(f, e)); }
inline void kill_col(Lufac &f, int e) { set_rc(f, e, erow(f, e), -1); }

inline void push_free(Lufac &f, int *list, int id) {
    set_node_next(f, id, *list);
    *list = id;
}

/* Makes c new elements: c bare nodes on the index side, c element records
 * and c carrier nodes on the value side.  1 when the pool has no room. */
int alloc_elm(Lufac &f, int c) {
    clu_pool *p = f.p;
    const long lo = p->low + (p->low & 1);
    const long lodown = p->low - (p->low & 1);
    if (4L * c >= static_cast<long>(p->high) - lodown) return 1;
    const int L = static_cast<int>(lo);
    for (int q = c - 1; q >= 0; --q) {
        const int bslot = L + 4 * q;
        set_node(f, 2 * bslot, f.bare, -1);
        f.bare = 2 * bslot;
    }
    f.carrier = -1;
    for (int q = c - 1; q >= 0; --q) {
        const int rec = L + 2 * q;
        const int cslot = L + 2 * c + 2 * q;
        set_rc(f, rec, -1, -1);
        f.p->val[rec + 1] = 0.0;
        set_node(f, 2 * cslot + 1, f.carrier, rec);
        f.carrier = 2 * cslot + 1;
    }
    p->low = L + 4 * c;
    return 0;
}

/* A new element (r, c, v) at the head of row r's and column c's lists. */
int new_elem(Lufac &f, int r, int c, double v) {
    if (f.carrier < 0 && alloc_elm(f, f.m) != 0) return 4;
    if (f.bare < 0) return 1; /* broken node accounting */
    const int cn = f.carrier;
    f.carrier = node_next(f, cn);
    const int e = node_elem(f, cn);
    const int bn = f.bare;
    f.bare = node_next(f, bn);
    set_rc(f, e, r, c);
    eval(f, e) = v;
    set_node(f, bn, f.relem[r], e);
    f.relem[r] = bn;
    set_node(f, cn, f.celem[c], e);
    f.celem[c] = cn;
    return 0;
}

/* Removes the nodes of one list that the test names, keeping the order of
 * the others; each removed node goes to the sink. */
template <class Dead, class Sink>
void filter_list(Lufac &f, int *head, Dead dead, Sink sink) {
    int prev = -1;
    for (int id = *head; id >= 0;) {
        const int nx = node_next(f, id);
        if (dead(node_elem(f, id))) {
            if (prev < 0)
                *head = nx;
            else
                set_node_next(f, prev, nx);
            sink(id);
        } else {
            prev = id;
        }
        id = nx;
    }
}

/* Removes the dead nodes of one list; they go to the carrier list. */
template <class Dead>
void clean_list(Lufac &f, int *head, Dead dead) {
    filter_list(f, head, dead, [&](int id) { push_free(f, &f.carrier, id); });
}

void rem_empi(Lufac &f, int c) {
    clean_list(f, &f.celem[c], [&](int e) { return erow(f, e) == -1; });
}
void rem_empj(Lufac &f, int r) {
    clean_list(f, &f.relem[r], [&](int e) { return ecol(f, e) == -1; });
}

/* ---- count lists ---- */
/* A node outside every list has prev -2. */
void unlink_count(int *lists, CountNode *nodes, int idx, int k) {
    CountNode &n = nodes[idx];
    if (n.prev == -2) return;
    if (n.prev >= 0)
        nodes[n.prev].next = n.next;
    else if (k >= 0)
        lists[k] = n.next;
    if (n.next >= 0) nodes[n.next].prev = n.prev;
    n.prev = -2;
    n.next = -1;
}
void link_count(int *lists, CountNode *nodes, int idx, int k) {
    CountNode &n = nodes[idx];
    n.prev = -1;
    n.next = lists[k];
    if (n.next >= 0) nodes[n.next].prev = idx;
    lists[k] = idx;
}
void row_out(Lufac &f, int r) { unlink_count(f.rlist, f.rnode, r, f.rcnt[r]); }
void col_out(Lufac &f, int c) { unlink_count(f.clist, f.cnode, c, f.ccnt[c]); }
void row_in(Lufac &f, int r) { link_count(f.rlist, f.rnode, r, f.rcnt[r]); }
void col_in(Lufac &f, int c) { link_count(f.clist, f.cnode, c, f.ccnt[c]); }

/* Pushes every node of a list on the bare list; the list becomes empty. */
void drop_list(Lufac &f, int *head) {
    int id = *head;
    while (id >= 0) {
        const int nx = node_next(f, id);
        push_free(f, &f.bare, id);
        id = nx;
    }
    *head = -1;
}

double col_max(Lufac &f, int c) {
    double mx = 0.0;
    for (int id = f.celem[c]; id >= 0; id = node_next(f, id)) {
        const int e = node_elem(f, id);
        if (erow(f, e) != -1) mx = std::max(mx, fabs(eval(f, e)));
    }
    return mx;
}

/* Room checks of the U and L areas. */
bool u_room(const Lufac &f, long cnt) { return f.ucap - f.ucount >= cnt; }
bool l_room(const Lufac &f, long cnt) { return static_cast<long>(f.p->high) - f.p->low >= cnt; }

/* Reserves cnt L slots below `high`; the record starts there. */
void l_take(Lufac &f, int i, int cnt) {
    f.p->high -= cnt;
    f.lcol[i].count = 0;
    f.lcol[i].ind = f.p->ind + f.p->high + 1;
    f.lcol[i].val = f.p->val + f.p->high + 1;
}
void u_take(Lufac &f, int i) {
    f.urow[i].count = 0;
    f.urow[i].ind = f.p->ind + f.ucount;
    f.urow[i].val = f.p->val + f.ucount;
}
inline void put(luvec &v, int idx, double x) {
    v.ind[v.count] = idx;
    v.val[v.count] = x;
    v.count += 1;
}

/* ---- singletons ---- */
int col_singleton(Lufac &f, int j, int k, int *prow, int *qcol) {
    rem_empi(f, j);
    const int pid = f.celem[j];
    if (pid < 0) return 1;
    const int pe = node_elem(f, pid);
    const int i = erow(f, pe);
    const double a = eval(f, pe);
    if (a == 0.0) return 1; /* an explicit zero never becomes a pivot */
    col_out(f, j);
    row_out(f, i);
    if (!l_room(f, 1)) return 4;
    l_take(f, i, 1);
    put(f.lcol[i], i, 1.0);
    const int cnt = f.rcnt[i] + 1;
    if (!u_room(f, cnt)) return 4;
    u_take(f, i);
    luvec &u = f.urow[i];
    put(u, j, a);
    rem_empj(f, i);
    for (int id = f.relem[i]; id >= 0; id = node_next(f, id)) {
        const int e = node_elem(f, id);
        const int c = ecol(f, e);
        if (e == pe) {
            kill_col(f, e);
            continue;
        }
        if (u.count >= cnt) return 1;
        const double v = eval(f, e);
        put(u, c, v);
        kill_row(f, e);
        if (f.cmax[c] != 0.0 && fabs(v) + f.droptol >= f.cmax[c]) f.cmax[c] = 0.0;
        col_out(f, c);
        f.ccnt[c] -= 1;
        if (f.ccnt[c] < 0) return 1;
        col_in(f, c);
    }
    drop_list(f, &f.relem[i]);
    push_free(f, &f.carrier, pid);
    f.celem[j] = -1;
    f.ucount += cnt;
    prow[k] = i;
    qcol[k] = j;
    f.rcnt[i] = -1;
    f.ccnt[j] = -1;
    return 0;
}

int row_singleton(Lufac &f, int i, int k, int *prow, int *qcol) {
    rem_empj(f, i);
    const int pid = f.relem[i];
    if (pid < 0) return 1;
    const int pe = node_elem(f, pid);
    const int j = ecol(f, pe);
    const double a = eval(f, pe);
    row_out(f, i);
    col_out(f, j);
    kill_row(f, pe);
    if (!u_room(f, 1)) return 4;
    u_take(f, i);
    put(f.urow[i], j, a);
    if (a == 0.0) return 1;
    const int cnt = f.ccnt[j] + 1;
    if (!l_room(f, cnt)) return 4;
    l_take(f, i, cnt);
    luvec &l = f.lcol[i];
    put(l, i, 1.0);
    drop_list(f, &f.relem[i]);
    rem_empi(f, j);
    for (int id = f.celem[j]; id >= 0; id = node_next(f, id)) {
        const int e = node_elem(f, id);
        const int r = erow(f, e);
        if (l.count >= cnt) return 1;
        put(l, r, eval(f, e) / a);
        kill_col(f, e);
        row_out(f, r);
        f.rcnt[r] -= 1;
        if (f.rcnt[r] < 0) return 1;
        row_in(f, r);
    }
    drop_list(f, &f.celem[j]);
    f.ucount += 1;
    prow[k] = i;
    qcol[k] = j;
    f.rcnt[i] = -1;
    f.ccnt[j] = -1;
    return 0;
}

/* ---- pivot search ---- */
struct Search {
    int clen = 0, cpos = 0;
    double A = 0.0;
};

/* Considers one element for the candidate list of the current search. */
inline void consider(Lufac &f, Search &s, int e, double P, double cm, int *best, double *rho, bool lower_a) {
    const double av = fabs(eval(f, e));
    if (!(f.T * av > cm)) return;
    if (P < s.A) {
        *best = e;
        *rho = av / cm;
        s.clen = 0;
        if (lower_a) s.A = P;
    } else if (P == s.A && av / cm > *rho) {
        *best = e;
        *rho = av / cm;
        if (s.clen >= f.m) s.clen = 0;
    }
}

int search(Lufac &f, Search &s, int counter) {
    const int m = f.m;
    s.A = static_cast<double>(m) * m;
    s.clen = 0;
    const bool lower_a = counter < 10;
    for (int kp = 1; kp < m; ++kp) {
        const double k2 = static_cast<double>(kp) * kp;
        if (k2 > s.A) break;
        for (int c = f.clist[kp]; c >= 0; c = f.cnode[c].next) {
            rem_empi(f, c);
            if (f.celem[c] < 0) continue;
            if (f.cmax[c] == 0.0) f.cmax[c] = col_max(f, c);
            int best = -1;
            double rho = 0.0;
            for (int id = f.celem[c]; id >= 0; id = node_next(f, id)) {
                const int e = node_elem(f, id);
                const double P = static_cast<double>(f.rcnt[erow(f, e)]) * kp;
                consider(f, s, e, P, f.cmax[c], &best, &rho, lower_a);
            }
            if (best >= 0) {
                if (s.clen >= m) return 1;
                f.cand[s.clen++] = best;
            }
        }
        if (k2 >= s.A) break;
        for (int r = f.rlist[kp]; r >= 0; r = f.rnode[r].next) {
            rem_empj(f, r);
            if (f.relem[r] < 0) continue;
            int best = -1;
            double rho = 0.0;
            for (int id = f.relem[r]; id >= 0; id = node_next(f, id)) {
                const int e = node_elem(f, id);
                const int c = ecol(f, e);
                if (f.cmax[c] == 0.0) f.cmax[c] = col_max(f, c);
                if (!(f.ccnt[c] < kp)) continue;
                const double P = static_cast<double>(f.ccnt[c]) * kp;
                consider(f, s, e, P, f.cmax[c], &best, &rho, lower_a);
            }
            if (best >= 0) {
                if (s.clen >= m) {
                    printf("\n serious fault in the factor ncand=%u m=%u", static_cast<unsigned>(s.clen),
                           static_cast<unsigned>(m));
                    return 1;
                }
                f.cand[s.clen++] = best;
            }
        }
    }
    return 0;
}

/* Stable counting sort of the candidates by the class of their size
 * relative to the column maximum. */
void sort_candidates(Lufac &f, Search &s) {
    int cnt[11] = {};
    auto cls = [&](int e) {
        const double av = fabs(eval(f, e));
        const double cm = f.cmax[ecol(f, e)];
        for (int q = 0; q < f.ncand - 1; ++q)
            if (f.thr[q] * av > cm) return q;
        return f.ncand - 1;
    };
    for (int k = 0; k < s.clen; ++k) cnt[cls(f.cand[k]) + 1] += 1;
    for (int q = 1; q <= f.ncand; ++q) cnt[q] += cnt[q - 1];
    for (int k = 0; k < s.clen; ++k) f.csort[cnt[cls(f.cand[k])]++] = f.cand[k];
}

bool acceptable(Lufac &f, int e, double A, bool product) {
    const int r = erow(f, e), c = ecol(f, e);
    if (r == -1 || c == -1) return false;
    if (f.rcnt[r] < 0 || f.ccnt[c] < 0) return false;
    if (product && static_cast<double>(f.rcnt[r]) * f.ccnt[c] > A) return false;
    if (!(f.cmax[c] > f.droptol)) return false;
    return f.T * fabs(eval(f, e)) > f.cmax[c];
}

/* Picks the next pivot element: 0 with *pe set, or 1. */
int choose(Lufac &f, Search &s, int *pe) {
    const double mm = static_cast<double>(f.m) * f.m;
    for (int counter = 0;; ++counter) {
        if (s.cpos >= s.clen) {
            if (search(f, s, counter) != 0) return 1;
            sort_candidates(f, s);
            s.cpos = 0;
        }
        for (int q = s.cpos; q < s.clen; ++q) {
            if (acceptable(f, f.csort[q], s.A, true)) {
                *pe = f.csort[q];
                s.cpos = q + 1;
                return 0;
            }
        }
        if (s.A >= mm) return 1;
        for (int q = 0; q < s.clen; ++q) {
            if (acceptable(f, f.csort[q], s.A, false)) {
                *pe = f.csort[q];
                s.cpos = q + 1;
                return 0;
            }
        }
        s.cpos = s.clen;
    }
}

/* ---- elimination ---- */
/* Subtracts mult times the pivot row's (Col false) or pivot column's (Col
 * true) entries from row or column x: the pattern of x is mapped through
 * pmap by the other index, entries that fall below droptol die, fill above
 * it is created; then the map is cleared, the dead elements go to the bare
 * list and x returns to its count list (a column with its new maximum). */
template <bool Col> int update_line(Lufac &f, int x, const luvec &v, double mult) {
    const auto other = [&](int e) { return Col ? erow(f, e) : ecol(f, e); };
    const auto self = [&](int e) { return Col ? ecol(f, e) : erow(f, e); };
    int *head = Col ? &f.celem[x] : &f.relem[x];
    if constexpr (Col) rem_empi(f, x);
    else rem_empj(f, x);
    for (int id = *head; id >= 0; id = node_next(f, id)) {
        const int e = node_elem(f, id);
        f.pmap[other(e)] = e;
    }
    for (int k = 1; k < v.count; ++k) {
        const int o = v.ind[k];
        const int r = Col ? o : x, c = Col ? x : o;
        const double fv = v.val[k] * mult;
        const int e = f.pmap[o];
        if (e >= 0) {
            eval(f, e) -= fv;
            if (fabs(eval(f, e)) < f.droptol) {
                if constexpr (Col) kill_col(f, e);
                else kill_row(f, e);
                f.rcnt[r] -= 1;
                f.ccnt[c] -= 1;
            }
        } else if (fabs(fv) >= f.droptol) {
            const int rc = new_elem(f, r, c, -fv);
            if (rc != 0) {
                /* leave pmap clear before giving up */
                for (int id = *head; id >= 0; id = node_next(f, id)) {
                    const int o2 = other(node_elem(f, id));
                    if (o2 >= 0) f.pmap[o2] = -1;
                }
                for (int k2 = 1; k2 < v.count; ++k2) f.pmap[v.ind[k2]] = -1;
                return rc;
            }
            f.rcnt[r] += 1;
            f.ccnt[c] += 1;
        }
    }
    /* clear the map and move the elements that died here to the bare list */
    double mx = 0.0;
    filter_list(
        f, head,
        [&](int e) {
            const int o = other(e);
            if (o >= 0) f.pmap[o] = -1;
            if (self(e) == -1) return true;
            if constexpr (Col) mx = std::max(mx, fabs(eval(f, e)));
            return false;
        },
        [&](int id) { push_free(f, &f.bare, id); });
    if constexpr (Col) {
        f.cmax[x] = mx;
        if (f.ccnt[x] < 0) return 1;
        col_in(f, x);
    } else {
        if (f.rcnt[x] < 0) return 1;
        row_in(f, x);
    }
    return 0;
}

int update_row(Lufac &f, int r, const luvec &u, double mu) { return update_line<false>(f, r, u, mu); }
int update_col(Lufac &f, int c, const luvec &l, double u) { return update_line<true>(f, c, l, u); }

int eliminate(Lufac &f, int pe, int k, int *prow, int *qcol) {
    const int i = erow(f, pe), j = ecol(f, pe);
    const double a = eval(f, pe);
    row_out(f, i);
    col_out(f, j);
    const int ucnt = f.rcnt[i] + 1, lcnt = f.ccnt[j] + 1;
    if (f.ccnt[j] < f.rcnt[i]) {
        /* U first, updates by rows */
        if (!u_room(f, ucnt)) return 4;
        u_take(f, i);
        luvec &u = f.urow[i];
        put(u, j, a);
        rem_empj(f, i);
        for (int id = f.relem[i]; id >= 0; id = node_next(f, id)) {
            const int e = node_elem(f, id);
            if (e != pe) {
                const int c = ecol(f, e);
                if (u.count >= ucnt) return 1;
                put(u, c, eval(f, e));
                col_out(f, c);
                f.ccnt[c] -= 1;
            }
            kill_row(f, e);
        }
        drop_list(f, &f.relem[i]);
        if (u.count != ucnt) return 1;
        if (!l_room(f, lcnt)) return 4;
        l_take(f, i, lcnt);
        luvec &l = f.lcol[i];
        put(l, i, 1.0);
        const double ainv = 1.0 / a;
        rem_empi(f, j);
        for (int id = f.celem[j]; id >= 0;) {
            const int nx = node_next(f, id);
            const int e = node_elem(f, id);
            const int r = erow(f, e);
            const double mu = eval(f, e) * ainv;
            if (l.count >= lcnt) return 1;
            put(l, r, mu);
            kill_col(f, e);
            push_free(f, &f.bare, id);
            row_out(f, r);
            f.rcnt[r] -= 1;
            const int rc = update_row(f, r, u, mu);
            if (rc != 0) return rc;
            id = nx;
        }
        f.celem[j] = -1;
        for (int q = 1; q < u.count; ++q) {
            const int c = u.ind[q];
            f.cmax[c] = 0.0;
            if (f.ccnt[c] < 0) return 1;
            col_in(f, c);
        }
    } else {
        /* L first, updates by columns */
        if (!l_room(f, lcnt)) return 4;
        l_take(f, i, lcnt);
        luvec &l = f.lcol[i];
        put(l, i, 1.0);
        rem_empi(f, j);
        for (int id = f.celem[j]; id >= 0; id = node_next(f, id)) {
            const int e = node_elem(f, id);
            if (e != pe) {
                const int r = erow(f, e);
                if (l.count >= lcnt) return 1;
                put(l, r, eval(f, e));
                row_out(f, r);
                f.rcnt[r] -= 1;
            }
            kill_col(f, e);
        }
        drop_list(f, &f.celem[j]);
        if (l.count != lcnt) return 1;
        const double ainv = 1.0 / a;
        for (int q = 1; q < l.count; ++q) l.val[q] *= ainv;
        if (!u_room(f, ucnt)) return 4;
        u_take(f, i);
        luvec &u = f.urow[i];
        put(u, j, a);
        rem_empj(f, i);
        for (int id = f.relem[i]; id >= 0;) {
            const int nx = node_next(f, id);
            const int e = node_elem(f, id);
            const int c = ecol(f, e);
            const double uv = eval(f, e);
            if (u.count >= ucnt) return 1;
            put(u, c, uv);
            col_out(f, c);
            kill_row(f, e);
            push_free(f, &f.bare, id);
            f.ccnt[c] -= 1;
            const int rc = update_col(f, c, l, uv);
            if (rc != 0) return rc;
            id = nx;
        }
        f.relem[i] = -1;
        for (int q = 1; q < l.count; ++q) {
            const int r = l.ind[q];
            if (f.rcnt[r] < 0) return 1;
            row_in(f, r);
        }
    }
    f.ucount += ucnt;
    prow[k] = i;
    qcol[k] = j;
    f.rcnt[i] = -1;
    f.ccnt[j] = -1;
    return 0;
}

template <class T>
T *take(memblk *ws, long count) {
    long off = (ws->used + 7) & ~7L;
    const long bytes = static_cast<long>(sizeof(T)) * count;
    if (off + bytes > ws->size) return nullptr;
    ws->used = off + bytes;
    return reinterpret_cast<T *>(ws->base + off);
}

}  // namespace

long clu_lufac_ws_bytes(int m) {
    const long mm = m > 0 ? m : 0;
    /* rcnt, ccnt, cmax, rlist, clist, rnode, cnode, relem, celem, pmap,
     * cand, csort, each rounded to 8 bytes */
    auto r8 = [](long b) { return (b + 7) & ~7L; };
    return r8(4 * mm) * 2 + r8(8 * mm) + r8(4 * mm) * 2 + r8(8 * mm) * 2 + r8(4 * mm) * 5 + 64;
}

double clu_fill_factor(double d, int m) {
    if (m >= 10000) return d;
    if (d >= 30.0 || m >= 3000) return d * sqrt(sqrt(d));
    if (m >= 500) {
        const double e = d * sqrt(d);
        return e * sqrt(sqrt(e));
    }
    return d * d * sqrt(sqrt(d * d));
}

int lufac(int m, int, colrec *col, const int *head, luvec *urow, luvec *lcol, double droptol, int *prow, int *qcol,
          clu_pool *pool, memblk *ws, int ncand) {
    if (m <= 0) return 0;
    /* the columns are checked whole before anything is written */
    long nnz = 0;
    for (int k = 0; k < m; ++k) {
        const colrec &c = col[head[k]];
        if (c.len < 0 || c.len > m) return 1;
        for (int q = 0; q < c.len; ++q)
            if (c.ind[q] < 0 || c.ind[q] >= m) return 1;
        nnz += c.len;
    }
    Lufac f;
    f.m = m;
    f.p = pool;
    f.droptol = droptol;
    f.urow = urow;
    f.lcol = lcol;
    f.ncand = ncand < 1 ? 1 : ncand > 10 ? 10 : ncand;
    for (int q = 0; q < f.ncand; ++q) f.thr[q] = ldexp(1.0, q + 1);
    f.T = f.thr[f.ncand - 1];
    const double ucap = std::max(floor(2.0 * m * clu_fill_factor(static_cast<double>(nnz) / m, m)),
                                 floor(pool->size / 5.0));
    f.ucap = ucap > pool->size ? pool->size : static_cast<int>(ucap);
    pool->low = f.ucap;
    f.ucount = 0;
    f.rcnt = take<int>(ws, m);
    f.ccnt = take<int>(ws, m);
    f.cmax = take<double>(ws, m);
    f.rlist = take<int>(ws, m);
    f.clist = take<int>(ws, m);
    f.rnode = take<CountNode>(ws, m);
    f.cnode = take<CountNode>(ws, m);
    f.relem = take<int>(ws, m);
    f.celem = take<int>(ws, m);
    f.pmap = take<int>(ws, m);
    f.cand = take<int>(ws, m);
    f.csort = take<int>(ws, m);
    if (f.csort == nullptr) return 1;
    for (int q = 0; q < m; ++q) {
        f.relem[q] = f.celem[q] = f.pmap[q] = -1;
        f.rlist[q] = f.clist[q] = -1;
        f.rnode[q] = f.cnode[q] = CountNode{-2, -1};
    }
    if (nnz + m > pool->size || alloc_elm(f, static_cast<int>(nnz + m)) != 0) return 4;
    for (int q = 0; q < m; ++q) f.rcnt[q] = -1;
    for (int k = 0; k < m; ++k) {
        const colrec &c = col[head[k]];
        f.ccnt[k] = c.len - 1;
        f.cmax[k] = 0.0;
        for (int q = 0; q < c.len; ++q) {
            const int r = c.ind[q];
            f.rcnt[r] += 1;
            if (new_elem(f, r, k, c.val[q]) != 0) return 4;
            f.cmax[k] = std::max(f.cmax[k], fabs(c.val[q]));
        }
    }
    for (int q = 0; q < m; ++q) {
        if (f.rcnt[q] < 0 || f.rcnt[q] >= m) return 1;
        row_in(f, q);
        if (f.ccnt[q] < 0) return 1;
        col_in(f, q);
    }
    Search s;
    int k = 0;
    while (k < m) {
        while (f.clist[0] >= 0 && k < m) {
            const int rc = col_singleton(f, f.clist[0], k, prow, qcol);
            if (rc != 0) return rc;
            ++k;
        }
        if (k < m && f.rlist[0] >= 0) {
            const int rc = row_singleton(f, f.rlist[0], k, prow, qcol);
            if (rc != 0) return rc;
            ++k;
            continue;
        }
        if (k == m) break;
        int pe = -1;
        if (choose(f, s, &pe) != 0) return 1;
        const int rc = eliminate(f, pe, k, prow, qcol);
        if (rc != 0) return rc;
        ++k;
    }
    pool->low = f.ucount;
    return 0;
}
