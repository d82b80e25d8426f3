/* Random trees on real models: branching children, changes recorded at
 * random nodes through the tree, and the working LP moved between random
 * nodes by the node store; at every node the integer bounds, the model's
 * bounds and the row activity bounds equal a computation along the node's
 * path, and back at the root everything is as before. */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "mip/bnb/bnb_services.h"
#include "mip/nodes/node_test_support.h"
#include "mip/nodes/node_tree.h"

namespace {

struct PathBounds {
    std::vector<int> ilb, iub;
    std::vector<double> clb, cub; /* the model's bounds of continuous columns */
};

class RandomTree : public testing::TestWithParam<std::string> {
protected:
    mipfx::Model model;
    bnbfx::Bnb bb;
    PathBounds root_bounds;
    int n = 0, root = -1;

    bnb &b() { return bb.b; }
    node &at(int i) { return b().node_pool.nodes[i]; }

    PathBounds along_path(int nd)
    {
        PathBounds p = root_bounds;
        std::vector<int> path;
        for (int x = nd; x >= 0; x = at(x).parent) path.push_back(x);
        const int *c2i = b().ipdata.col2int;
        for (int t = static_cast<int>(path.size()) - 1; t >= 0; --t) {
            const node &x = at(path[t]);
            for (int e = x.bin_list; e >= 0; e = b().node_pool.bins[e].next) {
                const int code = b().node_pool.bins[e].code;
                const int k = c2i[code >= 0 ? code : ~code];
                if (code >= 0)
                    p.ilb[k] = std::max(p.ilb[k], 1);
                else
                    p.iub[k] = std::min(p.iub[k], 0);
            }
            if (x.parent == -1) continue; /* the top node's own change is part of the state */
            const int j = x.mod_index;
            switch (x.mod_kind) {
            case MOD_UB: p.iub[c2i[j]] = std::min(p.iub[c2i[j]], x.mod_new.i); break;
            case MOD_LB: p.ilb[c2i[j]] = std::max(p.ilb[c2i[j]], x.mod_new.i); break;
            case MOD_UB_CONT: p.cub[j] = std::min(p.cub[j], x.mod_new.d); break;
            case MOD_LB_CONT: p.clb[j] = std::max(p.clb[j], x.mod_new.d); break;
            default: break;
            }
        }
        return p;
    }

    testing::AssertionResult state_is(const PathBounds &p)
    {
        const ipdata &ip = b().ipdata;
        for (int k = 0; k < ip.nint; ++k)
            if (ip.ilb[k] != p.ilb[k] || ip.iub[k] != p.iub[k])
                return testing::AssertionFailure() << "integer " << k << ": [" << ip.ilb[k] << ", " << ip.iub[k]
                                                   << "] against [" << p.ilb[k] << ", " << p.iub[k] << "]";
        const mipfx::LPData d(model);
        for (int j = 0; j < n; ++j) {
            const int k = ip.col2int[j];
            const double wl = k >= 0 ? p.ilb[k] : p.clb[j], wu = k >= 0 ? p.iub[k] : p.cub[j];
            if (d.lo[j] != wl || d.up[j] != wu)
                return testing::AssertionFailure() << "model bounds of column " << j << ": [" << d.lo[j] << ", "
                                                   << d.up[j] << "] against [" << wl << ", " << wu << "]";
        }
        const auto ref = mipfx::reference(d, {b().col_lb, b().col_ub, ip.col2int, p.ilb.data(), p.iub.data()}, 1e-10,
                                          b().lpdata.zerotol);
        for (int i = 0; i < d.m; ++i) {
            if ((b().lpdata.rflag[i] & LPD_RF_UNSAFE) || d.rt[i] == 'N') continue;
            auto r = mipfx::same_act(b().lpdata, i, ref[i]);
            if (!r) return r;
        }
        return testing::AssertionSuccess();
    }

    std::vector<int> tree_nodes()
    {
        std::vector<int> out, stack{b().top_node};
        while (!stack.empty()) {
            const int x = stack.back();
            stack.pop_back();
            out.push_back(x);
            if (at(x).flags & NODE_HAS_LEFT) stack.push_back(at(x).left);
            if (at(x).flags & NODE_HAS_RIGHT) stack.push_back(at(x).right);
        }
        return out;
    }

    void move_to(int y)
    {
        const int x = b().nnum;
        if (x == y) return;
        int inf = -1;
        ASSERT_EQ(node_constructLP(x, y, &b(), &inf), 0);
        b().pnum = x;
        b().nnum = y;
    }
};

TEST_P(RandomTree, StateFollowsThePath)
{
    korva_test::MiplibModel mm;
    for (const auto &m : korva_test::miplib_models())
        if (m.name == GetParam()) mm = m;
    ASSERT_FALSE(mm.file.empty());
    ASSERT_EQ(model.read(mm.file), 0);
    ASSERT_EQ(bnbfx::fill_bnb(b(), model), 0);
    ASSERT_EQ(bnbfx::init_store(b(), 256), 0);
    n = b().lpdata.n;
    const ipdata &ip = b().ipdata;
    root_bounds.ilb.assign(ip.ilb, ip.ilb + ip.nint);
    root_bounds.iub.assign(ip.iub, ip.iub + ip.nint);
    const mipfx::LPData d0(model);
    root_bounds.clb = d0.lo;
    root_bounds.cub = d0.up;
    root = nodefx::make_node(b(), -1, MOD_NONE, 0, 0, 0);
    b().top_node = b().nnum = root;
    const nodefx::Activity rows0 = nodefx::stored(b().lpdata);

    std::mt19937 rng(4711);
    const auto uni = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::vector<int> conts;
    for (int j = 0; j < n; ++j)
        if (ip.col2int[j] < 0 && d0.up[j] < 1e30) conts.push_back(j);
    int recorded = 0, moves = 0;
    for (int step = 0; step < 400; ++step) {
        const int x = b().nnum;
        const int action = uni(0, 9);
        if (action < 4) {
            // a branching child of the LP node on an open integer column
            if ((at(x).flags & (NODE_HAS_LEFT | NODE_HAS_RIGHT)) == (NODE_HAS_LEFT | NODE_HAS_RIGHT)) continue;
            const int k = uni(0, ip.nint - 1);
            if (ip.ilb[k] >= ip.iub[k] || ip.iub[k] - ip.ilb[k] > 1000000) continue;
            const bool up = uni(0, 1);
            const int v = up ? ip.ilb[k] + uni(1, ip.iub[k] - ip.ilb[k]) : ip.ilb[k] + uni(0, ip.iub[k] - ip.ilb[k] - 1);
            const bool left = !(at(x).flags & NODE_HAS_LEFT);
            const int c = nodefx::make_node(b(), x, up ? MOD_LB : MOD_UB, up ? ip.ilb[k] : ip.iub[k], v,
                                            ip.intcol[k], left);
            move_to(c);
            ++moves;
        } else if (action < 7) {
            const std::vector<int> all = tree_nodes();
            move_to(all[uni(0, static_cast<int>(all.size()) - 1)]);
            ++moves;
        } else {
            // a change learnt at the LP node (never at the top node, never at a carrier)
            if (x == b().top_node || (at(x).flags & NODE_CONTRA)) continue;
            int cur = x;
            node *curnode = &at(x);
            const int which = uni(0, 2);
            if (which == 2 && !conts.empty()) {
                const int j = conts[uni(0, static_cast<int>(conts.size()) - 1)];
                const PathBounds p = along_path(x);
                if (!(p.cub[j] > p.clb[j])) continue;
                const double v = p.clb[j] + (p.cub[j] - p.clb[j]) * std::uniform_real_distribution<double>(0, 1)(rng);
                ASSERT_EQ(make_cont_node(&b(), j, 1, cur, &curnode, v, p.cub[j]), 0);
            } else {
                const int k = uni(0, ip.nint - 1);
                if (ip.ilb[k] >= ip.iub[k] || ip.iub[k] - ip.ilb[k] > 1000000) continue;
                const int j = ip.intcol[k];
                const bool up = uni(0, 1);
                const int v = up ? ip.iub[k] - uni(1, ip.iub[k] - ip.ilb[k]) : ip.ilb[k] + uni(1, ip.iub[k] - ip.ilb[k]);
                if (which == 0) {
                    std::vector<int> low(ip.nint, 0), upn(ip.nint, 0);
                    int nnew = 0, nchg = 0, status = 0;
                    change_bounds(&b(), k, j, !up, 1, ip.ilb[k], v, ip.ilb[k], 0.0, up, 1, ip.iub[k], v, ip.iub[k],
                                  0.0, 0.0f, &curnode, &cur, &nnew, &nchg, &status, 0, low.data(), upn.data(),
                                  b().col_lb, b().col_ub);
                } else {
                    ASSERT_EQ(modify_int_bound_tree(&b(), k, j, up, v, cur, nullptr, nullptr, &curnode), 0);
                }
            }
            ASSERT_EQ(curnode, &at(x));
            ++recorded;
        }
        ASSERT_TRUE(state_is(along_path(b().nnum))) << "step " << step << " at node " << b().nnum;
    }
    EXPECT_GT(recorded, 10);
    EXPECT_GT(moves, 30);
    move_to(root);
    ASSERT_TRUE(state_is(root_bounds));
    const nodefx::Activity rows = nodefx::stored(b().lpdata);
    for (int i = 0; i < b().lpdata.m; ++i) {
        if (b().lpdata.rflag[i] & LPD_RF_UNSAFE) continue;
        EXPECT_NEAR(rows.rmin[i], rows0.rmin[i], 1e-9 * (1 + std::fabs(rows0.rmin[i]))) << "row " << i;
        EXPECT_NEAR(rows.rmax[i], rows0.rmax[i], 1e-9 * (1 + std::fabs(rows0.rmax[i]))) << "row " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Miplib, RandomTree, testing::Values("p0548", "gt2", "vpm1"),
                         [](const auto &info) { return info.param; });

}  // namespace
