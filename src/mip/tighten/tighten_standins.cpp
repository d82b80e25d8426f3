/* Least forms of neighbouring services the tree tightening calls. */
#include <algorithm>

#include "mip/bnb/bnb.h"
#include "mip/branch/cgraph.h"
#include "mip/tighten/tighten_standin_calls.h"

/* The conflict graph's consequences of one fixed column (the search's own
 * query lands with the root phase): the literal that holds is read in the
 * graph (vertex j for column j at 1, j + n at 0); each neighbour literal
 * must be false.  Free binaries are listed (q: to 0, ~q: to 1); a
 * neighbour fixed at the node to the value that makes its literal true is
 * a contradiction (-1), unless it is fixed at the top. */
__attribute__((weak)) int bnb_get_probe_graph_fixed_j(bnb *b, int j, int *list, int *count, const int *int_lb,
                                                      const int *int_ub)
{
    *count = 0;
    const cgraph *g = b->cgraph;
    const int n = b->lpdata.n;
    const int *col2int = b->int_index();
    if (!g || j < 0 || j >= n || col2int[j] < 0) return 0;
    const int k = col2int[j];
    if (int_lb[k] != int_ub[k] || (int_lb[k] != 0 && int_lb[k] != 1)) return 0;
    int first = -1, *next = nullptr, *to = nullptr;
    cgraph_get_prt_adj_edges(g, int_lb[k] == 1 ? j : j + n, &first, &next, &to);
    for (int e = first; e >= 0; e = next[e]) {
        const int v = to[e];
        const bool at_one = v < n;
        const int u = at_one ? v : v - n;
        const int ku = col2int[u];
        if (ku < 0) continue;
        if (int_lb[ku] == 0 && int_ub[ku] == 1) {
            list[(*count)++] = at_one ? u : ~u;
        } else if (int_lb[ku] == int_ub[ku] && b->col_lb[u] != b->col_ub[u]) {
            const int val = int_lb[ku];
            const int low = static_cast<int>(b->col_lb[u]);
            if ((at_one && val > low) || (!at_one && val == low)) return -1;
        }
    }
    return *count > 0 ? 1 : 0;
}

__attribute__((weak)) int check_if_round_col(bnb *, int, const int *) { return 0; }
__attribute__((weak)) int gub_fixing(bnb *, int, int, int *count)
{
    if (count) *count = 0;
    return 0;
}
