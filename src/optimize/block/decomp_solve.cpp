// The block-decomposed solve: find independent blocks, solve them one by
// one or on OpenMP threads, consolidate their solutions into the whole
// model and re-optimise the whole LP from the consolidated basis.
//
// While blocks run on several threads, the host's log, progress and MIP
// routines of the whole model (which the block models receive) are
// replaced by relays that call them under one lock, so a host routine never
// runs concurrently with itself.
#include <omp.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <algorithm>
#include <mutex>
#include <vector>

#include "env/memory.h"
#include "model/model_results.h"
#include "optimize/block/block.h"
#include "optimize/dispatch.h"
#include "stoch/sort.h"

namespace {

#if defined(KORVA_TEST_HOOKS)
kxi_block_reopt_fn g_reopt = nullptr;
double g_reopt_iters = -1.0;
#endif

int reoptimize(KXmodel model, int *status)
{
#if defined(KORVA_TEST_HOOKS)
    if (g_reopt) return g_reopt(model, 0, status);
#endif
    return KXoptimize(model, 0, status);
}

// CPU seconds of the calling thread.
double thread_seconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

bool usable(int s) { return s == 1 || s == 2 || s == 5 || s == 8; }

// The host's routines of the whole model and the lock they run under.
struct HostRelay {
    std::recursive_mutex lock;
    KXmodel whole = nullptr;
    KXmodelLogFunc log_func = nullptr;
    void *log_data = nullptr;
    KXI_LogRelay log_relay = nullptr;
    KXcallbackFunc callback = nullptr;
    void *callback_data = nullptr;
    kxi_generic_fn mip_callback = nullptr;
    void *mip_data = nullptr;
};

void relay_log(KXmodel m, const char *line, void *data)
{
    auto *h = static_cast<HostRelay *>(data);
    std::lock_guard<std::recursive_mutex> g(h->lock);
    h->log_func(m, line, h->log_data);
}

// The relay installed as the models' log entry (the library's own form):
// queries are refused on internal models while the host's routine runs.
void relay_log_entry(KXmodel m, const char *line, void *data)
{
    auto *h = static_cast<HostRelay *>(data);
    std::lock_guard<std::recursive_mutex> g(h->lock);
    m->busy = m->cbQueryMode;
    if (line) h->log_func(m, line, h->log_data);
    m->busy = 0;
}

int relay_progress(KXmodel m, int location, void *data)
{
    auto *h = static_cast<HostRelay *>(data);
    std::lock_guard<std::recursive_mutex> g(h->lock);
    return h->callback(m, location, h->callback_data);
}

int relay_mip(KXmodel m, void *data, double obj, const double *x)
{
    auto *h = static_cast<HostRelay *>(data);
    std::lock_guard<std::recursive_mutex> g(h->lock);
    return reinterpret_cast<KXsolutionFunc>(h->mip_callback)(m, h->mip_data, obj, x);
}

void install_relays(KXmodel m, HostRelay &h)
{
    h.whole = m;
    h.log_func = m->log_func;
    h.log_data = m->log_data;
    h.log_relay = m->log_relay;
    h.callback = m->callback;
    h.callback_data = m->callback_data;
    h.mip_callback = m->mip_callback;
    h.mip_data = m->mip_callback_data;
    if (h.log_relay && h.log_func) {
        m->log_relay = relay_log_entry;
        m->log_func = relay_log;
        m->log_data = &h;
    }
    if (h.callback) {
        m->callback = relay_progress;
        m->callback_data = &h;
    }
    if (h.mip_callback) {
        m->mip_callback = reinterpret_cast<kxi_generic_fn>(relay_mip);
        m->mip_callback_data = &h;
    }
}

void remove_relays(KXmodel m, const HostRelay &h)
{
    m->log_relay = h.log_relay;
    m->log_func = h.log_func;
    m->log_data = h.log_data;
    m->callback = h.callback;
    m->callback_data = h.callback_data;
    m->mip_callback = h.mip_callback;
    m->mip_callback_data = h.mip_data;
}

// Columns and rows of block 0 (no block): nonbasic columns priced at their
// cost, basic rows with zero slack and dual.
void consolidate_block0(KXmodel m)
{
    ModelSolution *s = m->sol;
    const BlockInfo *bi = m->block_info;
    for (int j = 0; j < m->n_vars; ++j) {
        if (bi->col_block[j] != 0) continue;
        const double l = m->lower[j], u = m->upper[j];
        s->dj[j] = m->obj_coef[j];
        if (l > -1e30) {
            s->col_status[j] = -1;
            s->x[j] = l;
        } else if (u < 1e30) {
            s->col_status[j] = -2;
            s->x[j] = u;
        } else {
            s->col_status[j] = -3;
            s->x[j] = 0.0;
        }
    }
    for (int i = 0; i < m->n_cons; ++i) {
        if (bi->row_block[i] != 0) continue;
        s->slack[i] = 0.0;
        s->y[i] = 0.0;
        s->row_status[i] = 0;
    }
}

// Basis positions copied from the blocks are local: give every basic
// variable a position of its own.
void renumber_basics(KXmodel m)
{
    ModelSolution *s = m->sol;
    int pos = 0;
    for (int i = 0; i < m->n_cons; ++i)
        if (s->row_status[i] >= 0) s->row_status[i] = pos++;
    for (int j = 0; j < m->n_vars; ++j)
        if (s->col_status[j] >= 0) s->col_status[j] = pos++;
}

int iparam(KXmodel m, int id, int fallback = 0)
{
    int v = fallback;
    return KXgetModelIntParameter(m, id, &v) == 0 ? v : fallback;
}

void workload_report(KXmodel m, int T, const double *load)
{
    double total = 0.0;
    for (int t = 0; t < T; ++t) total += load[t];
    char line[128];
    std::snprintf(line, sizeof line, "\n%s workload: %.2f secs\n  ", "\nThread", total);
    m->log_relay(m, line, m->log_data);
    for (int k = 0; k < 10; ++k) KXlogmod(m, 1, "  %d ", k);
    KXlogmod(m, 1, "\n");
    KXlogmod(m, 1, "%d:|", 0);
    for (int t = 0; t < T; ++t) {
        KXlogmod(m, 1, "%.0f%%|", total > 0.0 ? 100.0 * load[t] / total : 0.0);
        if ((t + 1) % 10 == 0) KXlogmod(m, 1, "\n%d:|", ((t + 1) / 10) % 10);
    }
}

}  // namespace

extern "C" {

#if defined(KORVA_TEST_HOOKS)
void kxi_test_set_block_reopt(kxi_block_reopt_fn fn) { g_reopt = fn; }
double kxi_test_block_reopt_iters(void) { return g_reopt_iters; }
#endif

void kxi_block_chunk(int count, int threads, int t, int *first, int *last)
{
    const int base = count / threads, extra = count % threads;
    *first = t * base + (t < extra ? t : extra);
    *last = *first + base + (t < extra ? 1 : 0);
}

int kxi_block_order(int B, const int *rows, const int *cols, int *order)
{
    int *weight = nullptr, *idx = nullptr;
    if (IntMalloc(&weight, static_cast<uint64_t>(B), __FILE__, __LINE__) ||
        IntMalloc(&idx, static_cast<uint64_t>(B), __FILE__, __LINE__)) {
        KXI_Free(&weight);
        return KXERR_OUT_OF_MEMORY;
    }
    int maxw = 0;
    weight[0] = 0;
    for (int b = 1; b < B; ++b) {
        weight[b] = static_cast<int>(std::sqrt(static_cast<double>(rows[b]) * static_cast<double>(cols[b]))) + 1;
        if (weight[b] > maxw) maxw = weight[b];
    }
    int rc = XSP_getRank_II(weight, B, idx, nullptr, maxw);
    if (rc == 0) {
        int k = 0;
        for (int t = 0; t < B; ++t)
            if (idx[t] != 0) order[k++] = idx[t];
    }
    KXI_Free(&weight);
    KXI_Free(&idx);
    return rc;
}

int solve_lp_decompose(KXmodel model, int method)
{
    if (!model) return KXERR_ILLEGAL_NULL_POINTER;
    const int P = std::max(iparam(model, KX_IPARAM_LP_PRINTLEVEL), iparam(model, KX_IPARAM_NLP_PRINTLEVEL));
    int nv = 0, nc = 0, ncones = 0, nnz = 0, qc = 0, cone_nz = 0, nlp = 0, nlp_obj = 0;
    int rc = KXgetDimensions(model, &nv, &nc, &ncones, &nnz, &qc, &cone_nz, &nlp, &nlp_obj, nullptr, nullptr, nullptr);
    if (rc != 0) return rc;
    if (qc > 0 || cone_nz > 0 || ncones > 0) {
        KXlogmod(model, P, "\nWARNING: total decomposition is not supported for conic or quadratic models\n");
        return 0;
    }
    if ((rc = KXfindBlockStructure(model, 0, 2)) != 0) return rc;
    int B = 0;
    if ((rc = KXgetBlockStructure(model, &B, nullptr, nullptr, nullptr)) != 0) return rc;
    if (B < 2) {
        KXlogmod(model, P, "\nWARNING: model is not totally decomposable");
        KXlogmod(model, P, "\nWARNING: reverting back to the original model...\n");
        return 0;
    }
    KXlogmod(model, P, nlp > 0 ? "\nNLP has been decomposed into %d independent blocks..\n"
                               : "\nLP has been decomposed into %d independent blocks..\n",
             B - 1);
    if (nlp_obj > 0) {
        KXlogmod(model, P, "\nNLP has been decomposed into %d blocks..\n", B - 1);
        KXlogmod(model, P, "\nWARNING: total decomposition is not supported for models with non-separable objective functions");
        KXlogmod(model, P, "\nWARNING: ignoring the objective function...\n");
        return 0;
    }

    const int T = iparam(model, KX_IPARAM_NUM_THREADS, 1);
    kxi_block_records recs{};
    recs.n_blocks = B;
    int *order = nullptr;
    if (!model->sol && (rc = KXallocateSolution(model)) != 0) return rc;
    ModelSolution *ws = model->sol;
    if (KXI_BytesCalloc(reinterpret_cast<void **>(&recs.sol), sizeof(ModelSolution) * static_cast<uint64_t>(B),
                        __FILE__, __LINE__) ||
        (method == KX_METHOD_GOP &&
         KXI_BytesCalloc(reinterpret_cast<void **>(&recs.gop), sizeof(GOPSolution) * static_cast<uint64_t>(B),
                         __FILE__, __LINE__)) ||
        (T > 1 && DoubleRealloc(&ws->thread_load, static_cast<uint64_t>(T) + 1, __FILE__, __LINE__))) {
        KXI_Free(&recs.sol);
        KXI_Free(&recs.gop);
        return KXERR_OUT_OF_MEMORY;
    }
    if (T > 1) {
        std::memset(ws->thread_load, 0, sizeof(double) * (static_cast<size_t>(T) + 1));
        ws->n_threads_sim = T;
    }
    ws->pobj = ws->dobj = ws->pinfeas = ws->dinfeas = 0.0;
    ws->elapsed = lt_time{};

    HostRelay host;
    install_relays(model, host);
    if (T <= 1) {
        for (int b = 1; b < B && rc == 0; ++b) rc = kxi_block_solve(model, &recs, b, B, P, method);
        if (rc != 0) {
            remove_relays(model, host);
            kxi_block_records_free(&recs);
            KXI_Free(&recs.sol);
            KXI_Free(&recs.gop);
            return rc;
        }
    } else if (IntMalloc(&order, static_cast<uint64_t>(B), __FILE__, __LINE__) ||
               (rc = kxi_block_order(B, model->block_info->blk_c, model->block_info->blk_d, order)) != 0) {
        rc = KXERR_OUT_OF_MEMORY;
    } else {
        std::atomic<int> shared_error{0};
        double *load = ws->thread_load;
        const int items = B - 1;
        // Static contiguous chunks, lightest blocks first; the thread count
        // is the region's own, the host's setting stays.
#pragma omp parallel num_threads(T)
        {
            int first = 0, last = 0;
            kxi_block_chunk(items, omp_get_num_threads(), omp_get_thread_num(), &first, &last);
            for (int k = first; k < last; ++k) {
                if (shared_error.load() != 0) break;
                const int b = order[k];
                const double t0 = thread_seconds();
                const int err = kxi_block_solve(model, &recs, b, B, 0, method);
                const ModelSolution &r = recs.sol[b];
                {
                    std::lock_guard<std::recursive_mutex> g(host.lock);
                    KXlogmodtid(model, P, "\nCompleted solving block %d, status:%d, iter:%g, error:%d", b,
                                r.primal_status, r.sim_iter + r.bar_iter + r.nlp_iter, err);
                }
                load[omp_get_thread_num()] += thread_seconds() - t0;
                if (err != 0) {
#pragma omp critical
                    shared_error.store(err);
                }
            }
        }
        rc = shared_error.load();
    }
    remove_relays(model, host);
    KXI_Free(&order);

    KXlogmod(model, P, nlp > 0 ? "\nConsolidating the solution to the original NLP model..\n"
                               : "\nConsolidating the solution to the original LP model..\n");
    double sim = 0, bar = 0, nlpit = 0;
    int refac[3] = {0, 0, 0};
    if (method != KX_METHOD_GOP) {
        // The first block without a usable solution decides the verdict.
        int verdict = 0;
        for (int b = 1; b < B; ++b) {
            const ModelSolution &r = recs.sol[b];
            const int st = r.primal_status;
            if (verdict == 0 && st != 0 && !usable(st)) verdict = st;
            if (verdict == 0 && ws->primal_status != 5 && st != 0) ws->primal_status = st;
            sim += r.sim_iter;
            bar += r.bar_iter;
            nlpit += r.nlp_iter;
            refac[0] += r.refac_ok;
            refac[1] += r.refac_stab;
            refac[2] += r.refac_total;
        }
        if (verdict != 0) ws->primal_status = ws->model_status = verdict;
        consolidate_block0(model);
        renumber_basics(model);
        ws->basic_status = KXI_STATUS_LOADED;
    }
    if (nlp == 0) {
        KXlogmod(model, P, "\nReoptimizing the original LP with consolidated basis.");
        const int dtype = iparam(model, KX_IPARAM_DECOMPOSITION_TYPE, 2);
        (void)KXsetModelIntParameter(model, KX_IPARAM_DECOMPOSITION_TYPE, 1);
        (void)KXsetModelIntParameter(model, KX_IPARAM_NUM_THREADS, 1);
        int status = 0;
        rc = reoptimize(model, &status);
#if defined(KORVA_TEST_HOOKS)
        g_reopt_iters = model->sol ? model->sol->sim_iter : -1.0;
#endif
        (void)KXsetModelIntParameter(model, KX_IPARAM_NUM_THREADS, T);
        (void)KXsetModelIntParameter(model, KX_IPARAM_DECOMPOSITION_TYPE, dtype);
    }
    ws = model->sol;
    if (rc == 0 && ws) {
        ws->sim_iter += sim;
        ws->bar_iter += bar;
        ws->nlp_iter += nlpit;
        ws->refac_ok += refac[0];
        ws->refac_stab += refac[1];
        ws->refac_total += refac[2];
    }
    if (P > 0 && model->log_relay && T > 1 && ws && ws->thread_load) workload_report(model, T, ws->thread_load);
    kxi_block_records_free(&recs);
    KXI_Free(&recs.sol);
    KXI_Free(&recs.gop);
    return rc;
}

// Entry from the dispatch and the LP driver: under total decomposition,
// bit 4096 of the presolve level (decompose after presolve) decides which
// of a model and its presolved copy is decomposed.
int kxi_solvelp_decomp(KXmodel m, int method, int *done)
{
    *done = 0;
    int dtype = 0, level = 0;
    if (KXgetModelIntParameter(m, KX_IPARAM_DECOMPOSITION_TYPE, &dtype) != 0 || dtype != 2) return 0;
    KXmodel origin = m->parent && m->parent->prep_model == m ? m->parent : nullptr;
    (void)KXgetModelIntParameter(origin ? origin : m, KX_IPARAM_LP_PRELEVEL, &level);
    const bool after_presolve = (level & 4096) != 0;
    if (origin ? !after_presolve : after_presolve) return 0;
    if (int rc = solve_lp_decompose(m, method)) return rc;
    const int st = m->sol ? m->sol->primal_status : KXI_STATUS_UNKNOWN;
    *done = st < 12 || st > 14 ? 1 : 0;
    return 0;
}

}  // extern "C"
