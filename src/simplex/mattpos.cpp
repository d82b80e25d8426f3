#include "simplex/mattpos.h"

#include "env/memory.h"

extern "C" int mattpos(glp *g, int nsrc, int ntgt, colrec *src, const int *order, colrec *tgt, vecpool *pool)
{
    for (int t = 0; t < ntgt; ++t) tgt[t].len = 0;
    for (int s = 0; s < nsrc; ++s)
        for (int k = 0; k < src[s].len; ++k) ++tgt[src[s].ind[k]].len;
    int64_t total = 0;
    for (int t = 0; t < ntgt; ++t) total += tgt[t].len;
    if (pool->capacity < total) {
        const int64_t cap = 2 * total + 45 * static_cast<int64_t>(ntgt);
        KXI_Free(&pool->ind);
        KXI_Free(&pool->xref);
        KXI_Free(&pool->val);
        if (cap > INT32_MAX || KX_CALLOC(IntMalloc, pool->ind, cap) || KX_CALLOC(IntMalloc, pool->xref, cap) ||
            KX_CALLOC(DoubleMalloc, pool->val, cap)) {
            KXI_Free(&pool->ind);
            KXI_Free(&pool->xref);
            KXI_Free(&pool->val);
            pool->capacity = 0;
            return 2;
        }
        pool->capacity = static_cast<int32_t>(cap);
        return 1;
    }
    const bool rows = ntgt <= nsrc;
    const bool report = g && (g->prtfg & 0x20000);
    if (ntgt > 0) tgt[0].xref = pool->xref;
    for (int t = 0; t < ntgt; ++t) {
        if (tgt[t].len > 0) {
            tgt[t].ind = pool->ind + pool->used;
            tgt[t].xref = pool->xref + pool->used;
            tgt[t].val = pool->val + pool->used;
            pool->used += tgt[t].len;
        } else if (report) {
            if (rows) KXlogmod(g->model, g->prtfg, "\nWARNING: %s %d is empty. rhs:%g", "row", t, g->rhs ? g->rhs[t] : 0.0);
            else KXlogmod(g->model, g->prtfg, "\nWARNING: %s %d is empty. obj:%g", "col", t, g->cost ? g->cost[t] : 0.0);
        }
    }
    for (int t = 0; t < ntgt; ++t) tgt[t].len = 0;
    for (int k = 0; k < nsrc; ++k) {
        const int s = order ? order[k] : k;
        for (int e = 0; e < src[s].len; ++e) {
            const int t = src[s].ind[e];
            const int p = tgt[t].len;
            tgt[t].ind[p] = s;
            tgt[t].xref[p] = e;
            tgt[t].val[p] = src[s].val[e];
            tgt[t].len = p + 1;
        }
    }
    if (report) {
        const char *kind = rows ? "row" : "col";
        KXlogmod(g->model, g->prtfg, "\nDumping empty %ss", kind);
        for (int t = 0; t < ntgt; ++t)
            if (tgt[t].len == 1 && tgt[t].ind[0] >= nsrc - ntgt) KXlogmod(g->model, g->prtfg, "\nempty %s: %d", kind, t);
        KXlogmod(g->model, g->prtfg, "\nDone dumping empty %ss.", kind);
    }
    return 0;
}
