/* A search record loaded on a small model, with hand-made trees: shared by
 * the tests of node selection, node handling and the scan-back. */
#ifndef KORVA_TESTS_MIP_BNB_TREE_FIXTURE_H
#define KORVA_TESTS_MIP_BNB_TREE_FIXTURE_H

#include <gtest/gtest.h>

#include "mip/bnb/loaded_search.h"
#include "mip/bnb/node_loop.h"
#include "mip/nodes/heap.h"
#include "mip/nodes/node_tree.h"
#include "model/model.h"

namespace bnbfx {

/* Column 0 integer [0, 10], columns 1 to 3 binary; row 0 says x0 >= 4. */
inline mipfx::Dense tree_model()
{
    mipfx::Dense d;
    d.cost = {1, 1, 1, 1};
    d.a = {{1, 0, 0, 0}, {0, 1, 1, 1}};
    d.types = "GL";
    d.rhs = {4, 3};
    d.lb = {0, 0, 0, 0};
    d.ub = {10, 1, 1, 1};
    d.vartypes = "IBBB";
    return d;
}

/* The record loaded on the model with its pools; with select_root the root
 * is taken and closed, so the tests hang their own nodes below it. */
struct LoadedTree : LoadedSearch {
    explicit LoadedTree(const mipfx::Dense &d, bool select_root) : LoadedSearch(d)
    {
        EXPECT_EQ(bnb_init_loop(&b, 0), 0);
        if (!select_root) return;
        int load = 0;
        EXPECT_EQ(bnb_selectNode(&b, 1, &load), 0);
        nd(b.top_node).flags |= NODE_CLOSED;
        --b.node_count;
    }

    /* A child of parent carrying one integer bound of column j, waiting in
     * the child list (in_list) or in the heap. */
    int add_child(int parent, int kind, int j, int value, double bound, bool in_list, int nfrac)
    {
        int c = -1;
        EXPECT_EQ(node_get_freeNode(&b.node_pool, &c), 0);
        node_initialize(c, parent, b.node_pool.nodes[parent].depth + 1, &b.node_pool);
        node &x = nd(c);
        x.mod_kind = static_cast<uint8_t>(kind);
        x.mod_index = j;
        const int k = b.ipdata.col2int[j];
        x.mod_old.i = kind == MOD_UB ? b.ipdata.iub[k] : b.ipdata.ilb[k];
        x.mod_new.i = value;
        x.bound = bound;
        if (nfrac >= 0) x.nfrac = static_cast<int16_t>(nfrac);
        x.basis = -1;
        node &p = nd(parent);
        if (!(p.flags & NODE_HAS_LEFT))
            p.left = c, p.flags |= NODE_HAS_LEFT;
        else
            p.right = c, p.flags |= NODE_HAS_RIGHT;
        if (in_list) {
            x.flags |= NODE_IN_LIST;
            b.child_list[b.n_child++] = c;
        } else {
            EXPECT_EQ(heap_insert(&b.node_heap, c, &b.node_pool), 0);
        }
        ++b.node_count;
        return c;
    }

    /* Takes node c out of the heap and moves the working LP to it. */
    void go_to(int c)
    {
        EXPECT_EQ(heap_find_and_remove(&b.node_heap, c, &b.node_pool), 0);
        nd(c).flags &= static_cast<uint8_t>(~NODE_IN_HEAP);
        b.pnum = b.nnum;
        b.nnum = c;
        int bad = -1;
        EXPECT_EQ(node_constructLP(b.pnum, c, &b, &bad), 0);
    }
};

} // namespace bnbfx

#endif
