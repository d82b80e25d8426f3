/* Primal reductions of the LP presolve: empty and fixed columns, activity
 * bounds, bound tightening, redundant rows, list clean-up and the relaxation
 * of implied bounds. */
#include <algorithm>

#include "lpsolve/lp_presolve_work.h"

namespace kxi_prep {

int rcempty(Work &w)
{
    for (int j = 0; j < w.n; ++j) {
        if (w.ccnt[j] != 0) continue;
        const double c = w.cost[j];
        double v;
        if (c > w.otol) {
            if (w.is_ninf(w.lb[j])) return -(j + 1);
            v = w.lb[j];
        } else if (c < -w.otol) {
            if (w.is_pinf(w.ub[j])) return -(j + 1);
            v = w.ub[j];
        } else if (!w.is_ninf(w.lb[j])) {
            v = w.lb[j];
        } else {
            v = w.ub[j] >= 0.0 ? 0.0 : w.ub[j];
        }
        w.objconst += v * c;
        if (int rc = rec_single(w, j, v)) return rc;
        w.ccnt[j] = kEmpty;
    }
    return 0;
}

void comprmax(Work &w)
{
    for (int i = 0; i < w.m; ++i) {
        double U = -w.rhs[i], L = -w.rhs[i];
        int ku = 0, kl = 0;
        for (const prep_node *p = w.rhead[i]; p; p = p->rnext) {
            const int j = p->col;
            if (j < 0) continue;
            const double a = p->a;
            if (a > 0.0) {
                if (w.is_pinf(w.ub[j])) ++ku;
                else U += a * w.ub[j];
                if (w.is_ninf(w.lb[j])) ++kl;
                else L += a * w.lb[j];
            } else {
                if (w.is_ninf(w.lb[j])) ++ku;
                else U += a * w.lb[j];
                if (w.is_pinf(w.ub[j])) ++kl;
                else L += a * w.ub[j];
            }
        }
        w.U[i] = U;
        w.L[i] = L;
        w.Uinf[i] = ku;
        w.Linf[i] = kl;
    }
}

namespace {

/* FIFO ring of rows, each at most once. */
struct RowQueue {
    Work &w;
    int head = 0, tail = 0, count = 0, wraps = 0;
    explicit RowQueue(Work &work) : w(work) {}
    void push(int i)
    {
        w.queue[tail] = i;
        if (++tail == w.m) tail = 0;
        ++count;
        w.mark[i] = 1;
    }
    int pop()
    {
        const int i = w.queue[head];
        if (++head == w.m) {
            head = 0;
            ++wraps;
        }
        --count;
        w.mark[i] = 0;
        return i;
    }
};

/* Moves the activity figures of column j's rows when one of its bounds
 * goes from `old` to `now`.  A lower bound feeds a row's lowest activity
 * through a positive coefficient and its highest through a negative one; an
 * upper bound the other way round.  An infinite old bound leaves the row's
 * count of infinite terms. */
void shift_bound(Work &w, RowQueue &q, int j, double old, bool was_inf, double now, bool lower)
{
    for (const prep_node *p = w.chead[j]; p; p = p->cnext) {
        if (p->col < 0) continue;
        const int r = p->row;
        const double a = p->a;
        const bool low_side = (a > 0.0) == lower;
        double &act = low_side ? w.L[r] : w.U[r];
        if (was_inf) {
            --(low_side ? w.Linf : w.Uinf)[r];
            act += a * now;
        } else {
            act += a * (now - old);
        }
        if (w.rtype[r] != -2 && !w.mark[r] && w.rcnt[r] >= 0) q.push(r);
    }
}

void raise_lower(Work &w, RowQueue &q, int j, double N)
{
    shift_bound(w, q, j, w.lb[j], w.is_ninf(w.lb[j]), N, true);
    w.lb[j] = N;
}

void lower_upper(Work &w, RowQueue &q, int j, double P)
{
    shift_bound(w, q, j, w.ub[j], w.is_pinf(w.ub[j]), P, false);
    w.ub[j] = P;
}

} // namespace

int bndtitan(Work &w)
{
    if (w.m == 0) return 0;
    RowQueue q(w);
    std::fill(w.mark, w.mark + w.m, 0);
    for (int i = 0; i < w.m; ++i)
        if (w.rcnt[i] >= 0) q.push(i);
    const double ftol = w.ftol;
    while (q.count > 0 && q.wraps < 10) {
        const int i = q.pop();
        if (w.rtype[i] == -2) continue;
        const bool eq = w.rtype[i] == 0;
        if (w.Linf[i] == 0 && w.L[i] > ftol) return i + 1;
        if (eq && w.Uinf[i] == 0 && w.U[i] < -ftol) return i + 1;
        for (const prep_node *p = w.rhead[i]; p; p = p->rnext) {
            const int j = p->col;
            if (j < 0) continue;
            const double a = p->a;
            double lo = 0.0, up = 0.0, lo2 = 0.0, up2 = 0.0;
            bool haslo = false, hasup = false, haslo2 = false, hasup2 = false;
            tbound(a, w.L[i], w.Linf[i], w.lb[j], w.ub[j], w.inf, &lo, &up, &haslo, &hasup);
            if (eq) {
                tbound(-a, -w.U[i], w.Uinf[i], w.lb[j], w.ub[j], w.inf, &lo2, &up2, &haslo2, &hasup2);
                if (haslo2 && (!haslo || lo2 > lo)) lo = lo2, haslo = true;
                if (hasup2 && (!hasup || up2 < up)) up = up2, hasup = true;
            }
            if (haslo && lo > -kBoundLimit && lo > w.lb[j] + 1000.0 * ftol) {
                if (lo > w.ub[j] + ftol) return -(j + 1);
                raise_lower(w, q, j, lo);
            }
            if (hasup && up < kBoundLimit && up < w.ub[j] - 1000.0 * ftol) {
                if (up < w.lb[j] - ftol) return -(j + 1);
                lower_upper(w, q, j, up);
            }
        }
    }
    return 0;
}

int ckbound(Work &w)
{
    for (int j = 0; j < w.n; ++j) {
        if (w.ccnt[j] < 0) continue;
        const double l = w.lb[j], u = w.ub[j];
        if (l > u + w.ftol) return -(j + 1);
        if (!(l > u - w.ftol)) continue;
        const double v = 0.5 * (l + u);
        w.objconst += w.cost[j] * v;
        for (prep_node *p = w.chead[j]; p; p = p->cnext) {
            if (p->col < 0) continue;
            w.rhs[p->row] -= p->a * v;
            --w.rcnt[p->row];
            p->col = -1;
        }
        w.ccnt[j] = kRemoved;
        if (int rc = rec_single(w, j, v)) return rc;
    }
    return 0;
}

void rrempty(Work &w)
{
    for (int i = 0; i < w.m; ++i) {
        const int c = w.rcnt[i];
        if (c == 0) {
            w.rcnt[i] = kEmpty;
            continue;
        }
        if (c < 0 || w.rtype[i] == 0) continue;
        if (!(w.rtype[i] == -2 || (w.Uinf[i] == 0 && w.U[i] < w.ftol))) continue;
        for (prep_node *p = w.rhead[i]; p; p = p->rnext) {
            if (p->col < 0) continue;
            --w.ccnt[p->col];
            p->col = -1;
        }
        w.rcnt[i] = kRemoved;
    }
}

void raempty(Work &w)
{
    for (int j = 0; j < w.n; ++j) {
        prep_node **link = &w.chead[j];
        while (*link) {
            prep_node *p = *link;
            if (p->col < 0) {
                *link = p->cnext;
                push_free(w, p);
            } else {
                link = &p->cnext;
            }
        }
    }
    for (int i = 0; i < w.m; ++i) unlink_dead_in_row(w, i);
}

void mkcbnd(Work &w)
{
    for (int j = 0; j < w.n; ++j)
        if (w.ccnt[j] > 0) w.bstat[j] = w.status_of(j);
}

bool implies_upper(const Work &w, int j, bool own_inf)
{
    const int need = own_inf ? 1 : 0;
    const double l = w.lb[j], u = w.ub[j], tol = w.ftol;
    for (const prep_node *p = w.chead[j]; p; p = p->cnext) {
        if (p->col < 0) continue;
        const int r = p->row;
        const double a = p->a;
        if (w.rtype[r] == -2) continue;
        if (a > 0.0) {
            if (w.Linf[r] == need && u + tol > (own_inf ? 0.0 : l) - w.L[r] / a) return true;
        } else if (a < 0.0 && w.rtype[r] == 0) {
            if (w.Uinf[r] == need && u + tol > (own_inf ? 0.0 : l) - w.U[r] / a) return true;
        }
    }
    return false;
}

bool implies_lower(const Work &w, int j, bool own_inf)
{
    const int need = own_inf ? 1 : 0;
    const double l = w.lb[j], u = w.ub[j], tol = w.ftol;
    for (const prep_node *p = w.chead[j]; p; p = p->cnext) {
        if (p->col < 0) continue;
        const int r = p->row;
        const double a = p->a;
        if (w.rtype[r] == -2) continue;
        if (a < 0.0) {
            if (w.Linf[r] == need && l - tol < (own_inf ? 0.0 : u) - w.L[r] / a) return true;
        } else if (a > 0.0 && w.rtype[r] == 0) {
            if (w.Uinf[r] == need && l - tol < (own_inf ? 0.0 : u) - w.U[r] / a) return true;
        }
    }
    return false;
}

void bkbounds(Work &w)
{
    mkcbnd(w);
    for (int j = 0; j < w.n; ++j) {
        if (w.ccnt[j] <= 0) continue;
        int &st = w.bstat[j];
        if (w.ub[j] < w.ub0[j] - w.ftol && implies_upper(w, j, st == 1)) {
            st = st == 1 ? 3 : 2;
            for (const prep_node *p = w.chead[j]; p; p = p->cnext) {
                if (p->col < 0) continue;
                if (p->a > 0.0) ++w.Uinf[p->row];
                else ++w.Linf[p->row];
            }
        }
        if (w.relax != 1 && w.lb[j] > w.lb0[j] + w.ftol && implies_lower(w, j, st == 2)) {
            st = st == 2 ? 3 : 1;
            for (const prep_node *p = w.chead[j]; p; p = p->cnext) {
                if (p->col < 0) continue;
                if (p->a > 0.0) ++w.Linf[p->row];
                else ++w.Uinf[p->row];
            }
        }
    }
}

} // namespace kxi_prep
