/* Partial pricing of the primal simplex: the refresh passes that recompute
 * every reduced cost and order the variables by an integer key (binary
 * exponent of the improving reduced cost, counting sort over 101 keys), and
 * the choosers that scan a bounded part of that order. */
#include <algorithm>
#include <cmath>

#include "common/list.h"
#include "lu/lu_dispatch.h"
#include "simplex/primal.h"
#include "simplex/spx_trace.h"

namespace {

const double kScaleAUp = 33554432.0;            /* 2^25 */
const double kScaleALow = 2.980232238769532e-8; /* just above 2^-25 */
const double kScaleBUp = 1.71795e10;
const double kScaleBLow = 3.051758e-6;

bool flagged(const glp *g, int j) { return g->colflag && (g->colflag[j] & (COLF_REJECTED | COLF_EXCLUDED)); }

/* Signed improving value: d at the lower bound or free, -d at the upper. */
double signed_value(int s, double d) { return s == CBAS_UPPER ? -d : d; }

bool is_candidate(int s, double d, double tol)
{
    if (s == CBAS_LOWER) return d < -tol;
    if (s == CBAS_UPPER) return d > tol;
    if (s == CBAS_FREE) return std::fabs(d) > tol;
    return false;
}

double reduced_cost(const glp *g, int j)
{
    double d = g->cost[j];
    const colrec &c = g->col[j];
    for (int e = 0; e < c.len; ++e) d -= g->ydual[c.ind[e]] * c.val[e];
    return d;
}

void unreject(glp *g, int j, int line)
{
    if (!g->colflag || !(g->colflag[j] & COLF_REJECTED)) return;
    g->colflag[j] &= ~COLF_REJECTED;
    g->nrejcol -= 1;
    if (g->prtfg)
        KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f : unrejected col %d, total: %d, %s(%d)", kxi_trc_char(g), g->nfact,
                 g->niter, j, g->nrejcol, "ppartial", line);
}

/* Descending counting sort of the variables src[0..cnt) by their keys
 * key[var] into dst (src and dst apart); within one key the later entry
 * comes first. */
void counting_sort(const int *src, int cnt, const int *key, int *dst)
{
    int count[KXI_NBUCKETS] = {0};
    for (int k = 0; k < cnt; ++k) ++count[key[src[k]]];
    int acc = 0;
    for (int k = KXI_NBUCKETS - 1; k >= 0; --k) {
        acc += count[k];
        count[k] = acc;
    }
    for (int k = 0; k < cnt; ++k) dst[--count[key[src[k]]]] = src[k];
}

void free_rule(glp *g, int freej, double freed, double *best, double R)
{
    if (freej < 0) return;
    if (g->pivj < 0 || (g->npinf > 0 && freed > R) || freed >= 0.01 * std::fabs(*best)) {
        g->pivj = freej;
        *best = -freed;
    }
}

/* Gathering after a scan that stopped at position i with k marks. */
void gather(glp *g, int i, int k)
{
    int *plist = g->bucknext;
    const int old = g->ppstart;
    const int ns = i - k + 1;
    int q = old;
    for (int p = ns; p <= i; ++p) {
        if (plist[p] < 0) {
            plist[p] = ~plist[p];
            continue;
        }
        while (q < ns && plist[q] >= 0) ++q;
        if (q >= ns) break;
        const int marked = ~plist[q];
        plist[q] = plist[p];
        plist[p] = marked;
        ++q;
    }
    g->ppstart = ns;
}

} // namespace

extern "C" {

int kxi_pkey_a(int s, double d, double tol, double low)
{
    if (s >= 0) return 0;
    if (s == CBAS_FREE) return std::fabs(d) > tol ? 100 : 99;
    const double v = signed_value(s, d), a = std::fabs(v);
    int e;
    if (a >= kScaleAUp) e = 25;
    else if (a < low) e = -25;
    else std::frexp(a, &e);
    return v < 0.0 ? e + 75 : 25 - e;
}

int kxi_pkey_b(int s, double d, double v)
{
    if (s >= 0) return 0;
    if (s == CBAS_FREE) return std::fabs(d) >= kScaleBLow ? 100 : 99;
    const double a = std::fabs(v);
    int e;
    if (a >= kScaleBUp) e = 34;
    else if (a < kScaleBLow) e = -15;
    else std::frexp(a, &e);
    return v < 0.0 ? e + 65 : 35 - e;
}

int kxi_get_xray(glp *, double *) { return -1; }

void pprdc1(glp *g, int n, int m, const double *cost, const colrec *col, const int *cbas, double ceps, double *rdc,
            const double *dual, int *plist, int *pkey, int *ndinf)
{
    (void)cost;
    (void)col;
    (void)dual;
    (void)ceps;
    const int N = n + m;
    const double tol = kxi_primal_dual_tol(g);
    int nd = 0;
    for (int j = 0; j < N; ++j) {
        unreject(g, j, __LINE__);
        const int s = cbas[j];
        if (s >= 0) {
            rdc[j] = 0.0;
        } else {
            rdc[j] = reduced_cost(g, j);
            if (is_candidate(s, rdc[j], tol)) ++nd;
        }
        pkey[j] = kxi_pkey_a(s, rdc[j], tol, kScaleALow);
    }
    int *idx = pkey + N;
    for (int j = 0; j < N; ++j) idx[j] = j;
    counting_sort(idx, N, pkey, plist);
    *ndinf = nd;
}

void pprdc2(glp *g, int n, int m, const double *cost, const colrec *col, const int *cbas, double ceps, double *rdc,
            const double *dual, int *plist, int *pkey, int *ndinf, int pstart, int *prefresh, int *pend)
{
    const int N = n + m;
    const int gg = pstart != 0 ? std::max(pstart, m) * (*prefresh + 1) : 0;
    const int T = 3 * gg;
    const double tol = kxi_primal_dual_tol(g);
    int nd = 0;
    int *skey = pkey + N; /* scratch: keys then entries of the walked prefix */
    int cnt = 0, kmax = 0;
    if (gg != 0 && N >= T) {
        *prefresh += 1;
        int s_end = -1;
        for (int p = 0; p < N; ++p) {
            const int j = plist[p];
            s_end = p;
            if (cbas[j] >= 0) {
                pkey[j] = 0;
            } else {
                const double d = reduced_cost(g, j);
                rdc[j] = d;
                if (is_candidate(cbas[j], d, tol)) ++nd;
                pkey[j] = kxi_pkey_a(cbas[j], d, tol, kScaleALow);
            }
            if (nd >= T) break;
        }
        cnt = s_end + 1;
        /* re-sort the walked prefix */
        for (int p = 0; p < cnt; ++p) skey[p] = plist[p];
        counting_sort(skey, cnt, pkey, plist);
    } else {
        *prefresh = 1;
        const double low = std::fmin(kScaleALow, tol);
        for (int j = 0; j < N; ++j) {
            unreject(g, j, __LINE__);
            const int s = cbas[j];
            if (s >= 0) {
                rdc[j] = 0.0;
                pkey[j] = 0;
                continue;
            }
            rdc[j] = reduced_cost(g, j);
            const bool cand = is_candidate(s, rdc[j], tol);
            if (cand) ++nd;
            int k = kxi_pkey_a(s, rdc[j], tol, low);
            if (cand && s != CBAS_FREE) {
                /* candidates keep an exponent of at least -25 */
                const double v = signed_value(s, rdc[j]);
                if (v < 0.0 && k < 50) k = 50;
            }
            pkey[j] = k;
        }
        int *idx = pkey + N;
        for (int j = 0; j < N; ++j) idx[j] = j;
        counting_sort(idx, N, pkey, plist);
        cnt = N;
    }
    (void)cost;
    (void)col;
    (void)dual;
    (void)ceps;
    if (nd > 0) {
        for (int p = 0; p < cnt; ++p) kmax = std::max(kmax, pkey[plist[p]]);
        int c = 0;
        const int lim = kmax >= 7 ? kmax - 7 : 0;
        for (int p = 0; p < cnt; ++p)
            if (pkey[plist[p]] > lim) ++c;
        *pend = std::max(m, c);
    }
    *ndinf = nd;
}

void pprdc3(glp *g, int n, int m, const double *cost, const colrec *col, const int *cbas, double ceps, double *rdc,
            const double *dual, int *plist, int *bkhead, int *bktail, int *pkey, int *ndinf)
{
    (void)cost;
    (void)col;
    (void)dual;
    (void)ceps;
    const int N = n + m;
    const double tol = kxi_primal_dual_tol(g);
    int nd = 0;
    for (int k = 0; k < KXI_NBUCKETS; ++k) bkhead[k] = bktail[k] = -1;
    for (int j = 0; j < N; ++j) {
        unreject(g, j, __LINE__);
        const int s = cbas[j];
        if (s >= 0) {
            rdc[j] = 0.0;
            pkey[j] = 0;
        } else {
            rdc[j] = reduced_cost(g, j);
            if (is_candidate(s, rdc[j], tol)) ++nd;
            pkey[j] = kxi_pkey_b(s, rdc[j], signed_value(s, rdc[j]));
        }
        const int k = pkey[j];
        plist[j] = -1;
        if (bktail[k] < 0) bkhead[k] = j;
        else plist[bktail[k]] = j;
        bktail[k] = j;
    }
    bkhead[0] = bktail[0] = -1;
    *ndinf = nd;
}

void ppscanfull(glp *g)
{
    const int N = g->n + g->m;
    int *plist = g->bucknext;
    const double tol = kxi_primal_dual_tol(g);
    int front = 0, back = N;
    double best = -tol, freed = 0.0;
    int freej = -1, cnt = 0;
    g->pivj = -1;
    for (int j = 0; j < N; ++j) {
        if (flagged(g, j)) continue;
        const int s = g->cbas[j];
        if (s >= 0) {
            plist[--back] = j;
            continue;
        }
        const double d = reduced_cost(g, j);
        g->dj[j] = d;
        if (s == CBAS_FREE && std::fabs(d) > tol) {
            ++cnt;
            if (std::fabs(d) > freed) {
                freed = std::fabs(d);
                freej = j;
            }
            plist[front++] = j;
        } else if (is_candidate(s, d, tol)) {
            ++cnt;
            const double v = signed_value(s, d);
            if (v < best) {
                best = v;
                g->pivj = j;
            }
            plist[front++] = j;
        } else {
            plist[--back] = j;
        }
    }
    g->ppstart = 0;
    g->ppcand = back;
    free_rule(g, freej, freed, &best, std::sqrt(tol));
    g->ndinf = cnt;
    g->scanfull = 1;
}

void pgetp0j(glp *g)
{
    const int N = g->n + g->m;
    const double tol = kxi_primal_dual_tol(g);
    g->ppstart = 0;
    g->ppcand = N;
    g->pivj = -1;
    g->ndinf = 0;
    for (int j = 0; j < N; ++j) {
        if (flagged(g, j) || g->cbas[j] >= 0) continue;
        const double d = reduced_cost(g, j);
        g->dj[j] = d;
        if (is_candidate(g->cbas[j], d, tol)) {
            g->pivj = j;
            g->ndinf = 1;
            break;
        }
    }
    g->scanfull = 1;
}

/* Methods 1 (window to the end of the list) and 2 (window to pend). */
static void scan_window(glp *g, int method)
{
    const int N = g->n + g->m;
    int *plist = g->bucknext;
    const double tol = kxi_primal_dual_tol(g);
    const int end = method == 2 ? std::min(g->ppcand, N) : N;
    double best = -tol, freed = 0.0;
    int freej = -1, k = 0, i = g->ppstart;
    bool stopped = false;
    g->pivj = -1;
    if (method == 2 && g->ppstart >= end) {
        if (g->scanfull == 0) ppscanfull(g);
        return;
    }
    for (; i < end; ++i) {
        const int j = plist[i];
        if (j < 0 || flagged(g, j)) continue;
        const int s = g->cbas[j];
        if (s < 0) {
            const double d = reduced_cost(g, j);
            if (s == CBAS_FREE && std::fabs(d) > tol) {
                if (std::fabs(d) > freed) {
                    freed = std::fabs(d);
                    freej = j;
                    g->dj[j] = d;
                    if (method == 2) {
                        plist[i] = ~j;
                        ++k;
                    }
                }
            } else if (is_candidate(s, d, tol)) {
                const double r = g->dj[j], v = signed_value(s, d);
                const double sg = s == CBAS_UPPER ? -1.0 : 1.0;
                g->dj[j] = d;
                if (sg * r > 2.0 * v) {
                    plist[i] = ~j;
                    ++k;
                    if (v < best) {
                        best = v;
                        g->pivj = j;
                    }
                }
            }
        }
        if (method == 2) {
            double xb = 0.0;
            const int x = kxi_get_xray(g, &xb);
            if (x >= 0) {
                g->pivj = x;
                free_rule(g, freej, freed, &best, std::fmax(tol, 1e-6));
                stopped = true;
                break;
            }
            if (freej >= 0 && (freed > std::sqrt(tol) || freed >= 0.01 * std::fabs(best))) {
                g->pivj = freej;
                best = -freed;
                stopped = true;
                break;
            }
        }
        if (i - g->ppstart > g->npcand && k > 0) {
            stopped = true;
            break;
        }
    }
    if (method == 1) {
        double xb = 0.0;
        const int x = kxi_get_xray(g, &xb);
        if (x >= 0) {
            g->pivj = x;
        } else {
            free_rule(g, freej, freed, &best, std::sqrt(tol));
            if (g->pivj < 0 && g->scanfull == 0) {
                /* marks left by the scan are removed by the rebuild */
                for (int p = g->ppstart; p < N; ++p)
                    if (plist[p] < 0) plist[p] = ~plist[p];
                ppscanfull(g);
                return;
            }
        }
        if (!stopped) {
            for (int p = g->ppstart; p < N; ++p)
                if (plist[p] < 0) plist[p] = ~plist[p];
            g->ppstart = N;
            return;
        }
        gather(g, i, k);
        return;
    }
    /* method 2 */
    if (!stopped || (g->pivj >= 0 && i - g->ppstart > g->npcand && k > 0 && freej >= 0)) {
        if (freej >= 0) {
            free_rule(g, freej, freed, &best, std::fmax(tol, 1e-6));
        } else if (g->pivj < 0 && g->scanfull == 0) {
            for (int p = g->ppstart; p < end; ++p)
                if (plist[p] < 0) plist[p] = ~plist[p];
            ppscanfull(g);
            return;
        }
    }
    gather(g, stopped ? i : end - 1, k);
}

void pgetpj1(glp *g) { scan_window(g, 1); }

void pgetpj3(glp *g)
{
    int *next = g->bucknext, *head = g->buckhead, *tail = g->bucktail;
    const double tol = kxi_primal_dual_tol(g);
    const int E = KXI_lu_eta_size(g);
    double best = -tol, freed = 0.0;
    int c = 0, freej = -1, vcount = 0, first = -1, prev = -1;
    g->pivj = -1;
    int K = KXI_NBUCKETS - 1;
    while (K >= 1 && head[K] < 0) --K;
    if (K < 1) return;
    enum { kExhausted, kStop, kXray } how = kExhausted;
    int b = K, j = head[K];
    for (;;) {
        if (j < 0) {
            /* end of a list: the next lower key */
            if (--b < 1) break;
            j = head[b];
            continue;
        }
        ++vcount;
        const int succ = next[j];
        if (flagged(g, j)) {
            j = succ;
            continue;
        }
        const int s = g->cbas[j];
        if (s < 0) {
            const double d = reduced_cost(g, j);
            if (s == CBAS_FREE && std::fabs(d) > tol) {
                if (std::fabs(d) > freed) {
                    g->dj[j] = d;
                    freed = std::fabs(d);
                    freej = j;
                }
            } else if (is_candidate(s, d, tol)) {
                ++c;
                g->dj[j] = d;
                const double v = signed_value(s, d);
                if (v < best) {
                    best = v;
                    g->pivj = j;
                }
            }
        }
        double xb = 0.0;
        const int x = kxi_get_xray(g, &xb);
        if (x >= 0) {
            g->pivj = x;
            how = kXray;
            break;
        }
        free_rule(g, freej, freed, &best, std::sqrt(tol));
        if (first < 0) first = j;
        if (vcount > g->npcand && c > 0) {
            if (prev >= 0) next[prev] = j;
            how = kStop;
            break;
        }
        prev = j;
        j = succ;
    }
    /* the lists after the walk */
    const int last = how == kStop ? j : prev;
    if (how == kExhausted) {
        for (int k = 1; k <= K; ++k) head[k] = tail[k] = -1;
    } else {
        for (int k = b + 2; k <= K; ++k) head[k] = tail[k] = -1;
        const int after = next[j];
        const int npc = g->npcand > 0 ? g->npcand : 1;
        if (b == KXI_NBUCKETS - 1) {
            head[b] = after;
            if (after < 0) tail[b] = -1;
        } else if (E % npc == npc - 1) {
            /* promotion: the rest of list b and every lower list move up */
            const int oldtail = tail[b];
            for (int k = b; k >= 1; --k) {
                head[k] = head[k - 1];
                tail[k] = tail[k - 1];
            }
            head[0] = tail[0] = -1;
            head[b + 1] = after;
            tail[b + 1] = after < 0 ? -1 : oldtail;
        } else {
            head[b + 1] = tail[b + 1] = -1;
            head[b] = after;
            if (after < 0) tail[b] = -1;
        }
    }
    /* the consumed chain goes back two keys below its stored reduced cost */
    if (last >= 0) next[last] = -1;
    for (int e = first; e >= 0;) {
        const int nx = next[e];
        next[e] = -1;
        const int s = g->cbas[e];
        if (e != g->pivj && (s == CBAS_LOWER || s == CBAS_UPPER)) {
            const int kk = kxi_pkey_b(CBAS_LOWER, g->dj[e], g->dj[e]);
            const int k = kk > 2 ? kk - 2 : 1;
            if (tail[k] < 0) head[k] = e;
            else next[tail[k]] = e;
            tail[k] = e;
        }
        e = nx;
    }
}

void pgetpLj(glp *g)
{
    g->ndinf = 0;
    g->scanfull = 0;
    g->pivj = -1;
    if (!g->djnul || list_isempty(g->djnul)) return;
    lnode_t *nd = list_del_first(g->djnul);
    const int j = static_cast<int>(static_cast<double *>(lnode_get(nd)) - g->dj);
    if (g->cbas[j] < -5) {
        lnode_destroy(nd);
        return;
    }
    g->pivj = j;
    lnode_init(nd, &g->dj[j]);
    list_append(g->djnul, nd);
}

int kxi_primal_partial(const glp *g)
{
    return g->stpedg == 0 && (g->ppartial == 1 || g->ppartial == 2 || g->ppartial == 3 || g->ppartial == -1) &&
           !kxi_primal_pool_search(g);
}

int kxi_primal_entering_super(const glp *g)
{
    return g->nsuper > 0 && g->superidx && g->pivj >= 0 && g->superidx[g->nsuper - 1] == g->pivj &&
           g->cbas[g->pivj] == CBAS_FREE;
}

int kxi_primal_pick_super(glp *g)
{
    if (g->nsuper <= 0 || !g->superidx) return 0;
    const int j = g->superidx[g->nsuper - 1];
    /* a rejected superbasic waits for the ordinary pricing to finish */
    if (g->cbas[j] != CBAS_FREE) return 0;
    if (g->ystate != 1) pddual(g);
    const colrec &c = g->col[j];
    double d = g->cost[j];
    for (int e = 0; e < c.len; ++e) d -= g->ydual[c.ind[e]] * c.val[e];
    g->pivj = j;
    g->rdc = d;
    g->pivdir = d > 0.0 ? 1 : 0;
    return 1;
}

void pchuzc(glp *g)
{
    if (g->ystate != 1) pddual(g);
    g->scanfull = 0;
    g->pivj = -1;
    if (kxi_primal_pool_search(g)) {
        pgetpLj(g);
        if (g->pivj >= 0) g->rdc = g->dj[g->pivj];
        return;
    }
    switch (g->ppartial) {
    case 1:
        pgetpj1(g);
        break;
    case 2:
        pgetpj2(g);
        break;
    case 3:
        pgetpj3(g);
        break;
    default:
        pgetp0j(g);
        break;
    }
    if (g->pivj >= 0) {
        g->rdc = g->dj[g->pivj];
    } else if (g->prtfg) {
        KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f : ppart candid list empty, fiter=%d, scanned-full=%d.",
                 kxi_trc_char(g), g->nfact, g->niter, g->fiter, g->scanfull);
    }
}

void pgetpj2(glp *g) { scan_window(g, 2); }

} // extern "C"
