/* Least conflict graph: creation, insertion, vertex deletion and in-place
 * adjacency access, enough for the presolve toolkit to read and prune the
 * graph; resizing is done by insertion alone and compaction and copies are
 * not offered. */
#include "mip/cgraph/cgraph.h"

#include <cstring>

#include "env/memory.h"

namespace {

bool grow(cgraph *g, int m)
{
    const int len = 2 * m + 1;
    int *to = nullptr, *next = nullptr, *fr = nullptr;
    if (IntCalloc(&to, len, __FILE__, __LINE__) || IntCalloc(&next, len, __FILE__, __LINE__) ||
        IntCalloc(&fr, len, __FILE__, __LINE__)) {
        KXI_Free(&to);
        KXI_Free(&next);
        KXI_Free(&fr);
        return false;
    }
    const size_t used = static_cast<size_t>(2 * g->max_edges + 1) * sizeof(int);
    if (g->edge_to) {
        std::memcpy(to, g->edge_to, used);
        std::memcpy(next, g->edge_next, used);
        std::memcpy(fr, g->free_slots, used);
    }
    KXI_Free(&g->edge_to);
    KXI_Free(&g->edge_next);
    KXI_Free(&g->free_slots);
    g->edge_to = to;
    g->edge_next = next;
    g->free_slots = fr;
    g->max_edges = m;
    return true;
}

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

int take_slot(cgraph *g) { return g->nfree > 0 ? g->free_slots[--g->nfree] : g->nslots++; }

} // namespace

extern "C" {

cgraph *cgraph_create(int n, int m)
{
    if (n <= 0 || m < 0) return nullptr;
    cgraph *g = nullptr;
    if (KXI_BytesCalloc(reinterpret_cast<void **>(&g), sizeof(cgraph), __FILE__, __LINE__)) return nullptr;
    g->ncols = n;
    if (!grow(g, m) || IntMalloc(&g->first_edge, 2ULL * n, __FILE__, __LINE__)) {
        cgraph_destroy(&g);
        return nullptr;
    }
    for (int v = 0; v < 2 * n; ++v) g->first_edge[v] = -1;
    return g;
}

void cgraph_destroy(cgraph **g)
{
    if (!g || !*g) return;
    KXI_Free(&(*g)->edge_to);
    KXI_Free(&(*g)->edge_next);
    KXI_Free(&(*g)->first_edge);
    KXI_Free(&(*g)->free_slots);
    KXI_Free(g);
}

int cgraph_add_edge(cgraph *g, int a, int b, int check, int limit)
{
    if (a < 0 || b < 0 || a >= 2 * g->ncols || b >= 2 * g->ncols) return 0;
    if (check)
        for (int s = g->first_edge[a]; s != -1; s = g->edge_next[s])
            if (g->edge_to[s] == b) return 2;
    if (limit > 0 && g->nslots - g->nfree + 2 >= limit) return 0;
    const int fresh = (g->nfree >= 2) ? 0 : 2 - g->nfree;
    if (g->nslots + fresh > 2 * g->max_edges && !grow(g, g->max_edges + g->max_edges / 2 + 1000)) return 0;
    const int s1 = take_slot(g), s2 = take_slot(g);
    g->edge_to[s1] = b;
    g->edge_next[s1] = g->first_edge[a];
    g->first_edge[a] = s1;
    g->edge_to[s2] = a;
    g->edge_next[s2] = g->first_edge[b];
    g->first_edge[b] = s2;
    return 1;
}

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

} // extern "C"
