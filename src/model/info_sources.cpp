/* Information items: where every item id is read from, and what is written
 * and returned when its record is absent. */
#include <omp.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "env/timer.h"
#include "iis/iis_pam.h"
#include "model/data_query.h"
#include "model/info_items.h"
#include "model/info_sources.h"
#include "model/obj_pool.h"
#include "model/obj_pool.h"
#include "model/model.h"
#include "model/model_class.h"
#include "model/model_query.h"
#include "model/model_stats.h"
#include "model/obj_pool.h"
#include "model/other_query.h"
#include "model/query_common.h"
#include "model/query_standins.h"
#include "simplex/glp.h"
#include "simplex/splex_pam.h"

namespace {

constexpr double kInf = 1e30;

int put_i(void *v, int x)
{
    *static_cast<int *>(v) = x;
    return 0;
}

int put_d(void *v, double x)
{
    *static_cast<double *>(v) = x;
    return 0;
}

int put_s(void *v, const char *s)
{
    char *out = static_cast<char *>(v);
    std::snprintf(out, KX_MAX_INFO_TEXT_LENGTH, "%s", s ? s : "");
    return 0;
}

/* Writes a neutral value and answers "not available". */
int absent_d(void *v, double x)
{
    put_d(v, x);
    return 2009;
}

int absent_i(void *v, int x)
{
    put_i(v, x);
    return 2009;
}

/* Truncation of a MIP count held as a double; large counts saturate. */
int clamp_mip(double d)
{
    if (!(d < 2147483647.0)) return INT_MAX;
    if (d <= -2147483648.0) return INT_MIN;
    return static_cast<int>(d);
}

/* Truncation of a global-search count; a negative result saturates. */
int clamp_gop(double d)
{
    if (!(d < 2147483648.0) || d <= -2147483649.0) return INT_MAX;
    const int t = static_cast<int>(d);
    return t < 0 ? INT_MAX : t;
}

double hundredths(lt_time t) { return lt_get_hsec(t) / 100.0; }

int ipm_param(const KXmodelRec *m) { return m->SplexPam ? m->SplexPam->ipmsol : 0; }

double opt_tol(const KXmodelRec *m) { return m->SplexPam ? m->SplexPam->opttol : 1e-7; }

/* The statistics record, loaded when stale; NULL when the model has none. */
ModelStats *stats_of(KXmodel m)
{
    if (!m->stats) return nullptr;
    if (!m->ext_task && !m->stats->stats_valid) KXI_LoadAllStats(m);
    return m->stats;
}

int stats_item(KXmodel m, int id, void *v)
{
    const bool rule_a = (id >= 11002 && id <= 11015);
    if (!m->stats) return 2009;
    ModelStats *s = stats_of(m);
    if (!s) return 2009;
    (void)rule_a;
    switch (id) {
    case 11002: return put_i(v, s->n_sc_vars);
    case 11003: return put_i(v, s->set_count);
    case 11004: return put_i(v, s->n_card_vars + s->n_sos1_vars + s->n_sos2_vars + s->n_sos3_vars);
    case 11006: return put_i(v, s->n_cont_rows);
    case 11007: return put_i(v, s->n_int_rows);
    case 11008: return put_i(v, s->n_bin_rows);
    case 11013: return put_i(v, s->n_bin);
    case 11014: return put_i(v, s->n_int);
    case 11015: return put_i(v, s->n_cont);
    case 11042: return put_i(v, s->n_card_vars);
    case 11043: return put_i(v, s->n_sos1_vars);
    case 11044: return put_i(v, s->n_sos2_vars);
    case 11045: return put_i(v, s->n_sos3_vars);
    case 11046: return put_i(v, s->n_sc_vars);
    case 11047: return put_i(v, s->n_le_rows);
    case 11048: return put_i(v, s->n_eq_rows);
    case 11049: return put_i(v, s->n_ge_rows);
    case 11050: return put_i(v, s->n_ranged_rows);
    case 11051: return put_i(v, s->n_n_rows);
    case 11052: return put_i(v, s->n_lb_cols);
    case 11053: return put_i(v, s->n_ub_cols);
    case 11054: return put_i(v, s->n_boxed_cols);
    case 11055: return put_i(v, s->n_free_cols);
    case 11056: return put_i(v, s->n_fixed_cols);
    case 11067: return put_i(v, s->densest_row);
    case 11068: return put_i(v, s->densest_col);
    case 11069: return put_d(v, s->geo_row_nnz);
    case 11070: return put_d(v, s->geo_col_nnz);
    default: return 2009;
    }
}

bool is_stats_item(int id)
{
    return (id >= 11002 && id <= 11004) || (id >= 11006 && id <= 11008) || (id >= 11013 && id <= 11015) ||
           (id >= 11042 && id <= 11056) || (id >= 11067 && id <= 11070);
}

int dimension_item(KXmodel m, int id, void *v)
{
    int d[11] = {0};
    const int rc = KXgetDimensions(m, &d[0], &d[1], &d[2], &d[3], &d[4], &d[5], &d[6], &d[7], &d[8], &d[9], &d[10]);
    if (rc) return rc;
    switch (id) {
    case 11010: return put_i(v, d[1]);
    case 11011: return put_i(v, d[0]);
    case 11012: return put_i(v, d[3]);
    case 11016: return put_i(v, d[4]);
    case 11017: return put_i(v, d[6]);
    case 11018: return put_i(v, d[7]);
    case 11023: return put_i(v, d[8]);
    case 11024: return put_i(v, d[9]);
    case 11033: return put_i(v, d[2]);
    case 11034: return put_i(v, d[5]);
    default: return put_i(v, d[10]); /* 11035 */
    }
}

int continuous_item(KXmodel m, int id, void *v, int ipm_held)
{
    const ModelSolution *s = m->sol;
    const double sense = m->obj_sense;
    const bool ipm_final = m->qc_nnz > 0 || ipm_param(m);
    switch (id) {
    case 11200: return s ? put_i(v, s->method - 1) : 2009;
    case 11201: return s ? put_d(v, s->pobj) : absent_d(v, sense * kInf);
    case 11202: return s ? put_d(v, s->dobj) : absent_d(v, -sense * kInf);
    case 11203: return s ? put_d(v, s->pinfeas) : absent_d(v, kInf);
    case 11204: return s ? put_d(v, s->dinfeas) : absent_d(v, kInf);
    case 11205: return put_i(v, s ? s->model_status : m->model_state);
    case 11206: return s ? put_i(v, s->primal_status) : 2009;
    case 11207: return s ? put_i(v, s->dual_status) : 2009;
    case 11208: return s ? put_i(v, s->basic_status) : 2009;
    case 11209: return s ? put_i(v, static_cast<int>(s->bar_iter)) : 2009;
    case 11210: return s ? put_i(v, static_cast<int>(s->sim_iter)) : 2009;
    case 11211: return s ? put_i(v, static_cast<int>(s->nlp_iter)) : 2009;
    case 11226: return s ? put_d(v, s->bar_iter) : 2009;
    case 11227: return s ? put_d(v, s->sim_iter) : 2009;
    case 11228: return s ? put_d(v, s->nlp_iter) : 2009;
    case 11244: return s ? put_d(v, s->nlp_iter + s->bar_iter + s->sim_iter) : 2009;
    case 11212: return s ? put_i(v, lt_get_sec(s->elapsed)) : 2009;
    case 11245: return s ? put_d(v, s->time_to_best) : 2009;
    case 11213: return s ? put_d(v, s->msw_pobj) : absent_d(v, sense * kInf);
    case 11214: return s ? put_i(v, s->msw_pass) : 2009;
    case 11215: return s ? put_i(v, s->msw_nsol) : 2009;
    case 11216:
        if (!ipm_held) return 2009;
        return put_i(v, ipm_final ? s->primal_status : s->ipm_status);
    case 11217:
        if (!ipm_held) return absent_d(v, sense * kInf);
        return put_d(v, ipm_final ? s->pobj : s->ipm_pobj);
    case 11218:
        if (!ipm_held) return absent_d(v, -sense * kInf);
        return put_d(v, ipm_final ? s->ipm_dobj : s->dobj);
    case 11219:
        if (!ipm_held) return absent_d(v, kInf);
        return put_d(v, ipm_final ? s->ipm_pinfeas : s->pinfeas);
    case 11220:
        if (!ipm_held) return absent_d(v, kInf);
        return put_d(v, ipm_final ? s->ipm_dinfeas : s->dinfeas);
    case 11224:
        if (!s || s->aux_count == 0) return 2009;
        return put_i(v, s->aux_count > 0 ? s->aux_count : 0);
    case 11229: return s ? put_i(v, s->n_threads_bar) : absent_i(v, 0);
    case 11230: return s ? put_i(v, s->n_threads_nlp) : absent_i(v, 0);
    case 11231: return s ? put_i(v, s->n_threads_sim) : absent_i(v, 0);
    case 11233:
    case 11234:
    case 11235: {
        if (!s || !s->thread_load) return 2009;
        const int n = id == 11233 ? s->n_threads_nlp : id == 11234 ? s->n_threads_bar : s->n_threads_sim;
        kxi_thread_load_text(s->thread_load, n, static_cast<char *>(v));
        return 0;
    }
    case 11238: return s ? put_i(v, s->aux_flag) : 2009;
    case 11239: return s ? put_d(v, s->coef_ratio) : absent_d(v, 1.0 / opt_tol(m));
    case 11240: return s ? put_d(v, s->basis_condest) : absent_d(v, 1.0 / opt_tol(m));
    case 21500: return s ? put_i(v, s->refac_ok) : absent_i(v, 0);
    case 21501: return s ? put_i(v, s->refac_stab) : absent_i(v, 0);
    case 21502: return s ? put_i(v, s->refac_total) : absent_i(v, 0);
    case 22001: return s ? put_i(v, static_cast<int>(s->comp_sim_iter)) : 2009;
    case 22002: return s ? put_i(v, static_cast<int>(s->comp_bar_iter)) : 2009;
    case 22003: return s ? put_i(v, static_cast<int>(s->comp_nlp_iter)) : 2009;
    case 22005: return s ? put_i(v, s->comp_status) : 2009;
    case 22006: return s ? put_d(v, s->comp_sim_iter) : 2009;
    case 22007: return s ? put_d(v, s->comp_bar_iter) : 2009;
    case 22008: return s ? put_d(v, s->comp_nlp_iter) : 2009;
    default: return -1;
    }
}

/* The objective of the MIP result under the availability rules of the
 * objective item: 0 with *obj set, else 2009 (nothing to report). */
int mip_objective(const MIPSolution *mip, double *obj, bool *override_unavailable)
{
    *override_unavailable = false;
    if (mip->status_override) {
        if (!kxi_status_has_solution(mip->override_status)) {
            *override_unavailable = true;
            return 2009;
        }
        *obj = mip->status_obj;
        return 0;
    }
    if (kxi_status_has_solution(mip->MIPstatus) || mip->n_sols > 1) {
        *obj = mip->mip_obj;
        return 0;
    }
    return 2009;
}

int mip_item(KXmodel m, int id, void *v)
{
    const MIPSolution *mip = m->mipsol;
    const double sense = m->obj_sense;
    switch (id) {
    case 11300: return mip ? put_i(v, kxi_mip_reported_status(mip)) : 2009;
    case 11301: {
        if (!mip) return absent_d(v, sense * kInf);
        double o = 0.0;
        bool ovr = false;
        if (mip_objective(mip, &o, &ovr) == 0) return put_d(v, o);
        return ovr ? 2009 : absent_d(v, sense * kInf);
    }
    case 11302: return mip ? put_d(v, mip->best_bound) : absent_d(v, -sense * kInf);
    case 11353:
    case 11354: {
        if (!mip) return absent_d(v, kInf);
        if (mip->status_override) {
            if (!kxi_status_has_solution(mip->override_status)) return 2009;
            return put_d(v, id == 11353 ? mip->final_pfeas : mip->final_int_pfeas);
        }
        if (kxi_status_has_solution(mip->MIPstatus) || mip->n_sols > 1)
            return put_d(v, id == 11353 ? mip->pfeas : mip->int_pfeas);
        return absent_d(v, kInf);
    }
    case 11358: {
        if (!mip) return put_d(v, kInf);
        double o = 0.0;
        bool ovr = false;
        const double b = mip->best_bound;
        if (mip_objective(mip, &o, &ovr) != 0 || std::fabs(b) == kInf) return put_d(v, kInf);
        const double den = std::fmax(std::fabs(o), std::fabs(b));
        return put_d(v, den >= 1.0 ? std::fabs(o - b) / den : std::fabs(o - b));
    }
    case 11369: return mip ? put_d(v, mip->abs_gap) : 2009;
    case 11370: return mip ? put_d(v, mip->rel_gap) : 2009;
    case 11303: return mip ? put_i(v, clamp_mip(mip->sim_iter)) : 2009;
    case 11304: return mip ? put_i(v, clamp_mip(mip->bar_iter)) : 2009;
    case 11305: return mip ? put_i(v, clamp_mip(mip->nlp_iter)) : 2009;
    case 11362: return mip ? put_d(v, mip->sim_iter) : 2009;
    case 11363: return mip ? put_d(v, mip->bar_iter) : 2009;
    case 11364: return mip ? put_d(v, mip->nlp_iter) : 2009;
    case 11375: return mip ? put_d(v, mip->sim_iter + mip->bar_iter + mip->nlp_iter) : 2009;
    case 11306: return mip ? put_i(v, mip->branch_count) : 2009;
    case 11308: return mip ? put_i(v, mip->lp_count) : 2009;
    case 11309: return mip ? put_i(v, mip->active_nodes) : 2009;
    case 11307: return mip ? put_i(v, mip->new_ip_sol) : 2009;
    case 11310: return mip ? put_i(v, mip->ltype) : 2009;
    case 11352: return mip ? put_i(v, mip->heu_level) : 2009;
    case 11374: return mip ? put_i(v, mip->strategy_mask) : 2009;
    case 11311:
        if (!mip) return put_i(v, -1);
        return put_i(v, mip->aopt_time_to_stop >= 0.0 ? static_cast<int>(mip->aopt_time_to_stop) : -1);
    case 11347: {
        if (!mip) return 2009;
        if (mip->total_time.sec >= 1 && mip->total_time.msec >= 1) return put_d(v, hundredths(mip->total_time));
        if (mip->start.sec >= 1 && mip->start.msec >= 1) {
            const lt_time now = lt_get_realtime();
            return put_d(v, hundredths(lt_diff_time(&now, &mip->start)));
        }
        return put_d(v, 0.0);
    }
    case 11348: return mip ? put_d(v, hundredths(mip->opt_time)) : 2009;
    case 11349: return mip ? put_d(v, hundredths(mip->heu_time)) : 2009;
    case 11360:
    case 11366:
    case 11359:
        put_d(v, 0.0);
        if (!mip) return 0;
        return put_d(v, lt_get_dsec(id == 11360 ? mip->root_pre_time : id == 11366 ? mip->fp_time : mip->stampC));
    case 11376: return mip ? put_d(v, mip->time_to_best) : 2009;
    case 11350:
        if (!mip || mip->last_branch_status == -1) return 2009;
        return put_i(v, mip->last_branch_status);
    case 11351:
        if (!mip || !(mip->last_branch_status == 1 || mip->last_branch_status == 2 || mip->last_branch_status == 8))
            return 2009;
        return put_d(v, mip->last_branch_obj);
    case 11356: return mip ? put_i(v, mip->fp_count) : 2009;
    case 11357: return mip ? put_d(v, mip->fp_value) : 2009;
    case 11361:
        put_i(v, 0);
        return mip ? put_i(v, mip->auxMipCount) : 0;
    case 11365: return mip ? put_i(v, mip->root_lp_done) : 2009;
    case 11367: return mip ? put_i(v, mip->n_threads) : absent_i(v, 0);
    case 11368:
        if (!mip || !mip->thread_load) {
            kxi_thread_load_text(nullptr, 1, static_cast<char *>(v));
            return 2009;
        }
        kxi_thread_load_text(mip->thread_load, mip->n_threads, static_cast<char *>(v));
        return 0;
    case 11355: {
        if (!kxi_query_in_mip(m)) return 2009;
        if (!mip) return put_i(v, 6);
        int code = 6;
        if (mip->heu_level > 0) code = 2;
        else if (mip->fp_ran) code = 1;
        else if (mip->enum_flag) code = 3;
        else if (mip->tree_flag == 1) code = 4;
        else if (mip->tree_flag > 1) code = 5;
        else if (mip->presolve_flag) code = 0;
        return put_i(v, code);
    }
    case 14000: return mip ? put_i(v, static_cast<int>(mip->sim_iter)) : absent_i(v, 0);
    case 14001: return mip ? put_i(v, mip->lp_count) : absent_i(v, 0);
    case 14002: return mip ? put_i(v, mip->bnp_count) : absent_i(v, 0);
    case 14003: return mip ? put_d(v, mip->best_bound) : absent_d(v, -sense * kInf);
    case 14004: return mip ? put_d(v, mip->mip_obj) : absent_d(v, -sense * kInf);
    case 21510: return mip ? put_i(v, mip->refac_ok) : absent_i(v, 0);
    case 21511: return mip ? put_i(v, mip->refac_stab) : absent_i(v, 0);
    case 21512: return mip ? put_i(v, mip->refac_total) : absent_i(v, 0);
    default: return -1;
    }
}

int cut_item(KXmodel m, int id, void *v, MIPSolution *cut)
{
    if ((id >= 11312 && id <= 11327) || (id >= 11371 && id <= 11373)) {
        /* The counters of the search are read through the model's MIP
         * record pointer: point it at the cut statistics for one call. */
        MIPSolution *saved = m->mipsol;
        m->mipsol = cut;
        const int rc = KXgetCutCount(m, id == 11312 ? -1 : id, static_cast<int *>(v));
        m->mipsol = saved;
        return rc;
    }
    if (id >= 11328 && id <= 11336) {
        if (!cut) return absent_i(v, 0);
        const int vals[9] = {cut->gubCons,  cut->glbCons, cut->plantLocCons, cut->disaggCons, cut->sbCons,
                             cut->iknapCons, cut->knapCons, cut->nlpCons,     cut->contCons};
        return put_i(v, vals[id - 11328]);
    }
    return -1;
}

int gop_item(KXmodel m, int id, void *v)
{
    const GOPSolution *g = m->gopsol;
    const double sense = m->obj_sense;
    const bool has_sol = g && kxi_status_has_solution(g->GOPstatus);
    switch (id) {
    case 11600: return has_sol ? put_d(v, g->gop_obj) : absent_d(v, sense * kInf);
    case 11604: return g ? put_d(v, g->best_bound) : absent_d(v, -sense * kInf);
    case 11605: return g ? put_i(v, g->GOPstatus) : 2009;
    case 11617: return has_sol ? put_d(v, g->gopPfeas) : absent_d(v, kInf);
    case 11618: return has_sol ? put_d(v, g->gop_aux) : absent_d(v, kInf);
    default: break;
    }
    if (!g) {
        if (id == 11631) return absent_i(v, 0);
        if (id >= 21520 && id <= 21522) return absent_i(v, 0);
        if ((id >= 11601 && id <= 11635) || id == 11632) return 2009;
        return -1;
    }
    switch (id) {
    case 11601: return put_i(v, clamp_gop(g->sim_iter));
    case 11602: return put_i(v, clamp_gop(g->bar_iter));
    case 11603: return put_i(v, clamp_gop(g->nlp_iter));
    case 11606: return put_i(v, clamp_gop(g->lp_count));
    case 11607: return put_i(v, clamp_gop(g->nlp_count));
    case 11608: return put_i(v, clamp_gop(g->mip_count));
    case 11611: return put_i(v, clamp_gop(g->bb_iter));
    case 11613: return put_i(v, clamp_gop(g->mip_branch));
    case 11612: return put_i(v, clamp_gop(g->bar_iter + g->sim_iter + g->nlp_iter));
    case 11609: return put_i(v, g->new_sol);
    case 11610: return put_i(v, g->boxes);
    case 11614: return put_i(v, g->active_boxes);
    case 11616: return put_i(v, g->max_depth);
    case 11615: return put_i(v, clamp_gop(g->total_time));
    case 11619: return put_d(v, g->sim_iter);
    case 11620: return put_d(v, g->bar_iter);
    case 11621: return put_d(v, g->nlp_iter);
    case 11622: return put_d(v, g->lp_count);
    case 11623: return put_d(v, g->nlp_count);
    case 11624: return put_d(v, g->mip_count);
    case 11625: return put_d(v, g->bb_iter);
    case 11626: return put_d(v, g->sim_iter + g->bar_iter + g->nlp_iter);
    case 11627: return put_d(v, g->mip_branch);
    case 11628: return put_d(v, g->first_time);
    case 11629: return put_d(v, g->best_time);
    case 11630: return put_d(v, g->total_time);
    case 11633: return put_d(v, g->abs_gap);
    case 11634: return put_d(v, g->rel_gap);
    case 11635: return put_i(v, g->missingOptWarn);
    case 11631: return put_i(v, g->n_threads);
    case 11632:
        if (!g->thread_load) return 2009;
        kxi_thread_load_text(g->thread_load, g->n_threads, static_cast<char *>(v));
        return 0;
    case 21520: return put_i(v, g->refac_ok);
    case 21521: return put_i(v, g->refac_stab);
    case 21522: return put_i(v, g->refac_total);
    default: return -1;
    }
}

int iis_item(KXmodel m, int id, void *v)
{
    const bool iis_id = (id >= 11027 && id <= 11030) || id == 11062 || id == 11063 || (id >= 11850 && id <= 11860) ||
                        id == 11863;
    const bool ius_id = id == 11031 || id == 11032 || (id >= 11875 && id <= 11885) || id == 11888;
    if (!iis_id && !ius_id) return -1;
    if (iis_id) {
        KXmodel owner = m->iis_info ? m : m->parent;
        const IISInfo *r = owner ? owner->iis_info : nullptr;
        if (!r) return 2009;
        switch (id) {
        case 11027: return put_i(v, r->n_suf_rows);
        case 11028: return put_i(v, r->n_iis_rows);
        case 11029: return put_i(v, r->n_suf_cols);
        case 11030: return put_i(v, r->n_iis_cols);
        case 11062: return put_i(v, r->n_suf_ints);
        case 11063: return put_i(v, r->n_iis_ints);
        case 11850: return put_i(v, static_cast<int>(r->bar_iter));
        case 11851: return put_i(v, static_cast<int>(r->sim_iter));
        case 11852: return put_i(v, static_cast<int>(r->nlp_iter));
        case 11853: return put_d(v, r->bar_iter);
        case 11854: return put_d(v, r->sim_iter);
        case 11855: return put_d(v, r->nlp_iter);
        case 11856: return put_i(v, lt_get_sec(r->total_time));
        case 11857: return put_i(v, kxi_query_in_iis(owner) ? r->active_nodes : 0);
        case 11858: return put_i(v, r->lp_count);
        case 11859: return put_i(v, r->nlp_count);
        case 11860: return put_i(v, r->mip_count);
        case 11863: return put_i(v, r->aux_count);
        default: return -1;
        }
    }
    KXmodel owner = m->ius_info ? m : m->parent;
    const IUSInfo *r = owner ? owner->ius_info : nullptr;
    if (!r) return 2009;
    switch (id) {
    case 11031: return put_i(v, r->n_suf_cols);
    case 11032: return put_i(v, r->n_ius_cols);
    case 11875: return put_i(v, static_cast<int>(r->bar_iter));
    case 11876: return put_i(v, static_cast<int>(r->sim_iter));
    case 11877: return put_i(v, static_cast<int>(r->nlp_iter));
    case 11878: return put_d(v, r->bar_iter);
    case 11879: return put_d(v, r->sim_iter);
    case 11880: return put_d(v, r->nlp_iter);
    case 11881: return put_i(v, lt_get_sec(r->total_time));
    case 11882: return put_i(v, kxi_query_in_iis(owner) ? r->active_nodes : 0);
    case 11883: return put_i(v, r->lp_count);
    case 11884: return put_i(v, r->nlp_count);
    case 11885: return put_i(v, r->mip_count);
    case 11888: return put_i(v, r->aux_count);
    default: return -1;
    }
}

/* Pool items: 11064 and 11065 count the objectives and the stored
 * solutions of the objective pool; the others are not kept yet. */
int pool_item(KXmodel m, int id, void *v)
{
    if (id == 11064 || id == 11065) return kxi_objpool_info(m, id, static_cast<int *>(v));
    const bool from_parent = id == 11071 || id == 11072 || (id >= 11714 && id <= 11716);
    const KXmodelRec *owner = (from_parent && m->parent) ? m->parent : m;
    if (!owner->obj_pool && !owner->mip_pool) return put_i(v, 0);
    if (id == 11064 || id == 11065) return kxi_objpool_info(const_cast<KXmodel>(owner), id, static_cast<int *>(v));
    const KKT_pool *pool = owner->obj_pool ? owner->obj_pool : owner->mip_pool;
    const ObjPool *set = pool->objpool;
    const bool lp = pool == owner->obj_pool;
    if (id == 11072) return put_i(v, set ? pool->level_cursor : 0);
    if (!set) return put_i(v, 0);
    switch (id) {
    case 11071:
    case 11714: return put_i(v, set->levels_done);
    case 11715: return put_i(v, lp ? set->lex_marks[0] : set->levels_done);
    case 11716: return put_i(v, lp ? set->levels_done : set->lex_marks[1]);
    default: return 2009;
    }
}

int model_item(KXmodel m, int id, void *v)
{
    switch (id) {
    case 990:
    case 991:
    case 992:
    case 993:
    case 1022: return KXgetModelIntParameter(m, id, static_cast<int *>(v));
    case 11010:
    case 11011:
    case 11012:
    case 11016:
    case 11017:
    case 11018:
    case 11023:
    case 11024:
    case 11033:
    case 11034:
    case 11035: return dimension_item(m, id, v);
    case 11019:
    case 11020:
    case 11021: {
        if (m->mipsol) {
            int d[4] = {0};
            const int rc = KXgetReducedDim(m, &d[0], &d[1], &d[2], &d[3]);
            if (rc) return rc;
            return put_i(v, id == 11019 ? d[1] : id == 11020 ? d[0] : d[2]);
        }
        if (m->sol)
            return put_i(v, id == 11019 ? m->sol->n_cons_red : id == 11020 ? m->sol->n_vars_red : m->sol->n_nonz_red);
        return 0;
    }
    case 11022: {
        int k = 0;
        const int rc = KXgetReducedDim(m, nullptr, nullptr, nullptr, &k);
        if (rc) return rc;
        return put_i(v, k);
    }
    case 11025: return put_i(v, m->n_nlp_cons);
    case 11026: return put_i(v, m->n_nlp_vars);
    case 11079: return put_i(v, m->nNLPOps);
    case 11001: {
        int cnt = 0;
        for (int j = 0; j < m->n_vars; ++j)
            if (std::fabs(m->obj_coef[j]) > 2.220446049250313e-16 || (m->nlp_obj_flags && m->nlp_obj_flags[j] != 0))
                ++cnt;
        return put_i(v, cnt);
    }
    case 11005: return put_i(v, m->n_qc_rows);
    case 11009: return put_i(v, m->n_qc_vars);
    case 11061: return put_i(v, m->nPOSD);
    case 11066: return put_i(v, m->n_alldiff);
    case 11225: return put_i(v, kxi_name_pool_bytes(m->stage_name_pos, m->stage_names, m->n_stages));
    case 11059: return KXgetStocInfo(m, 11059, -1, v);
    case 11060:
        put_i(v, -1);
        return put_i(v, omp_get_num_procs());
    case 11999: return put_i(v, m->err_optim);
    case 11241: return put_i(v, m->SplexPam ? m->SplexPam->lp_oprfree : 0);
    case 11243: {
        int lin = 0;
        KXgetModelIntParameter(m, KX_IPARAM_NLP_LINEARITY, &lin);
        put_i(v, lin);
        return 0;
    }
    case 11236: {
        char text[KX_LIBARCH_TEXT_LENGTH];
        KXgetLibArch(text, nullptr);
        return put_s(v, text);
    }
    case 11237: {
        char letter = 0;
        KXgetLibArch(nullptr, &letter);
        return put_i(v, letter);
    }
    case 11242: return put_s(v, KXI_model_type_str(m));
    case 12952: return KXI_get_model_type(m, static_cast<int *>(v));
    case 12956:
        if (m->solvedType != -1) return put_i(v, m->solvedType);
        return KXI_get_model_type(m, static_cast<int *>(v));
    case 12950:
        if (KXgetStocInfo(m, 12954, 0, v) == 2009) return put_s(v, m->modelFileName);
        return 0;
    case 12951: return put_s(v, m->modelSource);
    /* Instruction-list items. */
    case 11036: return m->nlpcode_mark ? put_d(v, m->min_coef) : 2009;
    case 11039: return m->nlpcode_mark ? put_d(v, m->max_coef) : 2009;
    case 11037: return m->nlpcode_mark ? put_i(v, m->min_coef_var) : 2009;
    case 11038: return m->nlpcode_mark ? put_i(v, m->min_coef_con) : 2009;
    case 11040: return m->nlpcode_mark ? put_i(v, m->max_coef_var) : 2009;
    case 11041: return m->nlpcode_mark ? put_i(v, m->max_coef_con) : 2009;
    case 11221:
    case 11222:
    case 11223:
    case 11057:
    case 11058: return kxi_instruction_item(m, id, static_cast<int *>(v));
    /* Simplex-in-progress items, read from the instance kept by the last
     * simplex run.  The instance counts its iterations in one counter. */
    case 21001: return m->glp ? put_i(v, static_cast<int>(m->glp->niter)) : absent_i(v, 0);
    case 21002: return m->glp ? put_d(v, m->glp->niter) : absent_d(v, 0.0);
    case 21003: return m->glp ? put_d(v, m->glp->pobj) : absent_d(v, 0.0);
    case 21004: return m->glp ? put_d(v, m->glp->dobj) : absent_d(v, 0.0);
    case 21005: return m->glp ? put_d(v, m->glp->pinfsum) : absent_d(v, 0.0);
    case 21006: return m->glp ? put_d(v, m->glp->dinfsum) : absent_d(v, 0.0);
    case 13344:
        if (!m->stoc) return 2009;
        KXgetStocInfo(m, 13344, -1, v);
        return 0;
    default: return -1;
    }
}

int dispatch(KXmodel model, int id, void *value)
{
    if (!value) return 0;
    if (!model) {
        switch (id) {
        case 990: return put_i(value, KXI_VERSION_MAJOR);
        case 991: return put_i(value, KXI_VERSION_MINOR);
        case 992: return put_i(value, KXI_VERSION_BUILD);
        case 993: return put_i(value, KXI_VERSION_REVISION);
        case 11236: {
            char text[KX_LIBARCH_TEXT_LENGTH];
            KXgetLibArch(text, nullptr);
            return put_s(value, text);
        }
        case 11237: {
            char letter = 0;
            KXgetLibArch(nullptr, &letter);
            return put_i(value, letter);
        }
        case 11242: return put_s(value, "*?*");
        default: return 2010;
        }
    }
    MIPSolution *cut = model->mipsol ? (model->mipsol->cutStats ? model->mipsol->cutStats : model->mipsol) : nullptr;
    int ipm_held = 0;
    if (model->sol) ipm_held = (model->qc_nnz > 0 || ipm_param(model)) ? 1 : model->sol->ipm_status != 13;
    if (id == KX_IINFO_INTERNAL_PARENT_MODEL) {
        std::memcpy(value, &model->parent, sizeof(model->parent));
        return 0;
    }
    KXmodel m = model;
    if (kxi_query_in_global(model) && model->gop_model && id >= 11600 && id <= 11699) m = model->gop_model;

    if (id >= 11700 && id <= 11713) return 2009;
    if (id == 11861 || id == 11862 || id == 11886 || id == 11887) return 2009;
    if (is_stats_item(id)) return stats_item(m, id, value);
    int rc = model_item(m, id, value);
    if (rc < 0) rc = continuous_item(m, id, value, ipm_held);
    if (rc < 0) rc = mip_item(m, id, value);
    if (rc < 0) rc = cut_item(m, id, value, cut);
    if (rc < 0) rc = gop_item(m, id, value);
    if (rc < 0) rc = iis_item(m, id, value);
    if (rc < 0 && ((id >= 11064 && id <= 11065) || (id >= 11071 && id <= 11072) || (id >= 11714 && id <= 11716)))
        rc = pool_item(m, id, value);
    if (rc >= 0) return rc;
    rc = KXgetStocInfo(m, id, -1, value);
    if (rc != 2009) return rc;
    return KXgetProfilerInfo(m, id, nullptr, static_cast<double *>(value));
}

}  // namespace

void kxi_thread_load_text(const double *load, int n_threads, char *out)
{
    char text[KX_MAX_INFO_TEXT_LENGTH];
    if (n_threads < 2 || !load) {
        std::snprintf(text, sizeof(text), "|%.0f%%|", 100.0);
    } else {
        double sum = 0.0;
        for (int i = 0; i < n_threads; ++i) sum += load[i];
        int len = 1;
        text[0] = '|';
        text[1] = '\0';
        for (int i = 0; i < n_threads && len + 7 <= 254; ++i) {
            const double share = sum != 0.0 ? 100.0 * load[i] / sum : 0.0;
            const int w = std::snprintf(text + len, sizeof(text) - static_cast<size_t>(len), "%.0f%%|", share);
            if (w < 0 || len + w >= static_cast<int>(sizeof(text))) break;
            len += w;
        }
    }
    std::strcpy(out, text);
}

int KXgetInfo(KXmodel model, int id, void *value)
{
    const int rc = dispatch(model, id, value);
    std::fflush(stderr);
    return rc;
}

int KXgetIntInfo(KXmodel model, int id, int *value)
{
    if (!int_info_ok(id)) return 2009;
    return KXgetInfo(model, id, value);
}

int KXgetDouInfo(KXmodel model, int id, double *value)
{
    if (!dou_info_ok(id)) return 2009;
    return KXgetInfo(model, id, value);
}
