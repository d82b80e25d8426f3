/* Profiler and event-counter tables of a model. */
#include "model/profiler.h"

#include <cstdio>
#include <cstring>

#include "env/memory.h"
#include "env/timer.h"
#include "model/model.h"

namespace {

struct Named {
    int id;
    const char *name;
};

const Named kProfNames[] = {
    {0, "f_spx_begin"}, {1, "f_KXI_ftran_pivcol"}, {2, "f_KXI_ftran_binvi"}, {3, "f_KXI_ftran_ylist"},
    {4, "f_KXI_ftran_blist"}, {5, "f_KXI_ftran_rlist"}, {6, "f_KXI_btran_binvi"}, {7, "f_KXI_btran_dual"},
    {8, "f_KXI_bupdate"}, {9, "f_KXI_lufactor"}, {10, "f_update_basis_swap"}, {11, "f_dchuzr"},
    {12, "f_dual_calc_pivrow"}, {13, "f_dual_min_ratio"}, {14, "f_getcol"}, {15, "f_getrow"},
    {16, "f_update_redcost"}, {17, "f_update_rhs"}, {18, "f_ftran"}, {19, "f_btran"}, {20, "f_pchuzc"},
    {21, "f_pchuzr"}, {22, "f_pdrdc"}, {23, "f_pcalcrdc"}, {24, "f_pscanfull"}, {25, "f_pupdrdc"},
    {26, "f_KXI_btran_dualupd"}, {27, "f_pbasupd"}, {28, "f_check_rdc"}, {29, "f_KXI_btran_wlist"},
    {30, "f_KXI_cond1est"}, {31, "f_pivcol_stabchk"}, {32, "f_row_update"}, {33, "f_check_terminate"},
    {34, "f_compute_rhs"}, {35, "f_compute_pinfeas"}, {36, "f_compute_dinfeas"}, {37, "f_compute_redcost"},
    {38, "f_spx_vio_list"}, {39, "f_pcheckterm"}, {40, "f_polish_basis"}, {41, "f_KXI_ftran2"},
    {42, "f_dchuzr_scan"}, {43, "f_dchuzr_full"}, {44, "f_KXI_spx_refactor"}, {45, "f_check_basis_glp"},
    {46, "f_error_basis_glp"}, {47, "f_spx_end"}, {49, "f_iis_begin"}, {50, "Necessary rows"},
    {51, "Necessary columns"}, {52, "Sufficient rows"}, {53, "Sufficient columns"}, {59, "f_iis_end"},
    {60, "f_lu_begin"}, {61, "f_lu_mull"}, {62, "f_lu_ftran"}, {63, "f_lu_btran"}, {64, "f_lu_init_factor"},
    {65, "f_lu_rem_singleton_cols"}, {66, "f_lu_rem_singleton_rows"}, {67, "f_lu_do_kern"},
    {68, "f_lu_build_lt"}, {69, "f_lu_build_uu"}, {70, "f_lu_pickz_pivots"}, {71, "f_lu_piv_singleton_rows"},
    {72, "f_lu_piv_singleton_cols"}, {73, "f_lu_do_kern_row"}, {74, "f_lu_update_row"},
    {75, "f_lu_calc_ut_size"}, {76, "f_lu_init_ut"}, {77, "f_lu_resize_lu"}, {78, "f_lu_init_duff"},
    {79, "f_lu_end"}, {101, "mip root lp"}, {102, "mip total lp"}, {103, "mip lp using primal simplex"},
    {104, "mip lp using dual simplex"}, {105, "mip lp using barrier"}, {106, "mip preprocessing"},
    {107, "mip feasibility pump"}, {108, "mip heuristic on the top"}, {109, "mip heuristic during bnb"},
    {110, "mip main bnb loop"}, {111, "mip bnb loop on subproblem"}, {112, "mip before best solution"},
    {113, "mip after best solution"}, {114, "mip cut on the top"}, {115, "mip cut during bnb"},
    {116, "mip lp not in bnb loop"}, {117, "mip lp in main bnb loop"}, {118, "mip lp in sub bnb loop"},
    {119, "mip node presolve"}, {120, "mip bnb branching"}, {121, "mip main bnb branching"},
    {122, "mip sub bnb branching"}, {123, "submip with time limit"}, {124, "submip with iteration limit"},
    {125, "mip use_cuts in lp optimize"}, {126, "mip insert cuts in lp optimize"}, {127, "mip call_red_prob"},
    {128, "mip delete_cuts"}, {251, "GOP sub LP solver"}, {252, "GOP sub NLP solver"},
    {253, "GOP sub MIP solver"}, {254, "GOP sub GOP solver"}, {255, "GOP LP based cons_prop"},
    {256, "GOP NLP based cons_prop"}, {257, "GOP re-optimize variable bound"}, {258, "GOP setup sub model"},
    {401, "SP solve the Wait-See model"}, {402, "SP solve the Deteq model"},
    {403, "SP build the Deteq model"}, {404, "SP solve with NBD method"}, {405, "SP build the event tree"},
    {406, "SP solve the Benchmark model"}, {407, "SP solve with SBD method"}, {408, "SP append block deteqe"},
    {409, "SP append block nac"}, {410, "SP load block deteqe ilist"}, {411, "SP append block nac ilist"},
    {412, "SP append block deteqe ilist"}, {451, "optimize external task - barr"},
    {452, "optimize external task - free"}, {453, "set_up external task"}, {500, "sz_last"},
};

const Named kCounterNames[] = {
    {0, "mark simplex counters"}, {1, "spx number of cutoff with numerr"},
    {2, "spx number of switches to psim"}, {3, "spx number of switches to dsim"},
    {4, "spx number of free'd glps in reopt"}, {5, "spx number of unknown status"},
    {6, "spx number of cutoff status"}, {7, "#calls to setup_basic"}, {8, "#calls to setup_basic+newglp"},
    {9, "spx #calls to lpini()"}, {10, "spx #calls to freeglp"}, {11, "#calls to KXsplexOptimize"},
    {12, "#calls to KXsplexReoptimize"}, {13, "#calls to kxi_spx_solve"},
    {14, "#iters taken by polishing step"}, {101, "submip with time limit"},
    {102, "submip with iteration limit"}, {500, "last counter entry"},
};

template <class Row> void fill(Row *rows, const char *placeholder, const Named *named, size_t n_named)
{
    for (int k = 0; k < KXI_PROF_ROWS; ++k) {
        rows[k].id = k;
        std::snprintf(rows[k].name, sizeof rows[k].name, "%s%03d", placeholder, k);
    }
    for (size_t t = 0; t < n_named; ++t)
        std::snprintf(rows[named[t].id].name, sizeof rows[0].name, "%s", named[t].name);
}

struct Schemas {
    profiler_entry prof[KXI_PROF_ROWS] = {};
    counter_entry counters[KXI_PROF_ROWS] = {};
    Schemas()
    {
        fill(prof, "sz_context_description_", kProfNames, sizeof kProfNames / sizeof kProfNames[0]);
        fill(counters, "sz_counter_description_", kCounterNames, sizeof kCounterNames / sizeof kCounterNames[0]);
    }
};

Schemas &schemas()
{
    static Schemas s;
    return s;
}

profiler_entry *prof_of(KXmodel m) { return static_cast<profiler_entry *>(m->prof); }

int clamp_last(int last) { return (last < 0 || last > KXI_PROF_LAST - 1) ? KXI_PROF_LAST - 1 : last; }

bool row_ok(int k) { return k >= 0 && k <= KXI_PROF_LAST; }

int profiling_level(KXmodel m)
{
    int level = 0;
    if (KXgetModelIntParameter(m, KX_IPARAM_PROFILER_LEVEL, &level) != 0) return 0;
    return level;
}

/* Rows from table[0] up to id last, at most to the closing row; 0 when the
 * first row already lies beyond last. */
template <class Row> int range_length(const Row *table, int last)
{
    if (table[0].id > last) return 0;
    int k = 0;
    while (table[k].id < KXI_PROF_LAST && table[k + 1].id <= last) ++k;
    return k + 1;
}

}  // namespace

extern "C" {

profiler_entry *KXIprofSchema(void) { return schemas().prof; }

const counter_entry *KXIcounterSchema(void) { return schemas().counters; }

int KXIprofNew(KXmodel model)
{
    if (!model) return KXERR_ILLEGAL_NULL_POINTER;
    if (model->prof) return KXERR_ALREADY_LOADED;
    void *prof = nullptr, *counters = nullptr;
    if (KXI_BytesCalloc(&prof, sizeof(profiler_entry) * KXI_PROF_ROWS, __FILE__, __LINE__) != 0)
        return KXERR_OUT_OF_MEMORY;
    std::memcpy(prof, schemas().prof, sizeof(profiler_entry) * KXI_PROF_ROWS);
    model->prof = prof;
    model->prof_owner = model;
    if (KXI_BytesCalloc(&counters, sizeof(counter_entry) * KXI_PROF_ROWS, __FILE__, __LINE__) != 0)
        return KXERR_OUT_OF_MEMORY;
    std::memcpy(counters, schemas().counters, sizeof(counter_entry) * KXI_PROF_ROWS);
    model->counters = counters;
    return 0;
}

void KXIprofDispose(KXmodel model)
{
    if (!model) return;
    if (model->prof_owner == model) {
        KXI_Free(&model->prof);
        KXI_Free(&model->counters);
    }
    model->prof = nullptr;
    model->counters = nullptr;
    model->prof_owner = nullptr;
}

int KXIprofHook(KXmodel model, KXmodel other)
{
    if (!model || !other || !other->prof) return KXERR_ILLEGAL_NULL_POINTER;
    if (model == other) return 0;
    KXIprofDispose(model);
    model->prof = other->prof;
    model->counters = other->counters;
    model->prof_owner = other->prof_owner;
    return 0;
}

int KXIprofUnHook(KXmodel model)
{
    if (!model) return KXERR_ILLEGAL_NULL_POINTER;
    /* Tables the model owns would be lost by dropping the references. */
    if (model->prof_owner == model) {
        KXIprofDispose(model);
        return 0;
    }
    model->prof = nullptr;
    model->counters = nullptr;
    model->prof_owner = nullptr;
    return 0;
}

int KXIprofAccum(KXmodel model, KXmodel other)
{
    if (!model || !other || !model->prof || !other->prof) return KXERR_ILLEGAL_NULL_POINTER;
    if (model->prof == other->prof) return 0;
    return KXIprofAccumRange(prof_of(model), 0, -1, prof_of(other), 0);
}

int KXIprofAccumRange(profiler_entry *dst, int first, int last, const profiler_entry *src, int src_first)
{
    if (!dst || !src) return KXERR_ILLEGAL_NULL_POINTER;
    if (!row_ok(first) || !row_ok(src_first)) return KXERR_ERROR_IN_INPUT;
    last = clamp_last(last);
    for (int k = first, s = src_first; k <= KXI_PROF_LAST && s <= KXI_PROF_LAST && dst[k].id <= last; ++k, ++s) {
        if (src[s].calls == 0) continue;
        dst[k].calls += src[s].calls;
        dst[k].cpu += src[s].cpu;
    }
    return 0;
}

int KXIprofCopyRange(profiler_entry *dst, int first, const profiler_entry *src, int src_first, int with_names)
{
    if (!dst || !src) return KXERR_ILLEGAL_NULL_POINTER;
    if (!row_ok(first) || !row_ok(src_first)) return KXERR_ERROR_IN_INPUT;
    for (int k = first, s = src_first; k <= KXI_PROF_LAST && s <= KXI_PROF_LAST && dst[k].id <= KXI_PROF_LAST - 1;
         ++k, ++s) {
        if (src[s].calls == 0) continue;
        dst[k].calls = src[s].calls;
        dst[k].cpu = src[s].cpu;
        if (with_names) std::memcpy(dst[k].name, src[s].name, sizeof dst[k].name);
    }
    return 0;
}

void KXIprofDisplay(KXmodel model, const profiler_entry *table, int last)
{
    if (!model || !table || profiling_level(model) <= 0 || !model->log_relay) return;
    last = clamp_last(last);
    const int len = range_length(table, last);
    if (len == 0) return;
    KXlogmod(model, 1, "\n\nProfiler results covering region %s-%s\n", table[0].name, table[len - 1].name);
    KXlogmod(model, 1, "PRF| %32s (%3s) %10s %10s \n", "Profiled Context", "id", "calls", "cpu");
    KXlogmod(model, 1, "PRF| %32s (%3s) %10s %10s \n", "----------------", "---", "----------", "----------");
    for (int k = 0; k < len; ++k)
        if (table[k].calls > 0)
            KXlogmod(model, 1, "PRF| %32s (%03d) %10d %10.3f\n", table[k].name, table[k].id, table[k].calls,
                     table[k].cpu);
}

void KXIcounterDisplay(KXmodel model, const counter_entry *table, int last)
{
    if (!model || !table || profiling_level(model) <= 0 || !model->log_relay) return;
    last = clamp_last(last);
    const int len = range_length(table, last);
    if (len == 0) return;
    KXlogmod(model, 1, "\n\nEvent counter results covering region %s-%s\n", table[0].name, table[len - 1].name);
    KXlogmod(model, 1, "PRF| %32s (%3s) %10s \n", "Profiled Context", "id", "counter");
    KXlogmod(model, 1, "PRF| %32s (%3s) %10s \n", "----------------", "---", "----------");
    for (int k = 0; k < len; ++k)
        if (table[k].count > 0)
            KXlogmod(model, 1, "PRF| %32s (%03d) %10d \n", table[k].name, table[k].id, table[k].count);
}

void KXIprofDisplayMode(KXmodel model, int mode)
{
    if (!model || !model->prof) return;
    int first = 0, last = 0;
    switch (mode) {
    case 0: first = 0; last = 499; break;
    case 1: first = 49; last = 59; break;
    case 2: first = 101; last = 250; break;
    case 4: first = 251; last = 400; break;
    case 128: first = 0; last = 47; break;
    default: return;
    }
    KXIprofDisplay(model, prof_of(model) + first, last);
}

void KXIprofGetModeRange(int mode, int *first, int *last)
{
    int f = 0, l = 499;
    switch (mode) {
    case 4: f = 251; l = 400; break;
    case 1: f = 49; l = 59; break;
    case 2: f = 101; l = 250; break;
    case 128: f = 0; l = 47; break;
    case 256: f = 60; l = 79; break;
    default: break;
    }
    if (first) *first = f;
    if (last) *last = l;
}

void kxi_prof_count_event(KXmodel model, int id)
{
    if (!model || !model->counters || !row_ok(id) || !(profiling_level(model) & 0x800)) return;
    static_cast<counter_entry *>(model->counters)[id].count += 1;
}

void kxi_prof_tic(KXmodel model, int id)
{
    if (!model || !model->prof || !row_ok(id) || id == KXI_PROF_LAST) return;
    prof_of(model)[id].start = lt_tic_cputime();
}

void kxi_prof_toc(KXmodel model, int id)
{
    if (!model || !model->prof || !row_ok(id) || id == KXI_PROF_LAST) return;
    profiler_entry &e = prof_of(model)[id];
    e.cpu += lt_tic_cputime() - e.start;
    e.calls += 1;
}

void kxi_prof_defn(profiler_entry *table, int id, const char *name)
{
    if (!table || !row_ok(id)) return;
    table[id].id = id;
    if (name) std::snprintf(table[id].name, sizeof table[id].name, "%s", name);
}

int KXgetProfilerInfo(KXmodel model, int id, int *calls, double *cpu)
{
    if (!model) return KXERR_ILLEGAL_NULL_POINTER;
    const int k = id - 12000;
    if (id < 12000 || k > KXI_PROF_LAST - 1 || !model->prof) return KXERR_INFO_NOT_AVAILABLE;
    const profiler_entry &e = prof_of(model)[k];
    if (calls) *calls = e.calls;
    if (cpu) *cpu = e.cpu;
    return 0;
}

const char *KXgetProfilerContext(KXmodel model, int id)
{
    const int k = id - 12000;
    if (!model || id < 12000 || k > KXI_PROF_LAST - 1 || !model->prof) return nullptr;
    return prof_of(model)[k].name;
}

}  // extern "C"
