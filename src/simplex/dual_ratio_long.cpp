/* Long-step (bound-flipping) dual ratio tests of the three dual phases.
 *
 * The leaving position lies beyond one of its bounds.  Every nonbasic
 * variable whose reduced cost reaches zero somewhere along the dual step is
 * a breakpoint, keyed by that step; the breakpoints go into a binary heap
 * held at the front of the instance's queue block and are popped in step
 * order only as far as the pass needs.  A popped breakpoint whose whole
 * range fits into the remaining infeasibility of the leaving row is passed
 * (its variable flips to the other bound); the one where the row would turn
 * feasible enters.  Each popped record is stored in the heap slot the pop
 * freed, so after the pass the tail of the block holds the popped records,
 * the first popped at the highest slot.
 *
 * Phases 1 and 2 key by the positive step (smallest key on top); phase 3
 * works in its sign form, where the keys of dual feasible breakpoints are
 * negative and the heap keeps the largest key on top.
 *
 * The pivot row is read from the index list of alpharow or, when it is held
 * densely (dense 1), from its values over all n + m variables. */
#include <cmath>

#include "simplex/dual.h"
#include "simplex/dual_prof.h"
#include "simplex/spx_trace.h"

namespace {

kxi_brk *queue(glp *g) { return static_cast<kxi_brk *>(g->flipq); }

/* Flip list kept behind the heap in the same block (n + m entries). */
int32_t *fliplist(glp *g) { return reinterpret_cast<int32_t *>(queue(g) + (g->n + g->m)); }

/* x comes before y in the heap: the smaller key, or with Max the larger. */
template <bool Max> bool before(const kxi_brk &x, const kxi_brk &y) { return Max ? x.key > y.key : x.key < y.key; }

/* A new record moves up while it strictly beats its parent. */
template <bool Max> void heap_push(kxi_brk *h, int *len, kxi_brk b)
{
    int k = (*len)++;
    while (k > 0) {
        const int p = (k - 1) / 2;
        if (!before<Max>(b, h[p])) break;
        h[k] = h[p];
        k = p;
    }
    h[k] = b;
}

/* Takes the top record; the last one moves into the root and sinks: the
 * better child (the right one on equal keys) comes up while it strictly
 * beats the moved record. */
template <bool Max> kxi_brk heap_pop(kxi_brk *h, int *len)
{
    const kxi_brk top = h[0];
    const kxi_brk last = h[--(*len)];
    const int n = *len;
    int k = 0;
    for (;;) {
        const int l = 2 * k + 1, r = l + 1;
        if (l >= n) break;
        int c = l;
        if (r < n && !before<Max>(h[l], h[r])) c = r;
        if (!before<Max>(h[c], last)) break;
        h[k] = h[c];
        k = c;
    }
    if (n > 0) h[k] = last;
    return top;
}

/* One long-step test in progress. */
struct LongStep {
    glp *g;
    int phase;  /* 1, 2 or 3 */
    int dense;  /* 1: alpharow holds values by variable */
    double sgn; /* +1 when the leaving variable goes to its upper bound */
    double eps, h, eps3;
    kxi_brk *hp;
    int len = 0;     /* records in the heap */
    int queued = 0;  /* records queued in all */
    double amax = 0.0;

    LongStep(glp *glp_, int phase_, int dense_, double sgn_)
        : g(glp_), phase(phase_), dense(dense_), sgn(sgn_), hp(queue(glp_))
    {
        eps = g->oscaleps ? g->ceps * g->oscal : g->ceps;
        h = 0.995 * eps;
        eps3 = g->ceps > 1e-8 ? g->ceps : 1e-8;
    }

    void push(kxi_brk b)
    {
        if (phase == 3) heap_push<true>(hp, &len, b);
        else heap_push<false>(hp, &len, b);
        ++queued;
    }
    /* Pops the top record into the slot the pop freed; returns that slot. */
    int pop()
    {
        const kxi_brk b = phase == 3 ? heap_pop<true>(hp, &len) : heap_pop<false>(hp, &len);
        hp[len] = b;
        return len;
    }

    /* Calls f(j, v) for every entry v of the pivot row, j its variable. */
    template <class F> void each_entry(F f) const
    {
        const sparsv &row = g->alpharow;
        if (dense == 1) {
            const int N = g->n + g->m;
            for (int j = 0; j < N; ++j)
                if (row.val[j] != 0.0) f(j, row.val[j]);
        } else {
            for (int k = 0; k < row.nnz; ++k) f(row.ind[k], row.val[k]);
        }
    }

    /* called once per entry of the pivot row: inlined into the pass */
    [[gnu::always_inline]] inline bool key_phase1(int j, double a, double *key) const;
    [[gnu::always_inline]] inline bool key_phase2(int j, double a, double *key) const;
    [[gnu::always_inline]] inline bool key_phase3(int j, double v, double *key);
    template <int Phase, bool Dense> void collect_pass();
    void collect();
    void fixed_fallback();
    int pass_phase1(double w);
    int pass_bounded(double delta);
    int small_pivot(int enter);
    void finish(int enter);
};

/* Phase-1 key of the oriented entry a of nonbasic j: dual infeasibilities
 * are breakpoints where they turn feasible. */
inline bool LongStep::key_phase1(int j, double a, double *key) const
{
    const int s = g->cbas[j];
    const double d = g->dj[j];
    const double piv = g->pvteps;
    if (s == CBAS_FIXED || g->clb[j] == g->cub[j]) return false;
    if (a > piv) {
        if (s == CBAS_LOWER && d >= -eps) *key = (d + h) / a;
        else if (s == CBAS_FREE && d > eps) *key = (d - h) / a;
        else if (s == CBAS_FREE && d >= -eps) *key = (d + h) / a;
        /* the mirror of a lower-bounded one below -eps: no lower bound */
        else if (s == CBAS_UPPER && d > eps && !(g->clb[j] > -1e30)) *key = (d - h) / a;
        else return false;
        return true;
    }
    if (a < -piv) {
        if (s == CBAS_UPPER && d <= eps) *key = (d - h) / a;
        else if (s == CBAS_LOWER && d < -eps) *key = (d + h) / a;
        else if (s == CBAS_FREE && d < -eps) *key = (d + h) / a;
        else if (s == CBAS_FREE && d <= eps) *key = (d - h) / a;
        else return false;
        return true;
    }
    return false;
}

/* Phase-2 key of the oriented entry a of nonbasic j.  A dual infeasible
 * reduced cost gets key 0 and so comes first. */
inline bool LongStep::key_phase2(int j, double a, double *key) const
{
    const int s = g->cbas[j];
    const double d = g->dj[j];
    const double piv = g->pvteps;
    if (a > piv) {
        if (s == CBAS_LOWER) *key = d >= -eps ? (d + h) / a : 0.0;
        else if (s == CBAS_UPPER && d > eps) *key = 0.0;
        else if (s == CBAS_FREE) *key = (d >= -eps && d <= eps) ? (d + h) / a : 0.0;
        else return false;
        return true;
    }
    if (a < -piv) {
        if (s == CBAS_UPPER) *key = d <= eps ? (d - h) / a : 0.0;
        else if (s == CBAS_LOWER && d < -eps) *key = 0.0;
        else if (s == CBAS_FREE) *key = (d >= -eps && d <= eps) ? (d - h) / a : 0.0;
        else return false;
        return true;
    }
    return false;
}

/* Phase-3 key of the stored entry v of nonbasic j.  In the sign form a
 * variable at its lower bound has its entry negated when the leaving
 * variable goes up, one at its upper bound when it goes down, a free one
 * gets -|v|; every entry below -pvteps is a candidate, whatever its status,
 * keyed by (d + eps3)/a with d the reduced cost taken with the sign of a
 * variable at its lower bound (free: (eps3 - |d|)/a).  The largest key is
 * the smallest step. */
inline bool LongStep::key_phase3(int j, double v, double *key)
{
    const int s = g->cbas[j];
    double a = v, d = g->dj[j];
    if (s == CBAS_FREE) {
        a = -std::fabs(v);
    } else if (s == CBAS_LOWER) {
        if (sgn > 0.0) a = -v;
    } else if (s == CBAS_UPPER) {
        if (sgn < 0.0) a = -v;
        d = -d;
    }
    if (a > amax) amax = a;
    if (!(a < -g->pvteps)) return false;
    *key = s == CBAS_FREE ? (eps3 - std::fabs(d)) / a : (d + eps3) / a;
    return true;
}

/* One pass over the pivot row for one phase and one row form: the phase
 * is fixed at compile time, so the key function and the heap direction are
 * resolved once, not per entry. */
template <int Phase, bool Dense> void LongStep::collect_pass()
{
    const sparsv &row = g->alpharow;
    const int32_t *cbas = g->cbas;
    const auto entry = [&](int j, double v) [[gnu::always_inline]] {
        if (cbas[j] >= 0) return;
        double key;
        bool ok;
        if constexpr (Phase == 3) {
            ok = key_phase3(j, v, &key);
        } else {
            const double a = sgn * v;
            if (std::fabs(a) > amax) amax = std::fabs(a);
            if constexpr (Phase == 1) ok = key_phase1(j, a, &key);
            else ok = cbas[j] != CBAS_FIXED && key_phase2(j, a, &key);
        }
        if (ok) {
            heap_push<Phase == 3>(hp, &len, kxi_brk{key, v, j});
            ++queued;
        }
    };
    if constexpr (Dense) {
        const int N = g->n + g->m;
        const double *val = row.val;
        for (int j = 0; j < N; ++j)
            if (val[j] != 0.0) entry(j, val[j]);
    } else {
        const int32_t *ind = row.ind;
        const double *val = row.val;
        const int nnz = row.nnz;
        for (int k = 0; k < nnz; ++k) entry(ind[k], val[k]);
    }
}

void LongStep::collect()
{
    if (dense == 1) {
        if (phase == 1) collect_pass<1, true>();
        else if (phase == 2) collect_pass<2, true>();
        else collect_pass<3, true>();
    } else {
        if (phase == 1) collect_pass<1, false>();
        else if (phase == 2) collect_pass<2, false>();
        else collect_pass<3, false>();
    }
}

/* Nothing queued and the leaving variable is a fixed structural: its row
 * can only be served by a fixed slack, which then enters. */
void LongStep::fixed_fallback()
{
    const double shift = phase == 3 ? eps3 : h;
    each_entry([&](int j, double v) {
        if (j >= g->n && g->cbas[j] == CBAS_FIXED && std::fabs(v) > g->pvteps)
            push(kxi_brk{(std::fabs(g->dj[j]) + shift) / std::fabs(v), v, j});
    });
}

/* Phase 1: passes the breakpoints while the slope of the sum of the dual
 * infeasibilities stays below -ceps; returns the slot of the entering
 * record or -1. */
int LongStep::pass_phase1(double w)
{
    double slope = -std::fabs(w);
    int enter = -1, pend = -1;
    while (slope < -g->ceps && len > 0) {
        const int at = pop();
        const kxi_brk &b = hp[at];
        if (pend >= 0 && std::fabs(b.key) > std::fabs(hp[pend].key)) {
            slope += std::fabs(hp[pend].a);
            if (slope >= -g->ceps) {
                enter = pend;
                break;
            }
            pend = -1;
        }
        const int s = g->cbas[b.j];
        if (s == CBAS_LOWER) {
            if (g->cub[b.j] >= 1e30) slope += std::fabs(b.a);
        } else if (s == CBAS_UPPER) {
            if (!(g->clb[b.j] > -1e30)) slope += std::fabs(b.a);
        } else {
            slope += std::fabs(b.a);
            if (s == CBAS_FREE) pend = at;
        }
        enter = at;
    }
    return enter;
}

/* Phases 2 and 3: the leaving row lies |delta| beyond its bound.  A popped
 * breakpoint with step t = rest/|a| is passed when its range does not
 * exceed t (rest falls by range |a|) and enters when its range does; the
 * last record in the queue enters.  Phase 2 stops popping once the row is
 * feasible within reps; phase 3 also stops at any step t >= 0.01 bndinf,
 * so no variable is flipped onto a cut bound.  Returns the slot of the
 * entering record or -1. */
int LongStep::pass_bounded(double delta)
{
    const double big = phase == 3 ? 0.01 * g->bndinf : HUGE_VAL;
    double rest = std::fabs(delta);
    int enter = -1;
    while (len > 0) {
        if (phase == 2 && !(rest > g->reps)) break;
        enter = pop();
        const kxi_brk &b = hp[enter];
        if (len == 0) break;
        const double range = g->cub[b.j] - g->clb[b.j];
        const double t = std::fabs(rest / b.a);
        if (t < range || t >= big) break;
        rest -= range * std::fabs(b.a);
    }
    return enter;
}

/* Phases 1 and 2: a tiny entering pivot gives way to a larger one popped
 * before it (nearest first); the flips then shrink to the records popped
 * before the new one.  Returns the slot of the entering record. */
int LongStep::small_pivot(int enter)
{
    if (phase == 3) return enter;
    for (int k = enter + 1; k < queued && std::fabs(hp[enter].a) <= 0.1 * g->piv_bigtol; ++k) {
        if (!(std::fabs(hp[k].a) > std::fabs(hp[enter].a))) continue;
        if (g->prtfg & 0x400)
            KXlogmod(g->model, g->prtfg,
                     "\n%c%6d %8.0f : dual ratio found new pivj=%d, pivcoe_d=%e (%e), mrat=%e (%e)",
                     kxi_trc_char(g), g->nfact, g->niter, hp[k].j, hp[k].a, hp[enter].a, sgn * hp[k].key,
                     std::fabs(hp[enter].key));
        enter = k;
    }
    return enter;
}

/* The record in slot enter enters with the exact step that brings its
 * reduced cost to zero; in phases 2 and 3 the records popped before it
 * are the bound flips (a record with a zero range, or a variable not at
 * one of its bounds, moves no value and is left out). */
void LongStep::finish(int enter)
{
    if (phase != 1) {
        int32_t *flips = fliplist(g);
        for (int k = queued - 1; k > enter; --k) {
            const int j = hp[k].j;
            const int s = g->cbas[j];
            if ((s == CBAS_LOWER || s == CBAS_UPPER) && g->cub[j] - g->clb[j] > 0.0) flips[g->nflip++] = j;
        }
    }
    const kxi_brk &e = hp[enter];
    g->pivj = e.j;
    g->rowpivcoe = e.a;
    double t = g->dj[e.j] / (sgn * e.a);
    g->zerostep = 0;
    if (!(t > 0.0)) {
        t = 0.0;
        g->zerostep = 1;
    }
    g->mrat = t;
}

/* Common body: queue, fallback, pass, small-pivot search, result. */
int run_long(glp *g, int phase, double delta, double w, int fixedleave, int dense)
{
    kxi_dual_prof prof(g, KXI_PROF_DUAL_RATIO);
    g->pivj = -1;
    g->nflip = 0;
    g->nrat = 0;
    g->mrat = -g->infinity;
    if (dense != 0 && dense != 1) return 2;
    if (phase == 1) {
        if (std::fabs(w) <= g->ceps) return 2;
    } else {
        g->lvdir = delta > 0.0 ? 1 : 0;
    }
    LongStep ls(g, phase, dense, phase == 1 ? (g->lvdir == 1 ? 1.0 : -1.0) : (delta > 0.0 ? 1.0 : -1.0));
    ls.collect();
    if (ls.len == 0 && ls.amax > 1e-10 && fixedleave) ls.fixed_fallback();
    g->nrat = ls.queued;
    if (ls.len == 0) return 2;
    int enter = phase == 1 ? ls.pass_phase1(w) : ls.pass_bounded(delta);
    if (enter < 0) return 2;
    enter = ls.small_pivot(enter);
    ls.finish(enter);
    return 0;
}

/* The leaving variable rbas[pivi] is a fixed structural. */
int fixed_leaving(const glp *g)
{
    if (g->pivi < 0 || g->pivi >= g->m || !g->rbas) return 0;
    const int lv = g->rbas[g->pivi];
    return lv >= 0 && lv < g->n && g->clb[lv] == g->cub[lv] ? 1 : 0;
}

} // namespace

extern "C" {

void queue_insert(kxi_brk *h, int *len, kxi_brk b) { heap_push<false>(h, len, b); }
kxi_brk queue_get_min(kxi_brk *h, int *len) { return heap_pop<false>(h, len); }
void queue_insert_max(kxi_brk *h, int *len, kxi_brk b) { heap_push<true>(h, len, b); }
kxi_brk queue_get_max(kxi_brk *h, int *len) { return heap_pop<true>(h, len); }

const int32_t *kxi_dual_flips(const glp *g) { return fliplist(const_cast<glp *>(g)); }

int dual_ratios_long_phase1(glp *g, int fixedleave, int dense)
{
    const double w = g->pivi >= 0 ? g->rlist.val[g->pivi] : 0.0;
    return run_long(g, 1, 0.0, w, fixedleave, dense);
}

int dual_ratios_long_phase2(glp *g, double delta, int fixedleave, int dense)
{
    run_long(g, 2, delta, 0.0, fixedleave, dense);
    return 0;
}

int dual_ratios_long_phase3(glp *g, double delta, int fixedleave, int dense)
{
    run_long(g, 3, delta, 0.0, fixedleave, dense);
    return 0;
}

int kxi_dual_ratio(glp *g, double delta)
{
    const int dense = g->alpharow.nnz < 0 ? 1 : 0;
    const int fixedleave = fixed_leaving(g);
    return g->dphase == 3 ? dual_ratios_long_phase3(g, delta, fixedleave, dense)
                          : dual_ratios_long_phase2(g, delta, fixedleave, dense);
}

int kxi_dual_ratio_phase1(glp *g)
{
    return dual_ratios_long_phase1(g, fixed_leaving(g), g->alpharow.nnz < 0 ? 1 : 0);
}

} // extern "C"
