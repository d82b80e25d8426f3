/* Exact minimum-degree ordering on the explicit elimination graph, with
 * mass elimination of tied nodes whose neighbourhood lies inside the closed
 * neighbourhood of the chosen node; then the pattern of L in pivot order,
 * the trailing dense block and the supernode map. */
#include <algorithm>

#include "env/memory.h"
#include "linalg/sparse_ldl.h"

namespace {

struct Lists {
    int n = 0;
    int **adj = nullptr; /* neighbour list of each node */
    int *len = nullptr, *cap = nullptr;

    ~Lists()
    {
        if (adj)
            for (int i = 0; i < n; ++i) KXI_Free(&adj[i]);
        KXI_Free(&adj);
        KXI_Free(&len);
        KXI_Free(&cap);
    }
    int append(int i, int v)
    {
        if (len[i] == cap[i]) {
            const int c = cap[i] > 0 ? 2 * cap[i] : 4;
            if (IntRealloc(&adj[i], c, __FILE__, __LINE__)) return KXERR_OUT_OF_MEMORY;
            cap[i] = c;
        }
        adj[i][len[i]++] = v;
        return 0;
    }
};

struct Work {
    int *cand = nullptr, *elim = nullptr, *mark = nullptr, *stepmark = nullptr, *where = nullptr;
    ~Work()
    {
        KXI_Free(&cand);
        KXI_Free(&elim);
        KXI_Free(&mark);
        KXI_Free(&stepmark);
        KXI_Free(&where);
    }
};

int order(SparseFactor *f, Lists &g, Work &w)
{
    const int n = f->n;
    int *perm = f->perm;
    for (int i = 0; i < n; ++i) w.where[perm[i]] = i;
    int nprev = 0;
    for (int k = 0; k < n;) {
        int ncand = 0, mindeg = n + 1;
        for (int pos = k; pos < n; ++pos) {
            const int d = g.len[perm[pos]];
            if (d < mindeg) {
                mindeg = d;
                ncand = 0;
            }
            if (d == mindeg) w.cand[ncand++] = pos;
        }
        for (int t = 0; t < nprev; ++t) w.stepmark[w.elim[t]] = 0;
        const int u = perm[w.cand[0]];
        int h = 0;
        w.elim[h++] = u;
        if (ncand > 1) {
            w.mark[u] = 1;
            for (int t = 0; t < g.len[u]; ++t) w.mark[g.adj[u][t]] = 1;
            for (int c = 1; c < ncand; ++c) {
                const int v = perm[w.cand[c]];
                bool inside = true;
                for (int t = 0; t < g.len[v] && inside; ++t) inside = w.mark[g.adj[v][t]] != 0;
                if (inside) w.elim[h++] = v;
            }
            w.mark[u] = 0;
            for (int t = 0; t < g.len[u]; ++t) w.mark[g.adj[u][t]] = 0;
        }
        for (int j = 0; j < h; ++j) {
            const int v = w.elim[j], p = w.where[v], q = k + j, other = perm[q];
            perm[q] = v;
            perm[p] = other;
            w.where[v] = q;
            w.where[other] = p;
            w.stepmark[v] = 1;
        }
        nprev = h;
        /* clique of the chosen node's remaining neighbours */
        const int node = perm[k];
        const int *nb = g.adj[node];
        const int nlen = g.len[node];
        for (int a = 0; a < nlen; ++a) {
            const int x = nb[a];
            if (w.stepmark[x]) continue;
            int keep = 0;
            for (int t = 0; t < g.len[x]; ++t)
                if (!w.stepmark[g.adj[x][t]]) g.adj[x][keep++] = g.adj[x][t];
            g.len[x] = keep;
            for (int t = 0; t < keep; ++t) w.mark[g.adj[x][t]] = 1;
            for (int b = a + 1; b < nlen; ++b) {
                const int y = nb[b];
                if (w.stepmark[y] || w.mark[y]) continue;
                if (g.append(x, y) || g.append(y, x)) return KXERR_OUT_OF_MEMORY;
            }
            for (int t = 0; t < g.len[x]; ++t) w.mark[g.adj[x][t]] = 0;
        }
        k += h;
    }
    return 0;
}

} // namespace

int KXI_MinimumDegreeHeuristic(SparseFactor *f)
{
    const int n = f->n;
    Lists g;
    Work w;
    if (KXIIntPtrCalloc(&g.adj, n, __FILE__, __LINE__) || IntCalloc(&g.len, n, __FILE__, __LINE__) ||
        IntCalloc(&g.cap, n, __FILE__, __LINE__) || IntMalloc(&w.cand, n, __FILE__, __LINE__) ||
        IntMalloc(&w.elim, n, __FILE__, __LINE__) || IntCalloc(&w.mark, n, __FILE__, __LINE__) ||
        IntCalloc(&w.stepmark, n, __FILE__, __LINE__) || IntMalloc(&w.where, n, __FILE__, __LINE__))
        return KXERR_OUT_OF_MEMORY;
    g.n = n;
    /* adjacency: the rows of each column other than its own, in stored order
     * (the capacity counts them, so a column without its diagonal fits) */
    for (int i = 0; i < n; ++i) {
        f->perm[i] = i;
        int off = 0;
        for (int p = f->colstart[i]; p < f->colstart[i + 1]; ++p) off += f->rowind[p] != i;
        if (off > 0 && IntMalloc(&g.adj[i], off, __FILE__, __LINE__)) return KXERR_OUT_OF_MEMORY;
        g.cap[i] = off;
        for (int p = f->colstart[i]; p < f->colstart[i + 1]; ++p)
            if (f->rowind[p] != i) g.adj[i][g.len[i]++] = f->rowind[p];
    }
    if (int rc = SparseFactor_Resize(f, 1, n, 0)) return rc;
    if (int rc = order(f, g, w)) return rc;

    /* pattern of L in pivot order */
    int capacity = n;
    if (int rc = SparseFactor_Resize(f, 0, n, capacity)) return rc;
    for (int i = 0; i < n; ++i) f->iperm[f->perm[i]] = i;
    int nnz = 0;
    for (int j = 0; j < n; ++j) {
        const int node = f->perm[j];
        if (nnz + 1 + g.len[node] > capacity) {
            while (nnz + 1 + g.len[node] > capacity) capacity += n;
            if (int rc = SparseFactor_Resize(f, 0, n, capacity)) return rc;
        }
        f->colstart[j] = nnz;
        f->rowind[nnz++] = j;
        for (int t = 0; t < g.len[node]; ++t) {
            const int r = f->iperm[g.adj[node][t]];
            if (r > j) f->rowind[nnz++] = r;
        }
        KXI_Free(&g.adj[node]);
        g.len[node] = g.cap[node] = 0;
    }
    f->colstart[n] = nnz;
    f->nnz = nnz;

    /* trailing dense block */
    if (n > 0 && f->colstart[n] - f->colstart[n - 1] == 1) {
        int t = n - 1;
        for (int i = n - 2; i >= 0 && f->colstart[i + 1] - f->colstart[i] == n - i; --i) t = i;
        if (!(f->densefrom >= 0 && f->densefrom < t)) f->densefrom = t;
    }
    if (int rc = SparseFactor_SelfTransposeStructure(f)) return rc;
    if (int rc = SparseFactor_SelfTransposeStructure(f)) return rc;

    for (int i = 0; i < n; ++i) f->snode[i] = i;
    for (int i = 0; i + 1 < n; ++i) {
        const int a = f->colstart[i], la = f->colstart[i + 1] - a;
        const int b = f->colstart[i + 1], lb = f->colstart[i + 2] - b;
        if (la == lb + 1 && std::equal(f->rowind + a + 1, f->rowind + a + la, f->rowind + b)) {
            const int s = f->snode[i];
            f->snode[i + 1] = s;
            f->snode[s] = i + 1;
        }
    }
    return SparseFactor_Resize(f, 1, n, nnz);
}
