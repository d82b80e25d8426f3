/* Optimum watch (test builds): the known optimum is looked for in the box
 * of every open node, built on scratch copies from the global bounds and
 * the node's path; the working LP is not touched. */
#include "mip/nodes/optwatch.h"

#if defined(KORVA_TEST_HOOKS)

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "mip/bnb/bnb.h"
#include "mip/nodes/model_calls.h"
#include "mip/nodes/node_pool.h"
#include "model/model.h"

namespace {

struct Watch {
    bool armed = false, off = false;
    std::vector<double> x;
    double z = 0.0;
    std::string message;
};

Watch &watch()
{
    static Watch w;
    return w;
}

bool near(double a, double b)
{
    return std::fabs(a - b) <= 1e-6 * (1.0 + std::fabs(b));
}

/* The box and row data of node nd, replayed from the global data. */
struct Box {
    std::vector<double> lb, ub, rhs;
    std::vector<int> sense;
};

void tighten(Box &bx, int j, bool upper, double v)
{
    if (upper) bx.ub[j] = std::min(bx.ub[j], v);
    else bx.lb[j] = std::max(bx.lb[j], v);
}

void replay(const bnb *b, int nd, Box &bx)
{
    const int n = b->lpdata.n, m = b->lpdata.m;
    bx.lb.assign(b->col_lb, b->col_lb + n);
    bx.ub.assign(b->col_ub, b->col_ub + n);
    bx.rhs.assign(b->row_rhs, b->row_rhs + m);
    bx.sense.assign(b->lpdata.rtype, b->lpdata.rtype + m);
    std::vector<int> path;
    for (int y = nd; y >= 0; y = b->node_pool.nodes[y].parent) path.push_back(y);
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        const node &r = b->node_pool.nodes[*it];
        for (int e = r.bin_list; e >= 0; e = b->node_pool.bins[e].next) {
            const int code = b->node_pool.bins[e].code, j = code >= 0 ? code : ~code;
            if (j >= n) {
                const int row = j - n;
                if (std::abs(bx.sense[row]) == 1 && !(b->lpdata.rflag[row] & LPD_RF_ASEQ)) bx.sense[row] = 0;
            } else if (b->col_lb[j] != b->col_ub[j]) {
                tighten(bx, j, code < 0, code >= 0 ? 1.0 : 0.0);
            }
        }
        if (r.parent == -1) continue;
        const int j = r.mod_index;
        switch (r.mod_kind) {
        case MOD_UB:
        case MOD_LB:
            if (b->int_index()[j] >= 0) tighten(bx, j, r.mod_kind == MOD_UB, r.mod_new.i);
            break;
        case MOD_UB_CONT: bx.ub[j] = std::min(r.mod_new.d, b->col_ub[j]); break;
        case MOD_LB_CONT: bx.lb[j] = std::max(r.mod_new.d, b->col_lb[j]); break;
        case MOD_RHS:
            if (j < m && ((bx.sense[j] < 0 && r.mod_new.i > b->row_rhs[j]) ||
                          (bx.sense[j] > 0 && r.mod_new.i < b->row_rhs[j])))
                bx.rhs[j] = r.mod_new.i;
            break;
        case MOD_ROWTYPE:
            if (j < m) bx.sense[j] = r.mod_new.i == -2 ? -2 : r.mod_new.i == 1 ? 1 : r.mod_new.i == -1 ? -1 : 0;
            break;
        default: break;
        }
    }
}

bool contains(const bnb *b, const Box &bx, const std::vector<double> &x)
{
    const int n = b->lpdata.n, m = b->lpdata.m;
    for (int j = 0; j < n; ++j)
        if (x[j] < bx.lb[j] - 1e-6 * (1.0 + std::fabs(bx.lb[j])) || x[j] > bx.ub[j] + 1e-6 * (1.0 + std::fabs(bx.ub[j])))
            return false;
    std::vector<double> act(m, 0.0);
    const KXmodelRec *mod = b->model;
    for (int j = 0; j < n; ++j) {
        if (x[j] == 0.0) continue;
        for (int t = mod->col_beg[j]; t < mod->col_beg[j] + mod->col_len[j]; ++t)
            if (mod->row_ndx[t] < m) act[mod->row_ndx[t]] += mod->coef[t] * x[j];
    }
    for (int i = 0; i < m; ++i) {
        const double tol = 1e-6 * (1.0 + std::fabs(bx.rhs[i]));
        const int s = bx.sense[i];
        if (s == -2) continue;
        if (s > 0 && act[i] > bx.rhs[i] + tol) return false;
        if (s < 0 && act[i] < bx.rhs[i] - tol) return false;
        if (s == 0 && std::fabs(act[i] - bx.rhs[i]) > tol) return false;
    }
    return true;
}

void open_nodes(const bnb *b, std::vector<int> &out)
{
    const auto add_heap = [&](const heap &h) {
        for (int p = 0; p < h.count; ++p) out.push_back(h.items[p]);
        for (int s = 0; s < h.delay_len; ++s) out.push_back(h.delay[s].node);
    };
    add_heap(b->node_heap);
    if (b->parts.n_parts != 0 && b->parts.part_trees)
        for (int t = 0; t < b->parts.n_parts; ++t) add_heap(b->parts.part_trees[t]);
    for (int t = 0; t < b->n_child; ++t) out.push_back(b->child_list[t]);
    for (int t = 0; t < b->n_delay; ++t) out.push_back(b->delay_list[t]);
}

}  // namespace

void kxi_test_optwatch_set(const double *x, int n, double z)
{
    Watch &w = watch();
    w = Watch{};
    w.armed = true;
    w.x.assign(x, x + n);
    w.z = z;
}

void kxi_test_optwatch_clear(void)
{
    watch() = Watch{};
}

const char *kxi_test_optwatch_message(void)
{
    return watch().message.c_str();
}

void kxi_test_optwatch_off(bnb *, const char *where)
{
    Watch &w = watch();
    if (!w.armed || w.off) return;
    w.off = true;
    w.message = std::string("optimum watch off at ") + (where ? where : "?") +
                ": a dominance step may remove the known optimal point";
}

int kxi_test_optwatch_check(bnb *b, const char *where)
{
    Watch &w = watch();
    if (!w.armed || w.off) return 1;
    const double gap = std::fabs(b->best_obj - w.z);
    if (std::fabs(b->best_obj) < 1e30 &&
        (gap <= b->tol.abs_opt_tol || gap <= b->tol.rel_opt_tol * std::max(1.0, std::fabs(w.z)) || near(b->best_obj, w.z)))
        return 1;
    if (static_cast<int>(w.x.size()) != b->lpdata.n) return 1;
    std::vector<int> nodes;
    if (b->nnum >= 0) nodes.push_back(b->nnum);
    open_nodes(b, nodes);
    Box bx;
    for (int nd : nodes) {
        replay(b, nd, bx);
        if (contains(b, bx, w.x)) return 1;
    }
    w.message = std::string("optimum watch: the known optimal point was cut off at ") + (where ? where : "?");
    return 0;
}

#endif
