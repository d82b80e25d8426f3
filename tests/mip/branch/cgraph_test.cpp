/* The conflict graph against a plain model of half-edge lists, and the
 * table of its edge cases. */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <set>
#include <vector>

#include "env/memory.h"
#include "mip/branch/cgraph.h"

namespace {

std::vector<int> list_of(const cgraph *g, int v)
{
    int cnt = 0;
    cgraph_get_adj_edges(g, v, &cnt, nullptr);
    std::vector<int> out(cnt);
    cgraph_get_adj_edges(g, v, &cnt, out.data());
    return out;
}

struct Graph {
    cgraph *g;
    Graph(int n, int m) : g(cgraph_create(n, m)) {}
    ~Graph() { cgraph_destroy(&g); }
};

/* Plain model: per vertex its far ends, newest first. */
using Lists = std::vector<std::deque<int>>;

void model_delete_half(Lists &L, int v, int far)
{
    auto it = std::find(L[v].begin(), L[v].end(), far);
    if (it != L[v].end()) L[v].erase(it);
}

TEST(ConflictGraph, RandomOperationsMatchAPlainModel)
{
    std::mt19937 rng(17);
    for (int round = 0; round < 20; ++round) {
        const int n = 6, V = 2 * n;
        Graph G(n, round % 3);
        ASSERT_NE(G.g, nullptr);
        Lists L(V);
        for (int op = 0; op < 400; ++op) {
            const int kind = static_cast<int>(rng() % 10);
            const int a = static_cast<int>(rng() % V), b = static_cast<int>(rng() % V);
            if (a == b) continue;
            if (kind < 5) {
                const int check = static_cast<int>(rng() % 2);
                const int limit = rng() % 4 == 0 ? 40 : 0;
                const bool dup = std::find(L[a].begin(), L[a].end(), b) != L[a].end();
                const int used = G.g->nslots - G.g->nfree;
                const int nslots = G.g->nslots, nfree = G.g->nfree;
                const int r = cgraph_add_edge(G.g, a, b, check, limit);
                if (check && dup) {
                    ASSERT_EQ(r, 2);
                } else if (limit > 0 && used + 2 >= limit) {
                    ASSERT_EQ(r, 0);
                } else {
                    ASSERT_EQ(r, 1);
                    L[a].push_front(b);
                    L[b].push_front(a);
                    /* freed slots first */
                    ASSERT_EQ(G.g->nslots, nslots + std::max(0, 2 - nfree));
                }
            } else if (kind < 7) {
                const bool has = std::find(L[a].begin(), L[a].end(), b) != L[a].end();
                ASSERT_EQ(cgraph_delete_egde(G.g, a, b), has ? 1 : 0);
                if (has) {
                    model_delete_half(L, a, b);
                    model_delete_half(L, b, a);
                }
            } else if (kind == 7) {
                const int both = static_cast<int>(rng() % 2);
                const int c = a < n ? a + n : a - n;
                cgraph_delete_vertex(G.g, a, both);
                for (int v : both ? std::vector<int>{c, a} : std::vector<int>{a}) {
                    for (int w : std::vector<int>(L[v].begin(), L[v].end())) model_delete_half(L, w, v);
                    L[v].clear();
                }
            } else if (kind == 8) {
                ASSERT_EQ(cgraph_fit_current_size(G.g), 1);
                const int K = G.g->nslots;
                ASSERT_EQ(G.g->nfree, 0);
                ASSERT_EQ(G.g->max_edges, (K + 1) / 2 + 1);
                for (int v = 0; v < V; ++v)
                    for (int s = G.g->first_edge[v]; s != -1; s = G.g->edge_next[s]) ASSERT_LT(s, K);
            } else {
                std::vector<int> map(n);
                for (int j = 0; j < n; ++j) map[j] = rng() % 4 == 0 ? -1 : n - 1 - j;
                Graph C(n, 1);
                cgraph_copy(C.g, G.g, map.data(), 1);
                for (int v = 0; v < V; ++v) {
                    const int j = v < n ? v : v - n;
                    const auto got = list_of(C.g, map[j] < 0 ? v : (v < n ? map[j] : map[j] + n));
                    if (map[j] < 0) continue;
                    std::multiset<int> want;
                    for (int w : L[v]) {
                        const int k = w < n ? w : w - n;
                        if (map[k] >= 0) want.insert(w < n ? map[k] : map[k] + n);
                    }
                    ASSERT_EQ(std::multiset<int>(got.begin(), got.end()), want) << "copy vertex " << v;
                }
            }
            for (int v = 0; v < V; ++v)
                ASSERT_EQ(list_of(G.g, v), std::vector<int>(L[v].begin(), L[v].end()))
                    << "round " << round << " op " << op << " kind " << kind << " vertex " << v;
        }
    }
}

TEST(ConflictGraph, EdgeCaseTable)
{
    {
        Graph G(5, 0);
        EXPECT_EQ(cgraph_add_edge(G.g, 0, 7, 1, 0), 1);
        EXPECT_EQ(G.g->max_edges, 1000);
        EXPECT_EQ(cgraph_add_edge(G.g, 0, 7, 1, 0), 2);
        EXPECT_EQ(cgraph_add_edge(G.g, 7, 0, 1, 0), 2);
        EXPECT_EQ(cgraph_exsist_egde(G.g, 7, 0), 1);
        EXPECT_EQ(cgraph_add_edge(G.g, 0, 10, 0, 0), 0);
        EXPECT_EQ(cgraph_add_edge(G.g, -1, 3, 0, 0), 0);
        EXPECT_EQ(list_of(G.g, 0), std::vector<int>{7});
        EXPECT_EQ(cgraph_delete_egde(G.g, 1, 2), 0);
        EXPECT_EQ(G.g->nfree, 0);
    }
    {
        /* limit L: refused from (nslots - nfree) + 2 >= L on */
        Graph G(5, 10);
        EXPECT_EQ(cgraph_add_edge(G.g, 0, 1, 0, 5), 1); /* 0 + 2 < 5 */
        EXPECT_EQ(cgraph_add_edge(G.g, 0, 2, 0, 5), 1); /* 2 + 2 < 5 */
        EXPECT_EQ(cgraph_add_edge(G.g, 0, 3, 0, 5), 0); /* 4 + 2 >= 5 */
        EXPECT_EQ(G.g->nslots, 4);
        /* compaction without free slots keeps the slots, sets the capacity */
        EXPECT_EQ(cgraph_fit_current_size(G.g), 1);
        EXPECT_EQ(G.g->max_edges, (4 + 1) / 2 + 1);
        EXPECT_EQ(list_of(G.g, 0), (std::vector<int>{2, 1}));
    }
    {
        /* copy without a map into a smaller target drops the columns beyond it */
        Graph S(4, 10), T(2, 10);
        cgraph_add_edge(S.g, 0, 5, 0, 0); /* x0 - ~x1 */
        cgraph_add_edge(S.g, 1, 3, 0, 0); /* x1 - x3 */
        cgraph_copy(T.g, S.g, nullptr, 0);
        EXPECT_EQ(list_of(T.g, 0), std::vector<int>{3}); /* ~x1 is vertex 3 in the target */
        EXPECT_TRUE(list_of(T.g, 1).empty());
    }
    EXPECT_EQ(cgraph_create(0, 5), nullptr);
}

TEST(ConflictGraph, FailedGrowthLeavesTheGraphUsable)
{
    Graph G(3, 0);
    kxi_test_fail_alloc_from(1);
    EXPECT_EQ(cgraph_add_edge(G.g, 0, 1, 0, 0), 0);
    kxi_test_fail_alloc_from(0);
    EXPECT_EQ(G.g->nslots, 0);
    EXPECT_EQ(cgraph_add_edge(G.g, 0, 1, 0, 0), 1);
    EXPECT_EQ(list_of(G.g, 1), std::vector<int>{0});
}

}  // namespace
