/* Conflict graph: creation, capacity, edge insertion and adjacency. */
#include "mip/branch/cgraph.h"

#include <cstdlib>

#include "env/memory.h"

cgraph *cgraph_create(int n, int m)
{
    if (n <= 0 || m < 0) return nullptr;
    void *rec = nullptr;
    if (KXI_BytesCalloc(&rec, sizeof(cgraph), __FILE__, __LINE__)) return nullptr;
    cgraph *g = static_cast<cgraph *>(rec);
    const uint64_t slots = 2 * static_cast<uint64_t>(m) + 1;
    if (KX_CALLOC(IntCalloc, g->edge_to, slots) || KX_CALLOC(IntCalloc, g->edge_next, slots) ||
        KX_CALLOC(IntCalloc, g->free_slots, slots) ||
        KX_CALLOC(IntCalloc, g->first_edge, 2 * static_cast<uint64_t>(n))) {
        cgraph_destroy(&g);
        return nullptr;
    }
    for (int v = 0; v < 2 * n; ++v) g->first_edge[v] = -1;
    g->ncols = n;
    g->max_edges = m;
    return g;
}

void cgraph_destroy(cgraph **g)
{
    if (!g) return;
    if (*g) {
        KXI_Free(&(*g)->edge_to);
        KXI_Free(&(*g)->edge_next);
        KXI_Free(&(*g)->free_slots);
        KXI_Free(&(*g)->first_edge);
        KXI_Free(g);
    }
    *g = nullptr;
}

namespace {

/* A copy of arr in a fresh block of len entries (keep entries kept); false
 * when memory runs out, arr untouched. */
bool regrow(int32_t **arr, uint64_t len, uint64_t keep)
{
    int *grown = nullptr;
    if (KX_CALLOC(IntCalloc, grown, len)) return false;
    for (uint64_t t = 0; t < keep && t < len; ++t) grown[t] = (*arr)[t];
    KXI_Free(arr);
    *arr = grown;
    return true;
}

}  // namespace

int cgraph_resize_max_edges(cgraph *g, int m)
{
    if (2 * static_cast<int64_t>(m) <= g->nslots) return 1;
    const uint64_t len = 2 * static_cast<uint64_t>(m) + 1;
    const uint64_t keep = 2 * static_cast<uint64_t>(g->max_edges) + 1;
    /* each array moves to a fresh block, so a failure leaves the old one whole */
    if (!regrow(&g->edge_to, len, keep)) return 0;
    if (!regrow(&g->edge_next, len, keep)) return 0;
    if (!regrow(&g->free_slots, len, keep)) return 0;
    g->max_edges = m;
    return 1;
}

int cgraph_add_edge(cgraph *g, int a, int b, int check, int limit)
{
    if (!g || a < 0 || b < 0 || (a > b ? a : b) >= 2 * g->ncols) return 0;
    if (check)
        for (int s = g->first_edge[a]; s >= 0; s = g->edge_next[s])
            if (g->edge_to[s] == b) return 2;
    if (limit > 0 && (g->nslots - g->nfree) + 2 >= limit) return 0;
    const int fresh = 2 - (g->nfree < 2 ? g->nfree : 2);
    if (g->nslots + fresh > 2 * g->max_edges) {
        const int64_t grown = static_cast<int64_t>(g->max_edges) + g->max_edges / 2 + 1000;
        if (grown > 1000000000 || !cgraph_resize_max_edges(g, static_cast<int>(grown))) return 0;
    }
    const auto take = [g]() { return g->nfree > 0 ? g->free_slots[--g->nfree] : g->nslots++; };
    const int s1 = take(), s2 = take();
    g->edge_to[s1] = b;
    g->edge_next[s1] = g->first_edge[a];
    g->first_edge[a] = s1;
    g->edge_to[s2] = a;
    g->edge_next[s2] = g->first_edge[b];
    g->first_edge[b] = s2;
    return 1;
}

void cgraph_get_adj_edges(const cgraph *g, int v, int *count, int *out)
{
    *count = 0;
    for (int s = g->first_edge[v]; s >= 0; s = g->edge_next[s]) {
        if (out) out[*count] = g->edge_to[s];
        ++*count;
    }
}

namespace {

/* Takes the half-edge v -> far out of v's list and frees its slot. */
void unlink_slot(cgraph *g, int v, int far)
{
    int prev = -1;
    for (int s = g->first_edge[v]; s != -1; prev = s, s = g->edge_next[s]) {
        if (g->edge_to[s] != far) continue;
        if (prev < 0)
            g->first_edge[v] = g->edge_next[s];
        else
            g->edge_next[prev] = g->edge_next[s];
        g->free_slots[g->nfree++] = s;
        return;
    }
}

}  // namespace

void cgraph_delete_vertex(cgraph *g, int v, int both)
{
    if (!g) return;
    if (both) cgraph_delete_vertex(g, v < g->ncols ? v + g->ncols : v - g->ncols, 0);
    for (int s = g->first_edge[v]; s != -1; s = g->edge_next[s]) {
        unlink_slot(g, g->edge_to[s], v);
        g->free_slots[g->nfree++] = s;
    }
    g->first_edge[v] = -1;
}

void cgraph_get_prt_adj_edges(const cgraph *g, int v, int *first, int **next, int **to)
{
    *first = g->first_edge[v];
    *next = g->edge_next;
    *to = g->edge_to;
}

int compare_int(const void *a, const void *b)
{
    const int x = *static_cast<const int *>(a), y = *static_cast<const int *>(b);
    return x > y ? 1 : x < y ? -1 : 0;
}

int cgraph_exsist_egde(const cgraph *g, int a, int b)
{
    for (int s = g->first_edge[a]; s != -1; s = g->edge_next[s])
        if (g->edge_to[s] == b) return 1;
    return 0;
}

int cgraph_delete_egde(cgraph *g, int a, int b)
{
    if (!cgraph_exsist_egde(g, a, b)) return 0;
    unlink_slot(g, a, b);
    unlink_slot(g, b, a);
    return 1;
}

int cgraph_fit_current_size(cgraph *g)
{
    const int K = g->nslots - g->nfree;
    if (g->nfree > 0) {
        qsort(g->free_slots, static_cast<size_t>(g->nfree), sizeof(int32_t), compare_int);
        while (g->nfree > 0 && g->free_slots[g->nfree - 1] == g->nslots - 1) {
            --g->nfree;
            --g->nslots;
        }
    }
    if (g->nfree > 0) {
        int next_free = 0; /* the sorted stack is consumed from its bottom */
        for (int v = 0; v < 2 * g->ncols; ++v) {
            int prev = -1;
            for (int s = g->first_edge[v]; s != -1;) {
                int here = s;
                if (s >= K) {
                    const int t = g->free_slots[next_free++];
                    g->edge_to[t] = g->edge_to[s];
                    g->edge_next[t] = g->edge_next[s];
                    if (prev < 0)
                        g->first_edge[v] = t;
                    else
                        g->edge_next[prev] = t;
                    here = t;
                }
                prev = here;
                s = g->edge_next[here];
            }
        }
    }
    g->nslots = K;
    g->nfree = 0;
    return cgraph_resize_max_edges(g, (K + 1) / 2 + 1);
}

void cgraph_copy(cgraph *dst, const cgraph *src, const int *map, int renumber)
{
    const int n = src->ncols;
    const auto kept = [&](int v, int *to) {
        const int j = v < n ? v : v - n;
        if (map ? map[j] < 0 : j >= dst->ncols) return false;
        const int nj = (renumber && map) ? map[j] : j;
        *to = v < n ? nj : nj + dst->ncols;
        return true;
    };
    for (int u = 0; u < 2 * n; ++u) {
        int nu;
        if (!kept(u, &nu)) continue;
        for (int s = src->first_edge[u]; s != -1; s = src->edge_next[s]) {
            const int w = src->edge_to[s];
            int nw;
            if (w <= u || !kept(w, &nw)) continue;
            if (!cgraph_add_edge(dst, nu, nw, 0, 0)) return;
        }
    }
}
