/* Moving the working LP between the nodes of random trees on real models:
 * after every move the integer bounds, the fixed count, the model's
 * bounds, right-hand sides, row types and coefficients, and the activity
 * bounds equal an independent replay of the target's path. */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "mip/nodes/modification.h"
#include "mip/nodes/node_test_support.h"
#include "mip/nodes/node_tree.h"

namespace {

using nodefx::make_node;

/* What the LP must hold at a node, replayed from the root data. */
struct State {
    std::vector<int> ilb, iub;
    std::vector<double> lb, ub, rhs;
    std::vector<char> type;
    std::map<std::pair<int, int>, double> coef; /* (column, row) touched */
};

struct Replay {
    bnb &b;
    State root;
    explicit Replay(bnb &bb, const mipfx::LPData &d) : b(bb)
    {
        const int nint = b.ipdata.nint;
        root.ilb.assign(b.ipdata.ilb, b.ipdata.ilb + nint);
        root.iub.assign(b.ipdata.iub, b.ipdata.iub + nint);
        root.lb = d.lo;
        root.ub = d.up;
        root.rhs = d.b;
        root.type.assign(d.rt.begin(), d.rt.begin() + d.m);
    }
    double coef(const State &s, int j, int i) const
    {
        auto it = s.coef.find({j, i});
        return it != s.coef.end() ? it->second : bnb_model_coef(&b, j, i);
    }
    void bound(State &s, int j, int kind, int v) const
    {
        const int k = b.int_index()[j];
        if (kind == MOD_UB) s.iub[k] = std::min(s.iub[k], v);
        else s.ilb[k] = std::max(s.ilb[k], v);
    }
    void apply(State &s, int x) const
    {
        const node &nd = b.node_pool.nodes[x];
        const int n = b.lpdata.n;
        for (int e = nd.bin_list; e >= 0; e = b.node_pool.bins[e].next) {
            const int code = b.node_pool.bins[e].code, j = code >= 0 ? code : ~code;
            if (j >= n) s.type[j - n] = 'E';
            else if (b.col_lb[j] != b.col_ub[j]) bound(s, j, code >= 0 ? MOD_LB : MOD_UB, code >= 0 ? 1 : 0);
        }
        if (nd.parent == -1) return;
        const int j = nd.mod_index;
        switch (nd.mod_kind) {
        case MOD_UB:
        case MOD_LB: bound(s, j, nd.mod_kind, nd.mod_new.i); break;
        case MOD_RHS: {
            const int sense = b.lpdata.rtype[j];
            const double v = nd.mod_new.i;
            if ((sense < 0 && v > b.row_rhs[j]) || (sense > 0 && v < b.row_rhs[j])) s.rhs[j] = v;
            break;
        }
        case MOD_ROWTYPE: s.type[j] = nd.mod_new.i == -2 ? 'N' : nd.mod_new.i == 1 ? 'L' : nd.mod_new.i == -1 ? 'G' : 'E'; break;
        case MOD_UB_CONT: s.ub[j] = std::min(nd.mod_new.d, b.col_ub[j]); break;
        case MOD_LB_CONT: s.lb[j] = std::max(nd.mod_new.d, b.col_lb[j]); break;
        case MOD_COEF_GE:
        case MOD_COEF_LE: {
            const int i = nd.mod_aux < 0 ? ~nd.mod_aux : nd.mod_aux;
            const double c = coef(s, j, i);
            s.coef[{j, i}] = nd.mod_kind == MOD_COEF_GE ? std::max(c, nd.mod_new.d) : std::min(c, nd.mod_new.d);
            break;
        }
        default: break;
        }
    }
    State at(int x) const
    {
        std::vector<int> path;
        for (int y = x; y >= 0; y = b.node_pool.nodes[y].parent) path.push_back(y);
        State s = root;
        for (auto it = path.rbegin(); it != path.rend(); ++it) apply(s, *it);
        for (int j = 0; j < b.lpdata.n; ++j) {
            const int k = b.int_index()[j];
            if (k < 0) continue;
            s.lb[j] = std::max(s.ilb[k] <= -2147483646 ? -1e30 : double(s.ilb[k]), b.col_lb[j]);
            s.ub[j] = std::min(s.iub[k] > 2147483644 ? 1e30 : double(s.iub[k]), b.col_ub[j]);
        }
        return s;
    }
    /* Rows whose type changes somewhere on the path to x. */
    bool type_changed_on_path(int x, int r) const
    {
        for (int y = x; y >= 0; y = b.node_pool.nodes[y].parent) {
            const node &nd = b.node_pool.nodes[y];
            if (nd.mod_kind == MOD_ROWTYPE && nd.mod_index == r) return true;
            for (int e = nd.bin_list; e >= 0; e = b.node_pool.bins[e].next)
                if (b.node_pool.bins[e].code == b.lpdata.n + r) return true;
        }
        return false;
    }
};

/* A random tree of count nodes below a root; cont: continuous-bound kinds. */
void grow_tree(bnb &b, const Replay &rp, std::mt19937 &rng, int root, int count, bool cont)
{
    const int n = b.lpdata.n, m = b.lpdata.m;
    std::vector<int> nodes{root};
    const auto pick = [&](int hi) { return std::uniform_int_distribution<int>(0, hi - 1)(rng); };
    while (static_cast<int>(nodes.size()) < count + 1) {
        const int p = nodes[pick(static_cast<int>(nodes.size()))];
        const node &pn = b.node_pool.nodes[p];
        const bool left = !(pn.flags & NODE_HAS_LEFT);
        if (!left && (pn.flags & NODE_HAS_RIGHT)) continue;
        const State s = rp.at(p);
        const int kinds[] = {1, 2, 1, 2, 3, 7, 8, 9, 15, 16, 0};
        const int kind = kinds[pick(11)];
        int c = -1;
        if (kind == 1 || kind == 2 || kind == 0) {
            const int j = pick(n), k = b.int_index()[j];
            if (k < 0 || s.ilb[k] <= -1000000 || s.iub[k] >= 1000000) continue;
            const bool infeasible = pick(20) == 0;
            if (kind == 1 && (s.iub[k] > s.ilb[k] || infeasible)) {
                const int v = infeasible ? s.ilb[k] - 1 : s.ilb[k] + pick(s.iub[k] - s.ilb[k]);
                c = make_node(b, p, MOD_UB, s.iub[k], v, j, left);
            } else if (kind == 2 && (s.iub[k] > s.ilb[k] || infeasible)) {
                const int v = infeasible ? s.iub[k] + 1 : s.ilb[k] + 1 + pick(s.iub[k] - s.ilb[k]);
                c = make_node(b, p, MOD_LB, s.ilb[k], v, j, left);
            } else if (kind == 0) {
                c = make_node(b, p, MOD_NONE, 0, 0, 0, left);
            }
        } else if (kind == 3) {
            const int r = pick(m), sense = b.lpdata.rtype[r];
            const double g = b.row_rhs[r];
            if (std::abs(sense) != 1 || g != std::floor(g) || std::fabs(g) > 1e6) continue;
            const int v = static_cast<int>(s.rhs[r]) + (sense > 0 ? -pick(3) : pick(3));
            c = make_node(b, p, MOD_RHS, static_cast<int>(s.rhs[r]), v, r, left);
        } else if (kind == 7) {
            const int r = pick(m);
            if (std::abs(b.lpdata.rtype[r]) != 1 || rp.type_changed_on_path(p, r)) continue;
            const int codes[] = {0, -2, b.lpdata.rtype[r]};
            c = make_node(b, p, MOD_ROWTYPE, 0, codes[pick(3)], r, left);
        } else if (kind == 8 || kind == 9) {
            const int j = pick(n);
            if (!cont || b.int_index()[j] >= 0 || s.ub[j] >= 1e6 || s.lb[j] <= -1e6) continue;
            const double v = s.lb[j] + (s.ub[j] - s.lb[j]) * std::uniform_real_distribution<double>(0, 1)(rng);
            c = make_node(b, p, kind, 0, 0, j, left);
            node &nd = b.node_pool.nodes[c];
            nd.mod_old.d = kind == 8 ? s.ub[j] : s.lb[j];
            nd.mod_new.d = v;
        } else {
            const int r = pick(m), want = kind == 15 ? -1 : 1;
            if (b.lpdata.rtype[r] != want) continue;
            const lmat *a = b.lpdata.arow;
            const int len = a->adjlist[r + 1] - a->adjlist[r];
            if (len == 0) continue;
            const int j = a->subs[a->adjlist[r] + pick(len)];
            const double cur = rp.coef(s, j, r);
            c = make_node(b, p, kind, 0, 0, j, left);
            node &nd = b.node_pool.nodes[c];
            nd.mod_aux = r;
            nd.mod_old.d = cur;
            nd.mod_new.d = cur + (kind == 15 ? 0.5 : -0.5) * (1 + pick(3));
        }
        if (c < 0) continue;
        if (pick(4) == 0) b.node_pool.nodes[c].depth = b.node_pool.nodes[p].depth; /* inserted: depth step 0 */
        const int nfix = pick(3) == 0 ? 1 + pick(3) : 0;
        for (int t = 0; t < nfix; ++t) {
            const int j = pick(n + m);
            if (j >= n) {
                if (std::abs(b.lpdata.rtype[j - n]) != 1 || rp.type_changed_on_path(c, j - n)) continue;
                nodefx::add_fixing(b, c, j);
            } else {
                const int k = b.int_index()[j];
                if (k < 0 || b.col_lb[j] != 0.0 || b.col_ub[j] != 1.0) continue;
                nodefx::add_fixing(b, c, pick(2) ? j : ~j);
            }
        }
        nodes.push_back(c);
    }
}

testing::AssertionResult matches(bnb &b, KXmodel model, const State &want)
{
    const mipfx::LPData d(model);
    for (int k = 0; k < b.ipdata.nint; ++k)
        if (b.ipdata.ilb[k] != want.ilb[k] || b.ipdata.iub[k] != want.iub[k])
            return testing::AssertionFailure() << "integer bounds of entity " << k;
    int fixed = 0;
    for (int k = 0; k < b.ipdata.nint; ++k) fixed += want.ilb[k] == want.iub[k];
    if (fixed != b.n_fixed_ints) return testing::AssertionFailure() << "fixed " << b.n_fixed_ints << "/" << fixed;
    for (int j = 0; j < d.n; ++j)
        if (d.lo[j] != want.lb[j] || d.up[j] != want.ub[j])
            return testing::AssertionFailure() << "model bounds of column " << j << ": " << d.lo[j] << "/" << want.lb[j]
                                               << " " << d.up[j] << "/" << want.ub[j];
    for (int i = 0; i < d.m; ++i)
        if (d.b[i] != want.rhs[i] || d.rt[i] != want.type[i])
            return testing::AssertionFailure() << "row " << i << ": " << d.b[i] << "/" << want.rhs[i] << " " << d.rt[i]
                                               << "/" << want.type[i];
    for (const auto &[key, v] : want.coef)
        if (bnb_model_coef(&b, key.first, key.second) != v)
            return testing::AssertionFailure() << "coefficient " << key.first << "," << key.second;
    return nodefx::same_activity(b);
}

TEST(NodeMove, RandomTreesOnRealModels)
{
    for (const char *name : {"p0033", "flugpl", "vpm1"}) {
        for (const bool cont : {false, true}) {
            SCOPED_TRACE(std::string(name) + (cont ? " with continuous bounds" : ""));
            mipfx::Model model;
            ASSERT_EQ(model.read(std::string("miplib3/") + name + ".mps.gz"), 0);
            auto owner = std::make_unique<bnbfx::Bnb>();
            bnb &b = owner->b;
            ASSERT_EQ(bnbfx::fill_bnb(b, model), 0);
            ASSERT_EQ(bnbfx::init_store(b), 0);
            const Replay rp(b, mipfx::LPData(model));
            std::mt19937 rng(cont ? 7 : 3);
            const int root = make_node(b, -1, MOD_NONE, 0, 0, 0);
            grow_tree(b, rp, rng, root, 80, cont);
            b.nnum = root;
            nodefx::Calls calls;
            for (int t = 0; t < 1000; ++t) {
                const int target = std::uniform_int_distribution<int>(0, b.node_pool.used - 1)(rng);
                const int lb0 = calls->lb, ub0 = calls->ub;
                int infeas = -2;
                ASSERT_EQ(node_constructLP(b.nnum, target, &b, &infeas), 0);
                b.nnum = target;
                if (!cont) {
                    EXPECT_LE(calls->lb - lb0, 1);
                    EXPECT_LE(calls->ub - ub0, 1);
                }
                ASSERT_TRUE(matches(b, model, rp.at(target))) << "move " << t << " to " << target;
            }
        }
    }
}

}  // namespace
