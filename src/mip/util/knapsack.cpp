/* Bounded knapsack: greedy fill with the Dantzig bound, one exchange step,
 * a reduction by bound tests, then a dynamic programme over a list of
 * (weight, profit) states whose best state is traced back by searching
 * matching predecessors (no back pointers are stored). */
#include "mip/util/knapsack.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "mip/util/bnb_timelapsed.h"

namespace {

#if defined(KORVA_TEST_HOOKS)
long g_sorts = 0;
#endif

constexpr int kKnapLocation = 5;

int time_stop(KXmodel model, lt_time start, double limit)
{
    if (limit <= -2.0) return 0;
    const int r = bnb_timelapsed(model, start, kKnapLocation, 1, limit);
    return r > 0 ? KXERR_TIME_LIMIT : r < 0 ? KXERR_USER_INTERRUPT : 0;
}

inline int bound_of(const int *upper, int id) { return upper ? upper[id] : 1; }

/* States of the programme, numbered from 1: state s lives at index s - 1. */
struct States {
    double *w, *p;
    int *next, *creator;
};

} // namespace

extern "C" {

int compare_real_key(const void *a, const void *b)
{
    const double ka = *static_cast<const double *>(a), kb = *static_cast<const double *>(b);
    return ka > kb ? 1 : ka < kb ? -1 : 0;
}

int kxknap_part(int u, int t)
{
    if (u < 1 || t < 0) return 0;
    if (t == 0) return 1;
    if (t > 30) return 0;
    const int pw = 1 << t;
    if (pw > u) return 0;
    return std::min(pw, u - pw + 1);
}

int kxknap(KXmodel model, int count, const double *weight, const double *profit, const int *upper, int *list,
           double capacity, double time_limit, double cap_tol, double round_off, int *amount, double *best_value,
           double *best_bound, int limit, double *dwork, int *iwork, lt_time start)
{
    *best_value = 0.0;
    *best_bound = 0.0;
    if (count < 1) return 0;
    for (int k = 0; k < count; ++k) amount[list[k]] = 0;
    /* a negative capacity admits no selection */
    if (capacity < 0.0) {
        *best_value = -1.0;
        return 0;
    }

    /* 2. filter and key */
    int kept = 0, len = count;
    bool ordered = true;
    double prev = -1e30;
    while (kept < len) {
        const int id = list[kept];
        if ((upper && upper[id] < 1) || profit[id] <= 0.0) {
            amount[id] = 0;
            std::swap(list[kept], list[len - 1]);
            --len;
            continue;
        }
        if (kept + 1 >= limit) {
            *best_value = -1.0;
            return 0;
        }
        const double key = -profit[id] / weight[id];
        dwork[2 * kept] = key;
        dwork[2 * kept + 1] = id;
        if (key < prev) ordered = false;
        prev = key;
        ++kept;
    }
    /* 3. order by descending ratio */
    if (kept == 0) return 0;
    if (!ordered) {
#if defined(KORVA_TEST_HOOKS)
        ++g_sorts;
#endif
        std::qsort(dwork, static_cast<size_t>(kept), 2 * sizeof(double), compare_real_key);
        for (int k = 0; k < kept; ++k) list[k] = static_cast<int>(dwork[2 * k + 1]);
    }
    /* 4. */
    if (int rc = time_stop(model, start, time_limit)) return rc;

    /* 5. greedy fill */
    double r = capacity;
    const double tau = (capacity + 10.0) * cap_tol;
    double P = 0.0, B = 0.0;
    int crit = -1;
    double saved_P = 0.0, saved_r = 0.0, rho = 0.0;
    for (int pos = 0; pos < kept; ++pos) {
        const int id = list[pos];
        const int U = bound_of(upper, id);
        const double w = weight[id], p = profit[id];
        double amt;
        if (w * U <= r + tau) {
            amt = U;
        } else {
            const double f = r / w;
            const int q = static_cast<int>(f + 0.5);
            /* a rounded amount only when it uses the residual up to the
             * tolerance; any other fraction makes the item critical */
            if (q != 0 && w * q <= r + tau && w * q >= r - tau) {
                amt = q;
                saved_r = 0.0;
            } else {
                amt = f;
                if (crit < 0) {
                    crit = pos;
                    B += p * f;
                    saved_P = P;
                    saved_r = r;
                    rho = p / w;
                }
            }
        }
        const int x = static_cast<int>(amt + round_off);
        amount[id] = x;
        r -= w * x;
        P += p * x;
        if (crit < 0) B += p * x;
    }

    /* 6. greedy results and the exchange step */
    if (crit < 0) {
        *best_value = *best_bound = P;
        return 0;
    }
    *best_bound = B;
    int exch = -1; /* the item that gave up one unit in the exchange */
    if (crit > 0) {
        const int k = list[crit];
        const int xk = amount[k];
        const double need = (xk + 1) * weight[k] - saved_r;
        int e = -1;
        for (int pos = 0; pos < crit; ++pos) {
            const int id = list[pos];
            if (weight[id] < need || amount[id] <= 0 || !(profit[id] < profit[k])) continue;
            if (e < 0 || profit[id] < profit[e]) e = id;
        }
        const bool room = !upper || xk + 1 <= upper[k];
        if (e >= 0 && room) {
            const double np = saved_P + (xk + 1) * profit[k] - profit[e];
            if (np >= P) {
                amount[e] -= 1;
                amount[k] = xk + 1;
                exch = e;
                P = np;
                double res = saved_r + weight[e] - (xk + 1) * weight[k];
                for (int pos = crit + 1; pos < kept; ++pos) {
                    const int id = list[pos];
                    const double w = weight[id];
                    int x = 0;
                    if (!upper) {
                        x = w <= res ? 1 : 0;
                    } else {
                        const int U = upper[id];
                        x = U * w <= res ? U : std::max(0, static_cast<int>(res / w));
                    }
                    amount[id] = x;
                    res -= x * w;
                    P += x * profit[id];
                }
            }
        }
    }
    *best_value = P;
    if (P >= B) return 0;

    /* 7. reduction: set aside the items whose amount the bound decides.
     * Layout afterwards: free items, items fixed before the critical one,
     * items fixed after it, then the items dropped in step 2. */
    double F = 0.0, FW = 0.0;
    int nfree = 0, nfb = 0;
    /* the fixed items are gathered at the back of the kept range, in two
     * passes so that the free items keep their order at the front */
    int *fixed_mark = iwork; /* scratch: 1 when set aside before, 2 after */
    for (int pos = 0; pos < kept; ++pos) fixed_mark[pos] = 0;
    for (int pos = 0; pos < kept; ++pos) {
        const int id = list[pos];
        if (pos < crit) {
            if ((B - profit[id]) + weight[id] * rho < P + 1e-10) {
                /* the exchange item is fixed at its greedy amount: the
                 * bound test speaks of the greedy selection */
                const int fx = id == exch ? amount[id] + 1 : amount[id];
                F += fx * profit[id];
                FW += fx * weight[id];
                fixed_mark[pos] = 1;
                ++nfb;
            }
        } else if (pos > crit && amount[id] == 0) {
            if (profit[id] + B - weight[id] * rho < P) fixed_mark[pos] = 2;
        }
    }
    /* stable partition: free, fixed-before, fixed-after; the sort records
     * are no longer needed, so the double area is the scratch copy */
    {
        int w = 0;
        int crit_pos_free = -1;
        for (int pass = 0; pass < 3; ++pass)
            for (int pos = 0; pos < kept; ++pos)
                if (fixed_mark[pos] == pass) {
                    if (pass == 0 && pos == crit) crit_pos_free = w;
                    dwork[w++] = list[pos];
                }
        for (int pos = 0; pos < kept; ++pos) {
            if (fixed_mark[pos] == 0) ++nfree;
            list[pos] = static_cast<int>(dwork[pos]);
        }
        (void)crit_pos_free;
    }
    const double Q = capacity - FW;
    const double T = P - F;

    /* 8. dynamic programme over the free items */
    States st{dwork, dwork + limit, iwork, iwork + limit};
    auto W = [&](int s) -> double & { return st.w[s - 1]; };
    auto Pr = [&](int s) -> double & { return st.p[s - 1]; };
    auto Nx = [&](int s) -> int & { return st.next[s - 1]; };
    auto Cr = [&](int s) -> int & { return st.creator[s - 1]; };
    if (limit < 2) {
        *best_value = -1.0;
        return 0;
    }
    W(1) = 0.0, Pr(1) = 0.0, Nx(1) = 2, Cr(1) = 0;
    W(2) = 0.0, Pr(2) = 0.0, Nx(2) = 0, Cr(2) = 0;
    int nstates = 2;
    double Wi = 0.0, Pi = 0.0;
    const double qtol = Q + (std::fabs(Q) + 1.0) * cap_tol;
    for (int i = 0; i < nfree; ++i) {
        if (i % 100 == 0) {
            if (int rc = time_stop(model, start, time_limit)) return rc;
        }
        const int id = list[i];
        const double wi = weight[id], pi = profit[id];
        double ratio = 0.0, R = 0.0;
        if (i < crit) {
            ratio = rho;
            R = (B - F) - ((Q - Wi) * rho + Pi);
        } else {
            ratio = pi / wi;
        }
        Wi += amount[id] * wi;
        Pi += amount[id] * pi;
        const double qw = Q / wi;
        const int cap_u = qw >= 2147483647.0 ? 2147483647 : static_cast<int>(qw);
        const int U = std::min(bound_of(upper, id), cap_u);
        if (U < 1) continue;
        for (int t = 0;; ++t) {
            const int m = kxknap_part(U, t);
            if (m == 0) break;
            const double mw = m * wi, mp = m * pi;
            int prev_s = 1;
            int cur = Nx(1);
            for (int s = Nx(1); s != 0; s = Nx(s)) {
                const double ws = W(s), ps = Pr(s);
                if (!(T <= (Q - ws) * ratio + R + ps) || !(ws + mw <= qtol)) continue;
                const double nw = ws + mw, np = ps + mp;
                while (cur != 0 && W(cur) > nw) {
                    prev_s = cur;
                    cur = Nx(cur);
                }
                if (cur != 0 && Pr(cur) >= np) continue;
                if (nstates >= limit) {
                    *best_value = -1.0;
                    return 0;
                }
                const int ns = ++nstates;
                W(ns) = nw, Pr(ns) = np, Cr(ns) = i + 1;
                Nx(ns) = cur;
                Nx(prev_s) = ns;
                prev_s = ns;
            }
        }
    }

    /* 9. best state and trace back */
    int best = Nx(1);
    for (int s = Nx(1); s != 0; s = Nx(s))
        if (Pr(s) > Pr(best)) best = s;
    if (Pr(best) <= T) {
        *best_value = *best_bound = P;
        return 0;
    }
    for (int pos = nfree; pos < nfree + nfb; ++pos)
        if (list[pos] == exch) amount[exch] += 1;
    const double wstar = W(best), pstar = Pr(best);
    int c = best;
    for (int i = nfree - 1; i >= 0; --i) {
        const int id = list[i];
        amount[id] = 0;
        if (Cr(c) != i + 1 || W(c) == 0.0) continue;
        const double wi = weight[id], pi = profit[id];
        const double qw = Q / wi;
        const int cap_u = qw >= 2147483647.0 ? 2147483647 : static_cast<int>(qw);
        const int U = std::min(bound_of(upper, id), cap_u);
        const double w = W(c), p = Pr(c);
        int pick = 0, pick_m = 0;
        double pick_score = 0.0;
        bool exact = false;
        for (int t = Nx(c); t != 0 && !exact; t = Nx(t)) {
            if (Cr(t) > i) continue;
            const double d = (w - W(t)) / wi + 0.9;
            if (!(d >= 0.0 && d < 2147482647.0)) continue;
            const int m0 = std::min(U, static_cast<int>(d + 1e-6));
            for (int m = m0; m >= m0 - 2 && m >= 1; --m) {
                const double score = std::max(0.0, (m * wi + W(t) - w) / (std::fabs(wstar) + 1.0)) +
                                     std::max(0.0, (p - (m * pi + Pr(t))) / (std::fabs(pstar) + 1.0));
                if (score <= 0.0) {
                    pick = t, pick_m = m, exact = true;
                    break;
                }
                if (pick == 0 || score < pick_score) pick = t, pick_m = m, pick_score = score;
            }
        }
        if (pick == 0) {
            *best_value = -1.0;
            return 0;
        }
        amount[id] = pick_m;
        c = pick;
    }
    *best_value = *best_bound = F + pstar;
    return 0;
}

int bnb_simple_knap_solver(KXmodel model, int sense, int n, const double *coef, const double *cost, const int *upper,
                           double rhs, double time_limit, double zero_tol, double cap_tol, double round_off,
                           double *solution, double *dwork, int *iwork, int dsize, int isize, double *objective,
                           int *status, lt_time start)
{
    *status = KNAP_SOLVED;
    if (n < 0) n = 0;
    const long long n2 = 2LL * n;
    if (isize < n2 + 100 && n2 + 100 < (dsize - n2) / 2) {
        /* the int area is carved from the front of the double area */
        const int W = static_cast<int>((dsize - n2) / 4);
        iwork = reinterpret_cast<int *>(dwork);
        isize = 2 * W;
        dwork += W;
        dsize -= W;
    }
    if (std::min(dsize, isize) - n2 < 100) {
        *status = KNAP_SHORT_WORK;
        return 0;
    }
    *objective = 0.0;
    const double sgn = sense < 0 ? -1.0 : 1.0;
    double feastol = 1e-7;
    if (model) (void)KXgetModelDouParameter(model, KX_DPARAM_SOLVER_FEASTOL, &feastol);

    double *kprofit = dwork, *kweight = dwork + n;
    int *amount = iwork, *list = iwork + n;
    double cap = sgn * rhs;
    for (int j = 0; j < n; ++j) {
        solution[j] = 0.0;
        amount[j] = 0;
        const double c = sgn * coef[j];
        const int U = bound_of(upper, j);
        if (c < 0.0) {
            cap -= c * U;
            kweight[j] = -c;
            kprofit[j] = cost[j];
        } else {
            kweight[j] = c;
            kprofit[j] = -cost[j];
        }
        if (std::fabs(cost[j]) <= zero_tol) kprofit[j] = 0.0;
    }
    /* obvious columns go to the back of the list */
    int front = 0, back = n;
    for (int j = n - 1; j >= 0; --j) {
        const int U = bound_of(upper, j);
        if (kprofit[j] <= 0.0) {
            amount[j] = 0;
            list[--back] = j;
        } else if (kweight[j] == 0.0) {
            if (U > 2147482647) {
                *status = KNAP_NO_SOLUTION;
                return 0;
            }
            amount[j] = U;
            list[--back] = j;
        }
    }
    for (int j = 0; j < n; ++j)
        if (kprofit[j] > 0.0 && kweight[j] != 0.0) list[front++] = j;
    for (int k = back; k < n; ++k) cap -= kweight[list[k]] * amount[list[k]];

    if (int rc = time_stop(model, start, time_limit)) return rc;
    if (cap < 0.0) {
        if (cap < -(std::fabs(rhs) + 1.0) * feastol) {
            *status = KNAP_NO_SOLUTION;
            return 0;
        }
        cap = 0.0;
    }
    const int limit = static_cast<int>((std::min(dsize, isize) - n2) / 2);
    double bv = 0.0, bb = 0.0;
    const int rc = kxknap(model, front, kweight, kprofit, upper, list, cap, time_limit, cap_tol, round_off, amount, &bv,
                          &bb, limit, dwork + n2, iwork + n2, start);
    if (rc) return rc;
    if (bv == -1.0) {
        *status = KNAP_STATE_LIMIT;
        return 0;
    }
    double obj = 0.0, act = 0.0;
    for (int j = 0; j < n; ++j) {
        const double c = sgn * coef[j];
        const double x = c < 0.0 ? bound_of(upper, j) - amount[j] : amount[j];
        solution[j] = x;
        obj += cost[j] * x;
        act += c * x;
    }
    *objective = obj;
    const double thr = std::min(0.1, 2.0 * (std::fabs(rhs) + 1.0) * feastol);
    if (act > sgn * rhs + thr) *status = KNAP_NO_SOLUTION;
    return 0;
}

#if defined(KORVA_TEST_HOOKS)
long kxi_test_knap_sorts(int reset)
{
    const long n = g_sorts;
    if (reset) g_sorts = 0;
    return n;
}
#endif

} // extern "C"
