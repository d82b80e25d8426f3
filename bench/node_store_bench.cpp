// The branch-and-bound node store: heap operations under each node order at
// 10^4, 10^5 and 10^6 open nodes (time per operation should grow like
// log n), working-LP moves between the nodes of a branching tree on p0548
// and mas76 (moves per second, bound pushes per move), packed bases of
// mas76, p2756 and air03 (bytes per stored basis with the form chosen, peak
// store), and the bytes an open node costs.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "env/memory.h"
#include "korva.h"
#include "mip/bnb/bnb.h"
#include "mip/nodes/basic_pool.h"
#include "mip/nodes/heap.h"
#include "mip/nodes/node_orders.h"
#include "mip/nodes/node_pool.h"
#include "mip/nodes/node_tree.h"

namespace {

const node_order_fn kOrders[] = {node_smallestBound, node_largestBound, node_depthfirst_smallestBound,
                                 node_smallestBound2, node_bestEstimate, node_worstEstimate};
const char *const kOrderNames[] = {"best_bound", "worst_bound", "depth_first", "best_bound2", "best_estimate",
                                   "worst_estimate"};

std::string data_path(const std::string &rel)
{
    return std::string(KORVA_SHARED_DATA) + "/" + rel;
}

/* One open-node population in a pool without a model. */
struct Population {
    std::unique_ptr<bnb> b = std::make_unique<bnb>();
    heap h{};
    explicit Population(int n, node_order_fn order)
    {
        node_create_NodePool(&b->node_pool, n, 0, 0, 0, nullptr);
        b->node_pool.owner = b.get();
        b->prune_obj = 1e30;
        b->tol.rel_opt_tol = 1e-6;
        heap_initialize(&h, order, nullptr, 0);
        std::mt19937 rng(1);
        for (int t = 0; t < n; ++t) {
            int idx;
            node_get_freeNode(&b->node_pool, &idx);
            node_initialize(idx, -1, static_cast<int>(rng() % 60), &b->node_pool);
            node &nd = b->node_pool.nodes[idx];
            nd.bound = std::uniform_real_distribution<double>(0.0, 1000.0)(rng);
            nd.estimate = static_cast<float>(rng() % 100);
            nd.nfrac = static_cast<int16_t>(rng() % 50);
            nd.frac = 0.5f;
            nd.mod_index = -1;
            heap_insert2(&h, idx, &b->node_pool);
        }
    }
    ~Population()
    {
        heap_unload(&h);
        node_destroy_NodePool(&b->node_pool);
    }
};

/* One extraction and one re-insertion with a new bound per iteration. */
void BM_HeapOps(benchmark::State &state)
{
    const int order = static_cast<int>(state.range(0));
    const int n = static_cast<int>(state.range(1));
    Population p(n, kOrders[order]);
    std::mt19937 rng(2);
    for (auto _ : state) {
        int nd = -1;
        heap_extractBest(&p.h, &nd, &p.b->node_pool);
        p.b->node_pool.nodes[nd].bound += std::uniform_real_distribution<double>(0.0, 50.0)(rng);
        heap_insert2(&p.h, nd, &p.b->node_pool);
    }
    state.SetLabel(kOrderNames[order]);
    state.counters["ops_per_s"] = benchmark::Counter(2.0 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeapOps)->ArgsProduct({{0, 1, 2, 3, 4, 5}, {10000, 100000, 1000000}});

/* The working data of a model, filled as the search's load would. */
struct Search {
    KXenv env = nullptr;
    KXmodel model = nullptr;
    std::unique_ptr<bnb> b = std::make_unique<bnb>();
    bool ok = false;
    explicit Search(const std::string &rel)
    {
        int rc = 0;
        env = KXcreateEnv(&rc, nullptr);
        model = env ? KXcreateModel(env, &rc) : nullptr;
        if (!model || KXreadMPSFile(model, data_path(rel).c_str(), 1)) return;
        bnb &s = *b;
        s.model = model;
        int n = 0, m = 0;
        KXgetDimensions(model, &n, &m, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        if (lpdata_allocate(model, 1, 1, &s.lpdata, 0, 0, 1e-10, 0, 0, 0) ||
            ipdata_allocate(model, &s.lpdata, 1, 0, 0, &s.ipdata, 1e-10, 1e-6, 1, nullptr))
            return;
        const int nint = s.ipdata.nint;
        KX_CALLOC(DoubleCalloc, s.col_lb, 2 * n + 3 * m + 1);
        s.col_ub = s.col_lb + n;
        s.row_rhs = s.col_ub + n;
        KXgetLPData(model, nullptr, nullptr, nullptr, s.row_rhs, nullptr, nullptr, nullptr, nullptr, nullptr,
                    s.col_lb, s.col_ub);
        std::vector<double> work(2 * static_cast<size_t>(n) + m + 1);
        lpdata_setup_rowbounds(&s.lpdata, model, work.data(), 0, s.ipdata.col2int, s.ipdata.ilb, s.ipdata.iub);
        KX_CALLOC(IntCalloc, s.stacks.lb_stack, 4 * nint + 4);
        s.stacks.ub_stack = s.stacks.lb_stack + nint + 1;
        s.stacks.lb_marked = s.stacks.ub_stack + nint + 1;
        s.stacks.ub_marked = s.stacks.lb_marked + nint + 1;
        s.dbl_work_len = n + m + 1;
        KX_CALLOC(DoubleCalloc, s.dbl_work, s.dbl_work_len + 1);
        node_create_NodePool(&s.node_pool, 1024, 0, 0, s.ipdata.nbin, model);
        s.node_pool.int_index = s.ipdata.col2int;
        s.node_pool.owner = &s;
        ok = true;
    }
    ~Search()
    {
        node_destroy_NodePool(&b->node_pool);
        node_destroy_BasicPool(&b->basic_pool);
        lpdata_delete(&b->lpdata);
        ipdata_delete(&b->ipdata);
        KXI_Free(&b->col_lb);
        KXI_Free(&b->stacks.lb_stack);
        KXI_Free(&b->dbl_work);
        KXI_Free(&b->int_work);
        if (model) KXdeleteModel(&model);
        if (env) KXdeleteEnv(&env);
    }
};

/* A branching tree of count nodes: each child halves one integer column's
 * range below its parent's; then moves along a random node sequence. */
void BM_LpMoves(benchmark::State &state)
{
    const char *const names[] = {"miplib3/p0548.mps.gz", "miplib3/mas76.mps.gz"};
    Search s(names[state.range(0)]);
    if (!s.ok) {
        state.SkipWithError("model not loaded");
        return;
    }
    bnb &b = *s.b;
    std::mt19937 rng(3);
    std::vector<std::vector<int>> lo(1), hi(1);
    const int nint = b.ipdata.nint;
    lo[0].assign(b.ipdata.ilb, b.ipdata.ilb + nint);
    hi[0].assign(b.ipdata.iub, b.ipdata.iub + nint);
    int root;
    node_get_freeNode(&b.node_pool, &root);
    node_initialize(root, -1, 0, &b.node_pool);
    b.node_pool.nodes[root].mod_kind = MOD_NONE;
    std::vector<int> nodes{root};
    while (nodes.size() < 4000) {
        const size_t pi = rng() % nodes.size();
        const int p = nodes[pi];
        node &pn = b.node_pool.nodes[p];
        if ((pn.flags & NODE_HAS_LEFT) && (pn.flags & NODE_HAS_RIGHT)) continue;
        const int k = static_cast<int>(rng() % nint);
        if (hi[pi][k] <= lo[pi][k] || hi[pi][k] - lo[pi][k] > 1000000) continue;
        const int mid = lo[pi][k] + (hi[pi][k] - lo[pi][k]) / 2;
        const bool left = !(pn.flags & NODE_HAS_LEFT);
        int c;
        node_get_freeNode(&b.node_pool, &c);
        node *cn = node_initialize(c, p, b.node_pool.nodes[p].depth + 1, &b.node_pool);
        cn->mod_kind = left ? MOD_UB : MOD_LB;
        cn->mod_index = b.ipdata.intcol[k];
        cn->mod_old.i = left ? hi[pi][k] : lo[pi][k];
        cn->mod_new.i = left ? mid : mid + 1;
        node &pp = b.node_pool.nodes[p];
        (left ? pp.left : pp.right) = c;
        pp.flags |= left ? NODE_HAS_LEFT : NODE_HAS_RIGHT;
        lo.push_back(lo[pi]);
        hi.push_back(hi[pi]);
        if (left) hi.back()[k] = mid;
        else lo.back()[k] = mid + 1;
        nodes.push_back(c);
    }
    b.nnum = root;
    size_t t = 0;
    for (auto _ : state) {
        const int target = nodes[rng() % nodes.size()];
        node_constructLP(b.nnum, target, &b, nullptr);
        b.nnum = target;
        ++t;
    }
    state.counters["moves_per_s"] = benchmark::Counter(static_cast<double>(t), benchmark::Counter::kIsRate);
    state.SetLabel(names[state.range(0)]);
}
BENCHMARK(BM_LpMoves)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);

/* Bytes per stored optimal basis of the LP relaxation, with the form chosen
 * for the model's shape, and the store after 1000 bases. */
void BM_BasisStore(benchmark::State &state)
{
    const char *const names[] = {"miplib3/mas76.mps.gz", "miplib3/p2756.mps.gz", "miplib3/air03.mps.gz"};
    Search s(names[state.range(0)]);
    int status = 0;
    if (!s.ok || KXoptimize(s.model, 0, &status)) {
        state.SkipWithError("model not solved");
        return;
    }
    const int n = s.b->lpdata.n, m = s.b->lpdata.m;
    std::vector<int> cs(n), rs(m + 1);
    KXgetBasis(s.model, cs.data(), rs.data());
    basic_pool &p = s.b->basic_pool;
    node_create_BasicPool(&p, 64, n, m, 0);
    /* the list mode whose default status covers more columns */
    int need0 = 2, need1 = 2;
    for (int st : cs) {
        need0 += p.list_mode == 2 ? st < 0 : (st >= 0 || st != -2);
        need1 += p.list_mode == 2 ? st < 0 : (st >= 0 || st != -1);
    }
    for (int i = 0; i < m; ++i) {
        const int e = p.list_mode == 2 ? rs[i] < 0 : rs[i] >= 0;
        need0 += e;
        need1 += e;
    }
    const int mode = need1 < need0 ? 1 : 0;
    const int need = mode ? need1 : need0;
    std::vector<int> c2(n), r2(m + 1);
    int slot = -1;
    for (auto _ : state) {
        slot = node_get_free_basic(&p, need, 1);
        node_pack_basic(&p, slot, cs.data(), rs.data(), m, n, need, mode, s.model);
        int rows = 0;
        node_unpack_basic(&p, slot, c2.data(), r2.data(), m, n, &rows, s.model);
        node_make_basic_free(&p, slot);
    }
    for (int t = 0; t < 1000; ++t) {
        slot = node_get_free_basic(&p, need, 1);
        node_pack_basic(&p, slot, cs.data(), rs.data(), m, n, need, mode, s.model);
    }
    const double bytes = p.bits_form ? p.rec_size : 4.0 * need;
    const double store = p.bits_form ? static_cast<double>(p.nslots) * p.rec_size : 4.0 * p.store_cap;
    state.counters["bytes_per_basis"] = bytes;
    state.counters["store_bytes_1000"] = store;
    state.counters["bits_form"] = p.bits_form;
    state.counters["list_mode"] = p.list_mode;
    state.SetLabel(names[state.range(0)]);
}
BENCHMARK(BM_BasisStore)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void BM_NodeBytes(benchmark::State &state)
{
    for (auto _ : state) benchmark::DoNotOptimize(sizeof(node));
    state.counters["bytes_per_node"] = sizeof(node);
    state.counters["bytes_per_fixing"] = sizeof(bin_node);
}
BENCHMARK(BM_NodeBytes);

}  // namespace
