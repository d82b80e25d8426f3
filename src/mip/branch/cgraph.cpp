/* Conflict graph: creation, capacity, edge insertion and adjacency. */
#include "mip/branch/cgraph.h"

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
