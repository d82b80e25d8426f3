/* Dual reductions of the LP presolve: bounds on the row duals from the
 * columns' reduced-cost conditions, fixing of columns whose reduced cost has
 * a known sign, dominated zero-cost columns, and rows whose nonzero dual
 * makes them equalities. */
#include <algorithm>
#include <cmath>

#include "lpsolve/lp_presolve_work.h"

namespace kxi_prep {

namespace {

/* Active columns by increasing count (stable). */
void order_by_count(Work &w, int *nact)
{
    const int m = w.m;
    int *b = w.bucket;
    std::fill(b, b + m + 2, 0);
    int k = 0;
    for (int j = 0; j < w.n; ++j)
        if (w.ccnt[j] > 0) ++b[std::min(w.ccnt[j], m + 1)], ++k;
    int pos = 0;
    for (int c = 0; c <= m + 1; ++c) {
        const int t = b[c];
        b[c] = pos;
        pos += t;
    }
    for (int j = 0; j < w.n; ++j)
        if (w.ccnt[j] > 0) w.order[b[std::min(w.ccnt[j], m + 1)]++] = j;
    *nact = k;
}

/* Rows of column j gain one infinite term: in the largest activity where
 * the coefficient's sign is `sign`, in the smallest elsewhere. */
void add_inf_terms(Work &w, int j, bool largest_for_positive)
{
    for (const prep_node *p = w.chead[j]; p; p = p->cnext) {
        if (p->col < 0) continue;
        const bool largest = (p->a > 0.0) == largest_for_positive;
        if (largest) ++w.Uinf[p->row];
        else ++w.Linf[p->row];
    }
}

void dcomprmax(Work &w)
{
    for (int j = 0; j < w.n; ++j) {
        double P = -w.cost[j], Q = -w.cost[j];
        int kp = 0, kq = 0;
        for (const prep_node *p = w.chead[j]; p; p = p->cnext) {
            if (p->col < 0) continue;
            const int i = p->row;
            const double a = p->a;
            const double hi = a > 0.0 ? w.yup[i] : w.ylo[i];
            const double lo = a > 0.0 ? w.ylo[i] : w.yup[i];
            if (w.is_pinf(hi) || w.is_ninf(hi)) ++kp;
            else P += a * hi;
            if (w.is_pinf(lo) || w.is_ninf(lo)) ++kq;
            else Q += a * lo;
        }
        w.P[j] = P;
        w.Q[j] = Q;
        w.Pinf[j] = kp;
        w.Qinf[j] = kq;
    }
}

struct ColQueue {
    Work &w;
    int head = 0, tail = 0, count = 0;
    explicit ColQueue(Work &work) : w(work) {}
    void push(int j)
    {
        w.queue[tail] = j;
        if (++tail == w.n) tail = 0;
        ++count;
        w.mark[j] = 1;
    }
    int pop()
    {
        const int j = w.queue[head];
        if (++head == w.n) head = 0;
        --count;
        w.mark[j] = 0;
        return j;
    }
};

/* Moves the reduced-cost bounds of row i's columns when one of the row's
 * dual bounds goes from `old` to `now`: a lower dual bound feeds a column's
 * Q figure through a positive coefficient and its P figure through a
 * negative one, an upper dual bound the other way round. */
void shift_dual_bound(Work &w, ColQueue &q, int i, double old, bool was_inf, double now, bool lower)
{
    for (const prep_node *p = w.rhead[i]; p; p = p->rnext) {
        const int k = p->col;
        if (k < 0) continue;
        const double b = p->a;
        const bool q_side = (b > 0.0) == lower;
        double &fig = q_side ? w.Q[k] : w.P[k];
        if (was_inf) {
            --(q_side ? w.Qinf : w.Pinf)[k];
            fig += b * now;
        } else {
            fig += b * (now - old);
        }
        if (!w.mark[k] && w.dtype[k] != -2) q.push(k);
    }
}

void raise_dual_lower(Work &w, ColQueue &q, int i, double W)
{
    shift_dual_bound(w, q, i, w.ylo[i], w.is_ninf(w.ylo[i]), W, true);
    w.ylo[i] = W;
}

void lower_dual_upper(Work &w, ColQueue &q, int i, double Z)
{
    shift_dual_bound(w, q, i, w.yup[i], w.is_pinf(w.yup[i]), Z, false);
    w.yup[i] = Z;
}

int dbndtitan(Work &w)
{
    if (w.n == 0) return 0;
    ColQueue q(w);
    std::fill(w.mark, w.mark + w.n, 0);
    for (int j = 0; j < w.n; ++j)
        if (w.ccnt[j] >= 0) q.push(j);
    const double ftol = w.ftol;
    while (q.count > 0) {
        const int j = q.pop();
        const int t = w.dtype[j];
        if (t == -2) continue;
        const bool le = t == 0 || t == 1, ge = t == 0 || t == -1;
        if (le && w.Qinf[j] == 0 && w.Q[j] > ftol) return j + 1;
        if (ge && w.Pinf[j] == 0 && w.P[j] < -ftol) return j + 1;
        for (const prep_node *p = w.chead[j]; p; p = p->cnext) {
            if (p->col < 0) continue;
            const int i = p->row;
            const double a = p->a;
            double lo = 0.0, up = 0.0, lo2 = 0.0, up2 = 0.0;
            bool haslo = false, hasup = false, haslo2 = false, hasup2 = false;
            if (le) tbound(a, w.Q[j], w.Qinf[j], w.ylo[i], w.yup[i], w.inf, &lo, &up, &haslo, &hasup);
            if (ge) {
                tbound(-a, -w.P[j], w.Pinf[j], w.ylo[i], w.yup[i], w.inf, &lo2, &up2, &haslo2, &hasup2);
                if (haslo2 && (!haslo || lo2 > lo)) lo = lo2, haslo = true;
                if (hasup2 && (!hasup || up2 < up)) up = up2, hasup = true;
            }
            if (haslo && lo > -kBoundLimit) {
                const double K = w.ylo[i];
                if (w.is_ninf(K) || lo > K + 100.0 * ftol * (std::fabs(K) + 1.0)) {
                    if (lo > w.yup[i] + ftol) return -(i + 1);
                    raise_dual_lower(w, q, i, lo);
                }
            }
            if (hasup && up < kBoundLimit) {
                const double V = w.yup[i];
                if (w.is_pinf(V) || up < V - 100.0 * ftol * (std::fabs(V) + 1.0)) {
                    if (up < w.ylo[i] - ftol) return -(i + 1);
                    lower_dual_upper(w, q, i, up);
                }
            }
        }
    }
    return 0;
}

} // namespace

int dprep(Work &w)
{
    const int n = w.n;
    for (int j = 0; j < n; ++j)
        if (w.ccnt[j] > 0) w.bstat[j] = w.status_of(j);
    int nact = 0;
    order_by_count(w, &nact);

    /* implied upper bounds */
    for (int k = 0; k < nact; ++k) {
        const int j = w.order[k];
        const int st = w.bstat[j];
        if (st != 0 && st != 1) continue;
        if (!implies_upper(w, j, st == 1)) continue;
        w.bstat[j] = st == 0 ? 2 : 3;
        add_inf_terms(w, j, true);
    }
    /* implied lower bounds */
    for (int k = 0; k < nact; ++k) {
        const int j = w.order[k];
        const int st = w.bstat[j];
        if (st != 0 && st != 2) continue;
        if (!implies_lower(w, j, st == 2)) continue;
        w.bstat[j] = st == 0 ? 1 : 3;
        add_inf_terms(w, j, false);
    }
    /* dual row types of the columns */
    for (int j = 0; j < n; ++j) {
        int t = -2;
        if (w.ccnt[j] >= 1) {
            switch (w.bstat[j]) {
            case 3: t = 0; break;
            case 1: t = -1; break;
            case 2: t = 1; break;
            default: t = -2; break;
            }
        }
        w.dtype[j] = t;
    }
    /* dual bounds of the rows */
    for (int i = 0; i < w.m; ++i) {
        if (w.rcnt[i] > 0) {
            w.ylo[i] = -w.inf;
            w.yup[i] = w.rtype[i] == 1 ? 0.0 : w.inf;
        } else {
            w.ylo[i] = 0.0;
            w.yup[i] = 0.0;
        }
    }
    dcomprmax(w);
    if (int rc = dbndtitan(w)) return rc;

    /* reduced-cost fixing */
    for (int j = 0; j < n; ++j) {
        if (w.ccnt[j] <= 0) continue;
        if (w.Pinf[j] == 0 && w.P[j] < -w.otol && !w.is_ninf(w.lb[j])) w.ub[j] = w.lb[j];
        else if (w.Qinf[j] == 0 && w.Q[j] > w.otol && !w.is_pinf(w.ub[j])) w.lb[j] = w.ub[j];
    }
    /* dominated zero-cost columns */
    for (int j = 0; j < n; ++j) {
        if (w.ccnt[j] <= 0 || w.cost[j] != 0.0) continue;
        bool nonneg = true, nonpos = true;
        for (const prep_node *p = w.chead[j]; p; p = p->cnext) {
            if (p->col < 0) continue;
            const bool ineq = w.rtype[p->row] != 0;
            if (!(p->a >= 0.0 && ineq)) nonneg = false;
            if (!(p->a <= 0.0 && ineq)) nonpos = false;
        }
        if (!w.is_ninf(w.lb[j]) && nonneg) w.ub[j] = w.lb[j];
        else if (!w.is_pinf(w.ub[j]) && nonpos) w.lb[j] = w.ub[j];
    }
    /* rows with a nonzero dual */
    for (int i = 0; i < w.m; ++i)
        if (w.rcnt[i] > 0 && (w.ylo[i] > w.ftol || w.yup[i] < -w.ftol)) w.rtype[i] = 0;
    return 0;
}

} // namespace kxi_prep
